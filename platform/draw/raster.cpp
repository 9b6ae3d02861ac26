// The pixel loops of the drawing layer. Pixels are premultiplied ARGB32 words
// (bytes B, G, R, A in memory); the SSE2 paths work on two or four of them at
// once in 16-bit lanes, the plain paths do the same arithmetic one at a time.

#include "raster.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#define VB_SSE2 1
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Wider versions of the two hottest loops, chosen at run time.
#include <immintrin.h>
#define VB_AVX2 1
#endif
#endif

namespace plat::raster {

namespace {

// ---------------------------------------------------------------- one pixel

// Each channel times its factor / 256.
inline std::uint32_t tintpx(std::uint32_t s, const tint& t) {
    std::uint32_t out = 0;
    for (int k = 0; k < 4; ++k) out |= ((((s >> (8 * k)) & 255u) * t.f[k]) >> 8) << (8 * k);
    return out;
}

// Premultiplied source over destination.
inline std::uint32_t overpx(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t ia = 256 - (s >> 24);
    const std::uint32_t rb = (((d & 0xFF00FFu) * ia) >> 8) & 0xFF00FFu;
    const std::uint32_t ag = (((d >> 8) & 0xFF00FFu) * ia) & 0xFF00FF00u;
    return s + (rb | ag);
}

// a * (256 - f) / 256 + b * f / 256 per channel, f in 0..256.
inline std::uint32_t lerppx(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    const std::uint32_t g = 256 - f;
    const std::uint32_t rb = ((((a & 0xFF00FFu) * g) + ((b & 0xFF00FFu) * f)) >> 8) & 0xFF00FFu;
    const std::uint32_t ag = ((((a >> 8) & 0xFF00FFu) * g) + (((b >> 8) & 0xFF00FFu) * f)) & 0xFF00FF00u;
    return rb | ag;
}

inline void plot(std::uint32_t* d, std::uint32_t colour) {
    *d = (colour >> 24) == 255 ? colour : overpx(colour, *d);
}

#ifdef VB_SSE2
inline __m128i mul8(__m128i a, __m128i f) { return _mm_srli_epi16(_mm_mullo_epi16(a, f), 8); }

// Two premultiplied pixels in 16-bit lanes over two destination pixels.
inline __m128i over2(__m128i s, __m128i d) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    return _mm_add_epi16(s, mul8(d, _mm_sub_epi16(_mm_set1_epi16(256), a)));
}
#endif

#ifdef VB_AVX2
bool widewanted = true;

bool hasavx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes && widewanted;
}

// overrow eight pixels at a time; returns the pixels done.
__attribute__((target("avx2"))) int overrowavx2(std::uint32_t* d, const std::uint32_t* s, int n, const tint& t) {
    const __m256i z = _mm256_setzero_si256();
    const __m256i tv = _mm256_set1_epi64x(static_cast<long long>(
        (static_cast<std::uint64_t>(t.f[3]) << 48) | (static_cast<std::uint64_t>(t.f[2]) << 32) |
        (static_cast<std::uint64_t>(t.f[1]) << 16) | t.f[0]));
    const __m256i alphabits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i k256 = _mm256_set1_epi16(256);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        if (_mm256_testz_si256(sv, sv)) continue;  // all transparent
        if (t.white && _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(sv, alphabits), alphabits)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), sv);  // all opaque
            continue;
        }
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        __m256i slo = _mm256_unpacklo_epi8(sv, z), shi = _mm256_unpackhi_epi8(sv, z);
        if (!t.white) {
            slo = _mm256_srli_epi16(_mm256_mullo_epi16(slo, tv), 8);
            shi = _mm256_srli_epi16(_mm256_mullo_epi16(shi, tv), 8);
        }
        const __m256i alo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(slo, 0xFF), 0xFF);
        const __m256i ahi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(shi, 0xFF), 0xFF);
        const __m256i lo = _mm256_add_epi16(
            slo, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, z), _mm256_sub_epi16(k256, alo)), 8));
        const __m256i hi = _mm256_add_epi16(
            shi, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, z), _mm256_sub_epi16(k256, ahi)), 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_packus_epi16(lo, hi));
    }
    return i;
}

__attribute__((target("avx2"))) std::size_t fillavx2(std::uint32_t* d, std::size_t n, std::uint32_t v) {
    const __m256i vv = _mm256_set1_epi32(static_cast<int>(v));
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), vv);
    return i;
}
#endif

// d[i] := s[i] (tinted) over d[i] for n pixels.
void overrow(std::uint32_t* d, const std::uint32_t* s, int n, const tint& t) {
#ifdef VB_AVX2
    if (hasavx2()) {
        const int done = overrowavx2(d, s, n, t);
        d += done;
        s += done;
        n -= done;
    }
#endif
#ifdef VB_SSE2
    const __m128i z = _mm_setzero_si128();
    const __m128i tv = _mm_set_epi16(static_cast<short>(t.f[3]), static_cast<short>(t.f[2]),
                                     static_cast<short>(t.f[1]), static_cast<short>(t.f[0]),
                                     static_cast<short>(t.f[3]), static_cast<short>(t.f[2]),
                                     static_cast<short>(t.f[1]), static_cast<short>(t.f[0]));
    const __m128i alphabits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    auto four = [&](std::uint32_t* dp, const std::uint32_t* sp) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sp));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sv, z)) == 0xFFFF) return;  // all transparent
        if (t.white && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, alphabits), alphabits)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dp), sv);  // all opaque
            return;
        }
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dp));
        __m128i slo = _mm_unpacklo_epi8(sv, z), shi = _mm_unpackhi_epi8(sv, z);
        if (!t.white) {
            slo = mul8(slo, tv);
            shi = mul8(shi, tv);
        }
        const __m128i lo = over2(slo, _mm_unpacklo_epi8(dv, z));
        const __m128i hi = over2(shi, _mm_unpackhi_epi8(dv, z));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dp), _mm_packus_epi16(lo, hi));
    };
    int i = 0;
    for (; i + 4 <= n; i += 4) four(d + i, s + i);
    if (i < n) {
        // The last one to three pixels go through the same path via a copy.
        std::uint32_t sb[4] = {0, 0, 0, 0}, db[4] = {0, 0, 0, 0};
        std::copy(s + i, s + n, sb);
        std::copy(d + i, d + n, db);
        four(db, sb);
        std::copy(db, db + (n - i), d + i);
    }
#else
    for (int i = 0; i < n; ++i) {
        std::uint32_t v = s[i];
        if (v == 0) continue;
        if (!t.white) v = tintpx(v, t);
        d[i] = (v >> 24) == 255 ? v : overpx(v, d[i]);
    }
#endif
}

#ifndef VB_SSE2
// out[i] := a[i] * (256 - f) / 256 + b[i] * f / 256 for n pixels.
void lerprow(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, int n, int f) {
    for (int i = 0; i < n; ++i) out[i] = lerppx(a[i], b[i], static_cast<std::uint32_t>(f));
}
#endif

#ifdef VB_SSE2
// out[i] := (a[i] * (256 - f) + b[i] * f) / 256 as four 16-bit lanes per
// pixel (B, G, R, A), for n pixels rounded up to a multiple of four (the rows
// and out have room for that).
void lerprow16(std::uint64_t* out, const std::uint32_t* a, const std::uint32_t* b, int n, int f) {
    const __m128i z = _mm_setzero_si128();
    const __m128i wa = _mm_set1_epi16(static_cast<short>(256 - f)), wb = _mm_set1_epi16(static_cast<short>(f));
    for (int i = 0; i < n; i += 4) {
        const __m128i av = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        __m128i lo = _mm_unpacklo_epi8(av, z), hi = _mm_unpackhi_epi8(av, z);
        if (f != 0) {
            const __m128i bv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
            lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(lo, wa), _mm_mullo_epi16(_mm_unpacklo_epi8(bv, z), wb)), 8);
            hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(hi, wa), _mm_mullo_epi16(_mm_unpackhi_epi8(bv, z), wb)), 8);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 2), hi);
    }
}
#endif

struct column {
    int index;       // left texel; the right one follows it
    std::uint16_t w; // weight of the right texel, 0..256
};

// The weights of a column's left and right texel per channel (the tint
// folded in), four lanes each.
struct alignas(16) weightpair {
    std::int16_t lanes[8];
};

#ifdef VB_SSE2
// One destination row of a filtered draw: pixel k is v[cols[k]] and the texel
// after it, times the weights; then over the destination. Returns the pixels done.
int filteredrow(std::uint32_t* d, const std::uint64_t* v, const column* cols, const weightpair* wts, int n) {
    const __m128i z = _mm_setzero_si128();
    int k = 0;
    for (; k + 2 <= n; k += 2) {
        const __m128i m0 = _mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + cols[k].index)),
                                           _mm_load_si128(reinterpret_cast<const __m128i*>(wts[k].lanes)));
        const __m128i m1 = _mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + cols[k + 1].index)),
                                           _mm_load_si128(reinterpret_cast<const __m128i*>(wts[k + 1].lanes)));
        const __m128i s = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(m0, m1), _mm_unpackhi_epi64(m0, m1)), 8);
        const __m128i dv = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(d + k)), z);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d + k), _mm_packus_epi16(over2(s, dv), z));
    }
    if (k < n) {
        const __m128i m = _mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + cols[k].index)),
                                          _mm_load_si128(reinterpret_cast<const __m128i*>(wts[k].lanes)));
        const __m128i s = _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_si128(m, 8)), 8);
        const __m128i dv = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(d[k])), z);
        d[k] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(over2(s, dv), z)));
        ++k;
    }
    return k;
}
#endif

#ifdef VB_AVX2
__attribute__((target("avx2"))) void lerprow16avx2(std::uint64_t* out, const std::uint32_t* a,
                                                  const std::uint32_t* b, int n, int f) {
    const __m256i wa = _mm256_set1_epi16(static_cast<short>(256 - f)), wb = _mm256_set1_epi16(static_cast<short>(f));
    for (int i = 0; i < n; i += 4) {
        __m256i v = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)));
        if (f != 0) {
            const __m256i bv = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)));
            v = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(v, wa), _mm256_mullo_epi16(bv, wb)), 8);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), v);
    }
}

// filteredrow four pixels at a time: pixels k and k + 2 share a register,
// k + 1 and k + 3 another, so that the halves line up after the unpacks.
__attribute__((target("avx2"))) int filteredrowavx2(std::uint32_t* d, const std::uint64_t* v, const column* cols,
                                                   const weightpair* wts, int n) {
    const __m256i k256 = _mm256_set1_epi16(256);
#define VB_PAIR(lo, hi)                                                                                    \
    _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lo))), \
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(hi)), 1)
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        const __m256i m02 = _mm256_mullo_epi16(VB_PAIR(v + cols[k].index, v + cols[k + 2].index),
                                               VB_PAIR(wts[k].lanes, wts[k + 2].lanes));
        const __m256i m13 = _mm256_mullo_epi16(VB_PAIR(v + cols[k + 1].index, v + cols[k + 3].index),
                                               VB_PAIR(wts[k + 1].lanes, wts[k + 3].lanes));
        const __m256i s =
            _mm256_srli_epi16(_mm256_add_epi16(_mm256_unpacklo_epi64(m02, m13), _mm256_unpackhi_epi64(m02, m13)), 8);
        const __m256i dv = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + k)));
        const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
        const __m256i r =
            _mm256_add_epi16(s, _mm256_srli_epi16(_mm256_mullo_epi16(dv, _mm256_sub_epi16(k256, a)), 8));
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(r, r), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), _mm256_castsi256_si128(packed));
    }
#undef VB_PAIR
    return k;
}

#endif

struct scratch {
    std::vector<std::uint32_t> row;    // samples of one destination row
    std::vector<std::uint32_t> vrow;   // one source row blended vertically
    std::vector<std::uint64_t> vrow16; // the same, tinted, as four 16-bit lanes per texel
    std::vector<column> cols;
#ifdef VB_SSE2
    std::vector<weightpair> weights;
#endif
};

scratch& buffers() {
    static scratch s;
    return s;
}

// First pixel whose centre is at or right of v, clamped into [lo, hi].
int firstpixel(double v, int lo, int hi) {
    const double p = std::ceil(v - 0.5);
    if (!(p > lo)) return lo;
    if (p > hi) return hi;
    return static_cast<int>(p);
}

// A 16.16 fixed-point source coordinate u (texel centres k + 0.5 lie at
// u = k) into a left texel and a weight, clamped to the picture's edges.
inline column fixedsample(std::int64_t u, int size) {
    if (u <= 0) return {0, 0};
    const std::int64_t i = u >> 16;
    if (i >= size - 1) return {size - 1, 0};
    const int f = static_cast<int>(((u & 0xFFFF) + 128) >> 8);
    if (f >= 256) return {static_cast<int>(i) + 1, 0};
    return {static_cast<int>(i), static_cast<std::uint16_t>(f)};
}

inline int nearestat(double u, int size) {
    if (!(u > 0.0)) return 0;
    if (u >= size) return size - 1;
    return std::min(static_cast<int>(u), size - 1);
}

}  // namespace

// ---------------------------------------------------------------- images

bool setwide(bool on) {
#ifdef VB_AVX2
    widewanted = on;
    return on && hasavx2();
#else
    (void)on;
    return false;
#endif
}

void blitimage(const canvas& c, const std::uint32_t* premul, int w, int h, bool filtered, double x0, double y0,
               double sx, double sy, const tint& t) {
    if (!premul || w < 1 || h < 1) return;
    const double xa = std::min(x0, x0 + w * sx), xb = std::max(x0, x0 + w * sx);
    const double ya = std::min(y0, y0 + h * sy), yb = std::max(y0, y0 + h * sy);
    const int X0 = firstpixel(xa, c.x0, c.x1), X1 = firstpixel(xb, c.x0, c.x1);
    const int Y0 = firstpixel(ya, c.y0, c.y1), Y1 = firstpixel(yb, c.y0, c.y1);
    if (X0 >= X1 || Y0 >= Y1) return;
    const int n = X1 - X0;
    const std::size_t pitch = static_cast<std::size_t>(w) + 1;
    scratch& sc = buffers();

    if (sx == 1.0 && sy == 1.0 && (!filtered || (x0 == std::floor(x0) && y0 == std::floor(y0)))) {
        // One texel per pixel: texel (0, 0) lands on the pixel (ox, oy).
        const int ox = static_cast<int>(std::ceil(x0 - 0.5)), oy = static_cast<int>(std::ceil(y0 - 0.5));
        for (int y = Y0; y < Y1; ++y)
            overrow(c.pixels + static_cast<std::size_t>(y) * c.pitch + X0,
                    premul + static_cast<std::size_t>(y - oy) * pitch + (X0 - ox), n, t);
        return;
    }

    sc.row.resize(static_cast<std::size_t>(n));
    sc.cols.resize(static_cast<std::size_t>(n));
    const double ix = 1.0 / sx, iy = 1.0 / sy;
    if (!filtered) {
        for (int k = 0; k < n; ++k) sc.cols[k] = {nearestat((X0 + k + 0.5 - x0) * ix, w), 0};
        for (int y = Y0; y < Y1; ++y) {
            const std::uint32_t* src = premul + static_cast<std::size_t>(nearestat((y + 0.5 - y0) * iy, h)) * pitch;
            for (int k = 0; k < n; ++k) sc.row[k] = src[sc.cols[k].index];
            overrow(c.pixels + static_cast<std::size_t>(y) * c.pitch + X0, sc.row.data(), n, t);
        }
        return;
    }

    // Columns and rows in 16.16 fixed point from the first pixel's source position.
    const std::int64_t U0 = std::llround(((X0 + 0.5 - x0) * ix - 0.5) * 65536.0), dU = std::llround(ix * 65536.0);
    const std::int64_t V0 = std::llround(((Y0 + 0.5 - y0) * iy - 0.5) * 65536.0), dV = std::llround(iy * 65536.0);
    int lo = w, hi = 0;
    for (int k = 0; k < n; ++k) {
        const column cl = fixedsample(U0 + dU * k, w);
        sc.cols[k] = cl;
        lo = std::min(lo, cl.index);
        hi = std::max(hi, cl.index);
    }
    const int span = hi - lo + 2;  // the texels lo .. hi + 1 (the padding column at most)
#ifdef VB_SSE2
    // Per column: where its texel pair starts in the row, and its weights
    // times the tint: (weight * 128) * (factor * 2) / 65536.
    sc.vrow16.resize(static_cast<std::size_t>(span) + 4);
    sc.weights.resize(static_cast<std::size_t>(n));
    const __m128i t2 = _mm_set_epi16(static_cast<short>(t.f[3] * 2), static_cast<short>(t.f[2] * 2),
                                     static_cast<short>(t.f[1] * 2), static_cast<short>(t.f[0] * 2),
                                     static_cast<short>(t.f[3] * 2), static_cast<short>(t.f[2] * 2),
                                     static_cast<short>(t.f[1] * 2), static_cast<short>(t.f[0] * 2));
    for (int k = 0; k < n; ++k) {
        const std::uint64_t r = sc.cols[k].w * 128u, l = (256u - sc.cols[k].w) * 128u;
        const __m128i base = _mm_set_epi64x(static_cast<long long>(r * 0x0001000100010001ull),
                                            static_cast<long long>(l * 0x0001000100010001ull));
        _mm_store_si128(reinterpret_cast<__m128i*>(sc.weights[k].lanes), _mm_mulhi_epu16(base, t2));
        sc.cols[k].index -= lo;
    }
#ifdef VB_AVX2
    const bool wide = hasavx2();
#endif
    for (int y = Y0; y < Y1; ++y) {
        const column r = fixedsample(V0 + dV * (y - Y0), h);
        const std::uint32_t* top = premul + static_cast<std::size_t>(r.index) * pitch + lo;
        std::uint32_t* d = c.pixels + static_cast<std::size_t>(y) * c.pitch + X0;
        std::uint64_t* v = sc.vrow16.data();
#ifdef VB_AVX2
        if (wide) {
            lerprow16avx2(v, top, top + pitch, span, r.w);
            const int done = filteredrowavx2(d, v, sc.cols.data(), sc.weights.data(), n);
            filteredrow(d + done, v, sc.cols.data() + done, sc.weights.data() + done, n - done);
            continue;
        }
#endif
        lerprow16(v, top, top + pitch, span, r.w);
        filteredrow(d, v, sc.cols.data(), sc.weights.data(), n);
    }
#else
    sc.vrow.resize(static_cast<std::size_t>(span));
    for (int y = Y0; y < Y1; ++y) {
        const column r = fixedsample(V0 + dV * (y - Y0), h);
        const std::uint32_t* top = premul + static_cast<std::size_t>(r.index) * pitch + lo;
        const std::uint32_t* v = top;
        if (r.w != 0) {
            lerprow(sc.vrow.data(), top, top + pitch, span, r.w);
            v = sc.vrow.data();
        }
        std::uint32_t* d = c.pixels + static_cast<std::size_t>(y) * c.pitch + X0;
        for (int k = 0; k < n; ++k) {
            const column cl = sc.cols[k];
            const std::uint32_t* p = v + (cl.index - lo);
            std::uint32_t s = cl.w == 0 ? p[0] : lerppx(p[0], p[1], cl.w);
            if (s == 0) continue;
            if (!t.white) s = tintpx(s, t);
            d[k] = (s >> 24) == 255 ? s : overpx(s, d[k]);
        }
    }
#endif
}

// ---------------------------------------------------------------- rects, lines

void fillwords(std::uint32_t* d, std::size_t n, std::uint32_t v) {
    std::size_t i = 0;
#ifdef VB_AVX2
    if (hasavx2()) i = fillavx2(d, n, v);
#endif
#ifdef VB_SSE2
    const __m128i vv = _mm_set1_epi32(static_cast<int>(v));
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), vv);
#endif
    for (; i < n; ++i) d[i] = v;
}

void fillrect(const canvas& c, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
              std::uint32_t colour) {
    x0 = std::max<std::int64_t>(x0, c.x0);
    y0 = std::max<std::int64_t>(y0, c.y0);
    x1 = std::min<std::int64_t>(x1, c.x1);
    y1 = std::min<std::int64_t>(y1, c.y1);
    if (x0 >= x1 || y0 >= y1 || (colour >> 24) == 0) return;
    for (std::int64_t y = y0; y < y1; ++y) {
        std::uint32_t* d = c.pixels + static_cast<std::size_t>(y) * c.pitch;
        if ((colour >> 24) == 255) {
            fillwords(d + x0, static_cast<std::size_t>(x1 - x0), colour);
        } else {
            for (std::int64_t x = x0; x < x1; ++x) d[x] = overpx(colour, d[x]);
        }
    }
}

namespace {

// One step of a line: width pixels across the main direction, centred.
inline void plotacross(const canvas& c, std::int64_t x, std::int64_t y, bool xmajor, int width, std::uint32_t colour) {
    const int first = -((width - 1) / 2);
    if (xmajor) {
        if (x < c.x0 || x >= c.x1) return;
        for (int k = 0; k < width; ++k) {
            const std::int64_t yy = y + first + k;
            if (yy >= c.y0 && yy < c.y1) plot(c.pixels + static_cast<std::size_t>(yy) * c.pitch + x, colour);
        }
    } else {
        if (y < c.y0 || y >= c.y1) return;
        for (int k = 0; k < width; ++k) {
            const std::int64_t xx = x + first + k;
            if (xx >= c.x0 && xx < c.x1) plot(c.pixels + static_cast<std::size_t>(y) * c.pitch + xx, colour);
        }
    }
}

}  // namespace

void line(const canvas& c, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, bool last, int width,
          std::uint32_t colour) {
    if ((colour >> 24) == 0) return;
    width = std::max(width, 1);
    const std::int64_t dx = x2 - x1, dy = y2 - y1;
    const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xmajor = adx >= ady;
    const int first = -((width - 1) / 2);

    if (dy == 0 || dx == 0) {
        // Straight lines become one rectangle: the covered run along the line
        // (the end pixel only with last) times the width across it.
        std::int64_t a = xmajor ? x1 : y1, b = xmajor ? x2 : y2;
        std::int64_t from, to;  // inclusive run
        if (b > a) {
            from = a;
            to = last ? b : b - 1;
        } else if (b < a) {
            from = last ? b : b + 1;
            to = a;
        } else {
            if (!last) return;
            from = to = a;
        }
        if (xmajor)
            fillrect(c, from, y1 + first, to + 1, y1 + first + width, colour);
        else
            fillrect(c, x1 + first, from, x1 + first + width, to + 1, colour);
        return;
    }

    // Slanted lines: Bresenham, the start pixel first, the end pixel not
    // (unless asked). Absurdly long ones are not drawn.
    const std::int64_t steps = xmajor ? adx : ady;
    if (steps > (std::int64_t{1} << 24)) return;
    const std::int64_t sxs = dx < 0 ? -1 : 1, sys = dy < 0 ? -1 : 1;
    std::int64_t x = x1, y = y1;
    std::int64_t err = (xmajor ? adx : ady) / 2;
    for (std::int64_t i = 0; i < steps; ++i) {
        plotacross(c, x, y, xmajor, width, colour);
        if (xmajor) {
            x += sxs;
            err -= ady;
            if (err < 0) {
                y += sys;
                err += adx;
            }
        } else {
            y += sys;
            err -= adx;
            if (err < 0) {
                x += sxs;
                err += ady;
            }
        }
    }
    if (last) plotacross(c, x2, y2, xmajor, width, colour);
}

// ---------------------------------------------------------------- font

namespace {

// Our own glyphs for 32 .. 126, drawn on a 5 x 8 grid: 8 rows of 5 bits each,
// the top row in the highest bits, the leftmost column in the highest bit of a
// row. In the 8 x 16 cell every grid row is two pixel rows and the grid
// starts one column in from the left.
constexpr std::uint64_t glyphbits[FONTGLYPHS] = {
    0x0000000000ull, 0x2108420080ull, 0x5280000000ull, 0x52BEAFA940ull, 0x23E8E2F880ull, 0xC644444C60ull,
    0x64A88AC9A0ull, 0x2100000000ull, 0x1110841040ull, 0x4104211100ull, 0x012AEA9000ull, 0x0109F21000ull,
    0x0000001088ull, 0x0001F00000ull, 0x0000003180ull, 0x0884442200ull, 0x74675CC5C0ull, 0x23084211C0ull,
    0x74422223E0ull, 0xF042E087C0ull, 0x11952F8840ull, 0xFC3C10C5C0ull, 0x3221E8C5C0ull, 0xF844442100ull,
    0x7462E8C5C0ull, 0x7462F08980ull, 0x0318063000ull, 0x0318061100ull, 0x1111041040ull, 0x003E0F8000ull,
    0x4104111100ull, 0x7442220080ull, 0x746F5B41E0ull, 0x22A31FC620ull, 0xF463E8C7C0ull, 0x74610845C0ull,
    0xE4A318CB80ull, 0xFC21E843E0ull, 0xFC21E84200ull, 0x746178C5E0ull, 0x8C63F8C620ull, 0x71084211C0ull,
    0x3884214980ull, 0x8CA98A4A20ull, 0x84210843E0ull, 0x8EEB58C620ull, 0x8C7359C620ull, 0x746318C5C0ull,
    0xF463E84200ull, 0x74631AC9A0ull, 0xF463EA4A20ull, 0x7C20E087C0ull, 0xF908421080ull, 0x8C6318C5C0ull,
    0x8C6318A880ull, 0x8C635AD540ull, 0x8C54454620ull, 0x8C54421080ull, 0xF8444443E0ull, 0x72108421C0ull,
    0x8210410820ull, 0x70842109C0ull, 0x22A2000000ull, 0x00000003E0ull, 0x4100000000ull, 0x001C17C5E0ull,
    0x843D18C7C0ull, 0x001D0845C0ull, 0x085F18C5E0ull, 0x001D1FC1C0ull, 0x3251C42100ull, 0x001F18BC2Eull,
    0x842D98C620ull, 0x20184211C0ull, 0x100C210A4Cull, 0x84254C5240ull, 0x61084211C0ull, 0x00355AD6A0ull,
    0x002D98C620ull, 0x001D18C5C0ull, 0x003D18FA10ull, 0x001F18BC21ull, 0x002D984200ull, 0x001F0707C0ull,
    0x42388424C0ull, 0x002318CDA0ull, 0x002318A880ull, 0x00231AD540ull, 0x0022A22A20ull, 0x002318BC2Eull,
    0x003E2223E0ull, 0x1908821060ull, 0x2108421080ull, 0xC108221300ull, 0x0011510000ull,
};

}  // namespace

int fontglyph(unsigned char ch) { return ch >= 32 && ch <= 126 ? ch - 32 : -1; }

bool fontpixel(int glyph, int x, int y) {
    if (glyph < 0 || glyph >= FONTGLYPHS || x < 1 || x > 5 || y < 0 || y >= 16) return false;
    const int row = y / 2, col = x - 1;
    return ((glyphbits[glyph] >> ((7 - row) * 5 + (4 - col))) & 1u) != 0;
}

}  // namespace plat::raster
