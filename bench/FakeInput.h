// Input as if from the user's own mouse, through the XTEST extension: the
// server takes it like real input, with no tool started for it.
#ifndef BENCH_FAKE_INPUT_H
#define BENCH_FAKE_INPUT_H

#include <X11/Xlib.h>

namespace bench {

// Whether the server offers XTEST.
bool HasFakeInput(::Display* display);

// Moves the pointer to (x, y) of `window`'s content and clicks the left
// button there. False when the window is gone.
bool ClickIn(::Display* display, Window window, int x, int y);

// Presses and releases the key of `keysym`. False when the keyboard has no
// such key.
bool PressKey(::Display* display, KeySym keysym);

}  // namespace bench

#endif
