// The run-time assets: every picture and sound is where the game looks for it,
// has the size and format the layout relies on, and the generators in tools/
// write exactly the committed files again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string sourcedir = VB_SOURCE_DIR;
const std::string datadir = sourcedir + "/runtime/data/";
const std::string toolsdir = std::string(VB_BIN_DIR) + "/../tools/";

std::vector<std::uint8_t> readall(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t be32(const std::vector<std::uint8_t>& b, size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}
std::uint32_t le32(const std::vector<std::uint8_t>& b, size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
int le16(const std::vector<std::uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }

// Width, height, bit depth and colour type from a PNG's header chunk.
struct pnghead {
    int w = 0, h = 0, depth = 0, colourtype = -1;
};

pnghead readpnghead(const std::string& name) {
    std::vector<std::uint8_t> b = readall(datadir + name);
    pnghead p;
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    if (b.size() < 33 || !std::equal(sig, sig + 8, b.begin())) return p;
    if (std::string(b.begin() + 12, b.begin() + 16) != "IHDR") return p;
    p.w = int(be32(b, 16));
    p.h = int(be32(b, 20));
    p.depth = b[24];
    p.colourtype = b[25];
    return p;
}

const char* const piecefiles[] = {"piece vaxo.png",     "piece 1.png",        "piece 2.png",
                                  "piece 3.png",        "piece safe.png",     "piece teleport.png",
                                  "piece wormhole.png"};

TEST(assets, everypictureisan8bitrgbapng) {
    for (const char* name : {"piece vaxo.png", "piece 1.png", "piece 2.png", "piece 3.png", "piece safe.png",
                             "piece teleport.png", "piece wormhole.png", "logo vaxo.png", "logo brisko.png",
                             "star.png", "moon.png", "font.png", "font d.png"}) {
        pnghead p = readpnghead(name);
        EXPECT_GT(p.w, 0) << name;
        EXPECT_GT(p.h, 0) << name;
        EXPECT_EQ(p.depth, 8) << name;
        EXPECT_EQ(p.colourtype, 6) << name;  // RGBA: black must stay black, not turn transparent
    }
}

TEST(assets, piecessharethelayoutsize) {
    pnghead player = readpnghead("piece vaxo.png");
    // The board pitch is the piece size plus one; the editor palette must end
    // above the status bar, which holds for a height of at most 31.
    EXPECT_GE(player.w, 24);
    EXPECT_LE(player.w, 34);
    EXPECT_GE(player.h, 24);
    EXPECT_LE(player.h, 31);
    for (const char* name : piecefiles) {
        pnghead p = readpnghead(name);
        EXPECT_EQ(p.w, player.w) << name;
        EXPECT_EQ(p.h, player.h) << name;
    }
}

TEST(assets, logosfitthetitlescreen) {
    pnghead vaxo = readpnghead("logo vaxo.png");
    EXPECT_EQ(vaxo.w % 3, 0);  // cut into three frames that fly in
    EXPECT_LE(vaxo.h, 80);     // frame centres stand at y 40
    EXPECT_LE(vaxo.w / 2 + 10, 200);  // the half-size copy stays left of the board
    pnghead brisko = readpnghead("logo brisko.png");
    EXPECT_LE(brisko.h, 50);  // from y 60 down to the title text at y 110
    EXPECT_LE(brisko.w, vaxo.w);
    pnghead star = readpnghead("star.png");
    EXPECT_LE(star.w, 9);
    EXPECT_LE(star.h, 9);
    pnghead moon = readpnghead("moon.png");
    EXPECT_LE(moon.w, 160);
    EXPECT_LE(moon.h, 160);
}

TEST(assets, fontpicturesmatchandfitthestatusbar) {
    pnghead pic = readpnghead("font.png"), map = readpnghead("font d.png");
    EXPECT_EQ(pic.w, map.w);
    EXPECT_EQ(pic.h, map.h);
    EXPECT_GE(pic.w, pic.h);  // one row of cells
    // The outline adds 2 to the line height, which must not exceed the piece
    // height so that the status bar keeps its planned height.
    EXPECT_LE(pic.h + 2, readpnghead("piece vaxo.png").h);
    EXPECT_GE(pic.h, 14);
}

struct wavinfo {
    bool ok = false;
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<std::int16_t> samples;
    double seconds() const { return rate ? double(samples.size()) / rate : 0; }
};

wavinfo readwav(const std::string& name) {
    wavinfo w;
    std::vector<std::uint8_t> b = readall(datadir + name);
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return w;
    size_t at = 12;
    bool havefmt = false;
    while (at + 8 <= b.size()) {
        std::string id(b.begin() + at, b.begin() + at + 4);
        size_t len = le32(b, at + 4);
        size_t body = at + 8;
        if (body + len > b.size()) return w;
        if (id == "fmt " && len >= 16) {
            w.format = le16(b, body);
            w.channels = le16(b, body + 2);
            w.rate = int(le32(b, body + 4));
            w.bits = le16(b, body + 14);
            havefmt = true;
        } else if (id == "data" && havefmt) {
            for (size_t i = 0; i + 1 < len; i += 2) w.samples.push_back(std::int16_t(le16(b, body + i)));
            w.ok = true;
        }
        at = body + len + (len & 1);
    }
    return w;
}

TEST(assets, soundsareshortcleanmonopcm) {
    struct limits {
        const char* name;
        double minsec, maxsec;
    };
    const limits table[] = {
        {"snd move.wav", 0.02, 0.05},   // a step can follow every 50 ms
        {"snd fall.wav", 0.3, 1.2},     {"snd teleport.wav", 0.2, 1.0},
        {"snd solved.wav", 0.3, 1.5},   {"snd wormhole.wav", 0.5, 3.0},
        {"snd time.wav", 0.03, 0.07},   // the typewriter tick, about 50 ms
        {"snd life.wav", 0.2, 1.2},     {"snd zoom.wav", 0.7, 0.9},  // one logo flight
        {"snd gameover.wav", 0.5, 2.5}, {"snd levels.wav", 0.8, 3.0},
    };
    for (const limits& l : table) {
        wavinfo w = readwav(l.name);
        ASSERT_TRUE(w.ok) << l.name;
        EXPECT_EQ(w.format, 1) << l.name;
        EXPECT_EQ(w.channels, 1) << l.name;
        EXPECT_TRUE(w.rate == 22050 || w.rate == 44100) << l.name;
        EXPECT_EQ(w.bits, 16) << l.name;
        EXPECT_GE(w.seconds(), l.minsec) << l.name;
        EXPECT_LE(w.seconds(), l.maxsec) << l.name;
        int peak = 0;
        for (std::int16_t s : w.samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 8000) << l.name << " is too quiet";
        EXPECT_LT(peak, 32000) << l.name << " clips";
        // Starts and ends without a click.
        EXPECT_LT(std::abs(int(w.samples.front())), 200) << l.name;
        EXPECT_LT(std::abs(int(w.samples.back())), 200) << l.name;
    }
}

// Runs the generators into a fresh folder and compares every file they write
// with the committed one, byte for byte.
TEST(assets, generatorsreproducethecommittedfiles) {
    fs::path tmp = fs::temp_directory_path() / ("vb-assets-" + std::to_string(::getpid()));
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    std::string out = tmp.string();
    std::string logo = (tmp / "authorlogo_data.cpp").string();
    for (const std::string& cmd : {"\"" + toolsdir + "gen_images\" \"" + out + "\" \"" + logo + "\"",
                                   "\"" + toolsdir + "gen_font\" \"" + out + "\" >/dev/null",
                                   "\"" + toolsdir + "gen_sounds\" \"" + out + "\""}) {
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(tmp)) {
        std::string name = entry.path().filename().string();
        std::string committed = name == "authorlogo_data.cpp" ? sourcedir + "/game/" + name : datadir + name;
        EXPECT_TRUE(readall(entry.path().string()) == readall(committed)) << name << " differs from " << committed;
        compared++;
    }
    EXPECT_EQ(compared, 7 + 4 + 2 + 10 + 1);  // pieces, logos/star/moon, font, sounds, author logo
    fs::remove_all(tmp);
}

}  // namespace
