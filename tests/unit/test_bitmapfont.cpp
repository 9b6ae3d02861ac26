// The bitmap font: cutting glyphs out of small glyph and map pictures built
// here, outlining them, measuring and drawing texts on a headless back buffer.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bitmapfont.h"
#include "platform/draw.h"
#include "platform/files.h"

namespace {

using rgb = std::array<int, 3>;

// A glyph picture and its map of the same size, registered under
// name + ".png" and name + " d.png" so that tbitmapfont.load(name + ".png")
// finds them without touching the disk.
struct fontpictures {
    int w, h;
    std::vector<std::uint8_t> map, glyphs;

    fontpictures(int width, int height)
        : w(width), h(height), map(static_cast<std::size_t>(width * height * 4), 0),
          glyphs(static_cast<std::size_t>(width * height * 4), 0) {}

    void mappixel(int x, int y, int code) {
        std::uint8_t* p = &map[static_cast<std::size_t>((y * w + x) * 4)];
        p[0] = static_cast<std::uint8_t>(code);
        p[1] = 0;
        p[2] = 0;
        p[3] = 255;
    }
    // Marks a cell: its top row and left column carry the code.
    void cell(int x, int y, int cw, int ch, int code) {
        for (int i = 0; i < cw; ++i) mappixel(x + i, y, code);
        for (int j = 0; j < ch; ++j) mappixel(x, y + j, code);
    }
    // Opaque glyph pixels in a rectangle.
    void ink(int x, int y, int iw, int ih, rgb c = {255, 255, 255}) {
        for (int j = y; j < y + ih; ++j)
            for (int i = x; i < x + iw; ++i) {
                std::uint8_t* p = &glyphs[static_cast<std::size_t>((j * w + i) * 4)];
                p[0] = static_cast<std::uint8_t>(c[0]);
                p[1] = static_cast<std::uint8_t>(c[1]);
                p[2] = static_cast<std::uint8_t>(c[2]);
                p[3] = 255;
            }
    }
    std::string registeras(const std::string& name) const {
        std::vector<std::uint8_t> png;
        EXPECT_TRUE(plat::encodepng(map.data(), w, h, 6, png));
        plat::registerembedded(name + " d.png", png.data(), png.size());
        png.clear();
        EXPECT_TRUE(plat::encodepng(glyphs.data(), w, h, 6, png));
        plat::registerembedded(name + ".png", png.data(), png.size());
        return name + ".png";
    }
};

const int black[4] = {0, 0, 0, 255};

int glyphw(const tbitmapfont& f, int code) { return plat::imagewidth(f.glyphs[code]); }
int glyphh(const tbitmapfont& f, int code) { return plat::imageheight(f.glyphs[code]); }

// Three cells in one row: "A" 4 x 6 inked from its top, " " 3 x 6 left empty,
// "B" 5 x 6 inked from two rows below its top; parted by one invisible column.
std::string rowfont() {
    fontpictures p(16, 6);
    p.cell(0, 0, 4, 6, 'A');
    p.ink(1, 0, 2, 6);
    p.cell(5, 0, 3, 6, ' ');
    p.cell(9, 0, 5, 6, 'B');
    p.ink(10, 2, 3, 4);
    return p.registeras("fx row");
}

class BitmapFont : public ::testing::Test {
protected:
    static constexpr int W = 80, H = 40;
    plat::surface* surf = nullptr;

    void SetUp() override {
        surf = plat::createsurface(W, H);
        plat::settarget(surf);
        plat::setcolor(255, 255, 255);
        plat::setalpha(1.0f);
        plat::setblend(3);
        plat::setscale(1.0f, 1.0f);
        plat::setviewport(0, 0, W, H);
        plat::cls();
    }
    void TearDown() override {
        plat::setclscolor(0, 0, 0);
        plat::settarget(nullptr);
        plat::freesurface(surf);
    }
    static rgb at(int x, int y) {
        rgb c{};
        plat::readpixel(x, y, c[0], c[1], c[2]);
        return c;
    }
    static bool lit(int x, int y) { return at(x, y) != rgb{0, 0, 0}; }
    // Every pixel of the back buffer, for comparing two drawings.
    static std::vector<rgb> snapshot() {
        std::vector<rgb> all;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) all.push_back(at(x, y));
        return all;
    }
};

}  // namespace

TEST_F(BitmapFont, CutsCellsOfARowWithTheirOffsetsAndSizes) {
    tbitmapfont f;
    ASSERT_EQ(f.load(rowfont(), 1), 1);
    EXPECT_EQ(f.spacing, 1);
    EXPECT_EQ(f.maxwidth, 5);
    EXPECT_EQ(f.maxheight, 6);

    ASSERT_TRUE(f.glyphs['A']);
    EXPECT_EQ(glyphw(f, 'A'), 4);
    EXPECT_EQ(glyphh(f, 'A'), 6);
    EXPECT_EQ(f.tops['A'], 0);

    // An empty cell is a transparent glyph of the whole cell with offset 0.
    ASSERT_TRUE(f.glyphs[' ']);
    EXPECT_EQ(glyphw(f, ' '), 3);
    EXPECT_EQ(glyphh(f, ' '), 6);
    EXPECT_EQ(f.tops[' '], 0);
    EXPECT_EQ(f.textwidth(" "), 3);
    EXPECT_EQ(f.textwidth("  "), 3 + 1 + 3);

    // Inked two rows below its cell's top: two rows shorter, offset 2.
    ASSERT_TRUE(f.glyphs['B']);
    EXPECT_EQ(glyphw(f, 'B'), 5);
    EXPECT_EQ(glyphh(f, 'B'), 4);
    EXPECT_EQ(f.tops['B'], 2);

    for (int c = 0; c < 256; ++c) {
        const bool cut = c == 'A' || c == ' ' || c == 'B';
        EXPECT_EQ(f.glyphs[c] != nullptr, cut) << c;
    }
}

TEST_F(BitmapFont, DrawsEachGlyphAtThePenAndItsOffsetBelowY) {
    tbitmapfont f;
    ASSERT_EQ(f.load(rowfont(), 1), 1);
    f.draw("A B", 10, 20);
    // A: columns 1-2 of its cell from row 0. Space: pen moves 3 + 1.
    // B: pen 10 + 5 + 4 = 19, its ink from column 1 and two rows down.
    EXPECT_FALSE(lit(10, 20));
    EXPECT_TRUE(lit(11, 20));
    EXPECT_TRUE(lit(12, 25));
    EXPECT_FALSE(lit(13, 20));
    EXPECT_FALSE(lit(20, 21));
    EXPECT_TRUE(lit(20, 22));
    EXPECT_TRUE(lit(22, 25));
    EXPECT_FALSE(lit(23, 22));
    EXPECT_FALSE(lit(19, 22));
}

TEST_F(BitmapFont, CutsAOneColumnPictureTopToBottom) {
    // Taller than wide: the cells stand in one column, parted by a blank row.
    fontpictures p(6, 20);
    p.cell(0, 0, 5, 6, 'x');
    p.ink(1, 1, 3, 5);
    p.cell(0, 7, 6, 8, 'y');
    p.ink(2, 10, 2, 5);
    p.cell(0, 16, 4, 4, 'z');
    tbitmapfont f;
    ASSERT_EQ(f.load(p.registeras("fx column"), 0), 1);
    ASSERT_TRUE(f.glyphs['x'] && f.glyphs['y'] && f.glyphs['z']);
    EXPECT_EQ(f.tops['x'], 1);
    EXPECT_EQ(glyphh(f, 'x'), 5);
    EXPECT_EQ(f.tops['y'], 3);
    EXPECT_EQ(glyphw(f, 'y'), 6);
    EXPECT_EQ(glyphh(f, 'y'), 5);
    EXPECT_EQ(f.tops['z'], 0);
    EXPECT_EQ(glyphh(f, 'z'), 4);
    EXPECT_EQ(f.maxwidth, 6);
    EXPECT_EQ(f.maxheight, 8);

    // A lower cell is placed like one of the top row: its ink 3 rows below y.
    f.draw("y", 30, 10);
    EXPECT_FALSE(lit(32, 12));
    EXPECT_TRUE(lit(32, 13));
    EXPECT_TRUE(lit(33, 17));
    EXPECT_FALSE(lit(34, 13));
}

TEST_F(BitmapFont, TouchingCellsArePartedByTheChangeOfCodeAlone) {
    fontpictures p(12, 5);
    p.cell(0, 0, 3, 5, 'a');
    p.cell(3, 0, 4, 5, 'b');
    p.cell(7, 0, 5, 5, 'c');
    p.ink(0, 0, 12, 5);
    tbitmapfont f;
    ASSERT_EQ(f.load(p.registeras("fx touching"), 1), 1);
    ASSERT_TRUE(f.glyphs['a'] && f.glyphs['b'] && f.glyphs['c']);
    EXPECT_EQ(glyphw(f, 'a'), 3);
    EXPECT_EQ(glyphw(f, 'b'), 4);
    EXPECT_EQ(glyphw(f, 'c'), 5);
    EXPECT_EQ(f.textwidth("abc"), 3 + 4 + 5 + 2);
}

TEST_F(BitmapFont, ACodeTwiceEndsWithTheLaterCell) {
    fontpictures p(20, 6);
    p.cell(0, 0, 3, 6, 'q');
    p.ink(0, 1, 3, 5);  // offset 1
    p.cell(4, 0, 5, 6, 'q');
    p.ink(4, 3, 5, 3);  // offset 3, wider
    p.cell(10, 0, 3, 6, 'r');
    p.ink(10, 2, 3, 4);  // offset 2
    p.cell(14, 0, 4, 6, 'r');  // empty: keeps the earlier offset
    tbitmapfont f;
    ASSERT_EQ(f.load(p.registeras("fx twice"), 1), 1);
    EXPECT_EQ(glyphw(f, 'q'), 5);
    EXPECT_EQ(f.tops['q'], 3);
    EXPECT_EQ(glyphh(f, 'q'), 3);
    EXPECT_EQ(glyphw(f, 'r'), 4);
    EXPECT_EQ(f.tops['r'], 2);
    EXPECT_EQ(glyphh(f, 'r'), 4);
}

TEST_F(BitmapFont, AMissingPictureLeavesTheFontAsItWas) {
    tbitmapfont f;
    ASSERT_EQ(f.load(rowfont(), 1), 1);
    auto a = f.glyphs['A'];

    fontpictures onlymap(4, 4);
    onlymap.cell(0, 0, 4, 4, 'Z');
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(plat::encodepng(onlymap.map.data(), 4, 4, 6, png));
    plat::registerembedded("fx only map d.png", png.data(), png.size());

    for (const char* path : {"fx nowhere.png", "fx only map.png"}) {
        EXPECT_EQ(f.load(path, 7), 0) << path;
        EXPECT_EQ(f.glyphs['A'], a);
        EXPECT_FALSE(f.glyphs['Z']);
        EXPECT_EQ(f.spacing, 1);
        EXPECT_EQ(f.maxwidth, 5);
    }

    // A font that never loaded draws nothing and measures minus its spacing.
    tbitmapfont empty;
    EXPECT_EQ(empty.load("fx nowhere.png", 1), 0);
    EXPECT_EQ(empty.textwidth("ABC"), 0);
    empty.draw("ABC", 0, 0);
    for (const rgb& c : snapshot()) ASSERT_EQ(c, (rgb{0, 0, 0}));
}

TEST_F(BitmapFont, CharactersWithoutAGlyphAreSkipped) {
    tbitmapfont f;
    ASSERT_EQ(f.load(rowfont(), 1), 1);
    f.addoutline(black, 4, 0);
    EXPECT_EQ(f.textwidth(""), 1);  // minus the outlined spacing of -1
    EXPECT_EQ(f.textwidth("\x01\xFFz"), 1);
    EXPECT_EQ(f.textwidth("A\x01zB\xFF"), f.textwidth("AB"));

    f.draw("AB", 5, 5);
    const std::vector<rgb> plain = snapshot();
    plat::cls();
    f.draw("A\x01zB\xFF", 5, 5);
    EXPECT_EQ(snapshot(), plain);
}

TEST_F(BitmapFont, OutlineGrowsEveryGlyphAndEveryTextWidthByTwo) {
    tbitmapfont f;
    ASSERT_EQ(f.load(rowfont(), 1), 1);
    const std::vector<std::string> texts = {"A", " ", "B", "AB", "A B", "BBAA  B", "A\x02"};
    std::vector<int> widths;
    for (const auto& t : texts) widths.push_back(f.textwidth(t));
    std::array<std::array<int, 2>, 256> sizes{};
    for (int c = 0; c < 256; ++c)
        if (f.glyphs[c]) sizes[c] = {glyphw(f, c), glyphh(f, c)};
    const auto tops = f.tops;

    f.addoutline(black, 4, 0);
    EXPECT_EQ(f.spacing, -1);
    EXPECT_EQ(f.maxwidth, 7);
    EXPECT_EQ(f.maxheight, 8);
    EXPECT_EQ(f.tops, tops);
    for (int c = 0; c < 256; ++c) {
        if (!f.glyphs[c]) continue;
        EXPECT_EQ(glyphw(f, c), sizes[c][0] + 2) << c;
        EXPECT_EQ(glyphh(f, c), sizes[c][1] + 2) << c;
    }
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(f.textwidth(texts[i]), widths[i] + 2) << texts[i];
}

TEST_F(BitmapFont, OutlineSurroundsTheInkAndKeepsThePenPositions) {
    // Draw in a colour that shows the outline against the black buffer.
    plat::setclscolor(0, 0, 255);
    plat::cls();
    tbitmapfont f;
    ASSERT_EQ(f.load(rowfont(), 1), 1);
    f.addoutline(black, 4, 0);
    f.draw("AA", 10, 10);
    // First A: outline image from x 10; ink (cell columns 1-2) at 12-13,
    // outline at 11 and 14, rows 10 (above the ink) to 17 (below it).
    EXPECT_EQ(at(10, 12), (rgb{0, 0, 255}));
    EXPECT_EQ(at(11, 12), (rgb{0, 0, 0}));
    EXPECT_EQ(at(12, 12), (rgb{255, 255, 255}));
    EXPECT_EQ(at(13, 17 - 1), (rgb{255, 255, 255}));
    EXPECT_EQ(at(14, 12), (rgb{0, 0, 0}));
    EXPECT_EQ(at(12, 10), (rgb{0, 0, 0}));
    EXPECT_EQ(at(12, 17), (rgb{0, 0, 0}));
    EXPECT_EQ(at(11, 10), (rgb{0, 0, 0}));  // the diagonal neighbour too
    EXPECT_EQ(at(15, 12), (rgb{0, 0, 255}));
    // The advance is unchanged (4 + 1): the second A's ink starts at 17.
    EXPECT_EQ(at(16, 12), (rgb{0, 0, 0}));
    EXPECT_EQ(at(17, 12), (rgb{255, 255, 255}));
    EXPECT_EQ(at(18, 12), (rgb{255, 255, 255}));
}

TEST_F(BitmapFont, DrawScaledSpreadsTheGlyphsAndLeavesTheScaleSet) {
    tbitmapfont f;
    ASSERT_EQ(f.load(rowfont(), 1), 1);
    f.drawscaled("AB", 4.0f, 6, 2.0f, 2.0f);
    float sx = 0, sy = 0;
    plat::getscale(sx, sy);
    EXPECT_EQ(sx, 2.0f);
    EXPECT_EQ(sy, 2.0f);
    plat::setscale(1.0f, 1.0f);
    // A at x 4: its ink columns 1-2 cover about 6..9 (the edges are smoothed), rows 6..17.
    EXPECT_FALSE(lit(4, 10));
    EXPECT_TRUE(lit(7, 7));
    EXPECT_TRUE(lit(8, 16));
    EXPECT_FALSE(lit(11, 10));
    // B at 4 + (4 + 1) * 2 = 14, twice its offset of 2 below y: rows 10..17.
    EXPECT_FALSE(lit(17, 8));
    EXPECT_TRUE(lit(17, 11));
    EXPECT_TRUE(lit(20, 16));
    EXPECT_FALSE(lit(14, 13));
    EXPECT_FALSE(lit(23, 13));
}

// Fixtures written as PNG files in a temporary directory, damaged maps and
// exact pixels of outlines and drawings.
namespace {

// A font picture and its map, drawn pixel by pixel and written as PNG files.
struct fontfixture {
    int w, h;
    std::vector<std::uint8_t> map, pic;
    fontfixture(int w_, int h_) : w(w_), h(h_), map(static_cast<std::size_t>(w * h * 4)), pic(map.size()) {}

    void set(std::vector<std::uint8_t>& px, int x, int y, int r, int g, int b, int a) {
        std::size_t i = static_cast<std::size_t>((y * w + x) * 4);
        px[i] = static_cast<std::uint8_t>(r);
        px[i + 1] = static_cast<std::uint8_t>(g);
        px[i + 2] = static_cast<std::uint8_t>(b);
        px[i + 3] = static_cast<std::uint8_t>(a);
    }
    // Marks a whole cell on the map in the red of its code.
    void cell(int x, int y, int cw, int ch, int code) {
        for (int j = y; j < y + ch; ++j)
            for (int i = x; i < x + cw; ++i) set(map, i, j, code, 200, 100, 255);
    }
    void dot(int x, int y, int r = 255, int g = 255, int b = 255) { set(pic, x, y, r, g, b, 255); }
    void block(int x, int y, int bw, int bh) {
        for (int j = y; j < y + bh; ++j)
            for (int i = x; i < x + bw; ++i) dot(i, j);
    }

    static void writepng(const std::vector<std::uint8_t>& px, int w, int h, const std::filesystem::path& file) {
        std::vector<std::uint8_t> png;
        ASSERT_TRUE(plat::encodepng(px.data(), w, h, 6, png));
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    void write(const std::filesystem::path& dir, bool withmap = true, bool withpic = true) {
        if (withmap) writepng(map, w, h, dir / "font d.png");
        if (withpic) writepng(pic, w, h, dir / "font.png");
    }
};

class fonttest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("vb_font_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        path_ = plat::gamepath((dir_ / "font.png").string());
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A one-row font: 'A' (4 wide, glyph from row 2 on), a gap, 'B' (3 wide,
    // solid), and touching it a space (3 wide, empty). 12 x 6 pixels.
    fontfixture rowfont() {
        fontfixture f(12, 6);
        f.cell(0, 0, 4, 6, 'A');
        f.block(1, 2, 2, 4);
        f.cell(5, 0, 3, 6, 'B');
        f.block(5, 0, 3, 6);
        f.cell(8, 0, 3, 6, ' ');
        return f;
    }

    std::filesystem::path dir_;
    std::string path_;
};

int width(const plat::imageref& img) { return img ? plat::imagewidth(img) : -1; }
int height(const plat::imageref& img) { return img ? plat::imageheight(img) : -1; }
int alphaat(const plat::imageref& img, int x, int y) {
    return plat::imagepixels(img, 0)[(y * plat::imagewidth(img) + x) * 4 + 3];
}

TEST_F(fonttest, cutsaonerowmap) {
    rowfont().write(dir_);
    tbitmapfont font;
    ASSERT_EQ(font.load(path_, 1), 1);
    EXPECT_EQ(width(font.glyphs['A']), 4);
    EXPECT_EQ(height(font.glyphs['A']), 4);  // rows 2 to 5 of its cell
    EXPECT_EQ(font.tops['A'], 2);
    EXPECT_EQ(alphaat(font.glyphs['A'], 0, 0), 0);
    EXPECT_EQ(alphaat(font.glyphs['A'], 1, 0), 255);
    EXPECT_EQ(width(font.glyphs['B']), 3);
    EXPECT_EQ(height(font.glyphs['B']), 6);
    EXPECT_EQ(font.tops['B'], 0);
    // The space touches 'B' and is told apart by its red value alone; it is
    // a transparent glyph of the whole cell.
    EXPECT_EQ(width(font.glyphs[' ']), 3);
    EXPECT_EQ(height(font.glyphs[' ']), 6);
    EXPECT_EQ(font.tops[' '], 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(alphaat(font.glyphs[' '], x, y), 0);
    int count = 0;
    for (const auto& g : font.glyphs) count += g ? 1 : 0;
    EXPECT_EQ(count, 3);
    EXPECT_EQ(font.spacing, 1);
    EXPECT_EQ(font.maxwidth, 4);
    EXPECT_EQ(font.maxheight, 6);
    // Pen moves: 4 + 1, 3 + 1, 3, minus nothing more.
    EXPECT_EQ(font.textwidth("AB "), 4 + 1 + 3 + 1 + 3);
    EXPECT_EQ(font.textwidth("A\xE4" "B"), 4 + 1 + 3);  // no glyph: nothing added
}

TEST_F(fonttest, cutsaonecolumnmap) {
    fontfixture f(4, 12);
    f.cell(0, 0, 3, 5, 'x');
    f.block(0, 0, 3, 5);
    f.cell(0, 6, 2, 4, 'y');
    f.dot(1, 7);  // one row below its cell's top
    f.write(dir_);
    tbitmapfont font;
    ASSERT_EQ(font.load(path_, 0), 1);
    EXPECT_EQ(width(font.glyphs['x']), 3);
    EXPECT_EQ(height(font.glyphs['x']), 5);
    EXPECT_EQ(width(font.glyphs['y']), 2);
    EXPECT_EQ(height(font.glyphs['y']), 3);
    EXPECT_EQ(font.tops['y'], 1);
    EXPECT_EQ(alphaat(font.glyphs['y'], 1, 0), 255);
    EXPECT_EQ(alphaat(font.glyphs['y'], 0, 0), 0);
    EXPECT_EQ(font.maxwidth, 3);
    EXPECT_EQ(font.maxheight, 5);
}

TEST_F(fonttest, acodetwicekeepsthelatercell) {
    fontfixture f(12, 6);
    f.cell(0, 0, 3, 6, 'A');
    f.dot(0, 3);
    f.cell(4, 0, 2, 6, 'A');
    f.dot(4, 1);
    // 'C' twice: the later cell is empty and keeps the earlier offset.
    f.cell(7, 0, 2, 6, 'C');
    f.dot(7, 2);
    f.cell(10, 0, 2, 6, 'C');
    f.write(dir_);
    tbitmapfont font;
    ASSERT_EQ(font.load(path_, 1), 1);
    EXPECT_EQ(width(font.glyphs['A']), 2);
    EXPECT_EQ(font.tops['A'], 1);
    EXPECT_EQ(height(font.glyphs['A']), 5);
    EXPECT_EQ(width(font.glyphs['C']), 2);
    EXPECT_EQ(font.tops['C'], 2);
    EXPECT_EQ(height(font.glyphs['C']), 4);
}

TEST_F(fonttest, astaleoffsetthatnolongerfitsiscutwhole) {
    fontfixture f(8, 6);
    f.cell(0, 0, 2, 6, 'A');
    f.dot(0, 5);  // offset 5
    f.cell(3, 0, 2, 3, 'A');  // later, empty and only 3 rows tall
    f.write(dir_);
    tbitmapfont font;
    ASSERT_EQ(font.load(path_, 1), 1);
    EXPECT_EQ(font.tops['A'], 0);
    EXPECT_EQ(width(font.glyphs['A']), 2);
    EXPECT_EQ(height(font.glyphs['A']), 3);
}

TEST_F(fonttest, asecondloadkeepsoffsetsofemptycells) {
    tbitmapfont font;
    font.tops[' '] = 2;
    rowfont().write(dir_);
    ASSERT_EQ(font.load(path_, 1), 1);
    EXPECT_EQ(font.tops[' '], 2);
    EXPECT_EQ(height(font.glyphs[' ']), 4);
}

TEST_F(fonttest, amissingpictureleavesthefontunchanged) {
    for (int which = 0; which < 3; ++which) {
        std::filesystem::remove(dir_ / "font.png");
        std::filesystem::remove(dir_ / "font d.png");
        rowfont().write(dir_, which == 1, which == 2);
        tbitmapfont font;
        font.spacing = 7;
        font.maxwidth = 9;
        EXPECT_EQ(font.load(path_, 1), 0) << which;
        EXPECT_EQ(font.spacing, 7);
        EXPECT_EQ(font.maxwidth, 9);
        EXPECT_FALSE(font.glyphs['A']);
        // A font that never loaded measures minus its spacing.
        EXPECT_EQ(font.textwidth("AB"), -7);
    }
}

TEST_F(fonttest, thebaseisthepathwithoutitslastextension) {
    rowfont().write(dir_);
    std::filesystem::rename(dir_ / "font.png", dir_ / "my.font.png");
    std::filesystem::rename(dir_ / "font d.png", dir_ / "my.font d.png");
    tbitmapfont font;
    EXPECT_EQ(font.load(plat::gamepath((dir_ / "my.font.xyz").string()), 1), 1);
    EXPECT_TRUE(font.glyphs['B']);
}

TEST_F(fonttest, damagedmapsdonotcrash) {
    struct {
        const char* what;
        int w, h;
        void (*draw)(fontfixture&);
    } cases[] = {
        {"empty map", 6, 4, [](fontfixture&) {}},
        {"invisible corner", 8, 4, [](fontfixture& f) { f.cell(2, 0, 2, 4, 'a'); }},
        {"cell running off the right", 6, 4, [](fontfixture& f) { f.cell(3, 0, 3, 4, 'a'); f.cell(0, 0, 2, 2, 'b'); }},
        {"things below the row", 6, 4, [](fontfixture& f) { f.cell(0, 0, 2, 1, 'a'); f.cell(0, 2, 6, 2, 'b'); }},
        {"everything visible", 5, 5, [](fontfixture& f) { f.cell(0, 0, 5, 5, 'q'); f.block(0, 0, 5, 5); }},
        {"a checkerboard", 9, 7, [](fontfixture& f) {
             for (int y = 0; y < 7; ++y)
                 for (int x = 0; x < 9; ++x)
                     if ((x + y) % 2 == 0) f.cell(x, y, 1, 1, x * 7 + y);
         }},
        {"one pixel", 1, 1, [](fontfixture& f) { f.cell(0, 0, 1, 1, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fontfixture f(c.w, c.h);
        c.draw(f);
        f.write(dir_);
        tbitmapfont font;
        EXPECT_EQ(font.load(path_, 1), 1);
        for (const auto& g : font.glyphs)
            if (g) {
                EXPECT_GT(plat::imagewidth(g), 0);
                EXPECT_GT(plat::imageheight(g), 0);
            }
        const int black[] = {0, 0, 0, 255};
        font.addoutline(black, 4, 0);
        font.textwidth("abcq");
    }
}

TEST_F(fonttest, amapofanothersizeisscannedonthecommonarea) {
    fontfixture f(12, 6);
    f.cell(0, 0, 12, 6, 'A');
    f.block(0, 0, 12, 6);
    f.write(dir_, false, true);
    fontfixture small(5, 3);
    small.cell(0, 0, 5, 3, 'A');
    fontfixture::writepng(small.map, 5, 3, dir_ / "font d.png");
    tbitmapfont font;
    ASSERT_EQ(font.load(path_, 1), 1);
    EXPECT_EQ(width(font.glyphs['A']), 5);
    EXPECT_EQ(height(font.glyphs['A']), 3);
}

TEST_F(fonttest, outlinegrowseveryglyphandeverywidthbytwo) {
    rowfont().write(dir_);
    tbitmapfont font;
    ASSERT_EQ(font.load(path_, 1), 1);
    const std::string texts[] = {"A", "AB", "AB ", "B A B", "x", ""};
    std::vector<int> before;
    for (const auto& t : texts) before.push_back(font.textwidth(t));
    const int black[] = {0, 0, 0, 255};
    font.addoutline(black, 4, 0);
    EXPECT_EQ(font.spacing, -1);
    EXPECT_EQ(font.maxwidth, 6);
    EXPECT_EQ(font.maxheight, 8);
    EXPECT_EQ(font.tops['A'], 2);
    EXPECT_EQ(width(font.glyphs['A']), 6);
    EXPECT_EQ(height(font.glyphs['A']), 6);
    EXPECT_EQ(width(font.glyphs[' ']), 5);
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        if (texts[i] == "x" || texts[i].empty()) EXPECT_EQ(font.textwidth(texts[i]), 1) << texts[i];
        else EXPECT_EQ(font.textwidth(texts[i]), before[i] + 2) << texts[i];
    }
}

TEST_F(fonttest, outlinesurroundseachvisiblepixel) {
    fontfixture f(4, 3);
    f.cell(0, 0, 4, 3, 'o');
    f.dot(1, 1, 10, 20, 30);
    f.write(dir_);
    tbitmapfont font;
    ASSERT_EQ(font.load(path_, 1), 1);
    ASSERT_EQ(font.tops['o'], 1);  // glyph is 4 x 2, its dot at (1, 0)
    const int colour[] = {50, 60, 70, 255};
    font.addoutline(colour, 4, 0);
    const plat::imageref& g = font.glyphs['o'];
    ASSERT_EQ(width(g), 6);
    ASSERT_EQ(height(g), 4);
    const std::uint8_t* px = plat::imagepixels(g, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            const std::uint8_t* p = px + (y * 6 + x) * 4;
            std::vector<int> got(p, p + 4);
            std::vector<int> expect{0, 0, 0, 0};
            const bool outline = x >= 1 && x <= 3 && y <= 2;
            const bool underglyph = x >= 1 && x <= 4 && y >= 1 && y <= 2;
            if (x == 2 && y == 1) expect = {10, 20, 30, 255};  // the glyph pixel, one in from the top-left
            // The glyph's transparent pixels composited over the outline darken it by one step.
            else if (outline && underglyph) expect = {49, 59, 69, 255};
            else if (outline) expect = {50, 60, 70, 255};
            EXPECT_EQ(got, expect) << x << "," << y;
        }
}

// Draws on a black 64 x 32 target in white.
class fontdrawtest : public fonttest {
protected:
    void SetUp() override {
        fonttest::SetUp();
        fontfixture f(12, 6);
        f.cell(0, 0, 4, 6, 'A');
        f.block(0, 2, 4, 4);  // solid from row 2
        f.cell(5, 0, 3, 6, 'B');
        f.block(5, 0, 3, 6);
        f.write(dir_);
        ASSERT_EQ(font_.load(path_, 1), 1);
        surf_ = plat::createsurface(64, 32);
        plat::settarget(surf_);
        plat::setclscolor(0, 0, 0);
        plat::cls();
        plat::setcolor(255, 255, 255);
        plat::setalpha(1);
        plat::setblend(3);
        plat::setscale(1, 1);
    }
    void TearDown() override {
        plat::settarget(nullptr);
        plat::freesurface(surf_);
        fonttest::TearDown();
    }
    bool lit(int x, int y) {
        int r, g, b;
        plat::readpixel(x, y, r, g, b);
        return r > 127;
    }
    // The lit pixels of rows 0 to 31 as text, one line per row.
    std::string picture() {
        std::string s;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 64; ++x) s += lit(x, y) ? '#' : '.';
            s += '\n';
        }
        return s;
    }
    tbitmapfont font_;
    plat::surface* surf_ = nullptr;
};

TEST_F(fontdrawtest, drawplacesglyphsatthepenandtheiroffsets) {
    font_.draw("AB", 10, 3);
    std::string expect;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            bool a = x >= 10 && x < 14 && y >= 5 && y < 9;  // below its offset of 2
            bool b = x >= 15 && x < 18 && y >= 3 && y < 9;  // pen 10 + 4 + 1
            expect += (a || b) ? '#' : '.';
        }
        expect += '\n';
    }
    EXPECT_EQ(picture(), expect);
    // Characters without a glyph are drawn as if absent.
    plat::cls();
    font_.draw("\xE4" "A\x01" "B\xFF", 10, 3);
    EXPECT_EQ(picture(), expect);
}

TEST_F(fontdrawtest, drawscaledspacesandoffsetsbythescaleandleavesit) {
    font_.drawscaled("AB", 10, 3, 2, 2);
    float sx, sy;
    plat::getscale(sx, sy);
    EXPECT_EQ(sx, 2);
    EXPECT_EQ(sy, 2);
    // 'A' covers x 10..17, y 7..14; 'B' starts at 10 + (4 + 1) * 2 = 20, y 3..14.
    // Interior pixels only: edges of a magnified glyph are smoothed.
    for (int y = 8; y <= 13; ++y) {
        for (int x = 11; x <= 16; ++x) EXPECT_TRUE(lit(x, y)) << x << "," << y;
        for (int x = 21; x <= 24; ++x) EXPECT_TRUE(lit(x, y)) << x << "," << y;
    }
    for (int x = 11; x <= 16; ++x) EXPECT_FALSE(lit(x, 4)) << x;   // above A's offset
    for (int x = 21; x <= 24; ++x) EXPECT_TRUE(lit(x, 4)) << x;    // B starts at the top
    for (int y = 4; y <= 13; ++y) EXPECT_FALSE(lit(19, y)) << y;   // the gap between them
    EXPECT_FALSE(lit(27, 8));
}

}  // namespace
