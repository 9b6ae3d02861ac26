// Writes a contact sheet of the committed run-time images so they can be judged
// together: a play screen and a title screen put together from the real files
// (stars, moon, frame, logos, board, status bar in the bitmap font, author
// logo), every image alone on black at its own size and magnified, and the
// whole character set of the font.
//
// usage: gen_contactsheet <data folder> <authorlogo_data.cpp> <output.png> [x y w h scale]
// With the last five arguments it writes only that part of the sheet, magnified.
//
// The author logo is read back from the generated C++ source, so the sheet
// shows exactly the bytes compiled into the game.
#include "gen_common.h"

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Folder that loadpng joins every name to; main sets it before the first load.
std::string datadir;

// Any read failure ends the program, so callers only ever get a usable surface.
cairo_surface_t* loadpng(const std::string& name) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(gen::joinpath(datadir, name).c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) gen::die("cannot read " + name);
    return s;
}

int width(cairo_surface_t* s) { return cairo_image_surface_get_width(s); }
int height(cairo_surface_t* s) { return cairo_image_surface_get_height(s); }

// A copy of an image with its colour multiplied by (r, g, b), as the game's
// drawing colour tints what it draws.
cairo_surface_t* tinted(cairo_surface_t* src, int r, int g, int b) {
    // Works on Cairo's premultiplied bytes; scaling a premultiplied channel by r/255 scales the
    // straight colour the same way, and alpha is kept. For example, a channel of 200 with r = 120
    // becomes 200*120/255 = 94. The caller owns the returned surface and must destroy it.
    int w = width(src), h = height(src);
    cairo_surface_t* dst = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Pending drawing must reach the pixel data before it is read directly.
    cairo_surface_flush(src);
    const unsigned char* s = cairo_image_surface_get_data(src);
    unsigned char* d = cairo_image_surface_get_data(dst);
    int ss = cairo_image_surface_get_stride(src), ds = cairo_image_surface_get_stride(dst);
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(s + y * ss + x * 4);
            std::uint32_t a = p >> 24, pr = (p >> 16) & 255, pg = (p >> 8) & 255, pb = p & 255;
            pr = pr * r / 255;
            pg = pg * g / 255;
            pb = pb * b / 255;
            *reinterpret_cast<std::uint32_t*>(d + y * ds + x * 4) = (a << 24) | (pr << 16) | (pg << 8) | pb;
        }
    }
    // Cairo must be told that the bytes changed behind its back before the surface is used as a
    // source.
    cairo_surface_mark_dirty(dst);
    return dst;
}

// (hx, hy) is the point of the image, in its own pixels, that lands on (x, y); it stays fixed
// under scaling. Save and restore keep the transform and source from leaking into later drawing.
void drawimage(cairo_t* cr, cairo_surface_t* img, double x, double y, double scale = 1.0,
               double alpha = 1.0, double hx = 0, double hy = 0) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, img, -hx, -hy);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// The bitmap font, cut from the picture and its map and outlined in black the
// way the game does it.
struct font {
    // Indexed by character code; null where the map has no cell, which makes draw and textwidth
    // skip that character.
    cairo_surface_t* glyphs[256] = {};
    // Blank rows above the ink in each cell; the glyph image starts there, so draw offsets it back
    // down by this much to keep baselines aligned.
    int tops[256] = {};
    // The outlined glyph is two pixels wider than its cell. The final spacing of -1 makes the
    // advance the cell width plus one, so neighbouring outlines overlap by one column.
    int spacing = 1, maxwidth = 0, maxheight = 0;

    void load() {
        cairo_surface_t* p = loadpng("font.png");
        cairo_surface_t* m = loadpng("font d.png");
        int w = width(p), h = height(p);
        // Reads the straight red and alpha of one pixel; red is the character code in the map and
        // ink strength in the picture.
        auto px = [](cairo_surface_t* s, int x, int y, int& r, int& a) {
            const unsigned char* d = cairo_image_surface_get_data(s);
            std::uint32_t v = *reinterpret_cast<const std::uint32_t*>(d + y * cairo_image_surface_get_stride(s) + x * 4);
            a = v >> 24;
            r = a ? int(((v >> 16) & 255) * 255 + a / 2) / a : 0;
        };
        // Left column of the current cell in the map.
        int a = 0;
        for (;;) {
            int code, al;
            // The cell's character code is the red of its top-left map pixel.
            px(m, a, 0, code, al);
            int cw = 0, chh = 0;
            // Cell width is the run of that same opaque red along the top row, and height is the
            // run down the left column. The transparent separator column ends the width run.
            for (int x = a; x < w; x++) {
                int r, aa;
                px(m, x, 0, r, aa);
                if (r != code || !aa) break;
                cw++;
            }
            for (int y = 0; y < h; y++) {
                int r, aa;
                px(m, a, y, r, aa);
                if (r != code || !aa) break;
                chh++;
            }
            // First row of the cell with any ink in the picture. A blank cell such as the space
            // leaves it at -1, and tops keeps 0 for that code.
            int top = -1;
            for (int y = 0; y < chh && top < 0; y++)
                for (int x = a; x < a + cw; x++) {
                    int r, aa;
                    px(p, x, y, r, aa);
                    if (aa) {
                        top = y;
                        break;
                    }
                }
            if (top >= 0) tops[code] = top;
            // Glyph height, from the first inked row to the bottom of the cell.
            int gh = chh - tops[code];
            // Outline: every neighbour of an inked pixel becomes opaque black,
            // then the glyph goes over it one pixel in.
            cairo_surface_t* g = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cw + 2, gh + 2);
            // One pixel of padding on every side leaves room for the outline.
            cairo_t* cr = cairo_create(g);
            cairo_set_source_rgba(cr, 0, 0, 0, 1);
            for (int y = 0; y < gh; y++)
                for (int x = 0; x < cw; x++) {
                    int r, aa;
                    px(p, a + x, tops[code] + y, r, aa);
                    if (!aa) continue;
                    // Picture pixel (x, y) sits at (x+1, y+1) in the padded surface, so offsets 0
                    // to 2 cover its eight neighbours. Every rectangle is filled at once by the
                    // single cairo_fill below.
                    for (int dy = 0; dy <= 2; dy++)
                        for (int dx = 0; dx <= 2; dx++)
                            if (dx != 1 || dy != 1) cairo_rectangle(cr, x + dx, y + dy, 1, 1);
                }
            cairo_fill(cr);
            // The offset puts picture pixel (a, tops[code]) at (1, 1), and the rectangle limits
            // the copy to this cell's ink area.
            cairo_set_source_surface(cr, p, 1 - a, 1 - tops[code]);
            cairo_rectangle(cr, 1, 1, cw, gh);
            cairo_fill(cr);
            cairo_destroy(cr);
            glyphs[code] = g;
            maxwidth = std::max(maxwidth, cw);
            maxheight = std::max(maxheight, chh);
            // The next cell starts at the first opaque map pixel on the top row right of this
            // cell. When there is none, next stays at a and the loop ends after the last cell.
            int next = a;
            for (int x = a + cw; x < w; x++) {
                int r, aa;
                px(m, x, 0, r, aa);
                if (aa) {
                    next = x;
                    break;
                }
            }
            if (next == a) break;
            a = next;
        }
        // The outline adds two pixels to each glyph, so spacing moves from 1 to -1 and both maxima
        // grow by 2.
        spacing -= 2;
        maxwidth += 2;
        maxheight += 2;
    }
    // Subtracting spacing removes the one not needed after the last glyph. For glyph widths 9 and
    // 7 the sum is 8 + 6 = 14, and the result is 15, that is 9 + 7 - 1. An empty text gives 1.
    int textwidth(const std::string& t) const {
        int sum = 0;
        for (unsigned char c : t)
            if (glyphs[c]) sum += width(glyphs[c]) + spacing;
        return sum - spacing;
    }
    // The pen moves in sheet pixels, so glyph width and spacing are multiplied by scale. Plain
    // white draws the stored glyph; any other colour draws a tinted copy.
    void draw(cairo_t* cr, const std::string& t, double x, double y, double scale = 1.0, int r = 255,
              int g = 255, int b = 255) const {
        double pen = x;
        for (unsigned char c : t) {
            if (!glyphs[c]) continue;
            // Taking a reference lets the single destroy below serve both the shared glyph and a
            // fresh tinted copy.
            cairo_surface_t* img = (r == 255 && g == 255 && b == 255) ? cairo_surface_reference(glyphs[c])
                                                                      : tinted(glyphs[c], r, g, b);
            drawimage(cr, img, pen, y + tops[c] * scale, scale);
            cairo_surface_destroy(img);
            pen += (width(glyphs[c]) + spacing) * scale;
        }
    }
};

// Reads the bytes between the first '{' and the following '}', one byte per "0x" followed by two
// hex digits. Skipping 3 plus the loop's own step moves past those four characters.
std::vector<std::uint8_t> readauthorlogo(const std::string& path) {
    std::ifstream in(path);
    if (!in) gen::die("cannot read " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string s = ss.str();
    std::vector<std::uint8_t> bytes;
    size_t open = s.find('{');
    size_t close = s.find('}', open);
    // If '{' is missing, the search for '}' from npos also yields npos, so this single test covers
    // both cases.
    if (open == std::string::npos || close == std::string::npos) gen::die("no byte array in " + path);
    for (size_t i = open; i < close; i++) {
        if (s.compare(i, 2, "0x") == 0) {
            bytes.push_back(std::uint8_t(std::stoi(s.substr(i + 2, 2), nullptr, 16)));
            i += 3;
        }
    }
    return bytes;
}

// The closure hands Cairo consecutive slices of the vector. A request past the end reports a read
// error, and that ends the program in the status check.
cairo_surface_t* decodepng(const std::vector<std::uint8_t>& bytes) {
    struct reader {
        const std::vector<std::uint8_t>* b;
        size_t pos;
    } rd{&bytes, 0};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) -> cairo_status_t {
            auto* r = static_cast<reader*>(closure);
            if (r->pos + length > r->b->size()) return CAIRO_STATUS_READ_ERROR;
            std::copy(r->b->begin() + r->pos, r->b->begin() + r->pos + length, data);
            r->pos += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &rd);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) gen::die("the embedded author logo does not decode");
    return s;
}

struct images {
    // Pieces are in main's order: 1, 2, 3, safe, teleport, wormhole.
    cairo_surface_t *vaxo, *pieces[6], *logovaxo, *logobrisko, *star, *moon, *author;
};

// Fills the screen with black and 400 stars from a seeded generator, so the same seed always gives
// the same sky. Stars stay above the status-bar band, and the clip keeps them inside this screen.
void sky(cairo_t* cr, const images& im, int x0, int y0, int w, int h, int hud, std::uint32_t seed,
         double moonx, double moony) {
    cairo_save(cr);
    cairo_rectangle(cr, x0, y0, w, h);
    cairo_clip(cr);
    gen::rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    gen::rng r(seed);
    for (int i = 0; i < 400; i++) {
        // sp lies in [0.05, 1.05), giving brightness from 12 (0.05/1.05*255) up to just under 255;
        // the min guards the top.
        double sx = r.range(0, w), sy = r.range(0, h - hud), sp = 0.05 + r.range(0, 1.0);
        int g = std::min(255, int(sp / 1.05 * 255));
        cairo_surface_t* t = tinted(im.star, g, g, g);
        // Half the star's size as the hot spot centres it on the random point.
        drawimage(cr, t, x0 + sx, y0 + sy, 1, 1, width(im.star) / 2, height(im.star) / 2);
        cairo_surface_destroy(t);
    }
    drawimage(cr, im.moon, x0 + moonx, y0 + moony);
    cairo_restore(cr);
}

// Three frames around the play area above the status bar: a grey inner line, a 3-pixel red band
// and a white outer line. The half-pixel offsets put the 1-pixel lines on pixel centres so they
// stay sharp.
void border(cairo_t* cr, int x0, int y0, int w, int h, int hud) {
    int b = h - hud;
    cairo_save(cr);
    cairo_set_line_width(cr, 1);
    gen::rgb(cr, 128, 128, 128);
    cairo_rectangle(cr, x0 + 4.5, y0 + 4.5, w - 9, b - 9);
    cairo_stroke(cr);
    gen::rgb(cr, 255, 0, 0);
    cairo_set_line_width(cr, 3);
    cairo_rectangle(cr, x0 + 4, y0 + 4, w - 6, b - 6);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1);
    gen::rgb(cr, 255, 255, 255);
    cairo_rectangle(cr, x0 + 0.5, y0 + 0.5, w - 1, b - 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void logos(cairo_t* cr, const images& im, int x0, int y0) {
    // Both logos are drawn at half size. The second one is hung by its top centre below the first,
    // at the first logo's horizontal centre (width/4 is half of the half width).
    drawimage(cr, im.logovaxo, x0 + 10, y0 + 10, 0.5);
    drawimage(cr, im.logobrisko, x0 + width(im.logovaxo) / 4 + 10, y0 + height(im.logovaxo) / 2 + 10, 0.5, 1,
              width(im.logobrisko) / 2, 0);
}

void playscreen(cairo_t* cr, const images& im, const font& f, int x0, int y0) {
    const int W = 800, H = 600;
    // The status bar is 20 pixels taller than the taller of a text line and the player piece.
    // Cells are one pixel larger than the piece.
    int hud = std::max(f.maxheight, height(im.vaxo)) + 20;
    int cw = width(im.vaxo) + 1, ch = height(im.vaxo) + 1;
    sky(cr, im, x0, y0, W, H, hud, 7, 560, 40);
    // A 12 x 12 level using every kind of cell.
    const char* rows[12] = {
        "111122223333", "1..1.44.3..3", "1.21.44.3233", "111111111111", "2.2.20022.5.",
        "333.3..3.333", "3...3443...3", "3.6.3..3.2.3", "333.3333.222", "4..1....1..4",
        "4411111111 4", "444422224444"};
    int cols = 12, lines = 12;
    // Centres the 12 x 12 grid in the area above the status bar. With a 32-pixel piece the pitch
    // is 33, and ox = 400 - 6*33 = 202.
    int ox = int(W / 2.0 - cols / 2.0 * cw), oy = int(H / 2.0 - lines / 2.0 * ch - hud / 2);
    for (int y = 0; y < lines; y++)
        for (int x = 0; x < cols; x++) {
            char c = rows[y][x];
            // Digits 1 to 6 select pieces[0] to pieces[5]; '.', '0' and ' ' draw nothing.
            int k = c >= '1' && c <= '6' ? c - '1' : -1;
            if (k >= 0) drawimage(cr, im.pieces[k], x0 + ox + x * cw, y0 + oy + y * ch);
        }
    drawimage(cr, im.vaxo, x0 + ox + 2 * cw, y0 + oy + 3 * ch);
    // A wormhole-tinted player beside it and a shrinking one.
    cairo_surface_t* t = tinted(im.vaxo, 255, 120, 40);
    drawimage(cr, t, x0 + ox + 6 * cw, y0 + oy + 3 * ch);
    cairo_surface_destroy(t);
    drawimage(cr, im.vaxo, x0 + ox + 9 * cw, y0 + oy + 3 * ch, 1.0, 0.6);
    border(cr, x0, y0, W, H, hud);
    logos(cr, im, x0, y0);
    std::string name = "Default*";
    f.draw(cr, name, x0 + W / 2 - f.textwidth(name) / 2, y0 + 10);
    // The strings break after escapes such as \xFC because the letters c and e are hex digits and
    // would otherwise extend the escape.
    f.draw(cr, "Pfeiltasten: gehen   Strg+Z: zur\xFC" "ck", x0 + 10, y0 + 150);
    int bar = H - hud + 10;
    f.draw(cr, "Punkte: 12345", x0 + 150, y0 + bar);
    drawimage(cr, im.vaxo, x0 + 10, y0 + bar);
    f.draw(cr, "X 3", x0 + cw + 10, y0 + bar);
    // The time starts eight widest characters from the right edge.
    int hx2 = W - f.maxwidth * (5 + 3);
    // The level text starts midway between the score column and the time column.
    f.draw(cr, "Level 3/20", x0 + 150 + (hx2 - 150) / 2, y0 + bar);
    f.draw(cr, "Zeit: 45", x0 + hx2, y0 + bar);
    std::string lap = "Runde 1 geschafft! Gr\xF6\xDF" "er Bonus f\xFC" "r \xC4pfel & \xD6l";
    f.draw(cr, lap, x0 + W / 2 - f.textwidth(lap) / 2, y0 + 50);
    std::string pause = "PAUSE";
    // At scale 2 the drawn width is twice textwidth, so subtracting one textwidth centres it.
    f.draw(cr, pause, x0 + W / 2 - f.textwidth(pause), y0 + H / 2 - hud, 2.0);
    drawimage(cr, im.author, x0 + 20, y0 + H - 20 - hud - height(im.author), 1.0, 0.9);
}

void titlescreen(cairo_t* cr, const images& im, const font& f, int x0, int y0) {
    const int W = 800, H = 600;
    int hud = std::max(f.maxheight, height(im.vaxo)) + 20;
    sky(cr, im, x0, y0, W, H, hud, 11, 90, 380);
    // The logo holds three frames side by side. Each frame is shown through a clip one frame wide,
    // and the three sit side by side centred on the screen.
    int fw = width(im.logovaxo) / 3, lh = height(im.logovaxo);
    for (int k = 0; k < 3; k++) {
        cairo_save(cr);
        int cx = x0 + W / 2 + (k - 1) * fw;  // the frame's centre
        cairo_rectangle(cr, cx - fw / 2, y0 + 40 - lh / 2, fw, lh);
        cairo_clip(cr);
        // Shifting left by k frame widths brings frame k under its clip.
        drawimage(cr, im.logovaxo, cx - fw / 2 - k * fw, y0 + 40 - lh / 2);
        cairo_restore(cr);
    }
    drawimage(cr, im.logobrisko, x0 + W / 2, y0 + 60, 1, 1, width(im.logobrisko) / 2, 0);
    const char* lines[] = {"Willkommen bei Vaxo Brisko!", "",
                           "Jeder Block tr\xE4gt dich nur so oft, wie Punkte auf ihm stehen.",
                           "Rote Bl\xF6" "cke sind sicher, Teleporter bringen dich zum Ziel.",
                           "Wurml\xF6" "cher f\xFChren direkt ins n\xE4" "chste Level.", "",
                           "\xC4\xD6\xDC \xE4\xF6\xFC \xDF  0123456789  (+-*/<>_:;,.!?)"};
    // Seven lines, one font height apart, each centred.
    for (int i = 0; i < 7; i++) f.draw(cr, lines[i], x0 + W / 2 - f.textwidth(lines[i]) / 2, y0 + 110 + i * f.maxheight);
    int bar = H - hud + 10;
    f.draw(cr, "Leertaste: Spiel", x0 + 10, y0 + bar);
    std::string mid = "Rechtsklick: Editor";
    f.draw(cr, mid, x0 + W / 2 - f.textwidth(mid) / 2, y0 + bar);
    std::string right = "F1: Hilfe";
    f.draw(cr, right, x0 + W - 10 - f.textwidth(right), y0 + bar);
    border(cr, x0, y0, W, H, hud);
    drawimage(cr, im.author, x0 + 20, y0 + H - 20 - hud - height(im.author), 1.0, 0.9);
}

}  // namespace

int main(int argc, char** argv) {
    // Three arguments give the whole sheet; eight give a magnified part of it.
    if (argc != 4 && argc != 9)
        gen::die("usage: gen_contactsheet <data folder> <authorlogo_data.cpp> <output.png> [x y w h scale]");
    datadir = argv[1];
    images im;
    im.vaxo = loadpng("piece vaxo.png");
    const char* names[6] = {"piece 1.png", "piece 2.png", "piece 3.png",
                            "piece safe.png", "piece teleport.png", "piece wormhole.png"};
    for (int i = 0; i < 6; i++) im.pieces[i] = loadpng(names[i]);
    im.logovaxo = loadpng("logo vaxo.png");
    im.logobrisko = loadpng("logo brisko.png");
    im.star = loadpng("star.png");
    im.moon = loadpng("moon.png");
    im.author = decodepng(readauthorlogo(argv[2]));
    font f;
    f.load();

    // Wide enough for two 800-pixel screens at x 0 and 820, with the image rows below them.
    const int sheetw = 1620, sheeth = 1000;
    gen::canvas sheet(sheetw, sheeth);
    cairo_t* cr = sheet.cr;
    gen::rgb(cr, 40, 40, 48);
    cairo_paint(cr);
    playscreen(cr, im, f, 0, 0);
    titlescreen(cr, im, f, 820, 0);

    // Every image alone on black, at its size and magnified three times.
    int y = 610;
    gen::rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, 0, y, sheetw, sheeth - y);
    cairo_fill(cr);
    int x = 10;
    cairo_surface_t* row[] = {im.vaxo, im.pieces[0], im.pieces[1], im.pieces[2], im.pieces[3],
                              im.pieces[4], im.pieces[5], im.star};
    // Each image is drawn at its own size, and again three times larger without smoothing so
    // single pixels can be seen. The step is at least 30 pixels plus a gap of 12.
    for (cairo_surface_t* s : row) {
        drawimage(cr, s, x, y + 10);
        cairo_save(cr);
        cairo_translate(cr, x, y + 50);
        cairo_scale(cr, 3, 3);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
        x += std::max(3 * width(s), 30) + 12;
    }
    drawimage(cr, im.moon, x + 10, y + 10);
    drawimage(cr, im.author, x + 20 + width(im.moon), y + 10);
    cairo_save(cr);
    cairo_translate(cr, x + 20 + width(im.moon), y + 70);
    cairo_scale(cr, 2, 2);
    cairo_set_source_surface(cr, im.author, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    int lx = x + 40 + width(im.moon) + 2 * width(im.author);
    drawimage(cr, im.logovaxo, lx, y + 10);
    drawimage(cr, im.logobrisko, lx, y + 20 + height(im.logovaxo));
    // The character set, 32 characters a line.
    int fy = y + 170;
    // Seven lines of 32 codes cover 32 to 255. Codes without a glyph are left out, and each shown
    // character is followed by a space.
    for (int line = 0; line < 7; line++) {
        std::string t;
        for (int c = 32 + line * 32; c < 64 + line * 32 && c < 256; c++)
            if (f.glyphs[c]) t += char(c), t += ' ';
        f.draw(cr, t, 10, fy + line * f.maxheight);
    }
    std::string big = "Vaxo Brisko \xC4\xD6\xDC\xE4\xF6\xFC\xDF 0123";
    f.draw(cr, big, 820, fy, 2.0);
    f.draw(cr, big, 820, fy + 60, 1.0);
    // The full sheet is drawn first; this branch then crops a region and magnifies it k times,
    // with k raised to at least 1.
    if (argc == 9) {
        int cx = std::atoi(argv[4]), cy = std::atoi(argv[5]), cw = std::atoi(argv[6]), chh = std::atoi(argv[7]);
        int k = std::max(1, std::atoi(argv[8]));
        gen::canvas part(cw * k, chh * k);
        cairo_scale(part.cr, k, k);
        // The offset puts sheet point (cx, cy) at the part's origin before scaling.
        cairo_set_source_surface(part.cr, sheet.surface, -cx, -cy);
        cairo_pattern_set_filter(cairo_get_source(part.cr), CAIRO_FILTER_NEAREST);
        cairo_paint(part.cr);
        gen::savepng(part, argv[3]);
        return 0;
    }
    gen::savepng(sheet, argv[3]);
    return 0;
}
