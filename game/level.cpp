/*
 * Holds the level list and the board of one level as columns of cell codes, and writes and reads a
 * level's record. write stores the time, start, target, a fresh block count and the size as
 * varints. It then stores each cell's 3-bit field, column by column, eight fields to a 24-bit
 * group. read checks the size against the stream before it changes anything, takes the fields back
 * in the same order, and then calls centreboard.
 */
#include "level.h"

#include "board.h"
#include "encoding.h"
#include "game.h"
#include "menus.h"

#include <platform/files.h>

#include <algorithm>

// Starts with one level of 12 by 12 holes, so the list is never empty.
std::vector<tlevel> levels(1);
int playerpos[2] = {0, 0};

namespace {

// Codes 32 and 64 do not fit a 3-bit field; they travel as 5 and 6.
int packcode(int code)
{
    if (code == CELL_TELEPORTER) return 5;
    if (code == CELL_WORMHOLE) return 6;
    // Codes 0 to 4 travel as themselves in 3 bits.
    return code & 7;
}

int unpackcode(int code)
{
    if (code == 5) return CELL_TELEPORTER;
    if (code == 6) return CELL_WORMHOLE;
    // Fields 0 to 4 come back as the same codes.
    return code;
}

}  // namespace

int pieceindex(int code)
{
    switch (code) {
    case 1:
    case 2:
    case 3:
    case CELL_SAFE:
        // Block codes 1 to 3 and the safe code 4 map to 0 to 3.
        return code - 1;
    case CELL_TELEPORTER:
        return 4;
    case CELL_WORMHOLE:
        return 5;
    default:
        return -1;
    }
}

tlevel::tlevel() : cells(12, std::vector<int>(12, CELL_HOLE)) {}

void tlevel::copyfrom(const tlevel& src)
{
    blocks = src.blocks;
    time = src.time;
    start[0] = src.start[0];
    start[1] = src.start[1];
    target[0] = src.target[0];
    target[1] = src.target[1];
    cells = src.cells;
    centreboard();
}

// The size stays; only the contents return to a blank level of 60 seconds.
void tlevel::clear()
{
    start[0] = start[1] = 0;
    target[0] = target[1] = 0;
    time = 60;
    blocks = 0;
    for (auto& column : cells)
        for (auto& cell : column) cell = CELL_HOLE;
}

void tlevel::countblocks()
{
    countblocks(optionon(OPT_TELEPORTERS));
}

void tlevel::countblocks(int teleporters)
{
    int count = 0;
    for (const auto& column : cells)
        for (int cell : column)
            if (isblock(cell) || (teleporters != 0 && cell == CELL_TELEPORTER)) ++count;
    blocks = count;
}

void tlevel::write(plat::stream& s)
{
    writevarint(s, time);
    writevarint(s, start[0]);
    writevarint(s, start[1]);
    writevarint(s, target[0]);
    writevarint(s, target[1]);
    // The blocks are recounted with the current teleporter option, so the record holds a count
    // that matches its cells.
    countblocks();
    writevarint(s, blocks);
    const int w = width();
    const int h = height();
    writevarint(s, w);
    writevarint(s, h);
    // The fields go to the packer eight at a time (24 bits): the same bits in
    // the same order as one field after another, in fewer calls.
    tbitpacker packer;
    std::uint32_t group = 0;
    int grouped = 0;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            // The k-th field of a group sits at bits 3k to 3k+2. For example, the third cell of a
            // group, with grouped at 2, is shifted by 6.
            group |= static_cast<std::uint32_t>(packcode(cells[x][y])) << (3 * grouped);
            if (++grouped == 8) {
                packer.writebits(s, static_cast<int>(group), 24);
                group = 0;
                grouped = 0;
            }
        }
    // A 5 by 5 level has 25 cells: three full groups of 24 bits, then one field of 3 bits.
    if (grouped > 0) packer.writebits(s, static_cast<int>(group), 3 * grouped);
    packer.flush(s);
}

int tlevel::read(plat::stream& s)
{
    const int newtime = readvarint(s);
    const int sx = readvarint(s);
    const int sy = readvarint(s);
    const int tx = readvarint(s);
    const int ty = readvarint(s);
    const int newblocks = readvarint(s);
    const int w = readvarint(s);
    const int h = readvarint(s);
    if (w < 1 || h < 1) return 0;
    const std::int64_t count = static_cast<std::int64_t>(w) * h;
    if (count > maxlevelcells) return 0;
    // Three bits per cell are rounded up to whole bytes. A 12 by 12 level needs (432 + 7) / 8 = 54
    // bytes.
    if ((count * 3 + 7) / 8 > s.remaining()) return 0;

    // From here on nothing can fail. The columns are reused where they fit.
    time = newtime;
    start[0] = sx;
    start[1] = sy;
    target[0] = tx;
    target[1] = ty;
    blocks = newblocks;
    // A level read from a file keeps no more memory than its own size needs:
    // a new level's twelve columns would otherwise stay allocated behind a
    // smaller record.
    cells.resize(w);
    if (cells.capacity() > cells.size()) cells.shrink_to_fit();
    tbitpacker packer;
    packer.beginread();
    std::uint32_t group = 0;
    int grouped = 0;  // fields still waiting in group
    std::int64_t left = count;
    for (int x = 0; x < w; ++x) {
        std::vector<int>& column = cells[x];
        column.resize(h);
        if (column.capacity() > column.size()) column.shrink_to_fit();
        for (int y = 0; y < h; ++y) {
            if (grouped == 0) {
                // Each group holds up to eight fields, and the last one holds only those left. For
                // 25 cells the reads take 24, 24, 24 and 3 bits, matching write.
                grouped = static_cast<int>(std::min<std::int64_t>(left, 8));
                left -= grouped;
                group = static_cast<std::uint32_t>(packer.readbits(s, 3 * grouped));
            }
            // The lowest three bits are the next cell, in the order write put them in.
            column[y] = unpackcode(static_cast<int>(group & 7));
            group >>= 3;
            --grouped;
        }
    }
    centreboard();
    return 1;
}

tlevel& currentlevel()
{
    return levels[static_cast<std::size_t>(game.level)];
}

bool samelevel(const tlevel& a, const tlevel& b)
{
    return a.cells == b.cells && a.time == b.time && a.start[0] == b.start[0] && a.start[1] == b.start[1] &&
           a.target[0] == b.target[0] && a.target[1] == b.target[1];
}

void copylevel(tlevel& dest, const tlevel& src)
{
    dest.copyfrom(src);
    playerpos[0] = src.start[0];
    playerpos[1] = src.start[1];
}
