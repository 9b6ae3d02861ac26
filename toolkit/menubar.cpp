/*
 * Builds menu entries through the platform and keeps two vectors, items and tags, that are
 * appended together so index i of one matches index i of the other. Lookups by tag scan both from
 * index 0, and check and enable states are read from and written to the platform entries.
 * createmenubar comes first: it sets the window and puts the first top menu at index 0, where
 * current already points.
 */
#include "menubar.h"

#include <cstdint>

namespace {

// The low bit keeps only MENU_TOGGLE, because checked and disabled are applied to the entry when
// it is created. Tags from 0 up to the largest int come back unchanged through tagat, but a
// negative tag comes back as a different value.
int packtag(int tag, int flags) {
    return static_cast<int>((static_cast<std::uint32_t>(tag) << 1) | (static_cast<std::uint32_t>(flags) & 1u));
}

}  // namespace

int tmenubar::tagat(std::size_t i) const {
    return static_cast<int>(static_cast<std::uint32_t>(tags[i]) >> 1);
}

int tmenubar::append(const std::string& text, plat::gadget* parent, int tag, int flags, int hotkey, int mods) {
    plat::gadget* entry = plat::createmenu(text, tag, parent, hotkey, mods);
    items.push_back(entry);
    if (flags & MENU_CHECKED) plat::checkmenu(entry, true);
    if (flags & MENU_DISABLED) plat::enablemenu(entry, false);
    tags.push_back(packtag(tag, flags));
    return 0;
}

int tmenubar::addmenu(const std::string& text, plat::gadget* parent, int tag, int flags, int hotkey, int mods) {
    if (!parent) parent = window;
    // Taken before append pushes, so it is the new entry's index.
    current = static_cast<int>(items.size());
    return append(text, parent, tag, flags, hotkey, mods);
}

int tmenubar::additem(const std::string& text, int tag, int flags, int hotkey, int mods) {
    // A bar that has no top menu yet puts the entry on the window itself.
    plat::gadget* parent = window;
    if (current >= 0 && static_cast<std::size_t>(current) < items.size()) parent = items[current];
    return append(text, parent, tag, flags, hotkey, mods);
}

int tmenubar::refresh() {
    if (window) plat::updatewindowmenu(window);
    return 0;
}

int tmenubar::getstate(int tag) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (tagat(i) != tag) continue;
        return (plat::menuchecked(items[i]) ? MENUSTATE_CHECKED : 0) +
               (plat::menuenabled(items[i]) ? 0 : MENUSTATE_DISABLED);
    }
    return 0;
}

int tmenubar::setstate(int tag, int state) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (tagat(i) != tag) continue;
        plat::checkmenu(items[i], (state & MENUSTATE_CHECKED) != 0);
        plat::enablemenu(items[i], (state & MENUSTATE_DISABLED) == 0);
        refresh();
    }
    return 0;
}

int tmenubar::indexof(int tag) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (tagat(i) == tag) return static_cast<int>(i);
    return -1;
}

int tmenubar::handleevent() {
    const plat::event& ev = plat::currentevent();
    if (ev.id != plat::EV_MENUACTION) return 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (tagat(i) != ev.data) continue;
        // Bit 0 is the toggle flag that packtag stored.
        if (tags[i] & 1) {
            plat::checkmenu(items[i], !plat::menuchecked(items[i]));
            refresh();
        }
        return ev.data;
    }
    return 0;
}

tmenubar createmenubar(const std::string& text, plat::gadget* window, int tag, int disabled, int hotkey,
                       int mods) {
    tmenubar bar;
    bar.window = window;
    bar.tags.push_back(packtag(tag, 0));
    bar.items.push_back(plat::createmenu(text, tag, window, hotkey, mods));
    if (disabled != 0) plat::enablemenu(bar.items[0], false);
    return bar;
}
