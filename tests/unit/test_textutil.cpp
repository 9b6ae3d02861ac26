/*
 * Tests the game's text helpers: searching and replacing substrings, trimming and padding, the
 * pieces of backslash paths, wrapping and clamping numbers, lenient number parsing, reading data
 * lines without comments, and paths based on the working directory. Most tests run tables of input
 * and expected result and print the input on failure. The pathtest fixture moves into a fresh
 * temporary folder holding levels/sub, so the path lookups have real folders to find.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <unistd.h>

#include "platform/files.h"
#include "textutil.h"

namespace {

// A string of one NUL character, to show the helpers treat it as ordinary text.
const std::string nul(1, '\0');

TEST(textutil, textbefore) {
    // An empty search gives "", no match gives the whole text, and the first match counts: "abcbc"
    // with "bc" gives "a".
    struct {
        std::string text, search, expect;
    } cases[] = {
        {"abc", "", ""},
        {"a" + nul + "b", nul, "a"},
        {"abc", "x", "abc"},
        {"", "x", ""},
        {"abcbc", "bc", "a"},
        // The piece reads spaces past the end, so a trailing space matches there.
        {"ab", "b ", "a"},
        {"ab", "b  ", "a"},
    };
    for (const auto& c : cases) EXPECT_EQ(textbefore(c.text, c.search), c.expect) << c.text << "|" << c.search;
}

TEST(textutil, trimandreplacechar) {
    EXPECT_EQ(trimleftchar("  a b  ", ' '), "a b  ");
    EXPECT_EQ(trimrightchar("  a b  ", ' '), "  a b");
    EXPECT_EQ(trimchar("  a b  ", ' '), "a b");
    // Trimming a text made only of the character leaves nothing.
    EXPECT_EQ(trimchar("\\\\\\", '\\'), "");
    EXPECT_EQ(trimleftchar("", 'x'), "");
    EXPECT_EQ(trimrightchar("", 'x'), "");
    EXPECT_EQ(trimchar("", 'x'), "");
    // 255 passed as an int must match the byte 0xFF.
    EXPECT_EQ(trimchar("\xFF" "a\xFF", 255), "a");
    EXPECT_EQ(replacechar("a/b/c", '/', '\\'), "a\\b\\c");
    EXPECT_EQ(replacechar("x\xE4y", 0xE4, 'a'), "xay");
    EXPECT_EQ(replacechar("", 'a', 'b'), "");
}

TEST(textutil, replacetextscansfromtheright) {
    struct {
        std::string text, find, repl, expect;
    } cases[] = {
        {"aaa", "aa", "b", "ab"},
        {"aab", "ab", "b", "b"},
        {"aab", "ab", "", "a"},
        {"x~ny~n", "~n", "|", "x|y|"},
        {"abc", "", "z", "abc"},
        {"", "a", "b", ""},
        {"%1 of %2", "%2", "10", "%1 of 10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replacetext(c.text, c.find, c.repl), c.expect) << c.text << "|" << c.find << "|" << c.repl;
}

TEST(textutil, padleftandrepeatchar) {
    // Pads on the left up to the width; a longer text is left as it is.
    EXPECT_EQ(padleft("7", "0", 2), "07");
    EXPECT_EQ(padleft("12", "0", 2), "12");
    EXPECT_EQ(padleft("123", "0", 2), "123");
    EXPECT_EQ(padleft("", "0", 5), "00000");
    EXPECT_EQ(padleft("", "0", 0), "");
    EXPECT_EQ(repeatchar("0", 144), std::string(144, '0'));
    for (int n : {1, 2, 3, 4, 5, 7, 8, 9, 100})
        EXPECT_EQ(repeatchar("x", n), std::string(static_cast<std::size_t>(n), 'x')) << n;
    EXPECT_EQ(repeatchar("0", 0), "");
}

TEST(textutil, pathfunctions) {
    // Columns: the base name with 0 and 1, where 1 drops every extension ("c.d.e" gives "c", 0
    // gives "c.d"); the name without directory; the directory with its trailing backslash; the
    // text after the last dot; and the path without one or all extensions.
    struct {
        std::string path;
        std::string base0, base1, strip, dir, ext, noext0, noext1;
    } cases[] = {
        {"levels\\Default.lvl", "Default", "Default", "Default.lvl", "levels\\", "lvl", "levels\\Default", "levels\\Default"},
        {"a.b\\c.d.e", "c.d", "c", "c.d.e", "a.b\\", "e", "a.b\\c.d", "a.b\\c"},
        {".cfg", "", "", ".cfg", "", "cfg", "", ""},
        {"levels\\", "", "", "", "levels\\", "", "levels\\", "levels\\"},
        {"data\\font.png", "font", "font", "font.png", "data\\", "png", "data\\font", "data\\font"},
        {"a.b\\c", "c", "c", "c", "a.b\\", "", "a.b\\c", "a.b\\c"},
        {"x.tar.gz", "x.tar", "x", "x.tar.gz", "", "gz", "x.tar", "x"},
        {"dir.x\\file", "file", "file", "file", "dir.x\\", "", "dir.x\\file", "dir.x\\file"},
        {"a/b.c/d", "a/b", "a/b", "a/b.c/d", "", "c/d", "a/b", "a/b"},  // the slash is no separator
        {"name", "name", "name", "name", "", "", "name", "name"},
        {"", "", "", "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(filebasename(c.path, 0), c.base0);
        EXPECT_EQ(filebasename(c.path, 1), c.base1);
        EXPECT_EQ(stripdirectory(c.path), c.strip);
        EXPECT_EQ(extractdirectory(c.path), c.dir);
        EXPECT_EQ(fileextension(c.path), c.ext);
        EXPECT_EQ(stripextension(c.path, 0), c.noext0);
        EXPECT_EQ(stripextension(c.path, 1), c.noext1);
    }
}

TEST(textutil, ensuretrailingchar) {
    // An empty path stays empty rather than becoming a lone backslash.
    EXPECT_EQ(ensuretrailingchar("", '\\'), "");
    EXPECT_EQ(ensuretrailingchar("C:\\", '\\'), "C:\\");
    EXPECT_EQ(ensuretrailingchar("levels", '\\'), "levels\\");
}

TEST(textutil, numbers) {
    struct {
        int value, modulus, expect;
    } wraps[] = {{-1, 12, 11}, {12, 12, 0}, {-13, 12, 11}, {25, 12, 1}, {0, 12, 0}, {11, 12, 11},
                 {-2147483647 - 1, 12, 4}, {2147483647, 12, 7}};
    for (const auto& c : wraps) EXPECT_EQ(wrapmod(c.value, c.modulus), c.expect) << c.value << " " << c.modulus;
    // Not asked for by the game, but must not trap.
    EXPECT_EQ(wrapmod(-2147483647 - 1, -1), 0);
    EXPECT_EQ(wrapmod(5, 0), 5);

    EXPECT_EQ(clampfloat(5, 0, 3), 3);
    EXPECT_EQ(clampfloat(-1, 0, 3), 0);
    EXPECT_EQ(clampfloat(2, 0, 3), 2);
    // NaN gives the low bound.
    EXPECT_EQ(clampfloat(NAN, 0, 3), 0);
    // Low above high: below low gives low, anything else high.
    EXPECT_EQ(clampfloat(1, 5, 2), 5);
    EXPECT_EQ(clampfloat(5, 5, 2), 2);
    EXPECT_EQ(clampfloat(9, 5, 2), 2);

    // 0x0F0F ^ 0x00FF = 0x0FF0.
    EXPECT_EQ(xorint(0x0F0F, 0x00FF), 0x0FF0);
    EXPECT_EQ(xorint(-1, 0), -1);
}

TEST(textutil, texttoint) {
    // Leading spaces and tabs are skipped, one sign is allowed, "$" reads hex and "%" binary,
    // reading stops at the first non-digit, and the value wraps at 32 bits: "4294967301" is 2^32 +
    // 5, giving 5.
    struct {
        std::string text;
        int expect;
    } cases[] = {
        {"400 stars", 400},
        {"12.5", 12},
        {"  \t-17x", -17},
        {"+8", 8},
        {"$20", 32},
        {"$fF", 255},
        {"-$10", -16},
        {"%11", 3},
        {"%102", 2},  // stops at the first digit that is not binary
        {"$", 0},
        {"%", 0},
        {"", 0},
        {"abc", 0},
        {"--5", 0},  // one sign only
        {"+-5", 0},
        {"- 5", 0},  // the digits must follow the sign
        {"7", 7},
        {"x", 0},
        {"2147483647", 2147483647},
        {"2147483648", -2147483647 - 1},  // wraps at 32 bits
        {"4294967296", 0},
        {"4294967301", 5},
        {"-2147483648", -2147483647 - 1},
        {"$FFFFFFFF", -1},
        {"$123456789", 0x23456789},
        {"99999999999999999999999", -159383553},  // 10^23 - 1 modulo 2^32
    };
    for (const auto& c : cases) EXPECT_EQ(texttoint(c.text), c.expect) << c.text;
}

TEST(textutil, texttofloat) {
    const float largest = std::numeric_limits<float>::max();
    // The result is always finite: overflow clamps to ±max, underflow gives 0, and "inf", "nan"
    // and hex are not read.
    struct {
        std::string text;
        float expect;
    } cases[] = {
        {"0.5", 0.5f},
        {"  -1.25abc", -1.25f},
        {"+2", 2.0f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"1e3", 1000.0f},
        {"2.5E-1", 0.25f},
        {"1e", 1.0f},  // an "e" without digits is not part of the number
        {"1e+", 1.0f},
        {"3,5", 3.0f},  // the comma is no decimal point
        {".", 0.0f},
        {"", 0.0f},
        {"-", 0.0f},
        {"e5", 0.0f},
        {"inf", 0.0f},
        {"nan", 0.0f},
        {"0x10", 0.0f},
        {"1e39", largest},
        {"-1e39", -largest},
        {"1e400", largest},
        {"-1e99999999999", -largest},
        {"1e-400", 0.0f},
        {"0.000001e-99999999999", 0.0f},
        {std::string(400, '9'), largest},
        {"0." + std::string(400, '0') + "1", 0.0f},
    };
    for (const auto& c : cases) {
        const float v = texttofloat(c.text);
        EXPECT_TRUE(std::isfinite(v)) << c.text;
        EXPECT_EQ(v, c.expect) << c.text;
    }
}

TEST(textutil, readdatalineskipsemptyandcommentlines) {
    // Lines are skipped when empty or when the comment character follows only spaces; the carriage
    // return of "x=1\r\n" is dropped.
    std::string text = "  ; note\n\n  x=1\r\n\t;tab\n   \nlast";
    plat::memstream s(text.data(), text.size());
    EXPECT_EQ(readdataline(s, ';'), "  x=1");
    EXPECT_EQ(readdataline(s, ';'), "\t;tab");  // a tab is an ordinary character
    EXPECT_EQ(readdataline(s, ';'), "   ");     // only spaces: neither empty nor a comment
    EXPECT_EQ(readdataline(s, ';'), "last");    // no final line feed
    // At the end of the stream the result is "".
    EXPECT_EQ(readdataline(s, ';'), "");
    // Exactly the lines of the worked example, with and without a final line feed.
    for (std::string example : {std::string("  ; note\n\n  x=1\n"), std::string("  ; note\n\n  x=1")}) {
        plat::memstream e(example.data(), example.size());
        EXPECT_EQ(readdataline(e, ';'), "  x=1");
        EXPECT_EQ(readdataline(e, ';'), "");
    }
    std::string onlycomments = ";a\n;b\n";
    plat::memstream t(onlycomments.data(), onlycomments.size());
    // A stream of nothing but comments reads as "" at once.
    EXPECT_EQ(readdataline(t, ';'), "");
}

// Runs the test body inside a fresh temporary working directory.
class pathtest : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        // The folder name holds the process id, so test processes running side by side do not
        // collide.
        dir_ = std::filesystem::temp_directory_path() / ("vb_textutil_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_ / "levels" / "sub");
        std::filesystem::current_path(dir_);
    }
    // Goes back to the old directory first, then removes the folder and all in it.
    void TearDown() override {
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path old_, dir_;
};

TEST_F(pathtest, currentdirectoryisabackslashpathwithtrailingbackslash) {
    std::string cwd = currentdirectory();
    ASSERT_FALSE(cwd.empty());
    EXPECT_EQ(cwd.back(), '\\');
    EXPECT_EQ(cwd.find('/'), std::string::npos);
    // ospath turns the backslash form back into the OS path, which must be the temporary folder.
    EXPECT_EQ(plat::ospath(cwd.substr(0, cwd.size() - 1)), dir_.string());
}

TEST_F(pathtest, nearestexistingpath) {
    const std::string cwd = currentdirectory();
    struct {
        std::string path, expect;
    } cases[] = {
        {"levels\\Default.lvl", "levels\\Default.lvl"},
        {"levels\\", "levels\\"},
        {"levels\\sub\\a.lvl", "levels\\sub\\a.lvl"},
        {"levels\\gone\\deeper\\a.lvl", "levels\\a.lvl"},
        {"Z:\\gone\\a.lvl", cwd + "a.lvl"},
        {"a.lvl", cwd + "a.lvl"},
        {"", cwd},
        {"levels\\\\\\x.kbe", "levels\\x.kbe"},
    };
    for (const auto& c : cases) EXPECT_EQ(nearestexistingpath(c.path), c.expect) << c.path;
}

TEST_F(pathtest, nearestexistingpathkeepsanabsolutedirectory) {
    std::string abs = currentdirectory() + "levels\\sub\\gone\\k.kbe";
    // An absolute path stays absolute; only the missing "gone" folder is dropped.
    EXPECT_EQ(nearestexistingpath(abs), currentdirectory() + "levels\\sub\\k.kbe");
}

}  // namespace
