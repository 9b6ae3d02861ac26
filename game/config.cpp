#include "config.h"

#include <cstdint>
#include <vector>

#include "app.h"
#include "editor.h"
#include "encoding.h"
#include "game.h"
#include "highscorescreen.h"
#include "language.h"
#include "level.h"
#include "menus.h"
#include "platform/files.h"

namespace {

constexpr int firstoption = OPT_ENDONBLOCK;
constexpr int lastoption = OPT_WARNENDGAME;

// 1 when the next n varints lie whole in the stream, their last byte
// included; the stream stays where it was. A varint cut short would read as
// a smaller number, not as missing.
int varintsahead(plat::stream& s, int n) {
    const std::int64_t start = s.position();
    int whole = 1;
    for (int i = 0; i < n && whole; ++i) {
        std::uint8_t byte = 0x80;
        while (whole && (byte & 0x80) != 0) whole = s.read(&byte, 1) == 1 ? 1 : 0;
    }
    s.seek(start);
    return whole;
}

// 1 when the next varint string lies whole in the stream.
int stringahead(plat::stream& s) {
    if (!varintsahead(s, 1)) return 0;
    const std::int64_t start = s.position();
    const std::uint32_t length = static_cast<std::uint32_t>(readvarint(s));
    const int whole = static_cast<std::uint64_t>(s.remaining()) >= length ? 1 : 0;
    s.seek(start);
    return whole;
}

// Fields 6 onwards, each taken only when the stream holds it whole. Gives the
// number of the last field taken.
int readstate(plat::stream& s) {
    int field = 5;
    if (!varintsahead(s, 1)) return field;
    editor.modified = readvarint(s);
    ++field;
    if (!varintsahead(s, 1)) return field;
    const int kind = readvarint(s);
    // The palette and the block colours are indexed by the kind.
    editor.kind = kind >= 1 && kind <= palettekinds ? kind : 1;
    ++field;

    if (!stringahead(s)) return field;
    levelpath = readvarstring(s);
    ++field;
    if (!stringahead(s)) return field;
    kebpath = readvarstring(s);
    ++field;
    if (!stringahead(s)) return field;
    // No entry of the table holds more.
    highscorescreen.lastname = readvarstring(s).substr(0, scorenamelength);
    ++field;

    // The four values of the game go together: a game without its score or
    // its level would be a different game.
    if (!varintsahead(s, 4)) return field;
    game.read(s);
    field += 4;

    if (!editor.clipboard.read(s)) return field;
    ++field;

    for (int tag = firstoption; tag <= lastoption; ++tag) {
        if (s.remaining() < 1) return field;
        // Only the checked and disabled bits are states of an item.
        mainmenu.setstate(tag, s.readbyte() & (MENUSTATE_CHECKED | MENUSTATE_DISABLED));
        ++field;
    }
    for (int i = 0; i < 4; ++i) {
        if (s.remaining() < 1) return field;
        const int key = s.readbyte();
        // No key has the code 0; a key of 0 would leave that direction without one.
        keys[i] = key != 0 ? key : defaultkeys[i];
        ++field;
    }

    if (!varintsahead(s, 1)) return field;
    language.selected = readvarint(s);
    return ++field;
}

}  // namespace

void writeconfig(plat::stream& s) {
    mainwindow.saveshape(s);
    writelevelfile(s);
    writevarint(s, editor.modified);
    writevarint(s, editor.kind);
    writevarstring(s, levelpath);
    writevarstring(s, kebpath);
    writevarstring(s, highscorescreen.lastname);
    game.write(s);
    editor.clipboard.write(s);
    for (int tag = firstoption; tag <= lastoption; ++tag) s.writebyte(mainmenu.getstate(tag));
    for (int key : keys) s.writebyte(key & 255);
    writevarint(s, language.selected);
}

int saveconfig() {
    // Assembled in memory first: the file then takes one write.
    plat::memstream bytes;
    writeconfig(bytes);
    plat::atomicfile file(programfile(".cfg"));
    if (!file.out()) return 0;
    const auto& b = bytes.bytes();
    if (file.out()->write(b.data(), b.size()) != b.size()) return 0;
    return file.commit() ? 1 : 0;
}

int readconfig(plat::stream& s) {
    // The shape goes into a copy: it counts only once the level list shows
    // that this is a whole configuration file.
    tappwindow shape = mainwindow;
    shape.loadshape(s);
    if (!readlevelfile(s)) return 0;
    // A side below 1 cannot be a window: the centred start-up shape stays.
    if (shape.w >= 1 && shape.h >= 1) {
        mainwindow = shape;
        mainwindow.applyshape();
    }
    return readstate(s);
}

int loadconfig() {
    const std::string path = programfile(".cfg");
    if (plat::filetype(path) != 1) return 0;
    std::vector<std::uint8_t> bytes;
    if (!plat::readwholefile(path, bytes, static_cast<std::size_t>(maxconfigfilesize))) return 0;
    plat::memstream in(std::move(bytes));
    return readconfig(in);
}

int loadstartlevelfile() {
    if (plat::streamref in = plat::openread(levelpath)) readlevelfile(*in);
    return 0;
}
