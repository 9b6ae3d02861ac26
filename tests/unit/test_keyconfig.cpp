// The key names and labels of the key-assignment screen in a language, and
// what a change of language does to an entry in progress.
#include <gtest/gtest.h>

#include <string>

#include "game.h"
#include "keyconfig.h"
#include "texts.h"

namespace {

// Every test sets all six texts in the shared texts table first, so no test depends on what an
// earlier one left there.
void settexts(const std::string& left, const std::string& right, const std::string& up, const std::string& down,
              const std::string& cursor, const std::string& pad) {
    texts[TEXT_KEYLEFT] = left;
    texts[TEXT_KEYRIGHT] = right;
    texts[TEXT_KEYUP] = up;
    texts[TEXT_KEYDOWN] = down;
    texts[TEXT_CURSORKEYS] = cursor;
    texts[TEXT_KEYPAD] = pad;
}

// A key code and the name keyname must give for it; an empty name means the code has none.
struct namecase {
    int code;
    const char* name;
};

}  // namespace

TEST(keyconfignames, followthelanguageexceptletters) {
    settexts("Links", "Rechts", "Hoch", "Runter", "Pfeil", "Block");
    tkeyconfig k;
    k.updatetexts();
    // The codes sit at and just outside each named range (arrows 37 to 40, letters 65 to 90,
    // keypad 96 to 105), plus negative codes and codes above 255.
    const namecase cases[] = {
        {37, "Pfeil(Links)"}, {38, "Pfeil(Hoch)"}, {39, "Pfeil(Rechts)"}, {40, "Pfeil(Runter)"},
        {65, "A"},            {77, "M"},           {90, "Z"},             {96, "Block 0"},
        {101, "Block 5"},     {105, "Block 9"},    {0, ""},               {36, ""},
        {41, ""},             {48, ""},            {57, ""},              {64, ""},
        {91, ""},             {95, ""},            {106, ""},             {13, ""},
        {32, ""},             {255, ""},           {-1, ""},              {256, ""},
        {300, ""},
    };
    for (const namecase& c : cases) EXPECT_EQ(k.keyname(c.code), c.name) << "code " << c.code;
    // Each label is a direction text followed by a colon, in the order left, right, up, down.
    EXPECT_EQ(k.labels[0], "Links:");
    EXPECT_EQ(k.labels[1], "Rechts:");
    EXPECT_EQ(k.labels[2], "Hoch:");
    EXPECT_EQ(k.labels[3], "Runter:");
}

TEST(keyconfignames, withoutalanguagearebareyetassignable) {
    settexts("", "", "", "", "", "");
    tkeyconfig k;
    EXPECT_EQ(k.keyname(37), "") << "before any language only the letters have names";
    EXPECT_EQ(k.keyname(65), "A");
    k.updatetexts();
    // Even with empty texts the arrow name keeps its parentheses and the keypad name keeps its
    // space.
    EXPECT_EQ(k.keyname(37), "()");
    EXPECT_EQ(k.keyname(96), " 0");
    EXPECT_EQ(k.labels[0], ":");
}

TEST(keyconfignames, alanguagechangemidentrykeepsthecountbutnotthekeys) {
    settexts("L", "R", "U", "D", "C", "P");
    const int assigned[4] = {37, 39, 38, 40};
    for (int i = 0; i < 4; ++i) keys[i] = assigned[i];
    tkeyconfig k;
    // After start, entered and count are set directly to stand for two keys already pressed.
    k.start();
    k.entered[0] = 65;
    k.entered[1] = 68;
    k.count = 2;
    // The string is split after each escape so that "che" is not read as more hex digits of
    // "\xE8".
    settexts("Gauche", "Droite", "Haut", "Bas", "Fl\xE8" "che", "Pav\xE9");
    k.updatetexts();
    EXPECT_EQ(k.count, 2);
    // The language change puts the keys from keys back into entered, while count keeps its value
    // of 2.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(k.entered[i], assigned[i]) << "movement " << i;
    EXPECT_EQ(k.keyname(37), "Fl\xE8" "che(Gauche)");
}
