// Images and the 2D drawing layer.
//
// Drawing goes into the back buffer of the current target surface (a canvas's,
// made current by plat::setgraphics in gui.h, or any surface made with
// createsurface). The drawing state (colour, alpha, blend, scale, line width,
// viewport) stays as last set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// ---------------------------------------------------------------- images

enum : int {
    IMG_FILTERED = 1,  // bilinear filtering when scaled or at fractional positions
    IMG_MASKED = 2,    // a picture without alpha: black becomes transparent
    IMG_DEFAULT = -1,  // the default flags: masked and filtered
};

struct image;  // frames of RGBA pixels, a handle point, flags
using imageref = std::shared_ptr<image>;

// Registers bytes compiled into the program under a name; loadimage(name)
// then finds them before it looks on disk.
void registerembedded(const std::string& name, const std::uint8_t* data, std::size_t size);

// Loads a PNG (game path or embedded name). Null when it cannot be loaded.
imageref loadimage(const std::string& path, int flags = IMG_DEFAULT);
// Loads a PNG cut into count frames of cellw x cellh, left to right, from the left edge.
imageref loadanimimage(const std::string& path, int cellw, int cellh, int first, int count,
                       int flags = IMG_DEFAULT);
// Decodes a PNG held in memory (no file involved). Null when it does not decode.
imageref decodepng(const std::uint8_t* data, std::size_t size, int flags = IMG_DEFAULT);
// A new transparent image of w x h with the given frames. Null when a size is
// below 1 or the image would be absurdly large (over 16384 pixels a side or
// 16M pixels in all); loading refuses such pictures too.
imageref createimage(int w, int h, int frames = 1, int flags = IMG_DEFAULT);

int imagewidth(const imageref& img);
int imageheight(const imageref& img);
int imageframes(const imageref& img);
void setimagehandle(const imageref& img, float x, float y);
float imagehandlex(const imageref& img);
float imagehandley(const imageref& img);

// Frame pixels as R, G, B, A bytes, rows of exactly width * 4 bytes, top row first.
// Locking gives the pixels for reading and writing; unlocking makes written
// pixels show at the next draw.
std::uint8_t* lockimage(const imageref& img, int frame = 0);
void unlockimage(const imageref& img, int frame = 0);
// Read-only access to the pixels of a frame (no lock needed).
const std::uint8_t* imagepixels(const imageref& img, int frame = 0);

// Saves frame 0 as an 8-bit RGBA PNG with a zlib compression level 0..9.
// Written atomically: a failure leaves no partial file. False on failure.
bool saveimagepng(const imageref& img, const std::string& path, int compression);
// Encodes RGBA rows as PNG bytes (for tools and tests).
bool encodepng(const std::uint8_t* rgba, int w, int h, int compression, std::vector<std::uint8_t>& out);

// ---------------------------------------------------------------- surfaces

struct surface;  // a back buffer of w x h pixels

surface* createsurface(int w, int h);
void resizesurface(surface* s, int w, int h);  // the contents are not kept
void freesurface(surface* s);
// Makes the surface the current drawing target (null: none).
void settarget(surface* s);
surface* currenttarget();
int graphicswidth();   // of the current target; 0 without one
int graphicsheight();
// The back buffer's pixels, premultiplied B, G, R, A in native 32-bit words
// (Cairo's ARGB32), stride from surfacestride. For the backends and tests.
const std::uint8_t* surfacedata(const surface* s);
int surfacestride(const surface* s);
int surfacewidth(const surface* s);
int surfaceheight(const surface* s);
// Reads pixel (x, y) of the current target as unpremultiplied R, G, B (A is 255
// for everything the game draws on its cleared black buffer).
void readpixel(int x, int y, int& r, int& g, int& b);

// ---------------------------------------------------------------- state

void setcolor(int r, int g, int b);  // clamped to 0..255; multiplies what is drawn
void getcolor(int& r, int& g, int& b);
void setalpha(float a);              // clamped to 0..1; multiplies alpha
float getalpha();
void setblend(int mode);             // 3 = alpha blending (the only mode used)
int getblend();
void setscale(float sx, float sy);   // images scale about their handle
void getscale(float& sx, float& sy);
void setlinewidth(float w);
float getlinewidth();
void setviewport(int x, int y, int w, int h);  // clip rectangle
void setclscolor(int r, int g, int b);

// ---------------------------------------------------------------- drawing

void cls();  // the whole target to the clear colour (black), ignoring the viewport
// Top-left lands at (x - hx * sx, y - hy * sy); tinted by colour, alpha by alpha.
void drawimage(const imageref& img, float x, float y, int frame = 0);
// Without lastpixel the line covers the start up to, not including, the end.
void drawline(float x1, float y1, float x2, float y2, bool lastpixel = true);
void drawrect(float x, float y, float w, float h);  // filled
// count filled rectangles, each given as x, y, w, h: the same pixels as
// drawrect on each, for the price of one call (many small ones add up).
void drawrects(const float* xywh, std::size_t count);
// The built-in font: 8 x 16 pixels per character.
void drawtext(const std::string& text, float x, float y);
int textwidth(const std::string& text);
int textheight(const std::string& text);

// Present: runs the frame hooks, then shows the back buffer through the
// backend's present function. The back buffer keeps the frame.
void flip();
// The backend sets what "show" means (gtk: queue a redraw of the canvas).
using presentfn = void (*)(surface* s);
void setpresenter(presentfn fn);
int presentcount();  // number of presents so far (for tests)

// A copy of the current target's rectangle as a new unmasked, unfiltered image
// with alpha 255 (black where the rectangle leaves the target). Null without a
// target or for a size createimage refuses.
imageref grabimage(int x, int y, int w, int h);

}  // namespace plat
