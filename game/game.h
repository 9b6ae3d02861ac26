// The running game: score, lives, the current level and the play state, and
// the rules that apply whenever the player steps from one cell of the working
// level to the next.
//
// The main loop hands the game the input events of the play screen
// (handleinput), its clock on every pass (tick) and, on every paint of the
// play or editor screen, its drawing, which advances the animations of the
// play states through framestep.
#pragma once

namespace plat {
class stream;
}

// Play states.
enum : int {
    PLAY_PLAYING = 0,
    PLAY_FALLING = 1,
    PLAY_WORMHOLE = 2,
    PLAY_SOLVED = 3,
    PLAY_GAMEOVER = 4,
    PLAY_PAUSED = 5,
};

// Frames of the animations of the play states (one frame is one paint).
constexpr int fallframes = 50;
constexpr int wormholeframes = 180;
constexpr int solvedframes = 70;
constexpr int gameoverseconds = 30;  // times the frame rate
constexpr int lapmessageframes = 420;

class tgame {
public:
    float scorepersecond = 10.0f;  // time bonus per second left on the level clock
    int scoreperblock = 10;        // points per departure from a block
    int lives = 3;                 // lives left; a fall with none left ends the game
    int level = 0;                 // index of the current level in levels
    int score = 0;                 // may become negative through undo
    int shownscore = 0;            // the score shown while an end-of-level animation counts up
    int livesgiven = 0;            // extra lives granted so far (score div lifeevery at the last check)
    int wormholetime = 0;          // seconds the random wormhole still stays; 0 = none
    int wormholestay = 0;          // seconds a random wormhole stays; 0: none ever appears
    int wormhole[2] = {0, 0};      // cell of the random wormhole
    int deathpoint[4] = {0, 0, 0, 0};  // x, y, cell code and blocks before the last step
    int undo[4] = {0, 0, 0, 0};    // the same, for undo
    int canundo = 0;               // 1 while undo may be applied
    int playstate = PLAY_PLAYING;
    int countdown = 0;             // frames left of the current animation
    int sweepx = 0;                // next cell of the wormhole sweep
    int sweepy = 0;
    int sweepdone = 0;             // 1 once the sweep has passed the whole board
    int lap = 0;                   // times the level list has been completed in this game
    int lapmsg = lapmessageframes; // frames the lap message has shown; it shows while below 420 (none before a game)

    // Starts a new game on the level the caller has put into the working level.
    int newgame();
    // lives, level, score and shownscore as four varints.
    int write(plat::stream& s);
    int read(plat::stream& s);
    // The play input of the current event.
    int handleinput();
    // The clock, on every pass of the main loop.
    int tick();
    // Goes on to the next level of the list.
    int nextlevel();
    // The bookkeeping of a departure: 1 when the player is off the board and
    // may not step, else 0.
    int leavecell();
    // The rules of an arrival.
    int entercell();
    // The end of a fall.
    int die();
    // The ends of the wormhole, solved and game-over animations.
    int wormholedone();
    int solveddone();
    int gameover();
    // The two small logos at half size in the top-left corner.
    int drawlogos();
    // The play picture of one frame; runs the frame step in between.
    int draw();

    // The frame step: advances the animation of the current play state by one
    // frame and ends it when it has run its course. tgame.draw runs it on every
    // paint, in these parts, drawing in between:
    //   stepanimation  falling, wormhole, solved: the countdown, count-up and sweep;
    //   finishanimation  the same states: die, wormholedone or solveddone when done;
    //   stepgameover   game over: the countdown, gameover() when it is done;
    //   steplapmessage the lap message's frame count.
    // framestep runs all four in that order.
    int framestep();
    int stepanimation();
    int finishanimation();
    int stepgameover();
    int steplapmessage();

    // One step of the player in direction (dx, dy).
    int step(int dx, int dy);
};

extern tgame game;

// The movement keys left, right, up, down (virtual-key codes).
extern int keys[4];
// The arrow keys, the movement keys until the configuration file names others.
constexpr int defaultkeys[4] = {37, 39, 38, 40};
