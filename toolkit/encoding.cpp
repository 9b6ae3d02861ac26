#include "encoding.h"

#include <algorithm>
#include <cstdint>

namespace {

int getbyte(plat::stream& s) {
    std::uint8_t b = 0;  // stays 0 past the end of the stream
    s.read(&b, 1);
    return b;
}

void putbyte(plat::stream& s, int value) {
    std::uint8_t b = static_cast<std::uint8_t>(value);
    s.write(&b, 1);
}

}  // namespace

void writevarint(plat::stream& s, int value) {
    std::uint32_t v = static_cast<std::uint32_t>(value);
    do {
        int byte = static_cast<int>(v & 127);
        if ((v >> 7) != 0) byte += 128;
        putbyte(s, byte);
        v >>= 7;
    } while (v != 0);
}

int readvarint(plat::stream& s) {
    std::uint32_t result = 0;
    int shift = 0;
    int b;
    do {
        b = getbyte(s);
        if (shift < 32) result += static_cast<std::uint32_t>(b & 127) << shift;
        shift += 7;
    } while ((b & 128) != 0);
    return static_cast<int>(result);
}

void writevarstring(plat::stream& s, const std::string& text) {
    writevarint(s, static_cast<int>(text.size()));
    if (!text.empty()) s.write(text.data(), text.size());
}

std::string readvarstring(plat::stream& s) {
    std::uint32_t n = static_cast<std::uint32_t>(readvarint(s));
    // Never trust the length further than the stream reaches.
    std::uint64_t avail = static_cast<std::uint64_t>(std::max<std::int64_t>(s.remaining(), 0));
    std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(n, avail));
    std::string text(count, '\0');
    if (count > 0) {
        std::size_t got = s.read(text.data(), count);
        text.resize(got);
    }
    return text;
}

void tbitpacker::flush(plat::stream& s) {
    if (bitcount != 0) putbyte(s, bitbuffer);
}

void tbitpacker::writebits(plat::stream& s, int value, int n) {
    // Bit by bit in effect, but a whole byte at a time: the value's n low bits
    // go above the bitcount bits already waiting, and every full byte is written.
    if (n <= 0) return;
    if (n > 32) n = 32;
    std::uint64_t v = static_cast<std::uint32_t>(value);
    if (n < 32) v &= (std::uint64_t{1} << n) - 1;
    int count = bitcount;
    std::uint64_t buffer = static_cast<std::uint32_t>(bitbuffer) + (v << count);
    count += n;
    while (count >= 8) {
        putbyte(s, static_cast<int>(buffer & 255));
        buffer >>= 8;
        count -= 8;
    }
    bitcount = count;
    bitbuffer = static_cast<int>(buffer);
}

void tbitpacker::beginread() { bitcount = 7; }

int tbitpacker::readbits(plat::stream& s, int n) {
    // Takes the bits above position bitcount of the byte fetched last, as many
    // as it has at once, and fetches the next byte when it is used up.
    if (n > 32) n = 32;
    std::uint32_t result = 0;
    int got = 0;
    int count = bitcount;
    int buffer = bitbuffer;
    while (got < n) {
        if (count >= 7) {
            buffer = getbyte(s);
            count = -1;
        }
        const int take = std::min(7 - count, n - got);
        const std::uint32_t bits = (static_cast<std::uint32_t>(buffer) >> (count + 1)) & ((1u << take) - 1);
        result |= bits << got;
        got += take;
        count += take;
    }
    bitcount = count;
    bitbuffer = buffer;
    return static_cast<int>(result);
}
