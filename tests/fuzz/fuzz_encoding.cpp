// Reads arbitrary bytes as a mix of varints, varint strings and packed bits,
// and checks that whatever was read writes and reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "encoding.h"
#include "platform/files.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    plat::memstream in(data, size);
    // Every step reads at least one byte until the end, so this ends; the cap
    // only keeps one input short.
    for (int step = 0; step < 4096 && !in.eof(); ++step) {
        const std::int64_t before = in.position();
        switch (in.readbyte() % 3) {
        case 0: {
            int v = readvarint(in);
            plat::memstream out;
            writevarint(out, v);
            check(out.bytes().size() >= 1 && out.bytes().size() <= 5);
            out.seek(0);
            check(readvarint(out) == v);
            break;
        }
        case 1: {
            std::int64_t left = in.remaining();
            std::string s = readvarstring(in);
            check(static_cast<std::int64_t>(s.size()) <= left);
            plat::memstream out;
            writevarstring(out, s);
            out.seek(0);
            check(readvarstring(out) == s);
            break;
        }
        default: {
            // A run of fields whose widths come from the input.
            int fields = in.readbyte() % 16;
            tbitpacker reader;
            reader.beginread();
            tbitpacker writer;
            plat::memstream out;
            int widths[16], values[16];
            for (int i = 0; i < fields; ++i) {
                widths[i] = in.readbyte() % 33;
                values[i] = reader.readbits(in, widths[i]);
                writer.writebits(out, values[i], widths[i]);
            }
            writer.flush(out);
            out.seek(0);
            tbitpacker again;
            again.beginread();
            for (int i = 0; i < fields; ++i) check(again.readbits(out, widths[i]) == values[i]);
            break;
        }
        }
        check(in.position() > before);
    }
    return 0;
}
