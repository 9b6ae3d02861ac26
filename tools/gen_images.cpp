// Writes the game's pictures: the player piece, the six board pieces, the two
// logos, the star and the moon into the data folder, and the author logo as a
// C++ source holding its PNG bytes (it is compiled into the game).
//
// The look: a night sky. Board pieces are glassy tiles in the hues of the
// default block colours (blue, green, cyan, red, magenta, white) that read on
// black; the blocks that can still be left one, two or three times carry as
// many bright pips. The player is a pale pearl, so the colour cycle of the
// wormhole tints it well and it stands out on every tile.
//
// usage: gen_images <data folder> <authorlogo_data.cpp>
#include "gen_common.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace {

const double pi = 3.14159265358979323846;
const int piece = 30;  // the board pitch is this plus one

struct hue {
    int r, g, b;
};

hue mix(hue a, hue b, double t) {
    return {int(std::lround(a.r + (b.r - a.r) * t)), int(std::lround(a.g + (b.g - a.g) * t)),
            int(std::lround(a.b + (b.b - a.b) * t))};
}

// A glassy tile filling the cell: rounded corners, light from the top left,
// a darker rim and a soft gloss over the upper half.
void tile(cairo_t* cr, hue base) {
    hue light = mix(base, {255, 255, 255}, 0.45), dark = mix(base, {0, 0, 0}, 0.55),
        deep = mix(base, {0, 0, 0}, 0.78);
    const double r = 5.5;
    // Rim.
    gen::roundedrect(cr, 0.5, 0.5, piece - 1, piece - 1, r);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, piece, piece);
    gen::stop(p, 0, light.r, light.g, light.b);
    gen::stop(p, 1, deep.r, deep.g, deep.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    gen::rgb(cr, deep.r / 2, deep.g / 2, deep.b / 2);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Face.
    gen::roundedrect(cr, 2.5, 2.5, piece - 5, piece - 5, r - 2);
    p = cairo_pattern_create_radial(piece * 0.35, piece * 0.3, 1, piece * 0.5, piece * 0.5, piece * 0.72);
    gen::stop(p, 0, mix(base, {255, 255, 255}, 0.18).r, mix(base, {255, 255, 255}, 0.18).g,
              mix(base, {255, 255, 255}, 0.18).b);
    gen::stop(p, 0.6, base.r, base.g, base.b);
    gen::stop(p, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Gloss.
    cairo_save(cr);
    gen::roundedrect(cr, 3.5, 3, piece - 7, piece * 0.42, r - 3);
    p = cairo_pattern_create_linear(0, 3, 0, 3 + piece * 0.42);
    gen::stop(p, 0, 255, 255, 255, 0.42);
    gen::stop(p, 1, 255, 255, 255, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// A glowing pip centred at (x, y).
void pip(cairo_t* cr, double x, double y, hue glow) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, 6.0);
    gen::stop(p, 0, glow.r, glow.g, glow.b, 0.55);
    gen::stop(p, 1, glow.r, glow.g, glow.b, 0.0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, 6.0, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    gen::rgb(cr, 10, 16, 40, 0.55);
    cairo_arc(cr, x + 0.4, y + 0.6, 3.5, 0, 2 * pi);
    cairo_fill(cr);
    p = cairo_pattern_create_radial(x - 0.9, y - 0.9, 0.2, x, y, 3.1);
    gen::stop(p, 0, 255, 255, 255);
    gen::stop(p, 1, 225, 235, 255);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, 3.0, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void block(cairo_t* cr, hue base, int pips) {
    tile(cr, base);
    hue glow = mix(base, {255, 255, 255}, 0.6);
    const double c = piece / 2.0, d = 7.0;
    if (pips == 1) pip(cr, c, c, glow);
    if (pips == 2) {
        pip(cr, c - d, c + d, glow);
        pip(cr, c + d, c - d, glow);
    }
    if (pips == 3) {
        pip(cr, c - d, c + d, glow);
        pip(cr, c, c, glow);
        pip(cr, c + d, c - d, glow);
    }
}

// The safe block: a red tile with a sunken plate held by four rivets.
void safeblock(cairo_t* cr) {
    hue red{225, 40, 40};
    tile(cr, red);
    gen::roundedrect(cr, 8.5, 8.5, 13, 13, 2);
    cairo_pattern_t* p = cairo_pattern_create_linear(8, 8, 22, 22);
    gen::stop(p, 0, 90, 8, 8);
    gen::stop(p, 1, 170, 30, 30);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    gen::rgb(cr, 255, 170, 160, 0.9);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (double x : {6.0, 24.0})
        for (double y : {6.0, 24.0}) {
            gen::rgb(cr, 60, 0, 0, 0.7);
            cairo_arc(cr, x + 0.4, y + 0.5, 1.7, 0, 2 * pi);
            cairo_fill(cr);
            gen::rgb(cr, 255, 200, 190);
            cairo_arc(cr, x, y, 1.3, 0, 2 * pi);
            cairo_fill(cr);
        }
}

// The teleporter: a magenta tile with a glowing portal of rings.
void teleporter(cairo_t* cr) {
    hue mag{215, 40, 215};
    tile(cr, mag);
    const double c = piece / 2.0;
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, 11);
    gen::stop(p, 0, 255, 235, 255);
    gen::stop(p, 0.25, 255, 120, 255);
    gen::stop(p, 0.7, 90, 0, 100);
    gen::stop(p, 1, 60, 0, 70);
    cairo_set_source(cr, p);
    cairo_arc(cr, c, c, 10.5, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 1.2);
    for (double rad : {9.5, 6.5}) {
        gen::rgb(cr, 255, 190, 255, rad > 8 ? 0.95 : 0.7);
        cairo_arc(cr, c, c, rad, 0, 2 * pi);
        cairo_stroke(cr);
    }
    // Four sparks on the outer ring.
    for (int k = 0; k < 4; k++) {
        double a = pi / 4 + k * pi / 2;
        double x = c + 9.5 * std::cos(a), y = c + 9.5 * std::sin(a);
        p = cairo_pattern_create_radial(x, y, 0, x, y, 2.6);
        gen::stop(p, 0, 255, 255, 255);
        gen::stop(p, 1, 255, 160, 255, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, x, y, 2.6, 0, 2 * pi);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

// The wormhole: a white spiral whirl over a dark disc.
void wormhole(cairo_t* cr) {
    const double c = piece / 2.0;
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, 14.5);
    gen::stop(p, 0, 0, 0, 0, 1);
    gen::stop(p, 0.75, 30, 30, 50, 1);
    gen::stop(p, 1, 60, 60, 90, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, c, c, 14.5, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Three arms winding into the centre, thinning as they go.
    for (int arm = 0; arm < 3; arm++) {
        double a0 = arm * 2 * pi / 3;
        const int steps = 60;
        for (int i = 0; i < steps; i++) {
            double t0 = double(i) / steps, t1 = double(i + 1) / steps;
            double r0 = 1.2 + 12.3 * t0, r1 = 1.2 + 12.3 * t1;
            double b0 = a0 + 3.4 * (1 - t0), b1 = a0 + 3.4 * (1 - t1);
            cairo_move_to(cr, c + r0 * std::cos(b0), c + r0 * std::sin(b0));
            cairo_line_to(cr, c + r1 * std::cos(b1), c + r1 * std::sin(b1));
            double fade = t0 < 0.15 ? t0 / 0.15 : 1.0 - 0.55 * t0;
            gen::rgb(cr, 245, 245, 255, fade);
            cairo_set_line_width(cr, 0.8 + 2.2 * t0);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    }
    p = cairo_pattern_create_radial(c, c, 0, c, c, 4);
    gen::stop(p, 0, 255, 255, 255, 1);
    gen::stop(p, 1, 255, 255, 255, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, c, c, 4, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    gen::rgb(cr, 235, 235, 255, 0.9);
    cairo_set_line_width(cr, 1);
    cairo_arc(cr, c, c, 13.6, 0, 2 * pi);
    cairo_stroke(cr);
}

// The player: a pale pearl with a dark rim, a highlight and two eyes.
void player(cairo_t* cr) {
    const double c = piece / 2.0, r = 13.0;
    gen::rgb(cr, 10, 14, 30);
    cairo_arc(cr, c, c, r + 1.4, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(c - 4, c - 5, 1, c, c, r);
    gen::stop(p, 0, 255, 255, 255);
    gen::stop(p, 0.55, 236, 238, 248);
    gen::stop(p, 1, 168, 176, 200);
    cairo_set_source(cr, p);
    cairo_arc(cr, c, c, r, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Eyes.
    for (double dx : {-4.2, 4.2}) {
        gen::rgb(cr, 20, 24, 48);
        cairo_save(cr);
        cairo_translate(cr, c + dx, c - 1.0);
        cairo_scale(cr, 1.0, 1.45);
        cairo_arc(cr, 0, 0, 2.0, 0, 2 * pi);
        cairo_restore(cr);
        cairo_fill(cr);
        gen::rgb(cr, 255, 255, 255);
        cairo_arc(cr, c + dx + 0.7, c - 2.3, 0.75, 0, 2 * pi);
        cairo_fill(cr);
    }
    // A small smile.
    gen::rgb(cr, 20, 24, 48);
    cairo_set_line_width(cr, 1.3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, c, c + 2.5, 4.2, pi * 0.22, pi * 0.78);
    cairo_stroke(cr);
    // Highlight.
    p = cairo_pattern_create_radial(c - 5, c - 6.5, 0, c - 5, c - 6.5, 3.5);
    gen::stop(p, 0, 255, 255, 255, 0.95);
    gen::stop(p, 1, 255, 255, 255, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, c - 5, c - 6.5, 3.5, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Four-pointed sparkle, for the logos.
void sparkle(cairo_t* cr, double x, double y, double r) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    gen::stop(p, 0, 255, 255, 255, 1);
    gen::stop(p, 1, 255, 255, 255, 0);
    cairo_set_source(cr, p);
    cairo_move_to(cr, x - r, y);
    cairo_curve_to(cr, x - r * 0.15, y - r * 0.15, x - r * 0.15, y - r * 0.15, x, y - r);
    cairo_curve_to(cr, x + r * 0.15, y - r * 0.15, x + r * 0.15, y - r * 0.15, x + r, y);
    cairo_curve_to(cr, x + r * 0.15, y + r * 0.15, x + r * 0.15, y + r * 0.15, x, y + r);
    cairo_curve_to(cr, x - r * 0.15, y + r * 0.15, x - r * 0.15, y + r * 0.15, x - r, y);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    p = cairo_pattern_create_radial(x, y, 0, x, y, r * 0.4);
    gen::stop(p, 0, 255, 255, 255, 0.9);
    gen::stop(p, 1, 255, 255, 255, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r * 0.4, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Lettering for the logos: the outline of the text, filled with a vertical
// gradient, edged dark and set in a soft glow. The canvas is as wide as the
// text needs, rounded up to a multiple of `multiple`.
void logotext(const std::string& path, const std::string& text, double size, int height, int multiple,
              hue top, hue bottom, hue glow, double slant, const std::vector<std::array<double, 3>>& sparkles) {
    cairo_font_face_t* face = gen::dejavu("DejaVuSans-Bold.ttf");
    cairo_text_extents_t ext;
    {
        gen::canvas probe(8, 8);
        gen::fixedfontoptions(probe.cr, CAIRO_HINT_STYLE_NONE);
        cairo_set_font_face(probe.cr, face);
        cairo_set_font_size(probe.cr, size);
        cairo_text_extents(probe.cr, text.c_str(), &ext);
    }
    const double margin = 6;
    double inkw = ext.width + std::abs(slant) * ext.height;
    int w = int(std::ceil(inkw + 2 * margin));
    w = (w + multiple - 1) / multiple * multiple;
    gen::canvas c(w, height);
    cairo_t* cr = c.cr;
    gen::fixedfontoptions(cr, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    // Centre the ink; slant the letters forward about the baseline.
    double basey = (height - ext.height) / 2.0 - ext.y_bearing;
    double x = (w - inkw) / 2.0 - ext.x_bearing;
    cairo_matrix_t m;
    cairo_matrix_init(&m, 1, 0, -slant, 1, slant * basey, 0);
    cairo_transform(cr, &m);
    cairo_move_to(cr, x, basey);
    cairo_text_path(cr, text.c_str());
    cairo_path_t* outline = cairo_copy_path(cr);
    cairo_new_path(cr);
    // Glow: the outline stroked wide and faint, several times.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 0; i < 4; i++) {
        cairo_append_path(cr, outline);
        gen::rgb(cr, glow.r, glow.g, glow.b, 0.10);
        cairo_set_line_width(cr, 10 - 2 * i);
        cairo_stroke(cr);
    }
    // Dark edge.
    cairo_append_path(cr, outline);
    gen::rgb(cr, 12, 16, 44);
    cairo_set_line_width(cr, 3.2);
    cairo_stroke(cr);
    // Fill.
    cairo_append_path(cr, outline);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, basey + ext.y_bearing, 0, basey);
    gen::stop(p, 0, top.r, top.g, top.b);
    gen::stop(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_path_destroy(outline);
    // Sparkles, placed in fractions of the lettering's box.
    cairo_identity_matrix(cr);
    double inkleft = (w - inkw) / 2.0, inktop = basey + ext.y_bearing;
    for (const auto& s : sparkles) sparkle(cr, inkleft + s[0] * inkw, inktop + s[1] * ext.height, s[2]);
    gen::savepng(c, path);
}

// The background star: a small white point with a soft halo and faint rays.
void star(const std::string& path) {
    gen::canvas c(7, 7);
    cairo_t* cr = c.cr;
    cairo_pattern_t* p = cairo_pattern_create_radial(3.5, 3.5, 0, 3.5, 3.5, 3.5);
    gen::stop(p, 0, 255, 255, 255, 1);
    gen::stop(p, 0.3, 255, 255, 255, 0.75);
    gen::stop(p, 1, 255, 255, 255, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    gen::rgb(cr, 255, 255, 255, 0.35);
    cairo_rectangle(cr, 3, 0, 1, 7);
    cairo_rectangle(cr, 0, 3, 7, 1);
    cairo_fill(cr);
    gen::savepng(c, path);
}

// The moon: a waxing gibbous moon shaded as a lit sphere, pale gold with grey
// maria and craters, its night side faintly lit by earthshine, in a soft
// halo. Every pixel is sampled 4 x 4 times for smooth edges.
void moon(const std::string& path) {
    const int size = 84, sub = 4;
    const double c = size / 2.0, r = 27.5;
    // The light comes from the right and a little from above and in front.
    double lx = 0.62, ly = -0.22, lz = 0.55;
    double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    lx /= ll, ly /= ll, lz /= ll;
    struct spot {
        double x, y, r, depth;
    };
    // Maria: broad dark patches, in units of the radius.
    const spot maria[] = {{-0.30, -0.32, 0.34, 0.32}, {0.18, -0.42, 0.24, 0.26}, {-0.05, 0.12, 0.36, 0.30},
                          {0.40, 0.22, 0.20, 0.22},   {-0.50, 0.30, 0.18, 0.2}, {0.08, 0.55, 0.16, 0.16}};
    std::vector<spot> craters;
    gen::rng rnd(1969);
    for (int i = 0; i < 22; i++) {
        double a = rnd.range(0, 2 * pi), d = std::sqrt(rnd.unit()) * 0.85;
        craters.push_back({d * std::cos(a), d * std::sin(a), rnd.range(0.035, 0.11), 0});
    }
    craters.push_back({0.22, 0.62, 0.09, 0});  // a bright young crater with rays
    gen::canvas cv(size, size);
    for (int py = 0; py < size; py++) {
        for (int px = 0; px < size; px++) {
            double sr = 0, sg = 0, sb = 0, sa = 0;
            for (int j = 0; j < sub; j++) {
                for (int i = 0; i < sub; i++) {
                    double x = (px + (i + 0.5) / sub - c) / r, y = (py + (j + 0.5) / sub - c) / r;
                    double d2 = x * x + y * y;
                    if (d2 >= 1) {
                        // Halo: faint light around the disc, fading out.
                        double d = std::sqrt(d2);
                        double h = std::max(0.0, 1 - (d - 1) / 0.5);
                        double a = 0.30 * h * h;
                        sr += 255 * a, sg += 236 * a, sb += 190 * a, sa += a;
                        continue;
                    }
                    double z = std::sqrt(1 - d2);
                    double lit = x * lx + y * ly + z * lz;
                    double day = std::clamp((lit + 0.06) / 0.22, 0.0, 1.0);
                    day = day * day * (3 - 2 * day);
                    double albedo = 1.0;
                    for (const spot& m : maria) {
                        double e = ((x - m.x) * (x - m.x) + (y - m.y) * (y - m.y)) / (m.r * m.r);
                        albedo -= m.depth * std::exp(-e * 1.6);
                    }
                    double relief = 0;
                    for (const spot& k : craters) {
                        double dx = x - k.x, dy = y - k.y, dd = std::sqrt(dx * dx + dy * dy) / k.r;
                        if (dd < 1.25) {
                            if (dd < 0.8) albedo -= 0.07;
                            double rim = std::exp(-(dd - 0.9) * (dd - 0.9) / 0.02);
                            // The rim facing the light is bright, the far one dark.
                            double facing = (dx * lx + dy * ly) / (std::sqrt(dx * dx + dy * dy) + 1e-9);
                            relief += rim * 0.16 * facing;
                        }
                    }
                    double shade = std::clamp(0.55 + 0.5 * std::max(0.0, lit), 0.0, 1.0) * albedo + relief;
                    shade = std::clamp(shade, 0.0, 1.1);
                    double dr = std::min(255.0, 255 * shade), dg = std::min(255.0, 240 * shade),
                           db = std::min(255.0, 196 * shade);
                    double nr = 24 + 10 * albedo, ng = 30 + 12 * albedo, nb = 58 + 14 * albedo;
                    double edge = std::clamp((1 - std::sqrt(d2)) * r * 1.2, 0.0, 1.0);  // a touch of limb darkening
                    double cr = nr + (dr - nr) * day, cg = ng + (dg - ng) * day, cb = nb + (db - nb) * day;
                    cr *= 0.82 + 0.18 * edge, cg *= 0.82 + 0.18 * edge, cb *= 0.82 + 0.18 * edge;
                    sr += cr, sg += cg, sb += cb, sa += 1;
                }
            }
            int n = sub * sub;
            if (sa <= 0) continue;
            // Average the samples: colours weighted by their coverage.
            cv.set(px, py, int(std::lround(sr / sa)), int(std::lround(sg / sa)), int(std::lround(sb / sa)),
                   int(std::lround(255 * sa / n)));
        }
    }
    gen::savepng(cv, path);
}

// The author's mark: a crescent and a star inside a ring over the name.
std::vector<std::uint8_t> authorlogo() {
    gen::canvas c(52, 47);
    cairo_t* cr = c.cr;
    const double cx = 26, cy = 17, r = 15.5;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 4, cy - 5, 1, cx, cy, r);
    gen::stop(p, 0, 40, 56, 120);
    gen::stop(p, 1, 10, 14, 44);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    gen::rgb(cr, 240, 200, 90);
    cairo_set_line_width(cr, 1.6);
    cairo_arc(cr, cx, cy, r - 0.8, 0, 2 * pi);
    cairo_stroke(cr);
    // Crescent.
    cairo_push_group(cr);
    gen::rgb(cr, 255, 226, 130);
    cairo_arc(cr, cx - 2, cy, 10, 0, 2 * pi);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(cr, cx + 2.5, cy - 2.5, 8.6, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    sparkle(cr, cx + 6.5, cy + 3.5, 5.0);
    sparkle(cr, cx + 3.0, cy - 6.5, 2.6);
    // The name.
    cairo_font_face_t* face = gen::dejavu("DejaVuSans-Bold.ttf");
    gen::fixedfontoptions(cr, CAIRO_HINT_STYLE_SLIGHT);
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, 10.5);
    const char* name = "HALVEK";
    cairo_text_extents_t ext;
    cairo_text_extents(cr, name, &ext);
    double tx = std::round((52 - ext.width) / 2 - ext.x_bearing), ty = 45;
    cairo_move_to(cr, tx, ty);
    cairo_text_path(cr, name);
    gen::rgb(cr, 10, 14, 44);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    gen::rgb(cr, 240, 210, 120);
    cairo_fill(cr);
    return gen::pngbytes(c);
}

void writeauthorsource(const std::string& path, const std::vector<std::uint8_t>& png) {
    std::string s;
    s += "// The author logo, compiled into the program. Generated by tools/gen_images;\n";
    s += "// do not edit (cmake --build build --target assets writes it anew).\n";
    s += "#include \"authorlogo.h\"\n\n#include <platform/draw.h>\n\n";
    s += "namespace {\n\n// 52 x 47 pixels, 8-bit RGBA PNG, " + std::to_string(png.size()) + " bytes.\n";
    s += "const std::uint8_t authorlogopng[] = {\n";
    for (size_t i = 0; i < png.size(); i++) {
        if (i % 16 == 0) s += "    ";
        char b[8];
        std::snprintf(b, sizeof b, "0x%02x,", png[i]);
        s += b;
        s += (i % 16 == 15 || i + 1 == png.size()) ? "\n" : " ";
    }
    s += "};\n\n}  // namespace\n\n";
    s += "void registerauthorlogo() {\n";
    s += "    plat::registerembedded(\"logo halvek.png\", authorlogopng, sizeof authorlogopng);\n}\n";
    std::ofstream out(path, std::ios::binary);
    out << s;
    if (!out.good()) gen::die("cannot write " + path);
}

void savepiece(const std::string& dir, const std::string& name, void (*paint)(cairo_t*)) {
    gen::canvas c(piece, piece);
    paint(c.cr);
    gen::savepng(c, gen::joinpath(dir, name));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) gen::die("usage: gen_images <data folder> <authorlogo_data.cpp>");
    std::string out = argv[1];
    savepiece(out, "piece vaxo.png", player);
    savepiece(out, "piece 1.png", [](cairo_t* cr) { block(cr, {40, 90, 255}, 1); });
    savepiece(out, "piece 2.png", [](cairo_t* cr) { block(cr, {30, 200, 60}, 2); });
    savepiece(out, "piece 3.png", [](cairo_t* cr) { block(cr, {20, 200, 215}, 3); });
    savepiece(out, "piece safe.png", safeblock);
    savepiece(out, "piece teleport.png", teleporter);
    savepiece(out, "piece wormhole.png", wormhole);
    logotext(gen::joinpath(out, "logo vaxo.png"), "Vaxo", 66, 76, 3, {255, 250, 205}, {255, 150, 30},
             {255, 190, 80}, 0.12, {{0.985, 0.06, 10.0}, {0.02, 0.9, 6.0}});
    logotext(gen::joinpath(out, "logo brisko.png"), "Brisko", 38, 48, 2, {225, 250, 255}, {60, 150, 255},
             {90, 170, 255}, 0.12, {{0.99, 0.1, 6.5}});
    star(gen::joinpath(out, "star.png"));
    moon(gen::joinpath(out, "moon.png"));
    writeauthorsource(argv[2], authorlogo());
    return 0;
}
