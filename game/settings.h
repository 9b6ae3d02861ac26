// Program-wide values the user can tune in the settings file. These are the
// built-in values; the settings file, read once at start-up, is their only
// other writer.
#pragma once

inline float starminspeed = 0.05f;     // lowest speed of a background star, pixels per frame
inline float starmaxspeed = 1.0f;      // width of the range of star speeds above starminspeed
inline int startlives = 3;             // lives at the start of a game
inline int wormholepossibility = 200;  // a random wormhole opens each second with chance 1 in this + 1; 0 never
inline int lifeevery = 10000;          // one extra life per this many points; 0 or below: none
inline int showmoon = 1;               // 0 hides the moon
inline int levellistlength = 7;        // entries of the editor's level list
