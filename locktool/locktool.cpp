#include "locktool.h"

#include "platform/core.h"
#include "platform/files.h"
#include "platform/gui.h"

namespace keblocker {

const std::string locktitle = "KEB-Level (un)locker by Halvek";
const std::string lockfilter = "KEB-Levels:keb;All files:*";

namespace {

// The size of one piece read and of the output gathered before it is written.
constexpr std::size_t piecesize = 64 * 1024;

}  // namespace

std::string ensuretrailingchar(const std::string& text, int c) {
    if (text.empty() || static_cast<unsigned char>(text.back()) == static_cast<unsigned>(c & 0xFF)) return text;
    return text + static_cast<char>(c);
}

int copytoggled(plat::stream& in, plat::stream& out) {
    unsigned char piece[piecesize];
    std::string gathered;
    gathered.reserve(piecesize + 8);
    const char marker = static_cast<char>(lockmarker);
    bool firstline = true;
    // A marker in the first line is held back until the next character
    // shows whether it was the line's last.
    bool heldmarker = false;
    // Whether the line under way has taken any byte, a dropped CR included:
    // such a line is written even when the file ends before its line end.
    bool linestarted = false;
    int locked = 0;

    auto endline = [&] {
        if (firstline) {
            if (heldmarker) locked = 1;
            else gathered += marker;
            heldmarker = false;
            firstline = false;
        }
        gathered += "\r\n";
        linestarted = false;
    };

    for (;;) {
        const std::size_t count = in.read(piece, sizeof piece);
        if (count == 0) break;
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char c = piece[i];
            if (c == '\n' || c == 0) {
                endline();
                continue;
            }
            linestarted = true;
            if (c == '\r') continue;
            if (firstline) {
                if (heldmarker) gathered += marker;
                heldmarker = c == lockmarker;
                if (heldmarker) continue;
            }
            gathered += static_cast<char>(c);
        }
        if (gathered.size() >= piecesize) {
            out.writestring(gathered);
            gathered.clear();
        }
    }
    // The first line is written even from an empty file.
    if (firstline || linestarted) endline();
    out.writestring(gathered);
    return locked;
}

// The copy goes to the chosen path + "$$$" and is renamed over the file only
// when it is whole, so a failure at any point, reading or writing, leaves the
// file as it was and no copy beside it.
int togglelock() {
    const std::string dir = ensuretrailingchar(plat::currentdirectory(), '\\');
    // A name the requester refused (it warned) is a failure, not a cancel.
    bool refused = false;
    const std::string name = plat::requestfile(locktitle, lockfilter, false, dir, &refused);
    if (refused) return EXIT_WARNED;
    if (name.empty()) return EXIT_DONE;
    plat::streamref in = plat::openread(name);
    if (!in) {
        plat::notify("Could not open file " + plat::shownpath(name), plat::BOX_WARNING);
        return EXIT_WARNED;
    }
    const std::string temp = plat::shownpath(name + "$$$");
    plat::atomicfile copy(name, "$$$");
    if (copy.out() == nullptr) {
        plat::notify("Can not write file " + temp, plat::BOX_WARNING);
        return EXIT_WARNED;
    }
    const int locked = copytoggled(*in, *copy.out());
    // A read failing part-way ends the copy as the end of the file would: a
    // copy of fewer bytes than the file held when it was opened is not whole.
    const bool readwhole = in->position() >= in->size();
    in.reset();
    if (!readwhole || !copy.commit()) {
        plat::notify("Can not write file " + temp, plat::BOX_WARNING);
        return EXIT_WARNED;
    }
    if (locked != 0) plat::notify("Unlocked for editing", plat::BOX_INFO);
    else plat::notify("Locked for playing", plat::BOX_WARNING);
    return EXIT_DONE;
}

int lockmain() {
    plat::setapptitle(locktitle);
    return togglelock();
}

}  // namespace keblocker
