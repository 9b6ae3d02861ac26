#include "editor.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "app.h"
#include "board.h"
#include "game.h"
#include "levelfile.h"
#include "menus.h"
#include "platform/core.h"
#include "platform/gui.h"
#include "settings.h"
#include "texts.h"
#include "textutil.h"

teditor editor;

namespace {

constexpr int KEY_C = 'C', KEY_G = 'G', KEY_T = 'T', KEY_V = 'V', KEY_W = 'W', KEY_X = 'X';
constexpr int BUTTON_LEFT = 1, BUTTON_RIGHT = 2, BUTTON_MIDDLE = 4;

int levelcount() { return static_cast<int>(levels.size()); }

// v mod n made non-negative, v taken in 64 bits so that a coordinate from a
// file at either end of the int range cannot overflow on its way.
int wrap(std::int64_t v, std::int64_t n) {
    std::int64_t r = v % n;
    if (r < 0) r += n;
    return static_cast<int>(r);
}

// The board's pixels, edges included; none of the sums may overflow an int.
std::int64_t boardright() { return originx + static_cast<std::int64_t>(editor.worklevel.width()) * cellwidth; }
std::int64_t boardbottom() { return originy + static_cast<std::int64_t>(editor.worklevel.height()) * cellheight; }

bool pointeronboard() {
    const std::int64_t x = maininput.mousex, y = maininput.mousey;
    return x >= originx && y >= originy && x <= boardright() - 1 && y <= boardbottom() - 1;
}

// The cell under the pointer; only while the pointer is on the board.
int pointerx() { return static_cast<int>((static_cast<std::int64_t>(maininput.mousex) - originx) / cellwidth); }
int pointery() { return static_cast<int>((static_cast<std::int64_t>(maininput.mousey) - originy) / cellheight); }

// The list as it would stand with the current level replaced by a level of
// w x h, or with one more such level: 1 when the level-file reader takes it.
bool listtakes(int w, int h, int added) {
    const tlevel& current = currentlevel();
    std::int64_t memory = levellistmemory(levels) + levelmemory(w, h);
    if (added == 0) memory -= levelmemory(current.width(), current.height());
    return levellistfits(levelcount() + added, memory) != 0;
}

// A resize the reader would refuse is not made, so a saved list reads back.
bool sizefits(int w, int h) {
    return w <= maxlevelside && h <= maxlevelside && static_cast<std::int64_t>(w) * h <= maxlevelcells &&
           listtakes(w, h, 0);
}

// ---------------------------------------------------------------- the level list

// Leaves the working level for list level index, counted and stored back
// first; the cursor goes to the new level's start or stays.
void gotolevel(int index, bool tostart) {
    editor.worklevel.countblocks();
    editor.storeback();
    game.level = index;
    if (tostart) {
        copylevel(editor.worklevel, currentlevel());
    } else {
        editor.worklevel.copyfrom(currentlevel());
    }
}

// Exchanges two entries: the level objects change places, none is copied.
void exchange(int a, int b) { std::swap(levels[static_cast<std::size_t>(a)], levels[static_cast<std::size_t>(b)]); }

// One place toward the front (-1) or the end (+1), the ends exchanging with
// each other. The working level stays: it is still the current level.
void moveone(int step) {
    editor.storeback();
    const int i = wrap(static_cast<std::int64_t>(game.level) + step, levelcount());
    exchange(game.level, i);
    game.level = i;
    editor.modified = 1;
}

void movetorow(int row) {
    editor.worklevel.countblocks();
    editor.storeback();
    const int i = listrowlevel(row);
    exchange(game.level, i);
    game.level = i;
    editor.worklevel.copyfrom(currentlevel());
    editor.modified = 1;
}

// A new empty level before the current one, which it then is.
void insertlevel() {
    const tlevel fresh;
    if (!listtakes(fresh.width(), fresh.height(), 1)) return;
    levels.insert(levels.begin() + game.level, fresh);
    editor.worklevel.copyfrom(currentlevel());
    editor.modified = 1;
}

void deletelevel() {
    if (levelcount() <= 1) return;
    if (optionon(OPT_WARNDELETE)) {
        const int answer = plat::confirm(texts[TEXT_DELETELEVEL], plat::BOX_INFO);
        // Delete held through the box must not go on deleting afterwards.
        maininput.repeatkey = 0;
        if (answer != 1) return;
    }
    levels.erase(levels.begin() + game.level);
    if (game.level >= levelcount()) game.level = levelcount() - 1;
    editor.worklevel.copyfrom(currentlevel());
    editor.modified = 1;
}

// ---------------------------------------------------------------- the working level

// Every cell moves one place along x (dx) or y (dy) with wrap-around, the
// start and the target with it; the cursor stays.
void shiftboard(int dx, int dy) {
    tlevel& l = editor.worklevel;
    const int w = l.width(), h = l.height();
    if (dx < 0) std::rotate(l.cells.begin(), l.cells.begin() + 1, l.cells.end());
    if (dx > 0) std::rotate(l.cells.begin(), l.cells.end() - 1, l.cells.end());
    for (auto& column : l.cells) {
        if (dy < 0) std::rotate(column.begin(), column.begin() + 1, column.end());
        if (dy > 0) std::rotate(column.begin(), column.end() - 1, column.end());
    }
    for (int* p : {l.start, l.target}) {
        if (dx != 0) p[0] = wrap(static_cast<std::int64_t>(p[0]) + dx, w);
        if (dy != 0) p[1] = wrap(static_cast<std::int64_t>(p[1]) + dy, h);
    }
    editor.storechange();
}

// Start, target and cursor beyond the last column or row that is left move
// onto it.
void pullinside(int axis, int last) {
    tlevel& l = editor.worklevel;
    for (int* p : {l.start, l.target, playerpos})
        if (p[axis] > last) p[axis] = last;
}

void removecolumn() {
    tlevel& l = editor.worklevel;
    if (l.width() <= 1) return;
    l.cells.pop_back();
    pullinside(0, l.width() - 1);
    editor.storechange();
}

void addcolumn() {
    tlevel& l = editor.worklevel;
    if (!sizefits(l.width() + 1, l.height())) return;
    l.cells.emplace_back(static_cast<std::size_t>(l.height()), CELL_HOLE);
    editor.storechange();
}

void removerow() {
    tlevel& l = editor.worklevel;
    if (l.height() <= 1) return;
    for (auto& column : l.cells) column.pop_back();
    pullinside(1, l.height() - 1);
    editor.storechange();
}

void addrow() {
    tlevel& l = editor.worklevel;
    if (!sizefits(l.width(), l.height() + 1)) return;
    for (auto& column : l.cells) column.push_back(CELL_HOLE);
    editor.storechange();
}

void paste() {
    const tlevel& clip = editor.clipboard;
    if (!listtakes(clip.width(), clip.height(), 0)) return;
    editor.worklevel.copyfrom(clip);
    copylevel(currentlevel(), editor.worklevel);
    editor.modified = 1;
}

// The current level and the clipboard change places.
void exchangeclipboard() {
    const tlevel& clip = editor.clipboard;
    if (!listtakes(clip.width(), clip.height(), 0)) return;
    currentlevel().copyfrom(clip);
    editor.clipboard.copyfrom(editor.worklevel);
    editor.worklevel.copyfrom(currentlevel());
    copylevel(currentlevel(), editor.worklevel);
    editor.modified = 1;
}

void settime(int seconds) {
    editor.worklevel.time = seconds;
    editor.storechange();
}

// The kind of the block under the pointer; a hole or an unknown code leaves
// the kind as it is.
void pickkind() {
    if (!pointeronboard()) return;
    const int piece = pieceindex(editor.worklevel.at(pointerx(), pointery()));
    if (piece >= 0) editor.kind = piece + 1;
}

// One coordinate of the cursor moves by step, clamped to the board along
// that axis only; then the walk step, also when the cursor stayed.
void movecursor(int axis, int step) {
    const tlevel& l = editor.worklevel;
    const int last = (axis == 0 ? l.width() : l.height()) - 1;
    const float moved = static_cast<float>(static_cast<std::int64_t>(playerpos[axis]) + step);
    playerpos[axis] = static_cast<int>(clampfloat(moved, 0.0f, static_cast<float>(last)));
    editor.walkstep();
}

// ---------------------------------------------------------------- keys by group

void shiftkey(int key) {
    switch (key) {
    case plat::KEY_LEFT:
    case plat::KEY_UP:
        moveone(-1);
        break;
    case plat::KEY_RIGHT:
    case plat::KEY_DOWN:
        moveone(1);
        break;
    default:
        break;
    }
}

void ctrlkey(int key) {
    switch (key) {
    case plat::KEY_LEFT:
        shiftboard(-1, 0);
        break;
    case plat::KEY_RIGHT:
        shiftboard(1, 0);
        break;
    case plat::KEY_UP:
        shiftboard(0, -1);
        break;
    case plat::KEY_DOWN:
        shiftboard(0, 1);
        break;
    case KEY_C:
        editor.clipboard.copyfrom(editor.worklevel);
        break;
    case KEY_V:
        paste();
        break;
    case KEY_X:
        exchangeclipboard();
        break;
    default:
        break;
    }
}

void altkey(int key) {
    switch (key) {
    case plat::KEY_LEFT:
        removecolumn();
        break;
    case plat::KEY_RIGHT:
        addcolumn();
        break;
    case plat::KEY_UP:
        removerow();
        break;
    case plat::KEY_DOWN:
        addrow();
        break;
    default:
        break;
    }
}

void plainkey(int key) {
    tlevel& l = editor.worklevel;
    const int count = levelcount();
    if (key >= '0' && key <= '9') {
        settime(10 * (key - '0'));
        return;
    }
    if (key >= plat::KEY_NUMPAD0 && key <= plat::KEY_NUMPAD9) {
        settime(10 * (key - plat::KEY_NUMPAD0));
        return;
    }
    switch (key) {
    case plat::KEY_LEFT:
        movecursor(0, -1);
        break;
    case plat::KEY_RIGHT:
        movecursor(0, 1);
        break;
    case plat::KEY_UP:
        movecursor(1, -1);
        break;
    case plat::KEY_DOWN:
        movecursor(1, 1);
        break;
    case plat::KEY_ENTER:
        editor.walkmode = 1 - editor.walkmode;
        break;
    case plat::KEY_PLUS:
    case plat::KEY_ADD:
        settime(l.time < std::numeric_limits<int>::max() ? l.time + 1 : l.time);
        break;
    case plat::KEY_MINUS:
    case plat::KEY_SUBTRACT:
        settime(l.time > 0 ? l.time - 1 : 0);
        break;
    case KEY_T:
        if (pointeronboard()) {
            playerpos[0] = pointerx();
            playerpos[1] = pointery();
        }
        break;
    case KEY_X:
    case KEY_W:
        if (pointeronboard()) {
            int* cell = key == KEY_X ? l.start : l.target;
            cell[0] = pointerx();
            cell[1] = pointery();
            editor.storechange();
        }
        break;
    case KEY_G:
        pickkind();
        break;
    case plat::KEY_HOME:
        gotolevel(0, true);
        break;
    case plat::KEY_END:
        gotolevel(count - 1, true);
        break;
    case plat::KEY_PAGEUP:
        gotolevel(game.level - 1 < 0 ? count - 1 : game.level - 1, true);
        break;
    case plat::KEY_PAGEDOWN:
        gotolevel(game.level + 1 >= count ? 0 : game.level + 1, true);
        break;
    case plat::KEY_INSERT:
        insertlevel();
        break;
    case plat::KEY_DELETE:
        deletelevel();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- the stages of one event

// The group is the exact modifier mask; every other mask, the Windows key
// among it, is the plain group.
void keystage(int key, int mods) {
    switch (mods) {
    case plat::MOD_SHIFT:
        shiftkey(key);
        break;
    case plat::MOD_CTRL:
        ctrlkey(key);
        break;
    case plat::MOD_ALT:
        altkey(key);
        break;
    default:
        plainkey(key);
        break;
    }
}

// Runs on every event while a button is held, so a drag paints each cell a
// pointer move lands on.
void heldstage(int buttons) {
    if ((buttons != BUTTON_LEFT && buttons != BUTTON_RIGHT) || !pointeronboard()) return;
    int& cell = editor.worklevel.at(pointerx(), pointery());
    if (buttons == BUTTON_RIGHT) {
        cell = CELL_HOLE;
    } else if (editor.kind >= 1 && editor.kind <= palettekinds) {
        cell = kindcode(editor.kind);
    }
    editor.storechange();
}

void pressstage(int pressed) {
    const int x = maininput.mousex, y = maininput.mousey;
    switch (pressed) {
    case BUTTON_LEFT: {
        const int kind = palettekindat(x, y);
        if (kind != 0) {
            editor.kind = kind;
        } else if (const int row = listrowat(x, y); row >= 0) {
            gotolevel(listrowlevel(row), false);
        }
        break;
    }
    case BUTTON_RIGHT:
        if (const int row = listrowat(x, y); row >= 0) movetorow(row);
        break;
    case BUTTON_MIDDLE:
        pickkind();
        break;
    default:
        break;
    }
}

// Left of the board's right edge the wheel turns the kind; with no turn it
// brings a kind from a damaged file back into 1 to 6. Right of it, a turn
// away from the user goes to the previous level.
void wheelstage(int wheel) {
    if (maininput.mousex < boardright()) {
        editor.kind = wrap(static_cast<std::int64_t>(editor.kind) - 1 + wheel, palettekinds) + 1;
    } else if (wheel != 0) {
        gotolevel(wrap(static_cast<std::int64_t>(game.level) - wheel, levelcount()), true);
    }
}

}  // namespace

int kindcode(int kind) {
    switch (kind) {
    case 1:
    case 2:
    case 3:
    case 4:
        return kind;
    case 5:
        return CELL_TELEPORTER;
    case 6:
        return CELL_WORMHOLE;
    default:
        return CELL_HOLE;
    }
}

void teditor::storeback() { currentlevel().copyfrom(worklevel); }

void teditor::storechange() {
    storeback();
    modified = 1;
}

int teditor::walkstep() {
    if (walkmode == 0) return 0;
    // A cursor off the board (kept from a larger level, or a start outside
    // it) stands on no cell.
    if (!worklevel.onboard(playerpos[0], playerpos[1])) return 0;
    int& cell = worklevel.at(playerpos[0], playerpos[1]);
    if (cell >= CELL_HOLE && cell <= 3) {
        ++cell;
        storeback();
        modified = 1;
    } else if (cell == CELL_TELEPORTER) {
        playerpos[0] = worklevel.target[0];
        playerpos[1] = worklevel.target[1];
    } else if (cell == CELL_WORMHOLE) {
        walkmode = 0;
    }
    return 0;
}

// Each stage sees what the earlier ones left: a key that resized or replaced
// the level moves the board the held button then paints on.
int teditor::handleinput() {
    if (maininput.keydown != 0) keystage(maininput.keydown, maininput.mods);
    heldstage(maininput.buttons);
    pressstage(maininput.buttonspressed);
    wheelstage(maininput.wheel);
    return 0;
}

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
