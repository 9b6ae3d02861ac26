// The menu bar and the commands that need no game: its table, screenshots,
// window sizes and quitting, by hot key and by a posted menu action.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <algorithm>
#include <string>
#include <vector>

#include "highscorescreen.h"
#include "menus.h"
#include "platform/draw.h"
#include "platform/gui.h"
#include "scenario.h"

namespace {

namespace hl = plat::headless;

// One expected entry of the menu bar. Depth 0 is a menu title and depth 1 is an item under the
// last title. In the table below, an item with tag 0 and empty text stands between groups. Hotkey
// is a key code and mods a modifier mask, and 0 with 0 means the entry has no hot key.
struct row {
    int depth;
    int tag;
    std::string text;
    bool checked;
    int hotkey, mods;
};

// This is the whole menu bar in the order the platform layer records it, because the test walks
// both lists with one index. Labels keep their '&' markers and single-byte escapes exactly as they
// are handed over, so an edit here must match the built menu byte for byte. The checked column
// holds each entry's state at start-up, before any toggle.
const std::vector<row> expectedmenu = {
    {0, 50, "&Spiel", false, 0, 0},
    {1, 1, "&Neues Spiel starten", false, 112, 0},
    {1, 2, "&Level neustarten", false, 113, 0},
    {1, 0, "", false, 0, 0},
    {1, 3, "Level &Laden", false, 119, 0},
    {1, 4, "Level &Speichern", false, 116, 0},
    {1, 5, "Keb-Level &Importieren", false, 118, 0},
    {1, 6, "Keb-Level &Exportieren", false, 117, 0},
    {1, 0, "", false, 0, 0},
    {1, 7, "&Highscore-Tabelle anzeigen", false, 114, 0},
    {1, 0, "", false, 0, 0},
    {1, 255, "&Beenden", false, 27, 0},
    {0, 51, "E&ditor", false, 0, 0},
    {1, 8, "&Editor Modus", false, 115, 0},
    {1, 0, "", false, 0, 0},
    {1, 9, "&Alle Bl\xF6" "cke l\xF6schen", false, 68, 2},
    {1, 10, "&F\xFCllen mit aktuellem Block", false, 70, 2},
    {1, 11, "&Zufalls-Level generieren", false, 82, 2},
    {1, 0, "", false, 0, 0},
    {1, 12, "&Highscore zur\xFC" "cksetzen", false, 0, 0},
    {1, 0, "", false, 0, 0},
    {1, 13, "&Statistik", false, 0, 0},
    {0, 52, "&Einstellungen", false, 0, 0},
    {1, 14, "&Level kann nur auf einem roten Block beendet werden", true, 0, 0},
    {1, 15, "Level ist l\xF6sbar wenn zus\xE4tzlich alle &Teleporter benutzt wurden", true, 0, 0},
    {1, 16, "Am &Deathpoint anfangen", false, 121, 0},
    {1, 17, "&Pause bei Level-Start", false, 80, 2},
    {1, 0, "", false, 0, 0},
    {1, 18, "Sou&nd", true, 78, 2},
    {1, 19, "&Maussteuerung zulassen", false, 77, 2},
    {1, 20, "&Warnung anzeigen beim Level entfernen", true, 0, 0},
    {1, 21, "&Warnung wenn aktuelles Spiel beendet wird", true, 0, 0},
    {1, 0, "", false, 0, 0},
    {1, 22, "&Tastaturbelegung", false, 75, 2},
    {1, 23, "&Screenshot", false, 79, 2},
    {1, 24, "&Fenstergr\xF6\xDF" "e auf 640x480 setzen", false, 122, 0},
    {1, 25, "&Fenstergr\xF6\xDF" "e auf 800x600 setzen", false, 123, 0},
    {0, 0, "&Language", false, 0, 0},
    {1, 256, "Deutsch", true, 0, 0},
    {1, 257, "English", false, 0, 0},
};

// The way a command is chosen in a table case.
enum : int { BYKEY = 0, BYPOST = 1 };

// Gives the suffix gtest appends to each instantiated case, so every way shows up as ".../hotkey"
// or ".../posted".
std::string waylabel(int way) { return way == BYKEY ? "hotkey" : "posted"; }

// Chooses the command of tag at ms, by its hot key or by a posted menu action.
void choose(int way, int ms, int tag, int key, int mods) {
    // By key, press and release are 5 ms apart, so the command runs on the key-down pass and the
    // release arrives on a later pass. Tag is unused on this path, so key and mods must be the hot
    // key the table gives the command.
    if (way == BYKEY) {
        hl::keydown(ms, key, mods);
        hl::keyup(ms + 5, key, mods);
    } else {
        // Posted, the lambda runs on the main loop at ms and queues the menu action the way a
        // click would; key and mods are ignored on this path.
        hl::at(ms, [tag] { postcommand(tag); });
    }
}

}  // namespace

// The snapshot is taken at 200 ms of a 300 ms run, once the menu bar has been built. The size is
// compared with ASSERT first so that the loop below never indexes past the shorter list.
TEST(menus, thetableisbuiltwithlabelsflagsandhotkeys) {
    scenario game;
    std::vector<plat::headless::menurecord> seen;
    // Copies the platform's record inside the scheduled callback, while the program is still
    // running, into a vector the test owns.
    hl::at(200, [&seen] { seen = hl::menus(); });
    EXPECT_EQ(game.run(300), 0);
    ASSERT_EQ(seen.size(), expectedmenu.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const row& want = expectedmenu[i];
        // Tags every failure in this pass with the index and label, so a mismatch names the entry
        // it belongs to.
        SCOPED_TRACE("entry " + std::to_string(i) + " " + want.text);
        EXPECT_EQ(seen[i].depth, want.depth);
        EXPECT_EQ(seen[i].tag, want.tag);
        EXPECT_EQ(seen[i].text, want.text);
        EXPECT_EQ(seen[i].checked, want.checked);
        EXPECT_EQ(seen[i].hotkey, want.hotkey);
        EXPECT_EQ(seen[i].mods, want.mods);
    }
    // Only the four option items checked at the start are on; toggles flip.
    EXPECT_EQ(optionon(OPT_ENDONBLOCK), 1);
    EXPECT_EQ(optionon(OPT_DEATHPOINT), 0);
    // indexof gives the entry's position in the tags array; the cast is needed because it returns
    // a signed int.
    EXPECT_EQ(mainmenu.tags[static_cast<std::size_t>(mainmenu.indexof(OPT_MOUSE))] & 1, 1);
    EXPECT_EQ(mainmenu.tags[static_cast<std::size_t>(mainmenu.indexof(CMD_SCREENSHOT))] & 1, 0);
}

// The two options are flipped two ways: Ctrl+P at 300 ms for pause-at-start, and a posted action
// at 500 ms for mouse control. Each is read 100 ms after its flip, so the toggle has been handled.
// Both start unchecked in the table, so a reading of 1 means exactly one flip.
TEST(menus, optionsflipwhenchosenandtheirhotkeyworks) {
    scenario game;
    int pauseafterkey = -1, mouseafterpost = -1;
    // Only the key-down is sent, because the option flips on the press.
    hl::keydown(300, 'P', plat::MOD_CTRL);
    hl::at(400, [&pauseafterkey] { pauseafterkey = optionon(OPT_PAUSEATSTART); });
    hl::at(500, [] { postcommand(OPT_MOUSE); });
    hl::at(600, [&mouseafterpost] { mouseafterpost = optionon(OPT_MOUSE); });
    EXPECT_EQ(game.run(700), 0);
    EXPECT_EQ(pauseafterkey, 1);
    EXPECT_EQ(mouseafterpost, 1);
}

// A foreign menu action is queued first and the screenshot command second, in the same callback,
// and the whole queue is copied before the loop can drain it. The command must be appended last,
// with mainmenu.items as its source, and the earlier event must keep its own data: postcommand
// neither merges with nor replaces a queued menu action.
TEST(menus, apostedcommandgoesattheendofthequeue) {
    scenario game;
    std::vector<plat::event> queued;
    hl::at(300, [&queued] {
        plat::event other;
        other.id = plat::EV_MENUACTION;
        other.data = CMD_WINDOW640;
        plat::postevent(other);
        postcommand(CMD_SCREENSHOT);
        // The copy is made here, inside the callback, because the queue is emptied once the loop
        // handles its events.
        for (int i = 0; i < plat::queuedevents(); ++i) queued.push_back(plat::queuedevent(i));
    });
    EXPECT_EQ(game.run(400), 0);
    // Guards the back() and size() - 2 reads below against a queue holding fewer than two events.
    ASSERT_GE(queued.size(), 2u);
    const plat::event& last = queued.back();
    EXPECT_EQ(last.id, plat::EV_MENUACTION);
    EXPECT_EQ(last.data, CMD_SCREENSHOT);
    EXPECT_EQ(last.source, static_cast<const void*>(&mainmenu.items));
    EXPECT_EQ(queued[queued.size() - 2].data, CMD_WINDOW640);  // not taken over
}

// ---------------------------------------------------------------- quit

class quitting : public ::testing::TestWithParam<int> {};

// With -1 the run has no end time here, so it returns only when the program stops by itself. The
// marker scheduled at 900 ms must stay -1 and the clock must lie between 700 and 900. Together
// these show that quitting ends the program in the pass where the command arrives, and that later
// scheduled work never runs. The configuration file must exist afterwards, and no box may have
// been shown.
TEST_P(quitting, endstheprogramattheendofthepasswiththeconfigurationwritten) {
    scenario game;
    // 27 is the Esc code the table gives the quit command.
    choose(GetParam(), 700, CMD_QUIT, 27, 0);
    int later = -1;
    hl::at(900, [&later] { later = 1; });
    EXPECT_EQ(game.run(-1), 0);
    EXPECT_EQ(later, -1);
    EXPECT_GE(hl::clock(), 700);
    EXPECT_LT(hl::clock(), 900);
    EXPECT_EQ(screenstate, SCREEN_NONE);
    EXPECT_TRUE(std::filesystem::is_regular_file(game.configfile()));
    EXPECT_TRUE(hl::boxes().empty());  // no question asked
}

INSTANTIATE_TEST_SUITE_P(ways, quitting, ::testing::Values(BYKEY, BYPOST),
                         [](const ::testing::TestParamInfo<int>& info) { return waylabel(info.param); });

// Esc alone quits from every screen without a question: during a game with
// the end-game warning on, and while a name is being entered in the table.
class escineveryscreen : public ::testing::TestWithParam<int> {};

// The parameter is the screen that should be up when Esc arrives. The title screen needs no setup,
// and play is reached by posting new game. For the high-score screen, the table command is posted
// and a score of 1000000 is submitted so that it takes rank 1 and name entry is running.
TEST_P(escineveryscreen, quitswithoutaquestion) {
    scenario game;
    const int screen = GetParam();
    int entry = -1;
    hl::at(200, [screen, &entry] {
        if (screen == SCREEN_PLAY) {
            postcommand(CMD_NEWGAME);
        } else if (screen == SCREEN_HIGHSCORES) {
            postcommand(CMD_HIGHSCORES);
            // entryrank is read right after submit, to prove the score was given a place in the
            // table.
            highscorescreen.submit(1000000);
            entry = highscorescreen.entryrank;
        }
    });
    int before = -1;
    // Sampled at 400 ms, before the Esc at 500, so a setup that failed to reach the screen shows
    // up as a mismatch instead of a false pass.
    hl::at(400, [&before] { before = screenstate; });
    hl::keydown(500, 27);
    EXPECT_EQ(game.run(-1), 0);
    EXPECT_EQ(before, screen);
    if (screen == SCREEN_HIGHSCORES) {
        EXPECT_EQ(entry, 1);
    }
    // The end-game warning is still on, so quitting without a box shows that Esc skips the guard.
    EXPECT_EQ(optionon(OPT_WARNENDGAME), 1);
    // The program must have ended within 10 ms of the Esc press at 500 ms.
    EXPECT_LT(hl::clock(), 510);
    EXPECT_TRUE(std::filesystem::is_regular_file(game.configfile()));
    EXPECT_TRUE(hl::boxes().empty());
}

// Maps each screen to a readable suffix; any value that is neither title nor play is named as the
// high-score case.
INSTANTIATE_TEST_SUITE_P(screens, escineveryscreen, ::testing::Values(SCREEN_TITLE, SCREEN_PLAY, SCREEN_HIGHSCORES),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == SCREEN_TITLE  ? std::string("title")
                                    : info.param == SCREEN_PLAY ? std::string("play")
                                                                : std::string("highscoreswithnameentry");
                         });

// With Shift held, Esc is not the quit key. It reaches the screen's input, which holds it as the
// repeat key between press and release (sampled at 350 ms), and the run lasts its full 1000 ms.
TEST(menus, escwithshiftreachesthescreenandquitsnothing) {
    scenario game;
    int heldkey = -1;
    hl::keydown(300, 27, plat::MOD_SHIFT);
    hl::at(350, [&heldkey] { heldkey = maininput.repeatkey; });
    hl::keyup(400, 27, plat::MOD_SHIFT);
    EXPECT_EQ(game.run(1000), 0);
    EXPECT_GE(hl::clock(), 1000);
    EXPECT_EQ(heldkey, 27);
}

// The screen is forced to play at 200 ms, so a screen that takes keys is active. Even then a bare
// Esc must never become the repeat key (sampled 1 ms after the press), and the program must end
// before 310 ms.
TEST(menus, escalonenevergetstothescreen) {
    scenario game;
    int heldkey = -1;
    hl::at(200, [] { screenstate = SCREEN_PLAY; });
    hl::keydown(300, 27);
    hl::at(301, [&heldkey] { heldkey = maininput.repeatkey; });
    EXPECT_EQ(game.run(-1), 0);
    EXPECT_NE(heldkey, 27);
    EXPECT_LT(hl::clock(), 310);
}

// ---------------------------------------------------------------- window size

class windowsize : public ::testing::TestWithParam<int> {};

// The window position is taken at 500 ms. The 640x480 command follows at 600 ms, and canvas size
// and window position are read at 800 ms. The 800x600 command follows at 900 ms, with a second
// reading at 1100 ms. Both resizes must leave the window's top-left corner where it was. The w and
// h locals are thrown away, because the size is checked through the canvas.
TEST_P(windowsize, f11thenf12givesthe800x600canvasbackinplace) {
    scenario game;
    const int way = GetParam();
    int x0 = 0, y0 = 0, w0 = 0, h0 = 0;
    int smallw = 0, smallh = 0, x1 = 0, y1 = 0;
    int bigw = 0, bigh = 0, x2 = 0, y2 = 0;
    int redraws = 0;
    hl::at(500, [&] { hl::windowshape(mainwindow.gadget, x0, y0, w0, h0); });
    choose(way, 600, CMD_WINDOW640, 122, 0);
    hl::at(800, [&] {
        int w, h;
        smallw = maincanvas.width;
        smallh = maincanvas.height;
        hl::windowshape(mainwindow.gadget, x1, y1, w, h);
        // graphicswidth is the width of the current drawing target, and after the shrink it must
        // equal the canvas width, 640.
        redraws = plat::graphicswidth();
    });
    choose(way, 900, CMD_WINDOW800, 123, 0);
    hl::at(1100, [&] {
        int w, h;
        bigw = maincanvas.width;
        bigh = maincanvas.height;
        hl::windowshape(mainwindow.gadget, x2, y2, w, h);
    });
    EXPECT_EQ(game.run(1200), 0);
    EXPECT_EQ(smallw, 640);
    EXPECT_EQ(smallh, 480);
    EXPECT_EQ(redraws, 640);  // the drawing target follows the canvas
    EXPECT_EQ(bigw, 800);
    EXPECT_EQ(bigh, 600);
    EXPECT_EQ(x1, x0);
    EXPECT_EQ(y1, y0);
    EXPECT_EQ(x2, x0);
    EXPECT_EQ(y2, y0);
}

INSTANTIATE_TEST_SUITE_P(ways, windowsize, ::testing::Values(BYKEY, BYPOST),
                         [](const ::testing::TestParamInfo<int>& info) { return waylabel(info.param); });

// The desktop is 900x700 and the window is moved to 500,400. After the 640x480 command and then
// the 800x600 command, a window of that size at 500,400 would reach past the desktop. It is moved
// back so that its right and bottom edges meet the desktop's edges exactly: x + w = 900 and y + h
// = 700.
TEST(menus, alargerwindowismovedontoasmalldesktop) {
    scenario game;
    hl::setdesktop(900, 700);
    int x = -1, y = -1, w = 0, h = 0;
    hl::at(300, [] {
        mainwindow.x = 500;
        mainwindow.y = 400;
        mainwindow.applyshape();
    });
    hl::keydown(400, 122);
    hl::keydown(500, 123);
    hl::at(700, [&] { hl::windowshape(mainwindow.gadget, x, y, w, h); });
    EXPECT_EQ(game.run(800), 0);
    EXPECT_EQ(x + w, 900);
    EXPECT_EQ(y + h, 700);
}

// ---------------------------------------------------------------- screenshot

namespace {

// Every present draws a pattern of its own over the frame and keeps a copy of
// the finished back buffer as R, G, B, A rows.
std::vector<std::vector<std::uint8_t>> presented;

// Called as the flip hook on every present. n, the number of frames so far, shifts both colours
// and the second rectangle's x, so nearby frames differ and a screenshot can be matched to the
// frame it shows. The colour is set back to white so that later drawing starts from it.
void markframe(void*) {
    const int n = static_cast<int>(presented.size());
    plat::setcolor(40 + n % 200, 255 - n % 200, 120);
    plat::drawrect(10, 10, 300, 200);
    plat::setcolor(200, 30, static_cast<int>(n * 7 % 256));
    plat::drawrect(static_cast<float>(400 + n % 50), 300, 100, 100);
    plat::setcolor(255, 255, 255);
    const plat::surface* s = plat::currenttarget();
    // The stride can exceed width * 4, so each row is found by its own byte offset rather than by
    // packing.
    const int w = plat::surfacewidth(s), h = plat::surfaceheight(s), stride = plat::surfacestride(s);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    const std::uint8_t* data = plat::surfacedata(s);
    for (int y = 0; y < h; ++y) {
        // Each pixel is read as a 32-bit word with red in bits 16-23, green in 8-15 and blue in
        // 0-7, and alpha is forced to 255. For example, 0x00C81E07 becomes 200, 30, 7, 255.
        const auto* line = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            out[0] = static_cast<std::uint8_t>(line[x] >> 16);
            out[1] = static_cast<std::uint8_t>(line[x] >> 8);
            out[2] = static_cast<std::uint8_t>(line[x]);
            out[3] = 255;
        }
    }
    presented.push_back(std::move(rgba));
}

// The index of the presented frame equal to the picture, -1 when none is.
int matchingframe(const std::string& path) {
    // Returns -1 when the picture cannot be loaded, so a missing screenshot fails the range checks
    // of the caller.
    plat::imageref shot = plat::loadimage(path, 0);
    if (!shot) return -1;
    const std::size_t size = static_cast<std::size_t>(plat::imagewidth(shot)) * plat::imageheight(shot) * 4;
    const std::uint8_t* pixels = plat::imagepixels(shot);
    // The search runs from the newest frame to the oldest, so the latest of several equal frames
    // wins. The size test comes first, so std::equal never reads past the picture's pixels.
    for (std::size_t i = presented.size(); i-- > 0;) {
        if (presented[i].size() == size && std::equal(presented[i].begin(), presented[i].end(), pixels))
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

// Names 0 and 2 already hold small files, so the two screenshots must take 1 and 3, filling the
// gap and leaving the old files byte for byte. The hook is added at 100 ms. The frame counts at
// 499 and 699 ms are taken just before each command, and each picture must equal a frame within
// one of that count. That makes it the last paint around the command, not a later frame.
TEST(menus, screenshotsfillthegapsandholdthelastpaint) {
    scenario game;
    writefile(game.path("Screenshot 0.png"), "zero");
    writefile(game.path("Screenshot 2.png"), "two");
    presented.clear();
    hl::at(100, [] { plat::addfliphook(markframe, nullptr, 10); });
    std::size_t framesbeforefirst = 0, framesbeforesecond = 0;
    hl::at(499, [&] { framesbeforefirst = presented.size(); });
    choose(BYKEY, 500, CMD_SCREENSHOT, 'O', plat::MOD_CTRL);
    hl::at(699, [&] { framesbeforesecond = presented.size(); });
    choose(BYPOST, 700, CMD_SCREENSHOT, 0, 0);
    EXPECT_EQ(game.run(900), 0);

    EXPECT_EQ(filebytes(game.path("Screenshot 0.png")), std::vector<std::uint8_t>({'z', 'e', 'r', 'o'}));
    EXPECT_EQ(filebytes(game.path("Screenshot 2.png")), std::vector<std::uint8_t>({'t', 'w', 'o'}));
    const int first = matchingframe(game.path("Screenshot 1.png"));
    const int second = matchingframe(game.path("Screenshot 3.png"));
    // For example, if 30 frames had been presented by 499 ms, Screenshot 1 must match frame 29, 30
    // or 31.
    EXPECT_GE(first, static_cast<int>(framesbeforefirst) - 1);
    EXPECT_LE(first, static_cast<int>(framesbeforefirst) + 1);
    EXPECT_GE(second, static_cast<int>(framesbeforesecond) - 1);
    EXPECT_LE(second, static_cast<int>(framesbeforesecond) + 1);
    // Only two shots were taken, so the name after the last one must stay free.
    EXPECT_FALSE(std::filesystem::exists(game.path("Screenshot 4.png")));
    plat::imageref shot = plat::loadimage(game.path("Screenshot 1.png"), 0);
    ASSERT_TRUE(shot);
    // The picture is the full 800x600 canvas.
    EXPECT_EQ(plat::imagewidth(shot), 800);
    EXPECT_EQ(plat::imageheight(shot), 600);
}

TEST(menus, ascreenshotthatcannotbesavedleavesnofileandnobox) {
    scenario game;
    // A directory of the first name: the name counts as taken.
    std::filesystem::create_directory(game.path("Screenshot 0.png"));
    // A file size limit far below a picture makes the save fail part-way.
    filesizelimit limit(100);
    // The limit is imposed 50 ms before Ctrl+O and lifted at 400 ms, so that only the save is hit,
    // not the rest of the run or the checks below.
    hl::at(250, [&] { limit.impose(); });
    hl::keydown(300, 'O', plat::MOD_CTRL);
    hl::at(400, [&] { limit.lift(); });
    EXPECT_EQ(game.run(500), 0);
    EXPECT_TRUE(std::filesystem::is_directory(game.path("Screenshot 0.png")));
    std::vector<std::string> left;
    // rfind with position 0 is a prefix test, so it collects every entry whose name starts with
    // "Screenshot".
    for (const auto& entry : std::filesystem::directory_iterator(game.folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Screenshot", 0) == 0) left.push_back(name);
    }
    EXPECT_EQ(left, std::vector<std::string>({"Screenshot 0.png"}));
    EXPECT_TRUE(hl::boxes().empty());
}
