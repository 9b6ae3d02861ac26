// A solver for levels: finds a sequence of steps (left, right, up, down) that
// takes the player from the start to the end of the level, or shows that none
// exists.
//
// It plays by the game's own rules: every step of the search is a real
// tgame::step on the working level, with the options set in the menu as the
// game reads them. The game's state (the running game, the working level, the
// player's cell, the option check marks) is saved before a search and put
// back afterwards, so a search can run inside the game as well as in a tool.
#pragma once

#include <cstdint>
#include <string>

#include "level.h"

class tsolveroptions {
public:
    int endonblock = 1;    // menu item 14 checked
    int teleporters = 1;   // menu item 15 checked
    int wormholeends = 1;  // stepping into a wormhole ends the level (else it counts as a dead end)
    // The search gives up after this many distinct positions (result -1).
    std::int64_t maxstates = 20000000;
    // Breadth first (shortest solution) while the positions fit in this many;
    // then depth first from the start, which needs far less memory.
    std::int64_t maxbreadthstates = 200000;
    // Bytes the remembered positions may take, about; fewer positions are
    // kept on a board with many blocks, so a huge level cannot exhaust memory.
    std::int64_t maxmemory = std::int64_t{1} << 30;
};

class tsolution {
public:
    int result = 0;            // 1 solved, 0 no solution exists, -1 gave up (too many positions)
    std::string steps;         // one letter per step: 'L', 'R', 'U', 'D'
    int endstate = 0;          // the play state the last step leads to (solved or wormhole)
    int score = 0;             // points of the level without the time bonus (departures and sweep)
    std::int64_t states = 0;   // distinct positions looked at
};

// Searches the level from its start under the options.
int solvelevel(const tlevel& level, const tsolveroptions& options, tsolution& out);

// Plays the steps on the level through the game's rules, from its start.
// Gives the play state after the last step (or after the step that ended
// play early: then *used is less than the length), and the points earned in
// *score as solvelevel counts them.
int playsteps(const tlevel& level, const tsolveroptions& options, const std::string& steps, int* used,
              int* score);

// The direction of a step letter: 0 left, 1 right, 2 up, 3 down; -1 for others.
int stepdirection(char letter);
