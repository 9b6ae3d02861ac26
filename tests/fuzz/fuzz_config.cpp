// Feeds arbitrary bytes to the configuration-file reader, on a hidden window
// with the game's menu bar. Whatever the input, a refused file changes
// nothing, the state it leaves is one the game can run on, and a file read
// whole writes back to the same bytes.
#include "app.h"
#include "config.h"
#include "editor.h"
#include "game.h"
#include "highscorescreen.h"
#include "level.h"
#include "levelfile.h"
#include "menus.h"

#include <platform/core.h>
#include <platform/files.h>

#include <cstdint>
#include <vector>

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

std::vector<std::uint8_t> written() {
    plat::memstream out;
    writeconfig(out);
    return out.bytes();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (!plat::initbackend(*argc, *argv).empty()) __builtin_trap();
    gametoolsinit();
    mainwindow = createappwindow("fuzz", 0, 0, 800, 600, plat::WS_TITLEBAR | plat::WS_MENU | plat::WS_HIDDEN, nullptr);
    createmainmenu();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    levels.assign(1, tlevel());
    game.level = 0;
    mainwindow.x = 10;
    mainwindow.y = 20;
    mainwindow.w = 800;
    mainwindow.h = 600;
    for (int i = 0; i < 4; ++i) keys[i] = defaultkeys[i];
    const std::vector<std::uint8_t> before = written();

    plat::memstream in(data, size);
    const int taken = readconfig(in);

    check(taken >= 0 && taken <= configfields);
    if (taken == 0) check(written() == before);
    check(!levels.empty());
    check(game.level >= 0 && game.level < static_cast<int>(levels.size()));
    check(editor.kind >= 1 && editor.kind <= palettekinds);
    check(highscorescreen.lastname.size() <= static_cast<std::size_t>(scorenamelength));
    for (int key : keys) check(key >= 1 && key <= 255);
    check(mainwindow.w >= 1 && mainwindow.w <= desktopwidth && mainwindow.h >= 1 && mainwindow.h <= desktopheight);
    check(editor.clipboard.width() >= 1 && editor.clipboard.height() >= 1);

    // What was read writes out, reads in whole and writes out the same again.
    const std::vector<std::uint8_t> once = written();
    plat::memstream again(once);
    check(readconfig(again) == configfields);
    check(written() == once);
    return 0;
}
