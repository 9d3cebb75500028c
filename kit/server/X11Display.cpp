#include "server/X11Display.h"

#include "server/X11Input.h"
#include "server/X11StartupNotification.h"
#include "server/X11Window.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <errno.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

namespace kit {

namespace {

// The display whose event thread this is, if any.
thread_local const X11Display* sEventThreadOf = nullptr;

// How long a window manager may take to activate a window the user asked
// for before the window asks for the user's attention instead.
constexpr std::chrono::milliseconds kActivationPatience(1000);

// No ExposureMask: the server repaints exposed parts from each window's
// background pixmap by itself.
const long kEventMask = StructureNotifyMask | FocusChangeMask | KeyPressMask | KeyReleaseMask |
                        ButtonPressMask | ButtonReleaseMask | PointerMotionMask | LeaveWindowMask;

int OnXError(::Display* display, XErrorEvent* event) {
    char text[160];
    XGetErrorText(display, event->error_code, text, sizeof(text));
    fprintf(stderr, "%s: X error: %s (request %d.%d, resource 0x%lx)\n",
            program_invocation_short_name, text, event->request_code, event->minor_code,
            event->resourceid);
    return 0;
}

// Losing the server leaves nothing to show; leave at once rather than run
// the exit handlers, which would close the display from its own event thread.
int OnXIOError(::Display*) {
    fprintf(stderr, "%s: lost the connection to the X server\n", program_invocation_short_name);
    _exit(1);
}

}  // namespace

std::unique_ptr<Display> OpenX11Display(const char* name, std::string* error) {
    static std::once_flag sThreadsReady;
    std::call_once(sThreadsReady, [] { XInitThreads(); });

    ::Display* display = XOpenDisplay(name);
    if (display == nullptr) {
        if (error != nullptr)
            *error = "no X server answers there (is it running, and may this user use it?)";
        return nullptr;
    }
    std::unique_ptr<X11Visual> visual = X11Visual::Choose(display, error);
    if (!visual) {
        XCloseDisplay(display);
        return nullptr;
    }
    const int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) {
        const int failure = errno;  // before XCloseDisplay changes it
        visual.reset();
        XCloseDisplay(display);
        if (error != nullptr)
            *error = std::string("cannot make an event descriptor: ") + strerror(failure);
        return nullptr;
    }
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIOError);
    return std::unique_ptr<Display>(new X11Display(display, std::move(visual), wakeFd));
}

int32 X11Scale(const char* gdkScale, const char* resources) {
    if (gdkScale != nullptr && gdkScale[0] != '\0') {
        char* end = nullptr;
        const long scale = strtol(gdkScale, &end, 10);
        if (*end == '\0' && scale >= 1 && scale <= 16)
            return static_cast<int32>(scale);
    }
    const char* key = "Xft.dpi:";
    for (const char* line = resources; line != nullptr && *line != '\0';) {
        if (strncmp(line, key, strlen(key)) == 0) {
            const double dpi = strtod(line + strlen(key), nullptr);
            const long steps = lround(dpi / 96);
            return static_cast<int32>(std::clamp(steps, 1L, 16L));
        }
        line = strchr(line, '\n');
        if (line != nullptr)
            line++;
    }
    return 1;
}

X11Display::X11Display(::Display* display, std::unique_ptr<X11Visual> visual, int wakeFd)
    : fDisplay(display),
      fVisual(std::move(visual)),
      fScale(X11Scale(getenv("GDK_SCALE"), XResourceManagerString(display))),
      fAtoms(X11Atoms::Intern(display)),
      fWakeFd(wakeFd),
      fStartupId(TakeStartupId()),
      fStartupTime(StartupTime(fStartupId)) {}

X11Display::~X11Display() {
    assert(sEventThreadOf != this);
    fQuitting = true;
    Wake();
    if (fThread.joinable())
        fThread.join();

    std::lock_guard<std::mutex> lock(fLock);
    // A launch that ends without a window (a later launch that handed over
    // to the running instance) ends the launcher's feedback too.
    EndStartup();
    for (auto& [id, window] : fWindows)
        XDestroyWindow(fDisplay, window->Xid());
    fWindows.clear();
    if (fLeader != None)
        XDestroyWindow(fDisplay, fLeader);
    fIds.clear();
    fVisual.reset();
    if (fInputMethod != nullptr)
        XCloseIM(fInputMethod);
    XCloseDisplay(fDisplay);
    close(fWakeFd);
}

display_window_id X11Display::CreateWindow(const WindowRequest& request,
                                           DisplayListener* listener) {
    assert(listener != nullptr);
    assert(request.width > 0 && request.height > 0);
    std::lock_guard<std::mutex> lock(fLock);
    const int screen = DefaultScreen(fDisplay);

    const unsigned long background =
        fVisual->PixelOf((request.background >> 16) & 0xff, (request.background >> 8) & 0xff,
                         request.background & 0xff);
    XSetWindowAttributes attributes = {};
    attributes.background_pixel = background;
    attributes.border_pixel = 0;
    attributes.colormap = fVisual->GetColormap();
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = kEventMask;
    // All of the window on screen, clear of panels, as near to where the
    // program asks as that allows.
    WindowRequest placed = request;
    PlaceInside(fManager.WorkArea(), request.width, request.height, &placed.x, &placed.y);
    const Window xid = XCreateWindow(
        fDisplay, RootWindow(fDisplay, screen), placed.x, placed.y, request.width, request.height,
        0, fVisual->Depth(), InputOutput, fVisual->Get(),
        CWBackPixel | CWBorderPixel | CWColormap | CWBitGravity | CWEventMask, &attributes);

    const display_window_id id = fNextId++;
    auto window = std::make_unique<X11Window>(fDisplay, xid, fVisual.get(), request.width,
                                              request.height, background, listener);
    X11Window::Application application;
    application.leader = Leader();
    application.startupId = fStartupId;
    application.userTime = fStartupTime;
    window->Describe(placed, application, fAtoms);
    window->SetTitle(request.title, fAtoms);
    // Window managers keep a transient window above the one it belongs to.
    if (X11Window* parent = Find(request.transientFor))
        XSetTransientForHint(fDisplay, xid, parent->Xid());
    fIds[xid] = id;
    fWindows[id] = std::move(window);
    // The server makes the window while its first frame is being painted.
    XFlush(fDisplay);
    WakeIfQueued();
    return id;
}

void X11Display::ShowWindow(display_window_id id) {
    {
        std::lock_guard<std::mutex> lock(fLock);
        if (X11Window* window = Live(id)) {
            XMapWindow(fDisplay, window->Xid());
            XFlush(fDisplay);
        }
        WakeIfQueued();
    }
    // Events matter once a window shows. Until then they wait in the
    // connection, and the first frame does not wait for a thread to start.
    std::call_once(fEventThreadStarted, [this] { fThread = std::thread([this] { EventLoop(); }); });
}

void X11Display::HideWindow(display_window_id id) {
    std::lock_guard<std::mutex> lock(fLock);
    if (X11Window* window = Live(id)) {
        window->activateWhenMapped = false;
        XWithdrawWindow(fDisplay, window->Xid(), DefaultScreen(fDisplay));
        XFlush(fDisplay);
    }
    WakeIfQueued();
}

void X11Display::MoveWindow(display_window_id id, int32 x, int32 y) {
    std::lock_guard<std::mutex> lock(fLock);
    if (X11Window* window = Live(id)) {
        XMoveWindow(fDisplay, window->Xid(), x, y);
        XFlush(fDisplay);
    }
    WakeIfQueued();
}

void X11Display::SetTitle(display_window_id id, const std::string& title) {
    std::lock_guard<std::mutex> lock(fLock);
    if (X11Window* window = Live(id)) {
        window->SetTitle(title, fAtoms);
        XFlush(fDisplay);
    }
    WakeIfQueued();
}

void X11Display::ActivateWindow(display_window_id id) {
    std::lock_guard<std::mutex> lock(fLock);
    X11Window* window = Live(id);
    if (window == nullptr)
        return;
    if (!window->MappedOnce()) {
        // Focus can only go to a window on screen. Asking the window manager
        // waits for the server, so it is left to the event thread too, off
        // the way of a window's first frame.
        window->activateWhenMapped = true;
    } else {
        // Minimised, or unmapped by another client: mapping it again brings
        // it back, as a window manager restores a minimised window.
        if (!window->Mapped())
            XMapRaised(fDisplay, window->Xid());
        window->attentionIfRefused = true;
        RequestActivation(window);
    }
    XFlush(fDisplay);
    WakeIfQueued();
}

void X11Display::RequestActivation(X11Window* window) {
    // A change to a property of the leader comes back with the server's
    // time; the window is activated then, with a time a window manager can
    // weigh against the user's last action elsewhere.
    window->activationPending = true;
    XChangeProperty(fDisplay, Leader(), fAtoms.timestamp, XA_CARDINAL, 32, PropModeAppend, nullptr,
                    0);
}

void X11Display::ActivateAt(X11Window* window, Time time) {
    window->activationPending = false;
    const bool askedByUser = window->attentionIfRefused;
    window->attentionIfRefused = false;
    if (fManager.Supports(fAtoms.netActiveWindow)) {
        // On the desktop the user looks at, not by switching away from it.
        fManager.BringToCurrentDesktop(window->Xid());
        fManager.RequestActivation(window->Xid(), time);
        if (askedByUser)
            window->attentionDue = std::chrono::steady_clock::now() + kActivationPatience;
    } else if (fManager.Runs()) {
        // A window manager of ICCCM alone gives the focus itself (when the
        // pointer enters the window, with most): the window only comes up.
        XRaiseWindow(fDisplay, window->Xid());
        if (askedByUser && !window->active)
            SetAttention(window, true);
    } else if (window->Mapped()) {
        // No window manager: the window takes the focus, which goes back to
        // following the pointer once the window is gone.
        XRaiseWindow(fDisplay, window->Xid());
        XSetInputFocus(fDisplay, window->Xid(), RevertToPointerRoot, time);
    } else {
        window->activateWhenMapped = true;
    }
}

void X11Display::SetAttention(X11Window* window, bool on) {
    if (window->urgent == on)
        return;
    window->SetUrgent(on);
    if (fManager.Supports(fAtoms.netWmStateDemandsAttention))
        fManager.SetDemandsAttention(window->Xid(), on);
}

int X11Display::CheckAttention() {
    const auto now = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration next = std::chrono::steady_clock::duration::max();
    for (auto& [id, window] : fWindows) {
        const auto due = window->attentionDue;
        if (due == std::chrono::steady_clock::time_point{} || window->Destroyed())
            continue;
        if (due <= now) {
            window->attentionDue = {};
            if (!window->active)
                SetAttention(window.get(), true);
        } else {
            next = std::min(next, due - now);
        }
    }
    if (next == std::chrono::steady_clock::duration::max())
        return -1;
    // Rounded up, so that the next check does not come before it is due.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(next).count());
}

Window X11Display::Leader() {
    if (fLeader != None)
        return fLeader;
    // A window of its own, never shown, that stands for the application:
    // window managers group its windows by it, and it hears the server's
    // time.
    XSetWindowAttributes attributes = {};
    attributes.event_mask = PropertyChangeMask;
    fLeader = XCreateWindow(fDisplay, DefaultRootWindow(fDisplay), -1, -1, 1, 1, 0, CopyFromParent,
                            InputOnly, CopyFromParent, CWEventMask, &attributes);
    XChangeProperty(fDisplay, fLeader, fAtoms.wmClientLeader, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&fLeader), 1);
    return fLeader;
}

void X11Display::EndStartup() {
    if (fStartupId.empty())
        return;
    BroadcastStartupMessage(fDisplay, Leader(), fAtoms, StartupRemoveMessage(fStartupId));
    fStartupId.clear();
    XFlush(fDisplay);
}

int32 X11Display::ScaleToFit(int32 width, int32 height) {
    std::lock_guard<std::mutex> lock(fLock);
    const X11Area area = fManager.WorkArea();
    int32 scale = fScale;
    while (scale > 1 && (width * scale > area.width || height * scale > area.height))
        scale--;
    return scale;
}

void X11Display::Present(display_window_id id, cairo_surface_t* surface) {
    std::lock_guard<std::mutex> lock(fLock);
    if (X11Window* window = Live(id)) {
        window->Present(surface);
        XFlush(fDisplay);
    }
    WakeIfQueued();
}

void X11Display::DestroyWindow(display_window_id id) {
    {
        std::lock_guard<std::mutex> lock(fLock);
        auto found = fWindows.find(id);
        if (found == fWindows.end())
            return;
        const Window xid = found->second->Xid();
        const bool destroyed = found->second->Destroyed();
        fWindows.erase(found);
        fIds.erase(xid);
        if (!destroyed)
            XDestroyWindow(fDisplay, xid);
        XFlush(fDisplay);
        WakeIfQueued();
    }
    WaitForDispatchInProgress();
}

void X11Display::WaitForDispatchInProgress() {
    // A call to a listener that began before its window left the table ends
    // before this returns: the listener may be gone after. The event thread
    // itself is that call, or between calls.
    if (sEventThreadOf == this)
        return;
    std::lock_guard<std::mutex> barrier(fDispatchLock);
}

void X11Display::Flush() {
    std::lock_guard<std::mutex> lock(fLock);
    XFlush(fDisplay);
    WakeIfQueued();
}

std::string X11ScreenName(const std::string& name, int screen) {
    const size_t colon = name.rfind(':');
    if (colon == std::string::npos || colon + 1 >= name.size() || screen < 0)
        return "";
    std::string host = name.substr(0, colon);
    if (host == "unix" || host == "unix/")
        host.clear();
    std::string number = name.substr(colon + 1, name.find('.', colon) - colon - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return "";
    // Xlib reads the number as a number: ":0120" is ":120".
    number.erase(0, std::min(number.find_first_not_of('0'), number.size() - 1));
    return host + ":" + number + "." + std::to_string(screen);
}

std::string X11Display::SharedScreen() const {
    // Each screen has windows of its own, and so an instance of its own.
    return X11ScreenName(DisplayString(fDisplay), DefaultScreen(fDisplay));
}

void X11Display::GetScreenSize(int32* width, int32* height) {
    std::lock_guard<std::mutex> lock(fLock);
    const int screen = DefaultScreen(fDisplay);
    *width = DisplayWidth(fDisplay, screen);
    *height = DisplayHeight(fDisplay, screen);
}

XIM X11Display::PrepareKeyboard() {
    // Done with the first key rather than at start-up, which it would slow
    // down: the input method reads the compose tables, and the repeat
    // setting waits for the server. The built-in input method turns keys
    // into UTF-8 text and composes accented characters; without it keys are
    // looked up one by one.
    if (!fKeyboardReady) {
        fKeyboardReady = true;
        // Held keys repeat as presses alone, without a release between them.
        Bool detectable = False;
        XkbSetDetectableAutoRepeat(fDisplay, True, &detectable);
        XSetLocaleModifiers("@im=none");
        fInputMethod = XOpenIM(fDisplay, nullptr, nullptr, nullptr);
    }
    return fInputMethod;
}

X11Window* X11Display::Find(display_window_id id) {
    auto found = fWindows.find(id);
    return found == fWindows.end() ? nullptr : found->second.get();
}

X11Window* X11Display::Live(display_window_id id) {
    X11Window* window = Find(id);
    return window != nullptr && !window->Destroyed() ? window : nullptr;
}

void X11Display::Wake() {
    const uint64_t one = 1;
    ssize_t written = write(fWakeFd, &one, sizeof(one));
    (void)written;  // a full counter already wakes the thread
}

// Xlib may read events into its queue during any call; the event thread,
// asleep on the connection, would not see them.
void X11Display::WakeIfQueued() {
    if (XEventsQueued(fDisplay, QueuedAlready) > 0)
        Wake();
}

namespace {

// How many events the event thread hands on at once.
constexpr size_t kDeliveryBatch = 64;

}  // namespace

void X11Display::EventLoop() {
    sEventThreadOf = this;
    pthread_setname_np(pthread_self(), "x11 events");
    pollfd fds[2] = {{ConnectionNumber(fDisplay), POLLIN, 0}, {fWakeFd, POLLIN, 0}};
    std::vector<InputDelivery> deliveries;
    while (!fQuitting) {
        // Under a flood (a client sending events as fast as it can), what
        // the connection has read waits in Xlib's queue and here until it
        // is handled: so the connection reads more only once Xlib's queue is
        // empty, and the events are handed on a few at a time, to listeners
        // that let each kind stand for the rest of it. Else both would hold
        // the whole flood.
        bool more = false;
        int timeout = -1;  // until an event comes
        {
            std::lock_guard<std::mutex> lock(fLock);
            while (!(more = deliveries.size() >= kDeliveryBatch) &&
                   (XEventsQueued(fDisplay, QueuedAlready) > 0 || XPending(fDisplay) > 0)) {
                XEvent event;
                XNextEvent(fDisplay, &event);
                HandleEvent(event, deliveries);
            }
            timeout = CheckAttention();
            XFlush(fDisplay);
            // Flushing may have read events into the queue.
            if (XEventsQueued(fDisplay, QueuedAlready) > 0)
                timeout = 0;
        }
        Deliver(deliveries);
        deliveries.clear();
        if (more)
            continue;

        if (poll(fds, 2, timeout) < 0 && errno != EINTR)
            break;
        if (fds[1].revents & POLLIN) {
            uint64_t count;
            ssize_t got = read(fWakeFd, &count, sizeof(count));
            (void)got;
        }
    }
}

void X11Display::HandleEvent(XEvent& event, std::vector<InputDelivery>& deliveries) {
    if (event.type == KeyPress || event.type == ButtonPress)
        NoteUserTime(event.xany.window,
                     event.type == KeyPress ? event.xkey.time : event.xbutton.time);
    if (event.type == KeyPress || event.type == KeyRelease) {
        auto target = fIds.find(event.xkey.window);
        if (target != fIds.end())
            Find(target->second)->UseInputMethod(PrepareKeyboard());
    }
    // The input method may take key presses that start a composed character.
    if (XFilterEvent(&event, None))
        return;
    if (event.type == MappingNotify) {
        // The keyboard changed: key lookups must see the new map.
        XRefreshKeyboardMapping(&event.xmapping);
        return;
    }
    if (event.type == PropertyNotify && event.xproperty.window == fLeader &&
        event.xproperty.atom == fAtoms.timestamp) {
        for (auto& [id, window] : fWindows) {
            if (window->activationPending && !window->Destroyed())
                ActivateAt(window.get(), event.xproperty.time);
        }
        return;
    }
    auto found = fIds.find(event.xany.window);
    if (found == fIds.end())
        return;
    const display_window_id id = found->second;
    X11Window* window = Find(id);

    InputEvent input;
    switch (event.type) {
        case MapNotify:
            window->life = X11Window::Life::Mapped;
            // The launch is over once a window shows.
            EndStartup();
            if (window->activateWhenMapped) {
                window->activateWhenMapped = false;
                // At the time of the action that launched the program, when
                // the launcher said it.
                if (fStartupTime != 0)
                    ActivateAt(window, fStartupTime);
                else
                    RequestActivation(window);
            }
            return;
        case UnmapNotify:
            window->life = X11Window::Life::Unmapped;
            return;
        case DestroyNotify:
            if (event.xdestroywindow.window != window->Xid())
                return;
            // Another client destroyed it: the program can no longer be seen
            // or used, which is as good as closed.
            window->life = X11Window::Life::Destroyed;
            fIds.erase(window->Xid());
            input.type = InputEvent::Type::Destroyed;
            break;
        case FocusIn:
        case FocusOut: {
            const XFocusChangeEvent& focus = event.xfocus;
            // Grabs (a window manager moving the window) and the pointer's
            // own focus say nothing about this window's activation.
            if (focus.mode == NotifyGrab || focus.mode == NotifyUngrab ||
                focus.detail == NotifyPointer || focus.detail == NotifyInferior)
                return;
            const bool active = event.type == FocusIn;
            if (window->active == active)
                return;
            window->active = active;
            if (active) {
                window->attentionDue = {};
                SetAttention(window, false);
            }
            window->SetFocused(active);
            input.type = active ? InputEvent::Type::Activated : InputEvent::Type::Deactivated;
            break;
        }
        case ClientMessage:
            if (event.xclient.message_type != fAtoms.wmProtocols)
                return;
            if (static_cast<Atom>(event.xclient.data.l[0]) == fAtoms.netWmPing) {
                AnswerPing(event.xclient);
                return;
            }
            if (static_cast<Atom>(event.xclient.data.l[0]) != fAtoms.wmDeleteWindow)
                return;
            input.type = InputEvent::Type::CloseRequested;
            break;
        case ButtonPress:
        case ButtonRelease: {
            const XButtonEvent& button = event.xbutton;
            input.x = button.x;
            input.y = button.y;
            input.modifiers = ModifiersFromXState(button.state);
            if (button.button == Button4 || button.button == Button5) {
                if (event.type == ButtonRelease)
                    return;
                input.type = InputEvent::Type::Wheel;
                input.wheelY = button.button == Button4 ? -1 : 1;
                input.buttons = ButtonsFromXState(button.state);
                break;
            }
            const uint32 which = ButtonFromX(button.button);
            if (which == 0)
                return;
            if (event.type == ButtonPress) {
                input.type = InputEvent::Type::MouseDown;
                input.buttons = ButtonsFromXState(button.state) | which;
                input.clicks = window->CountClick(which, button.time, button.x, button.y);
            } else {
                input.type = InputEvent::Type::MouseUp;
                input.buttons = ButtonsFromXState(button.state) & ~which;
            }
            break;
        }
        case MotionNotify: {
            // Only the latest of a run of moves matters.
            XEvent next;
            while (XEventsQueued(fDisplay, QueuedAlready) > 0) {
                XPeekEvent(fDisplay, &next);
                if (next.type != MotionNotify || next.xmotion.window != event.xmotion.window ||
                    next.xmotion.state != event.xmotion.state)
                    break;
                XNextEvent(fDisplay, &event);
            }
            input.type = InputEvent::Type::MouseMoved;
            input.x = event.xmotion.x;
            input.y = event.xmotion.y;
            input.buttons = ButtonsFromXState(event.xmotion.state);
            input.modifiers = ModifiersFromXState(event.xmotion.state);
            break;
        }
        case LeaveNotify:
            // The pointer's last place, outside the window, so that views see
            // it leave.
            if (event.xcrossing.mode != NotifyNormal || event.xcrossing.detail == NotifyInferior)
                return;
            input.type = InputEvent::Type::MouseMoved;
            input.x = event.xcrossing.x;
            input.y = event.xcrossing.y;
            input.buttons = ButtonsFromXState(event.xcrossing.state);
            input.modifiers = ModifiersFromXState(event.xcrossing.state);
            break;
        case KeyPress:
        case KeyRelease: {
            // Keys without bytes (modifiers, keys the platform has no code
            // for) are passed on too, for assistive technology.
            KeySym symbol = NoSymbol;
            input.bytes = event.type == KeyPress ? window->KeyPressed(event.xkey, &symbol)
                                                 : window->KeyReleased(event.xkey, &symbol);
            input.keySymbol = static_cast<uint32>(symbol);
            input.keyCode = event.xkey.keycode;
            input.keyState = event.xkey.state;
            input.keyTime = static_cast<uint32>(event.xkey.time);
            input.type =
                event.type == KeyPress ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            input.x = event.xkey.x;
            input.y = event.xkey.y;
            input.modifiers = ModifiersFromXState(event.xkey.state);
            break;
        }
        default:
            return;
    }
    deliveries.push_back({id, std::move(input)});
}

// Window managers weigh a window's request for the focus against the user's
// last action in it, and in the window that has the focus.
void X11Display::NoteUserTime(Window xid, Time time) {
    if (fIds.count(xid) == 0)
        return;
    const long value = static_cast<long>(time);
    XChangeProperty(fDisplay, xid, fAtoms.netWmUserTime, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
}

// The window manager asks whether the program still runs, to offer to end
// it when it does not: this thread answers, so a window's thread that is
// busy (an alert's Go(), a long handler) is not taken for a hung program,
// while a stopped or hung process answers nothing.
void X11Display::AnswerPing(const XClientMessageEvent& ping) {
    XEvent pong = {};
    pong.xclient = ping;
    pong.xclient.window = DefaultRootWindow(fDisplay);
    XSendEvent(fDisplay, pong.xclient.window, False,
               SubstructureNotifyMask | SubstructureRedirectMask, &pong);
    XFlush(fDisplay);
}

void X11Display::Deliver(const std::vector<InputDelivery>& deliveries) {
    DeliverInput(deliveries, fLock, fDispatchLock, [this](display_window_id id) {
        X11Window* window = Find(id);
        return window != nullptr ? window->Listener() : nullptr;
    });
}

}  // namespace kit
