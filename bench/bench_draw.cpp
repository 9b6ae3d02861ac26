// Paint time of the drawing layer on an 800 x 600 back buffer (headless).

#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/draw.h"

namespace {

// A round sprite: opaque inside, a soft rim, transparent corners.
plat::imageref ball(int size) {
    auto img = plat::createimage(size, size);
    std::uint8_t* px = plat::lockimage(img);
    const double c = (size - 1) / 2.0, r = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x - c, y - c);
            const double a = std::clamp(r - d, 0.0, 1.0);
            std::uint8_t* p = px + (y * size + x) * 4;
            p[0] = static_cast<std::uint8_t>(120 + x * 4);
            p[1] = static_cast<std::uint8_t>(200 - y * 3);
            p[2] = 90;
            p[3] = static_cast<std::uint8_t>(a * 255);
        }
    plat::unlockimage(img);
    plat::setimagehandle(img, size / 2.0f, size / 2.0f);
    return img;
}

struct scene {
    plat::surface* surf = plat::createsurface(800, 600);
    plat::imageref big = ball(30), small = ball(5);
    scene() {
        plat::settarget(surf);
        plat::setblend(3);
        plat::setviewport(0, 0, 800, 600);
    }
    ~scene() { plat::freesurface(surf); }
};

// The brief's paint: clear, 500 tinted and scaled sprites at fractional
// positions (250 of 30 x 30 at scale 1.25, 250 of 5 x 5 at scale 2), present.
void BM_PaintTintedScaledSprites(benchmark::State& state) {
    scene s;
    int frame = 0;
    for (auto _ : state) {
        plat::cls();
        for (int i = 0; i < 500; ++i) {
            const bool large = i % 2 == 0;
            const float sc = large ? 1.25f : 2.0f;
            plat::setscale(sc, sc);
            plat::setcolor(55 + (i * 37) % 200, 255 - (i * 13) % 200, 128 + (i + frame) % 128);
            plat::setalpha(i % 5 == 0 ? 0.6f : 1.0f);
            const float x = static_cast<float>((i * 97 + frame) % 800) + 0.37f;
            const float y = static_cast<float>((i * 53) % 600) + 0.61f;
            plat::drawimage(large ? s.big : s.small, x, y);
        }
        plat::setscale(1, 1);
        plat::setcolor(255, 255, 255);
        plat::setalpha(1);
        plat::flip();
        ++frame;
    }
}
BENCHMARK(BM_PaintTintedScaledSprites)->Unit(benchmark::kMicrosecond);

// A play screen: clear, 400 grey stars at fractional positions, a board of
// 20 x 15 unscaled 30 x 30 pieces, a few lines, present.
void BM_PaintPlayScreen(benchmark::State& state) {
    scene s;
    auto piece = ball(30);
    plat::setimagehandle(piece, 0, 0);
    for (auto _ : state) {
        plat::cls();
        for (int i = 0; i < 400; ++i) {
            const int g = 12 + (i * 7) % 240;
            plat::setcolor(g, g, g);
            plat::drawimage(s.small, static_cast<float>((i * 131) % 800) + 0.3f, static_cast<float>((i * 71) % 540) + 0.8f);
        }
        plat::setcolor(255, 255, 255);
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 20; ++x) plat::drawimage(piece, 100.0f + x * 31, 20.0f + y * 31);
        plat::setlinewidth(3);
        plat::setcolor(255, 0, 0);
        plat::drawline(3, 3, 797, 3, false);
        plat::drawline(3, 3, 3, 556, false);
        plat::setlinewidth(1);
        plat::setcolor(255, 255, 255);
        plat::flip();
    }
}
BENCHMARK(BM_PaintPlayScreen)->Unit(benchmark::kMicrosecond);

void BM_Clear(benchmark::State& state) {
    scene s;
    for (auto _ : state) plat::cls();
}
BENCHMARK(BM_Clear)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The title screen's flight: one logo frame at 50 times its size, covering
// the whole canvas.
void BM_PaintFiftyFoldImage(benchmark::State& state) {
    scene s;
    auto logo = ball(64);
    plat::setscale(50, 50);
    for (auto _ : state) {
        plat::cls();
        plat::drawimage(logo, 400, 300);
        plat::flip();
    }
    plat::setscale(1, 1);
}
BENCHMARK(BM_PaintFiftyFoldImage)->Unit(benchmark::kMicrosecond);

}  // namespace
