// Keyboard translation of the GTK backend.
#pragma once

#include <gtk/gtk.h>

#include "platform/core.h"

namespace plat::gtkb {

// The Windows virtual-key code of the key (0 when it has none).
int keycode(const GdkEventKey* ev);
// The modifier mask (1 Shift, 2 Ctrl, 4 Alt, 8 Super) of a GDK state.
int modsof(guint state);
// The mask bit a modifier key itself stands for (0 for other keys and AltGr).
int modbitofkey(const GdkEventKey* ev, int vk);
// The typed character in the 8-bit code page; 0 when the key types none.
int keychar(const GdkEventKey* ev, int mods);

}  // namespace plat::gtkb
