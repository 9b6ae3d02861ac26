// The stored solutions of the shipped level set (tests/Default.solutions, kept
// apart from runtime/levels/Default.lvl so that no spoiler lands beside the
// game): one line per level, "number endstate points steps", lines
// starting with "#" describe the level that follows.
#pragma once

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

struct storedsolution {
    int number = 0;    // counted from 1
    int endstate = 0;  // PLAY_SOLVED or PLAY_WORMHOLE
    int score = 0;     // points without the time bonus
    std::string steps;
};

inline void PrintTo(const storedsolution& s, std::ostream* os) { *os << "level " << s.number << ": " << s.steps; }

inline std::vector<storedsolution> readstoredsolutions(const std::string& path) {
    std::vector<storedsolution> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        storedsolution s;
        fields >> s.number >> s.endstate >> s.score >> s.steps;
        out.push_back(s);
    }
    return out;
}
