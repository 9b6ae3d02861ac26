// The game's 8-bit characters (Windows-1252) and the Unicode the system wants
// and gives.

#include <cstdint>
#include <string>

#include "platform/core.h"

namespace plat {

namespace {

// Windows-1252 places these characters in 0x80..0x9F; 0 marks the five codes
// it leaves free, which stand for themselves as in Latin-1.
constexpr std::uint32_t high[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

}  // namespace

std::uint32_t unicodeofchar(unsigned char c) {
    if (c >= 0x80 && c < 0xA0 && high[c - 0x80]) return high[c - 0x80];
    return c;
}

int charofunicode(std::uint32_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<int>(u);
    if (u < 0xA0 && !high[u - 0x80]) return static_cast<int>(u);  // the unused codes
    for (int i = 0; i < 32; ++i)
        if (high[i] == u) return 0x80 + i;
    return 0;
}

std::string utf8oftext(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (unsigned char c : text) {
        const std::uint32_t u = unicodeofchar(c);
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// A name from the system is UTF-8 as a rule, but any bytes as an exception: a
// byte that starts no whole, shortest-form character keeps the one-letter-a-
// byte reading, so such a name shows as it did and no byte goes unseen.
std::string textofutf8(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The bytes of the character a lead byte starts, its payload bits,
        // and the least code that needs that many (shorter forms are not UTF-8).
        std::size_t length = 0;
        std::uint32_t u = 0, least = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            u = lead & 0x1Fu;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            u = lead & 0x0Fu;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            u = lead & 0x07u;
            least = 0x10000;
        }
        bool whole = length != 0 && length <= n - i;
        for (std::size_t k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            whole = (next & 0xC0u) == 0x80u;
            u = (u << 6) | (next & 0x3Fu);
        }
        whole = whole && u >= least && u <= 0x10FFFF && (u < 0xD800 || u > 0xDFFF);
        if (!whole) {
            out += static_cast<char>(lead);  // ASCII, or a byte of no character
            ++i;
            continue;
        }
        const int c = charofunicode(u);
        out += c != 0 ? static_cast<char>(c) : standinchar;
        i += length;
    }
    return out;
}

}  // namespace plat
