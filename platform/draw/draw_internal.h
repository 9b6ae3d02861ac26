// For the backends only (platform/gtk, platform/headless): the Cairo surface
// that holds a back buffer, ready to be painted from.
#pragma once

#include <cairo.h>

#include "platform/draw.h"

namespace plat {

// The back buffer as a Cairo image surface (ARGB32). Marks it dirty first, so
// Cairo sees what the drawing layer wrote. Null for a null or empty surface.
cairo_surface_t* cairosurface(surface* s);

}  // namespace plat
