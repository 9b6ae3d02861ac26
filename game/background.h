// What lies behind and over every screen: the night sky (stars drifting to
// the right, a moon crossing diagonally), the frame of the play area, the
// pulsing author logo, and the name of the current level file.
//
// The play area is the canvas above the status bar; stars are placed only
// there. Stars, moon and logo move once per paint, so their speeds are per
// paint, not per second.
#pragma once

#include <vector>

// One background star.
class tstar {
public:
    float x = 0;      // horizontal position of the star image's centre
    float y = 0;      // vertical position
    float speed = 0;  // pixels moved to the right per paint

    // A star at a random place in the play area with a random speed in
    // [starminspeed, starminspeed + starmaxspeed).
    tstar();

    // Moves right by speed; past the right edge it starts again at the left
    // edge on a new row with a new speed.
    int move();
};

// The most stars makestars builds; the settings file asks for its count
// through it, so a huge number cannot exhaust the memory.
constexpr int maxstars = 100000;

extern std::vector<tstar> starfield;  // in drawing order
extern float moonx, moony;            // the moon's position (its bottom-right corner)
extern float logoangle;               // phase of the author logo's pulse, degrees

// starfield becomes n new stars (none for n <= 0, maxstars at most).
int makestars(int n);
// Every star gets a new place in the play area; speeds stay.
int scatterstars();
// The stars, each tinted by its speed and moved after it is drawn, then the moon.
int drawsky();
// The author logo in the bottom-left corner above the status bar, fading in
// and out over about 7200 paints.
int drawauthorlogo();
// The three lines framing the play area; leaves colour white and line width 1.
int drawborder();
// The level file's name without folder and extension, with "*" while the
// editor has unsaved changes, centred at the top in the current colour.
int drawlevelname();

// The grey (0 to 255) that tints a star of this speed: faster is brighter.
int stargrey(float speed);
