// The sky behind every screen.
#pragma once

#include <vector>

// One background star.
class tstar {
public:
    float x = 0;
    float y = 0;
    float speed = 0;
};

extern std::vector<tstar> starfield;

// starfield := n newly placed stars; none for n <= 0.
int makestars(int n);
