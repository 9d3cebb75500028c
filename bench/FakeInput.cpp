/*
 * Drives the X server's pointer and keyboard through XTEST. Each sender queues a whole press and
 * release, then flushes without waiting for the target program to react.
 */
#include "FakeInput.h"

#include <X11/extensions/XTest.h>

namespace bench {

bool HasFakeInput(::Display* display) {
    int eventBase, errorBase, major, minor;
    return XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor) != 0;
}

bool ClickIn(::Display* display, Window window, int x, int y) {
    int rootX = 0;
    int rootY = 0;
    Window child;
    if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY,
                               &child))
        return false;
    // Motion takes root coordinates, hence the translation: (10, 20) in a window at (100, 50)
    // becomes (110, 70).
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    return true;
}

bool PressKey(::Display* display, KeySym keysym) {
    // Only the key itself is pressed, with no modifiers.
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0)
        return false;
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
    return true;
}

}  // namespace bench
