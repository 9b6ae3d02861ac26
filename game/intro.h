// The title screen.
#pragma once

#include <string>
#include <vector>

class tintro {
public:
    std::vector<std::string> lines;  // the title text, one entry per line; set by the language
};

extern tintro intro;
