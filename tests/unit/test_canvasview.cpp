// The canvas view and the frame pacing of the main loop.
#include <gtest/gtest.h>

#include <vector>

#include "canvasview.h"
#include "platform/draw.h"
#include "platform/headless.h"

namespace {

char arg0[] = "unit_tests";
char* argv0[] = {arg0, nullptr};

void setevent(int id, const void* source) {
    plat::event& ev = plat::currentevent();
    ev = plat::event{};
    ev.id = id;
    ev.source = source;
}

class canvasfixture : public ::testing::Test {
protected:
    tappwindow window;
    tcanvasview canvas;

    void SetUp() override {
        ASSERT_EQ(plat::initbackend(1, argv0), "");
        plat::headless::setdesktop(1280, 1024);
        desktopwidth = 1280;
        desktopheight = 1024;
        window = createappwindow("Canvas", 0, 0, 800, 600, 71, nullptr);
        canvas = createcanvasview(0, 0, window.clientw, window.clienth, window.gadget, 0);
        window.focusgadget = canvas.gadget;
    }

    // Lets the frame timer count up to ticks (it starts now at 60 Hz).
    void runframetimer(int ticks) {
        while (frametimer->ticks() < ticks) {
            plat::delay(1);
            plat::pumpmessages();
        }
    }
};

}  // namespace

TEST_F(canvasfixture, createfillstheclientareaandselects) {
    EXPECT_EQ(canvas.width, window.clientw);
    EXPECT_EQ(canvas.height, window.clienth);
    EXPECT_EQ(canvas.centrex, window.clientw / 2);
    EXPECT_EQ(canvas.centrey, window.clienth / 2);
    EXPECT_EQ(canvas.lastframe, 0);
    EXPECT_EQ(plat::graphicswidth(), canvas.width);
    EXPECT_EQ(plat::getblend(), 3);
}

TEST_F(canvasfixture, fitwindowchangesonlytheremembersize) {
    window.w = 808;
    window.h = 646;
    canvas.width = 792;
    canvas.height = 580;
    canvas.fitwindow(800, 600, window);
    EXPECT_EQ(window.w, 816);
    EXPECT_EQ(window.h, 666);
    EXPECT_EQ(canvas.width, 792);
    EXPECT_EQ(canvas.height, 580);
}

TEST_F(canvasfixture, fitwindowthenapplygivesthewantedcanvas) {
    canvas.fitwindow(800, 600, window);
    window.centre();
    window.applyshape();
    canvas.select();
    EXPECT_EQ(canvas.width, 800);
    EXPECT_EQ(canvas.height, 600);
    EXPECT_EQ(window.clientw, 800);
    EXPECT_EQ(window.clienth, 600);

    // And back down, as the window-size commands do.
    canvas.fitwindow(640, 480, window);
    window.keepinside();
    window.applyshape();
    canvas.select();
    EXPECT_EQ(canvas.width, 640);
    EXPECT_EQ(canvas.height, 480);
}

TEST_F(canvasfixture, centreroundsdown) {
    canvas.fitwindow(799, 301, window);
    window.applyshape();
    canvas.select();
    EXPECT_EQ(canvas.width, 799);
    EXPECT_EQ(canvas.centrex, 399);
    EXPECT_EQ(canvas.centrey, 150);
}

TEST_F(canvasfixture, frameeventpacestheframetimer) {
    struct pacecase {
        int fps;
        int lastframe;
        int ticks;
        int expected;
    };
    // Ticks only grow, so the cases run in order of their tick counts.
    const std::vector<pacecase> cases = {
        {60, 4, 5, plat::EV_GADGETPAINT},  // a new frame
        {60, 5, 5, 0},                     // a second tick event in the same frame
        {30, 2, 6, plat::EV_GADGETPAINT},  // half the rate: frame 3 ...
        {30, 3, 7, 0},                     // ... covers ticks 6 and 7
        {120, 7, 8, plat::EV_GADGETPAINT}, // the divisor is at least 1
        {0, 0, 9, 0},                      // no pacing: ticks are never paints
    };
    frametimer = createratetimer(60.0);
    for (const auto& c : cases) {
        runframetimer(c.ticks);
        ASSERT_EQ(frametimer->ticks(), c.ticks);
        canvas.lastframe = c.lastframe;
        setevent(plat::EV_TIMERTICK, frametimer->handle);
        EXPECT_EQ(canvas.frameevent(c.fps), c.expected) << "fps " << c.fps << " ticks " << c.ticks;
    }
}

TEST_F(canvasfixture, frameeventcountsticksnottickevents) {
    frametimer = createratetimer(60.0);
    tratetimer* clock = createratetimer(1.0);
    runframetimer(3);
    // A burst of ticks counted at once gives one paint, whichever timer's event comes.
    setevent(plat::EV_TIMERTICK, clock->handle);
    EXPECT_EQ(canvas.frameevent(60), plat::EV_GADGETPAINT);
    EXPECT_EQ(canvas.lastframe, 3);
    setevent(plat::EV_TIMERTICK, frametimer->handle);
    EXPECT_EQ(canvas.frameevent(60), 0);
}

TEST_F(canvasfixture, frameeventpassesthecanvasseventson) {
    frametimer = createratetimer(60.0);
    // The canvas's own paint event paints whatever the timer did.
    setevent(plat::EV_GADGETPAINT, canvas.gadget);
    EXPECT_EQ(canvas.frameevent(60), plat::EV_GADGETPAINT);
    setevent(plat::EV_KEYDOWN, canvas.gadget);
    EXPECT_EQ(canvas.frameevent(60), plat::EV_KEYDOWN);
    setevent(plat::EV_MOUSEMOVE, canvas.gadget);
    EXPECT_EQ(canvas.frameevent(60), plat::EV_MOUSEMOVE);
    // Anything else is not the canvas's business.
    setevent(plat::EV_KEYDOWN, window.gadget);
    EXPECT_EQ(canvas.frameevent(60), 0);
    setevent(plat::EV_MENUACTION, nullptr);
    EXPECT_EQ(canvas.frameevent(60), 0);
    setevent(plat::EV_GADGETPAINT, nullptr);
    EXPECT_EQ(canvas.frameevent(60), 0);
}

TEST_F(canvasfixture, windowsizeeventfromanysourcerefreshes) {
    window.applyshape();
    window.show();
    plat::headless::resizewindow(plat::headless::clock() + 1, 500, 300);
    plat::delay(2);
    plat::pumpmessages();
    // Select something else: the size event makes the canvas the target again.
    plat::surface* other = plat::createsurface(10, 10);
    plat::settarget(other);
    plat::setblend(1);
    setevent(plat::EV_WINDOWSIZE, nullptr);
    EXPECT_EQ(canvas.frameevent(60), plat::EV_WINDOWSIZE);
    EXPECT_EQ(canvas.width, 500);
    EXPECT_EQ(canvas.height, 300);
    EXPECT_EQ(canvas.centrex, 250);
    EXPECT_EQ(canvas.centrey, 150);
    EXPECT_EQ(plat::graphicswidth(), 500);
    EXPECT_EQ(plat::getblend(), 1);  // the blend mode is left alone
    plat::freesurface(other);
}

TEST_F(canvasfixture, tickbeforetheframetimerexistsisnopaint) {
    // The game makes its frame timer before the main loop; a tick classified
    // before that must not reach for a timer that is not there.
    frametimer = nullptr;
    tratetimer* clock = createratetimer(1.0);
    setevent(plat::EV_TIMERTICK, clock->handle);
    EXPECT_EQ(canvas.frameevent(60), 0);
    EXPECT_EQ(canvas.lastframe, 0);
}
