// PNG pictures as the image layer reads them: any bytes must decode cleanly or
// give null, within the size limits, and a decoded picture must draw.

#include <cstddef>
#include <cstdint>

#include "platform/draw.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static plat::surface* surf = plat::createsurface(64, 48);
    for (int flags : {static_cast<int>(plat::IMG_DEFAULT), 0}) {
        plat::imageref img = plat::decodepng(data, size, flags);
        if (!img) continue;
        const int w = plat::imagewidth(img), h = plat::imageheight(img);
        if (w < 1 || h < 1 || static_cast<std::int64_t>(w) * h > 16 * 1024 * 1024) __builtin_trap();
        plat::settarget(surf);
        plat::setimagehandle(img, w / 2.0f, h / 2.0f);
        plat::setscale(0.7f, 1.3f);
        plat::drawimage(img, 20.5f, 20.25f);
        plat::setscale(1, 1);
        plat::drawimage(img, 3, 2);
    }
    return 0;
}
