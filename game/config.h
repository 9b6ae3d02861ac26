// The configuration file: what one run of the game hands to the next.
#pragma once

// Writes the configuration file; the exit of the program runs it once, after
// the main loop has ended. The file's contents are not written yet.
int saveconfig();

// How many times saveconfig has run in this process.
extern int configsaves;

// Reads the level file at levelpath when it opens; at start-up, before the
// configuration file.
int loadstartlevelfile();
