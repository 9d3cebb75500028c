// The display: where windows appear and where input comes from.
//
// One small interface with three backends: Wayland and X11 for a real screen
// and an offscreen one for tests. Every backend has the same lifecycle:
//   open -> CreateWindow -> Present ... -> DestroyWindow -> close.
//
// Threads: every call may come from any thread; backends lock internally.
// Listener callbacks come from the backend's own event thread (Wayland, X11) or from
// the thread that injects input (offscreen); a listener must only post to its
// looper there, never draw or block.
#ifndef KIT_SERVER_DISPLAY_H
#define KIT_SERVER_DISPLAY_H

#include <SupportDefs.h>

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

namespace kit {

// Input for one window, in that window's content coordinates (pixels, origin
// at the top-left of the content area).
struct InputEvent {
    enum class Type {
        MouseDown,
        MouseUp,
        MouseMoved,
        Wheel,    // wheelY > 0 scrolls down, in lines
        KeyDown,  // bytes: UTF-8 or one of the platform's key codes (B_UP_ARROW...)
        KeyUp,
        CloseRequested,  // the window manager's close box
        Destroyed,       // another client destroyed the window: it is gone
        Activated,       // the window got the keyboard focus
        Deactivated,
        // The display would have the window drawn at `scale` device pixels
        // to a platform pixel from its next frame on (a fractional scale, a
        // screen of another scale): input comes at that scale from now on.
        ScaleChanged,
    };
    Type type = Type::MouseMoved;
    float x = 0;
    float y = 0;
    uint32 buttons = 0;  // B_PRIMARY_MOUSE_BUTTON | ... while pressed
    int32 clicks = 1;    // 2 for a double click
    float wheelY = 0;
    float scale = 1;       // for ScaleChanged
    std::string bytes;     // for keys; empty for a key without any (a modifier)
    uint32 modifiers = 0;  // B_SHIFT_KEY | B_CONTROL_KEY | ...
    // For keys, as the keyboard gave them, for assistive technology: the
    // key's symbol (an X keysym), its hardware code, the modifier mask and
    // the display's time in milliseconds.
    uint32 keySymbol = 0;
    uint32 keyCode = 0;
    uint32 keyState = 0;
    uint32 keyTime = 0;
};

// Implemented by the kit's window; told about input for its display window.
class DisplayListener {
public:
    virtual ~DisplayListener() = default;
    virtual void DisplayInput(const InputEvent& event) = 0;
};

// A picture of the program for task bars and window switchers: rows of
// non-premultiplied 0xAARRGGBB pixels.
struct WindowIcon {
    int32 width = 0;
    int32 height = 0;
    std::vector<uint32> argb;
};

struct WindowRequest {
    std::string title;
    int32 x = 0;  // screen position of the content's top-left corner
    int32 y = 0;
    int32 width = 1;  // content size in pixels
    int32 height = 1;
    bool resizable = true;
    bool zoomable = true;
    bool minimizable = true;
    bool modal = false;  // an alert: stays above its application's windows
    // The window a modal one belongs to (and is kept above), or none.
    int32 transientFor = -1;
    // 0xRRGGBB: what shows where a window manager makes the window larger
    // than its content.
    uint32 background = 0xffffff;
    std::vector<WindowIcon> icons;  // any sizes; none for the display's default
    std::string instanceName;       // WM_CLASS, e.g. the program's name
    std::string className;
};

typedef int32 display_window_id;

class Display {
public:
    virtual ~Display() = default;

    // Creates a hidden window. The listener must outlive the window.
    virtual display_window_id CreateWindow(const WindowRequest& request,
                                           DisplayListener* listener) = 0;
    virtual void ShowWindow(display_window_id id) = 0;
    virtual void HideWindow(display_window_id id) = 0;
    virtual void MoveWindow(display_window_id id, int32 x, int32 y) = 0;
    virtual void SetTitle(display_window_id id, const std::string& title) = 0;
    // Raises the window and gives it the keyboard focus.
    virtual void ActivateWindow(display_window_id id) = 0;
    // Copies the surface (an ARGB32 image of the content size) to the window.
    virtual void Present(display_window_id id, cairo_surface_t* surface) = 0;
    virtual void DestroyWindow(display_window_id id) = 0;

    // Pulls queued requests to the screen (a no-op where nothing is queued).
    virtual void Flush() = 0;

    // The screen that this display's windows share with other processes,
    // named the same however it was spelt (":1", ":1.0" and "unix:1" are one
    // screen of an X server, ":1.1" is another); empty when the windows are
    // private to the process, as the offscreen display's are.
    virtual std::string SharedScreen() const { return ""; }

    // The token the launcher gave this launch to bring its first window
    // forward with (Wayland's XDG_ACTIVATION_TOKEN), while no window has
    // used it; empty where there is none or the display needs none.
    virtual std::string LaunchToken() const { return ""; }
    // A token another launch was given: the next window brought forward
    // uses it.
    virtual void UseLaunchToken(const std::string& token) { (void)token; }

    // Device pixels per platform pixel, in each direction: 2 on a high-DPI
    // screen set to double size. Window geometry, surfaces and input given to
    // and by the display are in device pixels.
    virtual int32 Scale() const { return 1; }

    // The scale for a window of `width` x `height` platform pixels: Scale(),
    // or less where all of the window would not fit on the screen at it,
    // beside the panels; 1 at least.
    virtual int32 ScaleToFit(int32 width, int32 height) {
        (void)width;
        (void)height;
        return Scale();
    }

    // Whether the display shows a window's icons (WindowRequest::icons);
    // false where the desktop finds them by the program's name (Wayland's
    // app_id), so that they need not be read.
    virtual bool ShowsWindowIcons() const { return true; }

    // Whether windows are where the program placed them, so that a view's
    // place on the screen is known; false where the compositor places them
    // and tells no client where (Wayland).
    virtual bool KnowsWindowPlaces() const { return true; }

    // The screen's size in pixels, for placing windows. A backend without a
    // screen of its own (offscreen) reports a nominal 1024 x 768.
    virtual void GetScreenSize(int32* width, int32* height) {
        *width = 1024;
        *height = 768;
    }
};

// The process's display, opened on first use: Wayland when WAYLAND_DISPLAY or
// WAYLAND_SOCKET names a compositor that answers, else X11 when DISPLAY is set
// (KIT_DISPLAY_BACKEND=wayland or x11 forces one), or the offscreen display
// when a test installed one with SetDisplay. Returns null and fills `error`
// with one line for the user when no display can be opened.
Display* GetDisplay(std::string* error = nullptr);

// Installs the display to use (tests install an OffscreenDisplay). Takes
// ownership; null closes the current one.
void SetDisplay(std::unique_ptr<Display> display);

}  // namespace kit

#endif
