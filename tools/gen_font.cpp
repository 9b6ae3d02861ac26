// Writes the game's bitmap font: "font.png", every printable Latin-1 character
// from 32 to 255 drawn white in one row of cells on a common baseline, and
// "font d.png", the map of the same size that marks each cell with its
// character code in the red channel (the cell's top row and left column are
// opaque pixels of that red; cells are parted by one transparent column).
//
// The glyphs are rendered from DejaVu Sans Bold. The game adds a one-pixel
// black outline when it loads the font, so a cell holds only the white ink
// and the advance on screen is the cell width plus one.
//
// usage: gen_font <output folder>
#include "gen_common.h"

#include <algorithm>

namespace {

constexpr double pixelsize = 15.0;    // DejaVu Sans Bold at this size: about 11 px capitals
constexpr int workw = 64, workh = 64;  // one glyph is rendered into a surface of this size
constexpr int penx = 16, baseline = 44;
constexpr int inkthreshold = 40;  // faint edge pixels would only thicken the outline

bool printable(int code) { return (code >= 32 && code <= 126) || (code >= 160 && code <= 255); }

std::string utf8(int code) {
    std::string s;
    if (code < 128) {
        s += char(code);
    } else {
        s += char(0xC0 | (code >> 6));
        s += char(0x80 | (code & 0x3F));
    }
    return s;
}

struct glyph {
    int code = 0;
    std::vector<int> alpha;  // workw x workh, after the threshold
    int inkleft = -1, inkright = -1;
    int advance = 0;  // rounded natural advance
    int left = 0, width = 0;  // the cell's columns in the work surface
};

glyph render(cairo_font_face_t* face, int code) {
    glyph g;
    g.code = code;
    gen::canvas c(workw, workh);
    gen::fixedfontoptions(c.cr, CAIRO_HINT_STYLE_SLIGHT);
    cairo_set_font_face(c.cr, face);
    cairo_set_font_size(c.cr, pixelsize);
    std::string text = utf8(code);
    if (code == 160) text = " ";  // the no-break space looks like a space
    if (code == 173) text = "-";  // the soft hyphen shows where it is printed
    cairo_text_extents_t ext;
    cairo_text_extents(c.cr, text.c_str(), &ext);
    g.advance = int(std::lround(ext.x_advance));
    gen::rgb(c.cr, 255, 255, 255);
    cairo_move_to(c.cr, penx, baseline);
    cairo_show_text(c.cr, text.c_str());
    g.alpha.assign(workw * workh, 0);
    for (int y = 0; y < workh; y++) {
        for (int x = 0; x < workw; x++) {
            int a = c.alpha(x, y);
            if (a < inkthreshold) continue;
            a = std::min(255, a * 5 / 4);
            g.alpha[y * workw + x] = a;
            if (g.inkleft < 0 || x < g.inkleft) g.inkleft = x;
            if (x > g.inkright) g.inkright = x;
        }
    }
    // The cell follows the face's own spacing: it starts at the pen and spans
    // the advance less the column the outline adds back, widened where ink
    // reaches outside.
    g.left = penx;
    int right = penx + std::max(1, g.advance - 1) - 1;
    if (g.inkleft >= 0) {
        g.left = std::min(g.left, g.inkleft);
        right = std::max(right, g.inkright);
        // A glyph's own side bearings plus the outline would leave wide gaps:
        // keep at most one blank column on each side of the ink.
        g.left = std::max(g.left, g.inkleft - 1);
        right = std::min(right, g.inkright + 1);
    }
    g.width = right - g.left + 1;
    return g;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) gen::die("usage: gen_font <output folder>");
    std::string out = argv[1];
    cairo_font_face_t* face = gen::dejavu("DejaVuSans-Bold.ttf");

    std::vector<glyph> glyphs;
    int top = workh, bottom = -1;
    for (int code = 32; code <= 255; code++) {
        if (!printable(code)) continue;
        glyphs.push_back(render(face, code));
        const glyph& g = glyphs.back();
        for (int y = 0; y < workh; y++)
            for (int x = 0; x < workw; x++)
                if (g.alpha[y * workw + x]) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
    }
    if (bottom < top) gen::die("the font rendered no ink");
    int cellh = bottom - top + 1;

    int totalw = 0, widest = 0;
    for (const glyph& g : glyphs) {
        totalw += g.width + 1;
        widest = std::max(widest, g.width);
    }
    totalw -= 1;

    gen::canvas pic(totalw, cellh), map(totalw, cellh);
    int x0 = 0, index = 0;
    for (const glyph& g : glyphs) {
        for (int y = 0; y < cellh; y++) {
            for (int x = 0; x < g.width; x++) {
                int a = g.alpha[(top + y) * workw + g.left + x];
                if (a) pic.set(x0 + x, y, 255, 255, 255, a);
                // The whole cell is marked; the loader reads only its top row
                // and left column. Green and blue alternate so the map can be
                // read by eye.
                map.set(x0 + x, y, g.code, index % 2 ? 96 : 224, index % 2 ? 224 : 96, 255);
            }
        }
        x0 += g.width + 1;
        index++;
    }
    gen::savepng(pic, gen::joinpath(out, "font.png"));
    gen::savepng(map, gen::joinpath(out, "font d.png"));
    std::printf("font: %d cells, %d x %d, widest cell %d\n", int(glyphs.size()), totalw, cellh, widest);
    return 0;
}
