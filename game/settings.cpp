/*
 * Reads the settings file line by line into a tsettings record. Each line is split at its first
 * "=", and the key is trimmed of leading spaces, lowered and matched against the name table.
 * setvalue then converts the value, bounds it and stores it in its field. Lines are applied in
 * file order, so a key given twice keeps its last value.
 */
#include "settings.h"

#include <algorithm>

#include "background.h"
#include "textutil.h"

namespace {

// The keys in the order they are compared.
enum : int {
    KEY_STARS,
    KEY_STARMINSPEED,
    KEY_STARMAXSPEED,
    KEY_LIVES,
    KEY_WORMHOLEPOSSIBILITY,
    KEY_WORMHOLESTAY,
    KEY_LIFEEVERY,
    KEY_VOLUME,
    KEY_DELAY,
    KEY_RATE,
    KEY_MOON,
    KEY_SCOREPERSECOND,
    KEY_SCOREPERBLOCK,
    KEY_LEVELLISTLENGTH,
    KEY_BLOCKCOLOURS,
    // KEY_COUNT sizes keynames and bounds the search, so each key needs its name at the same
    // index.
    KEY_COUNT
};

const char* const keynames[KEY_COUNT] = {
    "stars", "star min speed", "star max speed", "lives", "wormhole possibility", "wormhole stay",
    "1 live up every", "volume", "delay", "rate", "moon", "score per second", "score per block",
    "level list length", "use block colors",
};

// Only ASCII A to Z are lowered; other bytes pass unchanged.
std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void setvalue(tsettings& st, int key, const std::string& value) {
    switch (key) {
    case KEY_STARS:
        // Out-of-range counts are clamped: "-5" gives 0.
        st.stars = std::clamp(texttoint(value), 0, maxstars);
        break;
    case KEY_STARMINSPEED:
        st.starminspeed = texttofloat(value);
        break;
    case KEY_STARMAXSPEED:
        st.starmaxspeed = texttofloat(value);
        break;
    case KEY_LIVES:
        st.startlives = texttoint(value);
        break;
    case KEY_WORMHOLEPOSSIBILITY:
        st.wormholepossibility = texttoint(value);
        break;
    case KEY_WORMHOLESTAY:
        st.wormholestay = std::clamp(texttoint(value), 0, maxwormholestay);
        break;
    case KEY_LIFEEVERY:
        st.lifeevery = texttoint(value);
        break;
    case KEY_VOLUME:
        st.volume = texttofloat(value);
        break;
    case KEY_DELAY:
        st.delay = std::clamp(texttoint(value), 0, maxrepeatms);
        break;
    case KEY_RATE:
        st.rate = std::clamp(texttoint(value), 0, maxrepeatms);
        break;
    case KEY_MOON:
        st.showmoon = texttoint(value);
        break;
    case KEY_SCOREPERSECOND:
        // Read as a whole number, then stored as a float.
        st.scorepersecond = static_cast<float>(texttoint(value));
        break;
    case KEY_SCOREPERBLOCK:
        st.scoreperblock = texttoint(value);
        break;
    case KEY_LEVELLISTLENGTH:
        // Capped only from above; a negative value passes through.
        st.levellistlength = std::min(texttoint(value), maxlevellistlength);
        break;
    case KEY_BLOCKCOLOURS:
        // A zero leaves the field as it was: the file can switch block colours on, never off.
        if (texttoint(value) != 0) st.blockcolours = true;
        break;
    default:
        break;
    }
}

}  // namespace

void parsesettings(plat::stream& s, tsettings& settings) {
    while (!s.eof()) {
        const std::string line = readdataline(s, ';');
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        // Trailing spaces stay in the key, so "lives =5" yields "lives " and matches nothing.
        const std::string key = lowered(trimleftchar(line.substr(0, equals), ' '));
        const std::string value = trimleftchar(line.substr(equals + 1), ' ');
        for (int k = 0; k < KEY_COUNT; ++k) {
            if (key == keynames[k]) {
                setvalue(settings, k, value);
                break;
            }
        }
    }
}
