// Drives a shown window on the offscreen display as a user would, and reads
// back what it shows.
//
// Input goes in at window coordinates through the display, exactly as real
// input would. Each input call then waits (Sync) until the window has handled
// it and presented what it painted, so the next line of a test sees the
// result. Every wait is bounded; a call returns false when the bound passed or
// the window has gone.
#ifndef KIT_TEST_WINDOW_DRIVER_H
#define KIT_TEST_WINDOW_DRIVER_H

#include "Timeouts.h"

#include <InterfaceDefs.h>
#include <Window.h>

#include "server/OffscreenDisplay.h"

#include <optional>
#include <string>

namespace kit::test {

// The offscreen display in use (null when another one is).
OffscreenDisplay* Offscreen();

// The window's id on the offscreen display, or -1 when it is not shown there.
// The display knows a window by what a user sees of it, its title and its
// frame: two shown windows alike in both cannot be told apart and give -1.
display_window_id DisplayIdOf(const BWindow* window);

// The application's window with that title, or null.
BWindow* FindWindow(const std::string& title);
// Waits until a window with that title is shown, and returns it (null at the
// timeout).
BWindow* WaitForWindow(const std::string& title, Timeout timeout = kWait);

class WindowDriver {
public:
    // The window must have been shown.
    explicit WindowDriver(BWindow* window);

    BWindow* Window() const { return fWindow; }
    display_window_id Id() const { return fId; }
    // How the display sees the window (title, position, size, flags, shown).
    std::optional<OffscreenDisplay::WindowInfo> Info() const;

    // Waits until the window has handled everything posted to it so far, and
    // what that posted in turn, and presented what it painted.
    bool Sync(Timeout timeout = kWait);

    bool MouseDown(BPoint where, uint32 buttons = B_PRIMARY_MOUSE_BUTTON, int32 clicks = 1);
    // `buttons`: those still held after the release.
    bool MouseUp(BPoint where, uint32 buttons = 0);
    bool MouseMove(BPoint where, uint32 buttons = 0);
    // A press and a release at the same place.
    bool Click(BPoint where, uint32 buttons = B_PRIMARY_MOUSE_BUTTON, int32 clicks = 1);
    // A click whose release is not waited for: for a button that opens an
    // alert, which holds the window's thread until it is dismissed.
    bool ClickWithoutWaiting(BPoint where);
    // A key press that is not waited for: for a key that closes the window.
    bool KeyDownWithoutWaiting(const std::string& bytes, uint32 modifiers = 0);
    // deltaY > 0 scrolls down, in lines.
    bool Wheel(BPoint where, float deltaY);
    bool KeyDown(const std::string& bytes, uint32 modifiers = 0);
    bool KeyUp(const std::string& bytes, uint32 modifiers = 0);
    // A press and a release of one key.
    bool Key(const std::string& bytes, uint32 modifiers = 0);
    bool Tab(bool shift = false);
    // Any input, as the display would report it; waits until it is handled.
    bool Inject(const InputEvent& event) { return _Inject(event); }
    // The window manager's close box. Does not wait: the window may go.
    bool Close();

    // A pixel of what the display shows now.
    std::optional<rgb_color> Pixel(int32 x, int32 y) const;
    bool WritePng(const std::string& path) const;

private:
    bool _Inject(const InputEvent& event, bool sync = true);

    BWindow* fWindow;
    OffscreenDisplay* fDisplay;
    display_window_id fId;
};

}  // namespace kit::test

#endif
