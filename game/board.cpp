#include "board.h"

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
