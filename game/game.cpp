#include "game.h"

tgame game;
