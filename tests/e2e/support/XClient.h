// A test's own connection to the X server: finds windows, reads their
// properties, sends them the window manager's messages and takes screenshots.
// Every wait blocks on the connection with a bound.
#ifndef E2E_X_CLIENT_H
#define E2E_X_CLIENT_H

#include "Deadline.h"
#include "Surface.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/types.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace e2e {

class XClient {
public:
    // Null, with the reason in `error`, when the server cannot be reached or
    // lacks the DAMAGE extension.
    static std::unique_ptr<XClient> Connect(const std::string& display,
                                            std::string* error = nullptr);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    ::Display* Raw() const { return fDisplay; }
    Window Root() const;

    // The top-level windows on screen, bottom to top: the window manager's
    // client list when one runs, else the root's mapped children that are not
    // override-redirect.
    std::vector<Window> TopLevelWindows();
    // Waits for a top-level window on screen that `match` accepts; 0 when none
    // came in time.
    Window WaitForWindow(const std::function<bool(Window)>& match, milliseconds timeout);
    // The same, for a window of process `pid` (its _NET_WM_PID).
    Window WaitForWindowOf(pid_t pid, milliseconds timeout);
    // Asks for the events that tell of changes to `window`'s properties,
    // place, size and focus, so that WaitUntil wakes for them.
    void Watch(Window window);
    // Waits until `condition` holds, checking again after every event.
    bool WaitUntil(const std::function<bool()>& condition, milliseconds timeout);
    // Waits until `window` no longer exists.
    bool WaitForDestroy(Window window, milliseconds timeout);

    struct Rect {
        int x, y, width, height;
    };
    // The content area of a window, in root coordinates.
    Rect Geometry(Window window);
    std::string WmName(Window window);                           // WM_NAME, as text
    std::string NetWmName(Window window);                        // _NET_WM_NAME, UTF-8
    std::pair<std::string, std::string> WmClass(Window window);  // instance, class
    std::optional<XSizeHints> NormalHints(Window window);
    // A property of 32-bit items (CARDINAL, ATOM, the Motif hints, ...).
    std::vector<unsigned long> Property32(Window window, const char* name);
    std::string AtomName(Atom atom);
    bool HasProperty(Window window, Atom property);
    Atom InternAtom(const char* name);

    // Sends what a window manager's close box sends: WM_DELETE_WINDOW.
    void SendDeleteWindow(Window window);
    // Asks the window manager, as a pager or task bar does, to activate
    // (raise and focus) the window, or to close it.
    void RequestActivate(Window window);
    void RequestClose(Window window);
    // Pings `window` as a window manager does (_NET_WM_PING) and waits for
    // its answer on the root window; false when none came in time.
    bool Ping(Window window, milliseconds timeout);
    // Waits until the window manager handled every request sent before: it
    // answers a request for frame extents, made after them, in order (asked
    // again while it is starting and may drop it). False when it did not in
    // time.
    bool SyncWithWindowManager(milliseconds timeout);

    // Gives the keyboard focus to `window` and waits until the server did.
    void Focus(Window window);
    Window FocusedWindow();

    // The window's content as an RGB24 surface, whatever the window's visual.
    Surface Capture(Window window);
    // Waits until `accept` holds for the window's content, looking again at
    // every change the server reports (X DAMAGE). False on time-out.
    bool WaitForContent(Window window, const std::function<bool(cairo_surface_t*)>& accept,
                        milliseconds timeout);
    // Waits until the window shows more than one colour.
    bool WaitForPaint(Window window, milliseconds timeout);

    // The first event number of the DAMAGE extension.
    int DamageEventBase() const { return fDamageEventBase; }

    // The next event within the deadline; false when none came.
    bool NextEvent(XEvent* event, const Deadline& deadline);
    // Whether some client asked the window manager to activate `window`
    // (_NET_ACTIVE_WINDOW), among the events read so far.
    bool ActivationRequested(Window window) const;
    // The startup notification texts that NextEvent saw, in order.
    const std::vector<std::string>& StartupMessages() const { return fStartupMessages; }

private:
    explicit XClient(::Display* display, int damageEventBase);
    // The client window in a top-level window, which may be a window
    // manager's frame.
    Window ClientIn(Window window);

    ::Display* fDisplay;
    int fDamageEventBase;
    std::set<Window> fActivationRequests;
    std::map<Window, std::string> fStartupPieces;  // by sender, until complete
    std::vector<std::string> fStartupMessages;
    long fPings = 0;
};

// Runs xdotool against `display` with `args`; true when it succeeded in time.
bool Xdotool(const std::string& display, const std::vector<std::string>& args);

}  // namespace e2e

#endif
