// The KEB lock tool on the headless backend: the requester, the copy with the
// marker toggled, the boxes, and a file that stays whole whatever fails.
#include "locktool.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core.h"
#include "platform/files.h"
#include "platform/gui.h"
#include "platform/headless.h"
#include "../ordinaryuser.h"

namespace {

namespace fs = std::filesystem;
namespace hl = plat::headless;

std::string readbytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writebytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Root passes every permission check; a test of a refused write takes that
// power away from this process (each test runs in a process of its own).
void obeypermissions() {
    if (geteuid() != 0) return;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0) return;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        data[cap / 32].effective &= ~(1u << (cap % 32));
    syscall(SYS_capset, &header, data);
}

// A KEB file as the game writes one: twenty lines of start and 144 cells.
std::string kebfile(bool locked) {
    std::string file;
    for (int j = 0; j < 20; ++j) {
        file += j == 0 ? "0406" : "0101";
        for (int i = 0; i < 144; ++i) file += static_cast<char>('0' + (i * 7 + j) % 6);
        if (j == 0 && locked) file += '\xFF';
        file += "\r\n";
    }
    return file;
}

enum : int {
    CHOOSE,          // the file is chosen
    CANCEL,          // the requester is cancelled
    MISSING,         // a path where no file is
    UNREADABLE,      // a file this process may not read
    READONLYFILE,    // a file this process may read but not write
    FOLDER,          // a folder is chosen
    READONLYFOLDER,  // the file's folder cannot take the copy
    SIZELIMIT,       // the copy cannot be written whole
    LEFTOVERFILE,    // a copy of an earlier run lies beside the file
    LEFTOVERFOLDER,  // a folder of the copy's name lies beside the file
};

struct lockcase {
    const char* name;
    int how;
    std::string input;
    std::string output;  // the file afterwards
    const char* box;     // "" none; "@" stands for the chosen path as the system writes it
    int icon;
    int code;
    int mode = 0644;
};

void PrintTo(const lockcase& c, std::ostream* os) { *os << c.name; }

#define WRITEFAILED "Can not write file @$$$"

class toggling : public ::testing::TestWithParam<lockcase> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/keblocker-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        ASSERT_EQ(chdir(folder_.c_str()), 0);
        hl::setunexpectedhandler([](const std::string& what) { ADD_FAILURE() << "unexpected " << what; });
    }
    void TearDown() override {
        chmod(folder_.c_str(), 0755);
        std::error_code error;
        fs::remove_all(folder_, error);
    }
    std::string folder_;
};

TEST_P(toggling, copiesthefilewiththemarkertoggled) {
    const lockcase& c = GetParam();
    const std::string file = folder_ + "/levels.keb";
    if (c.how != MISSING && c.how != FOLDER) {
        writebytes(file, c.input);
        chmod(file.c_str(), static_cast<mode_t>(c.mode));
    }
    if (c.how == FOLDER) fs::create_directory(file);
    if (c.how == LEFTOVERFILE) writebytes(file + "$$$", std::string(5000, 'x'));
    if (c.how == LEFTOVERFOLDER) fs::create_directories(file + "$$$/inside");
    if (c.how == READONLYFOLDER || c.how == UNREADABLE || c.how == READONLYFILE) {
        obeypermissions();
    }
    if (c.how == READONLYFOLDER) {
        chmod(folder_.c_str(), 0555);
    }
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    if (c.how == SIZELIMIT) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small{100, before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
    }

    const std::string chosen = plat::gamepath(file);
    hl::answerrequest(c.how == CANCEL ? "" : chosen);
    if (*c.box != '\0') hl::answerbox(1);
    const int code = keblocker::lockmain();
    setrlimit(RLIMIT_FSIZE, &before);
    chmod(folder_.c_str(), 0755);

    EXPECT_EQ(code, c.code);
    EXPECT_EQ(plat::apptitle(), "KEB-Level (un)locker by Halvek");
    const auto& boxes = hl::boxes();
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, "open");
    EXPECT_EQ(boxes[0].text, "KEB-Level (un)locker by Halvek");
    EXPECT_EQ(boxes[0].filter, "KEB-Levels:keb;All files:*");
    EXPECT_EQ(boxes[0].initial, plat::gamepath(folder_) + "\\");
    if (*c.box == '\0') {
        EXPECT_EQ(boxes.size(), 1u);
    } else {
        ASSERT_EQ(boxes.size(), 2u);
        std::string text = c.box;
        const std::size_t at = text.find('@');
        if (at != std::string::npos) text.replace(at, 1, file);
        EXPECT_EQ(boxes[1].kind, "notify");
        EXPECT_EQ(boxes[1].text, text);
        EXPECT_EQ(boxes[1].icon, c.icon);
    }
    if (c.how == FOLDER || c.how == MISSING) {
        EXPECT_EQ(fs::is_directory(file), c.how == FOLDER);
    } else {
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, static_cast<mode_t>(c.mode));
        if (c.how == UNREADABLE) chmod(file.c_str(), 0600);
        EXPECT_EQ(readbytes(file), c.output);
    }
    // No copy is left beside the file, except a folder the tool could not replace.
    EXPECT_EQ(fs::exists(file + "$$$"), c.how == LEFTOVERFOLDER);
}

INSTANTIATE_TEST_SUITE_P(
    cases, toggling,
    ::testing::Values(
        lockcase{"lockstheexport", CHOOSE, kebfile(false), kebfile(true), "Locked for playing", plat::BOX_WARNING, 0},
        lockcase{"unlocksthelockedexport", CHOOSE, kebfile(true), kebfile(false), "Unlocked for editing",
                 plat::BOX_INFO, 0},
        lockcase{"emptyfile", CHOOSE, "", "\xFF\r\n", "Locked for playing", plat::BOX_WARNING, 0},
        lockcase{"emptyfirstline", CHOOSE, "\r\n0101\r\n", "\xFF\r\n0101\r\n", "Locked for playing",
                 plat::BOX_WARNING, 0},
        lockcase{"lfonlylines", CHOOSE, "ab\ncd\n\nef\n", "ab\xFF\r\ncd\r\n\r\nef\r\n", "Locked for playing",
                 plat::BOX_WARNING, 0},
        lockcase{"lfonlylocked", CHOOSE, "ab\xFF\ncd\n", "ab\r\ncd\r\n", "Unlocked for editing", plat::BOX_INFO, 0},
        lockcase{"nulbreaksaline", CHOOSE, std::string("ab\xFF\0cd\r\n", 7), "ab\r\ncd\r\n", "Unlocked for editing",
                 plat::BOX_INFO, 0},
        // Only the first line's last character counts.
        lockcase{"markerelsewhere", CHOOSE, "a\xFF" "b\r\nc\xFF\r\n\xFF", "a\xFF" "b\xFF\r\nc\xFF\r\n\xFF\r\n",
                 "Locked for playing", plat::BOX_WARNING, 0},
        lockcase{"twomarkersloseone", CHOOSE, "\xFF\xFF\r\nx", "\xFF\r\nx\r\n", "Unlocked for editing",
                 plat::BOX_INFO, 0},
        lockcase{"nolastlineend", CHOOSE, "ab\r\ncd", "ab\xFF\r\ncd\r\n", "Locked for playing", plat::BOX_WARNING,
                 0},
        // A CR after the last line end still makes a line of its own.
        lockcase{"crafterthelastline", CHOOSE, "ab\r\n\r", "ab\xFF\r\n\r\n", "Locked for playing",
                 plat::BOX_WARNING, 0},
        lockcase{"keepsprivatepermissions", CHOOSE, "ab\r\n", "ab\xFF\r\n", "Locked for playing", plat::BOX_WARNING,
                 0, 0600},
        lockcase{"replacesaleftovercopy", LEFTOVERFILE, "ab\r\n", "ab\xFF\r\n", "Locked for playing", plat::BOX_WARNING,
                 0},
        lockcase{"cancel", CANCEL, "ab\r\n", "ab\r\n", "", 0, 0},
        lockcase{"missingfile", MISSING, "", "", "Could not open file @", plat::BOX_WARNING, 2},
        lockcase{"unreadablefile", UNREADABLE, "ab\r\n", "ab\r\n", "Could not open file @", plat::BOX_WARNING, 2, 0},
        lockcase{"folder", FOLDER, "", "", "Could not open file @", plat::BOX_WARNING, 2},
        // Its folder would let the copy take its place: the file's own permission decides.
        lockcase{"readonlyfile", READONLYFILE, "ab\r\n", "ab\r\n", WRITEFAILED, plat::BOX_WARNING, 2, 0444},
        lockcase{"readonlyfolder", READONLYFOLDER, "ab\r\n", "ab\r\n", WRITEFAILED, plat::BOX_WARNING, 2},
        lockcase{"writefailure", SIZELIMIT, kebfile(false), kebfile(false), WRITEFAILED, plat::BOX_WARNING, 2},
        lockcase{"leftoverfolder", LEFTOVERFOLDER, "ab\r\n", "ab\r\n", WRITEFAILED, plat::BOX_WARNING, 2}),
    [](const ::testing::TestParamInfo<lockcase>& info) { return info.param.name; });

// Two runs give the file back byte for byte, in CR LF form.
TEST(togglingtwice, givesthefilebackwithcrlfends) {
    char pattern[] = "/tmp/keblocker-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string file = folder + "/twice.keb";
    writebytes(file, "0101\n0202\r\n\n0303");
    for (int run = 0; run < 2; ++run) {
        hl::answerrequest(plat::gamepath(file));
        hl::answerbox(1);
        EXPECT_EQ(keblocker::lockmain(), 0);
    }
    EXPECT_EQ(readbytes(file), "0101\r\n0202\r\n\r\n0303\r\n");
    ASSERT_EQ(hl::boxes().size(), 4u);
    EXPECT_EQ(hl::boxes()[1].text, "Locked for playing");
    EXPECT_EQ(hl::boxes()[3].text, "Unlocked for editing");
    fs::remove_all(folder);
}

// A read that ends before the size the file had when it was opened (a disk
// failing part-way, a file cut short meanwhile) must not pass for the end of
// the file. A system attribute file reports a page's size but reads as a few
// bytes: the chosen name links to one, and the link stays as it was.
TEST(togglingashortread, warnsandleavesthefileasitwas) {
    std::string attribute;
    for (const char* candidate : {"/sys/devices/system/cpu/online", "/sys/devices/system/cpu/possible"}) {
        struct stat st {};
        const std::size_t readable = readbytes(candidate).size();
        if (stat(candidate, &st) == 0 && S_ISREG(st.st_mode) && readable > 0 &&
            static_cast<std::size_t>(st.st_size) > readable) {
            attribute = candidate;
            break;
        }
    }
    if (attribute.empty()) GTEST_SKIP() << "no system file that reads shorter than its size";
    char pattern[] = "/tmp/keblocker-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string file = folder + "/short.keb";
    fs::create_symlink(attribute, file);
    hl::answerrequest(plat::gamepath(file));
    hl::answerbox(1);
    EXPECT_EQ(keblocker::lockmain(), keblocker::EXIT_WARNED);
    ASSERT_EQ(hl::boxes().size(), 2u);
    EXPECT_EQ(hl::boxes()[1].kind, "notify");
    EXPECT_EQ(hl::boxes()[1].text, "Can not write file " + file + "$$$");
    EXPECT_EQ(hl::boxes()[1].icon, plat::BOX_WARNING);
    std::error_code error;
    EXPECT_EQ(fs::read_symlink(file, error).string(), attribute) << "the link was replaced";
    EXPECT_FALSE(fs::exists(file + "$$$"));
    fs::remove_all(folder);
}

// A name with a backslash in it is refused: made a game path, it would name
// x.keb in the folder sub, which the tool must not toggle instead.
TEST(togglingarefusedname, warnsandtouchesneitherfile) {
    char pattern[] = "/tmp/keblocker-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    fs::create_directory(folder + "/sub");
    const std::string victim = folder + "/sub/x.keb";
    const std::string chosen = folder + "/sub\\x.keb";
    writebytes(victim, kebfile(false));
    writebytes(chosen, kebfile(false));
    hl::answersystempath(chosen);
    hl::answerbox(1);
    EXPECT_EQ(keblocker::lockmain(), keblocker::EXIT_WARNED);
    EXPECT_EQ(readbytes(victim), kebfile(false));
    EXPECT_EQ(readbytes(chosen), kebfile(false));
    ASSERT_EQ(hl::boxes().size(), 2u);
    EXPECT_EQ(hl::boxes()[1].kind, "notify");
    EXPECT_EQ(hl::boxes()[1].icon, plat::BOX_WARNING);
    EXPECT_EQ(hl::boxes()[1].text,
              "Can not use the name " + chosen + ": a backslash in a file or folder name is not supported");
    fs::remove_all(folder);
}

// A German player's names: the file keeps its UTF-8 name and is toggled, and
// a message names it as typed, in the game's characters, which the boxes
// show as UTF-8 again.
TEST(togglingagermanname, keepsthenameandshowsitastyped) {
    char pattern[] = "/tmp/keblocker-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string file = folder + "/Pr\xC3\xBC" "fung.keb";  // Prüfung.keb
    const std::string missing = folder + "/\xC3\xA4\xC3\xB6\xC3\xBC.keb";  // äöü.keb
    const std::string shownfolder = folder;                         // ASCII: shows as it is
    writebytes(file, kebfile(false));
    fs::create_directory(file + "$$$");  // the copy cannot be made at first

    hl::answersystempath(file);
    hl::answerbox(1);
    EXPECT_EQ(keblocker::lockmain(), keblocker::EXIT_WARNED);
    fs::remove(file + "$$$");
    hl::answersystempath(missing);
    hl::answerbox(1);
    EXPECT_EQ(keblocker::lockmain(), keblocker::EXIT_WARNED);
    hl::answersystempath(file);
    hl::answerbox(1);
    EXPECT_EQ(keblocker::lockmain(), keblocker::EXIT_DONE);

    EXPECT_EQ(readbytes(file), kebfile(true));
    EXPECT_FALSE(fs::exists(missing));
    const auto& boxes = hl::boxes();
    ASSERT_EQ(boxes.size(), 6u);
    EXPECT_EQ(boxes[1].text, "Can not write file " + shownfolder + "/Pr\xFC" "fung.keb$$$");
    EXPECT_EQ(boxes[3].text, "Could not open file " + shownfolder + "/\xE4\xF6\xFC.keb");
    EXPECT_EQ(boxes[5].text, "Locked for playing");
    EXPECT_EQ(plat::utf8oftext(boxes[3].text), "Could not open file " + missing);
    fs::remove_all(folder);
}

// Root toggling another user's file leaves it that user's; run by that user
// the same file, made read-only, stays as it was.
TEST(togglinganotherusersfile, keepsitsownerandrespectsitspermissions) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    char pattern[] = "/tmp/keblocker-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    const std::string file = folder + "/theirs.keb";
    writebytes(file, kebfile(false));
    const testuser::ids nobody = testuser::nobody();
    ASSERT_EQ(chown(file.c_str(), nobody.uid, nobody.gid), 0);
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    hl::answerrequest(plat::gamepath(file));
    hl::answerbox(1);
    EXPECT_EQ(keblocker::lockmain(), keblocker::EXIT_DONE);
    EXPECT_EQ(readbytes(file), kebfile(true));
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, nobody.uid);
    EXPECT_EQ(st.st_gid, nobody.gid);
    EXPECT_EQ(st.st_mode & 07777, 0644u);

    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    hl::answerrequest(plat::gamepath(file));
    hl::answerbox(1);
    const int code = testuser::asordinaryuser([] { return keblocker::lockmain(); });
    EXPECT_EQ(code, keblocker::EXIT_WARNED);
    EXPECT_EQ(readbytes(file), kebfile(true));
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_FALSE(fs::exists(file + "$$$"));
    fs::remove_all(folder);
}

TEST(ensuretrailingchar, addsthecharacteronlywhereitismissing) {
    struct row {
        const char* text;
        int c;
        const char* expected;
    };
    const row rows[] = {{"", '\\', ""},
                        {"\\tmp\\levels", '\\', "\\tmp\\levels\\"},
                        {"\\tmp\\levels\\", '\\', "\\tmp\\levels\\"},
                        {"a\xFF", 255, "a\xFF"},
                        {"a", 255, "a\xFF"}};
    for (const row& r : rows) EXPECT_EQ(keblocker::ensuretrailingchar(r.text, r.c), r.expected) << r.text;
}

}  // namespace
