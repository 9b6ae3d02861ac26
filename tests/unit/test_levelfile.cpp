/*
 * Tests the level file and the functions that read and write it through the globals highscores,
 * levels, game.level and playerpos. The file holds a leading byte, a 200-byte scrambled score
 * table, a level count and that many level records. A read replaces both the list and the table,
 * or on damaged input leaves every global as it was. savescores rewrites only the table bytes of
 * the file at levelpath, and only while that file still matches the list in memory. Scrambling
 * starts from its own seed on the shared random generator and reseeds it from the clock
 * afterwards.
 */
#include "levelfile.h"

#include "editor.h"
#include "encoding.h"
#include "game.h"
#include "level.h"

#include <platform/core.h>
#include <platform/files.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using bytes = std::vector<std::uint8_t>;

bytes scoreblock()
{
    plat::memstream s;
    writescores(s);
    return s.bytes();
}

// A write failure fails the calling test, and the bytes are returned either way.
bytes levelfile()
{
    plat::memstream s;
    EXPECT_EQ(writelevelfile(s), 1);
    return s.bytes();
}

void filltable()
{
    // The table covers an empty name, a name of exactly 16 characters, bytes above 127, and scores
    // of 0, negative values, four significant bytes and the int minimum.
    const char* names[scorecount] = {"Ann", "", "exactly16chars!!", "\xFF\xE4\x01z", "B",
                                     "C", "D", "E", "F", "G"};
    const int scores[scorecount] = {99999, 0, -3, 0x12345678, 255, 256, 1, 2, 3, -2147483647 - 1};
    for (int i = 0; i < scorecount; ++i) {
        highscores[i].name = names[i];
        highscores[i].score = scores[i];
    }
}

// Returns the global table by value, so later changes to highscores do not show in the copy.
std::array<tscorelist, scorecount> copytable()
{
    return highscores;
}

void expecttable(const std::array<tscorelist, scorecount>& expected)
{
    for (int i = 0; i < scorecount; ++i) {
        EXPECT_EQ(highscores[i].name, expected[i].name) << "entry " << i;
        EXPECT_EQ(highscores[i].score, expected[i].score) << "entry " << i;
    }
}

void expectlevels(const std::vector<tlevel>& expected)
{
    ASSERT_EQ(levels.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(levels[i].cells, expected[i].cells) << "level " << i;
        EXPECT_EQ(levels[i].blocks, expected[i].blocks) << "level " << i;
        EXPECT_EQ(levels[i].time, expected[i].time) << "level " << i;
        EXPECT_EQ(levels[i].start[0], expected[i].start[0]) << "level " << i;
        EXPECT_EQ(levels[i].start[1], expected[i].start[1]) << "level " << i;
        EXPECT_EQ(levels[i].target[0], expected[i].target[0]) << "level " << i;
        EXPECT_EQ(levels[i].target[1], expected[i].target[1]) << "level " << i;
    }
}

// Cells are [x][y]: w columns of h cells.
tlevel sized(int w, int h, int time, int sx, int sy)
{
    tlevel level;
    level.cells.assign(w, std::vector<int>(h, 0));
    level.time = time;
    level.start[0] = sx;
    level.start[1] = sy;
    return level;
}

// Three levels of different sizes and contents.
void filllevels()
{
    // Level 1 gets a wormhole, a code 3 cell, a start of -1 and a target, and level 2 is 1 x 1
    // with one code 2 cell.
    levels.clear();
    levels.push_back(sized(12, 12, 60, 0, 0));
    levels.push_back(sized(3, 5, 0, -1, -1));
    levels.back().cells[2][4] = CELL_WORMHOLE;
    levels.back().cells[1][1] = 3;
    levels.back().target[0] = 2;
    levels.back().target[1] = 1;
    levels.push_back(sized(1, 1, 999, 5, 6));
    levels.back().cells[0][0] = 2;
}

// A scratch file in the working directory, removed at the end.
class scratchfile {
public:
    // The process id and the test name keep the files of parallel runs and of other tests apart.
    scratchfile()
        : name("levelfile_test_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".lvl")
    {
    }
    ~scratchfile()
    {
        std::error_code ec;
        // The error_code overload keeps a missing file from throwing inside a destructor.
        std::filesystem::remove(name, ec);
    }
    void put(const bytes& b) const
    {
        std::ofstream f(name, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    bytes get() const
    {
        std::ifstream f(name, std::ios::binary);
        return bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    std::string name;
};

// The names of this process's entries in the working directory (other tests
// running at the same time make files there too).
std::vector<std::string> directory()
{
    // Only names with this process's prefix count, and sorting makes two listings comparable.
    const std::string mine = "levelfile_test_" + std::to_string(getpid()) + "_";
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(".")) {
        const std::string name = e.path().filename().string();
        if (name.find(mine) != std::string::npos) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(scores, resetgivesthedefaulttable)
{
    filltable();
    resetscores();
    for (int i = 0; i < scorecount; ++i) {
        // Scores run down from 1500 in steps of 100, so the tenth entry gets 600.
        EXPECT_EQ(highscores[i].score, 1500 - 100 * i);
        EXPECT_NE(std::find(defaultnames.begin(), defaultnames.end(), highscores[i].name), defaultnames.end())
            << highscores[i].name;
    }
    EXPECT_EQ(defaultnames[0], "Halvek");
    EXPECT_EQ(defaultnames[9], "Pelk");
}

TEST(scores, resetdrawsonenameperentry)
{
    // Each entry takes the integer part of one draw in [0, 10) as its name;
    // the generator is not reseeded, so the draws go on from where they stood.
    plat::seedrnd(4711);
    // The names are drawn with the same seed resetscores will meet, so they must match draw for
    // draw. next shows that resetscores takes exactly one draw per entry and does not reseed.
    std::string expected[scorecount];
    for (auto& name : expected) name = defaultnames[static_cast<int>(plat::rnd(0.0, 10.0))];
    const double next = plat::rnd(0.0, 1.0);

    plat::seedrnd(4711);
    resetscores();
    for (int i = 0; i < scorecount; ++i) EXPECT_EQ(highscores[i].name, expected[i]) << "entry " << i;
    EXPECT_EQ(plat::rnd(0.0, 1.0), next);
}

TEST(scores, blockroundtripsandleavesthetablealone)
{
    filltable();
    const auto table = copytable();
    const bytes block = scoreblock();
    // The block is ten entries of 20 bytes, and writing it must not change the table.
    EXPECT_EQ(block.size(), 200u);
    expecttable(table);

    resetscores();
    plat::memstream s(block);
    readscores(s);
    expecttable(table);
    // readscores takes exactly the 200 bytes.
    EXPECT_EQ(s.position(), 200);
}

TEST(scores, blockisthesameeverytime)
{
    // The scrambling must never change, or the tables of existing files are lost.
    for (int i = 0; i < scorecount; ++i) {
        highscores[i].name = "";
        highscores[i].score = 0;
    }
    highscores[0].name = "Halvek";
    highscores[0].score = 1500;
    const bytes block = scoreblock();
    // Two writes of one table give the same bytes, and the first entry's 20 bytes are pinned.
    EXPECT_EQ(block, scoreblock());
    const bytes head(block.begin(), block.begin() + 20);
    EXPECT_EQ(head, (bytes{0xCE, 0xA3, 0x11, 0x78, 0xA6, 0xDF, 0x94, 0x12, 0x9B, 0x24,
                          0x7B, 0x78, 0xAF, 0x2D, 0x86, 0x2C, 0x30, 0x05, 0x00, 0x00}));
}

TEST(scores, blockdoesnotdependonthegeneratorbefore)
{
    // The scrambling starts from its own seed, wherever the draws of the game stood.
    filltable();
    plat::seedrnd(1);
    const bytes reference = scoreblock();
    // Whatever seed and draw came before, the block must equal reference, and reading must still
    // recover the first name.
    for (int seed : {2, 99999, -7}) {
        plat::seedrnd(seed);
        plat::rnd(0.0, 1.0);
        EXPECT_EQ(scoreblock(), reference) << "seed " << seed;
        plat::memstream s(reference);
        plat::seedrnd(seed);
        readscores(s);
        EXPECT_EQ(highscores[0].name, "Ann") << "seed " << seed;
    }
}

TEST(scores, upperscorebytesstandastheyare)
{
    filltable();
    highscores[3].score = 0x12345678;
    const bytes block = scoreblock();
    // Bytes 17 to 19 of entry 3 hold the upper three bytes of its score, lowest first: 0x56, 0x34
    // and 0x12 for 0x12345678, left unscrambled.
    EXPECT_EQ(block[3 * 20 + 17], 0x56);
    EXPECT_EQ(block[3 * 20 + 18], 0x34);
    EXPECT_EQ(block[3 * 20 + 19], 0x12);
}

TEST(scores, overlongnamedoesnotspoilthefollowingentries)
{
    filltable();
    // The name has 22 characters. The block keeps only its first 16, and the entry's score and all
    // later entries stay in their own slots.
    highscores[1].name = "a name of twenty chars";
    const auto table = copytable();
    const bytes block = scoreblock();
    expecttable(table);  // the long name is kept in memory

    plat::memstream s(block);
    readscores(s);
    EXPECT_EQ(highscores[1].name, "a name of twenty");
    EXPECT_EQ(highscores[1].score, table[1].score);
    for (int i = 2; i < scorecount; ++i) {
        EXPECT_EQ(highscores[i].name, table[i].name);
        EXPECT_EQ(highscores[i].score, table[i].score);
    }
}

TEST(scores, generatorisreseededfromtheclockafterscrambling)
{
    plat::delay(1234);
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0) scoreblock();
        else {
            plat::memstream s(scoreblock());
            readscores(s);
        }
        // The first draw after a write, and after a read, must equal the first draw from a
        // generator seeded with the current millisecs, so both operations end by reseeding from
        // the clock.
        const double after = plat::rnd(0.0, 1.0);
        plat::seedrnd(plat::millisecs());
        EXPECT_EQ(after, plat::rnd(0.0, 1.0));
    }
}

TEST(scores, everyreadandwriteofthetableendswiththeclockseed)
{
    scratchfile f;
    filltable();
    filllevels();
    f.put(levelfile());
    levelpath = f.name;
    struct opcase {
        const char* what;
        void (*run)();
    };
    const opcase cases[] = {
        {"writelevelfile", [] { levelfile(); }},
        {"readlevelfile", [] { plat::memstream s(levelfile()); ASSERT_EQ(readlevelfile(s), 1); }},
        {"savescores", [] { ASSERT_EQ(savescores(), 1); }},
    };
    // Seed 3 is set before each operation, so a passing check shows that the operation itself
    // reseeded from millisecs.
    for (const auto& c : cases) {
        plat::delay(777);
        plat::seedrnd(3);
        c.run();
        EXPECT_EQ(plat::rndseed(), plat::millisecs()) << c.what;
    }
}

TEST(levelfile, roundtripsthelevelsandthetable)
{
    filltable();
    filllevels();
    const bytes file = levelfile();
    // The writer sets the first byte to 0. Byte 201, after the lead byte and the 200 table bytes,
    // holds the count 3.
    EXPECT_EQ(file[0], 0);
    EXPECT_EQ(file[201], 3);  // level count
    // The write already recounted the blocks, so expected holds the counts the file carries.
    for (auto& level : levels) level.countblocks();
    const std::vector<tlevel> expected = levels;
    const auto table = copytable();

    resetscores();
    // The list is replaced by one new level, so what the read brings back can be seen.
    levels.assign(1, tlevel());
    // The working level is left to the callers.
    editor.worklevel.cells.assign(5, std::vector<int>(2, 3));
    editor.worklevel.time = 31;
    plat::memstream s(file);
    EXPECT_EQ(readlevelfile(s), 1);
    expectlevels(expected);
    expecttable(table);
    EXPECT_TRUE(s.eof());
    EXPECT_EQ(editor.worklevel.cells, std::vector<std::vector<int>>(5, std::vector<int>(2, 3)));
    EXPECT_EQ(editor.worklevel.time, 31);
}

TEST(levelfile, streamgoesonafterthelevelfile)
{
    // Another file (the configuration) may carry a level file in its middle.
    filllevels();
    plat::memstream s;
    s.writestring("ab");
    EXPECT_EQ(writelevelfile(s), 1);
    // end marks where the level file stops, and the reader must leave the position exactly there.
    const std::int64_t end = s.position();
    s.writestring("xyz");
    levels.assign(1, tlevel());
    // Position 2 skips the "ab" before the level file.
    s.seek(2);
    ASSERT_EQ(readlevelfile(s), 1);
    EXPECT_EQ(levels.size(), 3u);
    EXPECT_EQ(s.position(), end);
    EXPECT_EQ(s.readstring(3), "xyz");
}

TEST(levelfile, writerecountsthelistlevels)
{
    filllevels();
    // The write corrects the wrong count on level 2 to match its one code 2 cell.
    levels[2].blocks = 40;
    levelfile();
    EXPECT_EQ(levels[2].blocks, 1);
}

TEST(levelfile, firstbyteisignored)
{
    filltable();
    filllevels();
    bytes file = levelfile();
    // Any first byte is accepted, and the levels still read back.
    file[0] = 0xA7;
    const std::vector<tlevel> expected = levels;
    levels.assign(1, tlevel());
    plat::memstream s(file);
    EXPECT_EQ(readlevelfile(s), 1);
    expectlevels(expected);
}

TEST(levelfile, readingclampsthecurrentlevel)
{
    filllevels();
    const bytes file = levelfile();
    struct clampcase {
        int before, after;
    };
    // With three levels, game.level is clamped into 0 to 2 and the player moves to that level's
    // start: 7 and 3 become 2, and -4 becomes 0.
    const clampcase cases[] = {{7, 2}, {3, 2}, {2, 2}, {1, 1}, {0, 0}, {-4, 0}};
    for (const auto& c : cases) {
        game.level = c.before;
        playerpos[0] = playerpos[1] = 77;
        plat::memstream s(file);
        ASSERT_EQ(readlevelfile(s), 1);
        EXPECT_EQ(game.level, c.after) << "from " << c.before;
        EXPECT_EQ(playerpos[0], levels[c.after].start[0]);
        EXPECT_EQ(playerpos[1], levels[c.after].start[1]);
    }
}

TEST(levelfile, damagedfileschangenothing)
{
    filllevels();
    bytes good = levelfile();
    // head holds the lead byte and the table of a good file, and each body below stands in for the
    // count and records.
    const bytes head(good.begin(), good.begin() + 201);
    auto withbody = [&](const bytes& body) {
        bytes b = head;
        b.insert(b.end(), body.begin(), body.end());
        return b;
    };

    struct badcase {
        const char* what;
        bytes file;
    };
    // Each case breaks one rule: data ends early, the count is below 1 or beyond the bytes, a side
    // is 0, a level has too many cells, or a bad record follows a good one.
    std::vector<badcase> cases = {
        {"empty file", {}},
        {"ends inside the table", bytes(head.begin(), head.begin() + 150)},
        {"ends before the count", head},
        {"count 0", withbody({0x00})},
        {"negative count", withbody({0xFF, 0xFF, 0xFF, 0xFF, 0x0F})},
        {"count beyond the bytes", withbody({0x02, 0x3C, 0, 0, 0, 0, 0, 1, 1, 0, 0x3C, 0, 0, 0, 0, 0, 1})},
        {"huge count", withbody({0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x3C, 0, 0, 0, 0, 0, 1, 1, 0})},
        {"width 0", withbody({0x02, 0x3C, 0, 0, 0, 0, 0, 0, 1, 0, 0x3C, 0, 0, 0, 0, 0, 1, 1, 0})},
        {"height 0", withbody({0x01, 0x3C, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0})},
        {"cells beyond the end", withbody({0x01, 0x3C, 0, 0, 0, 0, 0, 4, 4, 0, 0, 0, 0, 0})},
        {"too many cells", withbody({0x01, 0x3C, 0, 0, 0, 0, 0, 0x81, 0x02, 0x80, 0x02, 0, 0, 0})},
        {"second record damaged", withbody({0x02, 0x3C, 0, 0, 0, 0, 0, 1, 1, 0, 0x3C, 0, 0, 0, 0, 0, 0, 5, 0, 0})},
    };
    // Cut short anywhere inside the records.
    for (std::size_t cut = 202; cut < good.size(); cut += 7)
        cases.push_back({"cut short", bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut))});
    // The smallest good file, to show the hand-made ones are one fault away from good.
    {
        // The one-record file the bodies vary must itself read, so each case fails only for its
        // own fault.
        plat::memstream s(withbody({0x01, 0x3C, 0, 0, 0, 0, 0, 1, 1, 0}));
        ASSERT_EQ(readlevelfile(s), 1);
    }

    // Every case starts from the same filled globals and must leave the list, the table, the
    // current level and the player position as they were.
    for (const auto& c : cases) {
        filltable();
        filllevels();
        game.level = 1;
        playerpos[0] = 8;
        playerpos[1] = -9;
        const auto table = copytable();
        const std::vector<tlevel> before = levels;
        plat::memstream s(c.file);
        EXPECT_EQ(readlevelfile(s), 0) << c.what;
        expectlevels(before);
        expecttable(table);
        EXPECT_EQ(game.level, 1) << c.what;
        EXPECT_EQ(playerpos[0], 8) << c.what;
        EXPECT_EQ(playerpos[1], -9) << c.what;
    }
}

TEST(levelfile, listsbeyondthememoryboundarerefused)
{
    // Narrow levels cost far more in memory than in the file: seventy levels of
    // 65536 x 1 are 1.7 MB of file but would take over 300 MB.
    tlevel wide;
    // The stream is built by hand: a lead byte, a table block of zeros, the count 70 and seventy
    // copies of one 65536 x 1 record.
    wide.cells.assign(65536, std::vector<int>(1, 1));
    plat::memstream record;
    wide.write(record);
    plat::memstream s;
    s.writebyte(0);
    s.write(bytes(scoreblocksize, 0).data(), scoreblocksize);
    writevarint(s, 70);
    for (int i = 0; i < 70; ++i) s.write(record.bytes().data(), record.bytes().size());

    filllevels();
    game.level = 2;
    const std::vector<tlevel> before = levels;
    filltable();
    const auto table = copytable();
    s.seek(0);
    EXPECT_EQ(readlevelfile(s), 0);
    expectlevels(before);
    expecttable(table);
    EXPECT_EQ(game.level, 2);
}

// The bound the reader and the editor share: a list fits with memory up to
// maxlevellistmemory and as many levels as that memory holds at 1 x 1.
TEST(levelfile, listlimitsatthebound)
{
    // most is how many 1 x 1 levels fit in maxlevellistmemory. One level fits at exactly the
    // memory bound but not one byte over, most levels fit but most + 1 do not, and a count of 0 or
    // below never fits.
    const std::int64_t most = maxlevellistmemory / levelmemory(1, 1);
    struct {
        std::int64_t count, memory;
        int fits;
    } const cases[] = {
        {1, maxlevellistmemory, 1}, {1, maxlevellistmemory + 1, 0}, {most, 0, 1},
        {most + 1, 0, 0},           {0, 0, 0},                      {-1, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(levellistfits(c.count, c.memory), c.fits) << c.count << " levels, " << c.memory << " bytes";
    // The largest level the editor makes leaves room for a list of them.
    EXPECT_EQ(levellistfits(2, 2 * levelmemory(maxlevelside, maxlevelside)), 1);
}

TEST(levelfile, writefailureisreported)
{
    // A disk that is full after 100 bytes.
    class fullstream : public plat::memstream {
    public:
        std::size_t write(const void* b, std::size_t n) override
        {
            // The stream takes bytes up to position 100, writes only what fits and marks itself
            // failed on any cut write, so the writer must report 0.
            const std::size_t room = position() >= 100 ? 0 : static_cast<std::size_t>(100 - position());
            if (n > room) setfailed();
            return n > room ? plat::memstream::write(b, room) : plat::memstream::write(b, n);
        }
    } s;
    filllevels();
    EXPECT_EQ(writelevelfile(s), 0);
}

TEST(savescores, changesbytes1to200only)
{
    scratchfile f;
    filltable();
    filllevels();
    bytes old = levelfile();
    old[0] = 0x55;
    f.put(old);
    levelpath = f.name;

    resetscores();
    highscores[0].name = "New Champion";
    highscores[0].score = 123456;
    const auto table = copytable();
    // The listings before and after must be equal, so savescores leaves no extra file of this
    // process behind.
    const auto listing = directory();
    EXPECT_EQ(savescores(), 1);
    EXPECT_EQ(directory(), listing);  // no temporary file left behind

    const bytes now = f.get();
    ASSERT_EQ(now.size(), old.size());
    // Byte 0 keeps 0x55 and the bytes from 201 on keep the levels, while bytes 1 to 200 become
    // exactly the new score block.
    EXPECT_EQ(now[0], 0x55);
    EXPECT_TRUE(std::equal(now.begin() + 201, now.end(), old.begin() + 201));
    EXPECT_NE(bytes(now.begin() + 1, now.begin() + 201), bytes(old.begin() + 1, old.begin() + 201));
    EXPECT_EQ(bytes(now.begin() + 1, now.begin() + 201), scoreblock());

    // The table is refilled with other values, so the read must bring back the saved table.
    filltable();
    plat::memstream s(now);
    ASSERT_EQ(readlevelfile(s), 1);
    expecttable(table);
}

TEST(savescores, leavesotherfilesalone)
{
    scratchfile f;
    filllevels();
    bytes good = levelfile();
    bytes damaged = good;
    damaged.resize(good.size() - 1);
    const bytes text(300, 'x');
    const bytes shortfile = {0, 1, 2};
    // A file one byte short, 300 bytes of text and a 3-byte file are each refused with 0 and left
    // byte for byte as they were.
    for (const bytes& contents : {damaged, text, shortfile}) {
        f.put(contents);
        levelpath = f.name;
        EXPECT_EQ(savescores(), 0);
        EXPECT_EQ(f.get(), contents);
    }
}

// After a KEB import the path may name a level file of other levels: only a
// file that holds the list in memory, whatever its counts of blocks, gets the
// table.
TEST(savescores, onlythefilethatholdsthelistinmemory)
{
    scratchfile f;
    filllevels();
    const bytes file = levelfile();
    f.put(file);
    levelpath = f.name;
    struct change {
        const char* what;
        void (*apply)();
        int holds;
    };
    // Only a different block count still counts as holding the list. Any change to the number of
    // levels, a cell, the size, the start, the target or the time makes savescores refuse and
    // leave the file as written.
    const change changes[] = {
        {"blocks counted anew", [] { levels[1].blocks = 77; }, 1},
        {"a level more", [] { levels.push_back(levels[0]); }, 0},
        {"a level fewer", [] { levels.pop_back(); }, 0},
        {"a cell", [] { levels[1].cells[0][0] = 4; }, 0},
        {"the size", [] { levels[2].cells.push_back(levels[2].cells[0]); }, 0},
        {"the start", [] { levels[0].start[1] = 1; }, 0},
        {"the target", [] { levels[1].target[0] = 0; }, 0},
        {"the time", [] { levels[2].time = 5; }, 0},
    };
    for (const auto& c : changes) {
        // Each change starts from a fresh list that matches the file.
        filllevels();
        c.apply();
        EXPECT_EQ(levelfileholdslist(), c.holds) << c.what;
        EXPECT_EQ(savescores(), c.holds) << c.what;
        if (c.holds == 0) {
            EXPECT_EQ(f.get(), file) << c.what;
        }
    }
}

TEST(savescores, nothingwhenthereisnofile)
{
    // A path into a missing folder fails and must not create the file, and "." names a directory,
    // which also fails.
    levelpath = "no such folder\\no such file.lvl";
    EXPECT_EQ(savescores(), 0);
    EXPECT_EQ(plat::filetype(levelpath), 0);
    levelpath = ".";
    EXPECT_EQ(savescores(), 0);
}
