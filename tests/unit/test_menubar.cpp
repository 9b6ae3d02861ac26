/*
 * Tests the menu bar wrapper on the headless backend. The fixture builds a nine-entry bar with two
 * top menus. Each test drives the bar by writing a menu-action event into the current-event slot
 * and calling handleevent, then reads back tags, check states and the backend's menu list. The bar
 * keeps parallel items and tags vectors, storing each tag doubled, plus one for a toggle. The
 * field current holds the index of the top menu that new items go under, and the backend's rebuild
 * counter shows which calls redraw the bar.
 */
#include <gtest/gtest.h>

#include "menubar.h"
#include "platform/core.h"
#include "platform/gui.h"
#include "platform/headless.h"

namespace {

// A bar shaped like the game's: first top menu 50, items with hot keys, a
// separator, toggle and plain check items, a disabled item, a second top menu
// holding two entries that share a tag.
class menubartest : public ::testing::Test {
protected:
    plat::gadget* win = nullptr;
    tmenubar bar;

    void SetUp() override {
        // Resetting the backend first keeps its menu list to this bar's nine entries, which
        // BuildsEntriesInOrderWithPackedTags counts, and its rebuild counter to this test's own
        // calls.
        plat::headless::reset();
        // The hot key test polls and expects its menu action to be the first event, so nothing may
        // be left waiting.
        plat::clearevents();
        win = plat::createwindow("menus", 0, 0, 400, 300, nullptr, 71);
        bar = createmenubar("&Spiel", win, 50, 0, 0, 0);
        bar.additem("&Neu", 1, 0, 113, 0);           // 1
        bar.additem("", 0, 0, 0, 0);                 // 2 separator
        bar.additem("Toggle", 14, 3, 0, 0);          // 3 toggle, checked
        bar.additem("Plain checked", 15, 2, 0, 0);   // 4
        bar.additem("Disabled", 9, 4, 68, 2);        // 5 Ctrl+D
        bar.addmenu("&Optionen", nullptr, 60, 0, 0, 0);  // 6
        bar.additem("Twin a", 30, 1, 0, 0);          // 7
        bar.additem("Twin b", 30, 1, 0, 0);          // 8
        bar.refresh();
    }

    // Overwrites the current event directly instead of queuing it, so handleevent sees it without
    // a poll; the result is the handled tag, or 0 when the bar ignored the event.
    int choose(int tag, const void* source = nullptr) {
        plat::event ev;
        ev.id = plat::EV_MENUACTION;
        ev.source = source;
        ev.data = tag;
        plat::currentevent() = ev;
        return bar.handleevent();
    }
};

}  // namespace

TEST_F(menubartest, BuildsEntriesInOrderWithPackedTags) {
    ASSERT_EQ(bar.items.size(), 9u);
    ASSERT_EQ(bar.tags.size(), 9u);
    EXPECT_EQ(bar.window, win);
    // current is the index of the last top menu added, entry 6.
    EXPECT_EQ(bar.current, 6);
    // A tag is stored doubled, plus 1 for a toggle: 50 gives 100, toggle 14 gives 29, plain 15
    // gives 30, a separator 0.
    EXPECT_EQ(bar.tags[0], 100);      // first top menu: never a toggle
    EXPECT_EQ(bar.tags[3], 14 * 2 + 1);
    EXPECT_EQ(bar.tags[4], 15 * 2);
    EXPECT_EQ(bar.tags[2], 0);
    EXPECT_EQ(bar.indexof(50), 0);
    // indexof returns the first matching entry, so tag 0 finds the separator at 2.
    EXPECT_EQ(bar.indexof(0), 2);     // the first separator
    EXPECT_EQ(bar.indexof(60), 6);
    EXPECT_EQ(bar.indexof(777), -1);
    auto menus = plat::headless::menus();
    ASSERT_EQ(menus.size(), 9u);
    EXPECT_EQ(menus[1].hotkey, 113);
    EXPECT_EQ(menus[5].hotkey, 68);
    EXPECT_EQ(menus[5].mods, 2);
}

TEST_F(menubartest, ToggleItemFlipsOnEveryChoice) {
    EXPECT_EQ(bar.getstate(14), 1);
    EXPECT_EQ(choose(14), 14);
    EXPECT_EQ(bar.getstate(14), 0);
    EXPECT_EQ(choose(14), 14);
    EXPECT_EQ(bar.getstate(14), 1);
}

// Only choosing a toggle rebuilds the bar, once per choice.
TEST_F(menubartest, ToggleRebuildsTheBarButPlainItemDoesNot) {
    int before = plat::headless::menurebuilds();
    choose(14);
    EXPECT_EQ(plat::headless::menurebuilds(), before + 1);
    choose(15);
    EXPECT_EQ(plat::headless::menurebuilds(), before + 1);
}

TEST_F(menubartest, NonToggleItemKeepsItsCheckMark) {
    EXPECT_EQ(bar.getstate(15), 1);
    EXPECT_EQ(choose(15), 15);
    EXPECT_EQ(bar.getstate(15), 1);
}

TEST_F(menubartest, DisabledEntryReportsItsStateAndStillItsTag) {
    EXPECT_EQ(bar.getstate(9), 2);
    bar.setstate(9, 3);
    EXPECT_EQ(bar.getstate(9), 3);
    // A disabled entry's tag is still returned when chosen.
    EXPECT_EQ(choose(9), 9);
    bar.setstate(15, 2);
    EXPECT_EQ(bar.getstate(15), 2);
    EXPECT_EQ(choose(15), 15);
    bar.setstate(15, 0);
    EXPECT_EQ(bar.getstate(15), 0);
}

TEST_F(menubartest, HotKeyOfDisabledEntryStillGivesItsTag) {
    // The key press at time 0 matches the hot key of entry 5, and the pump turns it into a menu
    // action carrying tag 9.
    plat::headless::keydown(0, 68, 2);
    plat::pumpmessages();
    ASSERT_EQ(plat::pollevent(), plat::EV_MENUACTION);
    EXPECT_EQ(plat::currentevent().data, 9);
    EXPECT_EQ(bar.handleevent(), 9);
}

TEST_F(menubartest, SharedTagReadsTheEarlierEntryAndSetsBoth) {
    EXPECT_EQ(bar.indexof(30), 7);
    // Checks entry 8 behind the bar's back, so the two twins now differ.
    plat::checkmenu(bar.items[8], true);
    EXPECT_EQ(bar.getstate(30), 0);  // the earlier entry
    // handleevent flips only the earlier one
    EXPECT_EQ(choose(30), 30);
    EXPECT_TRUE(plat::menuchecked(bar.items[7]));
    EXPECT_TRUE(plat::menuchecked(bar.items[8]));
    int before = plat::headless::menurebuilds();
    bar.setstate(30, 2);
    // setstate acts on every entry with the tag, rebuilding once for each.
    EXPECT_EQ(plat::headless::menurebuilds(), before + 2);  // once per matching entry
    for (int i : {7, 8}) {
        EXPECT_FALSE(plat::menuchecked(bar.items[i]));
        EXPECT_FALSE(plat::menuenabled(bar.items[i]));
    }
}

TEST_F(menubartest, UnknownTagsAndOtherEventsChangeNothing) {
    int before = plat::headless::menurebuilds();
    EXPECT_EQ(choose(4711), 0);
    EXPECT_EQ(bar.getstate(4711), 0);
    bar.setstate(4711, 3);
    EXPECT_EQ(plat::headless::menurebuilds(), before);

    plat::event key;
    key.id = plat::EV_KEYDOWN;
    key.data = 14;
    plat::currentevent() = key;
    // A key event whose data equals a tag is not a menu action and changes nothing.
    EXPECT_EQ(bar.handleevent(), 0);
    EXPECT_EQ(bar.getstate(14), 1);
    EXPECT_EQ(choose(-1), 0);
}

TEST_F(menubartest, PostedActionWithAnySourceIsHandled) {
    int dummy = 0;
    EXPECT_EQ(choose(14, &dummy), 14);
    EXPECT_EQ(bar.getstate(14), 0);
}

TEST_F(menubartest, LaterItemsGoUnderTheLastTopMenu) {
    // With no new top menu, the item is appended at depth 1 under the top menu at index 6.
    bar.additem("English", 256, 1, 0, 0);
    EXPECT_EQ(bar.current, 6);
    EXPECT_EQ(bar.indexof(256), 9);
    auto menus = plat::headless::menus();
    EXPECT_EQ(menus.back().depth, 1);
    EXPECT_EQ(menus[6].depth, 0);
}

TEST(menubar, FirstTopMenuCanBeCreatedDisabled) {
    plat::headless::reset();
    plat::gadget* win = plat::createwindow("menus", 0, 0, 400, 300, nullptr, 71);
    // A fourth argument of 1 creates the first top menu disabled, which getstate reports as 2, and
    // current stays at index 0.
    tmenubar bar = createmenubar("&Spiel", win, 50, 1, 0, 0);
    EXPECT_EQ(bar.getstate(50), 2);
    EXPECT_EQ(bar.current, 0);
}
