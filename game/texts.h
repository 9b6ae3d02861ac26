// The wording of the game's screens, boxes and requesters in the selected
// language. The language file fills all of it; until a language has been
// applied every text is empty, so nothing shows rather than made-up wording.
#pragma once

#include <array>
#include <string>

constexpr int textcount = 37;

// Roles of the texts, by index in the language section.
enum : int {
    TEXT_IMPORTTITLE = 0,     // requester title: KEB import
    TEXT_IMPORTFILTER = 1,    // requester filter: KEB import
    TEXT_EXPORTTITLE = 2,     // requester title: KEB export
    TEXT_EXPORTFILTER = 3,    // requester filter: KEB export
    TEXT_LOADTITLE = 4,       // requester title: load a level file
    TEXT_LOADFILTER = 5,      // requester filter: load a level file
    TEXT_SAVETITLE = 6,       // requester title: save the level file
    TEXT_SAVEFILTER = 7,      // requester filter: save the level file
    TEXT_RESETSCORES = 8,     // box: reset the high-score table? (OK/Cancel)
    TEXT_WALKBANNER = 9,      // editor: banner while walk mode is on
    TEXT_GAMEOVER = 10,       // over the board, at twice the size
    TEXT_PAUSE = 11,          // over the board, at twice the size
    TEXT_SCORE = 12,          // status bar: before the score
    TEXT_LEVEL = 13,          // status bar and statistics: before the level number
    TEXT_TIME = 14,           // status bar: before the time left; its length places the columns
    TEXT_FOOTERLEFT = 15,     // title footer, left-aligned
    TEXT_FOOTERCENTRE = 16,   // title footer, centred
    TEXT_FOOTERRIGHT = 17,    // title footer, right-aligned
    TEXT_SCOREHEADING = 18,   // heading of the high-score table
    TEXT_LASTSCORE = 19,      // before the last score, under the table
    TEXT_DELETELEVEL = 20,    // box: delete this level? (OK/Cancel)
    TEXT_EDITORHELP = 21,     // editor help text
    TEXT_STATISTICS = 22,     // statistics box body, "%0" to "%5" the six cell kinds
    TEXT_LAP = 23,            // lap message; "%1" stands for the lap number
    TEXT_LOCKQUESTION = 24,   // box: lock the exported KEB file? (Yes/No/Cancel)
    TEXT_MODIFIEDMARK = 25,   // added to the high-score heading while the list is modified
    TEXT_ENDGAME = 26,        // box: end the running game? (OK/Cancel)
    TEXT_FILLQUESTION = 27,   // box: editor fill (Yes/No/Cancel)
    TEXT_CLEARQUESTION = 28,  // box: editor clear (Yes/No/Cancel)
    TEXT_KEYSHEADING = 29,    // key-assignment heading
    TEXT_KEYSPROMPT = 30,     // key-assignment prompt
    TEXT_KEYLEFT = 31,        // name of the movement to the left
    TEXT_KEYRIGHT = 32,       // name of the movement to the right
    TEXT_KEYUP = 33,          // name of the movement up
    TEXT_KEYDOWN = 34,        // name of the movement down
    TEXT_CURSORKEYS = 35,     // word naming the cursor keys
    TEXT_KEYPAD = 36,         // word naming the numeric keypad keys
};

extern std::array<std::string, textcount> texts;
