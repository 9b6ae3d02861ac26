// The settings file's reader on texts in memory.
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <limits>
#include <string>

#include "background.h"
#include "settings.h"

namespace {

// The largest finite float; the 1e99 and -1e99 cases expect an out-of-range speed to land on it or
// on its negative.
constexpr float largest = std::numeric_limits<float>::max();

// Parses text from an in-memory stream into a fresh settings record. Startlives and
// levellistlength are seeded with -99 so a case can tell a key the reader never set from one it
// set. For example, "=5\nstars\nlives 4" must leave startlives at -99, since none of those lines
// is a valid key=value pair.
tsettings parse(const std::string& text) {
    tsettings st;
    st.startlives = -99;  // a seed that no case below writes unless it means to
    st.levellistlength = -99;
    plat::memstream s(text.data(), text.size());
    parsesettings(s, st);
    return st;
}

}  // namespace

// Each case pairs a settings text with a check on the result. The table covers case-insensitive
// keys, leading blanks, "$" values read as hex ("$20" gives 32) and "%" values read as binary
// ("%11" gives 3). It also covers trailing text after a number, clamping to maxstars, maxrepeatms,
// maxlevellistlength and maxwormholestay, and negatives that become 0 for some keys but stay for
// others. Finally it covers CRLF line ends, ";" comment lines and malformed lines.
TEST(settings, linesandkeys) {
    struct {
        std::string text;
        // The check is a predicate rather than one expected value, because each case looks at a
        // different field, and some look at two or three.
        std::function<bool(const tsettings&)> holds;
    } cases[] = {
        {"STARS=50", [](const tsettings& s) { return s.stars == 50; }},
        {"   stars=50", [](const tsettings& s) { return s.stars == 50; }},
        {"stars =50", [](const tsettings& s) { return s.stars == 0; }},  // the space belongs to the key
        {"stars=$20", [](const tsettings& s) { return s.stars == 32; }},
        {"stars=400 stars", [](const tsettings& s) { return s.stars == 400; }},
        {"stars=200000", [](const tsettings& s) { return s.stars == maxstars; }},
        {"stars=-5", [](const tsettings& s) { return s.stars == 0; }},
        {"stars=5\r\nstars=7", [](const tsettings& s) { return s.stars == 7; }},
        {"; stars=5\n  ;stars=6", [](const tsettings& s) { return s.stars == 0; }},
        {"=5\nstars\nlives 4", [](const tsettings& s) { return s.stars == 0 && s.startlives == -99; }},
        {"lives=%11", [](const tsettings& s) { return s.startlives == 3; }},
        {"lives=   5", [](const tsettings& s) { return s.startlives == 5; }},
        {"Lives=x", [](const tsettings& s) { return s.startlives == 0; }},
        {"lives=5=6", [](const tsettings& s) { return s.startlives == 5; }},  // split at the first "="
        {"score per second=7.9", [](const tsettings& s) { return s.scorepersecond == 7.0f; }},
        {"volume=0.5", [](const tsettings& s) { return s.volume == 0.5f; }},
        {"moon=1", [](const tsettings& s) { return !s.volume.has_value(); }},
        {"star min speed=  .25", [](const tsettings& s) { return s.starminspeed == 0.25f; }},
        {"star max speed=1e99", [](const tsettings& s) { return s.starmaxspeed == largest; }},
        {"star max speed=-1e99", [](const tsettings& s) { return s.starmaxspeed == -largest; }},
        {"level list length=5000", [](const tsettings& s) { return s.levellistlength == maxlevellistlength; }},
        {"level list length=-3", [](const tsettings& s) { return s.levellistlength == -3; }},
        {"1 live up every=0", [](const tsettings& s) { return s.lifeevery == 0; }},
        {"wormhole possibility=7\nwormhole stay=9",
         [](const tsettings& s) { return s.wormholepossibility == 7 && s.wormholestay == 9; }},
        {"delay=120\nrate=$10\nmoon=0", [](const tsettings& s) { return s.delay == 120 && s.rate == 16 && s.showmoon == 0; }},
        {"delay=-1\nrate=-1", [](const tsettings& s) { return s.delay == 0 && s.rate == 0; }},
        {"delay=2147483647\nrate=2147483647",
         [](const tsettings& s) { return s.delay == maxrepeatms && s.rate == maxrepeatms; }},
        {"delay=10000\nrate=0", [](const tsettings& s) { return s.delay == 10000 && s.rate == 0; }},
        {"wormhole stay=-3", [](const tsettings& s) { return s.wormholestay == 0; }},
        {"wormhole stay=$7FFFFFFF", [](const tsettings& s) { return s.wormholestay == maxwormholestay; }},
        {"wormhole stay=3600", [](const tsettings& s) { return s.wormholestay == 3600; }},
        {"score per block=-4", [](const tsettings& s) { return s.scoreperblock == -4; }},
        {"use block colors=2\nuse block colors=0", [](const tsettings& s) { return s.blockcolours; }},
        {"use block colors=0", [](const tsettings& s) { return !s.blockcolours; }},
        {"", [](const tsettings& s) { return s.stars == 0 && s.startlives == -99; }},
    };
    // Streaming c.text names the failing case in the report, since the table shares one test.
    for (const auto& c : cases) EXPECT_TRUE(c.holds(parse(c.text))) << c.text;
}

// GTK takes the C locale from the environment; a comma locale must not turn
// '0.5' into 0.
TEST(settings, decimalsignoresthelocale) {
    // Copies the current locale name into a string, because the pointer setlocale returns may be
    // overwritten by the next setlocale call.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    bool set = false;
    // Tries common spellings of a German and a French locale, both of which use a decimal comma;
    // the first one installed is kept.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "fr_FR"})
        if (std::setlocale(LC_ALL, name) != nullptr) {
            set = true;
            break;
        }
    if (!set) GTEST_SKIP() << "no locale with a decimal comma is installed";
    const tsettings st = parse("volume=0.5\nstar min speed=1.5");
    // Restores the old locale before the expectations, so that even a failing check leaves later
    // tests under the original locale.
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_EQ(st.volume, 0.5f);
    EXPECT_EQ(st.starminspeed, 1.5f);
}
