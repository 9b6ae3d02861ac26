#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "pixels.h"
#include "platform/draw.h"

namespace {

using rgba = std::vector<int>;  // 4 entries per pixel, row by row

// An image of w x h whose frame 0 holds the given pixels.
plat::imageref makeimage(int w, int h, const rgba& px) {
    plat::imageref img = plat::createimage(w, h, 1);
    std::uint8_t* p = plat::lockimage(img, 0);
    for (std::size_t i = 0; i < px.size(); ++i) p[i] = static_cast<std::uint8_t>(px[i]);
    plat::unlockimage(img, 0);
    return img;
}

rgba pixelsof(const plat::imageref& img) {
    const std::uint8_t* p = plat::imagepixels(img, 0);
    std::size_t n = static_cast<std::size_t>(plat::imagewidth(img) * plat::imageheight(img) * 4);
    return rgba(p, p + n);
}

rgba pixelat(const plat::imageref& img, int x, int y) {
    int v[4];
    readpixelbytes(v, plat::imagepixels(img, 0), plat::imagewidth(img), x, y, 4, 0);
    return rgba(v, v + 4);
}

TEST(pixels, channelfunctions) {
    int a[] = {-7, 7, 9};
    vecdivide(a, 2, 3, 0);
    EXPECT_EQ(a[0], -3);
    EXPECT_EQ(a[1], 3);
    EXPECT_EQ(a[2], 4);

    int b[] = {5, -1, 3};
    vecshiftright(b, 8, 1, 1);
    EXPECT_EQ(b[1], (1 << 24) - 1);
    vecshiftright(b, 32, 1, 0);  // 32 AND 31 = 0
    EXPECT_EQ(b[0], 5);
    vecshiftleft(b, 33, 1, 2);  // by 1
    EXPECT_EQ(b[2], 6);
    int big[] = {0x40000000};
    vecshiftleft(big, 1, 1, 0);
    EXPECT_EQ(big[0], static_cast<int>(0x80000000u));

    int m[] = {4, -9, 12, 3};
    EXPECT_EQ(vecmax(m, 1, 1), -9);
    EXPECT_EQ(vecmax(m, 4, 0), 12);
    EXPECT_EQ(vecmax(m, 2, 0), 4);

    int c[] = {1, 2, 3};
    vecaddscalar(c, 10, 2, 1);
    EXPECT_EQ(c[0], 1);
    EXPECT_EQ(c[1], 12);
    EXPECT_EQ(c[2], 13);
    int d[] = {100, 200};
    vecadd(d, c, 2, 0, 1);
    EXPECT_EQ(d[0], 112);
    EXPECT_EQ(d[1], 213);

    int w[] = {0x10000, 2147483647};
    vecmultiply(w, 0x10000, 1, 0);  // wraps to the low 32 bits
    EXPECT_EQ(w[0], 0);
    vecaddscalar(w, 1, 1, 1);
    EXPECT_EQ(w[1], -2147483647 - 1);
    // A divisor of 0 never comes from the callers; it leaves the values as they were.
    int zero[] = {42, -5};
    vecdivide(zero, 0, 2, 0);
    EXPECT_EQ(zero[0], 42);
    EXPECT_EQ(zero[1], -5);
    int low[] = {-2147483647 - 1};
    vecdivide(low, -1, 1, 0);
    EXPECT_EQ(low[0], -2147483647 - 1);
}

TEST(pixels, readandwritepixelbytes) {
    std::uint8_t px[2 * 2 * 4] = {};
    int v[] = {0x1FF, 7, 300};
    writepixelbytes(px, 2, 1, 1, v, 3, 1);  // G, B, A of pixel (1, 1), low 8 bits
    EXPECT_EQ(px[12], 0);
    EXPECT_EQ(px[13], 0xFF);
    EXPECT_EQ(px[14], 7);
    EXPECT_EQ(px[15], 300 & 255);
    int out[4] = {-1, -1, -1, -1};
    readpixelbytes(out, px, 2, 1, 1, 2, 2);
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(out[1], 300 & 255);
    EXPECT_EQ(out[2], -1);
}

TEST(pixels, fillimagewritesthegivenchannelsofeverypixel) {
    plat::imageref img = makeimage(3, 2, rgba(24, 9));
    int alpha[] = {200};
    fillimage(img, alpha, 1, 3);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(pixelat(img, x, y), (rgba{9, 9, 9, 200}));
    int all[] = {1, 2, 3, 4};
    fillimage(img, all, 4, 0);
    EXPECT_EQ(pixelsof(img), (rgba{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));
}

TEST(pixels, copyimagebytesonthecommonrectangle) {
    // Source 3 x 2 with distinct pixels; destination 3 x 3 of zeros.
    rgba srcpx;
    for (int i = 0; i < 6; ++i) srcpx.insert(srcpx.end(), {10 * i + 1, 10 * i + 2, 10 * i + 3, 10 * i + 4});
    plat::imageref src = makeimage(3, 2, srcpx);
    plat::imageref dest = makeimage(3, 3, rgba(36, 0));

    copyimagebytes(dest, src, 1, 2, 1, 0, 4, 0);  // w = min(2, 2), h = min(1, 2)
    rgba expect(36, 0);
    auto put = [&](int x, int y, const rgba& v) { std::copy(v.begin(), v.end(), expect.begin() + (y * 3 + x) * 4); };
    put(1, 2, {11, 12, 13, 14});
    put(2, 2, {21, 22, 23, 24});
    EXPECT_EQ(pixelsof(dest), expect);

    // Only the named channels move.
    copyimagebytes(dest, src, 0, 0, 0, 1, 2, 1);
    put(0, 0, {0, 32, 33, 0});
    put(1, 0, {0, 42, 43, 0});
    put(2, 0, {0, 52, 53, 0});
    EXPECT_EQ(pixelsof(dest), expect);

    // Offsets at or beyond an edge change nothing.
    copyimagebytes(dest, src, 3, 0, 0, 0, 4, 0);
    copyimagebytes(dest, src, 0, 0, 3, 0, 4, 0);
    copyimagebytes(dest, src, 0, 3, 0, 0, 4, 0);
    EXPECT_EQ(pixelsof(dest), expect);
}

TEST(pixels, blendimageworkedexampleandproperties) {
    struct {
        rgba src, dest, expect;
    } cases[] = {
        {{200, 0, 0, 128}, {100, 0, 0, 255}, {149, 0, 0, 255}},
        // An opaque source sets its own colour whatever lies below.
        {{12, 34, 56, 255}, {200, 100, 50, 255}, {12, 34, 56, 255}},
        {{12, 34, 56, 255}, {200, 100, 50, 0}, {12, 34, 56, 255}},
        {{12, 34, 56, 255}, {200, 100, 50, 77}, {12, 34, 56, 255}},
        // A transparent source darkens an opaque destination by one step.
        {{90, 90, 90, 0}, {255, 128, 0, 255}, {254, 127, 0, 255}},
        // ... and leaves a transparent one all zero.
        {{90, 90, 90, 0}, {255, 128, 7, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        plat::imageref src = makeimage(1, 1, c.src);
        plat::imageref dest = makeimage(1, 1, c.dest);
        blendimage(dest, src, 0, 0, 0, 0);
        EXPECT_EQ(pixelsof(dest), c.expect);
    }
}

TEST(pixels, blendimageusestheoffsetsandclipsattherightandbottom) {
    plat::imageref src = makeimage(2, 2, rgba{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255});
    plat::imageref dest = makeimage(2, 2, rgba(16, 0));
    blendimage(dest, src, 1, 0, 0, 1);  // w = min(1, 2), h = min(2, 1)
    EXPECT_EQ(pixelsof(dest), (rgba{0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0}));
    blendimage(dest, src, 2, 0, 0, 0);
    blendimage(dest, src, 0, 0, 2, 0);
    EXPECT_EQ(pixelsof(dest), (rgba{0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(pixels, averagecolour) {
    struct {
        int w, h;
        rgba px;
        rgba expect;
    } cases[] = {
        {1, 1, {200, 100, 50, 255}, {255, 155, 105}},
        {2, 1, {255, 0, 0, 255, 0, 0, 255, 128}, {255, 128, 192}},
        // Pixels of alpha 0 count for nothing, whatever their colour.
        {3, 1, {255, 255, 255, 0, 200, 100, 50, 255, 0, 255, 0, 0}, {255, 155, 105}},
        // No visible pixel: the mean is black, raised to white.
        {2, 1, {10, 20, 30, 0, 40, 50, 60, 0}, {255, 255, 255}},
    };
    for (const auto& c : cases) {
        int colour[3] = {-5, 999, 12345};  // previous contents do not matter
        averagecolour(colour, makeimage(c.w, c.h, c.px), 3);
        EXPECT_EQ(rgba(colour, colour + 3), c.expect);
    }
    // With fewer channels only those are raised.
    int colour[3];
    averagecolour(colour, makeimage(1, 1, {200, 100, 50, 255}), 1);
    EXPECT_EQ(rgba(colour, colour + 3), (rgba{255, 100, 50}));
}

// Draws on a fresh black 20 x 20 target in white and returns the lit pixels.
class linetest : public ::testing::Test {
protected:
    void SetUp() override {
        surf_ = plat::createsurface(20, 20);
        plat::settarget(surf_);
        plat::setclscolor(0, 0, 0);
        plat::cls();
        plat::setcolor(255, 255, 255);
        plat::setalpha(1);
        plat::setscale(1, 1);
        plat::setlinewidth(1);
    }
    void TearDown() override {
        plat::settarget(nullptr);
        plat::freesurface(surf_);
    }
    std::set<std::pair<int, int>> lit() {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                int r, g, b;
                plat::readpixel(x, y, r, g, b);
                if (r > 127) out.insert({x, y});
            }
        return out;
    }
    plat::surface* surf_ = nullptr;
};

TEST_F(linetest, hlineandvlineplottheirendpoints) {
    drawhline(3, 4, 5);
    drawvline(10, 2, 3);
    drawhline(15, 15, 0);
    std::set<std::pair<int, int>> expect = {{3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4},
                                            {10, 2}, {10, 3}, {10, 4}, {10, 5}, {15, 15}};
    EXPECT_EQ(lit(), expect);
}

TEST_F(linetest, framelastcornerstaysunplotted) {
    drawframe(2, 3, 5, 4);  // x2 = 6, y2 = 6
    std::set<std::pair<int, int>> expect;
    for (int x = 2; x <= 6; ++x) {
        expect.insert({x, 3});
        expect.insert({x, 6});
    }
    for (int y = 3; y <= 6; ++y) {
        expect.insert({2, y});
        expect.insert({6, y});
    }
    expect.erase({6, 6});
    EXPECT_EQ(lit(), expect);
}

}  // namespace
