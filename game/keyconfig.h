// The key-assignment screen: the four movement keys, with the keys assigned
// now, and an entry of four new keys in the order left, right, up, down. The
// fourth key replaces all four at once; leaving earlier keeps the old keys.
#pragma once

#include <array>
#include <string>

// Keys are virtual-key codes; only codes below this have a name.
constexpr int keycodecount = 256;

class tkeyconfig {
public:
    // The name of each key code; an empty name marks a key that cannot be assigned.
    std::array<std::string, keycodecount> keynames;
    std::array<int, 4> entered{};  // the keys entered so far: left, right, up, down
    int count = 0;                 // keys entered in this entry; 4 once it is complete
    std::array<std::string, 4> labels;  // the row labels
    int labelwidth = 0;            // the label column: widest label plus the font's widest cell
    int namewidth = 0;             // a key-name column: widest name plus the font's widest cell

    tkeyconfig();

    // Names, labels and widths in the current language. An entry in progress
    // keeps its count, but its keys so far become the assigned ones again.
    void updatetexts();
    // A new entry: nothing entered, every entered key the assigned one.
    void start();
    void draw() const;
    void handleinput();

    // The name of a key code; empty for a code without a name or outside the table.
    const std::string& keyname(int code) const;
};

extern tkeyconfig keyconfig;
