// Shared helpers of the asset generators: Cairo surfaces, PNG output, the
// DejaVu faces and a small seeded random generator. Everything here is
// deterministic: the same inputs give the same bytes on every run.
#pragma once

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace gen {

inline void die(const std::string& msg) {
    std::fprintf(stderr, "%s\n", msg.c_str());
    std::exit(1);
}

inline std::string joinpath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// An ARGB32 surface with its context.
struct canvas {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    int w = 0, h = 0;

    canvas(int width, int height) : w(width), h(height) {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cr = cairo_create(surface);
    }
    ~canvas() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    canvas(const canvas&) = delete;
    canvas& operator=(const canvas&) = delete;

    // Straight (not premultiplied) RGBA of a pixel.
    void get(int x, int y, int& r, int& g, int& b, int& a) {
        cairo_surface_flush(surface);
        const unsigned char* d = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(d + y * stride + x * 4);
        a = (p >> 24) & 255;
        int pr = (p >> 16) & 255, pg = (p >> 8) & 255, pb = p & 255;
        if (a == 0) {
            r = g = b = 0;
        } else {
            r = (pr * 255 + a / 2) / a;
            g = (pg * 255 + a / 2) / a;
            b = (pb * 255 + a / 2) / a;
        }
    }
    // Writes a straight RGBA pixel.
    void set(int x, int y, int r, int g, int b, int a) {
        cairo_surface_flush(surface);
        unsigned char* d = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        std::uint32_t pr = (r * a + 127) / 255, pg = (g * a + 127) / 255, pb = (b * a + 127) / 255;
        *reinterpret_cast<std::uint32_t*>(d + y * stride + x * 4) =
            (std::uint32_t(a) << 24) | (pr << 16) | (pg << 8) | pb;
        cairo_surface_mark_dirty(surface);
    }
    int alpha(int x, int y) {
        int r, g, b, a;
        get(x, y, r, g, b, a);
        return a;
    }
};

inline void savepng(canvas& c, const std::string& path) {
    cairo_surface_flush(c.surface);
    if (cairo_surface_write_to_png(c.surface, path.c_str()) != CAIRO_STATUS_SUCCESS)
        die("cannot write " + path);
}

// PNG bytes of a canvas, as the PNG writer would put them in a file.
inline std::vector<std::uint8_t> pngbytes(canvas& c) {
    std::vector<std::uint8_t> out;
    cairo_surface_flush(c.surface);
    cairo_surface_write_to_png_stream(
        c.surface,
        [](void* closure, const unsigned char* data, unsigned int length) -> cairo_status_t {
            auto* v = static_cast<std::vector<std::uint8_t>*>(closure);
            v->insert(v->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    return out;
}

// A face of the DejaVu family, by file name ("DejaVuSans-Bold.ttf").
inline cairo_font_face_t* dejavu(const std::string& file) {
    static FT_Library lib = nullptr;
    if (!lib && FT_Init_FreeType(&lib) != 0) die("FreeType does not start");
    std::string path = "/usr/share/fonts/truetype/dejavu/" + file;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0)
        die("missing font " + path + " (Debian package fonts-dejavu-core)");
    // The face lives as long as the program: the generators are short runs.
    return cairo_ft_font_face_create_for_ft_face(face, 0);
}

// Font options that do not depend on the desktop's settings.
inline void fixedfontoptions(cairo_t* cr, cairo_hint_style_t hint) {
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, hint);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_subpixel_order(fo, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    cairo_set_font_options(cr, fo);
    cairo_font_options_destroy(fo);
}

// The minimal-standard generator with a fixed seed: the same numbers every run.
struct rng {
    std::uint32_t state;
    explicit rng(std::uint32_t seed) : state(seed % 2147483647u ? seed % 2147483647u : 1u) {}
    std::uint32_t next() {
        state = std::uint32_t((std::uint64_t(state) * 48271u) % 2147483647u);
        return state;
    }
    double unit() { return (next() - 1) / 2147483646.0; }  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
};

inline void rgb(cairo_t* cr, int r, int g, int b, double a = 1.0) {
    cairo_set_source_rgba(cr, r / 255.0, g / 255.0, b / 255.0, a);
}
inline void stop(cairo_pattern_t* p, double at, int r, int g, int b, double a = 1.0) {
    cairo_pattern_add_color_stop_rgba(p, at, r / 255.0, g / 255.0, b / 255.0, a);
}

inline void roundedrect(cairo_t* cr, double x, double y, double w, double h, double r) {
    const double pi = 3.14159265358979323846;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

}  // namespace gen
