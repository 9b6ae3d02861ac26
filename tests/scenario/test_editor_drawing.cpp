// The editor screen's own drawing under the board: the game runs on the
// headless backend, the editor is set up in-process after the start-up, one
// frame is painted and the back buffer is read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backbuffer.h"
#include "board.h"
#include "editor.h"
#include "game.h"
#include "level.h"
#include "platform/draw.h"
#include "platform/headless.h"
#include "resources.h"
#include "scenario.h"
#include "settings.h"
#include "texts.h"
#include "../levelrows.h"

namespace {

constexpr int SETUPMS = 300;  // the start-up is long done by then
const rgb grey{128, 128, 128}, white{255, 255, 255}, black{0, 0, 0};

// A level of holes with its start and target far off the board, so that
// neither marker covers the grid.
tlevel holes(int w, int h) {
    const std::string row(static_cast<std::size_t>(w), '.');
    return makelevel(std::vector<std::string>(static_cast<std::size_t>(h), row), 60, -100, -100, -100, -100);
}

// The editor on the list's level current, an empty clipboard, the cursor far
// off the board.
void openeditor(const std::vector<tlevel>& list, int current) {
    // No stars, moon or lap message in the picture.
    darksky();
    game.lapmsg = lapmessageframes;
    levels = list;
    game.level = current;
    copylevel(editor.worklevel, levels[static_cast<std::size_t>(current)]);
    editor.clipboard = holes(12, 12);
    editor.kind = 1;
    editor.walkmode = 0;
    playerpos[0] = playerpos[1] = -100;
    screenstate = SCREEN_EDITOR;
    editor.updatemenu();
}

// Runs the game; once it has started, set up, paint one frame and check it.
void paintedcheck(const std::function<void()>& setup, const std::function<void()>& check) {
    scenario run;
    bool checked = false;
    plat::headless::at(SETUPMS, [&] {
        setup();
        paintframe();
        check();
        checked = true;
    });
    EXPECT_EQ(run.run(SETUPMS + 100), 0);
    EXPECT_TRUE(checked);
}

// The lit box of a text in the drawing layer's own font at (0, 0).
box builtinbox(const std::string& text) {
    plat::surface* back = plat::currenttarget();
    plat::surface* scratch = plat::createsurface(plat::textwidth(text) + 4, 20);
    plat::settarget(scratch);
    plat::cls();
    plat::drawtext(text, 0, 0);
    const box b = litbox(0, 0, plat::graphicswidth(), plat::graphicsheight());
    plat::settarget(back);
    plat::freesurface(scratch);
    return b;
}

box shifted(box b, int dx, int dy) { return {b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy}; }

void expectbox(const box& got, const box& want, const std::string& what) {
    EXPECT_TRUE(got.x0 == want.x0 && got.y0 == want.y0 && got.x1 == want.x1 && got.y1 == want.y1)
        << what << ": lit " << got.x0 << "," << got.y0 << " to " << got.x1 << "," << got.y1 << ", want " << want.x0
        << "," << want.y0 << " to " << want.x1 << "," << want.y1;
}

rgb colourofcode(int code) {
    const auto& c = blockcolours[static_cast<std::size_t>(pieceindex(code))];
    return {c[0], c[1], c[2]};
}

// Right of this stands the play area's frame.
int frameleft() { return maincanvas.width - 8; }

int clipboardy() { return 150 + mainfont.maxheight + 10; }

// ---------------------------------------------------------------- grid and size

struct boardsize {
    int w, h;
};

class editorgrid : public ::testing::TestWithParam<boardsize> {};

TEST_P(editorgrid, linesonthecelledgesandthesizebesideit) {
    const int w = GetParam().w, h = GetParam().h;
    paintedcheck([&] { openeditor({holes(w, h)}, 0); },
                 [&] {
                     const int cw = cellwidth, ch = cellheight;
                     for (int i = 0; i <= h; ++i) {
                         EXPECT_EQ(pixel(originx + cw / 2, originy + i * ch), grey) << "line y " << i;
                         EXPECT_EQ(pixel(originx + w * cw - 1, originy + i * ch), grey) << "line y " << i;
                     }
                     for (int i = 0; i <= w; ++i) EXPECT_EQ(pixel(originx + i * cw, originy + ch / 2), grey) << "line x " << i;
                     // Nothing inside a cell, nothing past the outer lines.
                     EXPECT_EQ(pixel(originx + cw / 2, originy + ch / 2), black);
                     EXPECT_EQ(pixel(originx + cw / 2, originy + h * ch + 1), black);
                     EXPECT_EQ(pixel(originx + w * cw + 1, originy + ch / 2), black);

                     const std::string xlabel = "x:" + std::to_string(w), ylabel = "y:" + std::to_string(h);
                     expectbox(litbox(originx - 40, originy - 20, originx + 100, originy - 1),
                               shifted(builtinbox(xlabel), originx, originy - 18), xlabel);
                     const int yx = originx - plat::textwidth(ylabel) - 9;
                     expectbox(litbox(originx - 100, originy - 2, originx, originy + 18),
                               shifted(builtinbox(ylabel), yx, originy), ylabel);
                 });
}

INSTANTIATE_TEST_SUITE_P(sizes, editorgrid, ::testing::Values(boardsize{1, 1}, boardsize{3, 2}, boardsize{12, 12}),
                         [](const ::testing::TestParamInfo<boardsize>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

// ---------------------------------------------------------------- palette

TEST(editordrawing, thepaletteshowsthesixpiecesandframesthekind) {
    paintedcheck([] { openeditor({holes(12, 12)}, 0); },
                 [] {
                     const int p0 = maincanvas.centrex - (6 * cellwidth) / 2, py = maincanvas.height - originy;
                     for (int kind = 1; kind <= 6; ++kind) {
                         editor.kind = kind;
                         paintframe();
                         for (int i = 0; i < 6; ++i) {
                             const rgb want = imagecolour(pieceimages[static_cast<std::size_t>(i)], 15, 15);
                             EXPECT_TRUE(near(pixel(p0 + i * cellwidth + 15, py + 15), want, 2))
                                 << "piece " << i << ": " << show(pixel(p0 + i * cellwidth + 15, py + 15));
                             // The column right of each piece is lit only by the frame.
                             const rgb edge = pixel(p0 + (i + 1) * cellwidth - 1, py + cellheight / 2);
                             EXPECT_EQ(edge, i == kind - 1 ? white : black) << "kind " << kind << ", piece " << i;
                         }
                         const int fx = p0 + (kind - 1) * cellwidth;
                         EXPECT_EQ(pixel(fx, py + cellheight / 2), white) << "kind " << kind;
                         EXPECT_EQ(pixel(fx + cellwidth / 2, py), white) << "kind " << kind;
                         EXPECT_EQ(pixel(fx + cellwidth / 2, py + cellheight - 1), white) << "kind " << kind;
                     }
                 });
}

// ---------------------------------------------------------------- miniatures

TEST(editordrawing, theclipboardminiaturehas3x2cellsintheblockcolours) {
    paintedcheck(
        [] {
            openeditor({holes(12, 12)}, 0);
            blockcolours[0] = {10, 20, 200};  // as a settings file may set it
            blockcolours[3] = {90, 60, 30};
            // A code without a colour keeps the one before it (the wormhole's).
            editor.clipboard = makelevel({"123S", "TW.7"}, 60, 0, 0);
        },
        [] {
            const int y0 = clipboardy();
            const char* rows[] = {"123S", "TW.7"};
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 4; ++x) {
                    const char c = rows[y][x];
                    rgb want = black;
                    if (c >= '1' && c <= '3') want = colourofcode(c - '0');
                    if (c == 'S') want = colourofcode(CELL_SAFE);
                    if (c == 'T') want = colourofcode(CELL_TELEPORTER);
                    if (c == 'W' || c == '7') want = colourofcode(CELL_WORMHOLE);
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 3; ++dx)
                            EXPECT_TRUE(near(pixel(10 + 3 * x + dx, y0 + 2 * y + dy), want, 1))
                                << "cell " << x << "," << y << " pixel " << dx << "," << dy << ": "
                                << show(pixel(10 + 3 * x + dx, y0 + 2 * y + dy)) << " want " << show(want);
                }
            // Left of x = 8 stands the play area's frame.
            EXPECT_EQ(litbox(8, y0 - 5, 40, y0 + 10).x1, 10 + 11);
            EXPECT_TRUE(litbox(8, y0 + 4, 40, y0 + 10).empty());
        });
}

// A cell without a colour of its own takes the colour of the cell before it
// in drawing order also when that cell lies off the canvas and is skipped.
TEST(editordrawing, acodewithoutacolourafteraskippedcelltakesitscolour) {
    paintedcheck(
        [] {
            tlevel big = holes(256, 256);
            big.cells[255][0] = 2;
            big.cells[0][1] = 7;
            openeditor({holes(2, 1), big}, 0);
        },
        [] {
            const int x = listx();
            ASSERT_GE(x + 3 * 255, maincanvas.width);  // the green cell is off the canvas
            EXPECT_EQ(pixel(x + 1, 50 + 2), colourofcode(2));  // row 0 shows level 2
        });
}

// ---------------------------------------------------------------- level list

struct listcase {
    const char* name;
    int count, length, current;
    std::vector<int> shown;  // the list index of each row drawn
};

const listcase listcases[] = {
    {"sixlevelsputthecurrentinrow3", 6, 7, 4, {1, 2, 3, 4, 5, 0}},
    {"onelevel", 1, 7, 0, {0}},
    {"threelevelsatlength7givethreerows", 3, 7, 0, {0, 1, 2}},
    {"lengthbelowthecount", 12, 2, 5, {2, 3}},
    {"length0drawsnorow", 3, 0, 1, {}},
    {"negativelengthdrawsnorow", 3, -4, 1, {}},
    {"ahugelengthdrawsonlywhatthelevelsgive", 2, 2000000000, 1, {0, 1}},
};

class listrows : public ::testing::TestWithParam<listcase> {};

TEST_P(listrows, rowsof50pixelswithnumbersandthecurrentmarked) {
    const listcase& c = GetParam();
    const int codes[] = {1, 2, 3, CELL_SAFE, CELL_TELEPORTER, CELL_WORMHOLE};
    paintedcheck(
        [&] {
            std::vector<tlevel> list;
            // Tall enough to keep the palette below the rows.
            for (int k = 0; k < c.count; ++k) {
                const char piece = "123STW"[k % 6];
                list.push_back(makelevel(std::vector<std::string>(9, std::string(2, piece)), 60, -100, -100, -100, -100));
            }
            openeditor(list, c.current);
            levellistlength = c.length;
        },
        [&] {
            const int x = listx(), labelx = x + 10 + 3 * 2;
            for (std::size_t row = 0; row < c.shown.size(); ++row) {
                const int y = 50 + 50 * static_cast<int>(row), index = c.shown[row];
                EXPECT_EQ(pixel(x + 4, y + 1), colourofcode(codes[index % 6])) << "row " << row;
                const std::string number = std::to_string(index + 1);
                const std::string label = index == c.current ? "> " + number + " <" : number;
                expectbox(litbox(labelx - 3, y - 3, frameleft(), y + mainfont.maxheight + 3),
                          shifted(textbox(label), labelx, y), "row " + std::to_string(row) + " label " + label);
            }
            const int after = 50 + 50 * static_cast<int>(c.shown.size());
            EXPECT_TRUE(litbox(x, after - 10, frameleft(), after + 40).empty()) << "a row too many";
        });
}

INSTANTIATE_TEST_SUITE_P(editor, listrows, ::testing::ValuesIn(listcases),
                         [](const ::testing::TestParamInfo<listcase>& info) { return info.param.name; });

// A list longer than the canvas is tall, at a huge list length: every row
// that reaches the canvas shows its level.
TEST(editordrawing, alonglistfillsthecolumndowntothecanvasbottom) {
    const int codes[] = {1, 2, 3, CELL_SAFE, CELL_TELEPORTER, CELL_WORMHOLE};
    paintedcheck(
        [] {
            std::vector<tlevel> list;
            for (int k = 0; k < 30; ++k) list.push_back(makelevel({std::string(2, "123STW"[k % 6])}, 60, -100, -100));
            openeditor(list, 0);
            levellistlength = 2000000000;
        },
        [&] {
            const int x = listx();
            int rows = 0;
            for (int row = 0; listrowy(row) < maincanvas.height; ++row, ++rows) {
                const int index = (row - 3 + 30) % 30;
                EXPECT_EQ(pixel(x + 4, listrowy(row)), colourofcode(codes[index % 6])) << "row " << row;
            }
            EXPECT_EQ(rows, 11);
        });
}

// ---------------------------------------------------------------- walk banner and colour

TEST(editordrawing, thewalkbannershowsonlyinwalkmode) {
    paintedcheck(
        [] {
            openeditor({holes(12, 12)}, 0);
            texts[TEXT_WALKBANNER] = "Walking";
        },
        [] {
            const std::string& banner = texts[TEXT_WALKBANNER];
            const int bx = maincanvas.centrex - mainfont.textwidth(banner) / 2;
            auto bannerbox = [&] { return litbox(bx - 5, 45, bx + mainfont.textwidth(banner) + 5, 50 + mainfont.maxheight + 3); };
            EXPECT_TRUE(bannerbox().empty());
            editor.walkmode = 1;
            paintframe();
            expectbox(bannerbox(), shifted(textbox(banner), bx, 50), "banner");
        });
}

// Without a list row the banner takes the colour the clipboard's last cell
// left, even when that cell lies below the canvas; the board is drawn
// untinted all the same.
struct tintcase {
    const char* name;
    int size;
    int lastcode;
};

class bannertint : public ::testing::TestWithParam<tintcase> {};

TEST_P(bannertint, followsthelastcellandleavestheboarduntinted) {
    const tintcase& c = GetParam();
    paintedcheck(
        [&] {
            tlevel work = holes(12, 12);
            work.cells[0][0] = CELL_SAFE;
            openeditor({work}, 0);
            editor.clipboard = holes(c.size, c.size);
            editor.clipboard.cells[0][0] = 1;
            editor.clipboard.cells[static_cast<std::size_t>(c.size - 1)][static_cast<std::size_t>(c.size - 1)] = c.lastcode;
            blockcolours[0] = {0, 0, 255};
            blockcolours[1] = {0, 255, 0};
            levellistlength = 0;
            texts[TEXT_WALKBANNER] = "Walking";
            editor.walkmode = 1;
            playerpos[0] = playerpos[1] = -100;
        },
        [&] {
            const rgb tint = colourofcode(c.lastcode);
            const std::string& banner = texts[TEXT_WALKBANNER];
            const int bx = maincanvas.centrex - mainfont.textwidth(banner) / 2;
            const box b = litbox(bx - 5, 45, bx + mainfont.textwidth(banner) + 5, 50 + mainfont.maxheight + 3);
            ASSERT_FALSE(b.empty());
            int bright = 0;
            for (int y = b.y0; y <= b.y1; ++y)
                for (int x = b.x0; x <= b.x1; ++x) {
                    const rgb p = pixel(x, y);
                    for (int k = 0; k < 3; ++k)
                        if (tint[k] == 0) {
                            EXPECT_EQ(p[k], 0) << "banner pixel " << x << "," << y << " " << show(p);
                        }
                    bright += p != black;
                }
            EXPECT_GT(bright, 20);
            const rgb want = imagecolour(pieceimages[3], 15, 15);
            EXPECT_TRUE(near(pixel(originx + 15, originy + 15), want, 2)) << show(pixel(originx + 15, originy + 15));
            int r, g, b2;
            plat::getcolor(r, g, b2);
            EXPECT_EQ((rgb{r, g, b2}), white);
        });
}

INSTANTIATE_TEST_SUITE_P(editor, bannertint,
                         ::testing::Values(tintcase{"blueonthecanvas", 12, 1}, tintcase{"greenbelowthecanvas", 256, 2}),
                         [](const ::testing::TestParamInfo<tintcase>& info) { return info.param.name; });

// ---------------------------------------------------------------- lap message

// Before any game the lap message has run out, so the editor entered from
// the title shows none: the band where it stands is painted as with the
// message run out, and the paints have not counted it down.
TEST(editordrawing, theeditorenteredfromthetitleshowsnolapmessage) {
    scenario run;
    int ontitle = -1, screen = -1, shownfor = -1;
    plat::headless::at(100, [&] {
        darksky();
        ontitle = game.lapmsg;
    });
    plat::headless::presskey(200, 115);  // F4 on the title
    std::vector<rgb> entered, runout;
    auto band = [] {
        std::vector<rgb> pixels;
        for (int y = 45; y < 50 + mainfont.maxheight + 5; ++y)
            for (int x = 0; x < maincanvas.width; ++x) pixels.push_back(pixel(x, y));
        return pixels;
    };
    plat::headless::at(SETUPMS + 200, [&] {
        screen = screenstate;
        shownfor = game.lapmsg;
        paintframe();
        entered = band();
        game.lapmsg = lapmessageframes;
        paintframe();
        runout = band();
    });
    EXPECT_EQ(run.run(SETUPMS + 300), 0);
    EXPECT_EQ(ontitle, lapmessageframes);
    EXPECT_EQ(screen, SCREEN_EDITOR);
    EXPECT_EQ(shownfor, lapmessageframes);
    EXPECT_TRUE(entered == runout) << "the lap message shows over the editor";
}

}  // namespace
