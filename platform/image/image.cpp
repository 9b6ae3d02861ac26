// Images: frames of RGBA pixels, PNG load and save over libpng, pixel lock.

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <map>

#include "image_internal.h"
#include "platform/files.h"

namespace plat {

namespace {

// A PNG file bigger than this is not read at all.
constexpr std::size_t MAXPNGFILE = 64u * 1024u * 1024u;

// IMG_DEFAULT means filtered and masked; for any other value, only those two bits are kept.
int resolveflags(int flags) {
    if (flags == IMG_DEFAULT) return IMG_FILTERED | IMG_MASKED;
    return flags & (IMG_FILTERED | IMG_MASKED);
}

// Embedded PNGs are stored by name and looked up by loadimage before the disk is tried.
std::map<std::string, std::vector<std::uint8_t>>& embedded() {
    static std::map<std::string, std::vector<std::uint8_t>> blobs;
    return blobs;
}

// ---------------------------------------------------------------- decoding

struct decodestate {
    // The input cursor: pos only grows, and it never passes size.
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
    int width = 0;
    int height = 0;
    bool hasalpha = false;
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
};

// A request past the end raises png_error, which pngfail turns into a longjmp, so a truncated file
// fails the decode instead of reading beyond the buffer.
void pngreaddata(png_structp png, png_bytep out, png_size_t count) {
    auto* st = static_cast<decodestate*>(png_get_io_ptr(png));
    if (count > st->size - st->pos) png_error(png, "truncated");
    std::memcpy(out, st->data + st->pos, count);
    st->pos += count;
}

// Jumps back to the setjmp in rundecode or runencode, which then return false; the message is
// dropped.
[[noreturn]] void pngfail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Warnings are ignored.
void pngwarn(png_structp, png_const_charp) {}

// Runs libpng with everything that changes after setjmp kept in *st (memory
// the longjmp does not invalidate). True when the picture decoded completely.
bool rundecode(png_structp png, png_infop info, decodestate* st) {
    // setjmp returns nonzero only when pngfail jumps here.
    if (setjmp(png_jmpbuf(png))) return false;

    // Pictures too wide or too high are rejected while the header is read. The chunk limits cap
    // how many ancillary chunks are kept and how large a single chunk allocation may be.
    png_set_user_limits(png, MAXIMAGESIDE, MAXIMAGESIDE);
    png_set_chunk_cache_max(png, 256);
    png_set_chunk_malloc_max(png, 8u * 1024u * 1024u);
    png_set_read_fn(png, st, pngreaddata);
    png_read_info(png, info);

    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    if (w == 0 || h == 0 || !imagesizeok(w, h)) return false;

    // Alpha is decided before the transforms, from an alpha channel or a tRNS chunk; decodepng
    // uses this to decide whether to apply the black mask.
    st->hasalpha = (colour & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Together these turn every colour type and bit depth into 8-bit RGBA, with filler alpha 255
    // after RGB when there is no alpha.
    png_set_expand(png);  // palette and small grey to 8 bits, tRNS to alpha
    if (depth == 16) png_set_scale_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!st->hasalpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // After the transforms every row must be exactly 4 bytes per pixel, or the row pointers below
    // would not fit the buffer.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4) return false;

    st->width = static_cast<int>(w);
    st->height = static_cast<int>(h);
    // The pixels start at zero, and each row pointer aims at its own slice of one contiguous
    // buffer.
    st->pixels.assign(static_cast<std::size_t>(w) * h * 4, 0);
    st->rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) st->rows[y] = st->pixels.data() + static_cast<std::size_t>(y) * w * 4;
    png_read_image(png, st->rows.data());
    return true;
}

// Decodes a PNG into RGBA rows; false when it is not a complete, sane PNG.
bool decodergba(const std::uint8_t* data, std::size_t size, decodestate& st) {
    // The 8-byte signature is checked before libpng is set up at all.
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngfail, pngwarn);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    st.data = data;
    st.size = size;
    st.pos = 0;
    bool ok = rundecode(png, info, &st);
    // The structs are destroyed whether rundecode returned normally or after a longjmp.
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

// A picture without alpha: black pixels become transparent, all others opaque.
void applymask(std::vector<std::uint8_t>& px) {
    // The condition i + 3 < size skips any partial pixel at the end. Black (0,0,0) gets alpha 0,
    // while (1,0,0) gets 255.
    for (std::size_t i = 0; i + 3 < px.size(); i += 4)
        px[i + 3] = (px[i] | px[i + 1] | px[i + 2]) ? 255 : 0;
}

// ---------------------------------------------------------------- encoding

struct encodestate {
    std::vector<std::uint8_t>* out = nullptr;
    const std::uint8_t* rgba = nullptr;
    int width = 0;
    int height = 0;
    int level = 6;
};

// Encoded bytes are appended to the caller's vector; the flush below does nothing because the
// output lives in memory.
void pngwritedata(png_structp png, png_bytep data, png_size_t count) {
    auto* st = static_cast<encodestate*>(png_get_io_ptr(png));
    st->out->insert(st->out->end(), data, data + count);
}

void pngflushdata(png_structp) {}

// The output is always 8-bit RGBA without interlace, and source rows are width*4 bytes apart.
bool runencode(png_structp png, png_infop info, encodestate* st) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, st, pngwritedata, pngflushdata);
    png_set_compression_level(png, st->level);
    png_set_IHDR(png, info, static_cast<png_uint_32>(st->width), static_cast<png_uint_32>(st->height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < st->height; ++y)
        png_write_row(png, const_cast<png_bytep>(st->rgba + static_cast<std::size_t>(y) * st->width * 4));
    png_write_end(png, info);
    return true;
}

// Null for a null image or an out-of-range frame index.
imageframe* getframe(const imageref& img, int frame) {
    if (!img || frame < 0 || frame >= static_cast<int>(img->frames.size())) return nullptr;
    return &img->frames[static_cast<std::size_t>(frame)];
}

}  // namespace

// ---------------------------------------------------------------- internals

bool imagesizeok(std::int64_t w, std::int64_t h, std::int64_t frames) {
    // Each factor is bounded before the product is taken, and the product runs in 64 bits.
    if (w < 1 || h < 1 || frames < 1) return false;
    if (w > MAXIMAGESIDE || h > MAXIMAGESIDE) return false;
    if (frames > MAXIMAGEPIXELS) return false;
    return w * h * frames <= MAXIMAGEPIXELS;
}

// Every frame starts as transparent black.
imageref makeimage(int w, int h, int frames, int flags) {
    if (!imagesizeok(w, h, frames)) return nullptr;
    auto img = std::make_shared<image>();
    img->width = w;
    img->height = h;
    img->flags = resolveflags(flags);
    img->frames.resize(static_cast<std::size_t>(frames));
    for (auto& f : img->frames) f.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    return img;
}

// Rebuilds the premultiplied cache only when the frame is marked stale. The frame index is not
// checked here. Rows are w+1 wide: the extra column repeats the last pixel, and an extra row
// repeats the last row, so reading the right or lower neighbour of an edge pixel gives the edge
// pixel again.
const std::uint32_t* framepremul(image& img, int frame) {
    imageframe& f = img.frames[static_cast<std::size_t>(frame)];
    if (!f.stale) return f.premul.data();
    const int w = img.width, h = img.height, pitch = w + 1;
    f.premul.resize(static_cast<std::size_t>(pitch) * (h + 1) + PREMULSLACK);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* s = f.rgba.data() + static_cast<std::size_t>(y) * w * 4;
        std::uint32_t* d = f.premul.data() + static_cast<std::size_t>(y) * pitch;
        for (int x = 0; x < w; ++x, s += 4) {
            std::uint32_t a = s[3];
            // Rounded premultiplication: red 200 at alpha 128 gives (25600 + 127) / 255 = 100.
            std::uint32_t r = (s[0] * a + 127) / 255, g = (s[1] * a + 127) / 255, b = (s[2] * a + 127) / 255;
            d[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
        d[w] = d[w - 1];
    }
    std::copy_n(f.premul.data() + static_cast<std::size_t>(h - 1) * pitch, pitch,
                f.premul.data() + static_cast<std::size_t>(h) * pitch);
    f.stale = false;
    return f.premul.data();
}

// ---------------------------------------------------------------- loading

void registerembedded(const std::string& name, const std::uint8_t* data, std::size_t size) {
    // Null data is stored as empty, and registering the same name again replaces the earlier
    // bytes.
    if (!data) size = 0;
    embedded()[name] = std::vector<std::uint8_t>(data, data + size);
}

// Masking applies only when it is asked for and the PNG had no alpha of its own; the result always
// has one frame.
imageref decodepng(const std::uint8_t* data, std::size_t size, int flags) {
    decodestate st;
    if (!decodergba(data, size, st)) return nullptr;
    auto img = std::make_shared<image>();
    img->width = st.width;
    img->height = st.height;
    img->flags = resolveflags(flags);
    if ((img->flags & IMG_MASKED) && !st.hasalpha) applymask(st.pixels);
    img->frames.resize(1);
    img->frames[0].rgba = std::move(st.pixels);
    return img;
}

// An embedded entry with the same name shadows any file, and files larger than MAXPNGFILE are
// refused.
imageref loadimage(const std::string& path, int flags) {
    const auto it = embedded().find(path);
    if (it != embedded().end()) return decodepng(it->second.data(), it->second.size(), flags);
    std::vector<std::uint8_t> bytes;
    if (!readwholefile(path, bytes, MAXPNGFILE)) return nullptr;
    return decodepng(bytes.data(), bytes.size(), flags);
}

// The whole picture is loaded with the same flags, so masking happens before it is cut into cells.
imageref loadanimimage(const std::string& path, int cellw, int cellh, int first, int count, int flags) {
    if (first < 0 || !imagesizeok(cellw, cellh, count)) return nullptr;
    imageref whole = loadimage(path, flags);
    if (!whole) return nullptr;
    imageref img = makeimage(cellw, cellh, count, flags);
    if (!img) return nullptr;
    // Cells run left to right from the left edge, then on in the next band of
    // cellh rows; a cell (or part of one) outside the picture stays transparent.
    const int perrow = std::max(whole->width / cellw, 1);
    const std::uint8_t* src = whole->frames[0].rgba.data();
    for (int k = 0; k < count; ++k) {
        // first + k is computed in 64 bits so it cannot overflow int.
        const std::int64_t cell = static_cast<std::int64_t>(first) + k;
        const std::int64_t cx = (cell % perrow) * cellw, cy = (cell / perrow) * cellh;
        std::uint8_t* dst = img->frames[static_cast<std::size_t>(k)].rgba.data();
        for (int y = 0; y < cellh; ++y) {
            const std::int64_t sy = cy + y;
            if (sy >= whole->height) break;
            const std::int64_t n = std::min<std::int64_t>(cellw, whole->width - cx);
            if (n <= 0) break;
            std::memcpy(dst + static_cast<std::size_t>(y) * cellw * 4,
                        src + (static_cast<std::size_t>(sy) * whole->width + static_cast<std::size_t>(cx)) * 4,
                        static_cast<std::size_t>(n) * 4);
        }
    }
    return img;
}

// Same checks and result as makeimage.
imageref createimage(int w, int h, int frames, int flags) {
    return makeimage(w, h, frames, flags);
}

// ---------------------------------------------------------------- properties

int imagewidth(const imageref& img) { return img ? img->width : 0; }
// Both return 0 for a null image.
int imageheight(const imageref& img) { return img ? img->height : 0; }
int imageframes(const imageref& img) { return img ? static_cast<int>(img->frames.size()) : 0; }

// The handle is only stored here; it is ignored for a null image.
void setimagehandle(const imageref& img, float x, float y) {
    if (!img) return;
    img->handlex = x;
    img->handley = y;
}

float imagehandlex(const imageref& img) { return img ? img->handlex : 0.0f; }
float imagehandley(const imageref& img) { return img ? img->handley : 0.0f; }

// The frame is marked stale before the pointer is handed out, so writes through it reach the next
// framepremul.
std::uint8_t* lockimage(const imageref& img, int frame) {
    imageframe* f = getframe(img, frame);
    if (!f) return nullptr;
    f->stale = true;
    return f->rgba.data();
}

// The frame is marked stale again, which also covers writes made between lock and unlock.
void unlockimage(const imageref& img, int frame) {
    if (imageframe* f = getframe(img, frame)) f->stale = true;
}

// Read-only access; the premultiplied cache is left as it is.
const std::uint8_t* imagepixels(const imageref& img, int frame) {
    imageframe* f = getframe(img, frame);
    return f ? f->rgba.data() : nullptr;
}

// ---------------------------------------------------------------- saving

bool encodepng(const std::uint8_t* rgba, int w, int h, int compression, std::vector<std::uint8_t>& out) {
    // out is emptied at the start and again on failure, so partial output is never returned.
    // Compression is clamped, so 12 becomes 9.
    out.clear();
    if (!rgba || !imagesizeok(w, h)) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngfail, pngwarn);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    encodestate st;
    st.out = &out;
    st.rgba = rgba;
    st.width = w;
    st.height = h;
    st.level = std::clamp(compression, 0, 9);
    bool ok = runencode(png, info, &st);
    png_destroy_write_struct(&png, &info);
    if (!ok) out.clear();
    return ok;
}

// Only frame 0 is saved. The whole PNG is encoded in memory before the file is opened, and commit
// is reached only after every byte is written without a stream failure.
bool saveimagepng(const imageref& img, const std::string& path, int compression) {
    const std::uint8_t* px = imagepixels(img, 0);
    if (!px) return false;
    std::vector<std::uint8_t> bytes;
    if (!encodepng(px, img->width, img->height, compression, bytes)) return false;
    atomicfile file(path);
    stream* out = file.out();
    if (!out) return false;
    if (out->write(bytes.data(), bytes.size()) != bytes.size() || out->failed()) return false;
    return file.commit();
}

}  // namespace plat
