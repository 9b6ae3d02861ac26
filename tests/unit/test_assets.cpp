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

#include "authorlogo.h"
#include "bitmapfont.h"
#include "platform/audio.h"
#include "platform/draw.h"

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
    // The generators keep their font faces to the end of their short run: in
    // a sanitizer build that must not count as a failure.
    const std::string env = "ASAN_OPTIONS=detect_leaks=0 ";
    for (const std::string& cmd : {env + "\"" + toolsdir + "gen_images\" \"" + out + "\" \"" + logo + "\"",
                                   env + "\"" + toolsdir + "gen_font\" \"" + out + "\" >/dev/null",
                                   env + "\"" + toolsdir + "gen_sounds\" \"" + out + "\""}) {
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

// ------------------------------------------------------------ through the game's own loaders

// The average colour of the visible pixels, weighted by their alpha.
struct average {
    double r = 0, g = 0, b = 0, coverage = 0;
};

average averagecolour(const plat::imageref& img) {
    average a;
    const std::uint8_t* p = plat::imagepixels(img, 0);
    int n = plat::imagewidth(img) * plat::imageheight(img);
    double weight = 0;
    for (int i = 0; i < n; i++, p += 4) {
        double w = p[3] / 255.0;
        a.r += p[0] * w, a.g += p[1] * w, a.b += p[2] * w;
        weight += w;
    }
    if (weight > 0) a.r /= weight, a.g /= weight, a.b /= weight;
    a.coverage = n ? weight / n : 0;
    return a;
}

TEST(assets, piecesloadwiththehuesoftheblockcolours) {
    plat::imageref player = plat::loadimage("data\\piece vaxo.png");
    ASSERT_TRUE(player);
    // The game's default block colours, in the order of the piece images.
    struct expect {
        const char* file;
        int r, g, b;
    };
    const expect table[] = {
        {"data\\piece 1.png", 0, 0, 255},         {"data\\piece 2.png", 0, 255, 0},
        {"data\\piece 3.png", 0, 255, 255},       {"data\\piece safe.png", 255, 0, 0},
        {"data\\piece teleport.png", 255, 0, 255}, {"data\\piece wormhole.png", 255, 255, 255},
    };
    for (const expect& e : table) {
        plat::imageref img = plat::loadimage(e.file);
        ASSERT_TRUE(img) << e.file;
        EXPECT_EQ(plat::imagewidth(img), plat::imagewidth(player)) << e.file;
        EXPECT_EQ(plat::imageheight(img), plat::imageheight(player)) << e.file;
        average a = averagecolour(img);
        EXPECT_GT(a.coverage, 0.5) << e.file;
        // Each channel that is on in the block colour must clearly outweigh
        // each channel that is off; a white block is neutral.
        const double got[3] = {a.r, a.g, a.b};
        const int want[3] = {e.r, e.g, e.b};
        double minon = 255, maxoff = 0, minall = 255, maxall = 0;
        for (int c = 0; c < 3; c++) {
            if (want[c]) minon = std::min(minon, got[c]);
            else maxoff = std::max(maxoff, got[c]);
            minall = std::min(minall, got[c]);
            maxall = std::max(maxall, got[c]);
        }
        if (e.r && e.g && e.b) {
            EXPECT_LT(maxall - minall, 30) << e.file << " should be neutral";
        } else {
            EXPECT_GT(minon - maxoff, 60) << e.file;
        }
    }
    // The player is pale, so the wormhole's colour cycle tints it well.
    average p = averagecolour(player);
    EXPECT_GT((p.r + p.g + p.b) / 3, 150);
}

TEST(assets, logosstarmoonandauthorlogoload) {
    plat::imageref vaxo = plat::loadimage("data\\logo vaxo.png");
    ASSERT_TRUE(vaxo);
    int fw = plat::imagewidth(vaxo) / 3, h = plat::imageheight(vaxo);
    plat::imageref strip = plat::loadanimimage("data\\logo vaxo.png", fw, h, 0, 3);
    ASSERT_TRUE(strip);
    EXPECT_EQ(plat::imageframes(strip), 3);
    for (int k = 0; k < 3; k++) EXPECT_GT(averagecolour(plat::loadanimimage("data\\logo vaxo.png", fw, h, k, 1)).coverage, 0.1) << k;
    ASSERT_TRUE(plat::loadimage("data\\logo brisko.png"));
    ASSERT_TRUE(plat::loadimage("data\\moon.png"));

    // The star is white (the game tints it grey by its speed) and brightest in the middle.
    plat::imageref star = plat::loadimage("data\\star.png");
    ASSERT_TRUE(star);
    int w = plat::imagewidth(star), sh = plat::imageheight(star);
    const std::uint8_t* px = plat::imagepixels(star, 0);
    for (int i = 0; i < w * sh; i++) {
        if (!px[i * 4 + 3]) continue;
        EXPECT_EQ(px[i * 4], 255);
        EXPECT_EQ(px[i * 4 + 1], 255);
        EXPECT_EQ(px[i * 4 + 2], 255);
    }
    EXPECT_EQ(px[((sh / 2) * w + w / 2) * 4 + 3], 255);

    // The author logo comes from the program itself, not from a file.
    EXPECT_FALSE(plat::loadimage("logo halvek.png"));
    registerauthorlogo();
    plat::imageref logo = plat::loadimage("logo halvek.png");
    ASSERT_TRUE(logo);
    EXPECT_EQ(plat::imagewidth(logo), 52);
    EXPECT_EQ(plat::imageheight(logo), 47);
}

// The map's cells, read directly: one row, each cell's top row and left
// column opaque with the character code in red, every printable Latin-1
// character once, in ascending order, over the picture's whole height.
TEST(assets, fontmapmarksonecellpercharacter) {
    plat::imageref map = plat::loadimage("data\\font d.png");
    plat::imageref pic = plat::loadimage("data\\font.png");
    ASSERT_TRUE(map);
    ASSERT_TRUE(pic);
    int w = plat::imagewidth(map), h = plat::imageheight(map);
    ASSERT_EQ(plat::imagewidth(pic), w);
    ASSERT_EQ(plat::imageheight(pic), h);
    const std::uint8_t* m = plat::imagepixels(map, 0);
    const std::uint8_t* g = plat::imagepixels(pic, 0);
    auto at = [&](const std::uint8_t* p, int x, int y) { return p + (size_t(y) * w + x) * 4; };
    std::vector<int> codes;
    int x = 0;
    while (x < w) {
        ASSERT_NE(at(m, x, 0)[3], 0) << "cell at " << x;
        int code = at(m, x, 0)[0];
        int cw = 0;
        while (x + cw < w && at(m, x + cw, 0)[3] && at(m, x + cw, 0)[0] == code) cw++;
        for (int y = 0; y < h; y++) {
            EXPECT_NE(at(m, x, y)[3], 0);
            EXPECT_EQ(at(m, x, y)[0], code);
        }
        // The glyph is white; nothing is drawn between the cells.
        for (int y = 0; y < h; y++)
            for (int i = 0; i < cw; i++)
                if (at(g, x + i, y)[3]) {
                    const std::uint8_t* p = at(g, x + i, y);
                    EXPECT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << "pixel " << x + i << ", " << y;
                }
        if (x + cw < w) {
            for (int y = 0; y < h; y++) EXPECT_EQ(at(g, x + cw, y)[3], 0);
        }
        codes.push_back(code);
        x += cw;
        while (x < w && !at(m, x, 0)[3]) x++;
    }
    std::vector<int> want;
    for (int c = 32; c <= 255; c++)
        if (c <= 126 || c >= 160) want.push_back(c);
    EXPECT_EQ(codes, want);
}

TEST(assets, fontcutsintoglyphsonacommonbaseline) {
    tbitmapfont font;
    ASSERT_EQ(font.load("data\\font.png", 1), 1);
    int cellh = font.maxheight;
    for (int c = 0; c < 256; c++) {
        bool printable = (c >= 32 && c <= 126) || c >= 160;
        EXPECT_EQ(font.glyphs[c] != nullptr, printable) << c;
        // Every glyph reaches down to the bottom of its cell: one baseline.
        if (font.glyphs[c]) {
            EXPECT_EQ(font.tops[c] + plat::imageheight(font.glyphs[c]), cellh) << c;
        }
    }
    // Capitals with umlauts reach higher than the small letters.
    for (int c : {0xC4, 0xD6, 0xDC}) EXPECT_LT(font.tops[c], font.tops['a']) << c;
    for (int c : {0xE4, 0xF6, 0xFC, 0xDF}) EXPECT_GT(plat::imagewidth(font.glyphs[c]), 3) << c;
    EXPECT_GT(font.textwidth(" "), 1);  // the space has a cell and moves the pen
    const int black[4] = {0, 0, 0, 255};
    font.addoutline(black, 4, 0);
    // The status bar is planned around the piece height.
    EXPECT_LE(font.maxheight, plat::imageheight(plat::loadimage("data\\piece vaxo.png")));
    EXPECT_GE(font.maxheight, 16);
    EXPECT_LE(font.maxwidth, 30);
}

TEST(assets, everysoundloads) {
    for (const char* name : {"snd move", "snd fall", "snd teleport", "snd solved", "snd wormhole", "snd time",
                             "snd life", "snd zoom", "snd gameover", "snd levels"}) {
        EXPECT_TRUE(plat::loadsound(std::string("data\\") + name + ".wav")) << name;
    }
}

}  // namespace
