// The game program: everything happens in the game library.
#include "app.h"

int main(int argc, char** argv) { return gamemain(argc, argv); }
