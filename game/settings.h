// Program-wide values the user can tune in the settings file. These are the
// built-in values; the settings file, read once at start-up, is their only
// other writer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/files.h"

inline float starminspeed = 0.05f;     // lowest speed of a background star, pixels per frame
inline float starmaxspeed = 1.0f;      // width of the range of star speeds above starminspeed
inline int startlives = 3;             // lives at the start of a game
inline int wormholepossibility = 200;  // a random wormhole opens each second with chance 1 in this + 1; 0 never
inline int lifeevery = 10000;          // one extra life per this many points; 0 or below: none
inline int showmoon = 1;               // 0 hides the moon
inline int levellistlength = 7;        // entries of the editor's level list

// ---------------------------------------------------------------- the settings file
//
// Lines "key=value", read once at start-up; comment lines begin with ";".
// The key is the text before the first "=" without its leading spaces, its
// letters A to Z lowered; the value follows the "=", leading spaces dropped.
// Unknown keys and lines without "=" are passed over.

// A larger settings file is read as if there were none.
constexpr std::int64_t settingsfilelimit = 1024 * 1024;
// A longer level list would overflow the list's pixel height (50 per entry);
// the star count is bounded by makestars' own maxstars.
constexpr int maxlevellistlength = 1000;
// Key repeat delay and interval in milliseconds: ten seconds is far beyond
// any useful value; 0 repeats at every frame. Below 0 a repeat would be due
// again at once.
constexpr int maxrepeatms = 10000;
// Seconds a random wormhole stays: an hour is longer than any game at a
// level. 0 keeps random wormholes away; one that stayed a negative time would
// show, never work and never go.
constexpr int maxwormholestay = 3600;

// Everything a settings file can set. The reader seeds it with the values in
// force, so that keys the file does not name keep them; only the star count
// starts afresh.
struct tsettings {
    int stars = 0;  // a file without "stars" clears the sky
    float starminspeed = 0;
    float starmaxspeed = 0;
    int startlives = 0;
    int wormholepossibility = 0;
    int wormholestay = 0;
    int lifeevery = 0;
    std::optional<float> volume;  // of every channel, when given
    int delay = 0;
    int rate = 0;
    int showmoon = 0;
    float scorepersecond = 0;
    int scoreperblock = 0;
    int levellistlength = 0;
    bool blockcolours = false;  // take the block colours from the block images
};

// Reads every line of the stream into settings, in file order.
void parsesettings(plat::stream& s, tsettings& settings);
