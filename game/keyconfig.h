// The key-assignment screen.
#pragma once

class tkeyconfig {
public:
    // Rebuilds the language-dependent key names and labels; the screen has
    // none to rebuild yet.
    void updatetexts() {}
};

extern tkeyconfig keyconfig;
