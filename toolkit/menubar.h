// A window's menu bar whose entries are addressed by integer tags.
//
// Every entry, top menus and the items under them alike, is kept in creation
// order together with its tag; lookups scan from the first entry. Check marks
// and enabled states live in the menu entries themselves and are read back
// from them. Toggle items flip their check mark when chosen (handleevent).
#pragma once

#include <string>
#include <vector>

#include "platform/gui.h"

// Flags of addmenu and additem.
enum : int { MENU_TOGGLE = 1, MENU_CHECKED = 2, MENU_DISABLED = 4 };
// State bits of getstate and setstate.
enum : int { MENUSTATE_CHECKED = 1, MENUSTATE_DISABLED = 2 };

class tmenubar {
public:
    std::vector<plat::gadget*> items;  // every entry; 0 is the first top menu
    plat::gadget* window = nullptr;
    int current = 0;        // index of the top menu that additem adds to
    std::vector<int> tags;  // per entry: tag shifted left by one, plus the toggle bit

    // Appends a top menu (parent null: the window) and makes it current.
    int addmenu(const std::string& text, plat::gadget* parent, int tag, int flags, int hotkey, int mods);
    // Appends an entry under the current top menu; "" makes a separator.
    int additem(const std::string& text, int tag, int flags, int hotkey, int mods);
    // Rebuilds the window's menu bar so that states and texts show.
    int refresh();
    // State of the first entry with the tag (1 checked + 2 disabled); 0 when none has it.
    int getstate(int tag);
    // Sets checked and disabled of every entry with the tag; rebuilds the bar per entry.
    int setstate(int tag, int state);
    // Index of the first entry with the tag, -1 when none has it.
    int indexof(int tag);
    // For a menu-action event: the tag of the first entry carrying the event's
    // data (its check mark flipped first when it is a toggle item), else 0.
    int handleevent();

private:
    int tagat(std::size_t i) const;
    int append(const std::string& text, plat::gadget* parent, int tag, int flags, int hotkey, int mods);
};

// A menu bar for the window with its first top menu (never a toggle item).
tmenubar createmenubar(const std::string& text, plat::gadget* window, int tag, int disabled, int hotkey,
                       int mods);
