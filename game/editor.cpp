#include "editor.h"

#include <algorithm>
#include <cstdint>

#include "app.h"
#include "board.h"
#include "game.h"
#include "menus.h"
#include "settings.h"

teditor editor;

int teditor::updatemenu() {
    const bool editing = screenstate == SCREEN_EDITOR;
    mainmenu.setstate(CMD_EDITOR, editing ? MENUSTATE_CHECKED : 0);
    for (int tag = CMD_CLEARLEVEL; tag <= CMD_RESETSCORES; ++tag)
        mainmenu.setstate(tag, editing ? 0 : MENUSTATE_DISABLED);
    return 0;
}

// ---------------------------------------------------------------- palette and level list

namespace {

// An int from a wider result, wrapping like 32-bit arithmetic.
int wrapint(std::int64_t v) { return static_cast<int>(static_cast<std::uint32_t>(v)); }

// 1 when x0 <= x <= x1 and y0 <= y <= y1: boxes are worked out in 64 bits,
// since a large level list length would overflow an int.
bool inside(std::int64_t x, std::int64_t y, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

int levelcount() { return static_cast<int>(levels.size()); }

}  // namespace

int palettex() {
    return wrapint(static_cast<std::int64_t>(maincanvas.centrex) - (static_cast<std::int64_t>(palettekinds) * cellwidth) / 2);
}

int palettey() { return wrapint(static_cast<std::int64_t>(maincanvas.height) - originy); }

int palettekindat(int x, int y) {
    const std::int64_t x0 = palettex(), y0 = palettey();
    if (cellwidth <= 0 || cellheight <= 0) return 0;
    if (!inside(x, y, x0, y0, x0 + static_cast<std::int64_t>(palettekinds) * cellwidth - 1, y0 + cellheight - 1))
        return 0;
    return static_cast<int>((x - x0) / cellwidth) + 1;
}

int listx() { return wrapint(static_cast<std::int64_t>(maincanvas.width) - originx + 20); }

int listrowy(int row) { return wrapint(listtop + static_cast<std::int64_t>(listrowpitch) * row); }

int listrowlevel(int row) {
    const std::int64_t count = levelcount();
    if (count <= 0) return 0;
    std::int64_t r = (static_cast<std::int64_t>(game.level) + row - listcurrentrow) % count;
    if (r < 0) r += count;
    return static_cast<int>(r);
}

int listrowsdrawn() { return std::max(0, std::min(levellistlength, levelcount())); }

int listrowat(int x, int y) {
    if (levellistlength <= 0) return -1;
    const std::int64_t x0 = listx();
    const std::int64_t x1 = x0 + static_cast<std::int64_t>(miniaturecellw) * editor.worklevel.width() - 1;
    const std::int64_t y1 = listtop + static_cast<std::int64_t>(miniaturecellh) * editor.worklevel.height() +
                            static_cast<std::int64_t>(listrowpitch) * (levellistlength - 1) - 1;
    if (!inside(x, y, x0, listtop, x1, y1)) return -1;
    return static_cast<int>((static_cast<std::int64_t>(y) - listtop) / listrowpitch);
}
