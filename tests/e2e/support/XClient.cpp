/*
 * Drives one Xlib connection: finds windows, reads properties, sends client messages and turns
 * window content into Cairo surfaces. Apart from Ping, which looks for its answer among the
 * events, the waits check the state on the server, block in NextEvent until something arrives or
 * the deadline passes, and check again. They therefore wake only for events selected beforehand,
 * by Connect on the root or by Watch on a window. Events read by one wait are gone for the next,
 * but NextEvent notes activation requests and startup texts as they pass.
 */
#include "XClient.h"

#include "ChildProcess.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <map>

namespace e2e {

namespace {

const milliseconds kToolTimeout(10000);

// Windows may go away while a test looks at them; such errors only make the
// look come back empty.
int IgnoreXError(::Display*, XErrorEvent*) {
    // Xlib's default handler would end the process. With this one a failed request shows only in
    // the return value or the untouched outputs of the call.
    return 0;
}

// A true-colour pixel's channel under `mask`, as 8 bits.
uint32_t Scale8(unsigned long pixel, unsigned long mask) {
    if (mask == 0)
        return 0;
    int shift = 0;
    // Ends because the mask is not zero here.
    while (((mask >> shift) & 1) == 0)
        shift++;
    const unsigned long top = mask >> shift;
    // Adding half of `top` rounds to nearest. For mask 0xf800 the shift is 11 and `top` 31, so a
    // channel of 16 becomes (4080 + 15) / 31 = 132, and 31 becomes 255.
    return static_cast<uint32_t>((((pixel & mask) >> shift) * 255 + top / 2) / top);
}

}  // namespace

std::unique_ptr<XClient> XClient::Connect(const std::string& display, std::string* error) {
    // The handler belongs to the whole process, not to this connection alone.
    XSetErrorHandler(IgnoreXError);
    ::Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) {
        if (error != nullptr)
            *error = "cannot connect to the X server " + display;
        return nullptr;
    }
    int eventBase = 0;
    int errorBase = 0;
    if (!XDamageQueryExtension(connection, &eventBase, &errorBase)) {
        XCloseDisplay(connection);
        if (error != nullptr)
            *error = "the X server " + display + " has no DAMAGE extension";
        return nullptr;
    }
    // SubstructureNotifyMask tells of top-level windows coming, going and being mapped, and lets
    // in client messages sent to the root. PropertyChangeMask tells of changes to the window
    // manager's client list. WaitForWindow has nothing else to wake it.
    XSelectInput(connection, DefaultRootWindow(connection),
                 SubstructureNotifyMask | PropertyChangeMask);
    // The round trip makes sure the selection is in force before the caller starts a program whose
    // windows it wants to see.
    XSync(connection, False);
    return std::unique_ptr<XClient>(new XClient(connection, eventBase));
}

XClient::XClient(::Display* display, int damageEventBase)
    : fDisplay(display), fDamageEventBase(damageEventBase) {}

XClient::~XClient() {
    XCloseDisplay(fDisplay);
}

Window XClient::Root() const {
    return DefaultRootWindow(fDisplay);
}

bool XClient::NextEvent(XEvent* event, const Deadline& deadline) {
    // XPending flushes our requests and reads what the socket holds, so poll runs only when Xlib's
    // own queue is empty; polling with events still queued could sleep although there is work.
    // Queued events are handed out even after the deadline.
    while (XPending(fDisplay) == 0) {
        pollfd fd = {ConnectionNumber(fDisplay), POLLIN, 0};
        const int ready = poll(&fd, 1, deadline.RemainingMs());
        if (ready == 0)
            return false;
        // An interrupted poll goes round again with only the time that is left.
        if (ready < 0 && errno != EINTR)
            return false;
    }
    XNextEvent(fDisplay, event);
    // Asking the window manager to activate a window is sent to the root,
    // where this connection listens: noted, so that a test can wait for it.
    if (event->type == ClientMessage &&
        event->xclient.message_type == XInternAtom(fDisplay, "_NET_ACTIVE_WINDOW", False))
        fActivationRequests.insert(event->xclient.window);
    // Startup notification: texts in pieces of 20 bytes, each sender's
    // pieces joined until the NUL byte that ends a text.
    if (event->type == ClientMessage && event->xclient.format == 8 &&
        (event->xclient.message_type == XInternAtom(fDisplay, "_NET_STARTUP_INFO_BEGIN", False) ||
         event->xclient.message_type == XInternAtom(fDisplay, "_NET_STARTUP_INFO", False))) {
        // Kept by sender, since pieces from several senders may arrive interleaved.
        std::string& text = fStartupPieces[event->xclient.window];
        const char* bytes = event->xclient.data.b;
        const size_t length = strnlen(bytes, 20);
        text.append(bytes, length);
        // A text of 45 bytes comes as 20, 20 and 5, and the third piece ends it. One of exactly 40
        // bytes needs a further message that starts with NUL, whose length of 0 ends it.
        if (length < 20) {
            fStartupMessages.push_back(text);
            fStartupPieces.erase(event->xclient.window);
        }
    }
    return true;
}

// Requests are never taken out of the set, so one from earlier in the test still counts. One still
// waiting in the queue does not count until NextEvent has read it.
bool XClient::ActivationRequested(Window window) const {
    return fActivationRequests.count(window) != 0;
}

std::vector<Window> XClient::TopLevelWindows() {
    std::vector<Window> windows;
    // Under a window manager the clients' windows are inside its frames.
    if (!Property32(Root(), "_NET_SUPPORTING_WM_CHECK").empty()) {
        // The list may name windows that are unmapped or already destroyed; the attributes check
        // leaves both out.
        for (unsigned long client : Property32(Root(), "_NET_CLIENT_LIST_STACKING")) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(fDisplay, client, &attributes) != 0 &&
                attributes.map_state == IsViewable)
                windows.push_back(client);
        }
        return windows;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // XQueryTree gives the children bottom to top, which is the order promised to callers.
    if (XQueryTree(fDisplay, Root(), &root, &parent, &children, &count) == 0)
        return windows;
    for (unsigned int i = 0; i < count; i++) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(fDisplay, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable && !attributes.override_redirect)
            windows.push_back(ClientIn(children[i]));
    }
    if (children != nullptr)
        XFree(children);
    return windows;
}

Window XClient::ClientIn(Window window) {
    // A window manager of ICCCM alone puts its clients in frames of its own
    // and marks them with WM_STATE, which may come after the frame shows;
    // the program set WM_CLASS before it asked for the map. Without a window
    // manager the top-level window is the client.
    const Atom wmState = InternAtom("WM_STATE");
    Window named = None;
    std::vector<Window> level = {window};
    // Searches breadth first through the window, its children and its grandchildren. WM_STATE ends
    // the search at once, while the first WM_CLASS is only remembered, because a window with
    // WM_STATE may still turn up further down.
    for (int depth = 0; depth < 3 && !level.empty(); depth++) {
        std::vector<Window> below;
        for (Window candidate : level) {
            if (HasProperty(candidate, wmState))
                return candidate;
            if (named == None && HasProperty(candidate, XA_WM_CLASS))
                named = candidate;
            Window root = 0;
            Window parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            if (XQueryTree(fDisplay, candidate, &root, &parent, &children, &count) != 0) {
                below.insert(below.end(), children, children + count);
                if (children != nullptr)
                    XFree(children);
            }
        }
        level = std::move(below);
    }
    return named != None ? named : window;
}

bool XClient::HasProperty(Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Asks for zero bytes of the value, as only the type matters: it stays None when the property
    // is absent or the window is gone.
    XGetWindowProperty(fDisplay, window, property, 0, 0, False, AnyPropertyType, &type, &format,
                       &items, &after, &data);
    if (data != nullptr)
        XFree(data);
    return type != None;
}

// Looks before it waits, so a window already on screen is found at once. One deadline covers all
// rounds, however many events arrive, and `match` may be called repeatedly for the same window.
Window XClient::WaitForWindow(const std::function<bool(Window)>& match, milliseconds timeout) {
    Deadline deadline(timeout);
    for (;;) {
        for (Window window : TopLevelWindows()) {
            if (match(window))
                return window;
        }
        XEvent event;
        if (!NextEvent(&event, deadline))
            return 0;
    }
}

Window XClient::WaitForWindowOf(pid_t pid, milliseconds timeout) {
    return WaitForWindow(
        [&](Window window) {
            // A window without the property gives an empty list and is passed over.
            std::vector<unsigned long> value = Property32(window, "_NET_WM_PID");
            return value.size() == 1 && value[0] == static_cast<unsigned long>(pid);
        },
        timeout);
}

void XClient::Watch(Window window) {
    // XSelectInput replaces this connection's earlier mask on the window. Used on the root, this
    // would drop the SubstructureNotifyMask that Connect asked for.
    XSelectInput(fDisplay, window, PropertyChangeMask | StructureNotifyMask | FocusChangeMask);
    XSync(fDisplay, False);
}

// The condition is tested once even with a timeout of zero. If it depends on a window's own
// properties or focus, call Watch on that window first, or no event will prompt another test.
bool XClient::WaitUntil(const std::function<bool()>& condition, milliseconds timeout) {
    Deadline deadline(timeout);
    for (;;) {
        if (condition())
            return true;
        XEvent event;
        if (!NextEvent(&event, deadline))
            return false;
    }
}

bool XClient::WaitForDestroy(Window window, milliseconds timeout) {
    Deadline deadline(timeout);
    for (;;) {
        XWindowAttributes attributes;
        // The failed attributes request is the sign that the window is gone. The event that
        // prompts this look comes from the root's selection for a top-level window, and from Watch
        // for one inside a frame.
        if (XGetWindowAttributes(fDisplay, window, &attributes) == 0)
            return true;
        XEvent event;
        if (!NextEvent(&event, deadline))
            return false;
    }
}

XClient::Rect XClient::Geometry(Window window) {
    Rect rect = {};
    XWindowAttributes attributes;
    if (XGetWindowAttributes(fDisplay, window, &attributes) == 0)
        return rect;
    Window child;
    // The position in `attributes` is relative to the parent, which may be a window manager's
    // frame, so the window's own corner is translated to root coordinates instead. A window that
    // is gone gives a rectangle of zeros.
    XTranslateCoordinates(fDisplay, window, Root(), 0, 0, &rect.x, &rect.y, &child);
    rect.width = attributes.width;
    rect.height = attributes.height;
    return rect;
}

std::string XClient::WmName(Window window) {
    XTextProperty property = {};
    std::string name;
    if (XGetWMName(fDisplay, window, &property) == 0)
        return name;
    char** list = nullptr;
    int count = 0;
    // A positive result counts characters that could not be converted and still comes with a
    // usable list; only negative results are errors.
    if (Xutf8TextPropertyToTextList(fDisplay, &property, &list, &count) >= Success && count > 0)
        name = list[0];
    if (list != nullptr)
        XFreeStringList(list);
    XFree(property.value);
    return name;
}

std::string XClient::NetWmName(Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string name;
    // The length is in 32-bit units, so at most 4096 bytes are read. A property of a type other
    // than UTF8_STRING yields no items, and so an empty name.
    if (XGetWindowProperty(fDisplay, window, InternAtom("_NET_WM_NAME"), 0, 1024, False,
                           InternAtom("UTF8_STRING"), &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        if (format == 8)
            name.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
    }
    return name;
}

std::pair<std::string, std::string> XClient::WmClass(Window window) {
    XClassHint hint = {};
    std::pair<std::string, std::string> names;
    if (XGetClassHint(fDisplay, window, &hint) == 0)
        return names;
    names = {hint.res_name != nullptr ? hint.res_name : "",
             hint.res_class != nullptr ? hint.res_class : ""};
    XFree(hint.res_name);
    XFree(hint.res_class);
    return names;
}

// Which fields were set is told by `flags` inside the returned hints; `supplied` is not passed on.
std::optional<XSizeHints> XClient::NormalHints(Window window) {
    XSizeHints hints = {};
    long supplied = 0;
    if (XGetWMNormalHints(fDisplay, window, &hints, &supplied) == 0)
        return std::nullopt;
    return hints;
}

// Absent, empty and non-32-bit properties all give an empty list, which TopLevelWindows and
// SyncWithWindowManager read as "not there".
std::vector<unsigned long> XClient::Property32(Window window, const char* name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(fDisplay, window, InternAtom(name), 0, 65536, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        // Xlib hands 32-bit items over as longs, sign-extended.
        if (format == 32) {
            // The items must be stepped through as longs, even where a long has 64 bits. There
            // 0x80000001 arrives as 0xffffffff80000001, and the mask restores it.
            const unsigned long* items = reinterpret_cast<const unsigned long*>(data);
            for (unsigned long i = 0; i < count; i++)
                values.push_back(items[i] & 0xffffffffUL);
        }
        XFree(data);
    }
    return values;
}

std::string XClient::AtomName(Atom atom) {
    char* name = XGetAtomName(fDisplay, atom);
    std::string text = name != nullptr ? name : "";
    if (name != nullptr)
        XFree(name);
    return text;
}

Atom XClient::InternAtom(const char* name) {
    // False creates the atom when no client has used the name yet, so a property can be asked for
    // before anyone has set it.
    return XInternAtom(fDisplay, name, False);
}

void XClient::SendDeleteWindow(Window window) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = InternAtom("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(InternAtom("WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the message to the client that created the
    // window, whatever events it selected.
    XSendEvent(fDisplay, window, False, NoEventMask, &event);
    XSync(fDisplay, False);
}

bool XClient::Ping(Window window, milliseconds timeout) {
    // The answer goes to the root, where window managers listen.
    XWindowAttributes root = {};
    XGetWindowAttributes(fDisplay, Root(), &root);
    // Selecting replaces the old mask, so the current one is read first and extended; otherwise
    // the property changes selected by Connect would no longer be reported.
    XSelectInput(fDisplay, Root(), root.your_event_mask | SubstructureNotifyMask);
    const Atom protocols = InternAtom("WM_PROTOCOLS");
    const Atom ping = InternAtom("_NET_WM_PING");
    // Each ping has a time of its own, so that a late answer to an earlier
    // one is not taken for this one's.
    const long stamp = ++fPings;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(fDisplay, window, False, NoEventMask, &event);
    XSync(fDisplay, False);

    Deadline deadline(timeout);
    XEvent answer;
    while (NextEvent(&answer, deadline)) {
        const XClientMessageEvent& pong = answer.xclient;
        // A program answers by sending the same message back with `window` changed to the root, so
        // the pinged window is recognised by the third data item. Other events read meanwhile are
        // discarded, apart from what NextEvent notes.
        if (answer.type == ClientMessage && pong.window == Root() &&
            pong.message_type == protocols && static_cast<Atom>(pong.data.l[0]) == ping &&
            pong.data.l[1] == stamp && static_cast<Window>(pong.data.l[2]) == window)
            return true;
    }
    return false;
}

namespace {

// `window` is the one the request is about; the event itself goes to the root. The two masks
// deliver it to the window manager and to other listeners there, this connection included.
void SendToRoot(::Display* display, Window window, Atom type, long data0, long data1 = 0) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = data0;
    event.xclient.data.l[1] = data1;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

}  // namespace

// The request also comes back to this connection, so ActivationRequested turns true for `window`
// once that event is read, whether or not the window manager acts on it.
void XClient::RequestActivate(Window window) {
    SendToRoot(fDisplay, window, InternAtom("_NET_ACTIVE_WINDOW"), 2, CurrentTime);
    XSync(fDisplay, False);
}

void XClient::RequestClose(Window window) {
    // The time comes first and the source second here, the reverse of _NET_ACTIVE_WINDOW. The 2
    // marks the sender as a pager in both.
    SendToRoot(fDisplay, window, InternAtom("_NET_CLOSE_WINDOW"), CurrentTime, 2);
    XSync(fDisplay, False);
}

bool XClient::SyncWithWindowManager(milliseconds timeout) {
    // A window manager that is still starting may drop requests; each try
    // waits a little for its answer before it asks again.
    const milliseconds kTry(250);
    Deadline deadline(timeout);
    bool answered = false;
    while (!answered && !deadline.Passed()) {
        // A new window for each try starts without _NET_FRAME_EXTENTS, so finding the property
        // proves an answer to this try. It is never mapped and so does not show up among the
        // top-level windows.
        const Window probe = XCreateSimpleWindow(fDisplay, Root(), 0, 0, 1, 1, 0, 0, 0);
        // Selected before the request goes out, so that the property change which wakes WaitUntil
        // cannot be missed.
        XSelectInput(fDisplay, probe, PropertyChangeMask);
        SendToRoot(fDisplay, probe, InternAtom("_NET_REQUEST_FRAME_EXTENTS"), 0);
        XSync(fDisplay, False);
        // The last try is cut to what remains: with a timeout of 600 ms, unanswered tries last
        // about 250, 250 and 100 ms.
        answered = WaitUntil([&] { return !Property32(probe, "_NET_FRAME_EXTENTS").empty(); },
                             std::min(kTry, milliseconds(deadline.RemainingMs())));
        XDestroyWindow(fDisplay, probe);
        XSync(fDisplay, False);
    }
    return answered;
}

void XClient::Focus(Window window) {
    // The window must be viewable. Otherwise the server refuses, the error is ignored, and the
    // focus stays where it was.
    XSetInputFocus(fDisplay, window, RevertToPointerRoot, CurrentTime);
    XSync(fDisplay, False);
}

// May also be None or PointerRoot, which are not windows to ask about.
Window XClient::FocusedWindow() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(fDisplay, &focus, &revert);
    return focus;
}

Surface XClient::Capture(Window window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(fDisplay, window, &attributes) == 0)
        return nullptr;
    // Fails for a window that is not viewable. The null surface then tells WaitForContent to keep
    // waiting.
    XImage* image =
        XGetImage(fDisplay, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return nullptr;
    Surface surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, attributes.width, attributes.height));
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const Visual* visual = attributes.visual;
    // Colormap pixels are looked up once each.
    std::map<unsigned long, uint32_t> colours;
    for (int y = 0; y < attributes.height; y++) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < attributes.width; x++) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // In a TrueColor visual the masks alone give the colour. Other visuals need the
            // window's colormap.
            if (visual->c_class == TrueColor) {
                row[x] = Scale8(pixel, visual->red_mask) << 16 |
                         Scale8(pixel, visual->green_mask) << 8 | Scale8(pixel, visual->blue_mask);
                continue;
            }
            auto known = colours.find(pixel);
            if (known == colours.end()) {
                XColor cell = {};
                cell.pixel = pixel;
                // Each query is a round trip to the server, hence the map. The channels come back
                // with 16 bits, and the shift keeps the upper 8: 0xffff becomes 0xff.
                XQueryColor(fDisplay, attributes.colormap, &cell);
                known = colours
                            .emplace(pixel, static_cast<uint32_t>(cell.red >> 8) << 16 |
                                                static_cast<uint32_t>(cell.green >> 8) << 8 |
                                                static_cast<uint32_t>(cell.blue >> 8))
                            .first;
            }
            row[x] = known->second;
        }
    }
    // The pixels were written behind Cairo's back, so it must be told before the surface is used.
    cairo_surface_mark_dirty(surface.get());
    XDestroyImage(image);
    return surface;
}

bool XClient::WaitForContent(Window window, const std::function<bool(cairo_surface_t*)>& accept,
                             milliseconds timeout) {
    Deadline deadline(timeout);
    // At this level the server reports only when the damaged region goes from empty to non-empty.
    // Without the subtraction in the loop, there would be one event and no more.
    const Damage damage = XDamageCreate(fDisplay, window, XDamageReportNonEmpty);
    bool accepted = false;
    for (;;) {
        // Clear what was reported before looking, so that any later change
        // reports anew.
        XDamageSubtract(fDisplay, damage, None, None);
        Surface content = Capture(window);
        if (content && accept(content.get())) {
            accepted = true;
            break;
        }
        XEvent event;
        bool changed = false;
        while (!changed && NextEvent(&event, deadline)) {
            // Comparing the handle keeps late events of another damage object from counting.
            // Unrelated events are skipped without another capture, which copies the whole window.
            changed = event.type == fDamageEventBase + XDamageNotify &&
                      reinterpret_cast<XDamageNotifyEvent*>(&event)->damage == damage;
        }
        if (!changed)
            break;
    }
    // Success and time-out both leave the loop by `break`, so the damage object is released either
    // way.
    XDamageDestroy(fDisplay, damage);
    XSync(fDisplay, False);
    return accepted;
}

// A window that is meant to be a single colour runs into the time-out, as it cannot be told from
// an unpainted one.
bool XClient::WaitForPaint(Window window, milliseconds timeout) {
    return WaitForContent(
        window, [](cairo_surface_t* content) { return !IsFlat(content); }, timeout);
}

// xdotool uses a connection of its own, so the server does not order its input with requests still
// buffered in an XClient.
bool Xdotool(const std::string& display, const std::vector<std::string>& args) {
    LaunchOptions options;
    options.argv = {"xdotool"};
    options.argv.insert(options.argv.end(), args.begin(), args.end());
    options.env["DISPLAY"] = display;
    return RunProgram(options, kToolTimeout) == 0;
}

}  // namespace e2e
