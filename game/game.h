// The running game.
#pragma once

class tgame {
public:
    int level = 0;  // index of the current level in `levels`
};

extern tgame game;
