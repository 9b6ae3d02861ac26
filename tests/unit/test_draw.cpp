// The drawing layer on a headless back buffer, read back pixel by pixel.

#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

#include "platform/core.h"
#include "platform/draw.h"

namespace {

using rgb = std::array<int, 3>;

// Reads one pixel of the current target through plat::readpixel into an {r, g, b} triple, so the
// tests can compare it with rgb literals.
rgb at(int x, int y) {
    rgb c{};
    plat::readpixel(x, y, c[0], c[1], c[2]);
    return c;
}

// An image with every pixel set to the same RGBA.
plat::imageref solid(int w, int h, rgb c, int a = 255, int flags = 0) {
    // The locked buffer holds w * h packed 4-byte pixels, filled here as R, G, B, A; the image is
    // unlocked before it is returned, and WritesThroughTheLockShowAtTheNextDraw shows that draws
    // take up writes made between lock and unlock.
    auto img = plat::createimage(w, h, 1, flags);
    std::uint8_t* px = plat::lockimage(img);
    // One pass per pixel: a 4 x 4 image fills bytes 0 to 63.
    for (int i = 0; i < w * h; ++i) {
        px[i * 4 + 0] = static_cast<std::uint8_t>(c[0]);
        px[i * 4 + 1] = static_cast<std::uint8_t>(c[1]);
        px[i * 4 + 2] = static_cast<std::uint8_t>(c[2]);
        px[i * 4 + 3] = static_cast<std::uint8_t>(a);
    }
    plat::unlockimage(img);
    return img;
}

// Channel-wise comparison with slack for rounding in blends: 255 * 0.5 is 127.5, so an expected
// 128 must also accept 127.
void expectnear(rgb got, rgb want, int tolerance, const std::string& what = "") {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tolerance) << what << " channel " << k;
}

// Each test draws on its own 64 x 48 surface. SetUp puts every drawing setting the tests change
// back to one start state, whatever the previous test left.
class Draw : public ::testing::Test {
protected:
    static constexpr int W = 64, H = 48;
    plat::surface* surf = nullptr;

    void SetUp() override {
        surf = plat::createsurface(W, H);
        plat::settarget(surf);
        plat::setcolor(255, 255, 255);
        plat::setalpha(1.0f);
        plat::setblend(3);
        plat::setscale(1.0f, 1.0f);
        plat::setlinewidth(1.0f);
        plat::setviewport(0, 0, W, H);
        plat::setclscolor(0, 0, 0);
        // The background is cleared to black because lit() counts every non-black pixel as drawn.
        plat::cls();
    }
    // Frees the surface made in SetUp.
    void TearDown() override { plat::freesurface(surf); }

    // Every pixel that is not black.
    std::set<std::pair<int, int>> lit() {
        // Reads all W * H = 3072 pixels back one by one and keeps the coordinates of those that
        // are not exactly black.
        std::set<std::pair<int, int>> s;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (at(x, y) != rgb{0, 0, 0}) s.insert({x, y});
        return s;
    }
};

}  // namespace

TEST_F(Draw, SurfaceAndClear) {
    EXPECT_EQ(plat::graphicswidth(), W);
    EXPECT_EQ(plat::graphicsheight(), H);
    EXPECT_EQ(plat::currenttarget(), surf);
    // A row may be padded, so the stride is only bounded below by 4 bytes per pixel.
    EXPECT_GE(plat::surfacestride(surf), W * 4);
    EXPECT_EQ(at(5, 5), (rgb{0, 0, 0}));
    plat::setclscolor(10, 20, 30);
    plat::setviewport(0, 0, 2, 2);  // the clear ignores the viewport
    plat::cls();
    EXPECT_EQ(at(W - 1, H - 1), (rgb{10, 20, 30}));
    // The buffer words are premultiplied B, G, R, A.
    const std::uint8_t* p = plat::surfacedata(surf);
    // On a little-endian host the bytes B = 30, G = 20, R = 10, A = 255 read as 0xFF0A141E. With
    // alpha 255, premultiplying leaves the colour unchanged.
    const std::uint32_t word = *reinterpret_cast<const std::uint32_t*>(p);
    EXPECT_EQ(word, 0xFF0A141Eu);
    // Resizing the current target changes what graphicswidth and graphicsheight report at once.
    plat::resizesurface(surf, 10, 7);
    EXPECT_EQ(plat::graphicswidth(), 10);
    EXPECT_EQ(plat::graphicsheight(), 7);
}

// Colour channels are clamped to 0..255 and alpha to 0..1. Scale and line width are kept as given,
// here 2.0 / 0.5 and 3.0.
TEST_F(Draw, StateIsClampedAndKept) {
    plat::setcolor(300, -5, 128);
    int r, g, b;
    plat::getcolor(r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 128);
    plat::setalpha(1.7f);
    EXPECT_EQ(plat::getalpha(), 1.0f);
    plat::setalpha(-1.0f);
    EXPECT_EQ(plat::getalpha(), 0.0f);
    plat::setscale(2.0f, 0.5f);
    float sx, sy;
    plat::getscale(sx, sy);
    EXPECT_EQ(sx, 2.0f);
    EXPECT_EQ(sy, 0.5f);
    plat::setlinewidth(3.0f);
    EXPECT_EQ(plat::getlinewidth(), 3.0f);
    // The blend mode set in SetUp is untouched by all the setters above.
    EXPECT_EQ(plat::getblend(), 3);
}

TEST_F(Draw, ColourTintsImagesAndAlphaBlends) {
    auto white = solid(4, 4, {255, 255, 255});
    struct testcase {
        rgb colour;
        float alpha;
        rgb want;
    };
    // The image is white and the background black, so each expected pixel is colour * alpha: 200 *
    // 0.6 = 120 and 100 * 0.6 = 60, and alpha 0 leaves black.
    const testcase cases[] = {
        {{255, 255, 255}, 1.0f, {255, 255, 255}},
        {{255, 0, 0}, 1.0f, {255, 0, 0}},
        {{100, 200, 50}, 1.0f, {100, 200, 50}},
        {{255, 255, 255}, 0.5f, {128, 128, 128}},
        {{200, 100, 0}, 0.6f, {120, 60, 0}},
        {{255, 255, 255}, 0.0f, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        plat::cls();
        plat::setcolor(c.colour[0], c.colour[1], c.colour[2]);
        plat::setalpha(c.alpha);
        plat::drawimage(white, 10, 10);
        // (11, 11) lies inside the 4 x 4 image at 10..13. (9, 11) is just left of it and must stay
        // black.
        expectnear(at(11, 11), c.want, 2);
        EXPECT_EQ(at(9, 11), (rgb{0, 0, 0}));
    }
    // Alpha blending over what is already there: src * a + dst * (1 - a).
    plat::cls();
    plat::setcolor(255, 0, 0);
    plat::setalpha(1.0f);
    plat::drawrect(0, 0, W, H);
    plat::setcolor(0, 0, 255);
    plat::setalpha(0.25f);
    plat::drawimage(white, 10, 10);
    // Blue at 0.25 over full red: R = 255 * 0.75 = 191.25 and B = 255 * 0.25 = 63.75, which round
    // to 191 and 64.
    expectnear(at(12, 12), {191, 0, 64}, 2);
}

TEST_F(Draw, ImageAlphaAndMaskedPixels) {
    // Image alpha 128 over black gives 255 * 128 / 255 = 128 in each channel.
    auto img = solid(2, 1, {255, 255, 255}, 128);
    plat::drawimage(img, 3, 3);
    expectnear(at(3, 3), {128, 128, 128}, 2);
    // A masked picture's black pixels are not drawn; its others are.
    auto half = plat::createimage(2, 1, 1, 0);
    std::uint8_t* px = plat::lockimage(half);
    const std::uint8_t row[] = {0, 0, 0, 0, 0, 255, 0, 255};
    std::copy(std::begin(row), std::end(row), px);
    plat::unlockimage(half);
    // A white rectangle goes under the picture. The skipped black pixel then reads white at (20,
    // 20), and the green pixel replaces white at (21, 20).
    plat::drawrect(20, 20, 2, 1);
    plat::drawimage(half, 20, 20);
    EXPECT_EQ(at(20, 20), (rgb{255, 255, 255}));
    EXPECT_EQ(at(21, 20), (rgb{0, 255, 0}));
}

TEST_F(Draw, WritesThroughTheLockShowAtTheNextDraw) {
    auto img = solid(2, 2, {255, 0, 0});
    plat::drawimage(img, 0, 0);
    EXPECT_EQ(at(1, 1), (rgb{255, 0, 0}));
    std::uint8_t* px = plat::lockimage(img);
    // Pixel (1, 1) starts at byte (1 * 2 + 1) * 4 = 12. Clearing its byte 0 and setting byte 2
    // turns it from red to blue.
    px[(1 * 2 + 1) * 4 + 0] = 0;
    px[(1 * 2 + 1) * 4 + 2] = 255;
    plat::unlockimage(img);
    plat::drawimage(img, 0, 0);
    EXPECT_EQ(at(1, 1), (rgb{0, 0, 255}));
    // Only the edited pixel changes; (0, 0) keeps the first draw's red.
    EXPECT_EQ(at(0, 0), (rgb{255, 0, 0}));
}

TEST_F(Draw, ScaleAboutTheHandle) {
    auto img = solid(4, 4, {0, 255, 0});
    plat::setimagehandle(img, 2, 2);
    plat::setscale(2.0f, 3.0f);
    // The handle (2, 2) scaled by (2, 3) is an offset of (4, 6), so the image starts at 20 - 4 =
    // 16 and 20 - 6 = 14. It spans 8 x 12 pixels, which makes (23, 25) its last pixel.
    plat::drawimage(img, 20, 20);  // top-left at (16, 14), 8 x 12
    const auto px = lit();
    EXPECT_EQ(px.size(), 8u * 12u);
    EXPECT_TRUE(px.count({16, 14}));
    EXPECT_TRUE(px.count({23, 25}));
    EXPECT_FALSE(px.count({24, 25}));
    EXPECT_FALSE(px.count({16, 13}));
    // Filtered images keep their edges at the same place.
    auto f = solid(4, 4, {0, 255, 0}, 255, plat::IMG_FILTERED);
    plat::setimagehandle(f, 2, 2);
    plat::cls();
    plat::drawimage(f, 20, 20);
    // The filtered copy must light exactly the same pixel set as the unfiltered one.
    EXPECT_EQ(lit(), px);
}

TEST_F(Draw, FiftyFoldScaleOfAnUnfilteredImage) {
    // 2 x 2: red, green / blue, white; at 50x only the corner of the top-left
    // texel's enlargement is visible from the centre handle.
    auto img = plat::createimage(2, 2, 1, 0);
    std::uint8_t* px = plat::lockimage(img);
    const std::uint8_t quad[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    std::copy(std::begin(quad), std::end(quad), px);
    plat::unlockimage(img);
    plat::setimagehandle(img, 1, 1);
    plat::setscale(50.0f, 50.0f);
    // The handle (1, 1) at scale 50 is an offset of 50, and the image spans 100 pixels. Texel
    // boundaries fall on x = 32 and y = 24, which is why (31, 23), (32, 23) and (31, 24) each land
    // in a different texel.
    plat::drawimage(img, 32, 24);  // the image covers (-18, -26) .. (82, 74)
    EXPECT_EQ(at(0, 0), (rgb{255, 0, 0}));
    EXPECT_EQ(at(31, 23), (rgb{255, 0, 0}));
    EXPECT_EQ(at(32, 23), (rgb{0, 255, 0}));
    EXPECT_EQ(at(31, 24), (rgb{0, 0, 255}));
    EXPECT_EQ(at(63, 47), (rgb{255, 255, 255}));
}

TEST_F(Draw, FilteredImagesBlendBetweenTexels) {
    auto img = plat::createimage(2, 1, 1, plat::IMG_FILTERED);
    std::uint8_t* px = plat::lockimage(img);
    const std::uint8_t two[] = {0, 0, 0, 255, 200, 200, 200, 255};
    std::copy(std::begin(two), std::end(two), px);
    plat::unlockimage(img);
    // Unscaled at an integer position: an exact copy.
    plat::drawimage(img, 0, 0);
    EXPECT_EQ(at(0, 0), (rgb{0, 0, 0}));
    EXPECT_EQ(at(1, 0), (rgb{200, 200, 200}));
    // At scale 4 the middle pixels climb from black to 200.
    plat::setscale(4.0f, 4.0f);
    plat::drawimage(img, 10, 10);
    int previous = -1;
    for (int x = 10; x < 18; ++x) {
        const int v = at(x, 11)[0];
        EXPECT_GE(v, previous) << x;
        previous = v;
    }
    EXPECT_EQ(at(10, 11)[0], 0);
    EXPECT_EQ(at(17, 11)[0], 200);
    EXPECT_GT(at(13, 11)[0], 0);
    EXPECT_LT(at(14, 11)[0], 200);
    // At a fractional position the pixels mix their neighbours.
    plat::setscale(1.0f, 1.0f);
    plat::cls();
    // At x = 30.5, pixel 31 takes half of each texel: (0 + 200) / 2 = 100.
    plat::drawimage(img, 30.5f, 30.0f);
    expectnear(at(31, 30), {100, 100, 100}, 2);
}

TEST_F(Draw, LinesPlotTheirEndPointOnlyWhenAsked) {
    struct testcase {
        int x1, y1, x2, y2;
        bool last;
        std::set<std::pair<int, int>> want;
    };
    // With last false the end pixel is dropped, so a zero-length line then lights nothing. The
    // line from x = -3 is clipped to pixels 0..2.
    const testcase cases[] = {
        {5, 5, 9, 5, true, {{5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}}},
        {5, 5, 9, 5, false, {{5, 5}, {6, 5}, {7, 5}, {8, 5}}},
        {9, 5, 5, 5, false, {{9, 5}, {8, 5}, {7, 5}, {6, 5}}},
        {3, 2, 3, 5, true, {{3, 2}, {3, 3}, {3, 4}, {3, 5}}},
        {3, 5, 3, 2, false, {{3, 5}, {3, 4}, {3, 3}}},
        {7, 7, 7, 7, true, {{7, 7}}},
        {7, 7, 7, 7, false, {}},
        {0, 0, 3, 3, false, {{0, 0}, {1, 1}, {2, 2}}},
        {0, 0, 4, 2, true, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {-3, 1, 2, 1, true, {{0, 1}, {1, 1}, {2, 1}}},
    };
    for (const auto& c : cases) {
        plat::cls();
        plat::drawline(static_cast<float>(c.x1), static_cast<float>(c.y1), static_cast<float>(c.x2),
                       static_cast<float>(c.y2), c.last);
        const auto got = lit();
        if (c.x1 == 0 && c.x2 == 4) {
            // A slanted line: only its pixel count and its ends are fixed.
            EXPECT_EQ(got.size(), 5u);
            EXPECT_TRUE(got.count({0, 0}));
            EXPECT_TRUE(got.count({4, 2}));
        } else {
            EXPECT_EQ(got, c.want) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2 << " " << c.last;
        }
    }
}

TEST_F(Draw, HorizontalLineWithEndPointPlotsLenPlusOnePixels) {
    // n = 0 is a zero-length line, which with an end point lights one pixel. n = 40 runs from x =
    // 2 to 42, still inside the 64-pixel width.
    for (int n : {0, 1, 7, 40}) {
        plat::cls();
        plat::setcolor(255, 0, 0);
        plat::drawline(2, 9, static_cast<float>(2 + n), 9, true);
        const auto got = lit();
        EXPECT_EQ(got.size(), static_cast<std::size_t>(n + 1)) << n;
        for (auto p : got) EXPECT_EQ(p.second, 9);
        EXPECT_EQ(at(2 + n, 9), (rgb{255, 0, 0})) << n;
    }
}

TEST_F(Draw, FrameOfFourLinesLeavesTheLastCorner) {
    // The outline as the toolkit draws it: four lines without end points.
    const int x = 4, y = 6, x2 = 4 + 10 - 1, y2 = 6 + 8 - 1;
    plat::drawline(x, y, x2, y, false);
    plat::drawline(x2, y, x2, y2, false);
    plat::drawline(x, y, x, y2, false);
    plat::drawline(x, y2, x2, y2, false);
    const auto got = lit();
    EXPECT_TRUE(got.count({x, y}));
    EXPECT_TRUE(got.count({x2, y}));
    EXPECT_TRUE(got.count({x, y2}));
    EXPECT_FALSE(got.count({x2, y2}));
    // A 10 x 8 outline has 2 * 10 + 2 * 8 - 4 = 32 pixels; the missing corner leaves 31.
    EXPECT_EQ(got.size(), static_cast<std::size_t>(2 * 10 + 2 * 8 - 4 - 1));
}

TEST_F(Draw, WideLinesCoverThreePixelsAcross) {
    plat::setlinewidth(3.0f);
    plat::setcolor(255, 0, 0);
    plat::drawline(10, 10, 20, 10, false);
    plat::drawline(30, 10, 30, 20, false);
    const auto got = lit();
    // A width of 3 covers one row or column on each side of the line. Each line lights 10 pixels
    // along it (its end excluded) times 3 across, and the two lines do not overlap, so the total
    // is 60.
    EXPECT_EQ(got.size(), 3u * 10u + 3u * 10u);
    for (int yy : {9, 10, 11}) {
        EXPECT_TRUE(got.count({10, yy}));
        EXPECT_TRUE(got.count({19, yy}));
        EXPECT_FALSE(got.count({20, yy}));
    }
    for (int xx : {29, 30, 31}) {
        EXPECT_TRUE(got.count({xx, 10}));
        EXPECT_FALSE(got.count({xx, 20}));
    }
    EXPECT_EQ(at(10, 9), (rgb{255, 0, 0}));
}

// A batch of rectangles lights what drawrect lights for each of them, at a
// scale, at half pixels, in a half-transparent colour and past the edges.
TEST_F(Draw, ABatchOfRectsIsEachRectDrawnAlone) {
    // Groups of four floats are x, y, w, h: six rectangles. They include a half-pixel position,
    // rectangles reaching past the left, bottom and top edges, and one of zero width.
    const float rects[] = {5, 6, 3, 2, 8, 6, 3, 2, 10.5f, 20.25f, 4, 3, -4, 40, 9, 20, 60, -3, 10, 5, 30, 30, 0, 4};
    plat::setcolor(30, 140, 250);
    plat::setalpha(0.5f);
    plat::setscale(1.5f, 2.0f);
    auto picture = [this] {
        std::vector<rgb> px;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) px.push_back(at(x, y));
        return px;
    };
    for (std::size_t i = 0; i < std::size(rects); i += 4) plat::drawrect(rects[i], rects[i + 1], rects[i + 2], rects[i + 3]);
    const auto alone = picture();
    plat::cls();
    // The count passed is the number of rectangles, 24 / 4 = 6, not the number of floats.
    plat::drawrects(rects, std::size(rects) / 4);
    EXPECT_EQ(picture(), alone);
    // The scene must light something, so the equality above is not just two blank pictures.
    EXPECT_NE(alone, std::vector<rgb>(W * H, rgb{0, 0, 0}));
}

TEST_F(Draw, FilledRectsAndTheViewport) {
    plat::setcolor(0, 0, 200);
    plat::drawrect(5, 6, 3, 2);
    auto got = lit();
    // A 3 x 2 rectangle at (5, 6) covers x = 5..7 and y = 6..7: six pixels.
    EXPECT_EQ(got, (std::set<std::pair<int, int>>{{5, 6}, {6, 6}, {7, 6}, {5, 7}, {6, 7}, {7, 7}}));
    EXPECT_EQ(at(6, 7), (rgb{0, 0, 200}));
    plat::cls();
    plat::setviewport(10, 10, 5, 5);
    plat::drawrect(0, 0, W, H);
    plat::drawline(0, 12, 60, 12);
    got = lit();
    // The viewport at (10, 10), 5 x 5, clips the full-size rectangle to 25 pixels. The line at y =
    // 12 falls inside pixels already lit, so the count stays 25.
    EXPECT_EQ(got.size(), 25u);
    EXPECT_TRUE(got.count({10, 10}));
    EXPECT_TRUE(got.count({14, 14}));
    EXPECT_FALSE(got.count({15, 14}));
}

TEST_F(Draw, BuiltInTextIsDrawnInTheColour) {
    // Four characters at 32 pixels is 8 pixels per character. The height is 16 for any text.
    EXPECT_EQ(plat::textwidth("x:12"), 32);
    EXPECT_EQ(plat::textwidth(""), 0);
    EXPECT_EQ(plat::textheight("x"), 16);
    plat::setcolor(0, 255, 0);
    plat::drawtext("x:12", 4, 4);
    const auto got = lit();
    EXPECT_GT(got.size(), 20u);
    for (auto p : got) {
        EXPECT_EQ(at(p.first, p.second), (rgb{0, 255, 0}));
        EXPECT_GE(p.first, 4);
        EXPECT_LT(p.first, 4 + 32);
        EXPECT_GE(p.second, 4);
        EXPECT_LT(p.second, 4 + 16);
    }
    // Every printable character has a glyph, and different ones differ.
    std::set<std::set<std::pair<int, int>>> shapes;
    // Codes 33..126 are the 94 printable characters after space. A set size of 94 means no two
    // glyphs light the same pixels.
    for (int ch = 33; ch < 127; ++ch) {
        plat::cls();
        plat::drawtext(std::string(1, static_cast<char>(ch)), 0, 0);
        auto s = lit();
        EXPECT_FALSE(s.empty()) << ch;
        shapes.insert(s);
    }
    EXPECT_EQ(shapes.size(), 94u);
}

TEST_F(Draw, GrabCopiesTheBackBuffer) {
    plat::setcolor(200, 100, 50);
    plat::drawrect(3, 3, 20, 10);
    plat::setcolor(255, 255, 255);
    plat::setalpha(0.5f);
    plat::drawline(0, 20, 60, 20);
    plat::setalpha(1.0f);
    plat::drawtext("Ab", 30, 25);
    auto img = plat::grabimage(0, 0, W, H);
    ASSERT_TRUE(img);
    ASSERT_EQ(plat::imagewidth(img), W);
    const std::uint8_t* px = plat::imagepixels(img);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::uint8_t* p = px + (y * W + x) * 4;
            // The grab must match readpixel channel for channel and be fully opaque everywhere,
            // even where the half-transparent line was drawn.
            ASSERT_EQ((rgb{p[0], p[1], p[2]}), at(x, y)) << x << "," << y;
            ASSERT_EQ(p[3], 255);
        }
    // Grabbed images are unfiltered and unmasked: drawn back, they match.
    plat::drawimage(img, 0, 0);
    auto again = plat::grabimage(0, 0, W, H);
    EXPECT_EQ(std::vector<std::uint8_t>(px, px + W * H * 4),
              std::vector<std::uint8_t>(plat::imagepixels(again), plat::imagepixels(again) + W * H * 4));
    // A rectangle reaching outside reads black there.
    auto edge = plat::grabimage(W - 2, 0, 4, 1);
    // Of the 4 pixels grabbed from x = W - 2, pixels 2 and 3 lie outside. Pixel 3 reads red 0 and
    // alpha 255.
    EXPECT_EQ(plat::imagepixels(edge)[3 * 4 + 0], 0);
    EXPECT_EQ(plat::imagepixels(edge)[3 * 4 + 3], 255);
    // A zero-width grab gives an empty imageref.
    EXPECT_FALSE(plat::grabimage(0, 0, 0, 5));
}

namespace {
// These counters live for the whole test binary and are never reset;
// FlipPresentsAndKeepsTheFrame's single flip expects presented to be 1.
int presented = 0;
int hookran = 0;
int presentedafterhook = 0;
plat::surface* presentedsurface = nullptr;
void presenter(plat::surface* s) {
    ++presented;
    // Records how many hook calls had happened when the presenter ran, which shows the hooks ran
    // first.
    presentedafterhook = hookran;
    presentedsurface = s;
}
void hook(void* context) {
    ++hookran;
    // A hook may still draw into the frame being presented.
    plat::setcolor(0, 0, 255);
    plat::drawrect(10, 10, 1, 1);
    plat::setcolor(255, 255, 255);
    *static_cast<int*>(context) = plat::presentcount();
}
}  // namespace

TEST_F(Draw, FlipPresentsAndKeepsTheFrame) {
    plat::setpresenter(presenter);
    int countinhook = -1;
    plat::addfliphook(hook, &countinhook, 0);
    const int before = plat::presentcount();
    plat::drawrect(0, 0, 4, 4);
    plat::flip();
    EXPECT_EQ(plat::presentcount(), before + 1);
    EXPECT_EQ(countinhook, before);  // the hooks run first
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(presentedafterhook, 1);
    EXPECT_EQ(presentedsurface, surf);
    // After flip the back buffer still holds the frame: the white rectangle and the blue pixel
    // drawn by the hook.
    EXPECT_EQ(at(1, 1), (rgb{255, 255, 255}));
    EXPECT_EQ(at(10, 10), (rgb{0, 0, 255}));
    // Clearing the presenter stops later flips in the binary from calling presenter.
    plat::setpresenter(nullptr);
}

TEST_F(Draw, NothingBreaksWithoutATargetOrWithWildValues) {
    auto img = solid(3, 3, {255, 255, 255});
    plat::setscale(1e30f, -1e30f);
    plat::drawimage(img, 1e9f, -1e9f);
    plat::setscale(0.0f, 1.0f);
    plat::drawimage(img, 5, 5);
    plat::setscale(-1.0f, 1.0f);
    // A scale of -1 mirrors the image around its handle at (0, 0), so the three pixels land at x =
    // 7..9 and x = 10 stays black.
    plat::drawimage(img, 10, 10);  // mirrored: covers 7 .. 9
    EXPECT_EQ(at(9, 10), (rgb{255, 255, 255}));
    EXPECT_EQ(at(10, 10), (rgb{0, 0, 0}));
    plat::setscale(1.0f, 1.0f);
    plat::drawline(-1e30f, 3, 1e30f, 4);
    plat::drawimage(img, 5, 5, 7);  // no such frame
    // With no target every draw below does nothing. The grab gives an empty imageref and
    // graphicswidth reports 0.
    plat::settarget(nullptr);
    plat::cls();
    plat::drawimage(img, 0, 0);
    plat::drawline(0, 0, 5, 5);
    plat::drawrect(0, 0, 5, 5);
    plat::drawtext("x", 0, 0);
    EXPECT_FALSE(plat::grabimage(0, 0, 4, 4));
    EXPECT_EQ(plat::graphicswidth(), 0);
    plat::flip();
}

#include "../../platform/draw/raster.h"

TEST_F(Draw, WideAndPlainLoopsGiveTheSamePixels) {
    // A scene of tinted, scaled and fractional filtered draws, drawn once with
    // each set of loops.
    auto img = plat::createimage(13, 9, 1, plat::IMG_FILTERED);
    std::uint8_t* px = plat::lockimage(img);
    // Fills each byte with a varied arithmetic pattern, so neighbouring texels and channels differ
    // and filtering mixes unlike values.
    for (int i = 0; i < 13 * 9 * 4; ++i) px[i] = static_cast<std::uint8_t>(i * 53 + (i >> 2) * 11);
    plat::unlockimage(img);
    plat::setimagehandle(img, 6.5f, 4.5f);
    auto strip = plat::createimage(21, 3, 1, plat::IMG_FILTERED);
    px = plat::lockimage(strip);
    // Alpha bytes take (i * 29) % 3 * 127, so pixels are 0, 127 or 254 opaque, which exercises the
    // blend path. Colour bytes are i * 7.
    for (int i = 0; i < 21 * 3 * 4; ++i) px[i] = static_cast<std::uint8_t>(i % 4 == 3 ? (i * 29) % 3 * 127 : i * 7);
    plat::unlockimage(strip);
    auto paint = [&] {
        plat::cls();
        // Twelve unscaled strip draws at whole pixels, some at alpha 0.7, with both ends cut off
        // by the surface edges.
        for (int i = 0; i < 12; ++i) {  // unscaled, at whole pixels: straight copies and blends
            plat::setcolor(255, 255 - i * 20, 255);
            plat::setalpha(i % 4 == 0 ? 0.7f : 1.0f);
            plat::setscale(1, 1);
            plat::drawimage(strip, static_cast<float>(i * 3 - 4), static_cast<float>(i * 4));
        }
        plat::setcolor(90, 80, 70);
        plat::drawrect(5, 5, 37, 9);
        // Forty tinted draws of the filtered image at growing scales and fractional positions,
        // every third at alpha 0.5.
        for (int i = 0; i < 40; ++i) {
            plat::setcolor(40 + i * 5, 255 - i * 3, 128);
            plat::setalpha(i % 3 == 0 ? 0.5f : 1.0f);
            plat::setscale(0.5f + i * 0.11f, 0.7f + i * 0.05f);
            plat::drawimage(img, 3.3f + i * 1.7f, 2.6f + i * 1.1f);
        }
        return plat::grabimage(0, 0, W, H);
    };
    // setwide reports whether wide loops are in use; the message below uses that result. The later
    // setwide(true) turns them back on.
    const bool wide = plat::raster::setwide(true);
    auto a = paint();
    plat::raster::setwide(false);
    auto b = paint();
    plat::raster::setwide(true);
    const std::uint8_t* pa = plat::imagepixels(a);
    const std::uint8_t* pb = plat::imagepixels(b);
    // Both runs must give byte-for-byte the same grab. If wide loops are absent, both runs take
    // the same plain path.
    EXPECT_EQ(std::vector<std::uint8_t>(pa, pa + W * H * 4), std::vector<std::uint8_t>(pb, pb + W * H * 4))
        << (wide ? "wide loops in use" : "no wide loops on this processor");
}
