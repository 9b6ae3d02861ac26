/*
 * Does per-pixel work on 4-byte RGBA buffers by loading a pixel's channels into small int arrays,
 * running the vec channel functions on them and writing the low bytes back. The image functions
 * lock frame 0 of the destination with lockframe, clip to commonrect and release with unlockframe,
 * while sources are read through imagepixels without a lock. The vec functions compute in unsigned
 * 32-bit form, so overflow wraps and is not undefined.
 */
#include "pixels.h"

#include <algorithm>

namespace {

// The loop runs at least once, as the callers rely on for n = 1.
int count(int n) { return n < 1 ? 1 : n; }

// A round trip through uint32_t makes sums, products and shifts wrap modulo 2^32, so 0x7FFFFFFF +
// 1 comes back as the lowest int.
std::uint32_t u(int v) { return static_cast<std::uint32_t>(v); }
int s32(std::uint32_t v) { return static_cast<int>(v); }

// Byte index of channel pos of pixel (x, y). With width 10, pixel (2, 1) and pos 3 it is (1 * 10 +
// 2) * 4 + 3 = 51.
std::size_t offset(int width, int x, int y, int pos) {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 +
           static_cast<std::size_t>(pos);
}

// The locked pixels of frame 0 and its size; no pixels for a null image.
struct frame {
    std::uint8_t* pixels = nullptr;
    int w = 0, h = 0;
};

frame lockframe(const plat::imageref& img) {
    frame f;
    if (!img) return f;
    f.pixels = plat::lockimage(img, 0);
    f.w = plat::imagewidth(img);
    f.h = plat::imageheight(img);
    return f;
}

void unlockframe(const plat::imageref& img, const frame& f) {
    if (f.pixels) plat::unlockimage(img, 0);
}

// The common rectangle of two images; empty when an offset lies outside.
void commonrect(const plat::imageref& dest, const plat::imageref& src, int dx, int dy, int sx, int sy, int& w,
                int& h) {
    // Example: dest width 100, dx 90, src width 20 and sx 5 give w = min(10, 15) = 10. An offset
    // past the far edge (dx 110) gives a negative w, and loops bounded by w or h then do nothing.
    w = std::min(plat::imagewidth(dest) - dx, plat::imagewidth(src) - sx);
    h = std::min(plat::imageheight(dest) - dy, plat::imageheight(src) - sy);
    if (dx < 0 || dy < 0 || sx < 0 || sy < 0) w = h = 0;
}

}  // namespace

void vecdivide(int* values, int divisor, int n, int start) {
    for (int i = 0; i < count(n); ++i) {
        int& v = values[start + i];
        if (divisor == 0) continue;                         // never asked for; leaves the value
        // Dividing the lowest int by -1 overflows in int division, so -1 is handled by negating in
        // unsigned form instead.
        if (divisor == -1) v = s32(0u - u(v));              // wraps for the lowest int
        else v = v / divisor;
    }
}

int vecmax(const int* values, int n, int start) {
    int m = values[start];
    for (int i = 1; i < count(n); ++i) m = std::max(m, values[start + i]);
    return m;
}

void vecaddscalar(int* values, int k, int n, int start) {
    for (int i = 0; i < count(n); ++i) values[start + i] = s32(u(values[start + i]) + u(k));
}

void vecadd(int* dest, const int* src, int n, int deststart, int srcstart) {
    for (int i = 0; i < count(n); ++i) dest[deststart + i] = s32(u(dest[deststart + i]) + u(src[srcstart + i]));
}

void vecmultiply(int* values, int k, int n, int start) {
    for (int i = 0; i < count(n); ++i) values[start + i] = s32(u(values[start + i]) * u(k));
}

void vecshiftleft(int* values, int s, int n, int start) {
    // Masking with 31 keeps the shift within 0..31, where shifting a uint32_t is defined, so a
    // count of 33 shifts by 1.
    for (int i = 0; i < count(n); ++i) values[start + i] = s32(u(values[start + i]) << (s & 31));
}

void vecshiftright(int* values, int s, int n, int start) {
    for (int i = 0; i < count(n); ++i) values[start + i] = s32(u(values[start + i]) >> (s & 31));
}

void readpixelbytes(int* values, const std::uint8_t* pixels, int width, int x, int y, int n, int pos) {
    const std::uint8_t* p = pixels + offset(width, x, y, pos);
    for (int i = 0; i < n; ++i) values[i] = p[i];
}

void writepixelbytes(std::uint8_t* pixels, int width, int x, int y, const int* values, int n, int pos) {
    std::uint8_t* p = pixels + offset(width, x, y, pos);
    // Only the low byte of each value is stored, so 256 becomes 0 and -1 becomes 255.
    for (int i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(values[i] & 255);
}

void fillimage(const plat::imageref& img, const int* values, int n, int pos) {
    frame f = lockframe(img);
    if (!f.pixels) return;
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) writepixelbytes(f.pixels, f.w, x, y, values, n, pos);
    unlockframe(img, f);
}

void copyimagebytes(const plat::imageref& dest, const plat::imageref& src, int dx, int dy, int sx, int sy, int n,
                    int pos) {
    // Refuses a channel span that leaves the pixel: pos 2 with n 3 would reach byte 5 of a 4-byte
    // pixel.
    if (!dest || !src || pos < 0 || n < 1 || pos + n > 4) return;
    const std::uint8_t* from = plat::imagepixels(src, 0);
    frame f = lockframe(dest);
    if (!f.pixels) return;
    int w, h;
    commonrect(dest, src, dx, dy, sx, sy, w, h);
    const int srcw = plat::imagewidth(src);
    int values[4];
    if (from) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                readpixelbytes(values, from, srcw, sx + i, sy + j, n, pos);
                writepixelbytes(f.pixels, f.w, dx + i, dy + j, values, n, pos);
            }
    }
    unlockframe(dest, f);
}

void blendimage(const plat::imageref& dest, const plat::imageref& src, int dx, int dy, int sx, int sy) {
    if (!dest || !src) return;
    const std::uint8_t* from = plat::imagepixels(src, 0);
    frame f = lockframe(dest);
    if (!f.pixels) return;
    int w, h;
    commonrect(dest, src, dx, dy, sx, sy, w, h);
    const int srcw = plat::imagewidth(src);
    int sp[4], dp[4];
    if (from) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                readpixelbytes(sp, from, srcw, sx + i, sy + j, 4, 0);
                readpixelbytes(dp, f.pixels, f.w, dx + i, dy + j, 4, 0);
                // Worked cases: an opaque source (sa 255) over an empty dest (da 0) gives a = 255,
                // each channel s * 256 >> 8 = s, then (s << 8) / 256 = s. A clear source (sa 0)
                // over an opaque dest (da 255) with d 200 gives d' = 200 * 65280 >> 16 = 199 and
                // s' = 0, so the result is 199 and a stays 255. The largest product, 255 * 65280,
                // fits in 32 bits.
                const int sa = sp[3], da = dp[3];
                const int a = da + (((256 - da) * sa) >> 8);
                vecmultiply(sp, sa + 1, 3, 0);            // s' = (s * (sa + 1)) >> 8
                vecshiftright(sp, 8, 3, 0);
                vecmultiply(dp, (256 - sa) * da, 3, 0);   // d' = (d * ((256 - sa) * da)) >> 16
                vecshiftright(dp, 16, 3, 0);
                vecadd(dp, sp, 3, 0, 0);                  // ((d' + s') << 8) / (A + 1)
                vecshiftleft(dp, 8, 3, 0);
                vecdivide(dp, a + 1, 3, 0);
                dp[3] = a;
                writepixelbytes(f.pixels, f.w, dx + i, dy + j, dp, 4, 0);
            }
    }
    unlockframe(dest, f);
}

void averagecolour(int* colour, const plat::imageref& img, int channels) {
    long long sums[3] = {0, 0, 0};
    long long n = 0;
    const std::uint8_t* px = img ? plat::imagepixels(img, 0) : nullptr;
    if (px) {
        const int w = plat::imagewidth(img), h = plat::imageheight(img);
        int v[4];
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                readpixelbytes(v, px, w, x, y, 4, 0);
                // Fully transparent pixels add neither to the sums nor to n. Partly transparent
                // ones count as whole pixels but add colour scaled by (alpha + 1) / 256, which
                // pulls the mean darker.
                if (v[3] == 0) continue;
                ++n;
                for (int c = 0; c < 3; ++c) sums[c] += (v[c] * (v[3] + 1)) >> 8;
            }
    }
    // Without a visible pixel the mean is taken as black.
    for (int c = 0; c < 3; ++c) colour[c] = n ? static_cast<int>(sums[c] / n) : 0;
    // channels below 1 still raise colour[0], because count makes the vec functions handle one
    // entry. Example: a mean of (100, 50, 20) with channels 3 has maximum 100, so 155 is added,
    // giving (255, 205, 175).
    channels = std::min(channels, 3);
    const int m = vecmax(colour, channels, 0);
    vecaddscalar(colour, 255 - m, channels, 0);
}

void drawhline(int x, int y, int len) {
    plat::drawline(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x) + static_cast<float>(len),
                   static_cast<float>(y), true);
}

void drawvline(int x, int y, int len) {
    plat::drawline(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x),
                   static_cast<float>(y) + static_cast<float>(len), true);
}

void drawframe(int x, int y, int w, int h) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // The far edges are computed in long long so that x + w - 1 cannot overflow before the float
    // conversion.
    const float x2 = static_cast<float>(static_cast<long long>(x) + w - 1);
    const float y2 = static_cast<float>(static_cast<long long>(y) + h - 1);
    plat::drawline(fx, fy, x2, fy, false);   // top
    plat::drawline(x2, fy, x2, y2, false);   // right
    plat::drawline(fx, fy, fx, y2, false);   // left
    plat::drawline(fx, y2, x2, y2, false);   // bottom
}
