// The inside of an image, shared by the PNG code and the drawing layer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw.h"

namespace plat {

// Images larger than this are refused, so a hostile file cannot make us
// allocate absurd amounts of memory.
constexpr int MAXIMAGESIDE = 16384;
constexpr std::int64_t MAXIMAGEPIXELS = 16 * 1024 * 1024;

constexpr int PREMULSLACK = 4;

struct imageframe {
    std::vector<std::uint8_t> rgba;  // width * height * 4, R G B A, top row first
    // What the drawing layer samples: premultiplied ARGB32 words, (width + 1)
    // per row and height + 1 rows, the last column and row repeating their
    // neighbours so that a 2 x 2 fetch never leaves the buffer; then
    // PREMULSLACK more words, so that rows may be read in groups of four.
    std::vector<std::uint32_t> premul;
    bool stale = true;  // premul must be rebuilt before the next draw
};

struct image {
    int width = 0;
    int height = 0;
    int flags = 0;
    float handlex = 0.0f;
    float handley = 0.0f;
    std::vector<imageframe> frames;
};

// True when w x h (times frames) is an image we are willing to hold.
bool imagesizeok(std::int64_t w, std::int64_t h, std::int64_t frames = 1);
// Makes an image of transparent frames; null when the size is refused.
imageref makeimage(int w, int h, int frames, int flags);
// The premultiplied copy of a frame, rebuilt when it is stale.
const std::uint32_t* framepremul(image& img, int frame);

}  // namespace plat
