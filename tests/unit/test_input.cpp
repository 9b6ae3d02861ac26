/*
 * Checks tinput, which turns the platform's current event into per-event fields (presses, clicks,
 * double clicks, key codes) and lasting state (held buttons, drag, repeat schedule), and
 * tlineedit, which edits a string from one tinput. The fixture builds each event by hand, writes
 * it into plat::currentevent() and calls update(), which reads it from there. Time is the global
 * frametime, which the tests set by hand. Press deadlines and repeat schedules are stamped from
 * it, and keyrepeat() posts synthetic key-downs into the platform queue once frametime is past the
 * due time. Those repeats must be polled and fed back through update(), as the loop does, for the
 * schedule to move on.
 */
#include <gtest/gtest.h>

#include <string>

#include "appwindow.h"
#include "input.h"
#include "platform/core.h"

namespace {

// Only the address matters: it marks events as coming from the canvas, and keyrepeat is given it
// as the source of its repeats.
const int canvas = 0;  // stands for the canvas gadget as an event source

class inputtest : public ::testing::Test {
protected:
    tinput in;

    // frametime is global and outlives each test, so it is set to a known 1000 here along with an
    // empty queue.
    void SetUp() override {
        plat::clearevents();
        frametime = 1000;
    }

    // update() reads plat::currentevent(), so the event is written there first. Mods default to 0,
    // and the source is always the canvas.
    void feed(int id, int data = 0, int x = 0, int y = 0, int mods = 0) {
        plat::event ev;
        ev.id = id;
        ev.source = &canvas;
        ev.data = data;
        ev.x = x;
        ev.y = y;
        ev.mods = mods;
        plat::currentevent() = ev;
        in.update();
    }
    void move(int x, int y) { feed(plat::EV_MOUSEMOVE, 0, x, y); }
    void down(int button) { feed(plat::EV_MOUSEDOWN, button); }
    void up(int button) { feed(plat::EV_MOUSEUP, button); }
};

}  // namespace

TEST_F(inputtest, NewTrackerDefaults) {
    tinput fresh;
    EXPECT_EQ(fresh.doubleclicktime, 180);
    EXPECT_EQ(fresh.dragthreshold, 4);
    EXPECT_EQ(fresh.repeatdelay, 250);
    EXPECT_EQ(fresh.repeatinterval, 30);
    EXPECT_EQ(fresh.buttons, 0);
    EXPECT_EQ(fresh.repeatkey, 0);
}

TEST_F(inputtest, SecondPressWithinTheDeadlineIsADoubleClick) {
    struct {
        int gap, expected;
    } cases[] = {{100, 1}, {180, 1}, {181, 0}};
    for (auto c : cases) {
        SCOPED_TRACE(c.gap);
        in = tinput();
        frametime = 5000;
        down(1);
        EXPECT_EQ(in.doubleclick, 0);
        up(1);
        frametime = 5000 + c.gap;
        down(1);
        EXPECT_EQ(in.doubleclick, c.expected);
    }
}

TEST_F(inputtest, ThirdQuickPressIsADoubleClickAgain) {
    down(1);
    up(1);
    frametime += 50;
    down(1);
    EXPECT_EQ(in.doubleclick, 1);
    up(1);
    frametime += 50;
    // There is no triple click: each quick press after a double click counts as a double click
    // again.
    down(1);
    EXPECT_EQ(in.doubleclick, 1);
}

TEST_F(inputtest, SecondButtonWhileHoldingIsNoDoubleClick) {
    down(1);
    EXPECT_EQ(in.pressstarted, 1);
    EXPECT_EQ(in.pressbutton, 1);
    frametime += 50;
    // A press while another button is held adds its bit to buttons and buttonspressed, but
    // pressstarted stays 0 and doubleclick stays 0.
    down(2);
    EXPECT_EQ(in.buttons, 3);
    EXPECT_EQ(in.buttonspressed, 2);
    EXPECT_EQ(in.pressstarted, 0);
    EXPECT_EQ(in.doubleclick, 0);
    up(2);
    EXPECT_EQ(in.buttonsreleased, 2);
    EXPECT_EQ(in.click, 0);
    // click comes only when the last held button goes up, and it names the button that started the
    // sequence.
    up(1);
    EXPECT_EQ(in.buttonsreleased, 1);
    EXPECT_EQ(in.click, 1);
    EXPECT_EQ(in.pressbutton, 0);
}

TEST_F(inputtest, RightAndMiddleButtonsHaveTheirBits) {
    // Button 1 is bit 1, button 2 is bit 2 and button 3 is bit 4.
    down(3);
    EXPECT_EQ(in.buttons, 4);
    down(2);
    EXPECT_EQ(in.buttons, 6);
    up(3);
    up(2);
    // click 4 is button 3, which began the sequence, although button 2 came up last.
    EXPECT_EQ(in.click, 4);
}

TEST_F(inputtest, DragStartsAtTheThresholdAndLastsUntilRelease) {
    struct {
        int x, y, drag;
    } cases[] = {{13, 10, 0}, {10, 13, 0}, {7, 7, 0}, {14, 10, 1}, {10, 6, 1}, {6, 10, 1}};
    for (auto c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        in = tinput();
        move(10, 10);
        down(1);
        EXPECT_EQ(in.pressx, 10);
        EXPECT_EQ(in.pressy, 10);
        move(c.x, c.y);
        EXPECT_EQ(in.dragbuttons, c.drag);
        move(10, 10);
        EXPECT_EQ(in.dragbuttons, c.drag);  // back at the press point: still a drag
        up(1);
        EXPECT_EQ(in.click, 1);
        EXPECT_EQ(in.dragbuttons, 0);
    }
}

TEST_F(inputtest, PressPointIsTheLastMoveBeforeThePress) {
    move(10, 10);
    move(20, 25);
    // mousedx and mousedy are the step from the previous move: 20 - 10 and 25 - 10.
    EXPECT_EQ(in.mousedx, 10);
    EXPECT_EQ(in.mousedy, 15);
    down(1);
    // A press clears the deltas and takes the pointer position as the press point.
    EXPECT_EQ(in.mousedx, 0);
    EXPECT_EQ(in.pressx, 20);
    EXPECT_EQ(in.pressy, 25);
    move(30, 25);
    EXPECT_EQ(in.pressx, 20);  // unchanged while held
    // x moved 10 from the press point, beyond the threshold of 4.
    EXPECT_EQ(in.dragbuttons, 1);
}

TEST_F(inputtest, MouseUpDropsTheOldestWaitingMove) {
    const int other = 0;
    move(5, 5);
    down(1);
    plat::event late;
    late.id = plat::EV_MOUSEMOVE;
    late.source = &canvas;
    late.x = 50;
    late.y = 60;
    plat::emitevent(late);
    late.source = &other;
    late.x = 70;
    plat::emitevent(late);
    ASSERT_EQ(plat::queuedevents(), 2);
    // The release removes the canvas's waiting move at 50, 60 and leaves the other source's move
    // at 70. mousex and mousey keep the position from before the press.
    up(1);
    ASSERT_EQ(plat::queuedevents(), 1);
    EXPECT_EQ(plat::queuedevent(0).x, 70);
    EXPECT_EQ(in.mousex, 5);
    EXPECT_EQ(in.mousey, 5);
}

TEST_F(inputtest, PerEventFieldsAreClearedAndModsFollowTheEvent) {
    feed(plat::EV_MOUSEWHEEL, -2, 0, 0, 1);
    EXPECT_EQ(in.wheel, -2);
    EXPECT_EQ(in.mods, 1);
    feed(plat::EV_KEYCHAR, 'a');
    EXPECT_EQ(in.wheel, 0);
    EXPECT_EQ(in.keychar, 'a');
    EXPECT_EQ(in.mods, 0);
    feed(plat::EV_KEYDOWN, 65, 0, 0, 2);
    EXPECT_EQ(in.keychar, 0);
    EXPECT_EQ(in.keydown, 65);
    EXPECT_EQ(in.mods, 2);
    // A timer tick is no input, yet mods still follow it, here 0.
    feed(plat::EV_TIMERTICK, 7);
    EXPECT_EQ(in.keydown, 0);
    EXPECT_EQ(in.mods, 0);
    EXPECT_EQ(in.repeatkey, 65);  // persists
}

TEST_F(inputtest, EveryEventClearsTheFieldsOfTheEventAndKeepsTheRest) {
    // Every field set to a value of its own; events that are no input (blank,
    // timer, menu, window) must clear exactly the fields that describe one event.
    auto filled = [] {
        tinput t;
        // Each field gets a value of its own, counting up from 100, so a field cleared or
        // overwritten by mistake shows up.
        int v = 100;
        for (int* f : {&t.mousex, &t.mousey, &t.mousedx, &t.mousedy, &t.wheel, &t.doubleclicktime, &t.buttons,
                       &t.buttonspressed, &t.pressbutton, &t.pressstarted, &t.buttonsreleased, &t.click,
                       &t.doubleclick, &t.dragthreshold, &t.dragbuttons, &t.pressx, &t.pressy, &t.keydown,
                       &t.keyup, &t.keychar, &t.mods, &t.repeatdelay, &t.repeatinterval, &t.doubleclickdeadline,
                       &t.lastpressbuttons, &t.nextrepeat, &t.repeatkey, &t.repeatmods})
            *f = v++;
        return t;
    };
    const int ids[] = {0, plat::EV_TIMERTICK, plat::EV_MENUACTION, plat::EV_WINDOWSIZE, plat::EV_GADGETPAINT};
    for (int id : ids) {
        SCOPED_TRACE(id);
        const tinput before = filled();
        in = before;
        // The blank event is fed with mods 0 and the others with 3, and mods follows whichever was
        // fed.
        feed(id, 9, 70, 80, id == 0 ? 0 : 3);
        EXPECT_EQ(in.mods, id == 0 ? 0 : 3);
        // The first list holds the per-event fields, which must read 0 afterwards. The second
        // holds the lasting state, which must keep its value.
        for (int tinput::*f : {&tinput::mousedx, &tinput::mousedy, &tinput::wheel, &tinput::buttonspressed,
                               &tinput::pressstarted, &tinput::buttonsreleased, &tinput::click,
                               &tinput::doubleclick, &tinput::keydown, &tinput::keyup, &tinput::keychar})
            EXPECT_EQ(in.*f, 0);
        for (int tinput::*f : {&tinput::mousex, &tinput::mousey, &tinput::doubleclicktime, &tinput::buttons,
                               &tinput::pressbutton, &tinput::dragthreshold, &tinput::dragbuttons,
                               &tinput::pressx, &tinput::pressy, &tinput::repeatdelay, &tinput::repeatinterval,
                               &tinput::doubleclickdeadline, &tinput::lastpressbuttons, &tinput::nextrepeat,
                               &tinput::repeatkey, &tinput::repeatmods})
            EXPECT_EQ(in.*f, before.*f);
    }
}

TEST_F(inputtest, KeyAndWheelEventsLeaveTheMouseAlone) {
    move(40, 50);
    down(1);
    move(60, 50);
    ASSERT_EQ(in.dragbuttons, 1);
    frametime += 10;
    for (int id : {plat::EV_KEYDOWN, plat::EV_KEYUP, plat::EV_KEYCHAR, plat::EV_MOUSEWHEEL}) {
        SCOPED_TRACE(id);
        feed(id, 65);
        EXPECT_EQ(in.mousex, 60);
        EXPECT_EQ(in.buttons, 1);
        EXPECT_EQ(in.pressbutton, 1);
        EXPECT_EQ(in.dragbuttons, 1);
        EXPECT_EQ(in.pressx, 40);
        EXPECT_EQ(in.lastpressbuttons, 1);
        // The deadline set by the press at frametime 1000 stays, although frametime has moved on
        // by 10 ms.
        EXPECT_EQ(in.doubleclickdeadline, 1000 + 180);
    }
}

TEST_F(inputtest, DoubleClickGivesTheHeldMaskWhereverThePointerWent) {
    struct {
        int button, mask;
    } cases[] = {{1, 1}, {2, 2}, {3, 4}};
    for (auto c : cases) {
        SCOPED_TRACE(c.button);
        in = tinput();
        move(0, 0);
        down(c.button);
        up(c.button);
        move(500, 400);  // no closeness needed
        frametime += 100;
        down(c.button);
        EXPECT_EQ(in.doubleclick, c.mask);
        EXPECT_EQ(in.pressstarted, c.mask);
        // The press point is taken from the pointer at the second press, 500 away from the first.
        EXPECT_EQ(in.pressx, 500);
        up(c.button);
        EXPECT_EQ(in.click, c.mask);
        EXPECT_EQ(in.doubleclick, 0);  // only in the press event
    }
}

TEST_F(inputtest, OtherButtonQuicklyAfterIsNoDoubleClick) {
    down(1);
    up(1);
    frametime += 50;
    down(2);
    EXPECT_EQ(in.doubleclick, 0);
    // lastpressbuttons now holds button 2's mask, so the next press is timed against this one.
    EXPECT_EQ(in.lastpressbuttons, 2);
    up(2);
    frametime += 50;
    down(2);  // timed from the right press, not from the left one
    EXPECT_EQ(in.doubleclick, 2);
}

TEST_F(inputtest, DragOfTwoButtonsLastsUntilTheLastRelease) {
    move(10, 10);
    down(1);
    down(2);
    EXPECT_EQ(in.pressx, 10);
    // A 10-pixel move in y marks both held buttons as dragging.
    move(10, 20);
    EXPECT_EQ(in.dragbuttons, 3);
    up(1);
    EXPECT_EQ(in.buttonsreleased, 1);
    EXPECT_EQ(in.click, 0);
    EXPECT_EQ(in.dragbuttons, 3);  // the mask as it was when the drag began
    move(10, 30);
    EXPECT_EQ(in.dragbuttons, 2);  // taken again while beyond the threshold
    up(2);
    EXPECT_EQ(in.click, 1);  // the button that began the sequence
    EXPECT_EQ(in.dragbuttons, 0);
    move(10, 40);
    EXPECT_EQ(in.pressy, 40);  // nothing held: the press point follows the pointer
    EXPECT_EQ(in.dragbuttons, 0);
}

TEST_F(inputtest, RepeatIntoAFullQueueIsLostAndTheNextFollowsAfterTheInterval) {
    in.repeatdelay = 300;
    in.repeatinterval = 50;
    feed(plat::EV_KEYDOWN, 38);
    plat::event filler;
    filler.id = plat::EV_KEYCHAR;
    for (int i = 0; i < plat::MAXQUEUE; ++i) plat::postevent(filler);
    ASSERT_EQ(plat::queuedevents(), plat::MAXQUEUE);
    // 301 ms after the key-down is the first moment past the 300 ms delay. The repeat has nowhere
    // to go and is dropped, yet the schedule moves on to 50 ms later.
    frametime += 301;
    in.keyrepeat(&canvas);
    EXPECT_EQ(plat::queuedevents(), plat::MAXQUEUE);
    for (int i = 0; i < plat::MAXQUEUE; ++i) plat::pollevent();
    // Exactly 50 ms later is not yet past the new due time; one more millisecond is.
    frametime += 50;
    in.keyrepeat(&canvas);
    EXPECT_EQ(plat::queuedevents(), 0);
    frametime += 1;
    in.keyrepeat(&canvas);
    ASSERT_EQ(plat::queuedevents(), 1);
    EXPECT_EQ(plat::queuedevent(0).data, 38);
}

TEST_F(inputtest, RepeatIsAppendedBehindWaitingEventsAndNeverMerged) {
    in.repeatdelay = 0;
    in.repeatinterval = 0;
    feed(plat::EV_KEYDOWN, 39, 0, 0, 2);
    plat::event move;
    move.id = plat::EV_MOUSEMOVE;
    move.source = &canvas;
    plat::emitevent(move);
    // With delay and interval at 0, every 1 ms step is past the due time, so each call posts one
    // repeat.
    for (int i = 0; i < 2; ++i) {
        frametime += 1;
        in.keyrepeat(&canvas);
    }
    ASSERT_EQ(plat::queuedevents(), 3);
    EXPECT_EQ(plat::queuedevent(0).id, plat::EV_MOUSEMOVE);
    for (int i : {1, 2}) {
        const plat::event& ev = plat::queuedevent(i);
        EXPECT_EQ(ev.id, plat::EV_KEYDOWN);
        EXPECT_EQ(ev.data, 39);
        EXPECT_EQ(ev.mods, 2);
        EXPECT_EQ(ev.x, 0);
        EXPECT_EQ(ev.y, 0);
        EXPECT_EQ(ev.extra, nullptr);
    }
}

TEST_F(inputtest, KeyDownAgainAfterItsKeyUpRestartsTheDelay) {
    in.repeatdelay = 300;
    feed(plat::EV_KEYDOWN, 37);
    frametime += 200;
    feed(plat::EV_KEYUP, 37);
    frametime += 20;
    feed(plat::EV_KEYDOWN, 37, 0, 0, 4);
    // This key-down follows its own key-up, so the delay starts over from the current frametime.
    EXPECT_EQ(in.nextrepeat, frametime + 300);
    EXPECT_EQ(in.repeatmods, 4);
    // A key-down of the repeated key (a synthetic repeat) keeps the schedule and its mods.
    frametime += 100;
    feed(plat::EV_KEYDOWN, 37, 0, 0, 0);
    // frametime - 100 is the time of the restarting key-down, so the due time is unchanged.
    EXPECT_EQ(in.nextrepeat, frametime - 100 + 300);
    EXPECT_EQ(in.repeatmods, 4);
    EXPECT_EQ(in.mods, 0);
}

TEST_F(inputtest, ButtonNumbersWithoutAMaskBitAreIgnored) {
    // Button 0, negative numbers and large numbers change nothing, neither the held mask nor
    // click.
    for (int b : {0, -1, 40, 1000}) {
        down(b);
        up(b);
    }
    EXPECT_EQ(in.buttons, 0);
    EXPECT_EQ(in.click, 0);
}

TEST_F(inputtest, HeldKeyRepeatsAfterTheDelayThenAtTheInterval) {
    in.repeatdelay = 300;
    in.repeatinterval = 50;
    const int T = 1000;
    frametime = T;
    feed(plat::EV_KEYDOWN, 37, 0, 0, 1);
    EXPECT_EQ(in.repeatkey, 37);
    EXPECT_EQ(in.repeatmods, 1);

    frametime = T + 300;
    in.keyrepeat(&canvas);
    EXPECT_EQ(plat::queuedevents(), 0);  // not yet: later than the due time is needed

    // T + 316 is one 16 ms step past the due time, T + 300.
    frametime = T + 316;
    in.keyrepeat(&canvas);
    ASSERT_EQ(plat::queuedevents(), 1);
    const plat::event& ev = plat::queuedevent(0);
    EXPECT_EQ(ev.id, plat::EV_KEYDOWN);
    EXPECT_EQ(ev.source, &canvas);
    EXPECT_EQ(ev.data, 37);
    EXPECT_EQ(ev.mods, 1);
    in.keyrepeat(&canvas);
    EXPECT_EQ(plat::queuedevents(), 1);  // at most one per due time

    // The repeat comes back as a key-down of the same key: the schedule stays.
    ASSERT_EQ(plat::pollevent(), plat::EV_KEYDOWN);
    in.update();
    EXPECT_EQ(in.keydown, 37);
    // The next due time is counted from when the repeat was posted, T + 316 + 50 = T + 366, and
    // again only a later frametime gets it.
    EXPECT_EQ(in.nextrepeat, T + 316 + 50);

    frametime = T + 366;
    in.keyrepeat(&canvas);
    EXPECT_EQ(plat::queuedevents(), 0);
    frametime = T + 367;
    in.keyrepeat(&canvas);
    EXPECT_EQ(plat::queuedevents(), 1);
}

TEST_F(inputtest, MissedRepeatsDoNotPileUp) {
    in.repeatdelay = 300;
    in.repeatinterval = 50;
    feed(plat::EV_KEYDOWN, 40);
    frametime += 5000;
    in.keyrepeat(&canvas);
    in.keyrepeat(&canvas);
    // Even five seconds late there is one repeat, and the next is due one interval after now, not
    // after the missed times.
    EXPECT_EQ(plat::queuedevents(), 1);
    EXPECT_EQ(in.nextrepeat, frametime + 50);
}

TEST_F(inputtest, AnotherKeyTakesTheRepeatOverAndAnyKeyUpEndsIt) {
    in.repeatdelay = 300;
    in.repeatinterval = 50;
    feed(plat::EV_KEYDOWN, 37);
    frametime += 100;
    feed(plat::EV_KEYDOWN, 160, 0, 0, 1);
    EXPECT_EQ(in.repeatkey, 160);
    // Key 160 takes over with a fresh full delay from its own key-down.
    EXPECT_EQ(in.nextrepeat, frametime + 300);
    feed(plat::EV_KEYUP, 160);
    EXPECT_EQ(in.keyup, 160);
    EXPECT_EQ(in.repeatkey, 0);
    frametime += 1000;
    in.keyrepeat(&canvas);
    EXPECT_EQ(plat::queuedevents(), 0);  // 37 is still held, yet nothing repeats
}

// A key-up waiting in the queue ends the repeat when it comes: a repeat
// posted behind it would come back as a fresh key-down and start it over.
TEST_F(inputtest, NoRepeatBehindAWaitingKeyUp) {
    in.repeatdelay = 300;
    in.repeatinterval = 50;
    feed(plat::EV_KEYDOWN, 39);
    plat::event up;
    up.id = plat::EV_KEYUP;
    up.source = &canvas;
    up.data = 39;
    plat::emitevent(up);
    frametime += 400;
    in.keyrepeat(&canvas);
    // Only the waiting key-up is in the queue: keyrepeat posts nothing behind it, although the due
    // time has passed.
    ASSERT_EQ(plat::queuedevents(), 1);
    plat::pollevent();
    in.update();
    EXPECT_EQ(in.repeatkey, 0);
}

TEST_F(inputtest, RepeatScheduleWrapsWithTheClock) {
    in.repeatdelay = 300;
    frametime = 2147483547;  // 100 ms before the clock wraps
    feed(plat::EV_KEYDOWN, 37);
    // 2147483547 + 300 = 2147483847, which wraps by 2^32 to -2147483449.
    EXPECT_EQ(in.nextrepeat, -2147483449);
}

// Whatever delay and interval the settings give, and wherever the clock
// stands, a held key repeats at most once per frame (frametime moves only when
// a frame is shown, which needs the message pump: a repeat due on every pass
// would starve it), and never before its delay is over.
TEST_F(inputtest, HostileDelaysAndIntervalsRepeatAtMostOncePerFrame) {
    constexpr int big = 2147483647;
    // start places frametime near or across the wrap. quiet 0 means a repeat may come from the
    // first frame on.
    struct {
        int delay, interval, start;
        int quiet;  // ms after the key-down with no repeat (within the frames run)
    } cases[] = {
        {300, -1, 1000, 300},
        {-1, -1, 1000, 0},
        {300, big, 1000, 300},
        {big, big, 1000, 100000},
        {-5, -5, big - 20, 0},
        {300, 50, big - 100, 300},  // sane values across the clock's wrap
        {-big - 1, -big - 1, -1000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.delay << " " << c.interval << " from " << c.start);
        plat::clearevents();
        in = tinput();
        in.repeatdelay = c.delay;
        in.repeatinterval = c.interval;
        frametime = c.start;
        feed(plat::EV_KEYDOWN, 37);
        int repeats = 0, extra = 0, early = 0;
        for (int frame = 1; frame <= 100; ++frame) {
            // Adds in unsigned arithmetic, so passing the largest int wraps the way the clock
            // does, with no signed overflow.
            frametime = static_cast<int>(static_cast<unsigned>(frametime) + 16u);
            // Three passes per frame: frametime does not move between them, so any repeat on the
            // second or third pass counts as extra.
            for (int pass = 0; pass < 3; ++pass) {
                in.keyrepeat(&canvas);
                if (pass > 0) extra += plat::queuedevents();
                // The repeat comes back through the tracker, as in the loop.
                while (plat::queuedevents() > 0) {
                    plat::pollevent();
                    in.update();
                    ++repeats;
                    // frame * 16 is the time since the key-down, and a repeat at or before quiet
                    // counts as early.
                    if (frame * 16 <= c.quiet) ++early;
                }
            }
        }
        EXPECT_EQ(extra, 0) << "repeats beyond the first of a frame";
        EXPECT_EQ(early, 0) << "repeats before the delay";
        // A case that is quiet for all 1600 ms of the 100 frames cannot expect any repeat.
        if (c.quiet < 100 * 16) {
            EXPECT_GT(repeats, 0);
        }
    }
}

TEST_F(inputtest, MouseInIncludesAllFourEdges) {
    struct {
        int x, y, inside;
    } cases[] = {{0, 0, 1}, {9, 9, 1}, {5, 5, 1}, {10, 5, 0}, {-1, 0, 0}, {0, 10, 0}};
    for (auto c : cases) {
        in.mousex = c.x;
        in.mousey = c.y;
        // mousein takes two corners and includes both: 9, 9 is inside, 10 is not.
        EXPECT_EQ(in.mousein(0, 0, 9, 9), c.inside) << c.x << "," << c.y;
    }
}

// ---------------------------------------------------------------- line editor

namespace {

// Sets the entry up as a proposed text, with the cursor at its end and touched at 0.
struct editcase {
    tlineedit ed;
    std::string text;
    tinput in;

    editcase(const std::string& proposed, int maxlength) : text(proposed) {
        ed.setmaxlength(maxlength);
        ed.cursor = static_cast<int>(proposed.size());
        ed.touched = 0;
    }
    // Each call starts from a blank tinput, so only this one key or character is seen. It returns
    // edit's result.
    int key(int vk) {
        in = tinput();
        in.keydown = vk;
        return ed.edit(text, in);
    }
    int type(int ch) {
        in = tinput();
        in.keychar = ch;
        return ed.edit(text, in);
    }
};

}  // namespace

TEST(lineedit, FirstTypedCharacterReplacesTheProposedText) {
    editcase e("ABCD", 16);
    e.type('x');
    EXPECT_EQ(e.text, "x");
    EXPECT_EQ(e.ed.cursor, 1);
    EXPECT_EQ(e.ed.touched, 1);
    e.type('y');
    EXPECT_EQ(e.text, "xy");
}

TEST(lineedit, EditingKeyFirstKeepsTheProposedText) {
    editcase e("ABCD", 16);
    // 37 moves the cursor left and keeps the proposed text, so typing afterwards inserts instead
    // of replacing.
    e.key(37);
    EXPECT_EQ(e.ed.cursor, 3);
    e.type('x');
    EXPECT_EQ(e.text, "ABCxD");
    EXPECT_EQ(e.ed.cursor, 4);
}

TEST(lineedit, CursorKeys) {
    editcase e("ABCD", 16);
    // 36 is Home, 35 End, 37 left and 39 right. The cursor stops at 0 and at the text length, and
    // Home marks the text touched.
    e.key(36);
    EXPECT_EQ(e.ed.cursor, 0);
    EXPECT_EQ(e.ed.touched, 1);
    e.key(37);
    EXPECT_EQ(e.ed.cursor, 0);
    e.key(39);
    EXPECT_EQ(e.ed.cursor, 1);
    e.key(35);
    EXPECT_EQ(e.ed.cursor, 4);
    e.key(39);
    EXPECT_EQ(e.ed.cursor, 4);
    EXPECT_EQ(e.text, "ABCD");
}

TEST(lineedit, DeleteAndBackspace) {
    editcase e("ABCD", 16);
    // 8 removes the character before the cursor, 46 the one at it.
    e.key(8);
    EXPECT_EQ(e.text, "ABC");
    EXPECT_EQ(e.ed.cursor, 3);
    e.ed.cursor = 1;
    e.key(46);
    EXPECT_EQ(e.text, "AC");
    EXPECT_EQ(e.ed.cursor, 1);
}

TEST(lineedit, BackspaceAtStartDoesNothingDeleteAtEndTouches) {
    editcase e("ABCD", 16);
    e.ed.cursor = 0;
    // Backspace at 0 has nothing to remove and leaves the text untouched. Delete at the end
    // removes nothing but still marks it touched.
    e.key(8);
    EXPECT_EQ(e.text, "ABCD");
    EXPECT_EQ(e.ed.touched, 0);
    e.ed.cursor = 4;
    e.key(46);
    EXPECT_EQ(e.text, "ABCD");
    EXPECT_EQ(e.ed.touched, 1);
}

TEST(lineedit, EnterAndEscapeEndTheEntry) {
    editcase e("ABCD", 16);
    // 13 ends the entry with 1 and 27 with -1. Any other key returns 0 and leaves the text as it
    // was.
    EXPECT_EQ(e.key(13), 1);
    EXPECT_EQ(e.key(27), -1);
    EXPECT_EQ(e.key(65), 0);
    EXPECT_EQ(e.text, "ABCD");
}

TEST(lineedit, ControlCharactersAreNeverInserted) {
    editcase e("AB", 16);
    e.ed.touched = 1;
    // Characters below 32 are refused, while a space and bytes above 127 are inserted.
    for (int ch : {13, 8, 27, 31, 0}) EXPECT_EQ(e.type(ch), 0);
    EXPECT_EQ(e.text, "AB");
    e.type(' ');
    EXPECT_EQ(e.text, "AB ");
    e.type(0xE4);  // Latin-1 a-umlaut
    EXPECT_EQ(e.text, "AB \xE4");
}

TEST(lineedit, FullTextRefusesCharacters) {
    editcase e("ABCD", 4);
    e.type('x');  // untouched and full: not even the replacement happens
    EXPECT_EQ(e.text, "ABCD");
    EXPECT_EQ(e.ed.touched, 0);
    // After the backspace the text is 3 long, so x fits and y is refused at the maximum of 4.
    e.key(8);
    e.type('x');
    e.type('y');
    EXPECT_EQ(e.text, "ABCx");
}

TEST(lineedit, SetMaxLengthPullsTheCursorBack) {
    tlineedit ed;
    ed.cursor = 20;
    // The cursor is clamped to the new maximum, and raising the maximum later leaves the cursor
    // where it is.
    ed.setmaxlength(16);
    EXPECT_EQ(ed.cursor, 16);
    EXPECT_EQ(ed.maxlength, 16);
    ed.setmaxlength(30);
    EXPECT_EQ(ed.cursor, 16);
}

TEST(lineedit, CursorLeftOutsideTheTextStaysInside) {
    editcase e("AB", 16);
    e.ed.touched = 1;
    // A cursor past the end acts as the end: delete removes nothing and typing appends. A negative
    // cursor acts as 0.
    e.ed.cursor = 9;
    e.key(46);
    EXPECT_EQ(e.text, "AB");
    e.type('x');
    EXPECT_EQ(e.text, "ABx");
    e.ed.cursor = -3;
    e.type('y');
    EXPECT_EQ(e.text, "yABx");
}
