// One top-level X window of the X11 display. The last surface presented to
// it is kept on the server, in a pixmap that is the background of a child
// window of the surface's size (the window's background colour until the
// first): the server repaints exposed parts from it by itself, without asking
// the application, and a window presented to before it is mapped appears
// painted. Where a window manager makes the top-level window larger, its own
// background colour shows around that child, never a tiled copy of the
// content. Input is selected on the top-level window only, so events in the
// child reach it in the same coordinates.
// Used only under the display's lock.
#ifndef KIT_SERVER_X11_WINDOW_H
#define KIT_SERVER_X11_WINDOW_H

#include "server/ClickCounter.h"
#include "server/Display.h"
#include "server/X11Atoms.h"
#include "server/X11Visual.h"

#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <unordered_map>

namespace kit {

class X11Window {
public:
    // Makes the content child of `xid`, `width` x `height`, showing
    // `background` (a pixel of `visual`) until the first Present.
    X11Window(::Display* display, Window xid, X11Visual* visual, int width, int height,
              unsigned long background, DisplayListener* listener);
    ~X11Window();
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    // What ties the windows of one application together for the desktop.
    struct Application {
        Window leader = None;   // the client leader and window group
        std::string startupId;  // the launch the window ends, if any
        Time userTime = 0;      // of the action that launched it; 0 if unknown
    };

    // Sets what the window manager reads: size and place hints, class,
    // protocols, process, application, type and decorations. The position
    // is the program's own choice, which a window manager may change.
    void Describe(const WindowRequest& request, const Application& application,
                  const X11Atoms& atoms);
    // Asks for the user's attention through the window manager's hints, or
    // stops asking.
    void SetUrgent(bool urgent);
    void SetTitle(const std::string& title, const X11Atoms& atoms);

    Window Xid() const { return fXid; }
    DisplayListener* Listener() const { return fListener; }

    // Sends the surface's pixels to the server and shows them.
    void Present(cairo_surface_t* surface);

    // The click count of a button press: 2 and up when the same button is
    // pressed again soon, near the previous press.
    int32 CountClick(uint32 button, uint32 time, float x, float y) {
        return fClicks.Press(button, time, x, y);
    }

    // The bytes of a pressed key, kept until its release reports them again,
    // and the key's symbol.
    std::string KeyPressed(XKeyEvent& event, KeySym* symbol);
    std::string KeyReleased(XKeyEvent& event, KeySym* symbol);
    // Looks keys up through `method` from now on (null: one by one, without
    // an input method).
    void UseInputMethod(XIM method);
    // Tells the input method whether keys come to this window now.
    void SetFocused(bool focused);

    // Where the window is in its life on the server, as its notifications
    // told; Destroyed: another client destroyed it, and nothing may be asked
    // of it any more.
    enum class Life { NeverMapped, Mapped, Unmapped, Destroyed };
    Life life = Life::NeverMapped;
    bool Mapped() const { return life == Life::Mapped; }
    bool MappedOnce() const { return life != Life::NeverMapped; }
    bool Destroyed() const { return life == Life::Destroyed; }

    bool active = false;  // it has the keyboard focus
    // Activated once it is on screen, as a window is when it first shows.
    bool activateWhenMapped = false;
    // Activated once the server told the time of the request.
    bool activationPending = false;
    // The user asked for it: when the window manager does not activate it,
    // it asks for the user's attention instead.
    bool attentionIfRefused = false;
    std::chrono::steady_clock::time_point attentionDue{};  // unset: not waiting
    bool urgent = false;

private:
    ::Display* fDisplay;
    Window fXid;
    Window fContent;  // the child that shows the surface
    X11Visual* fVisual;
    GC fGc;
    Window fGroup = None;
    XIC fInputContext = nullptr;
    DisplayListener* fListener;

    Pixmap fBacking;  // the last surface presented
    int fWidth = 0;
    int fHeight = 0;

    ClickCounter fClicks;

    std::unordered_map<unsigned int, std::string> fPressedKeys;  // by key code
};

}  // namespace kit

#endif
