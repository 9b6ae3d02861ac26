// Files and streams. Paths given to and returned by these functions are the
// game's backslash paths ("levels\Default.lvl"); the conversion to the
// system's slashes happens here and nowhere else.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// Converts a game path to a system path and back ("\" <-> "/").
std::string ospath(const std::string& gamepath);
std::string gamepath(const std::string& ospath);
// Whether a system path comes back as itself through gamepath and ospath:
// not when one of its names holds a backslash, which would come back as a
// folder separator and so name another file. A path the system hands over
// (a requester's answer, the current directory) that does not is refused.
bool fitsgamepath(const std::string& ospath);
// A game path, or a file's name, as the user reads it in a message or on the
// canvas: in the system's form, as the desktop writes paths, and in the
// game's characters (textofutf8), so that "prüfung.lvl" shows as typed.
// Files and the system keep the path's own bytes.
std::string shownpath(const std::string& gamepath);

// A byte stream. Reading past the end raises no error: a byte or an int read
// there is 0, a run of n bytes is filled with zero bytes, a line is "".
// Write failures are remembered in failed(); nothing here aborts the program.
class stream {
public:
    virtual ~stream() = default;

    // Raw access, implemented by each kind of stream.
    virtual std::size_t read(void* buffer, std::size_t count) = 0;   // bytes actually read
    virtual std::size_t write(const void* buffer, std::size_t count) = 0;
    virtual bool seek(std::int64_t position) = 0;                       // absolute
    virtual std::int64_t position() const = 0;
    virtual std::int64_t size() const = 0;
    virtual bool flush() { return !failed(); }

    bool eof() const { return position() >= size(); }
    std::int64_t remaining() const { return eof() ? 0 : size() - position(); }
    bool failed() const { return failed_; }

    int readbyte();                        // 0 .. 255; 0 past the end
    int readint();                         // 32-bit little-endian, signed
    std::string readstring(int count);     // count bytes as characters, zero-filled
    std::string readline();                // ends at LF, NUL or the end; CR dropped

    void writebyte(int value);
    void writeint(int value);              // 32-bit little-endian
    void writestring(const std::string& s);  // the bytes of the text
    void writeline(const std::string& s);    // the text, then CR LF

protected:
    void setfailed() { failed_ = true; }

private:
    bool failed_ = false;
};

using streamref = std::unique_ptr<stream>;

// Open an existing file for reading; null when it cannot be opened.
streamref openread(const std::string& path);
// Create or empty a file for writing; null when it cannot be opened.
streamref openwrite(const std::string& path);
// Open an existing file for reading and writing, keeping its contents.
streamref openreadwrite(const std::string& path);

// A stream over bytes in memory (tests, embedded data, fuzzing).
class memstream : public stream {
public:
    memstream() = default;
    explicit memstream(std::vector<std::uint8_t> bytes) : data_(std::move(bytes)) {}
    memstream(const void* bytes, std::size_t count);
    std::size_t read(void* buffer, std::size_t count) override;
    std::size_t write(const void* buffer, std::size_t count) override;
    bool seek(std::int64_t position) override;
    std::int64_t position() const override { return pos_; }
    std::int64_t size() const override { return static_cast<std::int64_t>(data_.size()); }
    const std::vector<std::uint8_t>& bytes() const { return data_; }

private:
    std::vector<std::uint8_t> data_;
    std::size_t pos_ = 0;
};

// Writes a file so that a failure part-way never destroys the previous copy:
// the contents go to a temporary file beside the target, and commit() flushes,
// syncs and renames it over the target. Without a successful commit the
// temporary file is removed and the target is untouched.
// Every writer gets the same care here: a symbolic link is written through
// (its final target is replaced, the link stays); a file the process may not
// write is refused (out() is null, commit() fails, the file stays as it was);
// the replacement keeps the permissions and, where the process may give
// them, the owner and group of the file it replaces.
class atomicfile {
public:
    explicit atomicfile(const std::string& path);
    // The same with a temporary file named after the target with the given
    // suffix instead of a made-up name; a left-over file of that name is
    // replaced.
    atomicfile(const std::string& path, const std::string& tempsuffix);
    ~atomicfile();
    atomicfile(const atomicfile&) = delete;
    atomicfile& operator=(const atomicfile&) = delete;
    stream* out() { return stream_.get(); }  // null when the temporary file could not be made
    bool commit();                           // true when the target now holds the new contents

private:
    bool opentemp(const std::string& temp);

    std::string target_, temp_;
    streamref stream_;
    bool done_ = false;
};

// 0 none, 1 regular file, 2 directory.
int filetype(const std::string& path);
bool deletefile(const std::string& path);
bool renamefile(const std::string& from, const std::string& to);
std::string currentdirectory();  // backslash path; "" when it cannot be told or written as one
bool changedirectory(const std::string& path);
std::int64_t filesize(const std::string& path);  // -1 when absent
bool readwholefile(const std::string& path, std::vector<std::uint8_t>& out, std::size_t limit);

}  // namespace plat
