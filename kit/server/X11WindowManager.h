// What the window manager of the display's screen offers, and requests to it
// in the ways of ICCCM and EWMH. Every call asks the server, so it is made
// where a round trip does not hold up a frame. Used under the display's lock.
#ifndef KIT_SERVER_X11_WINDOW_MANAGER_H
#define KIT_SERVER_X11_WINDOW_MANAGER_H

#include "server/X11Atoms.h"

#include <X11/Xlib.h>

namespace kit {

struct X11Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where a window of `width` x `height` goes when asked for at (`x`, `y`): as
// near as it can be while all of it lies inside `area` (at the area's top or
// left where it is larger than the area).
void PlaceInside(const X11Area& area, int width, int height, int* x, int* y);

class X11WindowManager {
public:
    X11WindowManager(::Display* display, const X11Atoms& atoms);

    // Whether any window manager runs: one client has redirected the root
    // window's children to itself.
    bool Runs();
    // Whether an EWMH window manager runs and supports `atom`.
    bool Supports(Atom atom);
    // The part of the screen that panels leave to windows on the current
    // desktop, as the window manager says; else the whole screen.
    X11Area WorkArea();

    // Moves `window` to the desktop the user looks at when it is on another.
    void BringToCurrentDesktop(Window window);
    // Asks to activate `window` (raise, restore, focus) for the user's
    // action at `time`.
    void RequestActivation(Window window, Time time);
    // Adds or removes the window's demand for the user's attention.
    void SetDemandsAttention(Window window, bool on);

private:
    // The first CARDINALs of a property, how many it has.
    int ReadCardinals(Window window, Atom property, long* values, int most);
    void SendToRoot(Window window, Atom type, long l0, long l1, long l2);

    ::Display* fDisplay;
    const X11Atoms& fAtoms;
};

}  // namespace kit

#endif
