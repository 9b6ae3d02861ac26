// The keyboard and mouse as a polled state, and a one-line text editor on top.
//
// tinput folds every event into the state (update) and repeats a held key by
// posting synthetic key-down events (keyrepeat); its timing reads the frame
// clock frametime. tlineedit edits a caller-held text from that state.
#pragma once

#include <string>

#include "platform/core.h"

class tinput {
public:
    int mousex = 0, mousey = 0;    // pointer, from the last mouse move
    int mousedx = 0, mousedy = 0;  // change of this event's mouse move
    int wheel = 0;                 // wheel notches of this event
    int doubleclicktime = 180;     // ms within which a second press is a double click
    int buttons = 0;               // held buttons: 1 left, 2 right, 4 middle
    int buttonspressed = 0;        // the button pressed in this event
    int pressbutton = 0;           // the button that began the current press sequence
    int pressstarted = 0;          // that button, only in the event that began the sequence
    int buttonsreleased = 0;       // the button released in this event
    int click = 0;                 // at the release of the last held button: pressbutton
    int doubleclick = 0;           // in the press event of a double click: the held mask
    int dragthreshold = 4;         // pixels from the press point, on either axis, for a drag
    int dragbuttons = 0;           // held mask once a drag has begun
    int pressx = 0, pressy = 0;    // pointer where the press sequence began
    int keydown = 0;               // virtual-key code of this event's key down
    int keyup = 0;                 // virtual-key code of this event's key up
    int keychar = 0;               // character code of this event's key character
    int mods = 0;                  // modifier mask of the current event
    int repeatdelay = 250;         // ms from a key's going down to its first repeat
    int repeatinterval = 30;       // ms between repeats
    int doubleclickdeadline = 0;   // frametime of the last press + doubleclicktime
    int lastpressbuttons = 0;      // held mask after the last press
    int nextrepeat = 0;            // frametime after which the next repeat is due
    int repeatkey = 0;             // the key being repeated; 0 none
    int repeatmods = 0;            // modifiers with which that key went down

    // 1 when the pointer lies in the box (x, y)-(x + w, y + h), edges included.
    int mousein(int x, int y, int w, int h) const;
    // Posts one repeated key-down (from source) when a repeat is due.
    int keyrepeat(const void* source);
    // Folds the current event into the state.
    int update();
};

class tlineedit {
public:
    int cursor = 0;     // insertion position, 0 .. the text's length
    int touched = 0;    // 0 until edited: the first typed character then replaces the text
    int maxlength = 0;  // the longest text typing may produce

    int setmaxlength(int n);
    // Applies the input's key down or character to text: 1 on Enter, -1 on Escape, else 0.
    int edit(std::string& text, const tinput& input);
};
