// The title screen: the three frames of the logo fly in one after the other,
// shrinking onto their places; the second logo shows under them; the title
// text of the selected language is typed line by line; once it is complete,
// the high-score table follows by itself. Its keys, clicks and footer serve
// the high-score and key-assignment screens too.
#pragma once

#include <string>
#include <vector>

// Phases of the title animation.
enum : int {
    INTRO_FLIGHT1 = 0,  // frames 0, 1, 2 fly in during phases 0, 1, 2
    INTRO_FLIGHT2 = 1,
    INTRO_FLIGHT3 = 2,
    INTRO_PAUSE1 = 3,
    INTRO_PAUSE2 = 4,   // the second logo shows from here on
    INTRO_TYPING = 5,
    INTRO_COMPLETE = 6,
};

class tintro {
public:
    int phase = 0;                   // INTRO_
    int ticks = 0;                   // frame-timer ticks since the phase began or the last typing step
    int offset = 0;                  // x of the flying frame from the canvas centre
    std::vector<std::string> lines;  // the title text, empty lines included; set by the language
    int chars = 0;                   // characters shown of the line being typed
    int line = 0;                    // index in lines of the line being typed

    // Starts the animation over (with its sound); lines stay. Every entry to
    // the title screen goes through it.
    int reset();
    // One paint of the animation, with its phase changes.
    int drawanimation();
    // The three footer texts on the status-bar line.
    int drawfooter();
    // The second logo under the first.
    int drawlogo();
    // Every line of the title text, whole.
    int drawtext();
    // Enter, Space, an arrow or an assigned movement key going down starts a
    // new game (as the menu command).
    int keyhit();
    // A click begun with the left button starts a new game, one begun with
    // the right button opens the editor.
    int mouseclick();
    // Counts a tick of the frame timer.
    int tick();
};

extern tintro intro;
