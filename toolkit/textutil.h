// Small text, path and number helpers. Texts hold one byte per character;
// character codes are compared with the byte values 0 to 255. Paths use the
// backslash as their only separator (a forward slash is an ordinary
// character); the platform converts at the system boundary.
// None of these functions keeps state, reports an error or changes its
// arguments.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"

// ---- texts
std::string textbefore(const std::string& text, const std::string& search);
std::string trimleftchar(const std::string& text, int code);
std::string trimrightchar(const std::string& text, int code);
std::string trimchar(const std::string& text, int code);
std::string replacechar(const std::string& text, int from, int to);
std::string replacetext(const std::string& text, const std::string& find, const std::string& replacement);
std::string padleft(const std::string& text, const std::string& fill, int length);
std::string repeatchar(const std::string& fill, int count);

// ---- paths
std::string filebasename(const std::string& path, int alldots);
std::string stripdirectory(const std::string& path);
std::string extractdirectory(const std::string& path);
std::string fileextension(const std::string& path);
std::string stripextension(const std::string& path, int alldots);
std::string ensuretrailingchar(const std::string& text, int code);
std::string currentdirectory();
std::string nearestexistingpath(const std::string& path);

// ---- numbers
float clampfloat(float value, float low, float high);
int wrapmod(int value, int modulus);
int xorint(int a, int b);
// The integer at the start of a text, read the same way wherever a file of
// the user's holds numbers: blanks (space, tab, line breaks) skipped, one
// optional "+" or "-", then "$" and hexadecimal digits, "%" and binary
// digits, or decimal digits, up to the first character that does not fit.
// No digits give 0; the value wraps at 32 bits ("$FFFFFFFF" is -1).
int texttoint(const std::string& text);
// The decimal number at the start of a text: blanks, an optional sign,
// digits with an optional decimal point (at least one digit), an optional
// exponent ("e" or "E", optional sign, digits), up to the first character
// that does not fit; no number gives 0. Always "." as the decimal point,
// whatever the C locale says. A value beyond the float range gives the
// largest float of its sign; one too small for it gives 0. Never a NaN or
// an infinity.
float texttofloat(const std::string& text);
// Sums, differences and products of ints that wrap at 32 bits like the
// processor's instead of overflowing.
inline int wrapadd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline int wrapsub(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline int wrapmul(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// ---- lines
// The next line that is neither empty nor a comment (its first non-space
// character is comment), exactly as read; "" at the end of the stream.
std::string readdataline(plat::stream& s, int comment);
