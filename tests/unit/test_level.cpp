/*
 * Tests the level record. write puts a head before the cells, packed as three-bit fields column by
 * column. read rebuilds a level from such a record and refuses any record no level could have.
 * Copying, clearing and block counting are tested on the level's fields. The helpers run on memory
 * streams, so reads and writes meet the same bytes a file would hold. Block counting reads the
 * teleporter toggle of the global main menu and copylevel writes the global player position, so
 * the tests that depend on them set those globals first.
 */
#include "level.h"

#include "app.h"
#include "menubar.h"

#include <platform/files.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using bytes = std::vector<std::uint8_t>;

// Takes a non-const level because write recounts the blocks into it, as a later test shows.
bytes record(tlevel& level)
{
    plat::memstream s;
    level.write(s);
    return s.bytes();
}

// cells is indexed [x][y]: w columns of h cells, all 0, while the other fields keep a new level's
// values.
tlevel sized(int w, int h)
{
    tlevel level;
    level.cells.assign(w, std::vector<int>(h, 0));
    return level;
}

// Compares every saved field; width and height follow from cells.
void expectsame(const tlevel& a, const tlevel& b)
{
    EXPECT_EQ(a.cells, b.cells);
    EXPECT_EQ(a.blocks, b.blocks);
    EXPECT_EQ(a.time, b.time);
    EXPECT_EQ(a.start[0], b.start[0]);
    EXPECT_EQ(a.start[1], b.start[1]);
    EXPECT_EQ(a.target[0], b.target[0]);
    EXPECT_EQ(a.target[1], b.target[1]);
}

// Checks or unchecks the menu item that makes teleporters count as blocks.
void setteleporteroption(int on)
{
    // The global menu bar is built only when item 15 is missing, so later calls just change the
    // item's state. ASSERT_EQ here ends only this helper on failure.
    if (mainmenu.indexof(15) < 0) {
        mainmenu = createmenubar("&Spiel", nullptr, 50, 0, 0, 0);
        mainmenu.additem("Teleporter", 15, MENU_TOGGLE, 0, 0);
    }
    mainmenu.setstate(15, on ? MENUSTATE_CHECKED : 0);
    ASSERT_EQ(mainmenu.getstate(15), on ? MENUSTATE_CHECKED : 0);
}

}  // namespace

TEST(level, newlevelwritesthe62byterecordandreadsitback)
{
    tlevel level;
    // A new 12 x 12 level writes 62 bytes. Its 144 cells at three bits each are 432 bits, or 54
    // bytes, after an eight-byte head, and all cells are 0, so the tail is zero.
    bytes expected = {0x3C, 0, 0, 0, 0, 0, 0x0C, 0x0C};
    expected.resize(62, 0);
    EXPECT_EQ(record(level), expected);

    // Starting from another size and time shows that read replaces every field, not just the
    // cells.
    tlevel back = sized(3, 4);
    back.time = 7;
    plat::memstream s(expected);
    EXPECT_EQ(back.read(s), 1);
    expectsame(back, tlevel());
    EXPECT_EQ(back.width(), 12);
    EXPECT_EQ(back.height(), 12);
    // The reader takes exactly the 62 bytes.
    EXPECT_TRUE(s.eof());
}

TEST(level, onebyonelevelwithablock)
{
    tlevel level = sized(1, 1);
    level.cells[0][0] = 2;
    // One cell needs three bits, so the record is one byte longer than its head.
    EXPECT_EQ(record(level), (bytes{0x3C, 0, 0, 0, 0, 1, 1, 1, 0x02}));
}

TEST(level, cellsarepackedcolumnbycolumn)
{
    // Cell (x, y) is field x * H + y: column 0 holds 1, 2, 3, column 1 holds 4, 5(32), 6(64).
    tlevel level = sized(2, 3);
    level.cells[0] = {1, 2, 3};
    level.cells[1] = {4, CELL_TELEPORTER, CELL_WORMHOLE};
    level.time = 0;
    const bytes b = record(level);
    // Six fields of three bits are 18 bits, which round up to three bytes after the eight-byte
    // head.
    ASSERT_EQ(b.size(), 8u + 3u);  // 18 bits
    // fields 1,2,3,4,5,6 -> bits 001 010 011 100 101 110 (lsb first)
    EXPECT_EQ(b[8], 0xD1);
    EXPECT_EQ(b[9], 0x58);
    EXPECT_EQ(b[10], 0x03);
}

TEST(level, cellcodetranslations)
{
    struct codecase {
        int stored, readback;
    };
    // Each stored code is written and read back. Codes 5 and 6 come back as the teleporter and
    // wormhole codes, 33 and 65 come back as 1, and 8 comes back as 0, while 0 to 4, 7 and the two
    // special codes stay unchanged.
    const codecase cases[] = {
        {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {CELL_TELEPORTER, CELL_TELEPORTER},
        {CELL_WORMHOLE, CELL_WORMHOLE}, {7, 7}, {5, CELL_TELEPORTER}, {6, CELL_WORMHOLE},
        {33, 1}, {65, 1}, {8, 0},
    };
    for (const auto& c : cases) {
        tlevel level = sized(1, 1);
        level.cells[0][0] = c.stored;
        plat::memstream s;
        level.write(s);
        // The stream is rewound because writing leaves the position at the end.
        s.seek(0);
        tlevel back;
        ASSERT_EQ(back.read(s), 1);
        EXPECT_EQ(back.cells[0][0], c.readback) << "code " << c.stored;
    }
}

TEST(level, negativestartandtargetroundtrip)
{
    tlevel level = sized(2, 2);
    // Negative coordinates and a target of 300 must survive the round trip, and head pins the
    // first bytes of the record.
    level.start[0] = level.start[1] = -1;
    level.target[0] = -5;
    level.target[1] = 300;
    level.time = 0;
    const bytes b = record(level);
    const bytes head = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
    ASSERT_GE(b.size(), head.size());
    EXPECT_EQ(bytes(b.begin(), b.begin() + head.size()), head);

    plat::memstream s(b);
    tlevel back;
    ASSERT_EQ(back.read(s), 1);
    expectsame(back, level);
}

TEST(level, recordsfollowoneanother)
{
    // Records have no separator, so each read must stop at the end of its record; after the second
    // record nothing is left.
    tlevel a = sized(3, 1);
    a.cells[2][0] = CELL_SAFE;
    tlevel b = sized(1, 2);
    b.cells[0][1] = 7;
    b.time = 12345;
    plat::memstream s;
    a.write(s);
    b.write(s);
    s.seek(0);
    tlevel ra, rb;
    ASSERT_EQ(ra.read(s), 1);
    ASSERT_EQ(rb.read(s), 1);
    expectsame(ra, a);
    expectsame(rb, b);
    EXPECT_TRUE(s.eof());
}

TEST(level, copyfrombetweensizesmakesanindependentcopy)
{
    // The destination starts with another shape, and copyfrom takes the source's 20 x 15 shape
    // along with every field.
    tlevel src = sized(20, 15);
    src.cells[19][14] = 3;
    src.blocks = 9;
    src.time = 0;
    src.start[0] = 4;
    src.start[1] = -1;
    src.target[0] = 7;
    src.target[1] = 8;
    tlevel dest = sized(5, 30);
    dest.copyfrom(src);
    expectsame(dest, src);
    EXPECT_EQ(dest.width(), 20);
    for (const auto& column : dest.cells) EXPECT_EQ(column.size(), 15u);

    // Writing to either level afterwards leaves the other alone, so the two do not share cells.
    dest.cells[19][14] = 0;
    EXPECT_EQ(src.cells[19][14], 3);
    src.cells[0][0] = 4;
    EXPECT_EQ(dest.cells[0][0], 0);

    // Copying a smaller level shrinks the destination as well.
    tlevel small = sized(1, 1);
    dest.copyfrom(small);
    EXPECT_EQ(dest.width(), 1);
    EXPECT_EQ(dest.height(), 1);
}

TEST(level, copylevelputstheplayeronthestart)
{
    tlevel src = sized(4, 4);
    src.start[0] = 3;
    src.start[1] = -1;
    tlevel dest;
    // The player starts elsewhere, so the test shows that copylevel sets the position from
    // src.start, -1 included.
    playerpos[0] = playerpos[1] = 9;
    copylevel(dest, src);
    expectsame(dest, src);
    EXPECT_EQ(playerpos[0], 3);
    EXPECT_EQ(playerpos[1], -1);
}

TEST(level, clearkeepsthesize)
{
    tlevel level = sized(20, 15);
    level.cells[3][4] = 2;
    level.time = 0;
    level.blocks = 4;
    level.start[0] = 5;
    level.target[1] = 6;
    // clear zeroes the cells and returns time, blocks, start and target to a new level's values,
    // while the 20 x 15 size stays.
    level.clear();
    expectsame(level, sized(20, 15));
}

TEST(level, countblocksfollowstheteleporteroption)
{
    tlevel level;
    // A new level is 12 x 12, so cells [0..7][0] exist.
    level.cells[0][0] = 1;
    level.cells[1][0] = 2;
    level.cells[2][0] = 3;
    level.cells[3][0] = CELL_TELEPORTER;
    level.cells[4][0] = CELL_TELEPORTER;
    level.cells[5][0] = CELL_SAFE;
    level.cells[6][0] = CELL_WORMHOLE;
    level.cells[7][0] = 7;

    // With the toggle on, codes 1, 2 and 3 and both teleporters count, 5 in all, while CELL_SAFE,
    // the wormhole and 7 do not; with it off the count is 3.
    setteleporteroption(1);
    level.countblocks();
    EXPECT_EQ(level.blocks, 5);
    setteleporteroption(0);
    // blocks is a stored result, so changing the toggle alone leaves it as it is until countblocks
    // runs again.
    EXPECT_EQ(level.blocks, 5);  // counted when the count ran
    level.countblocks();
    EXPECT_EQ(level.blocks, 3);
}

TEST(level, readkeepsthestoredblocksandwritecorrectsthem)
{
    tlevel level = sized(2, 2);
    level.cells[0][0] = 1;
    bytes b = record(level);
    // Byte 5 of this record holds the block count, 1 for the one code 1 cell.
    ASSERT_EQ(b[5], 1);
    b[5] = 9;  // a count that disagrees with the cells
    plat::memstream s(b);
    tlevel back;
    ASSERT_EQ(back.read(s), 1);
    EXPECT_EQ(back.blocks, 9);
    // Writing counts the blocks anew from the cells, so both the record and back.blocks become 1
    // again.
    EXPECT_EQ(record(back)[5], 1);
    EXPECT_EQ(back.blocks, 1);
}

TEST(level, readrefusesrecordsthatcannotbealevel)
{
    struct badcase {
        const char* what;
        bytes data;
    };
    const badcase cases[] = {
        {"empty stream", {}},
        {"width 0", {0x3C, 0, 0, 0, 0, 0, 0x00, 0x01, 0x00}},
        {"height 0", {0x3C, 0, 0, 0, 0, 0, 0x01, 0x00, 0x00}},
        {"negative width", {0x3C, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x01, 0x00}},
        {"negative height", {0x3C, 0, 0, 0, 0, 0, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x00}},
        {"cells cut short", {0x3C, 0, 0, 0, 0, 0, 0x03, 0x03, 0x00, 0x00}},  // 9 cells need 4 bytes
        {"more cells than any level", {0x3C, 0, 0, 0, 0, 0, 0x81, 0x02, 0x80, 0x02}},  // 257 x 256
        {"huge sizes", {0x3C, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
    };
    for (const auto& c : cases) {
        // Each read starts from a filled level, so the test can show that a failing read leaves
        // every field as it was.
        tlevel level = sized(2, 3);
        level.cells[1][2] = 3;
        level.time = 17;
        level.blocks = 1;
        level.start[0] = 1;
        const tlevel before = level;
        plat::memstream s(c.data);
        EXPECT_EQ(level.read(s), 0) << c.what;
        expectsame(level, before);
    }
}

// 256 x 256 is accepted, while the 257 x 256 case above is refused.
TEST(level, readacceptsthelargestlevel)
{
    tlevel level = sized(256, 256);
    level.cells[255][255] = CELL_WORMHOLE;
    plat::memstream s;
    level.write(s);
    s.seek(0);
    tlevel back;
    ASSERT_EQ(back.read(s), 1);
    expectsame(back, level);
}

TEST(level, readlevelholdsnosurplusmemory)
{
    // A new level's twelve columns of twelve must not stay allocated behind a
    // smaller record: a file of many small levels would take far more memory
    // than its size suggests.
    plat::memstream s(bytes{0x3C, 0, 0, 0, 0, 0, 1, 1, 0x02});
    tlevel level;
    ASSERT_EQ(level.read(s), 1);
    // After reading a 1 x 1 record, the column vector and its one column each have room for
    // exactly one element.
    EXPECT_EQ(level.cells.capacity(), 1u);
    EXPECT_EQ(level.cells[0].capacity(), 1u);
}
