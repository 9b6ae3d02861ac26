// The game's audio channels and its ten sounds.
#pragma once

#include <array>
#include <string>

#include "platform/audio.h"

constexpr int soundchannels = 32;

// The channels sounds are played on, in turn; allocated by allocchannels.
extern std::array<plat::channel*, soundchannels> channels;
// The channel the next sound plays on.
extern int nextchannel;

extern plat::soundref sndmove;      // a plain step
extern plat::soundref sndfall;      // a fall, a level time-out
extern plat::soundref sndteleport;  // a teleport
extern plat::soundref sndsolved;    // a solved level
extern plat::soundref sndwormhole;  // entering a wormhole
extern plat::soundref sndtime;      // the last seconds of a level, the title's typewriter
extern plat::soundref sndlife;      // an extra life
extern plat::soundref sndzoom;      // the title animation
extern plat::soundref sndgameover;  // game over, the title animation
extern plat::soundref sndlevels;    // the level list completed

// channels := 32 newly allocated channels.
int allocchannels();
// Loads the ten sounds with needsound, in the order above.
int loadsounds();

// The sound at path, preferring a regular file of the same name with ".ogg"
// in place of the last extension. When neither loads, shows the warning
// "<path> is missing." and ends the program.
plat::soundref needsound(const std::string& path);

// While the "Sound" option (menu tag 18) is checked, plays the sound on the
// next channel in turn, stopping what that channel played.
int playsound(const plat::soundref& sound);
