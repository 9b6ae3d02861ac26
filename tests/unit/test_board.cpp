// Which board cells can show on the canvas.
#include <gtest/gtest.h>

#include <cstdint>

#include "board.h"

namespace {

// Cell i shows when its image, origin + i * pitch and extent - 1 pixels on,
// meets a pixel 0 to size - 1: exactly the cells the drawing visits.
TEST(visiblecells, visitexactlythecellsthatmeetthecanvas) {
    struct {
        int origin, pitch, n, size, extent;
    } const cases[] = {
        {10, 33, 12, 800, 33},           // all inside
        {-5000, 33, 256, 800, 34},       // cut on both sides
        {-33, 33, 5, 800, 33},           // the first cell ends right before pixel 0
        {-33, 33, 5, 800, 34},           // the first cell reaches pixel 0
        {799, 33, 5, 800, 33},           // only the first cell, from the last pixel
        {800, 33, 5, 800, 33},           // nothing: starts past the canvas
        {-100000, 33, 3, 800, 33},       // nothing: ends before it
        {-2147483647, 40, 256, 600, 41}, // far off, no overflow
        {3, 3, 65536, 600, 3},           // a miniature row
    };
    for (const auto& c : cases) {
        int first = -1, last = -1;
        visiblecells(c.origin, c.pitch, c.n, c.size, c.extent, first, last);
        for (int i = 0; i < c.n; ++i) {
            const std::int64_t left = c.origin + static_cast<std::int64_t>(i) * c.pitch;
            const bool shows = left < c.size && left + c.extent > 0;
            EXPECT_EQ(i >= first && i < last, shows) << "cell " << i << " of origin " << c.origin;
            if ((i >= first && i < last) != shows) break;
        }
    }
}

}  // namespace
