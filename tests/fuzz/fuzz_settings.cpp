// Feeds arbitrary bytes to the settings file's reader: whatever it says, the
// values stay within their bounds and no decimal is a NaN or an infinity.
#include <cmath>
#include <cstdint>

#include "background.h"
#include "settings.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    plat::memstream in(data, size);
    tsettings st;
    parsesettings(in, st);
    check(st.stars >= 0 && st.stars <= maxstars);
    check(st.levellistlength <= maxlevellistlength);
    for (float f : {st.starminspeed, st.starmaxspeed, st.scorepersecond}) check(std::isfinite(f));
    if (st.volume) check(std::isfinite(*st.volume));
    return 0;
}
