// The editor's overlay: what it draws beside and under the board, and the
// level miniatures of the clipboard and the level list.
//
// Levels can be far larger than the canvas, so everything wholly off the
// canvas is skipped; what is drawn and the colour left behind are the same as
// if every piece had been drawn.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app.h"
#include "board.h"
#include "editor.h"
#include "game.h"
#include "level.h"
#include "pixels.h"
#include "platform/draw.h"
#include "resources.h"
#include "settings.h"
#include "texts.h"

namespace {

using i64 = std::int64_t;

// The colour index (into blockcolours) a cell code sets: -1 for a hole or a
// code without a colour, which keep the colour as it is.
int colourof(int code) { return pieceindex(code); }

void setblockcolour(int k) {
    const auto& c = blockcolours[static_cast<std::size_t>(k)];
    plat::setcolor(c[0], c[1], c[2]);
}

// The colour index of the last cell before (x, y) in drawing order (rows
// top to bottom, each left to right) that sets one; -1 when none does.
// rowlast holds, per row, the index of the last colour that row sets.
int colourbefore(const tlevel& level, const std::vector<int>& rowlast, int x, int y) {
    for (int i = x - 1; i >= 0; --i) {
        const int k = colourof(level.at(i, y));
        if (k >= 0) return k;
    }
    for (int j = y - 1; j >= 0; --j)
        if (rowlast[static_cast<std::size_t>(j)] >= 0) return rowlast[static_cast<std::size_t>(j)];
    return -1;
}

std::vector<int> lastcolourperrow(const tlevel& level) {
    std::vector<int> rowlast(static_cast<std::size_t>(level.height()), -1);
    for (int y = 0; y < level.height(); ++y)
        for (int x = level.width() - 1; x >= 0; --x) {
            const int k = colourof(level.at(x, y));
            if (k >= 0) {
                rowlast[static_cast<std::size_t>(y)] = k;
                break;
            }
        }
    return rowlast;
}

// The colour index the last cell that sets one sets, or -1.
int lastcolour(const tlevel& level) {
    for (int y = level.height() - 1; y >= 0; --y)
        for (int x = level.width() - 1; x >= 0; --x) {
            const int k = colourof(level.at(x, y));
            if (k >= 0) return k;
        }
    return -1;
}

}  // namespace

int teditor::drawminiature(const tlevel& level, int x, int y) {
    const int w = level.width(), h = level.height();
    int x0, x1, y0, y1;
    visiblecells(x, miniaturecellw, w, plat::graphicswidth(), miniaturecellw, x0, x1);
    visiblecells(y, miniaturecellh, h, plat::graphicsheight(), miniaturecellh, y0, y1);
    int callercolour[3];
    plat::getcolor(callercolour[0], callercolour[1], callercolour[2]);
    auto restore = [&](int k) {
        if (k >= 0)
            setblockcolour(k);
        else
            plat::setcolor(callercolour[0], callercolour[1], callercolour[2]);
    };

    // Cells of one colour side by side make one rectangle, and the
    // rectangles go out a colour at a time (index 0 the caller's colour, 1 +
    // k blockcolours[k]): they do not overlap, so the pixels are the same as
    // cell by cell, for far fewer calls.
    std::array<std::vector<float>, piececount + 1> runs;
    std::vector<int> rowlast;  // built only when a cell without a colour of its own shows
    for (int j = y0; j < y1; ++j) {
        const float py = static_cast<float>(static_cast<i64>(y) + static_cast<i64>(miniaturecellh) * j);
        int runstart = -1, runcolour = -1;
        auto flush = [&](int end) {
            if (runstart < 0) return;
            const float px = static_cast<float>(static_cast<i64>(x) + static_cast<i64>(miniaturecellw) * runstart);
            runs[static_cast<std::size_t>(runcolour + 1)].insert(
                runs[static_cast<std::size_t>(runcolour + 1)].end(),
                {px, py, static_cast<float>(miniaturecellw * (end - runstart)), static_cast<float>(miniaturecellh)});
            runstart = -1;
        };
        int current = -2;  // the colour the scan stands at; -2 not known yet on this row's visible stretch
        for (int i = x0; i < x1; ++i) {
            const int code = level.at(i, j);
            if (code == CELL_HOLE) {
                flush(i);
                continue;
            }
            int k = colourof(code);
            if (k < 0) {
                if (current == -2) {
                    if (rowlast.empty()) rowlast = lastcolourperrow(level);
                    current = colourbefore(level, rowlast, i, j);
                }
                k = current;
            }
            current = k;
            if (runstart >= 0 && k != runcolour) flush(i);
            if (runstart < 0) {
                runstart = i;
                runcolour = k;
            }
        }
        flush(x1);
    }
    for (std::size_t k = 0; k < runs.size(); ++k) {
        if (runs[k].empty()) continue;
        restore(static_cast<int>(k) - 1);
        plat::drawrects(runs[k].data(), runs[k].size() / 4);
    }
    // Whatever was skipped, the colour ends as the last cell set it.
    restore(lastcolour(level));
    return 0;
}

int teditor::draw() {
    const tlevel& work = worklevel;
    const int w = work.width(), h = work.height();
    const i64 cw = cellwidth, ch = cellheight;
    const i64 gw = plat::graphicswidth(), gh = plat::graphicsheight();

    // The grid, a line on every cell edge; lines wholly off the canvas are skipped.
    plat::setcolor(128, 128, 128);
    const i64 right = originx + w * cw, bottom = originy + h * ch;
    if (right >= 0 && originx < gw)
        for (int i = 0; i <= h; ++i) {
            const i64 ly = originy + i * ch;
            if (ly >= 0 && ly < gh) drawhline(originx, static_cast<int>(ly), static_cast<int>(w * cw));
        }
    if (bottom >= 0 && originy < gh)
        for (int i = 0; i <= w; ++i) {
            const i64 lx = originx + i * cw;
            if (lx >= 0 && lx < gw) drawvline(static_cast<int>(lx), originy, static_cast<int>(h * ch));
        }

    // The size, in the drawing layer's own font.
    plat::drawtext("x:" + std::to_string(w), static_cast<float>(originx), static_cast<float>(originy - 18));
    const std::string ylabel = "y:" + std::to_string(h);
    plat::drawtext(ylabel, static_cast<float>(originx - plat::textwidth(ylabel) - 9), static_cast<float>(originy));

    // The palette, a frame on the current kind.
    plat::setcolor(255, 255, 255);
    const i64 px = palettex(), py = palettey();
    for (std::size_t i = 0; i < pieceimages.size(); ++i)
        plat::drawimage(pieceimages[i], static_cast<float>(px + static_cast<i64>(i) * cw), static_cast<float>(py), 0);
    // A kind from a damaged configuration can put the frame anywhere.
    const i64 fx = px + (static_cast<i64>(kind) - 1) * cw;
    if (fx + cw > 0 && fx < gw) drawframe(static_cast<int>(fx), static_cast<int>(py), cellwidth, cellheight);

    mainfont.draw(texts[TEXT_EDITORHELP], 10, 150);
    drawminiature(clipboard, 10, 150 + mainfont.maxheight + 10);

    // The level list: the current level in the fourth row, its neighbours
    // around it. Rows below the canvas are not drawn, nor is a list that
    // starts right of it.
    const int rows = listrowsdrawn();
    const i64 lx = listx();
    const i64 labelx = lx + 10 + static_cast<i64>(miniaturecellw) * currentlevel().width();
    for (int i = 0; i < rows && lx < gw && listrowy(i) < gh; ++i) {
        const int index = listrowlevel(i);
        drawminiature(levels[static_cast<std::size_t>(index)], static_cast<int>(lx), listrowy(i));
        plat::setcolor(255, 255, 255);
        const std::string number = std::to_string(index + 1);
        mainfont.draw(index == game.level ? "> " + number + " <" : number, static_cast<int>(labelx), listrowy(i));
    }
    if (rows > 0) plat::setcolor(255, 255, 255);

    if (walkmode != 0) {
        const std::string& banner = texts[TEXT_WALKBANNER];
        mainfont.draw(banner, maincanvas.centrex - mainfont.textwidth(banner) / 2, 50);
    }
    plat::setcolor(255, 255, 255);
    return 0;
}
