/*
 * Loads the game's images into shared globals, ending the program when a required one is missing,
 * and derives the cell pitch and status-bar height from the player image and the font. loadimages
 * must run after the font is loaded and before anything is drawn.
 */
#include "resources.h"

#include <algorithm>

#include "app.h"
#include "authorlogo.h"
#include "board.h"
#include "level.h"
#include "platform/core.h"
#include "platform/files.h"
#include "platform/gui.h"

plat::imageref playerimage;
std::array<plat::imageref, piececount> pieceimages;
plat::imageref logobrisko;
plat::imageref logovaxo;
plat::imageref logovaxostrip;
plat::imageref starimage;
plat::imageref moonimage;
plat::imageref authorlogo;

std::array<std::array<int, 3>, piececount> blockcolours{};

namespace {

// Indexed like pieceimages; loadimages copies it over blockcolours on every call.
const std::array<std::array<int, 3>, piececount> defaultblockcolours = {{
    {0, 0, 255},
    {0, 255, 0},
    {0, 255, 255},
    {255, 0, 0},
    {255, 0, 255},
    {255, 255, 255},
}};

const char* const piecepaths[piececount] = {
    "data\\piece 1.png",    "data\\piece 2.png",        "data\\piece 3.png",
    "data\\piece safe.png", "data\\piece teleport.png", "data\\piece wormhole.png",
};

}  // namespace

// A failed load shows the warning, then calls endprogram with code 1.
plat::imageref needimage(const std::string& path) {
    plat::imageref img = plat::loadimage(path);
    if (!img) {
        plat::notify(plat::shownpath(path) + " is missing.", plat::BOX_WARNING);
        plat::endprogram(1);
    }
    return img;
}

int loadimages() {
    playerimage = needimage("data\\piece vaxo.png");
    playerpos[0] = 0;
    playerpos[1] = 0;
    // The pitch is the player image plus one pixel: a 32-pixel-wide image puts cells 33 apart.
    cellwidth = plat::imagewidth(playerimage) + 1;
    cellheight = plat::imageheight(playerimage) + 1;
    // For example, a font height of 16 and an image height of 32 give 32 + 20 = 52.
    hudheight = std::max(mainfont.maxheight, plat::imageheight(playerimage)) + 20;
    hudx[0] = hudx[1] = hudx[2] = 0;

    for (int i = 0; i < piececount; ++i) pieceimages[i] = needimage(piecepaths[i]);

    blockcolours = defaultblockcolours;

    logobrisko = needimage("data\\logo brisko.png");
    plat::setimagehandle(logobrisko, static_cast<float>(plat::imagewidth(logobrisko) / 2), 0.0f);
    logovaxo = needimage("data\\logo vaxo.png");
    // The strip is cut without the missing check; the whole logo above has
    // already made sure the file is there.
    const int stripw = plat::imagewidth(logovaxo) / 3, striph = plat::imageheight(logovaxo);
    // Each frame is a third of the logo's width, frames 0 to 2: a 300-pixel logo gives 100-pixel
    // frames with the handle at x 50.
    logovaxostrip = plat::loadanimimage("data\\logo vaxo.png", stripw, striph, 0, 3);
    plat::setimagehandle(logovaxostrip, static_cast<float>(stripw / 2), static_cast<float>(striph / 2));
    starimage = needimage("data\\star.png");
    plat::setimagehandle(starimage, static_cast<float>(plat::imagewidth(starimage) / 2),
                         static_cast<float>(plat::imageheight(starimage) / 2));
    moonimage = needimage("data\\moon.png");

    registerauthorlogo();
    // Loaded without the missing check, so a missing file leaves authorlogo empty and loading goes
    // on.
    authorlogo = plat::loadimage("logo halvek.png");
    return 0;
}
