// Pixel operations on the first frame of images in memory (R, G, B, A bytes,
// rows of width * 4 bytes, top row first), the int-array channel functions
// they are built from, and straight lines on the current drawing target.
#pragma once

#include <cstdint>

#include "platform/draw.h"

// ---- channel functions on n entries of an int array from index start.
// Every one handles at least one entry.
void vecdivide(int* values, int divisor, int n, int start);  // truncating toward zero
int vecmax(const int* values, int n, int start);
void vecaddscalar(int* values, int k, int n, int start);
void vecadd(int* dest, const int* src, int n, int deststart, int srcstart);
void vecmultiply(int* values, int k, int n, int start);      // keeps the low 32 bits
void vecshiftleft(int* values, int s, int n, int start);     // by s AND 31
void vecshiftright(int* values, int s, int n, int start);    // logical, by s AND 31

// ---- single pixels of a frame's pixel buffer (width pixels per row).
// Channel position pos: 0 R, 1 G, 2 B, 3 A; pos + n is at most 4.
void readpixelbytes(int* values, const std::uint8_t* pixels, int width, int x, int y, int n, int pos);
void writepixelbytes(std::uint8_t* pixels, int width, int x, int y, const int* values, int n, int pos);

// ---- whole images (frame 0). Writing functions lock the destination and
// release it at the end, so the new pixels show at its next draw.
void fillimage(const plat::imageref& img, const int* values, int n, int pos);
// The common rectangle: min(dest width - dx, src width - sx) by
// min(dest height - dy, src height - sy), source (sx, sy) onto dest (dx, dy).
void copyimagebytes(const plat::imageref& dest, const plat::imageref& src, int dx, int dy, int sx, int sy, int n,
                    int pos);
// Composites src over dest on the common rectangle with an integer formula.
void blendimage(const plat::imageref& dest, const plat::imageref& src, int dx, int dy, int sx, int sy);
// colour (3 ints) := the alpha-weighted mean colour of the visible pixels,
// its first channels entries then raised alike until the largest is 255.
void averagecolour(int* colour, const plat::imageref& img, int channels);

// ---- lines in the drawing layer's current colour, alpha, width and scale.
void drawhline(int x, int y, int len);  // (x, y) to (x + len, y), end point included
void drawvline(int x, int y, int len);  // (x, y) to (x, y + len), end point included
// The outline of the w x h rectangle at (x, y); the corner (x + w - 1, y + h - 1) stays unplotted.
void drawframe(int x, int y, int w, int h);
