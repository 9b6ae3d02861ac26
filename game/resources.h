// The game's images with their handles and the colours of the level
// miniatures. The sizes loadimages derives from them (cell pitch, status-bar
// height) are in board.h.
#pragma once

#include <array>
#include <string>

#include "platform/draw.h"

constexpr int piececount = 6;

extern plat::imageref playerimage;                        // the player piece, handle top-left
extern std::array<plat::imageref, piececount> pieceimages;  // cell codes 1, 2, 3, 4, 32, 64
extern plat::imageref logobrisko;     // handle at its horizontal centre, top
extern plat::imageref logovaxo;       // the whole logo, handle top-left
extern plat::imageref logovaxostrip;  // the same logo cut into 3 frames, handle at a frame's centre
extern plat::imageref starimage;      // handle at its centre
extern plat::imageref moonimage;      // handle top-left
extern plat::imageref authorlogo;     // the logo compiled into the program, handle top-left

// One RGB colour per entry of pieceimages, for the level miniatures.
extern std::array<std::array<int, 3>, piececount> blockcolours;

// The PNG image at path, loaded with the default flags. When it cannot be
// loaded, shows the warning "<path> is missing." and ends the program.
plat::imageref needimage(const std::string& path);

// Loads the images, derives the sizes and sets the block colours. The font
// must be loaded: the status bar's height depends on it.
int loadimages();
