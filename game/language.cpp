/*
 * Reads the language file and the settings file. create reads the settings, then lists the file's
 * header names as toggle menu items. apply reloads the whole file each time, reads the selected
 * section, and replaces the menu labels, texts and title lines only when that succeeds. shown
 * keeps the index of the language on view, or -1 until the first successful apply, and decides
 * whether a failure ends the program or only warns. readsettings fills a tsettings with the
 * current values, lets parsesettings overwrite what the file sets, and copies the result back.
 */
#include "language.h"

#include <memory>

#include "app.h"
#include "background.h"
#include "board.h"
#include "game.h"
#include "intro.h"
#include "keyconfig.h"
#include "menus.h"
#include "pixels.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/gui.h"
#include "resources.h"
#include "settings.h"
#include "sounds.h"
#include "textutil.h"

tlanguage language;

// Entry k is the menu tag that section.labels[k] renames. apply pairs them by position, so this
// order must match the order of the labels in every section.
const std::array<int, labelcount> labeltags = {
    MENU_GAME,       CMD_NEWGAME,     CMD_RESTARTLEVEL, CMD_LOADLEVELS,   CMD_SAVELEVELS,   CMD_IMPORTKEB,
    CMD_EXPORTKEB,   CMD_HIGHSCORES,  CMD_QUIT,         MENU_EDITOR,      CMD_EDITOR,       CMD_CLEARLEVEL,
    CMD_FILLLEVEL,   CMD_RANDOMLEVEL, CMD_RESETSCORES,  CMD_STATISTICS,   MENU_SETTINGS,    OPT_ENDONBLOCK,
    OPT_TELEPORTERS, OPT_DEATHPOINT,  OPT_PAUSEATSTART, OPT_SOUND,        OPT_MOUSE,        OPT_WARNDELETE,
    OPT_WARNENDGAME, CMD_SCREENSHOT,  CMD_WINDOW640,    CMD_WINDOW800,
};

namespace {

// The texts shown in message boxes, where "~n" breaks the line.
constexpr int boxtexts[] = {TEXT_RESETSCORES, TEXT_DELETELEVEL, TEXT_STATISTICS, TEXT_LOCKQUESTION,
                            TEXT_ENDGAME,     TEXT_FILLQUESTION, TEXT_CLEARQUESTION};

enum : int { FILE_READ, FILE_MISSING, FILE_TOOLARGE };

// The whole file at path in memory, when it opens and is at most limit bytes.
int loadfile(const std::string& path, std::int64_t limit, std::unique_ptr<plat::memstream>& out) {
    // A file that opens but is not taken whole by readwholefile within limit counts as
    // FILE_TOOLARGE.
    if (!plat::openread(path)) return FILE_MISSING;
    std::vector<std::uint8_t> bytes;
    if (!plat::readwholefile(path, bytes, static_cast<std::size_t>(limit))) return FILE_TOOLARGE;
    out = std::make_unique<plat::memstream>(std::move(bytes));
    return FILE_READ;
}

}  // namespace

int isheaderline(const std::string& line) {
    const std::string trimmed = trimchar(line, ' ');
    return !trimmed.empty() && trimmed[0] == '!' ? 1 : 0;
}

std::vector<std::string> listlanguages(plat::stream& s) {
    std::vector<std::string> names;
    while (!s.eof() && names.size() < static_cast<std::size_t>(maxlanguages)) {
        const std::string line = s.readline();
        // The name is everything after the first '!', so "  !English" gives "English", while any
        // spaces after the name stay.
        if (isheaderline(line)) names.push_back(line.substr(line.find('!') + 1));
    }
    return names;
}

int readsection(plat::stream& s, int index, tsection& section) {
    // header starts at -1 and each header line raises it, so the loop ends after index + 1
    // headers. For index 2 it consumes three headers and leaves the stream on the line after the
    // third.
    for (int header = -1; header < index;) {
        if (s.eof()) return 0;
        if (isheaderline(s.readline())) ++header;
    }
    section.lines.clear();
    for (;;) {
        if (s.eof()) return 0;
        std::string line = s.readline();
        // Inside the title block, a line starting with ';' is skipped. Only a line that is exactly
        // "." closes the block; a "." with spaces around it is kept as a title line.
        if (!line.empty() && line[0] == ';') continue;
        if (line == ".") break;
        section.lines.push_back(std::move(line));
    }
    for (std::string& label : section.labels) label = readdataline(s, ';');
    for (std::string& text : section.texts) text = readdataline(s, ';');
    for (int t : boxtexts) {
        std::string& text = section.texts[static_cast<std::size_t>(t)];
        text = replacetext(text, "~n", "\n");
    }
    return 1;
}

void tlanguage::create() {
    names.clear();
    selected = 0;
    shown = -1;
    readsettings();
    const std::string path = programfile(".lng");
    std::unique_ptr<plat::memstream> file;
    const int result = loadfile(path, languagefilelimit, file);
    // A missing file ends the program at once, before any menu item is added.
    if (result == FILE_MISSING) {
        plat::notify(plat::shownpath(path) + " is missing.", plat::BOX_WARNING);
        plat::endprogram(1);
    }
    // A file too large to read lists no language; the first apply then ends
    // the program as for a broken section.
    if (result == FILE_READ) names = listlanguages(*file);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int flags = MENU_TOGGLE | (i == 0 ? MENU_CHECKED : 0);
        mainmenu.additem(names[i], CMD_FIRSTLANGUAGE + static_cast<int>(i), flags, 0, 0);
    }
    mainmenu.refresh();
}

void tlanguage::checkitem(int index) {
    for (std::size_t i = 0; i < names.size(); ++i) mainmenu.setstate(CMD_FIRSTLANGUAGE + static_cast<int>(i), 0);
    mainmenu.setstate(CMD_FIRSTLANGUAGE + index, MENUSTATE_CHECKED);
}

int tlanguage::apply() {
    if (selected < 0 || selected >= static_cast<int>(names.size())) selected = 0;
    const std::string path = programfile(".lng");
    std::unique_ptr<plat::memstream> file;
    const int result = loadfile(path, languagefilelimit, file);
    tsection section;
    // readsection runs only after FILE_READ, so file is never dereferenced while empty.
    if (result != FILE_READ || !readsection(*file, selected, section)) {
        const std::string named = plat::shownpath(path);
        const std::string message = result == FILE_MISSING ? named + " is missing." : "Error in " + named;
        // shown below 0 means no wording is in place yet, so there is nothing to fall back to.
        if (shown < 0) {
            plat::notify(message, result == FILE_MISSING ? plat::BOX_WARNING : plat::BOX_INFO);
            plat::endprogram(1);
        }
        // Ending here would lose unsaved editor work: the language on view
        // stays, and the item just picked loses its check mark again.
        selected = shown;
        checkitem(shown);
        plat::notify(message, plat::BOX_WARNING);
        return 0;
    }
    checkitem(selected);
    for (std::size_t k = 0; k < labeltags.size(); ++k) {
        // A tag that the menu does not hold gives an index below 0, and its label is skipped.
        const int index = mainmenu.indexof(labeltags[k]);
        if (index >= 0) plat::setmenutext(mainmenu.items[static_cast<std::size_t>(index)], section.labels[k]);
    }
    mainmenu.refresh();
    texts = section.texts;
    intro.lines = std::move(section.lines);
    shown = selected;
    // The status-bar columns depend on the length of the time label, the key
    // screen's columns on the key names.
    layouthud();
    keyconfig.updatetexts();
    return 1;
}

void tlanguage::readsettings() {
    std::unique_ptr<plat::memstream> file;
    if (loadfile(programfile(".ini"), settingsfilelimit, file) != FILE_READ) return;
    tsettings st;
    // The current values go in first, so any setting the file leaves out keeps its value.
    st.starminspeed = starminspeed;
    st.starmaxspeed = starmaxspeed;
    st.startlives = startlives;
    st.wormholepossibility = wormholepossibility;
    st.wormholestay = game.wormholestay;
    st.lifeevery = lifeevery;
    st.delay = maininput.repeatdelay;
    st.rate = maininput.repeatinterval;
    st.showmoon = showmoon;
    st.scorepersecond = game.scorepersecond;
    st.scoreperblock = game.scoreperblock;
    st.levellistlength = levellistlength;
    parsesettings(*file, st);

    starminspeed = st.starminspeed;
    starmaxspeed = st.starmaxspeed;
    startlives = st.startlives;
    wormholepossibility = st.wormholepossibility;
    game.wormholestay = st.wormholestay;
    lifeevery = st.lifeevery;
    maininput.repeatdelay = st.delay;
    maininput.repeatinterval = st.rate;
    showmoon = st.showmoon;
    game.scorepersecond = st.scorepersecond;
    game.scoreperblock = st.scoreperblock;
    levellistlength = st.levellistlength;
    // Volume and block colours change only when the file set them; the stars are remade from
    // st.stars every time.
    if (st.volume)
        for (plat::channel* ch : channels) plat::setchannelvolume(ch, *st.volume);
    if (st.blockcolours)
        for (std::size_t i = 0; i < blockcolours.size(); ++i) averagecolour(blockcolours[i].data(), pieceimages[i], 3);
    makestars(st.stars);
}
