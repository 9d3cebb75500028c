// One top-level X window of the X11 display, with a copy of the last surface
// presented to it so that exposed parts can be repainted without asking the
// application. Used only under the display's lock.
#ifndef KIT_SERVER_X11_WINDOW_H
#define KIT_SERVER_X11_WINDOW_H

#include "server/Display.h"
#include "server/X11Atoms.h"

#include <X11/Xlib.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace kit {

class X11Window {
public:
    X11Window(::Display* display, Window xid, Visual* visual, DisplayListener* listener);
    ~X11Window();
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    // Sets what the window manager reads: size and place hints, class,
    // protocols, process, type and decorations.
    void Describe(const WindowSpec& spec, const X11Atoms& atoms);
    void SetTitle(const std::string& title, const X11Atoms& atoms);

    Window Xid() const { return fXid; }
    DisplayListener* Listener() const { return fListener; }

    // Keeps a copy of the surface's pixels and paints them if the window is
    // on screen.
    void Present(cairo_surface_t* surface);
    // Repaints a part of the window from the last presented pixels.
    void Repaint(int x, int y, int width, int height);

    // The click count of a button press: 2 and up when the same button is
    // pressed again soon, near the previous press.
    int32 CountClick(uint32 button, Time time, int x, int y);

    // The bytes of a pressed key, kept until its release reports them again.
    std::string KeyPressed(XKeyEvent& event);
    std::string KeyReleased(const XKeyEvent& event);
    // Looks keys up through `method` from now on (null: one by one, without
    // an input method).
    void UseInputMethod(XIM method);
    // Tells the input method whether keys come to this window now.
    void SetFocused(bool focused);

    bool mapped = false;
    bool active = false;
    bool focusWhenMapped = false;

private:
    ::Display* fDisplay;
    Window fXid;
    Visual* fVisual;
    GC fGc;
    XIC fInputContext = nullptr;
    DisplayListener* fListener;

    std::vector<uint32> fPixels;  // 0x00RRGGBB, one row after the other
    XImage* fImage = nullptr;     // over fPixels
    int fWidth = 0;
    int fHeight = 0;

    uint32 fLastButton = 0;
    Time fLastPressTime = 0;
    int fLastPressX = 0;
    int fLastPressY = 0;
    int32 fClicks = 0;

    std::unordered_map<unsigned int, std::string> fPressedKeys;  // by key code
};

}  // namespace kit

#endif
