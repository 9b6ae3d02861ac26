#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "encoding.h"
#include "platform/files.h"

namespace {

using bytes = std::vector<std::uint8_t>;

bytes varintbytes(int v) {
    plat::memstream s;
    writevarint(s, v);
    return s.bytes();
}

struct varintcase {
    int value;
    bytes encoded;
};

const varintcase varintcases[] = {
    {0, {0x00}},
    {127, {0x7F}},
    {128, {0x80, 0x01}},
    {300, {0xAC, 0x02}},
    {16384, {0x80, 0x80, 0x01}},
    {60, {0x3C}},
    {-1, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
    {-2147483647 - 1, {0x80, 0x80, 0x80, 0x80, 0x08}},
    {2147483647, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
    {-2, {0xFE, 0xFF, 0xFF, 0xFF, 0x0F}},
};

TEST(encoding, varintwritesthegivenbytesandreadsthemback) {
    for (const auto& c : varintcases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(varintbytes(c.value), c.encoded);
        plat::memstream s(c.encoded);
        EXPECT_EQ(readvarint(s), c.value);
        EXPECT_EQ(s.position(), static_cast<std::int64_t>(c.encoded.size()));
    }
}

TEST(encoding, varintattheendreadsoneabsentzerobyte) {
    plat::memstream empty;
    EXPECT_EQ(readvarint(empty), 0);
    // A varint cut off after a continuation byte ends at the missing byte.
    plat::memstream cut(bytes{0xAC});
    EXPECT_EQ(readvarint(cut), 0x2C);
}

TEST(encoding, overlongvarintisreadtoitsendandfoldedinto32bits) {
    // Seven bytes: groups past bit 31 are dropped, reading stops after the
    // first byte with bit 7 clear, so the next value is read correctly.
    plat::memstream s(bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x05});
    EXPECT_EQ(readvarint(s), -1);
    EXPECT_EQ(readvarint(s), 5);
    // A fifth byte with more than the top four bits keeps only those.
    plat::memstream t(bytes{0x80, 0x80, 0x80, 0x80, 0x7F});
    EXPECT_EQ(readvarint(t), static_cast<int>(0xF0000000u));
}

TEST(encoding, varstringroundtripsandkeepsthelowbyte) {
    struct {
        std::string text;
        bytes encoded;
    } cases[] = {
        {"", {0x00}},
        {"ab", {0x02, 'a', 'b'}},
        {std::string("\xFF", 1), {0x01, 0xFF}},
        {std::string("a\0b", 3), {0x03, 'a', 0x00, 'b'}},
    };
    for (const auto& c : cases) {
        plat::memstream s;
        writevarstring(s, c.text);
        EXPECT_EQ(s.bytes(), c.encoded);
        plat::memstream r(c.encoded);
        EXPECT_EQ(readvarstring(r), c.text);
    }
    plat::memstream s;
    writevarstring(s, std::string(200, 'x'));
    EXPECT_EQ(s.bytes().size(), 202u);  // two length bytes
    s.seek(0);
    EXPECT_EQ(readvarstring(s), std::string(200, 'x'));
}

TEST(encoding, varstringlongerthanthestreamyieldsthebytesthatarethere) {
    plat::memstream s(bytes{0x05, 'a', 'b'});
    EXPECT_EQ(readvarstring(s), "ab");
    EXPECT_TRUE(s.eof());
    // A "negative" length (2^32 - 1) allocates nothing beyond the stream.
    plat::memstream t(bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 'z'});
    EXPECT_EQ(readvarstring(t), "z");
    plat::memstream empty;
    EXPECT_EQ(readvarstring(empty), "");
}

bytes packbits(const std::vector<std::pair<int, int>>& fields) {
    plat::memstream s;
    tbitpacker p;
    for (auto [value, n] : fields) p.writebits(s, value, n);
    p.flush(s);
    return s.bytes();
}

TEST(encoding, bitpackerlaysfieldsdownlowbitfirst) {
    EXPECT_EQ(packbits({{5, 3}, {3, 3}, {7, 3}}), (bytes{0xDD, 0x01}));
    // Eight 3-bit fields fill exactly three bytes; flush adds nothing.
    EXPECT_EQ(packbits({{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {0, 3}, {1, 3}}), (bytes{0xD1, 0x58, 0x23}));
    // Only the n low bits of a value are written; n = 0 writes nothing.
    EXPECT_EQ(packbits({{0xFF, 1}, {0xFF, 0}}), (bytes{0x01}));
    EXPECT_EQ(packbits({{-1, 32}}), (bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(packbits({}), bytes{});
}

TEST(encoding, bitpackerreadsthefieldsback) {
    struct {
        bytes in;
        int n;
        std::vector<int> fields;
    } cases[] = {
        {{0xDD, 0x01}, 3, {5, 3, 7}},
        {{0xD1, 0x58, 0x23}, 3, {1, 2, 3, 4, 5, 6, 0, 1}},
        // A field straddling bytes takes its low bits from the earlier byte.
        {{0xC0, 0x01}, 3, {0, 0, 7}},
        {{0xFF, 0xFF, 0xFF, 0xFF}, 32, {-1}},
        // Past the end the bits are 0.
        {{0x07}, 3, {7, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        plat::memstream s(c.in);
        tbitpacker p;
        p.beginread();
        for (int expect : c.fields) EXPECT_EQ(p.readbits(s, c.n), expect);
    }
}

TEST(encoding, encodingsmixononestream) {
    plat::memstream s;
    writevarint(s, 300);
    tbitpacker w;
    w.writebits(s, 5, 3);
    w.writebits(s, 6, 3);
    w.flush(s);
    writevarstring(s, "lvl");
    writevarint(s, -7);

    s.seek(0);
    EXPECT_EQ(readvarint(s), 300);
    tbitpacker r;
    r.beginread();
    EXPECT_EQ(r.readbits(s, 3), 5);
    EXPECT_EQ(r.readbits(s, 3), 6);
    // The rest of the last byte is skipped: the next read starts on a byte boundary.
    EXPECT_EQ(readvarstring(s), "lvl");
    EXPECT_EQ(readvarint(s), -7);
    EXPECT_TRUE(s.eof());
}

TEST(encoding, flushdoesnotresetthepacker) {
    plat::memstream s;
    tbitpacker p;
    p.writebits(s, 3, 2);
    p.flush(s);
    EXPECT_EQ(p.bitcount, 2);
    EXPECT_EQ(p.bitbuffer, 3);
    tbitpacker fresh;
    EXPECT_EQ(fresh.bitcount, 0);
    EXPECT_EQ(fresh.bitbuffer, 0);
    fresh.beginread();
    EXPECT_EQ(fresh.bitcount, 7);
}

}  // namespace
