// The configuration file: what one run of the game leaves in its folder for
// the next, read at start-up after the start level file and written once when
// the main loop has ended.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../levelrows.h"
#include "backbuffer.h"
#include "board.h"
#include "config.h"
#include "editor.h"
#include "encoding.h"
#include "game.h"
#include "highscorescreen.h"
#include "intro.h"
#include "language.h"
#include "menus.h"
#include "scenario.h"

namespace {

namespace hl = plat::headless;
using bytes = std::vector<std::uint8_t>;

constexpr int RIGHT = 39;

// ---------------------------------------------------------------- what the game holds

std::string describe(const tlevel& l) {
    std::ostringstream s;
    s << l.width() << "x" << l.height() << " time " << l.time << " start " << l.start[0] << "," << l.start[1]
      << " target " << l.target[0] << "," << l.target[1] << " blocks " << l.blocks << ":";
    for (const auto& column : l.cells)
        for (int cell : column) s << " " << cell;
    return s.str();
}

std::string describelist() {
    std::ostringstream s;
    s << levels.size() << " levels;";
    for (const tlevel& l : levels) s << " [" << describe(l) << "]";
    s << " table:";
    for (const tscorelist& entry : highscores) s << " " << entry.score << " " << entry.name << ";";
    return s.str();
}

// What the game holds of each field of the configuration file, by the
// field's number (1 to 28; 0 stays empty).
using held = std::array<std::string, configfields + 1>;

held hold() {
    held h;
    const int window[4] = {mainwindow.x, mainwindow.y, mainwindow.w, mainwindow.h};
    for (int i = 0; i < 4; ++i) h[1 + i] = std::to_string(window[i]);
    h[5] = describelist();
    h[6] = std::to_string(editor.modified);
    h[7] = std::to_string(editor.kind);
    h[8] = levelpath;
    h[9] = kebpath;
    h[10] = highscorescreen.lastname;
    const int values[4] = {game.lives, game.level, game.score, game.shownscore};
    for (int i = 0; i < 4; ++i) h[11 + i] = std::to_string(values[i]);
    h[15] = describe(editor.clipboard);
    for (int i = 0; i < 8; ++i) h[16 + i] = std::to_string(mainmenu.getstate(OPT_ENDONBLOCK + i));
    for (int i = 0; i < 4; ++i) h[24 + i] = std::to_string(keys[i]);
    h[28] = std::to_string(language.selected);
    return h;
}

void expectheld(const held& expected) {
    const held actual = hold();
    for (int field = 1; field <= configfields; ++field)
        EXPECT_EQ(actual[field], expected[field]) << "field " << field;
}

// The window at start-up: around an 800 x 600 canvas, centred on the desktop.
std::array<int, 4> startupwindow() {
    plat::gadget* window = hl::mainwindow();
    int x, y, w, h;
    hl::windowshape(window, x, y, w, h);
    const int outerw = 800 + w - plat::clientwidth(window);
    const int outerh = 600 + h - plat::clientheight(window);
    return {(desktopwidth - outerw) / 2, (desktopheight - outerh) / 2, outerw, outerh};
}

// The list and table the start level file gives, read outside a run.
std::string defaultlist(const scenario& s) {
    plat::streamref in = plat::openread(s.path("levels/Default.lvl"));
    EXPECT_TRUE(in && readlevelfile(*in));
    return describelist();
}

// What the game holds after starting without a configuration file: the
// start level file, the options as the menu builds them, the arrow keys and
// the first language. Read inside a run (the window).
held startupheld(const std::string& list) {
    held h;
    const auto window = startupwindow();
    for (int i = 0; i < 4; ++i) h[1 + i] = std::to_string(window[i]);
    h[5] = list;
    h[6] = "0";
    h[7] = "1";
    h[8] = "levels\\Default.lvl";
    h[9] = "levels\\";
    h[10] = "";
    h[11] = "3";
    h[12] = h[13] = h[14] = "0";
    h[15] = describe(tlevel{});
    const char* options[8] = {"1", "1", "0", "0", "1", "0", "1", "1"};
    for (int i = 0; i < 8; ++i) h[16 + i] = options[i];
    for (int i = 0; i < 4; ++i) h[24 + i] = std::to_string(defaultkeys[i]);
    h[28] = "0";
    return h;
}

// ---------------------------------------------------------------- a whole file

bytes varints(std::initializer_list<int> values) {
    plat::memstream s;
    for (int v : values) writevarint(s, v);
    return s.bytes();
}

bytes varstring(const std::string& text) {
    plat::memstream s;
    writevarstring(s, text);
    return s.bytes();
}

bytes record(tlevel& level) {
    plat::memstream s;
    level.write(s);
    return s.bytes();
}

std::vector<tlevel> threelevels() {
    return {makelevel({"12S", "SSS"}, 60, 0, 0), makelevel({"S22", "3S."}, 40, 1, 1, 0, 1),
            makelevel({"W1", "11", "S."}, 25, 0, 2)};
}

// A configuration file that changes every field from its start-up value, as
// one run of bytes per field, and what the game holds of each once read.
struct configfile {
    std::array<bytes, configfields + 1> field;
    held read;

    configfile() {
        const int window[4] = {-5, 40, 700, 500};
        for (int i = 0; i < 4; ++i) {
            field[1 + i] = varints({window[i]});
            read[1 + i] = std::to_string(window[i]);
        }
        for (int i = 0; i < scorecount; ++i) highscores[i] = {100 * (i + 1), "Entry " + std::to_string(i)};
        field[5] = levelfilebytes(threelevels());
        plat::memstream list(field[5]);
        EXPECT_TRUE(readlevelfile(list));
        read[5] = describelist();
        field[6] = varints({1});
        read[6] = "1";
        field[7] = varints({3});
        read[7] = "3";
        field[8] = varstring("levels\\Mine.lvl");
        read[8] = "levels\\Mine.lvl";
        field[9] = varstring("levels\\Mine.keb");
        read[9] = "levels\\Mine.keb";
        field[10] = varstring("Zorba");
        read[10] = "Zorba";
        const int values[4] = {5, 2, -7, 4000};
        for (int i = 0; i < 4; ++i) {
            field[11 + i] = varints({values[i]});
            read[11 + i] = std::to_string(values[i]);
        }
        tlevel clipboard = makelevel({"1W"}, 30, 1, 0);
        field[15] = record(clipboard);
        read[15] = describe(clipboard);
        const int options[8] = {0, 0, 1, 3, 0, 1, 2, 0};
        for (int i = 0; i < 8; ++i) {
            field[16 + i] = {static_cast<std::uint8_t>(options[i])};
            read[16 + i] = std::to_string(options[i]);
        }
        const int keycodes[4] = {65, 68, 87, 83};
        for (int i = 0; i < 4; ++i) {
            field[24 + i] = {static_cast<std::uint8_t>(keycodes[i])};
            read[24 + i] = std::to_string(keycodes[i]);
        }
        field[28] = varints({1});
        read[28] = "1";
    }

    // Fields 1 to last, in order.
    bytes upto(int last) const {
        bytes out;
        for (int i = 1; i <= last; ++i) out.insert(out.end(), field[i].begin(), field[i].end());
        return out;
    }
};

// ---------------------------------------------------------------- damaged files

struct damage {
    const char* name;
    std::function<bytes(configfile&)> make;  // null: no file
    int taken;                               // fields 1 to taken come from the file
    std::vector<int> startup;                // taken fields that keep their start-up value all the same
    std::vector<std::pair<int, std::string>> mended;  // taken fields that hold a mended value
};

void PrintTo(const damage& d, std::ostream* os) { *os << d.name; }

// The file up to and including a field.
std::function<bytes(configfile&)> endingafter(int field) {
    return [field](configfile& f) { return f.upto(field); };
}

// The whole file with one field's bytes replaced.
std::function<bytes(configfile&)> with(int field, bytes value) {
    return [field, value](configfile& f) {
        f.field[field] = value;
        return f.upto(configfields);
    };
}

const damage damages[] = {
    {"nofile", nullptr, 0, {}, {}},
    {"whole", endingafter(configfields), configfields, {}, {}},
    {"empty", endingafter(0), 0, {}, {}},
    {"cutintheshape", endingafter(2), 0, {}, {}},
    {"cutinthelist",
     [](configfile& f) {
         bytes b = f.upto(5);
         b.resize(b.size() - 20);
         return b;
     },
     0, {}, {}},
    {"levelcount0", with(5, [] {
         bytes list(1 + scoreblocksize, 0);
         list.push_back(0);
         return list;
     }()),
     0, {}, {}},
    {"endsafterfield8", endingafter(8), 8, {}, {}},
    // The four values of the game are taken together or not at all.
    {"endsinthegamevalues", endingafter(13), 10, {}, {}},
    {"endsinavarint",
     [](configfile& f) {
         bytes b = f.upto(12);
         b.push_back(0x85);  // a score whose varint goes on past the end
         return b;
     },
     10, {}, {}},
    {"clipboardwidth0", with(15, varints({60, 0, 0, 0, 0, 0, 0, 1})), 14, {}, {}},
    {"endsafterthefirstkey", endingafter(24), 24, {}, {}},
    {"shapeofzeros",
     [](configfile& f) {
         for (int i = 1; i <= 4; ++i) f.field[i] = varints({0});
         return f.upto(configfields);
     },
     configfields, {1, 2, 3, 4}, {}},
    {"kind9", with(7, varints({9})), configfields, {}, {{7, "1"}}},
    {"level99of3", with(12, varints({99})), configfields, {}, {{12, "0"}}},
    {"key0", with(25, {0}), configfields, {}, {{25, "39"}}},
    {"name40", with(10, varstring(std::string(40, 'n'))), configfields, {}, {{10, std::string(16, 'n')}}},
    {"language7", with(28, varints({7})), configfields, {}, {{28, "0"}}},
    {"optionhighbits", with(16, {0xFD}), configfields, {}, {{16, "1"}}},
    {"bytesafterthelastfield",
     [](configfile& f) {
         bytes b = f.upto(configfields);
         b.insert(b.end(), {7, 7, 7});
         return b;
     },
     configfields, {}, {}},
};

class damagedconfig : public ::testing::TestWithParam<damage> {};

TEST_P(damagedconfig, startsintothestatethefieldsreadwholegive) {
    const damage& d = GetParam();
    scenario run;
    const std::string list = defaultlist(run);
    configfile file;
    if (d.make) writebytes(run.configfile(), d.make(file));
    bool checked = false;
    hl::at(100, [&] {
        held expected = startupheld(list);
        for (int i = 1; i <= d.taken; ++i) expected[i] = file.read[i];
        for (int i : d.startup) expected[i] = startupheld(list)[i];
        for (const auto& [i, value] : d.mended) expected[i] = value;
        expectheld(expected);
        // The working level is the current level of the list.
        EXPECT_EQ(describe(editor.worklevel), describe(levels[static_cast<std::size_t>(game.level)]));
        checked = true;
    });
    EXPECT_EQ(run.run(300), 0);
    EXPECT_TRUE(checked);
}

INSTANTIATE_TEST_SUITE_P(files, damagedconfig, ::testing::ValuesIn(damages),
                         [](const ::testing::TestParamInfo<damage>& info) { return std::string(info.param.name); });

TEST(config, afolderinplaceofthefileisskipped) {
    scenario run;
    const std::string list = defaultlist(run);
    std::filesystem::create_directory(run.configfile());
    bool checked = false;
    hl::at(100, [&] {
        expectheld(startupheld(list));
        checked = true;
    });
    EXPECT_EQ(run.run(300), 0);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(std::filesystem::is_directory(run.configfile()));
}

// ---------------------------------------------------------------- round trip

// Everything the file carries comes back at the next start in the same
// folder: a window partly off the desktop to the left, the level list and
// its table, the editor's values, both paths, the last name, the game's
// values, the clipboard, options changed through the menu, the keys and the
// language. A level that was being played comes back as stored, with its
// full time.
TEST(config, thenextstartinthefolderholdswhatthelastonehelditsend) {
    scenario run;
    const std::string heldfile = run.path("held.txt");
    auto first = [&] {
        hl::at(100, [] {
            // Blocks counted, as the writer counts them.
            levels = threelevels();
            for (tlevel& l : levels) l.countblocks();
            game.level = 0;
            copylevel(editor.worklevel, levels[0]);
            postcommand(CMD_NEWGAME);
        });
        hl::presskey(300, RIGHT);
        hl::at(2600, [] {
            mainwindow.x = -5;
            mainwindow.y = 40;
            mainwindow.w = 700;
            mainwindow.h = 500;
            mainwindow.applyshape();
            highscores[3] = {777, "Quux"};
            editor.modified = 1;
            editor.kind = 4;
            levelpath = "levels\\Mine.lvl";
            kebpath = "levels\\Mine.keb";
            highscorescreen.lastname = "Zorba";
            game.score = -7;
            game.shownscore = 12;
            editor.clipboard = makelevel({"1W", "3."}, 30, 1, 0);
            editor.clipboard.countblocks();
            const int keycodes[4] = {65, 68, 87, 83};
            for (int i = 0; i < 4; ++i) keys[i] = keycodes[i];
            language.selected = 1;
            mainmenu.setstate(OPT_MOUSE, MENUSTATE_CHECKED | MENUSTATE_DISABLED);
            mainmenu.setstate(OPT_DEATHPOINT, MENUSTATE_DISABLED);
        });
        hl::chooseMenu(2700, OPT_SOUND);
        hl::at(2900, [heldfile] {
            // A level in progress: its first block worn away, its clock run down.
            EXPECT_EQ(screenstate, SCREEN_PLAY);
            EXPECT_EQ(editor.worklevel.cells[0][0], CELL_HOLE);
            EXPECT_LT(editor.worklevel.time, 60);
            EXPECT_EQ(optionon(OPT_SOUND), 0);
            std::string text;
            for (int field = 1; field <= configfields; ++field) text += hold()[field] + "\n";
            writebytes(heldfile, bytes(text.begin(), text.end()));
        });
    };
    ASSERT_EQ(run.runinchild(first, 3000), 0);

    // The position left of the desktop is kept as its 32-bit pattern.
    const bytes file = filebytes(run.configfile());
    ASSERT_GE(file.size(), 5u);
    EXPECT_EQ(bytes(file.begin(), file.begin() + 5), bytes({0xFB, 0xFF, 0xFF, 0xFF, 0x0F}));
    held expected;
    const bytes text = filebytes(heldfile);
    std::istringstream lines(std::string(text.begin(), text.end()));
    for (int field = 1; field <= configfields; ++field) std::getline(lines, expected[field]);

    bool checked = false;
    hl::at(100, [&] {
        expectheld(expected);
        EXPECT_EQ(screenstate, SCREEN_TITLE);
        EXPECT_EQ(describe(editor.worklevel), describe(levels[0]));
        EXPECT_EQ(editor.worklevel.time, 60);
        EXPECT_EQ(playerpos[0], 0);
        EXPECT_EQ(playerpos[1], 0);
        EXPECT_EQ(optionon(OPT_SOUND), 0);
        int x, y, w, h;
        hl::windowshape(hl::mainwindow(), x, y, w, h);
        EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({-5, 40, 700, 500}));
        checked = true;
    });
    EXPECT_EQ(run.run(300), 0);
    EXPECT_TRUE(checked);
}

// ---------------------------------------------------------------- the bytes written

// The fields after the level list, for one known state, byte by byte.
TEST(config, writesthefieldsafterthelistinthisorderandencoding) {
    scenario run;
    hl::at(100, [] {
        mainwindow.x = 1;
        mainwindow.y = 2;
        mainwindow.w = 700;
        mainwindow.h = 500;
        levels = {makelevel({"1"}, 60, 0, 0)};
        game.level = 0;
        copylevel(editor.worklevel, levels[0]);
        editor.modified = 1;
        editor.kind = 3;
        levelpath = "a\\b.lvl";
        kebpath = "k";
        highscorescreen.lastname = "Al";
        game.lives = 3;
        game.score = 300;
        game.shownscore = -1;
        editor.clipboard = makelevel({"1W"}, 60, 1, 0);
        const int states[8] = {0, 1, 3, 2, 1, 0, 1, 1};
        for (int i = 0; i < 8; ++i) mainmenu.setstate(OPT_ENDONBLOCK + i, states[i]);
        const int keycodes[4] = {65, 68, 87, 83};
        for (int i = 0; i < 4; ++i) keys[i] = keycodes[i];
        language.selected = 2;
    });
    EXPECT_EQ(run.run(200), 0);

    const bytes file = filebytes(run.configfile());
    // x 1, y 2, w 700, h 500; then the level file: byte 0, the table, one level.
    const bytes shape = {0x01, 0x02, 0xBC, 0x05, 0xF4, 0x03};
    const bytes level = {0x01, 0x3C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x01};
    const std::size_t listend = shape.size() + 1 + scoreblocksize + level.size();
    ASSERT_GE(file.size(), listend);
    EXPECT_EQ(bytes(file.begin(), file.begin() + 6), shape);
    EXPECT_EQ(file[6], 0);
    EXPECT_EQ(bytes(file.begin() + 7 + scoreblocksize, file.begin() + listend), level);
    const bytes rest = {
        0x01,                                             // modified
        0x03,                                             // kind
        0x07, 'a', '\\', 'b', '.', 'l', 'v', 'l',        // levelpath
        0x01, 'k',                                        // kebpath
        0x02, 'A', 'l',                                   // last name
        0x03, 0x00, 0xAC, 0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F,  // lives, level, score 300, shown score -1
        0x3C, 0x01, 0x00, 0x00, 0x00, 0x01, 0x02, 0x01, 0x31,  // clipboard: 2 x 1, a block and a wormhole
        0x00, 0x01, 0x03, 0x02, 0x01, 0x00, 0x01, 0x01,   // options 14 to 21
        0x41, 0x44, 0x57, 0x53,                           // keys
        0x02,                                             // language
    };
    EXPECT_EQ(bytes(file.begin() + static_cast<std::ptrdiff_t>(listend), file.end()), rest);
}

// ---------------------------------------------------------------- failures

TEST(config, awritefailingpartwayleavestheoldfilewholeandnotemporaryfile) {
    scenario run;
    configfile good;
    const bytes old = good.upto(configfields);
    ASSERT_GT(old.size(), 200u);
    writebytes(run.configfile(), old);
    filesizelimit limit(100);
    hl::at(250, [&] { limit.impose(); });
    const int code = run.run(300);
    limit.lift();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(filebytes(run.configfile()), old);
    std::vector<std::string> temporary;
    for (const auto& entry : std::filesystem::directory_iterator(run.folder))
        if (entry.path().extension() == ".tmp") temporary.push_back(entry.path().filename().string());
    EXPECT_TRUE(temporary.empty()) << temporary.front();
}

// A configuration file kept behind a link (in a folder of the player's
// settings, say) goes on being updated there; the link stays.
TEST(config, behindalinkthelinkstaysanditstargetholdsthenewstate) {
    scenario run;
    namespace fs = std::filesystem;
    configfile good;
    const bytes old = good.upto(configfields);
    fs::create_directory(run.path("settings"));
    const std::string target = run.path("settings/kept.cfg");
    writebytes(target, old);
    fs::create_symlink("settings/kept.cfg", run.configfile());
    hl::at(100, [] { kebpath = "levels\\Linked.keb"; });
    EXPECT_EQ(run.run(300), 0);
    ASSERT_TRUE(fs::is_symlink(run.configfile()));
    EXPECT_EQ(fs::read_symlink(run.configfile()), "settings/kept.cfg");
    const bytes now = filebytes(target);
    const std::string marker = "levels\\Linked.keb";
    EXPECT_NE(std::search(now.begin(), now.end(), marker.begin(), marker.end()), now.end());
    for (const auto& entry : fs::recursive_directory_iterator(run.folder))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

// A start that ends at a missing image or language file writes nothing.
class endedstart : public ::testing::TestWithParam<const char*> {};

TEST_P(endedstart, leavesthefileasitwas) {
    scenario run;
    configfile good;
    const bytes old = good.upto(configfields);
    writebytes(run.configfile(), old);
    const std::string missing = run.path(GetParam());
    EXPECT_EXIT(
        {
            std::filesystem::remove(missing);
            hl::answerbox(1);
            hl::setendhandler([](int code) { std::_Exit(code); });
            run.run(1000);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(filebytes(run.configfile()), old);
}

INSTANTIATE_TEST_SUITE_P(missing, endedstart, ::testing::Values("data/moon.png", "vaxobrisko.lng"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param[0] == 'd' ? "image" : "languagefile");
                         });

}  // namespace

// ---------------------------------------------------------------- the window's shape

namespace {

// A canvas size left by one run, as F11 or a drag of the window frame leaves it.
struct shapecase {
    const char* name;
    int key;  // pressed in the first run, or 0
    int w, h;
};

const shapecase shapes[] = {
    {"f11", 122, 640, 480},
    {"draggedlarger", 0, 900, 700},
};

class restoredshape : public ::testing::TestWithParam<shapecase> {};

// The next start lays out the sky, the board, the status bar and the frame for
// the canvas the window brings back, from its first paint on; F12 then gives
// 800 x 600 again.
TEST_P(restoredshape, laysoutthecanvasthewindowbringsbackandf12reaches800x600) {
    const shapecase c = GetParam();
    scenario run;
    ASSERT_EQ(run.runinchild(
                  [&c] {
                      if (c.key) hl::presskey(300, c.key);
                      else hl::resizewindow(300, c.w, c.h);
                  },
                  1000),
              0);

    bool checked = false;
    hl::at(200, [&] {
        checked = true;
        EXPECT_EQ(maincanvas.width, c.w);
        EXPECT_EQ(maincanvas.height, c.h);
        EXPECT_EQ(plat::clientwidth(maincanvas.gadget), c.w);
        EXPECT_EQ(plat::clientheight(maincanvas.gadget), c.h);
        EXPECT_EQ(plat::graphicswidth(), c.w);
        EXPECT_EQ(plat::graphicsheight(), c.h);
        // The stars spread over the whole play area and no further.
        const float play = static_cast<float>(c.h - hudheight);
        float lowest = 0;
        for (const tstar& star : starfield) {
            EXPECT_LT(star.y, play);
            lowest = std::max(lowest, star.y);
        }
        EXPECT_GT(lowest, 0.9f * play);
        // The board in the middle of the play area.
        EXPECT_NEAR(originx + editor.worklevel.width() * cellwidth / 2.0, c.w / 2.0, 1.0);
        EXPECT_NEAR(originy + editor.worklevel.height() * cellheight / 2.0, (c.h - hudheight) / 2.0, 1.0);
        darksky();
        intro.phase = INTRO_COMPLETE;
    });
    hl::at(400, [&] {
        // The frame's white lines on the canvas's right edge and above the
        // status bar; the status bar's text at its right end.
        const int b = c.h - hudheight;
        const rgb white{255, 255, 255};
        EXPECT_EQ(pixel(c.w - 1, b / 2), white);
        EXPECT_EQ(pixel(c.w / 4, b - 1), white);
        EXPECT_FALSE(litbox(c.w - 100, b, c.w, c.h).empty());
    });
    hl::presskey(500, 123);
    bool reached = false;
    hl::at(800, [&] {
        reached = true;
        EXPECT_EQ(maincanvas.width, 800);
        EXPECT_EQ(maincanvas.height, 600);
        EXPECT_EQ(plat::clientwidth(maincanvas.gadget), 800);
        EXPECT_EQ(plat::clientheight(maincanvas.gadget), 600);
    });
    EXPECT_EQ(run.run(900), 0);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(reached);
}

INSTANTIATE_TEST_SUITE_P(canvases, restoredshape, ::testing::ValuesIn(shapes),
                         [](const ::testing::TestParamInfo<shapecase>& info) { return info.param.name; });

}  // namespace
