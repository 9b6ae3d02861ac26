// A proportional bitmap font of up to 256 glyphs, one per character code,
// cut at load time out of a picture of the character set with the help of a
// map picture of the same size that marks each glyph's cell in colour.
#pragma once

#include <array>
#include <string>

#include "platform/draw.h"

class tbitmapfont {
public:
    std::array<plat::imageref, 256> glyphs;  // null where a code has no glyph
    std::array<int, 256> tops{};             // rows between a cell's top and its glyph image's top
    int spacing = 0;                         // added after each glyph's width; may be negative
    int maxwidth = 0;                        // widest cell of the last load (+2 once outlined)
    int maxheight = 0;                       // tallest cell of the last load (+2 once outlined)

    // Reads base + " d.png" (the map) and base + ".png" (the glyphs), base
    // being path without its extension, and cuts the glyphs. 1 when both
    // pictures were read; 0 (and the font unchanged) when either is missing.
    int load(const std::string& path, int spacing);
    // Gives every glyph a one-pixel outline in the n channels from pos of
    // colour; every glyph grows by 2 and the spacing shrinks by 2.
    void addoutline(const int* colour, int n, int pos);
    int textwidth(const std::string& text) const;
    void draw(const std::string& text, int x, int y) const;
    // Sets the drawing scale to (sx, sy) and leaves it so.
    void drawscaled(const std::string& text, float x, int y, float sx, float sy) const;
};
