// Feeds arbitrary bytes to the language file's reader: it lists at most the
// menu's number of languages, and every section it accepts has its labels and
// texts with the box texts' line breaks made.
#include <cstdint>
#include <string>

#include "language.h"
#include "platform/files.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    plat::memstream list(data, size);
    const std::vector<std::string> names = listlanguages(list);
    check(names.size() <= static_cast<std::size_t>(maxlanguages));
    for (const std::string& name : names) check(isheaderline("!" + name) == 1);
    // Every listed section, and the one past a short list.
    for (std::size_t i = 0; i <= names.size() && i < 4; ++i) {
        plat::memstream in(data, size);
        tsection section;
        const int ok = readsection(in, static_cast<int>(i), section);
        if (i == names.size()) check(ok == 0);  // every header was listed: there is no such section
        if (!ok) continue;
        for (int t : {TEXT_RESETSCORES, TEXT_DELETELEVEL, TEXT_STATISTICS, TEXT_LOCKQUESTION, TEXT_ENDGAME,
                      TEXT_FILLQUESTION, TEXT_CLEARQUESTION})
            check(section.texts[static_cast<std::size_t>(t)].find("~n") == std::string::npos);
        for (const std::string& line : section.lines) check(line != ".");
    }
    return 0;
}
