// The high-score screen: the table of the current level file with the score
// of the last finished game under it, and the name entry for a new place.
#pragma once

#include <string>

#include "input.h"

class thighscorescreen {
public:
    int frames = 0;       // paints of the table since show or since the last name entry ended
    int entryrank = 0;    // 1-based rank of the entry being named; 0 while no name entry runs
    int entryindex = 0;   // index in highscores of that entry
    std::string lastname; // the name entered last, proposed for the next entry
    tlineedit nameedit;   // the line editor of the name entry

    thighscorescreen();

    // The table is put on screen (the caller sets the screen state).
    int show();
    // Offers a finished game's score to the table; a place starts the name entry.
    int submit(int score);
    // One input event: the name entry while it runs, else the title screen's
    // keys and clicks.
    int handleinput();
    // One paint: the level name, the heading, the table, the last score and,
    // during an entry, the blinking cursor. Without an entry the title
    // screen returns after 30 seconds of paints.
    int draw();

private:
    int entrygeneration = 0;  // scoretablegeneration when the entry began

    // An entry whose table has been replaced since (a level, configuration
    // or KEB file read, the table reset) ends unsaved: its name must not
    // land in another list's table.
    void dropstaleentry();
};

// The score of the last finished game, shown under the table.
extern int lastscore;

extern thighscorescreen highscorescreen;
