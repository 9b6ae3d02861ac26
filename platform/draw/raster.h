// The pixel loops behind the drawing layer, over premultiplied ARGB32 words.
#pragma once

#include <cstdint>

namespace plat::raster {

// A destination: the buffer and the clip rectangle [x0, x1) x [y0, y1).
struct canvas {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;  // in words
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Per-channel factors 0..256 in word byte order B, G, R, A (256 keeps a channel).
struct tint {
    std::uint16_t f[4] = {256, 256, 256, 256};
    bool white = true;  // all four are 256
};

// Draws a w x h premultiplied picture ((w + 1) words per row, h + 1 rows, see
// imageframe) with its top-left corner at (x0, y0), scaled by (sx, sy):
// pixels whose centres fall inside the scaled rectangle are covered; filtered
// pictures are sampled bilinearly (edges clamped), others nearest.
void blitimage(const canvas& c, const std::uint32_t* premul, int w, int h, bool filtered, double x0, double y0,
               double sx, double sy, const tint& t);
// Whether the wider (AVX2) loops may be used where the processor has them;
// they give the same pixels. Returns whether they are now in use. For tests.
bool setwide(bool on);

// d[0 .. n - 1] := v.
void fillwords(std::uint32_t* d, std::size_t n, std::uint32_t v);
// Fills pixels [x0, x1) x [y0, y1) with a premultiplied colour, source over.
void fillrect(const canvas& c, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
              std::uint32_t colour);
// A line from pixel (x1, y1) up to, not including, pixel (x2, y2); the end
// pixel too with last. Wider lines add pixels across the main direction.
void line(const canvas& c, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, bool last, int width,
          std::uint32_t colour);

// The built-in 8 x 16 font: glyphs for the characters 32 to 126.
constexpr int FONTGLYPHS = 95;
int fontglyph(unsigned char ch);  // the glyph's index, -1 for none
bool fontpixel(int glyph, int x, int y);

}  // namespace plat::raster
