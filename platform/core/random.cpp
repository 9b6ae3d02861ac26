// The program-wide minimal-standard random generator.

#include <cmath>
#include <cstdint>

#include "platform/core.h"

namespace plat {

namespace {

constexpr std::int64_t MODULUS = 2147483647;
constexpr std::int64_t MULTIPLIER = 48271;

struct rndstate {
    std::int64_t x = 1;  // always in 1 .. MODULUS - 1
    int seed = 0;
};

rndstate& state() {
    static rndstate s;
    return s;
}

// One step; the result lies strictly between 0 and 1.
double step() {
    auto& s = state();
    s.x = (s.x * MULTIPLIER) % MODULUS;
    return static_cast<double>(s.x) / static_cast<double>(MODULUS);
}

}  // namespace

void seedrnd(int seed) {
    auto& s = state();
    s.seed = seed;
    std::int64_t x = static_cast<std::int64_t>(seed) % MODULUS;
    if (x < 0) x += MODULUS;
    // 0 would make every later value 0.
    s.x = x == 0 ? 1 : x;
}

int rndseed() { return state().seed; }

double rnd(double lo, double hi) { return lo + step() * (hi - lo); }

int rand(int lo, int hi) {
    if (hi < lo) {
        int t = lo;
        lo = hi;
        hi = t;
    }
    const double u = step();
    const std::int64_t span = static_cast<std::int64_t>(hi) - lo + 1;
    std::int64_t k = static_cast<std::int64_t>(std::trunc(u * static_cast<double>(span)));
    if (k >= span) k = span - 1;  // guard against rounding at the top
    return static_cast<int>(static_cast<std::int64_t>(lo) + k);
}

}  // namespace plat
