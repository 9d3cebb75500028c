/*
 * Learns what the window manager offers from properties on the root window, and asks things of it
 * by client messages sent there. Supports guards WorkArea and BringToCurrentDesktop: without it
 * the first returns the whole screen and the second does nothing. RequestActivation sends its
 * message without that check, so the caller has to know whether anyone will act on it.
 */
#include "server/X11WindowManager.h"

#include <X11/Xatom.h>

#include <algorithm>

namespace kit {

namespace {

// A window on every desktop has this for its desktop.
const long kAllDesktops = 0xffffffff;

// EWMH: a request comes from an application, not from a pager.
const long kFromApplication = 1;

// _NET_WM_STATE's actions.
const long kStateRemove = 0;
const long kStateAdd = 1;

}  // namespace

// The upper limit is applied first, so the lower one wins when the window is too large. In an area
// from 0 to 1920, a window 600 wide asked for at 1500 goes to 1320; one 2000 wide gets -80, then
// 0.
void PlaceInside(const X11Area& area, int width, int height, int* x, int* y) {
    *x = std::max(area.x, std::min(*x, area.x + area.width - width));
    *y = std::max(area.y, std::min(*y, area.y + area.height - height));
}

// Keeps a reference to the atoms, which must outlive this object.
X11WindowManager::X11WindowManager(::Display* display, const X11Atoms& atoms)
    : fDisplay(display), fAtoms(atoms) {}

// The server lets only one client at a time select this mask on the root window, so its presence
// in the combined masks shows a window manager.
bool X11WindowManager::Runs() {
    XWindowAttributes root;
    return XGetWindowAttributes(fDisplay, DefaultRootWindow(fDisplay), &root) != 0 &&
           (root.all_event_masks & SubstructureRedirectMask) != 0;
}

bool X11WindowManager::Supports(Atom atom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    // The length counts 32-bit units, so up to 4096 atoms are looked at.
    if (XGetWindowProperty(fDisplay, DefaultRootWindow(fDisplay), fAtoms.netSupported, 0, 4096,
                           False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        if (type == XA_ATOM && format == 32) {
            const Atom* atoms = reinterpret_cast<const Atom*>(data);
            for (unsigned long i = 0; i < count && !found; i++)
                found = atoms[i] == atom;
        }
        // Freed whatever the type was, since Xlib allocates the data even when no items match.
        XFree(data);
    }
    // A window manager that ended leaves its properties behind.
    return found && Runs();
}

// `values` needs room for `most` items. Those past the returned count are left alone, so a
// caller's starting value survives a missing property.
int X11WindowManager::ReadCardinals(Window window, Atom property, long* values, int most) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    int read = 0;
    if (XGetWindowProperty(fDisplay, window, property, 0, most, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        if (type == XA_CARDINAL && format == 32) {
            // Xlib hands 32-bit items over as longs.
            read = static_cast<int>(std::min<unsigned long>(count, most));
            std::copy_n(reinterpret_cast<const long*>(data), read, values);
        }
        XFree(data);
    }
    return read;
}

X11Area X11WindowManager::WorkArea() {
    const int screen = DefaultScreen(fDisplay);
    const X11Area whole = {0, 0, DisplayWidth(fDisplay, screen), DisplayHeight(fDisplay, screen)};
    if (!Supports(fAtoms.netWorkarea))
        return whole;
    const Window root = DefaultRootWindow(fDisplay);
    long desktop = 0;
    ReadCardinals(root, fAtoms.netCurrentDesktop, &desktop, 1);
    // Four numbers a desktop: x, y, width and height.
    const int kMostDesktops = 64;
    long areas[4 * kMostDesktops];
    const int count = ReadCardinals(root, fAtoms.netWorkarea, areas, 4 * kMostDesktops);
    // Desktop 2 has items 8 to 11 and so needs a count of 12; with fewer, the first desktop's area
    // is used. This also keeps the unfilled end of the array from being read.
    if (desktop < 0 || 4 * desktop + 4 > count)
        desktop = 0;
    if (count < 4)
        return whole;
    const long* area = areas + 4 * desktop;
    // Only what lies on the screen.
    X11Area work;
    // The edges are clamped, not the sizes: an area at -10 that is 500 wide ends at 490, giving x
    // 0 and width 490. An area wholly off the screen comes out empty, and the whole screen is
    // returned.
    work.x = static_cast<int>(std::clamp<long>(area[0], 0, whole.width));
    work.y = static_cast<int>(std::clamp<long>(area[1], 0, whole.height));
    work.width = static_cast<int>(std::clamp<long>(area[0] + area[2], 0, whole.width)) - work.x;
    work.height = static_cast<int>(std::clamp<long>(area[1] + area[3], 0, whole.height)) - work.y;
    return work.width > 0 && work.height > 0 ? work : whole;
}

void X11WindowManager::BringToCurrentDesktop(Window window) {
    if (!Supports(fAtoms.netWmDesktop))
        return;
    long current = 0;
    long desktop = 0;
    if (ReadCardinals(DefaultRootWindow(fDisplay), fAtoms.netCurrentDesktop, &current, 1) != 1 ||
        ReadCardinals(window, fAtoms.netWmDesktop, &desktop, 1) != 1)
        return;
    // Where a long has 64 bits, Xlib hands 0xffffffff over as -1; the mask makes both forms equal.
    // A window on all desktops is left there, as the request would tie it to one.
    if ((desktop & kAllDesktops) == kAllDesktops || desktop == current)
        return;
    SendToRoot(window, fAtoms.netWmDesktop, current, kFromApplication, 0);
}

void X11WindowManager::RequestActivation(Window window, Time time) {
    // The last value is the requester's own active window, zero for none.
    SendToRoot(window, fAtoms.netActiveWindow, kFromApplication, static_cast<long>(time), 0);
}

void X11WindowManager::SetDemandsAttention(Window window, bool on) {
    SendToRoot(window, fAtoms.netWmState, on ? kStateAdd : kStateRemove,
               static_cast<long>(fAtoms.netWmStateDemandsAttention), kFromApplication);
}

// The event names the window but goes to the root, where the mask delivers it to the window
// manager. If no client selected those events there, it is dropped without an error.
void X11WindowManager::SendToRoot(Window window, Atom type, long l0, long l1, long l2) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    XSendEvent(fDisplay, DefaultRootWindow(fDisplay), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

}  // namespace kit
