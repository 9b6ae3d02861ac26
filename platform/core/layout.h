// The edge layout of a child gadget, shared by the backends (private to platform/).
#pragma once

#include <algorithm>
#include <cstdint>

namespace plat {

// One axis of the edge layout: the child's span [pos, pos + size) laid out in a
// parent that measured base and now measures now. Per edge: 0 free, 1 keep the
// distance, 2 scale.
inline void layoutaxis(int pos, int size, int base, int now, int lmode, int rmode, int& outpos, int& outsize) {
    auto scale = [&](std::int64_t v) -> std::int64_t { return base > 0 ? v * now / base : v; };
    const std::int64_t left = pos, right = static_cast<std::int64_t>(pos) + size;
    std::int64_t nl = left, nr = right;
    if (lmode == 2) nl = scale(left);
    if (rmode == 1) nr = now - (base - right);
    else if (rmode == 2) nr = scale(right);
    if (lmode == 0 && rmode == 0) {
        // Both edges free: the centre keeps its proportional place.
        const std::int64_t centre = scale(2 * left + size);  // twice the centre
        nl = (centre - size) / 2;
        nr = nl + size;
    } else if (lmode == 0) {
        nl = nr - size;
    } else if (rmode == 0) {
        nr = nl + size;
    }
    outpos = static_cast<int>(nl);
    outsize = static_cast<int>(std::max<std::int64_t>(0, nr - nl));
}

}  // namespace plat
