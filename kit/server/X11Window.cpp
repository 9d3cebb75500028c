/*
 * Gives a kit window its X side: a server-held pixmap with the latest frame, a child window that
 * shows it, the properties window managers read, and the bytes of its keys. The pixmap is the
 * child's background, so Present fills it, remaking both when the size changes, and then clears
 * the child to show it. Describe records the window group that each later SetUrgent writes again.
 * A key press stores its bytes by keycode for the matching release to return. Calls go straight to
 * Xlib with no locking here, so the caller must hold the display's lock.
 */
#include "server/X11Window.h"

#include "server/X11Input.h"
#include "support/OneLine.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kit {

namespace {

// How soon and how near a second press must come to count as a double click.

// The window manager hints of the Motif toolkit, which window managers still
// read to leave out decorations such as the maximise button.
struct MotifWmHints {
    // Tells which of the fields below count. The members are longs because Xlib takes 32-bit
    // property items as an array of longs, even where a long has 64 bits.
    unsigned long flags;
    unsigned long functions;
    unsigned long decorations;
    long inputMode;
    unsigned long status;
};
// Three separate bit sets, one each for flags, functions and decorations. The same bit differs
// between them: 1 << 1 means "decorations holds", "may resize" or "has a border", so the sets must
// not be mixed.
enum : unsigned long {
    kMotifHintsFunctions = 1 << 0,
    kMotifHintsDecorations = 1 << 1,
    kMotifFuncResize = 1 << 1,
    kMotifFuncMove = 1 << 2,
    kMotifFuncMinimize = 1 << 3,
    kMotifFuncMaximize = 1 << 4,
    kMotifFuncClose = 1 << 5,
    kMotifDecorBorder = 1 << 1,
    kMotifDecorResizeH = 1 << 2,
    kMotifDecorTitle = 1 << 3,
    kMotifDecorMenu = 1 << 4,
    kMotifDecorMinimize = 1 << 5,
    kMotifDecorMaximize = 1 << 6,
};

// The text in Latin-1, when all of its characters have one there.
bool Utf8ToLatin1(const std::string& text, std::string* latin1) {
    latin1->clear();
    for (size_t i = 0; i < text.size(); i++) {
        const unsigned char c = text[i];
        // Latin-1 ends at U+00FF, which UTF-8 writes with the lead bytes 0xc2 and 0xc3 alone. For
        // C3 A9 (é) the lead gives 3 << 6 = 0xC0 and the second byte 0x29, together 0xE9.
        if (c < 0x80) {
            *latin1 += static_cast<char>(c);
        } else if ((c == 0xc2 || c == 0xc3) && i + 1 < text.size() &&
                   (static_cast<unsigned char>(text[i + 1]) & 0xc0) == 0x80) {
            *latin1 += static_cast<char>(((c & 0x03) << 6) | (text[++i] & 0x3f));
        } else {
            // A later character or a cut-off sequence ends here with the output half filled, so
            // callers must use it only on true.
            return false;
        }
    }
    return true;
}

}  // namespace

// The size must be positive, as X refuses an empty pixmap or window. The top-level window must
// have the visual's depth: the content window copies its depth from there, and a background pixmap
// has to match it.
X11Window::X11Window(::Display* display, Window xid, X11Visual* visual, int width, int height,
                     unsigned long background, DisplayListener* listener)
    : fDisplay(display),
      fXid(xid),
      fVisual(visual),
      fGc(XCreateGC(display, xid, 0, nullptr)),
      fListener(listener),
      fWidth(width),
      fHeight(height) {
    // The pixmap is made now, showing the background, so that the server
    // sets its memory up while the first frame is being painted.
    fBacking = XCreatePixmap(display, xid, width, height, visual->Depth());
    XSetForeground(display, fGc, background);
    XFillRectangle(display, fBacking, fGc, 0, 0, width, height);
    XSetWindowAttributes attributes = {};
    attributes.background_pixmap = fBacking;
    attributes.border_pixel = 0;
    // Keeps the pixels at the top left through a resize; by default the server would discard them
    // and the window would flash its background.
    attributes.bit_gravity = NorthWestGravity;
    fContent =
        XCreateWindow(display, xid, 0, 0, width, height, 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWBackPixmap | CWBorderPixel | CWBitGravity, &attributes);
    // Stays invisible until the top-level window is mapped, so from here on showing and hiding
    // concern that window alone.
    XMapWindow(display, fContent);
}

// Writes the properties that describe the window to the window manager. They belong on the window
// before it is mapped, since that is when window managers read most of them.
void X11Window::Describe(const WindowRequest& request, const Application& application,
                         const X11Atoms& atoms) {
    // Placed where the program asks, the position being that of the content
    // area, and of a fixed size unless resizable.
    XSizeHints* size = XAllocSizeHints();
    size->flags = PPosition | PSize | PWinGravity;
    size->x = request.x;
    size->y = request.y;
    size->width = request.width;
    size->height = request.height;
    // Makes the position refer to the window itself instead of its frame: with x = 100, y = 50 the
    // content starts there and the title bar lies above it.
    size->win_gravity = StaticGravity;
    // An equal minimum and maximum is how a fixed size is expressed; a 400 by 300 request sets
    // both to 400 by 300.
    if (!request.resizable) {
        size->flags |= PMinSize | PMaxSize;
        size->min_width = size->max_width = request.width;
        size->min_height = size->max_height = request.height;
    }
    XSetWMNormalHints(fDisplay, fXid, size);
    XFree(size);

    // Must come before SetUrgent, which puts the group into the hints it writes.
    fGroup = application.leader;
    SetUrgent(false);
    if (application.leader != None) {
        XChangeProperty(fDisplay, fXid, atoms.wmClientLeader, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&application.leader), 1);
    }
    if (!application.startupId.empty()) {
        XChangeProperty(fDisplay, fXid, atoms.netStartupId, atoms.utf8String, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(application.startupId.data()),
                        static_cast<int>(application.startupId.size()));
    }
    // Zero means the time is unknown. It must not be written, because a user time of 0 asks the
    // window manager not to focus the new window.
    if (application.userTime != 0) {
        const long time = static_cast<long>(application.userTime);
        XChangeProperty(fDisplay, fXid, atoms.netWmUserTime, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
    }

    // These are copies because XClassHint wants writable strings, and they must live until
    // XSetClassHint returns. With neither name given, both become the program's name; with an
    // instance name alone, the class takes it too.
    std::string instance =
        request.instanceName.empty() ? program_invocation_short_name : request.instanceName;
    std::string className = request.className.empty() ? instance : request.className;
    XClassHint classHint = {instance.data(), className.data()};
    XSetClassHint(fDisplay, fXid, &classHint);

    // Without the first protocol a window manager closes the window by cutting the client off. The
    // second promises an answer to pings, which X11Display::AnswerPing is there for.
    Atom protocols[] = {atoms.wmDeleteWindow, atoms.netWmPing};
    XSetWMProtocols(fDisplay, fXid, protocols, 2);

    // One byte is held back so that the name stays terminated even when gethostname cuts it short.
    char host[256] = {};
    if (gethostname(host, sizeof(host) - 1) == 0) {
        char* list[] = {host};
        XTextProperty machine;
        if (XStringListToTextProperty(list, 1, &machine) != 0) {
            XSetWMClientMachine(fDisplay, fXid, &machine);
            XFree(machine.value);
        }
    }
    // Widened to a long, the item size Xlib reads here. The number means something only together
    // with the host name set above.
    const long pid = getpid();
    XChangeProperty(fDisplay, fXid, atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);

    // The icons, one after another: width, height, then the pixels, each a
    // CARDINAL (which Xlib takes as a long).
    std::vector<long> icons;
    for (const WindowIcon& icon : request.icons) {
        // Skips an icon whose pixel count disagrees with its size: readers find the next icon by
        // counting, so one bad entry would garble those after it. The cast makes the product a
        // size_t, beyond the range of int.
        if (icon.width <= 0 || icon.height <= 0 ||
            icon.argb.size() != static_cast<size_t>(icon.width) * icon.height)
            continue;
        // A 2 by 2 icon thus adds six items: 2, 2 and four pixels.
        icons.push_back(icon.width);
        icons.push_back(icon.height);
        icons.insert(icons.end(), icon.argb.begin(), icon.argb.end());
    }
    if (!icons.empty()) {
        XChangeProperty(fDisplay, fXid, atoms.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(icons.data()),
                        static_cast<int>(icons.size()));
    }

    const Atom type = request.modal ? atoms.netWmWindowTypeDialog : atoms.netWmWindowTypeNormal;
    XChangeProperty(fDisplay, fXid, atoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    // A modal window starts in the modal state, which the window manager
    // reads when it maps the window.
    if (request.modal) {
        XChangeProperty(fDisplay, fXid, atoms.netWmState, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&atoms.netWmStateModal), 1);
    }

    // A window without restrictions gets no Motif hints and keeps the window manager's defaults.
    if (!request.resizable || !request.zoomable || !request.minimizable) {
        MotifWmHints motif = {};
        motif.flags = kMotifHintsFunctions | kMotifHintsDecorations;
        // Moving and closing are granted in every case. A window that is resizable only ends with
        // functions 4 + 32 + 2 = 38 and decorations 2 + 8 + 16 + 4 = 30.
        motif.functions = kMotifFuncMove | kMotifFuncClose;
        motif.decorations = kMotifDecorBorder | kMotifDecorTitle | kMotifDecorMenu;
        if (request.resizable) {
            motif.functions |= kMotifFuncResize;
            motif.decorations |= kMotifDecorResizeH;
        }
        if (request.zoomable) {
            motif.functions |= kMotifFuncMaximize;
            motif.decorations |= kMotifDecorMaximize;
        }
        if (request.minimizable) {
            motif.functions |= kMotifFuncMinimize;
            motif.decorations |= kMotifDecorMinimize;
        }
        // The property's type is the same atom as its name, and 5 is the number of fields in the
        // struct.
        XChangeProperty(fDisplay, fXid, atoms.motifWmHints, atoms.motifWmHints, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&motif), 5);
    }
}

// Rewrites the whole WM_HINTS property, as XSetWMHints replaces it. The input, state and group
// hints are therefore repeated each time; leaving one out would drop it when the urgency changes.
void X11Window::SetUrgent(bool on) {
    // Under a window manager the window takes the keyboard when the window
    // manager gives it (ICCCM's passive model), never by itself.
    XWMHints* hints = XAllocWMHints();
    hints->flags = InputHint | StateHint | (on ? XUrgencyHint : 0);
    hints->input = True;
    hints->initial_state = NormalState;
    if (fGroup != None) {
        hints->flags |= WindowGroupHint;
        hints->window_group = fGroup;
    }
    XSetWMHints(fDisplay, fXid, hints);
    XFree(hints);
    urgent = on;
}

void X11Window::SetTitle(const std::string& programTitle, const X11Atoms& atoms) {
    const std::string title = TitleText(programTitle);
    // WM_NAME for older window managers: Latin-1 when the title fits, which
    // spares loading Xlib's locale tables, else compound text. _NET_WM_NAME
    // in UTF-8 for the rest.
    std::string latin1;
    if (Utf8ToLatin1(title, &latin1)) {
        // Borrows the string's own buffer, so unlike the converted text below it must not be given
        // to XFree.
        XTextProperty text = {reinterpret_cast<unsigned char*>(latin1.data()), XA_STRING, 8,
                              latin1.size()};
        XSetWMName(fDisplay, fXid, &text);
        XSetWMIconName(fDisplay, fXid, &text);
    } else {
        char* list[] = {const_cast<char*>(title.c_str())};
        XTextProperty text;
        // Negative results are failures, which leave the old name in place and nothing to free. A
        // positive result counts characters that could not be converted; the text is still usable
        // with substitutes for them.
        if (Xutf8TextListToTextProperty(fDisplay, list, 1, XStdICCTextStyle, &text) >= Success) {
            XSetWMName(fDisplay, fXid, &text);
            XSetWMIconName(fDisplay, fXid, &text);
            XFree(text.value);
        }
    }
    for (Atom name : {atoms.netWmName, atoms.netWmIconName}) {
        XChangeProperty(fDisplay, fXid, name, atoms.utf8String, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.data()),
                        static_cast<int>(title.size()));
    }
}

// Needs the connection still open. The pixmap and the graphics context are resources of their own,
// which outlive the X window and have to be freed even if that is gone. The content window goes
// with its parent.
X11Window::~X11Window() {
    if (fInputContext != nullptr)
        XDestroyIC(fInputContext);
    XFreePixmap(fDisplay, fBacking);
    XFreeGC(fDisplay, fGc);
}

void X11Window::Present(cairo_surface_t* surface) {
    assert(cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE);
    assert(cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32 ||
           cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24);
    // Completes Cairo's pending drawing before the pixels are read directly.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    // A finished or failed surface has no data, and X allows no empty pixmap; the last frame then
    // stays on screen.
    if (data == nullptr || width <= 0 || height <= 0)
        return;

    if (width != fWidth || height != fHeight) {
        // Only the name goes here: the server keeps the old pixmap's memory while the content
        // window still has it as background.
        XFreePixmap(fDisplay, fBacking);
        fBacking = XCreatePixmap(fDisplay, fXid, width, height, fVisual->Depth());
        XResizeWindow(fDisplay, fContent, width, height);
        fWidth = width;
        fHeight = height;
        // Changes nothing on screen by itself. The new pixmap is undefined until Put has filled
        // it, so the clear has to come last.
        XSetWindowBackgroundPixmap(fDisplay, fContent, fBacking);
    }
    fVisual->Put(fBacking, fGc, surface);
    // Repaints the content from its new background (nothing while unmapped).
    XClearWindow(fDisplay, fContent);
}

// Returns the bytes of a press and sets the keysym. With an input method its text is preferred,
// which may be a composed character that the keysym alone does not give.
std::string X11Window::KeyPressed(XKeyEvent& event, KeySym* symbol) {
    char text[64];
    KeySym keysym = NoSymbol;
    int length = 0;
    if (fInputContext != nullptr) {
        Status status = XLookupNone;
        // The status tells which of the two results were set; the other must be ignored. Text
        // longer than the buffer reports an overflow, so neither is kept and the plain keysym
        // below decides.
        length = Xutf8LookupString(fInputContext, &event, text, sizeof(text), &keysym, &status);
        if (status != XLookupKeySym && status != XLookupBoth)
            keysym = NoSymbol;
        if (status != XLookupChars && status != XLookupBoth)
            length = 0;
    } else {
        // Keeps just a single ASCII byte, such as 0x01 for Control-A. An é arrives as 0xE9 and is
        // dropped, leaving KeyBytes to work from the keysym.
        length = XLookupString(&event, text, sizeof(text), &keysym, nullptr);
        // Beyond ASCII that text is Latin-1, not UTF-8: the keysym says more.
        if (length != 1 || static_cast<unsigned char>(text[0]) >= 0x80)
            length = 0;
    }
    // Text committed without a keysym still needs one for the caller, so the key is looked up
    // again without the input method.
    if (keysym == NoSymbol)
        XLookupString(&event, nullptr, 0, &keysym, nullptr);
    *symbol = keysym;
    std::string bytes = KeyBytes(keysym, text, length);
    if (!bytes.empty())
        fPressedKeys[event.keycode] = bytes;
    return bytes;
}

// Input methods look up presses only, so the bytes come from the press. If Shift goes up before
// the A key, the release still returns "A", although the keysym now reads as a small a.
std::string X11Window::KeyReleased(XKeyEvent& event, KeySym* symbol) {
    KeySym keysym = NoSymbol;
    XLookupString(&event, nullptr, 0, &keysym, nullptr);
    *symbol = keysym;
    auto found = fPressedKeys.find(event.keycode);
    // The press produced no bytes or never reached this window.
    if (found == fPressedKeys.end())
        return std::string();
    std::string bytes = std::move(found->second);
    fPressedKeys.erase(found);
    return bytes;
}

// Creates the input context once; later calls do nothing. Without a method, KeyPressed keeps using
// the plain lookup.
void X11Window::UseInputMethod(XIM method) {
    if (fInputContext != nullptr || method == nullptr)
        return;
    // The chosen style leaves showing unfinished text to the input method. Creation can fail with
    // null, which SetFocused and KeyPressed both allow for.
    fInputContext = XCreateIC(method, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                              XNClientWindow, fXid, XNFocusWindow, fXid, nullptr);
    // The window may have gained the focus before the context existed, so the context is told the
    // present state now.
    SetFocused(active);
}

void X11Window::SetFocused(bool focused) {
    if (fInputContext == nullptr)
        return;
    if (focused)
        XSetICFocus(fInputContext);
    else
        XUnsetICFocus(fInputContext);
}

}  // namespace kit
