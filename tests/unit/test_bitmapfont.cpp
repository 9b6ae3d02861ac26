// The bitmap font: cutting glyphs out of small glyph and map pictures built
// here, outlining them, measuring and drawing texts on a headless back buffer.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bitmapfont.h"
#include "platform/draw.h"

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
