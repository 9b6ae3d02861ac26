// The wording of the game's screens, boxes and requesters in the selected
// language. The language file fills all of it; until a language has been
// applied every text is empty, so nothing shows rather than made-up wording.
#pragma once

#include <array>
#include <string>

constexpr int textcount = 37;

// Roles of the texts the play screen shows.
enum : int {
    TEXT_GAMEOVER = 10,  // over the board, at twice the size
    TEXT_PAUSE = 11,     // over the board, at twice the size
    TEXT_SCORE = 12,     // status bar: before the score
    TEXT_LEVEL = 13,     // status bar: before the level number and count
    TEXT_TIME = 14,      // status bar: before the time left; its length places the columns
    TEXT_LAP = 23,       // lap message; "%1" stands for the lap number
};

extern std::array<std::string, textcount> texts;
