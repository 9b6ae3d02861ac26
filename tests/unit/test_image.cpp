// Images: PNG loading (colour types, masking), strips, handles, the pixel lock,
// saving, and damaged input.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/files.h"

namespace {

using bytes = std::vector<std::uint8_t>;

// A small PNG writer of our own (stored deflate blocks), so the tests can make
// pictures of every colour type, bit depth and chunk layout.
std::uint32_t crc32of(const std::uint8_t* p, std::size_t n, std::uint32_t crc = 0xFFFFFFFFu) {
    // Bitwise reflected CRC-32 with polynomial 0xEDB88320. 0u - (crc & 1u) is all ones when the
    // low bit is set and zero otherwise, so the polynomial is XORed in only then. The caller XORs
    // the result with 0xFFFFFFFF, and the default start value lets a running CRC be continued.
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

void put32(bytes& b, std::uint32_t v) {
    // Big-endian, the byte order PNG uses for lengths and values.
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
}

void chunk(bytes& png, const char* type, const bytes& data) {
    // The CRC covers the type and the data but not the length field.
    put32(png, static_cast<std::uint32_t>(data.size()));
    bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    put32(png, crc32of(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

bytes zlibstored(const bytes& raw) {
    // 0x78 0x01 is a zlib header. The do-while writes at least one block, so empty input still
    // gets one final empty block.
    bytes z = {0x78, 0x01};
    std::size_t pos = 0;
    do {
        // Stored blocks hold at most 65535 bytes, and the first header byte is 1 only on the last
        // block.
        const std::size_t n = std::min<std::size_t>(raw.size() - pos, 65535);
        z.push_back(pos + n == raw.size() ? 1 : 0);
        // LEN and then its complement NLEN, each little-endian.
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed data, stored big-endian after the blocks.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);
    return z;
}

// rows: the packed bytes of each row without the filter byte.
bytes makepng(std::uint32_t w, std::uint32_t h, int depth, int colour, const std::vector<bytes>& rows,
              const bytes& plte = {}, const bytes& trns = {}) {
    bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    bytes ihdr;
    put32(ihdr, w);
    put32(ihdr, h);
    // Compression, filter and interlace methods are all 0. PLTE and tRNS are written only when
    // given.
    ihdr.insert(ihdr.end(), {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colour), 0, 0, 0});
    chunk(png, "IHDR", ihdr);
    if (!plte.empty()) chunk(png, "PLTE", plte);
    if (!trns.empty()) chunk(png, "tRNS", trns);
    bytes raw;
    for (const bytes& r : rows) {
        // Filter type 0 (none) goes before each row.
        raw.push_back(0);
        raw.insert(raw.end(), r.begin(), r.end());
    }
    chunk(png, "IDAT", zlibstored(raw));
    chunk(png, "IEND", {});
    return png;
}

bytes pixelsof(const plat::imageref& img, int frame = 0) {
    // Reads width x height x 4 bytes of the frame, so the image must be RGBA8.
    const std::uint8_t* p = plat::imagepixels(img, frame);
    return bytes(p, p + plat::imagewidth(img) * plat::imageheight(img) * 4);
}

// 3 x 1 RGB: black, dark grey, red.
bytes rgbpicture() { return makepng(3, 1, 8, 2, {{0, 0, 0, 1, 1, 1, 200, 0, 0}}); }

bool writefile(const char* name, const bytes& contents) {
    // Returns false if the file cannot be opened, written in full or closed.
    std::FILE* f = std::fopen(name, "wb");
    if (!f) return false;
    const bool ok = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

TEST(Image, PictureWithoutAlphaIsMaskedByDefault) {
    auto img = plat::decodepng(rgbpicture().data(), rgbpicture().size());
    ASSERT_TRUE(img);
    EXPECT_EQ(plat::imagewidth(img), 3);
    EXPECT_EQ(plat::imageheight(img), 1);
    EXPECT_EQ(plat::imageframes(img), 1);
    // Pure black becomes fully transparent by default, while the near-black 1, 1, 1 stays opaque.
    EXPECT_EQ(pixelsof(img), (bytes{0, 0, 0, 0, 1, 1, 1, 255, 200, 0, 0, 255}));
}

TEST(Image, UnmaskedFlagsKeepBlackOpaque) {
    auto img = plat::decodepng(rgbpicture().data(), rgbpicture().size(), plat::IMG_FILTERED);
    ASSERT_TRUE(img);
    // With only IMG_FILTERED the black pixel keeps alpha 255.
    EXPECT_EQ(pixelsof(img), (bytes{0, 0, 0, 255, 1, 1, 1, 255, 200, 0, 0, 255}));
}

TEST(Image, PictureWithAlphaKeepsItsAlphaWhenMasked) {
    bytes png = makepng(2, 1, 8, 6, {{0, 0, 0, 255, 9, 8, 7, 0}});
    auto img = plat::decodepng(png.data(), png.size());
    ASSERT_TRUE(img);
    // Masking leaves a picture with alpha alone: black at 255 stays opaque, and the alpha-0 pixel
    // keeps its colour.
    EXPECT_EQ(pixelsof(img), (bytes{0, 0, 0, 255, 9, 8, 7, 0}));
}

TEST(Image, EveryColourTypeBecomesRgba8) {
    struct testcase {
        const char* name;
        bytes png;
        bytes expected;  // default flags
    };
    // In grey 1-bit, 0x40 has the bits 0 then 1, so black then white. Palette index 0 is black and
    // masked, index 1 is 10, 20, 30. In the 4-bit palette, 0x01 holds indices 0 then 1, and tRNS
    // keeps black opaque and gives the second pixel alpha 60. 16-bit samples keep their high byte:
    // 0xFF80 gives 255 and 128, and 0x4040 gives 64.
    const testcase cases[] = {
        {"grey 8", makepng(2, 1, 8, 0, {{0, 77}}), {0, 0, 0, 0, 77, 77, 77, 255}},
        {"grey 1", makepng(2, 1, 1, 0, {{0x40}}), {0, 0, 0, 0, 255, 255, 255, 255}},
        {"grey alpha", makepng(1, 1, 8, 4, {{0, 128}}), {0, 0, 0, 128}},
        {"palette", makepng(2, 1, 8, 3, {{1, 0}}, {0, 0, 0, 10, 20, 30}), {10, 20, 30, 255, 0, 0, 0, 0}},
        {"palette 4 bit with tRNS", makepng(2, 1, 4, 3, {{0x01}}, {0, 0, 0, 10, 20, 30}, {255, 60}),
         {0, 0, 0, 255, 10, 20, 30, 60}},
        {"rgb 16", makepng(1, 1, 16, 2, {{0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00}}), {255, 128, 0, 255}},
        {"rgba 16", makepng(1, 1, 16, 6, {{0, 0, 0, 0, 0xFF, 0xFF, 0x40, 0x40}}), {0, 0, 255, 64}},
    };
    for (const auto& c : cases) {
        auto img = plat::decodepng(c.png.data(), c.png.size());
        ASSERT_TRUE(img) << c.name;
        EXPECT_EQ(pixelsof(img), c.expected) << c.name;
    }
}

TEST(Image, DamagedPngGivesNull) {
    const bytes good = makepng(4, 4, 8, 6, std::vector<bytes>(4, bytes(16, 200)));
    ASSERT_TRUE(plat::decodepng(good.data(), good.size()));
    // Every truncation of a valid picture fails cleanly (the last 12 bytes are
    // IEND, which the decoder does not need).
    for (std::size_t n = 0; n + 12 < good.size(); ++n)
        EXPECT_FALSE(plat::decodepng(good.data(), n)) << "cut at " << n;
    bytes flipped = good;
    flipped[40] ^= 0x55;  // inside IDAT: CRC mismatch
    EXPECT_FALSE(plat::decodepng(flipped.data(), flipped.size()));
    // Bytes without the PNG signature, and a null pointer with zero length, also give null.
    const bytes garbage(300, 0xA7);
    EXPECT_FALSE(plat::decodepng(garbage.data(), garbage.size()));
    EXPECT_FALSE(plat::decodepng(nullptr, 0));
    // Too few rows of data for the header's height.
    bytes shortdata = makepng(4, 8, 8, 6, std::vector<bytes>(4, bytes(16, 1)));
    EXPECT_FALSE(plat::decodepng(shortdata.data(), shortdata.size()));
}

TEST(Image, HugeDimensionsAreRefusedBeforeAllocating) {
    // Only the header claims the size; the data is one row.
    for (std::uint32_t side : {100000u, 16000u, 0x7FFFFFFFu}) {
        // At 16000 on a side an RGBA buffer would take 16000 x 16000 x 4 = 1,024,000,000 bytes.
        bytes png = makepng(side, side, 8, 6, {bytes(16, 0)});
        EXPECT_FALSE(plat::decodepng(png.data(), png.size())) << side;
    }
    // createimage refuses 16384 on a side, a zero or negative size, and a third argument of 0.
    EXPECT_FALSE(plat::createimage(16384, 16384));
    EXPECT_FALSE(plat::createimage(0, 5));
    EXPECT_FALSE(plat::createimage(5, -1));
    EXPECT_FALSE(plat::createimage(5, 5, 0));
}

TEST(Image, LoadsFromDiskAndEmbeddedNamesFirst) {
    ASSERT_TRUE(writefile("test_image_disk.png", rgbpicture()));
    auto disk = plat::loadimage("test_image_disk.png");
    ASSERT_TRUE(disk);
    EXPECT_EQ(plat::imagewidth(disk), 3);
    std::remove("test_image_disk.png");
    // Once the file is gone, loading it fails again.
    EXPECT_FALSE(plat::loadimage("test_image_disk.png"));
    EXPECT_FALSE(plat::loadimage("data\\no such picture.png"));

    const bytes other = makepng(2, 2, 8, 6, std::vector<bytes>(2, bytes(8, 255)));
    // With a picture registered under the same name, the load returns the embedded one, 2 pixels
    // wide.
    plat::registerembedded("test_image_disk.png", other.data(), other.size());
    auto emb = plat::loadimage("test_image_disk.png");
    ASSERT_TRUE(emb);
    EXPECT_EQ(plat::imagewidth(emb), 2);
}

TEST(Image, AnimStripCutsCellsFromTheLeft) {
    // 7 x 2 picture, columns coloured 10, 20, ... 70 (red); cells of 2 x 2.
    std::vector<bytes> rows(2);
    for (auto& r : rows)
        for (int x = 0; x < 7; ++x) r.insert(r.end(), {static_cast<std::uint8_t>(10 * (x + 1)), 0, 0, 255});
    const bytes png = makepng(7, 2, 8, 6, rows);
    plat::registerembedded("strip.png", png.data(), png.size());

    // The arguments are cell width, cell height, first cell and cell count.
    auto strip = plat::loadanimimage("strip.png", 2, 2, 0, 3);
    ASSERT_TRUE(strip);
    EXPECT_EQ(plat::imagewidth(strip), 2);
    EXPECT_EQ(plat::imageheight(strip), 2);
    EXPECT_EQ(plat::imageframes(strip), 3);
    for (int f = 0; f < 3; ++f) {
        bytes px = pixelsof(strip, f);
        // Cell f starts at column 2f, red 10 * (2f + 1). Byte 8 is the first pixel of row 1, since
        // one row of a 2-wide cell is 8 bytes.
        EXPECT_EQ(px[0], 10 * (2 * f + 1)) << f;
        EXPECT_EQ(px[4], 10 * (2 * f + 2)) << f;
        EXPECT_EQ(px[8], 10 * (2 * f + 1)) << f;  // second row
    }
    auto tail = plat::loadanimimage("strip.png", 2, 2, 2, 2);
    ASSERT_TRUE(tail);
    EXPECT_EQ(pixelsof(tail, 0)[0], 50);
    // A cell beyond the picture's cells is transparent.
    EXPECT_EQ(pixelsof(tail, 1), bytes(16, 0));
    // A zero width, a zero count or an unknown name gives null.
    EXPECT_FALSE(plat::loadanimimage("strip.png", 0, 2, 0, 3));
    EXPECT_FALSE(plat::loadanimimage("strip.png", 2, 2, 0, 0));
    EXPECT_FALSE(plat::loadanimimage("missing strip.png", 2, 2, 0, 3));
}

TEST(Image, HandlesAndNullSafety) {
    auto img = plat::createimage(4, 4);
    EXPECT_EQ(plat::imagehandlex(img), 0.0f);
    plat::setimagehandle(img, 2.5f, 1.0f);
    EXPECT_EQ(plat::imagehandlex(img), 2.5f);
    EXPECT_EQ(plat::imagehandley(img), 1.0f);
    plat::imageref none;
    EXPECT_EQ(plat::imagewidth(none), 0);
    EXPECT_EQ(plat::imageframes(none), 0);
    // A null imageref gives zero sizes and a null lock, and frame 1 of a one-frame image cannot be
    // locked.
    EXPECT_EQ(plat::lockimage(none), nullptr);
    EXPECT_EQ(plat::lockimage(img, 1), nullptr);
    // Setting a handle on a null image, or unlocking one, returns normally.
    plat::setimagehandle(none, 1, 1);
    plat::unlockimage(none);
}

TEST(Image, LockGivesRowsOfExactlyWidthTimesFour) {
    auto img = plat::createimage(5, 3);
    ASSERT_TRUE(img);
    EXPECT_EQ(pixelsof(img), bytes(60, 0));  // a new image is transparent
    std::uint8_t* px = plat::lockimage(img);
    ASSERT_TRUE(px);
    // Pixel (x, y) begins at (y * 5 + x) * 4; opaque black must stay opaque
    // (created images are never masked).
    px[(2 * 5 + 4) * 4 + 0] = 0;
    px[(2 * 5 + 4) * 4 + 3] = 255;
    px[(1 * 5 + 1) * 4 + 1] = 99;
    plat::unlockimage(img);
    const std::uint8_t* ro = plat::imagepixels(img);
    // The lock hands out the image's own buffer: the read-only pointer is the same address.
    EXPECT_EQ(ro, px);
    EXPECT_EQ(ro[(2 * 5 + 4) * 4 + 3], 255);
    EXPECT_EQ(ro[(1 * 5 + 1) * 4 + 1], 99);
}

TEST(Image, SaveAndLoadRoundTrip) {
    auto img = plat::createimage(7, 5, 1, 0);
    std::uint8_t* px = plat::lockimage(img);
    // i * 37 + 11, cut to a byte, fills all 140 bytes with varied values, alpha included.
    for (int i = 0; i < 7 * 5 * 4; ++i) px[i] = static_cast<std::uint8_t>(i * 37 + 11);
    plat::unlockimage(img);
    // Levels outside 0..9 are accepted as well.
    for (int level : {0, 9, 42, -3}) {
        ASSERT_TRUE(plat::saveimagepng(img, "test_image_roundtrip.png", level)) << level;
        // Loads with flags 0, so no black pixel is masked and the comparison is exact.
        auto back = plat::loadimage("test_image_roundtrip.png", 0);
        ASSERT_TRUE(back);
        EXPECT_EQ(pixelsof(back), pixelsof(img)) << level;
    }
    EXPECT_EQ(std::remove("test_image_roundtrip.png"), 0);
    EXPECT_FALSE(plat::saveimagepng(img, "no such folder\\x.png", 9));
    EXPECT_FALSE(plat::saveimagepng(nullptr, "test_image_null.png", 9));
    // The failed save of a null image leaves no file behind.
    EXPECT_EQ(plat::filetype("test_image_null.png"), 0);
}

TEST(Image, FailedSaveKeepsThePreviousFile) {
    ASSERT_TRUE(writefile("test_image_keep.png", rgbpicture()));
    EXPECT_FALSE(plat::saveimagepng(nullptr, "test_image_keep.png", 9));
    // The failed save leaves the existing file readable, still 3 wide.
    auto back = plat::loadimage("test_image_keep.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(plat::imagewidth(back), 3);
    std::remove("test_image_keep.png");
}

TEST(Image, EncodeDecodesToTheSamePixels) {
    const bytes rgba = {1, 2, 3, 4, 250, 251, 252, 253};
    bytes png;
    ASSERT_TRUE(plat::encodepng(rgba.data(), 2, 1, 9, png));
    auto img = plat::decodepng(png.data(), png.size(), 0);
    ASSERT_TRUE(img);
    EXPECT_EQ(pixelsof(img), rgba);
    // Width 0 fails and leaves the output empty, even though it held a PNG from the call before.
    EXPECT_FALSE(plat::encodepng(rgba.data(), 0, 1, 9, png));
    EXPECT_TRUE(png.empty());
}
