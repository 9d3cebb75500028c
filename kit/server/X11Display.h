// The X11 backend of the display: one Xlib connection, a real top-level
// window per kit window, and one event thread.
//
// The event thread blocks on the connection and on a wake-up descriptor, and
// on a timer only while a window the user asked for waits to be activated. It turns X events into
// InputEvents for each window's listener; the server repaints exposed parts by itself (see
// X11Window). Every Xlib call is made under fLock; listeners are called outside it, under
// fDispatchLock, so that DestroyWindow can wait for a call in flight to its listener.
#ifndef KIT_SERVER_X11_DISPLAY_H
#define KIT_SERVER_X11_DISPLAY_H

#include "server/Display.h"
#include "server/InputDelivery.h"
#include "server/X11Atoms.h"
#include "server/X11Visual.h"
#include "server/X11WindowManager.h"

#include <X11/Xlib.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace kit {

class X11Window;

// Connects to the X server named by `name` (a DISPLAY value). Returns null and
// fills `error` with one line for the user when that fails.
std::unique_ptr<Display> OpenX11Display(const char* name, std::string* error);

// The screen `screen` of the X server that a DISPLAY value names, one
// spelling for each: "host:N.S", with no host for a local server. The screen
// is the one the opened connection reports, which Xlib took from `name` or
// made 0: ":N", ":N.0" and "unix:N" open as ":N.0"; ":N.1" is another screen.
// Empty when `name` is no DISPLAY value.
std::string X11ScreenName(const std::string& name, int screen);

// The scale of a desktop, as other X11 toolkits take it: GDK_SCALE when it is
// a whole number from 1 up, else Xft.dpi from the server's resource database
// (`resources`, may be null) in steps of 96, rounded, at least 1.
int32 X11Scale(const char* gdkScale, const char* resources);

class X11Display final : public Display {
public:
    ~X11Display() override;

    display_window_id CreateWindow(const WindowRequest& request,
                                   DisplayListener* listener) override;
    void ShowWindow(display_window_id id) override;
    void HideWindow(display_window_id id) override;
    void MoveWindow(display_window_id id, int32 x, int32 y) override;
    void SetTitle(display_window_id id, const std::string& title) override;
    void ActivateWindow(display_window_id id) override;
    void Present(display_window_id id, cairo_surface_t* surface) override;
    void DestroyWindow(display_window_id id) override;
    void Flush() override;
    void GetScreenSize(int32* width, int32* height) override;
    int32 Scale() const override { return fScale; }
    int32 ScaleToFit(int32 width, int32 height) override;
    std::string SharedScreen() const override;

private:
    friend std::unique_ptr<Display> OpenX11Display(const char* name, std::string* error);

    X11Display(::Display* display, std::unique_ptr<X11Visual> visual, int wakeFd);

    void EventLoop();
    void HandleEvent(XEvent& event, std::vector<InputDelivery>& deliveries);
    void AnswerPing(const XClientMessageEvent& ping);
    // Keeps the time of a key or button press in `xid` for the window manager.
    void NoteUserTime(Window xid, Time time);
    void Deliver(const std::vector<InputDelivery>& deliveries);
    void Wake();
    void WakeIfQueued();
    X11Window* Find(display_window_id id);
    // The window, unless another client destroyed it: then nothing may be
    // asked of it.
    X11Window* Live(display_window_id id);
    // Activates the window once the server told the time of the request.
    void RequestActivation(X11Window* window);
    // Raises the window and gives it the focus, for the user's action at
    // `time`: through the window manager if there is one.
    void ActivateAt(X11Window* window, Time time);
    // Asks for the user's attention to the window, or stops asking.
    void SetAttention(X11Window* window, bool on);
    // Asks where the user was refused a window they asked for; returns how
    // long until the next window's time to ask, or -1 when none waits.
    int CheckAttention();
    // The client leader of the process's windows, made with the first.
    Window Leader();
    // Ends the launcher's feedback for the launch that started the program.
    void EndStartup();
    // Sets key handling up on the first key; the input method, if any.
    XIM PrepareKeyboard();
    // Returns once no listener call that began earlier is in progress.
    void WaitForDispatchInProgress();

    ::Display* fDisplay;
    std::unique_ptr<X11Visual> fVisual;
    int32 fScale;
    XIM fInputMethod = nullptr;  // null when there is none
    bool fKeyboardReady = false;
    X11Atoms fAtoms;
    X11WindowManager fManager{fDisplay, fAtoms};
    int fWakeFd;
    std::string fStartupId;  // until the launch is over
    Time fStartupTime = 0;   // of the user's action that launched it
    Window fLeader = None;

    std::mutex fLock;  // Xlib calls and the tables below
    std::unordered_map<display_window_id, std::unique_ptr<X11Window>> fWindows;
    std::unordered_map<Window, display_window_id> fIds;  // by X window
    display_window_id fNextId = 1;

    std::mutex fDispatchLock;  // held while listeners are called
    std::atomic<bool> fQuitting{false};
    std::once_flag fEventThreadStarted;  // by the first ShowWindow
    std::thread fThread;
};

}  // namespace kit

#endif
