// Streams, files and the conversion between the game's backslash paths and
// the system's.

#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "chosenpath.h"
#include "platform/core.h"
#include "platform/gui.h"

namespace plat {

// ---------------------------------------------------------------- paths

std::string ospath(const std::string& gamepath) {
    std::string s = gamepath;
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

std::string gamepath(const std::string& ospath) {
    std::string s = ospath;
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

bool fitsgamepath(const std::string& ospath) { return ospath.find('\\') == std::string::npos; }

std::string shownpath(const std::string& gamepath) { return textofutf8(ospath(gamepath)); }

std::string chosenpath(const std::string& ospath, bool* refused) {
    if (refused) *refused = false;
    if (ospath.empty() || fitsgamepath(ospath)) return gamepath(ospath);
    // Nothing is read or written under a name the user did not choose.
    notify("Can not use the name " + textofutf8(ospath) + ": a backslash in a file or folder name is not supported",
           BOX_WARNING);
    if (refused) *refused = true;
    return "";
}

// ---------------------------------------------------------------- stream

int stream::readbyte() {
    unsigned char b = 0;
    if (read(&b, 1) != 1) return 0;
    return b;
}

int stream::readint() {
    unsigned char b[4] = {0, 0, 0, 0};
    read(b, 4);  // missing bytes stay 0
    std::uint32_t v = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                      (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    return static_cast<int>(v);
}

std::string stream::readstring(int count) {
    if (count <= 0) return "";
    std::string s(static_cast<std::size_t>(count), '\0');
    read(s.data(), s.size());  // what is not there stays zero
    return s;
}

std::string stream::readline() {
    std::string s;
    unsigned char c = 0;
    while (read(&c, 1) == 1) {
        if (c == '\n' || c == 0) break;
        if (c != '\r') s += static_cast<char>(c);
    }
    return s;
}

void stream::writebyte(int value) {
    unsigned char b = static_cast<unsigned char>(value & 0xFF);
    if (write(&b, 1) != 1) setfailed();
}

void stream::writeint(int value) {
    std::uint32_t v = static_cast<std::uint32_t>(value);
    unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    if (write(b, 4) != 4) setfailed();
}

void stream::writestring(const std::string& s) {
    if (s.empty()) return;
    if (write(s.data(), s.size()) != s.size()) setfailed();
}

void stream::writeline(const std::string& s) {
    writestring(s);
    writestring("\r\n");
}

// ---------------------------------------------------------------- memstream

memstream::memstream(const void* bytes, std::size_t count)
    : data_(static_cast<const std::uint8_t*>(bytes), static_cast<const std::uint8_t*>(bytes) + count) {}

std::size_t memstream::read(void* buffer, std::size_t count) {
    if (pos_ >= data_.size()) return 0;
    std::size_t n = std::min(count, data_.size() - pos_);
    std::memcpy(buffer, data_.data() + pos_, n);
    pos_ += n;
    return n;
}

std::size_t memstream::write(const void* buffer, std::size_t count) {
    if (count == 0) return 0;
    if (pos_ + count > data_.size()) data_.resize(pos_ + count);
    std::memcpy(data_.data() + pos_, buffer, count);
    pos_ += count;
    return count;
}

bool memstream::seek(std::int64_t position) {
    if (position < 0 || position > size()) return false;
    pos_ = static_cast<std::size_t>(position);
    return true;
}

// ---------------------------------------------------------------- file stream

namespace {

// A buffered file. Position and size are kept here so that the const
// accessors need no system call; reads and writes may alternate freely.
class filestream : public stream {
public:
    filestream(FILE* f, std::int64_t size) : f_(f), size_(size) {}
    ~filestream() override { close(); }

    std::size_t read(void* buffer, std::size_t count) override {
        if (!f_ || count == 0) return 0;
        if (!switchto(reading)) return 0;
        std::size_t n = std::fread(buffer, 1, count, f_);
        pos_ += static_cast<std::int64_t>(n);
        if (n < count) std::clearerr(f_);
        return n;
    }

    std::size_t write(const void* buffer, std::size_t count) override {
        if (count == 0) return 0;
        if (!f_ || !switchto(writing)) {
            setfailed();
            return 0;
        }
        std::size_t n = std::fwrite(buffer, 1, count, f_);
        pos_ += static_cast<std::int64_t>(n);
        if (pos_ > size_) size_ = pos_;
        if (n < count) {
            setfailed();
            std::clearerr(f_);
        }
        return n;
    }

    bool seek(std::int64_t position) override {
        if (!f_ || position < 0) return false;
        if (fseeko(f_, static_cast<off_t>(position), SEEK_SET) != 0) return false;
        pos_ = position;
        last_ = none;
        return true;
    }

    std::int64_t position() const override { return pos_; }
    std::int64_t size() const override { return size_; }

    bool flush() override {
        if (f_ && std::fflush(f_) != 0) setfailed();
        return !failed();
    }

    // Flushes the data to the disk itself (for atomic replacement).
    bool sync() {
        if (!flush()) return false;
        if (fsync(fileno(f_)) != 0) {
            setfailed();
            return false;
        }
        return true;
    }

    bool close() {
        if (!f_) return !failed();
        if (std::fclose(f_) != 0) setfailed();
        f_ = nullptr;
        return !failed();
    }

private:
    enum mode { none, reading, writing };

    // C streams need a positioning call between a write and a read.
    bool switchto(mode m) {
        if (last_ != m && last_ != none) {
            if (fseeko(f_, static_cast<off_t>(pos_), SEEK_SET) != 0) return false;
        }
        last_ = m;
        return true;
    }

    FILE* f_;
    std::int64_t pos_ = 0;
    std::int64_t size_;
    mode last_ = none;
};

// Opens without blocking on special files; only regular files are accepted.
std::unique_ptr<filestream> openfile(const std::string& path, int flags, const char* mode) {
    const std::string os = ospath(path);
    int fd = ::open(os.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    int fl = fcntl(fd, F_GETFL);
    if (fl != -1) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    FILE* f = fdopen(fd, mode);
    if (!f) {
        ::close(fd);
        return nullptr;
    }
    std::int64_t size = (flags & O_TRUNC) ? 0 : static_cast<std::int64_t>(st.st_size);
    return std::make_unique<filestream>(f, size);
}

}  // namespace

streamref openread(const std::string& path) { return openfile(path, O_RDONLY, "rb"); }

streamref openwrite(const std::string& path) { return openfile(path, O_WRONLY | O_CREAT | O_TRUNC, "wb"); }

streamref openreadwrite(const std::string& path) { return openfile(path, O_RDWR, "r+b"); }

// ---------------------------------------------------------------- atomicfile

namespace {

// The file a write to path lands in: the end of its chain of symbolic links
// (a link whose target does not exist yet leads to that new file). Replacing
// the link itself would leave the file it stands for old. "" for a loop.
std::string linktarget(const std::string& path) {
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = readlink(at.c_str(), buf.data(), buf.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= buf.size()) return at;  // changed meanwhile: the rename decides
        const std::string to(buf.data(), static_cast<std::size_t>(n));
        const auto slash = at.find_last_of('/');
        at = to.front() == '/' || slash == std::string::npos ? to : at.substr(0, slash + 1) + to;
    }
    errno = ELOOP;
    return "";
}

}  // namespace

atomicfile::atomicfile(const std::string& path) : target_(linktarget(ospath(path))) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 20 && !stream_ && !target_.empty(); ++attempt) {
        if (!opentemp(target_ + "." + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp") &&
            errno != EEXIST)
            break;
    }
    if (!stream_) temp_.clear();
}

atomicfile::atomicfile(const std::string& path, const std::string& tempsuffix) : target_(linktarget(ospath(path))) {
    // A left-over file is removed rather than emptied: a link of that name
    // must not lead the copy into another file.
    const std::string temp = target_ + ospath(tempsuffix);
    if (!target_.empty()) {
        ::unlink(temp.c_str());
        opentemp(temp);
    }
    if (!stream_) temp_.clear();
}

// Creates the temporary file, which must not exist yet; errno tells why not.
bool atomicfile::opentemp(const std::string& temp) {
    // A file its user may not write stays as it is, although replacing it by
    // a rename would pass. Asked as the process's effective user, the one the
    // system checks at every write.
    struct stat st;
    const bool replaces = stat(target_.c_str(), &st) == 0;
    if (replaces && faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) return false;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    temp_ = temp;
    if (replaces && S_ISREG(st.st_mode)) {
        // The replacement keeps the owner and group of the file it replaces
        // where the process may give them (root may; a user may keep a group
        // of theirs), then its permissions, which a change of owner clears
        // in part.
        if (fchown(fd, st.st_uid, st.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
            // Neither: the replacement belongs to the process, as a new file would.
        }
        fchmod(fd, st.st_mode & 07777);
    }
    FILE* f = fdopen(fd, "wb");
    if (!f) {
        const int error = errno;
        ::close(fd);
        ::unlink(temp_.c_str());
        errno = error;
        return false;
    }
    stream_ = std::make_unique<filestream>(f, 0);
    return true;
}

atomicfile::~atomicfile() {
    if (!done_ && stream_) {
        stream_.reset();
        ::unlink(temp_.c_str());
    }
}

bool atomicfile::commit() {
    if (done_ || !stream_) return false;
    done_ = true;
    auto* fs = static_cast<filestream*>(stream_.get());
    bool ok = !fs->failed() && fs->sync();
    ok = fs->close() && ok;
    stream_.reset();
    if (ok && std::rename(temp_.c_str(), target_.c_str()) == 0) {
        // Make the rename itself durable; a failure here loses nothing.
        const auto slash = target_.find_last_of('/');
        const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target_.substr(0, slash));
        int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            fsync(dfd);
            ::close(dfd);
        }
        return true;
    }
    ::unlink(temp_.c_str());
    return false;
}

// ---------------------------------------------------------------- file system

int filetype(const std::string& path) {
    struct stat st;
    if (stat(ospath(path).c_str(), &st) != 0) return 0;
    if (S_ISREG(st.st_mode)) return 1;
    if (S_ISDIR(st.st_mode)) return 2;
    return 0;
}

bool deletefile(const std::string& path) { return ::unlink(ospath(path).c_str()) == 0; }

bool renamefile(const std::string& from, const std::string& to) {
    return std::rename(ospath(from).c_str(), ospath(to).c_str()) == 0;
}

std::string currentdirectory() {
    std::vector<char> buf(4096);
    for (int attempt = 0; attempt < 6; ++attempt) {
        if (getcwd(buf.data(), buf.size())) return fitsgamepath(buf.data()) ? gamepath(buf.data()) : "";
        if (errno != ERANGE) return "";
        buf.resize(buf.size() * 2);
    }
    return "";
}

bool changedirectory(const std::string& path) { return chdir(ospath(path).c_str()) == 0; }

std::int64_t filesize(const std::string& path) {
    struct stat st;
    if (stat(ospath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

bool readwholefile(const std::string& path, std::vector<std::uint8_t>& out, std::size_t limit) {
    out.clear();
    auto in = openread(path);
    if (!in) return false;
    if (in->size() > static_cast<std::int64_t>(limit)) return false;
    std::uint8_t buf[65536];
    for (;;) {
        std::size_t n = in->read(buf, sizeof buf);
        if (n == 0) break;
        if (out.size() + n > limit) {  // grew while we read
            out.clear();
            return false;
        }
        out.insert(out.end(), buf, buf + n);
    }
    return true;
}

}  // namespace plat
