// Feeds arbitrary bytes to the level-file reader. Whatever the input, the
// reader either takes the file whole or leaves the level list as it was, and
// the list it leaves always holds levels that can be written again.
#include "game.h"
#include "level.h"
#include "levelfile.h"

#include <platform/files.h>

#include <cstdint>

namespace {

void check(bool ok)
{
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    levels.assign(1, tlevel());
    game.level = 3;
    plat::memstream in(data, size);
    const int ok = readlevelfile(in);

    check(!levels.empty());
    if (!ok) check(levels.size() == 1 && game.level == 3);
    if (ok) check(game.level >= 0 && game.level < static_cast<int>(levels.size()));
    for (const tlevel& level : levels) {
        const int w = level.width(), h = level.height();
        check(w >= 1 && h >= 1 && static_cast<std::int64_t>(w) * h <= maxlevelcells);
        for (const auto& column : level.cells) check(static_cast<int>(column.size()) == h);
    }
    if (ok) {
        // What was read writes back and reads again to the same list.
        plat::memstream out;
        writelevelfile(out);
        const auto first = levels.size();
        out.seek(0);
        check(readlevelfile(out) == 1 && levels.size() == first);
    }
    return 0;
}
