#include "levelfile.h"

#include "encoding.h"
#include "game.h"
#include "level.h"

#include <platform/core.h>
#include <platform/files.h>

#include <algorithm>
#include <cstdint>
#include <vector>

std::array<tscorelist, scorecount> highscores;
std::array<std::string, scorecount> defaultnames = {
    "Halvek", "Drovel Kint", "Quazzle Mop", "Blorvane", "Zekkit",
    "Mundrel", "zoWUmp", "Gorvel", "Gnaaarbulon", "Pelk",
};
std::string levelpath = "levels\\Default.lvl";
std::string kebpath = "levels\\";
int scoretablegeneration = 0;

namespace {

// The shortest level record: eight one-byte varints and one byte of cells.
constexpr std::int64_t minrecordsize = 9;

int draw(double range)
{
    return static_cast<int>(plat::rnd(0.0, range));
}

// Reads a whole level file without touching the program's state: the raw
// high-score block and the levels. Gives 0 when the file cannot be a level
// file: no levels, more levels than its bytes could hold, a record that
// cannot be a level, or levels that would take more than maxlevellistmemory.
int parselevelfile(plat::stream& s, std::uint8_t (&block)[scoreblocksize], std::vector<tlevel>& out)
{
    s.readbyte();
    std::fill(std::begin(block), std::end(block), 0);
    s.read(block, scoreblocksize);
    const int n = readvarint(s);
    if (n > s.remaining() / minrecordsize || !levellistfits(n, 0)) return 0;
    out.clear();
    out.reserve(static_cast<std::size_t>(n));
    std::int64_t memory = 0;
    for (int i = 0; i < n; ++i) {
        out.emplace_back();
        if (!out.back().read(s)) return 0;
        memory += levelmemory(out.back().width(), out.back().height());
        if (!levellistfits(n, memory)) return 0;
    }
    return 1;
}

// The bytes of the file at levelpath, when it is a level file that holds the
// levels in memory; the count of blocks is not compared, as it changes in
// memory whenever a level is counted anew.
bool readlistfile(std::vector<std::uint8_t>& bytes)
{
    if (plat::filetype(levelpath) != 1) return false;
    if (!plat::readwholefile(levelpath, bytes, maxlevelfilesize)) return false;
    plat::memstream check(bytes);
    std::uint8_t block[scoreblocksize];
    std::vector<tlevel> parsed;
    if (!parselevelfile(check, block, parsed)) return false;
    return std::equal(parsed.begin(), parsed.end(), levels.begin(), levels.end(), samelevel);
}

}  // namespace

// Roughly: the level, its column array and each column with its allocation.
std::int64_t levelmemory(std::int64_t w, std::int64_t h)
{
    return static_cast<std::int64_t>(sizeof(tlevel)) + 16 + w * 64 + w * h * 4;
}

std::int64_t levellistmemory(const std::vector<tlevel>& list)
{
    std::int64_t memory = 0;
    for (const tlevel& level : list) memory += levelmemory(level.width(), level.height());
    return memory;
}

// Every level takes at least the memory of a 1 x 1 level, which bounds the
// count before a single level is read.
int levellistfits(std::int64_t count, std::int64_t memory)
{
    return count >= 1 && count <= maxlevellistmemory / levelmemory(1, 1) && memory <= maxlevellistmemory ? 1 : 0;
}

void resetscores()
{
    ++scoretablegeneration;
    for (int i = 0; i < scorecount; ++i) {
        highscores[i].score = (10 - i) * 100 + 500;
        highscores[i].name = defaultnames[draw(10.0)];
    }
}

void scramblescores(int pad)
{
    plat::seedrnd(scrambleseed);
    for (auto& entry : highscores) {
        std::string& name = entry.name;
        if (pad == 1 && name.size() < scorenamelength) name.resize(scorenamelength, '\0');
        // Always 16 name draws, as many as the file holds name bytes: a longer
        // name in memory must not shift the draws of the score and of every
        // later entry. Characters past the 16th are never stored and stay.
        for (std::size_t j = 0; j < scorenamelength; ++j) {
            const int d = draw(scramblenamerange);
            if (j < name.size())
                name[j] = static_cast<char>(static_cast<unsigned char>(name[j]) ^ static_cast<unsigned>(d));
        }
        const int d = draw(scramblescorerange);
        entry.score = static_cast<int>(static_cast<std::uint32_t>(entry.score) ^ static_cast<std::uint32_t>(d));
        if (pad == 0) {
            const auto end = name.find('\0');
            if (end != std::string::npos) name.resize(end);
        }
    }
    plat::seedrnd(plat::millisecs());
}

void writescores(plat::stream& s)
{
    scramblescores(1);
    for (const auto& entry : highscores) {
        s.writestring(entry.name.substr(0, scorenamelength));
        s.writeint(entry.score);
    }
    scramblescores(0);
}

void readscores(plat::stream& s)
{
    ++scoretablegeneration;
    for (auto& entry : highscores) {
        entry.name = s.readstring(scorenamelength);
        entry.score = s.readint();
    }
    scramblescores(0);
}

int writelevelfile(plat::stream& s)
{
    // Assembled in memory and handed over in one write: a file stream is much
    // slower a byte at a time.
    plat::memstream file;
    file.writebyte(0);
    writescores(file);
    writevarint(file, static_cast<int>(levels.size()));
    for (auto& level : levels) level.write(file);
    const auto& b = file.bytes();
    if (s.write(b.data(), b.size()) != b.size()) return 0;
    return s.failed() ? 0 : 1;
}

int readlevelfile(plat::stream& s)
{
    // The rest of the stream, up to the largest level file, is read at once
    // and parsed in memory; afterwards the stream stands right after the level
    // file, where a caller may go on reading.
    const std::int64_t startpos = s.position();
    const std::int64_t avail = std::min(s.remaining(), maxlevelfilesize);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(std::max<std::int64_t>(avail, 0)));
    data.resize(s.read(data.data(), data.size()));
    plat::memstream in(std::move(data));

    std::uint8_t block[scoreblocksize];
    std::vector<tlevel> parsed;
    if (!parselevelfile(in, block, parsed)) return 0;
    if (!s.seek(startpos + in.position())) return 0;

    plat::memstream scores(block, sizeof block);
    readscores(scores);
    levels = std::move(parsed);
    const int last = static_cast<int>(levels.size()) - 1;
    game.level = std::clamp(game.level, 0, last);
    playerpos[0] = levels[game.level].start[0];
    playerpos[1] = levels[game.level].start[1];
    return 1;
}

int levelfileholdslist()
{
    std::vector<std::uint8_t> bytes;
    return readlistfile(bytes) ? 1 : 0;
}

int savescores()
{
    std::vector<std::uint8_t> bytes;
    if (!readlistfile(bytes)) return 0;

    plat::memstream table;
    writescores(table);
    std::copy(table.bytes().begin(), table.bytes().end(), bytes.begin() + 1);

    plat::atomicfile file(levelpath);
    if (!file.out()) return -1;
    file.out()->write(bytes.data(), bytes.size());
    return file.commit() ? 1 : -1;
}
