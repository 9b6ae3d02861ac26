// The language file's reader on texts in memory, and the shipped file read
// by it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app.h"
#include "language.h"
#include "menus.h"
#include "platform/gui.h"
#include "platform/headless.h"

namespace {

// A section with the given title block and n numbered data lines after it.
std::string section(const std::string& header, const std::string& title, int n) {
    // The title block comes with its own line breaks and its closing "." line, and only the header
    // gets an added "\n". With n = 65 the data lines are exactly enough for all labels and texts
    // as the tests below read them.
    std::string s = header + "\n" + title;
    for (int i = 0; i < n; ++i) s += "line " + std::to_string(i) + "\n";
    return s;
}

// Wraps the text in a memory stream, so the reader sees it as it would see a file.
std::vector<std::string> names(const std::string& text) {
    plat::memstream s(text.data(), text.size());
    return listlanguages(s);
}

// Passes the reader's result straight through: 1 for a section read and 0 for one refused.
int read(const std::string& text, int index, tsection& out) {
    plat::memstream s(text.data(), text.size());
    return readsection(s, index, out);
}

std::string shippedfile() {
    // VB_SOURCE_DIR comes from the build. The file is opened in binary mode, so "\r\n" line ends
    // reach the reader unchanged. A missing file yields an empty string, which the first shipped
    // test rejects.
    std::ifstream in(std::string(VB_SOURCE_DIR) + "/runtime/vaxobrisko.lng", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// A header is a "!" with nothing but spaces before it. Any other character before it, a tab
// included, makes an ordinary line, and the free function and the language object's method must
// agree on every case.
TEST(language, headerlines) {
    struct {
        std::string line;
        int header;
    } cases[] = {
        {"!Deutsch", 1}, {"   !English  ", 1}, {"!", 1},  {"  !  ", 1}, {"", 0},
        {"   ", 0},      {"Deutsch!", 0},       {"\t!x", 0}, {";!x", 0},  {".", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isheaderline(c.line), c.header) << "'" << c.line << "'";
        EXPECT_EQ(language.isheader(c.line), c.header) << "'" << c.line << "'";
    }
}

TEST(language, thelanguagesarethenamesafterthebang) {
    EXPECT_EQ(names("no header here\n; nor here\n"), std::vector<std::string>{});
    // A lone "!" still names a language, with an empty name; the "\r" of a "\r\n" line end is
    // dropped, but trailing spaces stay.
    EXPECT_EQ(names("!"), std::vector<std::string>{""});
    // Spaces behind the name stay; lines before the first header do not count;
    // every header counts, wherever it stands.
    EXPECT_EQ(names("preface\n  !Deutsch \r\ntitle\n.\n!English\nlabel\n !Third"),
              (std::vector<std::string>{"Deutsch ", "English", "Third"}));
    std::string many;
    // Ten headers more than maxlanguages: the list stops at the cap and keeps the first ones in
    // file order.
    for (int i = 0; i < maxlanguages + 10; ++i) many += "!L" + std::to_string(i) + "\n";
    const std::vector<std::string> listed = names(many);
    ASSERT_EQ(listed.size(), static_cast<std::size_t>(maxlanguages));
    EXPECT_EQ(listed.back(), "L" + std::to_string(maxlanguages - 1));
}

TEST(language, thetitleblocktakeslinesasread) {
    // In the title block only a line starting with ";" at column 0 is dropped. Empty lines, and
    // lines whose ";" or "." comes after spaces, are kept as read, and only a "." at column 0
    // closes the block.
    const std::string file = section("!A", ";comment\n\n ;not a comment\n .\n  spaced  \n.\n", 65);
    tsection s;
    ASSERT_EQ(read(file, 0, s), 1);
    EXPECT_EQ(s.lines, (std::vector<std::string>{"", " ;not a comment", " .", "  spaced  "}));
    EXPECT_EQ(s.labels[0], "line 0");
    EXPECT_EQ(s.labels[labelcount - 1], "line 27");
    EXPECT_EQ(s.texts[0], "line 28");
    EXPECT_EQ(s.texts[textcount - 1], "line 64");
}

TEST(language, labelsandtextsaredatalines) {
    // Among the data lines, an empty line and a ";" after leading spaces are skipped, unlike in
    // the title block, but a line of spaces counts as data.
    const std::string file = "!A\n.\n   ; a comment\n\n   word\n  \n!B\n";
    tsection s;
    ASSERT_EQ(read(file, 0, s), 1);
    EXPECT_TRUE(s.lines.empty());
    EXPECT_EQ(s.labels[0], "   word");  // leading spaces kept
    EXPECT_EQ(s.labels[1], "  ");       // spaces only: a data line
    // A short section runs on into the next header; past the end all is empty.
    EXPECT_EQ(s.labels[2], "!B");
    EXPECT_EQ(s.labels[3], "");
    EXPECT_EQ(s.texts[textcount - 1], "");
}

TEST(language, sectionsarefoundbytheirheaderindex) {
    // The second header has leading spaces, which still make it a header, and index 1 picks it.
    const std::string file = section("!A", "a\n.\n", 65) + section("  !B", "b\n.\n", 65);
    tsection s;
    ASSERT_EQ(read(file, 1, s), 1);
    EXPECT_EQ(s.lines, std::vector<std::string>{"b"});
    EXPECT_EQ(s.labels[0], "line 0");
    // Headers past the listed languages still count when a section is sought.
    std::string many;
    // Each "!L" header is followed by its own index as the title line, so the title shows which
    // section was read.
    for (int i = 0; i < maxlanguages + 5; ++i) many += "!L\n" + std::to_string(i) + "\n.\n";
    // Index maxlanguages + 4 lies past the cap of the listing but can still be read.
    ASSERT_EQ(read(many, maxlanguages + 4, s), 1);
    EXPECT_EQ(s.lines, std::vector<std::string>{std::to_string(maxlanguages + 4)});
}

TEST(language, abrokensectionisrefused) {
    struct {
        std::string file;
        int index;
    } cases[] = {
        {"", 0},
        {"no header\n.\n", 0},
        {"!", 0},                       // a lone "!": a language, but no "." line
        {"!A\ntitle\n", 0},             // the title block never closed
        {"!A\n.\n!B\ntitle", 1},
        {section("!A", ".\n", 65), 1},  // no such header
        {"!A\n. \n", 0},                // "." with a space does not close the block
    };
    // A refused read returns 0 when there is no header, no header at that index, or no title line
    // that is exactly ".".
    for (const auto& c : cases) {
        tsection s;
        EXPECT_EQ(read(c.file, c.index, s), 0) << c.file;
    }
}

TEST(language, linebreaksonlyinthetextsofmessageboxes) {
    // The title "x~ny" must come back unchanged, and every label must keep its "~n".
    std::string file = "!A\nx~ny\n.\n";
    for (int i = 0; i < labelcount; ++i) file += "label~n" + std::to_string(i) + "\n";
    for (int i = 0; i < textcount; ++i) file += "a~nb~n" + std::to_string(i) + "\n";
    tsection s;
    ASSERT_EQ(read(file, 0, s), 1);
    EXPECT_EQ(s.lines[0], "x~ny");
    for (const std::string& label : s.labels) EXPECT_NE(label.find("~n"), std::string::npos) << label;
    // Only these text indices turn each "~n" into a line break; every other text keeps the two
    // characters as they are.
    const std::vector<int> boxes = {8, 20, 22, 24, 26, 27, 28};
    for (int i = 0; i < textcount; ++i) {
        const bool box = std::find(boxes.begin(), boxes.end(), i) != boxes.end();
        EXPECT_EQ(s.texts[static_cast<std::size_t>(i)], box ? "a\nb\n" + std::to_string(i) : "a~nb~n" + std::to_string(i))
            << i;
    }
}

// The menus as built, read back from the headless menu bar.
class shippedlanguage : public ::testing::Test {
protected:
    // The menu records, captured once per test after the main menu is built.
    std::vector<plat::headless::menurecord> built;

    void SetUp() override {
        // Clearing the headless state first keeps the menus of earlier tests out of the record.
        plat::headless::reset();
        mainwindow.gadget = plat::createwindow("menus", 0, 0, 800, 600, nullptr, 71);
        createmainmenu();
        built = plat::headless::menus();
    }

    // A tag with no built item yields "?", which then shows up in the failure message.
    std::string builtlabel(int tag) const {
        for (const auto& m : built)
            if (m.tag == tag) return m.text;
        return "?";
    }
};

TEST_F(shippedlanguage, germanfirstenglishsecond) {
    const std::string file = shippedfile();
    ASSERT_FALSE(file.empty());
    // The shipped file holds exactly these two languages, in this order.
    EXPECT_EQ(names(file), (std::vector<std::string>{"Deutsch", "English"}));
    tsection german, english;
    ASSERT_EQ(read(file, 0, german), 1);
    ASSERT_EQ(read(file, 1, english), 1);
    // The English labels must differ from the German ones, and each German label must equal the
    // built menu text of the tag that labeltags gives for its index.
    EXPECT_NE(english.labels, german.labels);
    for (int k = 0; k < labelcount; ++k) {
        const int tag = labeltags[static_cast<std::size_t>(k)];
        EXPECT_EQ(german.labels[static_cast<std::size_t>(k)], builtlabel(tag)) << tag;
    }
}

TEST_F(shippedlanguage, everylinemeetsthefileandscreenrules) {
    const std::string file = shippedfile();
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        tsection s;
        ASSERT_EQ(read(file, index, s), 1);
        ASSERT_FALSE(s.lines.empty());
        std::vector<std::string> all = s.lines;
        all.insert(all.end(), s.labels.begin(), s.labels.end());
        all.insert(all.end(), s.texts.begin(), s.texts.end());
        // Every title line, label and text must be nonempty and not all spaces. Its first nonspace
        // character must be neither "!" nor ";", which the reader treats as a header or a comment,
        // and no line may still hold "~n" after reading.
        for (const std::string& line : all) {
            EXPECT_FALSE(line.empty());
            const std::size_t first = line.find_first_not_of(' ');
            ASSERT_NE(first, std::string::npos) << "'" << line << "'";
            EXPECT_NE(line[first], '!') << line;
            EXPECT_NE(line[first], ';') << line;
            EXPECT_EQ(line.find("~n"), std::string::npos) << line;
        }
        // What the font draws: its codes, and line breaks only in boxes.
        std::vector<std::string> screen = s.lines;
        // These texts and the title lines must hold only printable ASCII or bytes of 160 and
        // above. The message-box texts, which hold "\n" after reading, are not in the list.
        for (int t : {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 23, 25, 29, 30, 31, 32, 33, 34, 35, 36})
            screen.push_back(s.texts[static_cast<std::size_t>(t)]);
        for (const std::string& line : screen)
            for (unsigned char c : line) EXPECT_TRUE((c >= 32 && c <= 126) || c >= 160) << line;
        // Texts 1 and 3 must contain ":keb;", texts 5 and 7 must contain ":lvl;", and all four
        // must end in ":*".
        for (int t : {1, 3, 5, 7}) {
            const std::string& filter = s.texts[static_cast<std::size_t>(t)];
            const std::string ext = t < 4 ? ":keb;" : ":lvl;";
            EXPECT_NE(filter.find(ext), std::string::npos) << filter;
            EXPECT_EQ(filter.substr(filter.size() - 2), ":*") << filter;
        }
        // The statistics text must contain each placeholder from %0 to %5, and the lap text must
        // contain %1.
        for (const char* mark : {"%0", "%1", "%2", "%3", "%4", "%5"})
            EXPECT_NE(s.texts[TEXT_STATISTICS].find(mark), std::string::npos) << mark;
        EXPECT_NE(s.texts[TEXT_LAP].find("%1"), std::string::npos);
        // Each of these texts must end in a space.
        for (int t : {TEXT_SCORE, TEXT_LEVEL, TEXT_TIME, TEXT_LASTSCORE, TEXT_CURSORKEYS})
            EXPECT_EQ(s.texts[static_cast<std::size_t>(t)].back(), ' ') << t;
    }
}
