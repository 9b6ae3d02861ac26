#include "board.h"

#include <algorithm>
#include <cstdint>

#include "app.h"
#include "editor.h"
#include "texts.h"

int originx = 0;
int originy = 0;
int cellwidth = 0;
int cellheight = 0;
int hudheight = 0;
int hudx[3] = {0, 0, 0};

void centreboard() {
    // Whichever level was copied or read, the board shown is the working level's.
    const tlevel& work = editor.worklevel;
    const double w = work.width(), h = work.height();
    originx = static_cast<int>(maincanvas.centrex - (w / 2.0) * cellwidth);
    originy = static_cast<int>(maincanvas.centrey - (h / 2.0) * cellheight - (hudheight / 2));
}

namespace {

// An int from a wider result, wrapping like 32-bit arithmetic.
int wrapint(std::int64_t v) { return static_cast<int>(static_cast<std::uint32_t>(v)); }

}  // namespace

void layouthud() {
    hudx[0] = 150;
    const std::int64_t labelchars = static_cast<std::int64_t>(texts[TEXT_TIME].size()) + 3;
    hudx[2] = wrapint(maincanvas.width - mainfont.maxwidth * labelchars);
    hudx[1] = wrapint(hudx[0] + (static_cast<std::int64_t>(hudx[2]) - hudx[0]) / 2);
}

namespace {

// a div b rounded toward minus infinity (b > 0).
std::int64_t floordiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

void visiblecells(int origin, int pitch, int n, int size, int extent, int& first, int& last) {
    first = 0;
    last = n;
    if (pitch <= 0) return;
    const std::int64_t o = origin;
    // The first i with o + i * pitch + extent > 0, and the first with o + i * pitch >= size.
    const std::int64_t lo = floordiv(-o - extent, pitch) + 1;
    const std::int64_t hi = floordiv(static_cast<std::int64_t>(size) - 1 - o, pitch) + 1;
    first = static_cast<int>(std::clamp<std::int64_t>(lo, 0, n));
    last = static_cast<int>(std::clamp<std::int64_t>(hi, first, n));
}
