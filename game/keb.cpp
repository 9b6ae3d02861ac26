#include "keb.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "app.h"
#include "editor.h"
#include "game.h"
#include "levelfile.h"
#include "menus.h"
#include "platform/files.h"
#include "platform/gui.h"
#include "texts.h"
#include "textutil.h"

namespace {

// Written start fields stay two characters wide: a wider one would shift
// every cell of the line. 12 is the largest start the format knows, -9 the
// smallest that fits (a start of -10 or below, which only a file can give).
constexpr std::int64_t minstartfield = -9;
constexpr std::int64_t maxstartfield = kebside;

std::string startfield(int start) {
    const std::int64_t value =
        std::clamp(static_cast<std::int64_t>(start) + 1, minstartfield, maxstartfield);
    return padleft(std::to_string(value), "0", 2);
}

char celldigit(int code) {
    switch (code) {
    case 1:
    case 2:
    case 3:
        return static_cast<char>('0' + code);
    case CELL_SAFE:
    case CELL_WORMHOLE:
        return '4';
    case CELL_TELEPORTER:
        return '5';
    default:
        return '0';
    }
}

int cellofdigit(char c) {
    switch (c) {
    case '1':
    case '2':
    case '3':
        return c - '0';
    case '4':
        return CELL_SAFE;
    case '5':
        return CELL_TELEPORTER;
    default:
        return CELL_HOLE;
    }
}

std::string keblevelline(const tlevel& level) {
    std::string line = startfield(level.start[0]) + startfield(level.start[1]);
    for (int x = 0; x < kebside; ++x) {
        for (int y = 0; y < kebside; ++y) {
            const bool inside = x < level.width() && static_cast<std::size_t>(y) < level.cells[x].size();
            line += inside ? celldigit(level.cells[x][y]) : '0';
        }
    }
    return line;
}

// Lines as the text streams read them (ending at LF, NUL or the end, CR
// dropped), of which only the first keblinelength characters are kept: a
// file of one endless line costs no more memory than a good one.
class kebreader {
public:
    explicit kebreader(plat::stream& s) : s_(s) {}

    std::string line() {
        std::string kept;
        for (;;) {
            const int c = next();
            if (c < 0 || c == '\n' || c == 0) break;
            if (c == '\r') continue;
            if (kept.size() < static_cast<std::size_t>(keblinelength)) kept += static_cast<char>(c);
        }
        return kept;
    }

private:
    int next() {
        if (at_ == filled_) {
            at_ = 0;
            filled_ = s_.read(buffer_, sizeof buffer_);
            if (filled_ == 0) return -1;
        }
        return buffer_[at_++];
    }

    plat::stream& s_;
    unsigned char buffer_[4096];
    std::size_t at_ = 0, filled_ = 0;
};

// A piece of the line; positions past its end read as blanks.
std::string piece(const std::string& line, std::size_t from, std::size_t count) {
    std::string out(count, ' ');
    for (std::size_t i = 0; i < count && from + i < line.size(); ++i) out[i] = line[from + i];
    return out;
}

void readlevelline(const std::string& line, tlevel& level) {
    level.clear();
    if (line.empty()) return;
    level.start[0] = wrapsub(texttoint(piece(line, 0, 2)), 1);
    level.start[1] = wrapsub(texttoint(piece(line, 2, 2)), 1);
    if (line.size() <= 4) return;
    level.cells.assign(kebside, std::vector<int>(kebside, CELL_HOLE));
    bool targetset = false;
    for (int x = 0; x < kebside; ++x) {
        for (int y = 0; y < kebside; ++y) {
            const std::size_t at = static_cast<std::size_t>(4 + kebside * x + y);
            const int code = at < line.size() ? cellofdigit(line[at]) : CELL_HOLE;
            level.cells[x][y] = code;
            if (code == CELL_SAFE && !targetset) {
                level.target[0] = x;
                level.target[1] = y;
                targetset = true;
            }
        }
    }
}

}  // namespace

void writekeb(plat::stream& s, const std::vector<tlevel>& list, int locked) {
    const tlevel missing;
    for (int j = 0; j < keblevels; ++j) {
        std::string line = keblevelline(static_cast<std::size_t>(j) < list.size() ? list[j] : missing);
        if (j == 0 && locked != 0) line += static_cast<char>(keblockmarker);
        s.writeline(line);
    }
}

void readkeb(plat::stream& s, std::vector<tlevel>& list, int teleporters) {
    kebreader reader(s);
    for (std::size_t j = 0; j < static_cast<std::size_t>(keblevels); ++j) {
        if (list.size() <= j) list.emplace_back();
        readlevelline(reader.line(), list[j]);
        list[j].countblocks(teleporters);
    }
}

// The level path follows the KEB file's name, in the level file's folder;
// no level file is read or written there. A file that cannot be opened
// changes nothing in memory and is named in a warning, as a level file is.
void importkebfile() {
    kebpath = nearestexistingpath(kebpath);
    const std::string path = plat::requestfile(texts[TEXT_IMPORTTITLE], texts[TEXT_IMPORTFILTER], false, kebpath);
    if (path.empty()) return;
    plat::streamref in = plat::openread(path);
    if (!in) {
        plat::notify("Could not read file " + plat::shownpath(path), plat::BOX_WARNING);
        return;
    }

    // Only the first twenty levels change: they are read apart and put in
    // place afterwards, so the rest of a long list is not copied.
    const std::size_t kept = std::min(levels.size(), static_cast<std::size_t>(keblevels));
    std::vector<tlevel> first(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(kept));
    readkeb(*in, first, optionon(OPT_TELEPORTERS));
    in.reset();
    for (std::size_t j = 0; j < first.size(); ++j) {
        if (j < levels.size()) levels[j] = std::move(first[j]);
        else levels.push_back(std::move(first[j]));
    }

    kebpath = path;
    levelpath = extractdirectory(levelpath) + filebasename(path, 0) + ".lvl";
    editor.modified = 0;
    editor.worklevel.copyfrom(levels[0]);
    game.newgame();
    resetscores();
    if (optionon(OPT_PAUSEATSTART) && screenstate != SCREEN_EDITOR) game.playstate = PLAY_PAUSED;
}

// The file is replaced in one step: a write that fails leaves the old file
// whole, says so, and moves neither path.
void exportkebfile() {
    kebpath = nearestexistingpath(kebpath);
    const std::string proposal = extractdirectory(kebpath) + filebasename(levelpath, 0) + ".keb";
    const std::string path = plat::requestfile(texts[TEXT_EXPORTTITLE], texts[TEXT_EXPORTFILTER], true, proposal);
    if (path.empty()) return;
    const int answer = plat::proceed(texts[TEXT_LOCKQUESTION], plat::BOX_INFO);
    if (answer < 0) return;

    plat::memstream data;
    writekeb(data, levels, answer == 1 ? 1 : 0);
    bool saved = false;
    {
        plat::atomicfile file(path);
        if (plat::stream* out = file.out()) {
            const auto& bytes = data.bytes();
            saved = out->write(bytes.data(), bytes.size()) == bytes.size() && file.commit();
        }
    }
    if (!saved) {
        plat::notify("Can not write file " + plat::shownpath(path), plat::BOX_WARNING);
        return;
    }
    kebpath = path;
    levelpath = extractdirectory(levelpath) + filebasename(path, 0) + ".lvl";
}
