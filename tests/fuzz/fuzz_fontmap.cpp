// Loads a font from a map and glyph picture made of the input, outlines it,
// measures and draws with it. The first byte chooses: with bit 7 clear, the
// next two bytes give width and height (1 to 64) and the rest are the RGBA
// pixels of the map, then of the glyph picture (missing bytes are 0), saved as
// valid PNG files, so the cutting itself is fuzzed; with bit 7 set, the rest
// is written as the map file unchanged next to a fixed glyph picture.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "bitmapfont.h"
#include "platform/draw.h"
#include "platform/files.h"

namespace {

std::string dir() {
    static std::string d = [] {
        std::string p = "/tmp/vb_fuzz_fontmap_" + std::to_string(getpid());
        mkdir(p.c_str(), 0700);
        return p;
    }();
    return d;
}

void writefile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) __builtin_trap();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void writepng(const std::string& path, const std::vector<std::uint8_t>& rgba, int w, int h) {
    std::vector<std::uint8_t> png;
    if (!plat::encodepng(rgba.data(), w, h, 0, png)) __builtin_trap();
    writefile(path, png);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static plat::surface* target = [] {
        plat::surface* s = plat::createsurface(64, 32);
        plat::settarget(s);
        return s;
    }();
    (void)target;
    const std::string base = dir() + "/font";
    if (data[0] & 0x80) {
        writefile(base + " d.png", std::vector<std::uint8_t>(data + 1, data + size));
        std::vector<std::uint8_t> pic(16 * 8 * 4, 255);
        writepng(base + ".png", pic, 16, 8);
    } else {
        if (size < 3) return 0;
        const int w = data[1] % 64 + 1, h = data[2] % 64 + 1;
        const std::size_t n = static_cast<std::size_t>(w * h * 4);
        std::vector<std::uint8_t> map(n, 0), pic(n, 0);
        std::size_t at = 3;
        for (std::size_t i = 0; i < n && at < size; ++i) map[i] = data[at++];
        for (std::size_t i = 0; i < n && at < size; ++i) pic[i] = data[at++];
        writepng(base + " d.png", map, w, h);
        writepng(base + ".png", pic, w, h);
    }
    tbitmapfont font;
    font.load(plat::gamepath(base + ".png"), 1);
    const int black[] = {0, 0, 0, 255};
    font.addoutline(black, 4, 0);
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    font.textwidth(all);
    font.draw(all, 0, 0);
    font.drawscaled(all, 0, 0, 2, 2);
    plat::setscale(1, 1);
    return 0;
}
