#include "bitmapfont.h"

#include <algorithm>
#include <cstdint>

#include "pixels.h"
#include "textutil.h"

namespace {

// The map and glyph pictures as read; the cells are looked for on their
// common area, so a map of another size than the glyph picture cannot lead
// the scan outside either picture.
struct fontpictures {
    const std::uint8_t* map;
    int mapw;
    const std::uint8_t* glyphs;
    int glyphw;
    int w, h;  // the area scanned

    int red(int x, int y) const {
        int v[1];
        readpixelbytes(v, map, mapw, x, y, 1, 0);
        return v[0];
    }
    bool visible(int x, int y) const {
        int v[1];
        readpixelbytes(v, map, mapw, x, y, 1, 3);
        return v[0] != 0;
    }
    bool glyphvisible(int x, int y) const {
        int v[1];
        readpixelbytes(v, glyphs, glyphw, x, y, 1, 3);
        return v[0] != 0;
    }
};

}  // namespace

int tbitmapfont::load(const std::string& path, int newspacing) {
    const std::string base = stripextension(path, 0);
    plat::imageref map = plat::loadimage(base + " d" + ".png");
    if (!map) return 0;
    plat::imageref picture = plat::loadimage(base + ".png");
    if (!picture) return 0;

    for (auto& g : glyphs) g.reset();
    spacing = newspacing;
    maxwidth = 0;
    maxheight = 0;

    fontpictures p;
    p.map = plat::imagepixels(map, 0);
    p.mapw = plat::imagewidth(map);
    p.glyphs = plat::imagepixels(picture, 0);
    p.glyphw = plat::imagewidth(picture);
    p.w = std::min(p.mapw, p.glyphw);
    p.h = std::min(plat::imageheight(map), plat::imageheight(picture));
    if (!p.map || !p.glyphs || p.w <= 0 || p.h <= 0) return 1;
    // The direction of the cells follows the glyph picture's shape.
    const bool onerow = plat::imagewidth(picture) >= plat::imageheight(picture);

    int a = 0, b = 0;  // top-left corner of the current cell
    for (;;) {
        const int code = p.red(a, b);
        int w = 0;
        while (a + w < p.w && p.visible(a + w, b) && p.red(a + w, b) == code) ++w;
        int h = 0;
        while (b + h < p.h && p.visible(a, b + h) && p.red(a, b + h) == code) ++h;

        // A cell of no size (an invisible corner pixel) yields no glyph.
        if (w > 0 && h > 0) {
            for (int r = b; r < b + h; ++r) {
                bool found = false;
                for (int c = a; c < a + w && !found; ++c) found = p.glyphvisible(c, r);
                if (found) {
                    tops[code] = r - b;
                    break;
                }
            }
            // An empty cell keeps an earlier offset; one that no longer fits
            // this cell would leave no rows, so the cell is cut whole.
            if (tops[code] >= h) tops[code] = 0;
            const int top = tops[code];
            plat::imageref glyph = plat::createimage(w, h - top, 1);
            if (glyph) copyimagebytes(glyph, picture, 0, 0, a, b + top, 4, 0);
            glyphs[code] = glyph;
            maxwidth = std::max(maxwidth, w);
            maxheight = std::max(maxheight, h);
        }

        // Next cell to the right.
        const int a0 = a;
        for (int c = a + w; c < p.w; ++c)
            if (p.visible(c, b)) {
                a = c;
                break;
            }
        if (a == a0 && onerow) return 1;
        // Next cell downward.
        const int b0 = b;
        for (int r = b + h; r < p.h; ++r)
            if (p.visible(a0, r)) {
                b = r;
                break;
            }
        if (b == b0 && !onerow) return 1;
        // Each pass moves the cell on (right in a row, down in a column), so
        // the scan ends; a move the other way alone cannot repeat forever.
        if (a == a0 && b == b0) return 1;
    }
}

void tbitmapfont::addoutline(const int* colour, int n, int pos) {
    spacing -= 2;
    const int clear[4] = {0, 0, 0, 0};
    for (auto& glyph : glyphs) {
        if (!glyph) continue;
        const int w = plat::imagewidth(glyph), h = plat::imageheight(glyph);
        plat::imageref outlined = plat::createimage(w + 2, h + 2, 1);
        if (!outlined) continue;
        fillimage(outlined, clear, 4, 0);
        const std::uint8_t* src = plat::imagepixels(glyph, 0);
        std::uint8_t* dst = plat::lockimage(outlined, 0);
        if (src && dst) {
            const int ww = w + 2;
            for (int j = 0; j < h; ++j)
                for (int k = 0; k < w; ++k) {
                    int alpha[1];
                    readpixelbytes(alpha, src, w, k, j, 1, 3);
                    if (alpha[0] == 0) continue;
                    writepixelbytes(dst, ww, k, j + 1, colour, n, pos);
                    writepixelbytes(dst, ww, k + 2, j + 1, colour, n, pos);
                    writepixelbytes(dst, ww, k + 1, j, colour, n, pos);
                    writepixelbytes(dst, ww, k + 1, j + 2, colour, n, pos);
                    writepixelbytes(dst, ww, k, j, colour, n, pos);
                    writepixelbytes(dst, ww, k + 2, j, colour, n, pos);
                    writepixelbytes(dst, ww, k, j + 2, colour, n, pos);
                    writepixelbytes(dst, ww, k + 2, j + 2, colour, n, pos);
                }
        }
        if (dst) plat::unlockimage(outlined, 0);
        blendimage(outlined, glyph, 1, 1, 0, 0);
        glyph = outlined;
    }
    maxwidth += 2;
    maxheight += 2;
}

int tbitmapfont::textwidth(const std::string& text) const {
    int width = 0;
    for (unsigned char u : text)
        if (glyphs[u]) width += plat::imagewidth(glyphs[u]) + spacing;
    return width - spacing;
}

void tbitmapfont::draw(const std::string& text, int x, int y) const {
    // Wide enough that a text placed at the far end of the int range cannot overflow.
    long long pen = x;
    for (unsigned char u : text) {
        if (!glyphs[u]) continue;
        plat::drawimage(glyphs[u], static_cast<float>(pen), static_cast<float>(static_cast<long long>(y) + tops[u]),
                        0);
        pen += plat::imagewidth(glyphs[u]) + spacing;
    }
}

void tbitmapfont::drawscaled(const std::string& text, float x, int y, float sx, float sy) const {
    plat::setscale(sx, sy);
    float pen = x;
    for (unsigned char u : text) {
        if (!glyphs[u]) continue;
        plat::drawimage(glyphs[u], pen, static_cast<float>(y) + static_cast<float>(tops[u]) * sy, 0);
        pen += static_cast<float>(plat::imagewidth(glyphs[u]) + spacing) * sx;
    }
}
