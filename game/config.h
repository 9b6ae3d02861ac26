// The configuration file: what one run of the game hands to the next.
//
// Written once, when the main loop has ended; read once at start-up, after the
// start level file and before the language is applied. Its name is the
// program's base name with ".cfg", in the working directory. Layout, in order:
//   the window shape        four varints x, y, w, h (tappwindow.saveshape)
//   the level list          a whole level-file image (writelevelfile)
//   editor.modified, editor.kind          varints
//   levelpath, kebpath, highscorescreen.lastname   varint strings
//   game.lives, level, score, shownscore  varints (tgame.write)
//   editor.clipboard        one level record (tlevel.write)
//   the options 14 to 21    one byte each, their menu state (bit 0 checked, bit 1 disabled)
//   keys[0] to keys[3]      one byte each
//   language.selected       varint
// There is no signature or version; nothing after the last field is read.
#pragma once

#include <cstdint>

#include "levelfile.h"

namespace plat {
class stream;
}

// A larger file is not taken for one: the level list within its own bound
// and a small rest (paths, a name, one clipboard level).
constexpr std::int64_t maxconfigfilesize = maxlevelfilesize + 1024 * 1024;

// The number of fields of the layout above, counting each window value, game
// value, option and key as one.
constexpr int configfields = 28;

// Writes the configuration file from the program's state, through a
// temporary file: a failure at any point leaves the previous file whole.
// Gives 1 when the file now holds the state, else 0 (nothing is reported).
int saveconfig();
// The whole file as saveconfig writes it.
void writeconfig(plat::stream& s);

// Reads the configuration file, when a regular file of that name exists and
// is not larger than maxconfigfilesize, through readconfig.
int loadconfig();
// Reads a configuration file into the program's state and gives the number of
// fields it read (configfields for a whole file). A file whose level list the
// level-file reader rejects is ignored whole, window shape included (0).
// Otherwise the fields are taken in order up to the first one the stream does
// not hold whole; that one and all after it keep the values they had (the
// four values of the game count as one here: they are taken together). Values a well-made file cannot hold are
// mended: a window side below 1 keeps the window's shape, a palette kind
// outside 1 to 6 becomes 1, a name is cut to the table's length, a key of 0
// becomes that key's default.
int readconfig(plat::stream& s);

// Reads the level file at levelpath when it opens; at start-up, before the
// configuration file.
int loadstartlevelfile();
