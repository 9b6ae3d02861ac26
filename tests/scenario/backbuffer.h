// Reading what a paint left in the back buffer: pixels, their colours as an
// image or a tint would give them, and the box of the lit pixels.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app.h"
#include "platform/draw.h"

using rgb = std::array<int, 3>;

// Pixel (x, y) of the current target.
inline rgb pixel(int x, int y) {
    rgb c{};
    plat::readpixel(x, y, c[0], c[1], c[2]);
    return c;
}

inline bool lit(int x, int y) { return pixel(x, y) != rgb{0, 0, 0}; }

// Pixel (ix, iy) of an image as drawn on black at scale 1, tinted and faded.
inline rgb imagecolour(const plat::imageref& img, int ix, int iy, rgb tint = {255, 255, 255},
                       double alpha = 1.0) {
    const std::uint8_t* p = plat::imagepixels(img, 0) + (iy * plat::imagewidth(img) + ix) * 4;
    rgb c{};
    for (int k = 0; k < 3; ++k) c[k] = static_cast<int>(p[k] * p[3] / 255 * alpha) * tint[k] / 255;
    return c;
}

inline bool near(rgb a, rgb b, int tolerance) {
    for (int k = 0; k < 3; ++k)
        if (std::abs(a[k] - b[k]) > tolerance) return false;
    return true;
}

inline std::string show(rgb c) {
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

// The lit box of the pixels in a rectangle; empty (x0 > x1) when none is lit.
struct box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool empty() const { return x0 > x1; }
};

// Of the current target, from (left, top) up to, not including, (right, bottom).
inline box litbox(int left, int top, int right, int bottom) {
    box b;
    for (int y = std::max(top, 0); y < std::min(bottom, plat::graphicsheight()); ++y)
        for (int x = std::max(left, 0); x < std::min(right, plat::graphicswidth()); ++x)
            if (lit(x, y)) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}

// The lit box of a text drawn with the game's font at (0, 0), unscaled.
inline box textbox(const std::string& text) {
    plat::surface* back = plat::currenttarget();
    plat::surface* scratch = plat::createsurface(mainfont.textwidth(text) + 4, mainfont.maxheight + 4);
    plat::settarget(scratch);
    plat::cls();
    mainfont.draw(text, 0, 0);
    const box b = litbox(0, 0, plat::graphicswidth(), plat::graphicsheight());
    plat::settarget(back);
    plat::freesurface(scratch);
    return b;
}
