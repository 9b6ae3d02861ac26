// The level file (a list of levels with its own table of the ten best scores)
// and the high-score table.
//
// Layout: byte 0 (written 0, ignored when read), the 200-byte high-score
// block, a varint level count, then the level records in list order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class stream;
}
class tlevel;

// One entry of the high-score table.
class tscorelist {
public:
    int score = 0;
    std::string name;  // at most 16 characters of codes 1 to 255
};

constexpr int scorecount = 10;
constexpr int scorenamelength = 16;
constexpr int scoreblocksize = scorecount * (scorenamelength + 4);  // 200

// The table is scrambled on disk: every name byte and the low byte of every
// score is combined by exclusive or with a draw of the random generator
// seeded with this value. Changing any of these three makes the tables of
// existing files unreadable.
constexpr int scrambleseed = 0x2B6E4D19;
constexpr double scramblenamerange = 256.0;
constexpr double scramblescorerange = 256.0;

// A level file whose levels would take more memory than this is refused: a
// column costs far more in memory than its bytes in the file, so a hostile
// file of many narrow levels could otherwise exhaust the memory. It holds
// about 190,000 levels of 12 x 12, or 960 of the largest size.
constexpr std::int64_t maxlevellistmemory = 256LL * 1024 * 1024;
// A level file larger than this is not taken for one: no list within the
// memory bound above needs nearly as many bytes.
constexpr std::int64_t maxlevelfilesize = 64LL * 1024 * 1024;

// What a level of w x h takes in memory as the reader counts it against
// maxlevellistmemory.
std::int64_t levelmemory(std::int64_t w, std::int64_t h);
// The memory the reader would count for the whole list.
std::int64_t levellistmemory(const std::vector<tlevel>& list);
// 1 when the reader takes a list of count levels that take memory: what the
// editor lets the list grow to, so that a saved list reads back.
int levellistfits(std::int64_t count, std::int64_t memory);

extern std::array<tscorelist, scorecount> highscores;  // index 0 the best
extern std::array<std::string, scorecount> defaultnames;
// Path of the current level file (a game path).
extern std::string levelpath;
// Folder or path last used for a KEB file import or export (a game path).
extern std::string kebpath;

// The defaults: scores 1500 down to 600, names drawn from defaultnames.
void resetscores();
// Scrambles or unscrambles the table in memory (the same operation both ways).
// pad 1 first fills every name up to 16 characters with code 0; pad 0 cuts
// every name at its first code 0 afterwards.
void scramblescores(int pad);
// The 200-byte block; the table in memory is the same afterwards.
void writescores(plat::stream& s);
void readscores(plat::stream& s);

// Writes the whole level file from levels and highscores. Gives 0 when the
// stream reports a write failure.
int writelevelfile(plat::stream& s);
// Reads a whole level file into levels and highscores, clamps game.level to
// the new list and puts the player on that level's start. The file is read
// completely and checked first: a damaged one changes nothing and gives 0.
int readlevelfile(plat::stream& s);
// 1 when the file at levelpath is a level file holding the levels in memory:
// their count, and each one's size, cells, start, target and time. Only such
// a file is the home of the table in memory: after a KEB import, for one,
// levelpath may name an unrelated file.
int levelfileholdslist();
// Rewrites the high-score block (bytes 1 to 200) of the file at levelpath,
// when levelfileholdslist; the rest stays as it was. The file is replaced in
// one step, so a failure leaves the old one whole. Gives 1 when the file now
// holds the table, 0 when it is not the table's file (nothing written), -1
// when writing it failed.
int savescores();

// Counts every replacement of the whole table (resetscores, readscores), so
// that work on one entry can tell that its table is gone.
extern int scoretablegeneration;
