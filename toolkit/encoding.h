// Compact binary encodings over a byte stream: varints, varint strings and a
// bit packer that lays small fields down least significant bit first.
// Several encodings may follow one another on the same stream; a reader
// consumes them in the order they were written.
#pragma once

#include <string>

#include "platform/files.h"

// Writes value as an unsigned 32-bit varint: 7 bits per byte, lowest group
// first, bit 7 set while more bytes follow (1 to 5 bytes).
void writevarint(plat::stream& s, int value);
// Reads a varint and returns its 32-bit pattern. At the end of the stream the
// byte read is 0, which ends the varint. Longer input than five bytes is read
// to its end and folded into 32 bits (groups beyond bit 31 are dropped).
int readvarint(plat::stream& s);

// A varint length, then one byte per character.
void writevarstring(plat::stream& s, const std::string& text);
// Reads a varint length and that many bytes. A length beyond what the stream
// still holds yields the bytes that are there.
std::string readvarstring(plat::stream& s);

// Packs fields of 0 to 32 bits into bytes, bit 0 of a field first, each byte
// filled from its lowest bit. One packer serves one writing run (writebits...,
// then flush once) or one reading run (beginread, then readbits...).
class tbitpacker {
public:
    int bitcount = 0;   // writing: bits placed in bitbuffer; reading: position of the bit taken last
    int bitbuffer = 0;  // writing: the byte being assembled; reading: the byte fetched last

    void flush(plat::stream& s);                     // writes the partial byte, if any
    void writebits(plat::stream& s, int value, int n);
    void beginread();
    int readbits(plat::stream& s, int n);            // the next n bits as an unsigned value
};
