/*
 * Runs the key-assignment screen. The constructor names the letter keys, and updatetexts adds the
 * cursor and keypad names in the current language and sizes the label and name columns from them,
 * so it must run before draw lays anything out. start opens an entry. handleinput then collects
 * named keys into entered, one press at a time, and copies them into keys on the fourth. draw
 * shows each row's assigned key beside the keys entered so far and the prompt.
 */
#include "keyconfig.h"

#include <algorithm>

#include "app.h"
#include "background.h"
#include "game.h"
#include "intro.h"
#include "platform/core.h"
#include "texts.h"

tkeyconfig keyconfig;

namespace {

constexpr int ROWTOP = 200;
constexpr int HEADINGY = 50;
constexpr int LEFTMARGIN = 10;

}  // namespace

tkeyconfig::tkeyconfig() {
    // Letters are named by their own capital, whose code they are, in every
    // language; the other names wait for one.
    for (int k = 'A'; k <= 'Z'; ++k) keynames[k] = std::string(1, static_cast<char>(k));
}

const std::string& tkeyconfig::keyname(int code) const {
    static const std::string none;
    // Codes outside the table share one empty string, so handleinput refuses them just like a key
    // without a name.
    if (code < 0 || code >= keycodecount) return none;
    return keynames[static_cast<std::size_t>(code)];
}

void tkeyconfig::updatetexts() {
    for (int i = 0; i < 4; ++i) labels[i] = texts[TEXT_KEYLEFT + i] + ":";

    const std::string& cursor = texts[TEXT_CURSORKEYS];
    keynames[plat::KEY_LEFT] = cursor + "(" + texts[TEXT_KEYLEFT] + ")";
    keynames[plat::KEY_UP] = cursor + "(" + texts[TEXT_KEYUP] + ")";
    keynames[plat::KEY_RIGHT] = cursor + "(" + texts[TEXT_KEYRIGHT] + ")";
    keynames[plat::KEY_DOWN] = cursor + "(" + texts[TEXT_KEYDOWN] + ")";
    for (int k = plat::KEY_NUMPAD0; k <= plat::KEY_NUMPAD9; ++k)
        keynames[k] = texts[TEXT_KEYPAD] + " " + std::string(1, static_cast<char>('0' + k - plat::KEY_NUMPAD0));

    // Each column is its widest text plus one widest font cell as a gap. The name column is
    // measured over every name in the table, so the entered column clears whichever key is
    // assigned.
    labelwidth = 0;
    for (int i = 0; i < 4; ++i) {
        entered[i] = keys[i];
        labelwidth = std::max(labelwidth, mainfont.textwidth(labels[i]));
    }
    labelwidth += mainfont.maxwidth;

    namewidth = 0;
    for (const std::string& name : keynames) namewidth = std::max(namewidth, mainfont.textwidth(name));
    namewidth += mainfont.maxwidth;
}

void tkeyconfig::start() {
    count = 0;
    for (int i = 0; i < 4; ++i) entered[i] = keys[i];
}

void tkeyconfig::draw() const {
    drawlevelname();
    const std::string& heading = texts[TEXT_KEYSHEADING];
    mainfont.draw(heading, maincanvas.centrex - mainfont.textwidth(heading) / 2, HEADINGY);

    const int mh = mainfont.maxheight;
    const int namex = labelwidth + LEFTMARGIN;
    for (int i = 0; i < 4; ++i) {
        const int y = ROWTOP + i * mh;
        mainfont.draw(labels[i], LEFTMARGIN, y);
        mainfont.draw(keyname(keys[i]), namex, y);
    }
    // For count 2, the entered names go on rows 0 and 1 and the prompt on row 2, at ROWTOP + 2 *
    // mh. Once count is 4, this column is no longer drawn.
    if (count < 4) {
        const int enteredx = namex + namewidth;
        for (int i = 0; i < count; ++i) mainfont.draw(keyname(entered[i]), enteredx, ROWTOP + i * mh);
        mainfont.draw(texts[TEXT_KEYSPROMPT], enteredx, ROWTOP + count * mh);
    }
}

void tkeyconfig::handleinput() {
    if (count < 4) {
        const int k = maininput.keydown;
        // A zero code is ignored, as is any key whose name is empty.
        if (k != 0 && !keyname(k).empty()) {
            entered[count] = k;
            ++count;
            // All four at once: play never sees a half-made set.
            if (count == 4)
                for (int i = 0; i < 4; ++i) keys[i] = entered[i];
        }
    } else {
        // Only once the entry is complete: the fourth key itself starts nothing.
        intro.keyhit();
    }
    // A click leaves the screen, during an entry with the old keys.
    intro.mouseclick();
}
