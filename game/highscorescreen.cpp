#include "highscorescreen.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "app.h"
#include "background.h"
#include "editor.h"
#include "intro.h"
#include "levelfile.h"
#include "platform/files.h"
#include "platform/gui.h"
#include "texts.h"
#include "textutil.h"

int lastscore = 0;
thighscorescreen highscorescreen;

namespace {

constexpr int tabletop = 110;       // the first row of the table
constexpr int cursorblink = 16;     // the cursor shows for 16 paints and hides for 16
constexpr int timeoutseconds = 30;  // the table stands this long without an entry

}  // namespace

thighscorescreen::thighscorescreen() {
    nameedit.setmaxlength(scorenamelength);
}

int thighscorescreen::show() {
    frames = 0;
    return 0;
}

int thighscorescreen::submit(int score) {
    entryrank = 0;
    lastscore = score;
    // A list changed in the editor is not the list the table belongs to.
    if (editor.modified != 0) return 0;
    int rank = 0;
    while (rank < scorecount && score < highscores[rank].score) ++rank;
    if (rank == scorecount) return 0;
    entryrank = rank + 1;
    entryindex = rank;
    entrygeneration = scoretablegeneration;
    // The last entry drops out and its place is reused for the new one.
    for (int j = scorecount - 2; j >= rank; --j) std::swap(highscores[j], highscores[j + 1]);
    highscores[rank].score = score;
    // A damaged configuration may hold a longer name than an entry can.
    highscores[rank].name = lastname.substr(0, scorenamelength);
    // The first typed character replaces the proposed name; the cursor keys keep it.
    nameedit.cursor = static_cast<int>(highscores[rank].name.size());
    nameedit.touched = 0;
    return 0;
}

void thighscorescreen::dropstaleentry() {
    if (entryrank != 0 && entrygeneration != scoretablegeneration) {
        entryrank = 0;
        frames = 0;
    }
}

int thighscorescreen::handleinput() {
    dropstaleentry();
    if (entryrank == 0) {
        intro.keyhit();
        intro.mouseclick();
        return 0;
    }
    std::string& name = highscores[static_cast<std::size_t>(entryindex)].name;
    // Escape pressed alone is the quit command's hot key and never arrives:
    // an Escape here came with a modifier and keeps the name like Enter.
    if (nameedit.edit(name, maininput) == 0) return 0;
    entryrank = 0;
    frames = 0;
    lastname = name;
    // Only the file that holds this list gets its table; any other keeps the
    // name in memory and in the configuration.
    if (savescores() < 0) plat::notify("Can not write file " + plat::shownpath(levelpath), plat::BOX_WARNING);
    return 0;
}

int thighscorescreen::draw() {
    dropstaleentry();
    const int cx = maincanvas.centrex;
    const int mh = mainfont.maxheight;
    const int mw = mainfont.maxwidth;
    drawlevelname();

    std::string heading = texts[TEXT_SCOREHEADING];
    if (editor.modified != 0) heading += texts[TEXT_MODIFIEDMARK];
    mainfont.draw(heading, cx - mainfont.textwidth(heading) / 2, 60);

    const std::string last = texts[TEXT_LASTSCORE] + std::to_string(lastscore);
    mainfont.draw(last, cx - 10 - mainfont.textwidth(last), tabletop + scorecount * mh);

    // The ranks 1 to 9 stand under the second digit of 10.
    const int digitwidth = mainfont.textwidth(repeatchar("1", 1));
    for (int i = 0; i < scorecount; ++i) {
        const int y = tabletop + i * mh;
        const tscorelist& entry = highscores[static_cast<std::size_t>(i)];
        const std::string score = std::to_string(entry.score);
        mainfont.draw(score, cx - 10 - mainfont.textwidth(score), y);
        const int w = i < scorecount - 1 ? digitwidth : mainfont.textwidth(repeatchar("1", 0));
        mainfont.draw(std::to_string(i + 1), cx + 10 + w, y);
        mainfont.draw(entry.name, cx + 2 * mw, y);
    }

    frames = wrapadd(frames, 1);
    if (entryrank != 0) {
        if ((frames & cursorblink) != 0) {
            const std::string& name = highscores[static_cast<std::size_t>(entryindex)].name;
            const std::size_t shown = std::min(name.size(), static_cast<std::size_t>(std::max(nameedit.cursor, 0)));
            mainfont.draw("_", cx + 2 * mw + mainfont.textwidth(name.substr(0, shown)), tabletop + entryindex * mh);
        }
    } else if (frames > timeoutseconds * frametimer->hertz) {
        screenstate = SCREEN_TITLE;
        intro.reset();
    }
    return 0;
}
