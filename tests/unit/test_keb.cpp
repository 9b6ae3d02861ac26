// KEB files: the lines written for levels, and the levels read from lines.
#include "keb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "level.h"
#include "../levelrows.h"
#include "platform/files.h"

namespace {

const std::string holes(144, '0');
const std::string emptyline = "0101" + holes;

// A line: the start fields, then 144 holes with the given cells set, each
// as (x, y, digit).
struct cellset {
    int x, y;
    char digit;
};
std::string line(const std::string& startfields, const std::vector<cellset>& cells = {}) {
    std::string l = startfields + holes;
    for (const cellset& c : cells) l[static_cast<std::size_t>(4 + 12 * c.x + c.y)] = c.digit;
    return l;
}

tlevel sized(int w, int h, int sx = 0, int sy = 0) {
    tlevel l;
    l.cells.assign(static_cast<std::size_t>(w), std::vector<int>(static_cast<std::size_t>(h), CELL_HOLE));
    l.start[0] = sx;
    l.start[1] = sy;
    return l;
}

tlevel with(tlevel l, const std::vector<std::pair<std::pair<int, int>, int>>& cells) {
    for (const auto& [at, code] : cells) l.cells[static_cast<std::size_t>(at.first)][static_cast<std::size_t>(at.second)] = code;
    return l;
}

std::string written(const std::vector<tlevel>& list, int locked) {
    plat::memstream s;
    writekeb(s, list, locked);
    return {s.bytes().begin(), s.bytes().end()};
}

// The file's lines without their CR LF; a line lacking it fails the test.
std::vector<std::string> splitlines(const std::string& file) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < file.size()) {
        const std::size_t end = file.find("\r\n", from);
        if (end == std::string::npos) {
            ADD_FAILURE() << "a line without CR LF at " << from;
            break;
        }
        lines.push_back(file.substr(from, end - from));
        from = end + 2;
    }
    return lines;
}

// ---------------------------------------------------------------- writing

struct writecase {
    const char* name;
    std::vector<tlevel> list;
    int locked;
    std::vector<std::string> first;  // the first lines; every later one is emptyline
};

void PrintTo(const writecase& c, std::ostream* os) { *os << c.name; }

class writing : public ::testing::TestWithParam<writecase> {};

TEST_P(writing, givestwentylinesofstartandcells) {
    const writecase& c = GetParam();
    const std::vector<std::string> lines = splitlines(written(c.list, c.locked));
    ASSERT_EQ(lines.size(), 20u);
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const std::string& expected = j < c.first.size() ? c.first[j] : emptyline;
        EXPECT_EQ(lines[j], expected) << "line " << j;
    }
}

INSTANTIATE_TEST_SUITE_P(
    cases, writing,
    ::testing::Values(
        writecase{"startthreefive", {sized(12, 12, 3, 5)}, 0, {line("0406")}},
        writecase{"starteleveneleven", {sized(12, 12, 11, 11)}, 0, {line("1212")}},
        writecase{"holesatzeroisthemissinglevelsline", {sized(12, 12)}, 0, {emptyline}},
        // A start beyond the twelfth cell of a larger level is written "12",
        // and the level is cut to its top-left 12 x 12 cells.
        writecase{"largerlevelcut",
                  {with(sized(20, 15, 12, 30), {{{11, 11}, 2}, {{12, 0}, 3}, {{0, 12}, 3}})},
                  0,
                  {line("1212", {{11, 11, '2'}})}},
        // Starts only a file can give stay two characters wide.
        writecase{"startminuselevenandminusone", {sized(12, 12, -11, -1)}, 0, {line("-900")}},
        writecase{"extremestarts", {sized(12, 12, INT_MAX, INT_MIN)}, 0, {line("12-9")}},
        writecase{"startminusten", {sized(12, 12, -10, -2)}, 0, {line("-9-1")}},
        // Every cell code, with a wormhole as a safe block and unknown codes as holes.
        writecase{"cellmapping",
                  {with(sized(12, 12),
                        {{{0, 0}, 0}, {{0, 1}, 1}, {{0, 2}, 2}, {{0, 3}, 3}, {{0, 4}, 4}, {{0, 5}, 32},
                         {{0, 6}, 64}, {{0, 7}, 5}, {{0, 8}, 7}, {{0, 9}, -1}, {{1, 0}, 128}, {{3, 2}, 1}})},
                  0,
                  {line("0101", {{0, 1, '1'}, {0, 2, '2'}, {0, 3, '3'}, {0, 4, '4'}, {0, 5, '5'}, {0, 6, '4'},
                                 {3, 2, '1'}})}},
        // Cells outside a smaller level are holes.
        writecase{"smallerlevel", {makelevel({"S2", "T3", "1W"}, 30, 1, 2)}, 0,
                  {line("0203", {{0, 0, '4'}, {1, 0, '2'}, {0, 1, '5'}, {1, 1, '3'}, {0, 2, '1'}, {1, 2, '4'}})}},
        writecase{"sevenlevelsthenthirteenempty",
                  std::vector<tlevel>(7, sized(12, 12, 1, 0)),
                  0,
                  std::vector<std::string>(7, line("0201"))},
        writecase{"emptylist", {}, 0, {}},
        // Locked: the marker ends the first line alone.
        writecase{"locked", {sized(12, 12, 3, 5), sized(12, 12, 3, 5)}, 1, {line("0406") + "\xFF", line("0406")}},
        writecase{"lockedemptylist", {}, 1, {emptyline + "\xFF"}}),
    [](const ::testing::TestParamInfo<writecase>& info) { return info.param.name; });

TEST(writing, readsthelistonly) {
    std::vector<tlevel> list = {makelevel({"1W", "T2"}, 17, 1, 1, 0, 1)};
    const std::vector<tlevel> before = list;
    written(list, 1);
    EXPECT_EQ(list[0].cells, before[0].cells);
    EXPECT_EQ(list[0].time, 17);
    EXPECT_EQ(list[0].target[1], 1);
}

// ---------------------------------------------------------------- reading

// What one level must be after reading. cells: the 144 digits column by
// column, as a line holds them ("" when the level has no cells of its own and
// keeps a size of w x h holes).
struct levelcheck {
    std::size_t index;
    int sx, sy;
    int tx, ty;
    std::string cells;
    int w = 12, h = 12;
};

struct readcase {
    const char* name;
    std::string file;
    std::vector<tlevel> list;  // before
    std::vector<levelcheck> checks;
    std::size_t size = 20;     // of the list afterwards
};

// The cell digits of a level as a line writes them, or "" for a level of
// holes only.
std::string digitsof(const tlevel& level) {
    std::string d;
    bool any = false;
    for (const auto& column : level.cells)
        for (int code : column) {
            d += code == 0 ? '0' : code == CELL_TELEPORTER ? '5' : static_cast<char>('0' + code);
            any = any || code != 0;
        }
    return any ? d : "";
}

void PrintTo(const readcase& c, std::ostream* os) { *os << c.name; }

class reading : public ::testing::TestWithParam<readcase> {};

TEST_P(reading, setsstartcellsandtarget) {
    const readcase& c = GetParam();
    std::vector<tlevel> list = c.list;
    plat::memstream s(c.file.data(), c.file.size());
    readkeb(s, list, 1);
    ASSERT_EQ(list.size(), c.size);
    for (const levelcheck& check : c.checks) {
        SCOPED_TRACE("level " + std::to_string(check.index));
        const tlevel& l = list[check.index];
        EXPECT_EQ(l.start[0], check.sx);
        EXPECT_EQ(l.start[1], check.sy);
        EXPECT_EQ(l.target[0], check.tx);
        EXPECT_EQ(l.target[1], check.ty);
        EXPECT_EQ(l.time, 60);
        EXPECT_EQ(l.width(), check.w);
        EXPECT_EQ(l.height(), check.h);
        EXPECT_EQ(digitsof(l), check.cells);
    }
}

const std::string good = line("0406", {{0, 0, '1'}, {0, 1, '2'}, {2, 3, '4'}, {5, 5, '4'}, {7, 1, '5'}, {11, 11, '3'}});

INSTANTIATE_TEST_SUITE_P(
    cases, reading,
    ::testing::Values(
        // The first "4" in column order is the target; the later one is not.
        readcase{"goodline", good + "\r\n", {tlevel()}, {{0, 3, 5, 2, 3, good.substr(4)}, {1, 0, 0, 0, 0, ""}}},
        readcase{"lockmarkerisignored", good + "\xFF\r\n" + good + "\r\n", {tlevel()},
                 {{0, 3, 5, 2, 3, good.substr(4)}, {1, 3, 5, 2, 3, good.substr(4)}}},
        readcase{"crinsidealineisdropped", good.substr(0, 2) + "\r" + good.substr(2, 50) + "\r\r" + good.substr(52),
                 {tlevel()}, {{0, 3, 5, 2, 3, good.substr(4)}}},
        readcase{"nulendsaline", good.substr(0, 60) + std::string(1, '\0') + good, {tlevel()},
                 {{0, 3, 5, 2, 3, good.substr(4, 56) + std::string(88, '0')}, {1, 3, 5, 2, 3, good.substr(4)}}},
        readcase{"lfonlylines", good + "\n" + good + "\n" + good, {tlevel()},
                 {{0, 3, 5, 2, 3, good.substr(4)}, {1, 3, 5, 2, 3, good.substr(4)}, {2, 3, 5, 2, 3, good.substr(4)}}},
        // Characters past the 148th, the marker's place included, do nothing.
        readcase{"longlinekeepsits148", good + std::string(5000, '4') + "\n" + good, {tlevel()},
                 {{0, 3, 5, 2, 3, good.substr(4)}, {1, 3, 5, 2, 3, good.substr(4)}}},
        readcase{"noteleporttargetwithoutasafeblock", line("0101", {{3, 3, '5'}}), {tlevel()},
                 {{0, 0, 0, 0, 0, line("0101", {{3, 3, '5'}}).substr(4)}}},
        // An empty line or one of up to four characters keeps the old size.
        readcase{"emptylinekeepsthesize", "\r\n" + good, {sized(5, 3, 2, 2)},
                 {{0, 0, 0, 0, 0, "", 5, 3}, {1, 3, 5, 2, 3, good.substr(4)}}},
        readcase{"onecharactersetsthestartonly", "5\n0302", {sized(5, 3, 2, 2), sized(7, 2)},
                 {{0, 4, -1, 0, 0, "", 5, 3}, {1, 2, 1, 0, 0, "", 7, 2}}},
        // Starts are read as numbers and not clamped.
        readcase{"startsunclamped", " 5-3" + holes + "\n$A%1\n9900\nxy", {tlevel()},
                 {{0, 4, -4, 0, 0, ""}, {1, 9, 0, 0, 0, ""}, {2, 98, -1, 0, 0, ""}, {3, -1, -1, 0, 0, ""}}},
        // A line of 100 characters: 96 cells from the file, holes after them.
        readcase{"shortline", "0101" + std::string(96, '2'), {tlevel()},
                 {{0, 0, 0, 0, 0, std::string(96, '2') + std::string(48, '0')}}},
        readcase{"unknowndigitsareholes", line("0101", {{0, 0, '7'}, {0, 1, ' '}, {0, 2, '9'}, {0, 3, 'x'}, {0, 4, '3'}}),
                 {tlevel()}, {{0, 0, 0, 0, 0, line("0101", {{0, 4, '3'}}).substr(4)}}},
        // Five lines into three levels: twenty, fifteen of them holes.
        readcase{"fivelinesintothree", good + "\n" + good + "\n" + good + "\n" + good + "\n" + good + "\n",
                 {sized(3, 3), sized(4, 4), sized(5, 5)},
                 {{4, 3, 5, 2, 3, good.substr(4)}, {5, 0, 0, 0, 0, ""}, {19, 0, 0, 0, 0, ""}}},
        readcase{"twentyfivekeepthelastfive", good, std::vector<tlevel>(25, sized(2, 3, 1, 1)),
                 {{0, 3, 5, 2, 3, good.substr(4)}, {19, 0, 0, 0, 0, "", 2, 3}, {20, 1, 1, 0, 0, "", 2, 3},
                  {24, 1, 1, 0, 0, "", 2, 3}},
                 25},
        readcase{"emptylist", "", {}, {{0, 0, 0, 0, 0, ""}, {19, 0, 0, 0, 0, ""}}}),
    [](const ::testing::TestParamInfo<readcase>& info) { return info.param.name; });

TEST(reading, countsblocksandteleportersastheoptionsays) {
    const std::string file = line("0101", {{0, 0, '1'}, {0, 1, '3'}, {1, 0, '5'}, {1, 1, '5'}, {2, 2, '4'}});
    for (int teleporters : {0, 1}) {
        std::vector<tlevel> list(1);
        plat::memstream s(file.data(), file.size());
        readkeb(s, list, teleporters);
        EXPECT_EQ(list[0].blocks, teleporters != 0 ? 4 : 2);
        EXPECT_EQ(list[19].blocks, 0);
    }
}

// A teleporter level goes out and comes back with its target on its first
// safe block in column order, its wormhole as a safe block and the time 60;
// locked and unlocked files read alike.
TEST(roundtrip, givesthelevelsthefileformatcanhold) {
    const std::vector<tlevel> list = {makelevel({"1..S", "T2W.", "..S3"}, 25, 3, 2, 1, 1),
                                      makelevel({"TT", "11"}, 0, 1, 0, 1, 1)};
    for (int locked : {0, 1}) {
        const std::string file = written(list, locked);
        std::vector<tlevel> back(1);
        plat::memstream s(file.data(), file.size());
        readkeb(s, back, 1);
        ASSERT_EQ(back.size(), 20u);
        const tlevel expected0 =
            makelevel({"1..S........", "T2S.........", "..S3........", "............", "............",
                       "............", "............", "............", "............", "............",
                       "............", "............"},
                      60, 3, 2, 2, 1);
        EXPECT_EQ(back[0].cells, expected0.cells);
        EXPECT_EQ(back[0].start[0], 3);
        EXPECT_EQ(back[0].start[1], 2);
        EXPECT_EQ(back[0].target[0], 2);  // column 2 comes before column 3
        EXPECT_EQ(back[0].target[1], 1);
        EXPECT_EQ(back[0].time, 60);
        EXPECT_EQ(back[1].target[0], 0);
        EXPECT_EQ(back[1].target[1], 0);
        EXPECT_EQ(back[1].blocks, 4);
    }
}

}  // namespace
