// The 2D drawing layer: back buffers, drawing state, images, lines, rects,
// the built-in font, present and grab.
//
// Everything is drawn by our own loops straight into the back buffer, a Cairo
// ARGB32 image surface (premultiplied B, G, R, A words); Cairo itself only
// holds the memory so that the GTK backend can paint it. Doing the blending
// ourselves keeps a full paint of hundreds of tinted, scaled sprites far below
// a millisecond, which Cairo's general compositor does not manage.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "../image/image_internal.h"
#include "draw_internal.h"
#include "platform/core.h"
#include "raster.h"

namespace plat {

// When the buffer could not be made, cs is null and both sizes are 0; every drawing call then
// finds no pixels and does nothing.
struct surface {
    cairo_surface_t* cs = nullptr;
    int width = 0;
    int height = 0;
};

namespace {

// The defaults are white, fully opaque, unscaled and a 1-pixel line. The viewport is large enough
// that gettarget clips it to the surface alone.
struct drawstate {
    int r = 255, g = 255, b = 255;
    float alpha = 1.0f;
    int blend = 3;
    float sx = 1.0f, sy = 1.0f;
    float linewidth = 1.0f;
    int vx = 0, vy = 0, vw = 1 << 30, vh = 1 << 30;
    int clsr = 0, clsg = 0, clsb = 0;
    surface* target = nullptr;
    presentfn presenter = nullptr;
    int presents = 0;
};

drawstate& st() {
    static drawstate s;
    return s;
}

constexpr int MAXSURFACESIDE = 16384;

std::uint32_t* pixelsof(surface* s) {
    if (!s || !s->cs) return nullptr;
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s->cs));
}

// Cairo's stride is in bytes, so this is words per row. It can exceed the width, so rows must be
// stepped by it, never by width.
int pitchof(const surface* s) {
    return (s && s->cs) ? cairo_image_surface_get_stride(s->cs) / 4 : 0;
}

void makebuffer(surface* s, int w, int h) {
    // Negative sizes become 0 and oversized ones 16384, so a zero-sized surface is still a valid
    // Cairo surface.
    w = std::clamp(w, 0, MAXSURFACESIDE);
    h = std::clamp(h, 0, MAXSURFACESIDE);
    s->cs = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s->cs) != CAIRO_STATUS_SUCCESS || !cairo_image_surface_get_data(s->cs)) {
        cairo_surface_destroy(s->cs);
        s->cs = nullptr;
        s->width = s->height = 0;
        return;
    }
    // Cairo must be flushed before its memory is written directly. The fill covers the padding at
    // each row's end too, as opaque black.
    cairo_surface_flush(s->cs);
    s->width = w;
    s->height = h;
    std::uint32_t* px = pixelsof(s);
    std::fill_n(px, static_cast<std::size_t>(pitchof(s)) * h, 0xFF000000u);
}

// The target's buffer clipped to the viewport.
bool gettarget(raster::canvas& c) {
    drawstate& s = st();
    std::uint32_t* px = pixelsof(s.target);
    if (!px) return false;
    c.pixels = px;
    c.pitch = pitchof(s.target);
    // The sums are 64-bit because the default viewport size plus a large origin would overflow
    // int. Example: vx = -10 and vw = 50 on a 640-wide target give columns 0 up to 40.
    c.x0 = std::max(s.vx, 0);
    c.y0 = std::max(s.vy, 0);
    c.x1 = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(s.vx) + s.vw, s.target->width));
    c.y1 = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(s.vy) + s.vh, s.target->height));
    return c.x0 < c.x1 && c.y0 < c.y1;
}

// Colour and alpha as per-channel factors 0..256 (B, G, R, A order).
raster::tint currenttint() {
    drawstate& s = st();
    raster::tint t;
    // A channel c maps onto 0..256 as c + (c >> 7), so 255 gives 256, 128 gives 129 and 0 gives 0.
    // It is then scaled by the alpha factor with rounding. With alpha 0.5, fa is 128 and red 255
    // gives (256 * 128 + 128) >> 8 = 128. white holds only for white at full alpha, which lets the
    // pixel loops skip tinting.
    const int fa = static_cast<int>(std::lround(s.alpha * 256.0f));
    auto chan = [fa](int c) { return static_cast<std::uint16_t>(((c + (c >> 7)) * fa + 128) >> 8); };
    t.f[0] = chan(s.b);
    t.f[1] = chan(s.g);
    t.f[2] = chan(s.r);
    t.f[3] = static_cast<std::uint16_t>(fa);
    t.white = t.f[0] == 256 && t.f[1] == 256 && t.f[2] == 256 && t.f[3] == 256;
    return t;
}

// The current colour and alpha as one premultiplied pixel.
std::uint32_t currentsolid() {
    raster::tint t = currenttint();
    // Multiplying by 255 and shifting by 8 turns the factors back into bytes (256 gives 255, 128
    // gives 127). Each channel already carries the alpha, so the word is premultiplied.
    const std::uint32_t a = (255u * t.f[3]) >> 8;
    const std::uint32_t r = (255u * t.f[2]) >> 8, g = (255u * t.f[1]) >> 8, b = (255u * t.f[0]) >> 8;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

bool finite(double v) { return std::isfinite(v); }

// Pixel index of a coordinate: integers name pixels, halves round up.
std::int64_t pixelof(double v) {
    // The clamp keeps the conversion to 64-bit in range. Examples: 2.4 gives 2, 2.5 gives 3, -0.5
    // gives 0.
    return static_cast<std::int64_t>(std::floor(std::clamp(v, -1e15, 1e15) + 0.5));
}

// ---------------------------------------------------------------- built-in font

imageref& builtinfont() {
    // The font is built once, on first use. Each printable glyph is one 8 x 16 frame; its set
    // pixels get 255 in all four bytes, and the rest are left as makeimage made them.
    static imageref font;
    if (!font) {
        font = makeimage(8, 16, raster::FONTGLYPHS, 0);
        for (int k = 0; k < raster::FONTGLYPHS; ++k) {
            std::uint8_t* px = font->frames[static_cast<std::size_t>(k)].rgba.data();
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 8; ++x)
                    if (raster::fontpixel(k, x, y)) std::memset(px + (y * 8 + x) * 4, 255, 4);
        }
    }
    return font;
}

void drawimageat(image& img, int frame, double x, double y) {
    raster::canvas c;
    if (!gettarget(c)) return;
    raster::tint t = currenttint();
    if (t.f[3] == 0) return;
    drawstate& s = st();
    const double sx = s.sx, sy = s.sy;
    // The handle scales with the image. Example: handlex 4, sx 2 and x 100 put the left edge at
    // 92.
    const double x0 = x - img.handlex * sx, y0 = y - img.handley * sy;
    // A zero or non-finite scale draws nothing, since blitimage divides by the scale.
    if (!finite(x0) || !finite(y0) || !finite(sx) || !finite(sy) || sx == 0.0 || sy == 0.0) return;
    raster::blitimage(c, framepremul(img, frame), img.width, img.height, (img.flags & IMG_FILTERED) != 0, x0, y0,
                      sx, sy, t);
}

}  // namespace

// ---------------------------------------------------------------- surfaces

surface* createsurface(int w, int h) {
    // A surface is returned even if its buffer failed, so it must still go to freesurface.
    auto* s = new surface;
    makebuffer(s, w, h);
    return s;
}

void resizesurface(surface* s, int w, int h) {
    if (!s) return;
    if (s->cs) cairo_surface_destroy(s->cs);
    s->cs = nullptr;
    makebuffer(s, w, h);
}

void freesurface(surface* s) {
    if (!s) return;
    // Clearing the target keeps later drawing from writing into the freed buffer.
    if (st().target == s) st().target = nullptr;
    if (s->cs) cairo_surface_destroy(s->cs);
    delete s;
}

void settarget(surface* s) { st().target = s; }
surface* currenttarget() { return st().target; }
int graphicswidth() { return st().target ? st().target->width : 0; }
int graphicsheight() { return st().target ? st().target->height : 0; }

const std::uint8_t* surfacedata(const surface* s) {
    return (s && s->cs) ? cairo_image_surface_get_data(s->cs) : nullptr;
}

int surfacestride(const surface* s) { return (s && s->cs) ? cairo_image_surface_get_stride(s->cs) : 0; }
int surfacewidth(const surface* s) { return s ? s->width : 0; }
int surfaceheight(const surface* s) { return s ? s->height : 0; }

cairo_surface_t* cairosurface(surface* s) {
    if (!s || !s->cs) return nullptr;
    cairo_surface_mark_dirty(s->cs);
    return s->cs;
}

void readpixel(int x, int y, int& r, int& g, int& b) {
    r = g = b = 0;
    surface* s = st().target;
    std::uint32_t* px = pixelsof(s);
    if (!px || x < 0 || y < 0 || x >= s->width || y >= s->height) return;
    // Un-premultiplying rounds to nearest and caps at 255: alpha 128 with a stored channel of 64
    // reads as (64 * 255 + 64) / 128 = 128. A fully transparent pixel reads as black.
    const std::uint32_t v = px[static_cast<std::size_t>(y) * pitchof(s) + x];
    const std::uint32_t a = v >> 24;
    if (a == 0) return;
    auto un = [a](std::uint32_t c) { return static_cast<int>(std::min<std::uint32_t>((c * 255 + a / 2) / a, 255)); };
    r = un((v >> 16) & 255);
    g = un((v >> 8) & 255);
    b = un(v & 255);
}

// ---------------------------------------------------------------- state

void setcolor(int r, int g, int b) {
    st().r = std::clamp(r, 0, 255);
    st().g = std::clamp(g, 0, 255);
    st().b = std::clamp(b, 0, 255);
}

void getcolor(int& r, int& g, int& b) {
    r = st().r;
    g = st().g;
    b = st().b;
}

// NaN fails every comparison inside clamp, so it is caught first and treated as transparent.
void setalpha(float a) { st().alpha = std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f); }
float getalpha() { return st().alpha; }
void setblend(int mode) { st().blend = mode; }
int getblend() { return st().blend; }

void setscale(float sx, float sy) {
    st().sx = sx;
    st().sy = sy;
}

void getscale(float& sx, float& sy) {
    sx = st().sx;
    sy = st().sy;
}

void setlinewidth(float w) { st().linewidth = w; }
float getlinewidth() { return st().linewidth; }

// A negative width or height gives an empty viewport, in which gettarget refuses all drawing.
void setviewport(int x, int y, int w, int h) {
    st().vx = x;
    st().vy = y;
    st().vw = std::max(w, 0);
    st().vh = std::max(h, 0);
}

void setclscolor(int r, int g, int b) {
    st().clsr = std::clamp(r, 0, 255);
    st().clsg = std::clamp(g, 0, 255);
    st().clsb = std::clamp(b, 0, 255);
}

// ---------------------------------------------------------------- drawing

void cls() {
    surface* s = st().target;
    std::uint32_t* px = pixelsof(s);
    if (!px) return;
    // cls ignores the viewport, alpha and tint, and always fills the whole buffer, padding
    // included, with the opaque clear colour.
    const std::uint32_t v = 0xFF000000u | (static_cast<std::uint32_t>(st().clsr) << 16) |
                            (static_cast<std::uint32_t>(st().clsg) << 8) | static_cast<std::uint32_t>(st().clsb);
    raster::fillwords(px, static_cast<std::size_t>(pitchof(s)) * s->height, v);
}

void drawimage(const imageref& img, float x, float y, int frame) {
    if (!img || frame < 0 || frame >= static_cast<int>(img->frames.size())) return;
    drawimageat(*img, frame, x, y);
}

void drawline(float x1, float y1, float x2, float y2, bool lastpixel) {
    raster::canvas c;
    if (!gettarget(c)) return;
    const std::uint32_t colour = currentsolid();
    if ((colour >> 24) == 0) return;
    drawstate& s = st();
    // The line is scaled about its start point like everything else.
    const double ex = x1 + (static_cast<double>(x2) - x1) * s.sx, ey = y1 + (static_cast<double>(y2) - y1) * s.sy;
    if (!finite(x1) || !finite(y1) || !finite(ex) || !finite(ey)) return;
    int width = 1;
    // Widths at or below 1, and NaN, draw 1 pixel wide. Others round to nearest and are capped at
    // 1024, so 2.5 draws 3 wide.
    if (finite(s.linewidth) && s.linewidth > 1.0f) width = static_cast<int>(std::min(std::lround(s.linewidth), 1024L));
    raster::line(c, pixelof(x1), pixelof(y1), pixelof(ex), pixelof(ey), lastpixel, width, colour);
}

namespace {

// One filled rectangle on a canvas already looked up, in a colour already
// worked out: the pixels whose centres lie inside it.
void fillscaledrect(const raster::canvas& c, std::uint32_t colour, float x, float y, float w, float h) {
    drawstate& s = st();
    const double xa = x, xb = x + static_cast<double>(w) * s.sx;
    const double ya = y, yb = y + static_cast<double>(h) * s.sy;
    if (!finite(xa) || !finite(xb) || !finite(ya) || !finite(yb)) return;
    // lo gives the first pixel whose centre, at k + 0.5, lies at or past v. A rect at x = 0 with w
    // = 3 fills pixels 0, 1 and 2. Taking the min and max lets a negative size or scale fill
    // toward the left or top.
    auto lo = [](double v) { return static_cast<std::int64_t>(std::ceil(std::clamp(v, -1e15, 1e15) - 0.5)); };
    raster::fillrect(c, lo(std::min(xa, xb)), lo(std::min(ya, yb)), lo(std::max(xa, xb)), lo(std::max(ya, yb)),
                     colour);
}

}  // namespace

void drawrect(float x, float y, float w, float h) {
    raster::canvas c;
    if (!gettarget(c)) return;
    const std::uint32_t colour = currentsolid();
    if ((colour >> 24) == 0) return;
    fillscaledrect(c, colour, x, y, w, h);
}

void drawrects(const float* xywh, std::size_t count) {
    raster::canvas c;
    if (!gettarget(c)) return;
    const std::uint32_t colour = currentsolid();
    if ((colour >> 24) == 0) return;
    // Each rectangle takes four floats (x, y, w, h). The target and colour are looked up once for
    // all of them.
    for (std::size_t i = 0; i < count; ++i, xywh += 4) fillscaledrect(c, colour, xywh[0], xywh[1], xywh[2], xywh[3]);
}

void drawtext(const std::string& text, float x, float y) {
    image& font = *builtinfont();
    // Each byte advances one scaled cell, so a byte outside 32..126, including each byte of a
    // multibyte character, leaves a blank cell.
    const double step = 8.0 * st().sx;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int k = raster::fontglyph(static_cast<unsigned char>(text[i]));
        if (k >= 0) drawimageat(font, k, x + step * static_cast<double>(i), y);
    }
}

int textwidth(const std::string& text) {
    // The width ignores the scale. The count is capped at 1 << 27 so that times 8 it stays within
    // int.
    return static_cast<int>(std::min<std::size_t>(text.size(), 1u << 27)) * 8;
}

int textheight(const std::string&) { return 16; }

void flip() {
    // The hooks draw before the buffer is marked dirty and shown. The count grows even when no
    // presenter is set.
    runfliphooks();
    drawstate& s = st();
    if (s.target && s.target->cs) cairo_surface_mark_dirty(s.target->cs);
    if (s.presenter) s.presenter(s.target);
    ++s.presents;
}

void setpresenter(presentfn fn) { st().presenter = fn; }
int presentcount() { return st().presents; }

imageref grabimage(int x, int y, int w, int h) {
    surface* s = st().target;
    std::uint32_t* px = pixelsof(s);
    if (!px) return nullptr;
    imageref img = makeimage(w, h, 1, 0);
    if (!img) return nullptr;
    const int pitch = pitchof(s);
    std::uint8_t* out = img->frames[0].rgba.data();
    for (int j = 0; j < h; ++j) {
        const std::int64_t sy = static_cast<std::int64_t>(y) + j;
        for (int i = 0; i < w; ++i, out += 4) {
            const std::int64_t sx = static_cast<std::int64_t>(x) + i;
            std::uint32_t v = 0;
            // Pixels outside the surface read as 0 and come out black, never transparent.
            if (sx >= 0 && sy >= 0 && sx < s->width && sy < s->height)
                v = px[static_cast<std::size_t>(sy) * pitch + static_cast<std::size_t>(sx)];
            // The colour as it shows on black: the premultiplied channels.
            out[0] = static_cast<std::uint8_t>(v >> 16);
            out[1] = static_cast<std::uint8_t>(v >> 8);
            out[2] = static_cast<std::uint8_t>(v);
            // The grab is always opaque, and its bytes are R, G, B, A in that order, taken from
            // the B, G, R, A word.
            out[3] = 255;
        }
    }
    return img;
}

}  // namespace plat
