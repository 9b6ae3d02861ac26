/*
 * Provides string helpers for text, backslash-separated file paths and number parsing, plus a
 * reader for data lines from a stream. Substring work goes through take, which reads positions
 * outside the text as spaces, and copies, which builds repeated fill by doubling. The path helpers
 * share extensiondot, so a dot inside a directory name never counts as an extension.
 */
#include "textutil.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace {

constexpr char backslash = '\\';

// Compares as unsigned char, so codes 128 to 255 match bytes with the high bit set even where char
// is signed.
bool same(char c, int code) { return static_cast<unsigned char>(c) == code; }

// The characters at positions start to end - 1; positions outside the text
// read as spaces.
std::string take(const std::string& text, long start, long end) {
    std::string out;
    if (end <= start) return out;
    out.reserve(static_cast<std::size_t>(end - start));
    const long len = static_cast<long>(text.size());
    // The space padding shows in textbefore: in "ab" the search "b " matches at position 1,
    // because the position after the end reads as a space.
    for (long i = start; i < end; ++i) out += (i >= 0 && i < len) ? text[static_cast<std::size_t>(i)] : ' ';
    return out;
}

// Copies of fill built by doubling; n >= 1.
std::string copies(const std::string& fill, long n) {
    std::string run = fill;
    long c = 1;
    // Example: fill "-" with n 5 doubles run to "----" (c 4), and take then adds one character,
    // giving 5. A longer fill gives c whole copies followed by the first n - c characters of the
    // run, and an empty fill gives n - c spaces.
    while (2 * c < n) {
        run += run;
        c *= 2;
    }
    return run + take(run, 0, n - c);
}

// Position of the dot that starts the extension of the file name (the last
// one, or the first with alldots), or npos when the file name has none.
std::size_t extensiondot(const std::string& path, int alldots) {
    std::size_t slash = path.rfind(backslash);
    std::size_t namestart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = alldots ? path.find('.', namestart) : path.rfind('.');
    // rfind over the whole path can land in a directory part, and such a dot lies before namestart
    // and is refused. For "x.tar.gz" the last dot gives "gz", while alldots takes the first dot
    // and gives "tar.gz".
    if (dot == std::string::npos || dot < namestart) return std::string::npos;
    return dot;
}

// A drive given alone ("C:"): there are no drive letters on this system.
bool isdrive(const std::string& path) {
    return path.size() == 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

bool isblank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool isdecimal(char c) { return c >= '0' && c <= '9'; }

// The value of a digit in the base, or -1 when it is none.
int digitvalue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    // Letters count only as hex digits. A digit not below the base, such as '2' in base 2, ends
    // the number.
    return v < base ? v : -1;
}

bool isdirectory(const std::string& path) {
    if (path.empty() || isdrive(path)) return false;
    return plat::filetype(path) == 2;
}

}  // namespace

std::string textbefore(const std::string& text, const std::string& search) {
    const long len = static_cast<long>(text.size());
    const long slen = static_cast<long>(search.size());
    long i = 0;
    while (i < len && take(text, i, i + slen) != search) ++i;
    return take(text, 0, i);
}

std::string trimleftchar(const std::string& text, int code) {
    std::size_t i = 0;
    while (i < text.size() && same(text[i], code)) ++i;
    return text.substr(i);
}

std::string trimrightchar(const std::string& text, int code) {
    std::size_t n = text.size();
    while (n > 0 && same(text[n - 1], code)) --n;
    return text.substr(0, n);
}

std::string trimchar(const std::string& text, int code) { return trimrightchar(trimleftchar(text, code), code); }

std::string replacechar(const std::string& text, int from, int to) {
    std::string out = text;
    for (char& c : out)
        if (same(c, from)) c = static_cast<char>(to);
    return out;
}

std::string replacetext(const std::string& text, const std::string& find, const std::string& replacement) {
    if (find.empty()) return text;
    std::string cur = text;
    const long flen = static_cast<long>(find.size());
    // From the right end; after a replacement the scan goes on leftward over
    // the changed text, so a replacement can join with what lies left of it.
    for (long i = static_cast<long>(cur.size()) - flen; i >= 0; --i) {
        // The bound is checked again because a shorter replacement can leave i past the new end.
        // Example: "aab" with "ab" replaced by "b" matches at 1 to give "ab", then matches at 0 to
        // give "b".
        if (i + flen <= static_cast<long>(cur.size()) && cur.compare(static_cast<std::size_t>(i), find.size(), find) == 0)
            cur = cur.substr(0, static_cast<std::size_t>(i)) + replacement + cur.substr(static_cast<std::size_t>(i + flen));
    }
    return cur;
}

std::string padleft(const std::string& text, const std::string& fill, int length) {
    long n = static_cast<long>(length) - static_cast<long>(text.size());
    // A text already at or beyond length comes back unchanged, not cut.
    if (n <= 0) return text;
    return copies(fill, n) + text;
}

std::string repeatchar(const std::string& fill, int count) {
    if (count <= 0) return std::string();
    return copies(fill, count);
}

std::string stripdirectory(const std::string& path) {
    std::size_t slash = path.rfind(backslash);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string extractdirectory(const std::string& path) {
    std::size_t slash = path.rfind(backslash);
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string filebasename(const std::string& path, int alldots) {
    std::string name = stripdirectory(path);
    std::size_t dot = extensiondot(name, alldots);
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string fileextension(const std::string& path) {
    std::size_t dot = extensiondot(path, 0);
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string stripextension(const std::string& path, int alldots) {
    std::size_t dot = extensiondot(path, alldots);
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string ensuretrailingchar(const std::string& text, int code) {
    if (text.empty() || same(text.back(), code)) return text;
    return text + static_cast<char>(code);
}

std::string currentdirectory() {
    return ensuretrailingchar(replacechar(plat::currentdirectory(), '/', backslash), backslash);
}

std::string nearestexistingpath(const std::string& path) {
    const std::string name = stripdirectory(path);
    std::string dir = extractdirectory(path);
    // Pass 0 walks up from the path's own directory and pass 1 from the current directory. For
    // "\a\b\f.txt" the walk tries "\a\b" and then "\a"; the root then trims to "", which
    // isdirectory refuses, and that ends the walk.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) dir = currentdirectory();
        do {
            std::string candidate = trimrightchar(dir, backslash);
            if (isdirectory(candidate)) return candidate + "\\" + name;
            dir = extractdirectory(candidate);
        } while (!dir.empty());
    }
    // The drive roots, C: to Z:, then B: and A:.
    for (char letter = 'C'; letter <= 'Z'; ++letter)
        if (isdirectory(std::string(1, letter) + ":")) return std::string(1, letter) + ":\\" + name;
    if (isdirectory("B:")) return "B:\\" + name;
    if (isdirectory("A:")) return "A:\\" + name;
    return name;
}

float clampfloat(float value, float low, float high) {
    if (!(value >= low)) return low;  // below low, or a NaN
    if (value > high) return high;
    return value;
}

int wrapmod(int value, int modulus) {
    // Only a positive modulus is ever asked for; 0 would divide by zero and
    // gives the value back.
    if (modulus == 0) return value;
    // Widened so that the lowest int % -1 cannot overflow. The remainder takes the sign of value:
    // -7 % 5 is -2 here, and adding 5 gives 3.
    std::int64_t r = static_cast<std::int64_t>(value) % modulus;  // sign of value
    if (r < 0) r += modulus;
    return static_cast<int>(static_cast<std::uint32_t>(r));
}

int xorint(int a, int b) { return a ^ b; }

int texttoint(const std::string& text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && isblank(text[i])) ++i;
    bool negative = false;
    // The sign is read before the prefix, so "-$1F" reads hex 31 and negates it to -31.
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    if (i < n && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i < n && text[i] == '%') {
        base = 2;
        ++i;
    }
    std::uint32_t value = 0;
    // Stops at the first non-digit and accumulates in uint32_t, so overflow wraps: "4294967297"
    // gives 1, and no digits give 0.
    for (int d; i < n && (d = digitvalue(text[i], base)) >= 0; ++i)
        value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
    if (negative) value = 0u - value;
    return static_cast<int>(value);
}

float texttofloat(const std::string& text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && isblank(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The digits start after the sign, which is applied at the end, because from_chars does not
    // accept a leading plus.
    const std::size_t start = i;
    // The decimal exponent of the first significant digit, counted so that
    // an out-of-range result can be told apart as overflow or underflow.
    long magnitude = 0;
    bool digits = false, significant = false;
    for (; i < n && isdecimal(text[i]); ++i) {
        digits = true;
        if (text[i] != '0') significant = true;
        // The capped count ends one above the first significant digit's exponent: "123" counts 3,
        // "0.5" counts 0 and "0.05" counts -1.
        if (significant && magnitude < 100000) ++magnitude;
    }
    if (i < n && text[i] == '.') {
        ++i;
        for (; i < n && isdecimal(text[i]); ++i) {
            digits = true;
            if (!significant && text[i] == '0' && magnitude > -100000) --magnitude;
            if (text[i] != '0') significant = true;
        }
    }
    if (!digits) return 0.0f;
    std::size_t end = i;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool expnegative = false;
        if (j < n && (text[j] == '+' || text[j] == '-')) expnegative = text[j++] == '-';
        long exponent = 0;
        std::size_t expstart = j;
        for (; j < n && isdecimal(text[j]); ++j)
            if (exponent < 100000000) exponent = exponent * 10 + (text[j] - '0');
        if (j > expstart) {  // "1e" and "1e+" stop before the "e"
            end = j;
            magnitude += expnegative ? -exponent : exponent;
        }
    }
    double value = 0.0;
    const char* first = text.data() + start;
    const auto [ptr, error] = std::from_chars(first, text.data() + end, value, std::chars_format::general);
    // from_chars leaves value untouched when the result is out of range, so it is set here:
    // "1e400" counts 401 and becomes the largest double, while "1e-400" becomes 0.
    if (error == std::errc::result_out_of_range) value = magnitude > 0 ? std::numeric_limits<double>::max() : 0.0;
    const double largest = std::numeric_limits<float>::max();
    // Clamped so that the conversion to float stays in range, which makes "1e39" yield the largest
    // float.
    if (value > largest) value = largest;
    const float result = static_cast<float>(value);
    return negative ? -result : result;
}

std::string readdataline(plat::stream& s, int comment) {
    while (!s.eof()) {
        std::int64_t before = s.position();
        std::string line = s.readline();
        if (line.empty()) {
            if (s.position() == before) break;  // a stream that no longer moves ends the data
            continue;
        }
        std::size_t first = line.find_first_not_of(' ');
        // A line whose first non-space character is the comment code is skipped, such as "  # x"
        // for '#'. A line of spaces only has no such character and is returned.
        if (first != std::string::npos && same(line[first], comment)) continue;
        return line;
    }
    return std::string();
}
