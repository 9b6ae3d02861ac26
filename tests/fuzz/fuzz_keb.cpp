// Feeds arbitrary bytes to the KEB reader and to the lock tool's copy.
// The reader always leaves at least twenty levels, and what it read exports
// and imports again to the same file; the copy is the input's lines in CR LF
// form with the marker added to or removed from the first line's end.
#include "keb.h"
#include "level.h"
#include "locktool.h"

#include <platform/files.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

void check(bool ok)
{
    if (!ok) __builtin_trap();
}

std::string text(const plat::memstream& s)
{
    return {s.bytes().begin(), s.bytes().end()};
}

std::string exported(const std::vector<tlevel>& list)
{
    plat::memstream out;
    writekeb(out, list, 0);
    return text(out);
}

// The copy the lock tool must make, line by line through the text stream.
std::string expectedcopy(const std::uint8_t* data, std::size_t size)
{
    plat::memstream in(data, size);
    std::string first = in.readline();
    if (!first.empty() && static_cast<unsigned char>(first.back()) == keblocker::lockmarker) first.pop_back();
    else first += static_cast<char>(keblocker::lockmarker);
    std::string out = first + "\r\n";
    while (!in.eof()) out += in.readline() + "\r\n";
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<tlevel> list(1);
    plat::memstream in(data, size);
    readkeb(in, list, 1);
    check(list.size() >= static_cast<std::size_t>(keblevels));

    const std::string once = exported(list);
    std::vector<tlevel> again(1);
    plat::memstream back(once.data(), once.size());
    readkeb(back, again, 1);
    check(exported(again) == once);

    plat::memstream source(data, size);
    plat::memstream copy;
    keblocker::copytoggled(source, copy);
    check(text(copy) == expectedcopy(data, size));
    return 0;
}
