// The canvas that fills the main window's client area, its drawing surface,
// and the frame pacing of the main loop.
#pragma once

#include "appwindow.h"

class tcanvasview {
public:
    plat::gadget* gadget = nullptr;
    int width = 0;    // of the drawing surface, in pixels
    int height = 0;
    int centrex = 0;  // width / 2, rounded down
    int centrey = 0;
    int lastframe = 0;  // frame number of the last paint that frameevent ordered

    // Makes the canvas the drawing target (alpha blending, whole-surface
    // viewport) and refreshes the size fields.
    int select();
    // Changes the window's remembered outer size so that, once applied, the
    // canvas measures w x h. The fields here stay until the next select.
    int fitwindow(int w, int h, tappwindow& window);
    // Classifies the current event for the main loop: 0x2002 paint now (at most
    // one per new frame of frametimer at the rate fps, or the canvas's own paint
    // event), 0x4002 a window was resized (fields already refreshed), the id of
    // any other event of the canvas, else 0.
    int frameevent(int fps);
};

// Creates the canvas with its surface, anchors it to the parent's edges it
// touches and selects it.
tcanvasview createcanvasview(int x, int y, int w, int h, plat::gadget* parent, int style);
