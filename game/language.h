// The languages of the game and the object that loads them.
//
// The language file holds one section per language, each opened by a header
// line ("!" and the language's name): a block of title lines closed by a line
// ".", then the 28 menu labels and the 37 texts, one data line each. The
// language object lists the languages as items of the "&Language" menu when
// it is created and loads the selected one into the menu labels, `texts` and
// the title lines. Its creation also reads the settings file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "texts.h"

constexpr int labelcount = 28;
// The language menu lists at most this many languages (tags 256 to 511);
// headers after them still count when a section is sought.
constexpr int maxlanguages = 256;
// A larger language file is read as a broken one.
constexpr std::int64_t languagefilelimit = 4 * 1024 * 1024;

// The tags of the menu items whose labels a section gives, in its order.
extern const std::array<int, labelcount> labeltags;

// One language as its section gives it.
struct tsection {
    std::vector<std::string> lines;  // title lines, empty ones included
    std::array<std::string, labelcount> labels;
    std::array<std::string, textcount> texts;  // line breaks already made
};

// 1 when the line, with the spaces at both ends removed, begins with "!".
int isheaderline(const std::string& line);
// The names of the languages, in file order, at most maxlanguages of them.
std::vector<std::string> listlanguages(plat::stream& s);
// Reads the section of the language with the index (headers counted from 0)
// into section. 0 when the file ends before that section's title block is
// closed: no such header, no "." line. A short section takes its labels and
// texts from the lines after it; past the end of the file they are empty.
int readsection(plat::stream& s, int index, tsection& section);

class tlanguage {
public:
    std::vector<std::string> names;  // the languages; entry i is the menu item of tag 256 + i
    int selected = 0;                // index into names of the language to show

    // Start-up: reads the settings file, then lists the languages of the
    // language file as items of the current top menu (the first checked).
    // Without a language file: the warning box "<base name>.lng is missing."
    // and the end of the program.
    void create();
    int isheader(const std::string& line) const { return isheaderline(line); }
    // Shows the selected language (an index outside names selects 0): its
    // check mark, menu labels, texts and title lines, then lays out what
    // depends on their lengths. A file that is gone or whose section is
    // broken ends the program at the first apply; later, the language on view
    // stays whole, selected included, and a warning box says why.
    int apply();
    // The settings file, when it opens: see settings.h.
    void readsettings();

private:
    int shown = -1;  // index of the language whose wording is in place; -1 before the first apply

    void checkitem(int index);
};

extern tlanguage language;
