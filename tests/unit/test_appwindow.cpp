// Frame clock, rate timers, event wait and the window shell.
#include <gtest/gtest.h>

#include <vector>

#include "appwindow.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/headless.h"

namespace {

// A window shell with the shape rules measured against a 1024 x 768 desktop.
struct shape {
    int x, y, w, h;
};

// Builds the struct directly instead of through createappwindow, so only the four shape fields are
// set; the desktop globals are reset first, which keeps every rule case measured against 1024 x
// 768 whatever an earlier test left there.
tappwindow shell(shape s) {
    desktopwidth = 1024;
    desktopheight = 768;
    tappwindow win;
    win.x = s.x;
    win.y = s.y;
    win.w = s.w;
    win.h = s.h;
    return win;
}

void expectshape(const tappwindow& win, shape s) {
    EXPECT_EQ(win.x, s.x);
    EXPECT_EQ(win.y, s.y);
    EXPECT_EQ(win.w, s.w);
    EXPECT_EQ(win.h, s.h);
}

// One rule case: the shape given to the window, and the shape the rule must leave.
struct rulecase {
    shape before, after;
};

// Resets the current event to a default one before filling it, so no field from the event of an
// earlier check reaches the next handleevent call.
void setevent(int id, const void* source, int x = 0, int y = 0) {
    plat::event& ev = plat::currentevent();
    ev = plat::event{};
    ev.id = id;
    ev.source = source;
    ev.x = x;
    ev.y = y;
}

// A one-entry argument list for initbackend, ending with the null pointer that argv lists carry.
char arg0[] = "unit_tests";
char* argv0[] = {arg0, nullptr};

class headlessfixture : public ::testing::Test {
protected:
    // Sets the desktop both in the headless backend and in the globals, so that the window rules
    // and the backend agree on 1024 x 768.
    void SetUp() override {
        ASSERT_EQ(plat::initbackend(1, argv0), "");
        plat::headless::setdesktop(1024, 768);
        desktopwidth = 1024;
        desktopheight = 768;
    }
};

}  // namespace

// Each case centres on the desktop: for 800 x 600 the position becomes ((1024 - 800) / 2, (768 -
// 600) / 2) = (112, 84), and the size is kept.
TEST(appwindow, centre) {
    const std::vector<rulecase> cases = {
        {{5, 5, 1030, 600}, {-3, 84, 1030, 600}},  // halving truncates toward zero
        {{0, 0, 800, 600}, {112, 84, 800, 600}},
        {{0, 0, 1024, 768}, {0, 0, 1024, 768}},
    };
    for (const auto& c : cases) {
        tappwindow win = shell(c.before);
        win.centre();
        expectshape(win, c.after);
    }
}

// Only a size larger than the desktop is cut down, 1280 to 1024 and 900 to 768; the position is
// kept even when it is negative.
TEST(appwindow, fitdesktop) {
    const std::vector<rulecase> cases = {
        {{30, 40, 1280, 600}, {30, 40, 1024, 600}},
        {{-5, 7, 800, 900}, {-5, 7, 800, 768}},
        {{0, 0, 1024, 768}, {0, 0, 1024, 768}},
    };
    for (const auto& c : cases) {
        tappwindow win = shell(c.before);
        win.fitdesktop();
        expectshape(win, c.after);
    }
}

// A window reaching past the right or bottom edge is pushed back, 900 + 200 > 1024 giving x = 1024
// - 200 = 824; a negative position becomes 0; a window already flush with the corner stays.
TEST(appwindow, keepinside) {
    const std::vector<rulecase> cases = {
        {{100, 50, 1100, 800}, {0, 0, 1100, 800}},  // larger than the desktop: overhangs right and bottom
        {{900, 700, 200, 100}, {824, 668, 200, 100}},
        {{-20, -1, 200, 100}, {0, 0, 200, 100}},
        {{824, 668, 200, 100}, {824, 668, 200, 100}},
    };
    for (const auto& c : cases) {
        tappwindow win = shell(c.before);
        win.keepinside();
        expectshape(win, c.after);
    }
}

// A window moves only once it lies wholly off the desktop: x 1024 still touches the edge, x 1025
// goes to 1024 - 300 = 724. The last case expects 1024 - 1000 = 24 even though x + w passes the
// int range.
TEST(appwindow, keepreachable) {
    const std::vector<rulecase> cases = {
        {{1024, 768, 300, 200}, {1024, 768, 300, 200}},  // exactly against the edge: stays
        {{1025, 769, 300, 200}, {724, 568, 300, 200}},
        {{-800, -600, 800, 600}, {-800, -600, 800, 600}},
        {{-801, -601, 800, 600}, {0, 0, 800, 600}},
        {{2147483000, 5, 1000, 100}, {24, 5, 1000, 100}},  // a shape from a damaged file
    };
    for (const auto& c : cases) {
        tappwindow win = shell(c.before);
        win.keepreachable();
        expectshape(win, c.after);
    }
}

// The whole stream must equal the expected bytes, so saveshape writes x, y, w and h with nothing
// before or after them, a negative width included.
TEST(appwindow, saveshapewritesfourvarints) {
    tappwindow win = shell({0, 300, -1, 60});
    plat::memstream out;
    win.saveshape(out);
    const std::vector<std::uint8_t> expected = {0x00, 0xAC, 0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x3C};
    EXPECT_EQ(out.bytes(), expected);
}

// The target starts with a different shape so that only loaded values can pass; seek(0) is needed
// to read back from the start of what was just written.
TEST(appwindow, loadshapeaftersaveshape) {
    tappwindow win = shell({-5, -20, 300, 200});
    plat::memstream buffer;
    win.saveshape(buffer);
    tappwindow back = shell({1, 2, 3, 4});
    buffer.seek(0);
    back.loadshape(buffer);
    expectshape(back, {-5, -20, 300, 200});
}

// -3000 + 1500 still ends left of 0, so the loaded window is wholly off the desktop and comes back
// to 0, 0, and the 1500 width is fitted to 1024.
TEST(appwindow, loadshapeappliesthedesktoprules) {
    // Wholly left of and above the desktop: brought back to 0, 0. Too wide: fitted.
    tappwindow saved = shell({-3000, -2000, 1500, 600});
    plat::memstream buffer;
    saved.saveshape(buffer);
    buffer.seek(0);
    tappwindow win = shell({});
    win.loadshape(buffer);
    expectshape(win, {0, 0, 1024, 600});

    // Loading from an empty stream leaves every field at 0 instead of keeping the earlier shape.
    plat::memstream empty;
    win.loadshape(empty);
    expectshape(win, {0, 0, 0, 0});
}

// The period is 1000 / hz in whole milliseconds and hertz the truncated rate: 60 Hz gives 16 ms,
// 2.5 Hz gives 400 ms and hertz 2. A new timer has counted no ticks.
TEST(appwindow, createratetimer) {
    struct ratecase {
        double hz;
        int period, hertz;
    };
    const std::vector<ratecase> cases = {{60.0, 16, 60}, {1.0, 1000, 1}, {2.5, 400, 2}};
    for (const auto& c : cases) {
        tratetimer* t = createratetimer(c.hz);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(plat::timerperiod(t->handle), c.period) << c.hz;
        EXPECT_EQ(t->hertz, c.hertz) << c.hz;
        EXPECT_EQ(t->ticks(), 0);
    }
}

// 80 ms of headless time covers five 16 ms periods; after the pump the timer counts 5, and the
// event it posts carries that count and names this timer, not a second one.
TEST_F(headlessfixture, ratetimercountsticksandnamesitself) {
    tratetimer* t = createratetimer(60.0);
    int start = plat::headless::clock();
    plat::delay(16 * 5);
    plat::pumpmessages();
    EXPECT_EQ(plat::headless::clock() - start, 80);
    EXPECT_EQ(t->ticks(), 5);
    plat::pollevent();
    EXPECT_TRUE(t->issource(plat::currentevent()));
    EXPECT_EQ(plat::currentevent().data, 5);
    tratetimer* other = createratetimer(1.0);
    EXPECT_FALSE(other->issource(plat::currentevent()));
}

// With two events queued, waitnextevent returns 0, takes one, advances the clock by 1 ms, and
// leaves the other queued.
TEST_F(headlessfixture, waitnexteventwithqueuedeventpollsonceandsleepsonce) {
    plat::event ev;
    ev.id = plat::EV_MENUACTION;
    ev.data = 7;
    plat::postevent(ev);
    plat::postevent(ev);
    int start = plat::headless::clock();
    EXPECT_EQ(waitnextevent(), 0);
    EXPECT_EQ(plat::headless::clock() - start, 1);
    EXPECT_EQ(plat::currentevent().id, plat::EV_MENUACTION);
    EXPECT_EQ(plat::queuedevents(), 1);
}

// With nothing queued the wait lasts until the 60 Hz timer fires, 16 or 17 ms depending on where
// its period falls on the clock.
TEST_F(headlessfixture, waitnexteventsleepsuntiltheprogramgetsanevent) {
    plat::clearevents();
    tratetimer* t = createratetimer(60.0);
    int start = plat::headless::clock();
    waitnextevent();
    int waited = plat::headless::clock() - start;
    EXPECT_GE(waited, 16);
    EXPECT_LE(waited, 17);
    EXPECT_TRUE(t->issource(plat::currentevent()));
}

// The program path comes back with backslashes, and the desktop size and clock are taken from the
// headless backend at the first call.
TEST_F(headlessfixture, gametoolsinit) {
    plat::setprogrampath("/opt/games/vaxobrisko");
    plat::headless::setdesktop(1111, 888);
    plat::headless::setclock(5000);
    EXPECT_EQ(gametoolsinit(), 0);
    EXPECT_EQ(appfile, "\\opt\\games\\vaxobrisko");
    EXPECT_EQ(desktopwidth, 1111);
    EXPECT_EQ(desktopheight, 888);
    EXPECT_EQ(frametime, 5000);

    // Runs once: the desktop is read once, and so is the clock.
    plat::headless::setdesktop(640, 480);
    plat::delay(100);
    EXPECT_EQ(gametoolsinit(), 0);
    EXPECT_EQ(desktopwidth, 1111);
    EXPECT_EQ(frametime, 5000);

    // Every present takes the frame time.
    plat::surface* s = plat::createsurface(8, 8);
    // flip takes the clock as the frame time: 5000 + 100 ms of delay gives 5100; a delay alone
    // leaves it, and the next flip gives 5103.
    plat::settarget(s);
    plat::flip();
    EXPECT_EQ(frametime, 5100);
    plat::delay(3);
    EXPECT_EQ(frametime, 5100);
    plat::flip();
    EXPECT_EQ(frametime, 5103);
    plat::settarget(nullptr);
    plat::freesurface(s);
}

// Style 71 starts hidden. The struct's shape is already fitted to the desktop (1280 to 1024) while
// the platform window keeps 1280 until applyshape sends x, y, w and h and refreshes the client
// size.
TEST_F(headlessfixture, createappwindowkeepstheshapeasgivenuntilapplied) {
    tappwindow win = createappwindow("Shell", 0, 0, 1280, 600, 71, nullptr);
        EXPECT_EQ(win.title, "Shell");
    EXPECT_EQ(win.hidden, 1);
    EXPECT_FALSE(plat::headless::windowshown(win.gadget));
    expectshape(win, {0, 0, 1024, 600});
    int x, y, w, h;
    plat::headless::windowshape(win.gadget, x, y, w, h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(win.clientw, plat::clientwidth(win.gadget));
    EXPECT_EQ(win.clienth, plat::clientheight(win.gadget));

    win.x = 10;
    win.y = 20;
    win.applyshape();
    plat::headless::windowshape(win.gadget, x, y, w, h);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(win.clientw, plat::clientwidth(win.gadget));
    EXPECT_LT(win.clientw, 1024);  // the frame takes its share

    win.show();
    EXPECT_EQ(win.hidden, 0);
    EXPECT_TRUE(plat::headless::windowshown(win.gadget));

    // Style 7 creates a visible window.
    tappwindow visible = createappwindow("Visible", 0, 0, 300, 200, 7, nullptr);
    EXPECT_EQ(visible.hidden, 0);
}

// handleevent returns 0 for events from other gadgets or from none, and the event id for its own;
// a move changes only x and y, a resize only w and h, and other ids change nothing.
TEST_F(headlessfixture, handleevent) {
    tappwindow win = createappwindow("Shell", 0, 0, 800, 600, 71, nullptr);
    tappwindow other = createappwindow("Other", 0, 0, 300, 200, 71, nullptr);
    win.x = 1;
    win.y = 2;

    // Events of other sources, and events without a source, are not the window's.
    for (int id : {plat::EV_WINDOWMOVE, plat::EV_WINDOWSIZE, plat::EV_WINDOWCLOSE, plat::EV_KEYDOWN}) {
        setevent(id, other.gadget, 50, 60);
        EXPECT_EQ(win.handleevent(), 0);
        setevent(id, nullptr, 50, 60);
        EXPECT_EQ(win.handleevent(), 0);
    }
    EXPECT_EQ(win.x, 1);
    EXPECT_EQ(win.y, 2);

    setevent(plat::EV_WINDOWMOVE, win.gadget, 33, -44);
    EXPECT_EQ(win.handleevent(), plat::EV_WINDOWMOVE);
    EXPECT_EQ(win.x, 33);
    EXPECT_EQ(win.y, -44);
    EXPECT_EQ(win.w, 800);

    setevent(plat::EV_WINDOWSIZE, win.gadget, 640, 480);
    EXPECT_EQ(win.handleevent(), plat::EV_WINDOWSIZE);
    EXPECT_EQ(win.w, 640);
    EXPECT_EQ(win.h, 480);
    EXPECT_EQ(win.x, 33);

    for (int id : {plat::EV_WINDOWCLOSE, plat::EV_WINDOWACTIVATE, plat::EV_KEYDOWN}) {
        setevent(id, win.gadget);
        EXPECT_EQ(win.handleevent(), id);
    }
    EXPECT_EQ(win.w, 640);
}

// The scheduled resize reports the new client size; handleevent keeps it as clientw and clienth
// and adds back the frame measured before to get w and h. Up to 20 waits leave room for events the
// timer or showing posts first.
TEST_F(headlessfixture, handleeventfollowsthewindowsystemsresize) {
    tappwindow win = createappwindow("Shell", 0, 0, 800, 600, 71, nullptr);
    win.applyshape();
    win.show();
    int framew = win.w - win.clientw;
    int frameh = win.h - win.clienth;
    plat::clearevents();  // the first showing's own report of the shape
    plat::headless::resizewindow(plat::headless::clock() + 1, 500, 400);
    int seen = 0;
    for (int i = 0; i < 20 && !seen; ++i) {
        waitnextevent();
        seen = win.handleevent() == plat::EV_WINDOWSIZE;
    }
    ASSERT_TRUE(seen);
    EXPECT_EQ(win.clientw, 500);
    EXPECT_EQ(win.clienth, 400);
    EXPECT_EQ(win.w, 500 + framew);
    EXPECT_EQ(win.h, 400 + frameh);
}

// The window's frame is 300 minus its client width, so an outer size of 300 + 200 - client gives a
// 200 x 200 client. The child's right and bottom edges go to anchorgadget; growing the window by
// 200 x 100 then moves a child at 140 + 60 = 200 to width 60 + 200 = 260.
TEST_F(headlessfixture, anchorgadgetfollowsonlytheedgesthechildtouches) {
    // Client 200 x 200 growing to 400 x 300: a child keeps its left and top
    // distance, and its right or bottom distance only where it touched that edge.
    struct anchorcase {
        int x, y, w, h;
        int afterx, aftery, afterw, afterh;
    };
    const std::vector<anchorcase> cases = {
        {0, 0, 200, 200, 0, 0, 400, 300},      // fills the client area: resizes with it
        {20, 10, 60, 50, 20, 10, 60, 50},      // touches no far edge: keeps its shape
        {140, 0, 60, 120, 140, 0, 260, 120},   // on the right edge only
        {0, 150, 100, 50, 0, 150, 100, 150},   // on the bottom edge only
    };
    for (const auto& c : cases) {
        plat::gadget* win = plat::createwindow("w", 0, 0, 300, 300, nullptr, 0);
        plat::setshape(win, 0, 0, 300 + 200 - plat::clientwidth(win), 300 + 200 - plat::clientheight(win));
        ASSERT_EQ(plat::clientwidth(win), 200);
        ASSERT_EQ(plat::clientheight(win), 200);
        plat::gadget* child = plat::createcanvas(c.x, c.y, c.w, c.h, win, 0);
        EXPECT_EQ(anchorgadget(child, c.x + c.w, c.y + c.h, win, 1, 1), 0);
        int wx, wy, ww, wh;
        plat::headless::windowshape(win, wx, wy, ww, wh);
        plat::setshape(win, wx, wy, ww + 200, wh + 100);
        int x, y, w, h;
        plat::headless::windowshape(child, x, y, w, h);
        EXPECT_EQ(x, c.afterx) << c.x << "," << c.y;
        EXPECT_EQ(y, c.aftery) << c.x << "," << c.y;
        EXPECT_EQ(w, c.afterw) << c.x << "," << c.y;
        EXPECT_EQ(h, c.afterh) << c.x << "," << c.y;
    }
}

// Paint, move and size reports are flushed so that only the activation event is left to count.
TEST_F(headlessfixture, showandfocusactivatethefocusgadget) {
    plat::clearevents();
    tappwindow plain = createappwindow("Plain", 0, 0, 300, 200, 71, nullptr);
    // Without a focus gadget show only shows (the window reports its shape,
    // the canvas asks for a paint); focus then activates the window.
    plain.show();
    EXPECT_TRUE(plat::headless::windowshown(plain.gadget));
    plat::flushevents(plat::EV_GADGETPAINT);
    plat::flushevents(plat::EV_WINDOWMOVE);
    plat::flushevents(plat::EV_WINDOWSIZE);
    EXPECT_EQ(plat::queuedevents(), 0);
    plain.focus();
    ASSERT_EQ(plat::queuedevents(), 1);
    EXPECT_EQ(plat::queuedevent(0).id, plat::EV_WINDOWACTIVATE);
    EXPECT_EQ(plat::queuedevent(0).source, plain.gadget);

    // With one, show activates it, which brings its window to the front.
    plat::clearevents();
    tappwindow main = createappwindow("Main", 0, 0, 800, 600, 71, nullptr);
    main.focusgadget = plat::createcanvas(0, 0, main.clientw, main.clienth, main.gadget, 0);
    main.show();
    EXPECT_EQ(main.hidden, 0);
    plat::flushevents(plat::EV_GADGETPAINT);
    plat::flushevents(plat::EV_WINDOWMOVE);
    plat::flushevents(plat::EV_WINDOWSIZE);
    ASSERT_EQ(plat::queuedevents(), 1);
    EXPECT_EQ(plat::queuedevent(0).id, plat::EV_WINDOWACTIVATE);
    EXPECT_EQ(plat::queuedevent(0).source, main.gadget);
}
