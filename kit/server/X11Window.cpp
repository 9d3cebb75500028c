#include "server/X11Window.h"

#include "server/X11Input.h"

#include <X11/Xutil.h>

#include <cassert>
#include <cstdlib>
#include <cstring>

namespace kit {

namespace {

// How soon and how near a second press must come to count as a double click.
const Time kDoubleClickTime = 500;   // milliseconds
const int kDoubleClickDistance = 4;  // pixels

}  // namespace

X11Window::X11Window(::Display* display, Window xid, Visual* visual, DisplayListener* listener)
    : fDisplay(display),
      fXid(xid),
      fVisual(visual),
      fGc(XCreateGC(display, xid, 0, nullptr)),
      fListener(listener) {}

X11Window::~X11Window() {
    if (fImage != nullptr) {
        fImage->data = nullptr;  // fPixels owns the pixels
        XDestroyImage(fImage);
    }
    if (fInputContext != nullptr)
        XDestroyIC(fInputContext);
    XFreeGC(fDisplay, fGc);
}

void X11Window::Present(cairo_surface_t* surface) {
    assert(cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE);
    assert(cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32 ||
           cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24);
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (data == nullptr || width <= 0 || height <= 0)
        return;

    if (fImage == nullptr || width != fWidth || height != fHeight) {
        if (fImage != nullptr) {
            fImage->data = nullptr;
            XDestroyImage(fImage);
            fImage = nullptr;
        }
        fPixels.assign(static_cast<size_t>(width) * height, 0);
        fWidth = width;
        fHeight = height;
        fImage =
            XCreateImage(fDisplay, fVisual, 24, ZPixmap, 0, reinterpret_cast<char*>(fPixels.data()),
                         width, height, 32, width * 4);
        if (fImage == nullptr)
            return;
        // The pixels are host-order words; Xlib swaps them for the server.
        const uint32 probe = 1;
        fImage->byte_order =
            *reinterpret_cast<const unsigned char*>(&probe) == 1 ? LSBFirst : MSBFirst;
    }
    for (int row = 0; row < height; row++)
        memcpy(&fPixels[static_cast<size_t>(row) * width], data + static_cast<size_t>(row) * stride,
               static_cast<size_t>(width) * 4);
    if (mapped)
        Repaint(0, 0, width, height);
}

void X11Window::Repaint(int x, int y, int width, int height) {
    if (fImage == nullptr)
        return;
    if (x < 0) {
        width += x;
        x = 0;
    }
    if (y < 0) {
        height += y;
        y = 0;
    }
    if (x + width > fWidth)
        width = fWidth - x;
    if (y + height > fHeight)
        height = fHeight - y;
    if (width <= 0 || height <= 0)
        return;
    XPutImage(fDisplay, fXid, fGc, fImage, x, y, x, y, width, height);
}

int32 X11Window::CountClick(uint32 button, Time time, int x, int y) {
    if (fClicks > 0 && button == fLastButton && time - fLastPressTime <= kDoubleClickTime &&
        std::abs(x - fLastPressX) <= kDoubleClickDistance &&
        std::abs(y - fLastPressY) <= kDoubleClickDistance) {
        fClicks++;
    } else {
        fClicks = 1;
    }
    fLastButton = button;
    fLastPressTime = time;
    fLastPressX = x;
    fLastPressY = y;
    return fClicks;
}

std::string X11Window::KeyPressed(XKeyEvent& event) {
    char text[64];
    KeySym keysym = NoSymbol;
    int length = 0;
    if (fInputContext != nullptr) {
        Status status = XLookupNone;
        length = Xutf8LookupString(fInputContext, &event, text, sizeof(text), &keysym, &status);
        if (status != XLookupKeySym && status != XLookupBoth)
            keysym = NoSymbol;
        if (status != XLookupChars && status != XLookupBoth)
            length = 0;
    } else {
        length = XLookupString(&event, text, sizeof(text), &keysym, nullptr);
        // Beyond ASCII that text is Latin-1, not UTF-8: the keysym says more.
        if (length != 1 || static_cast<unsigned char>(text[0]) >= 0x80)
            length = 0;
    }
    std::string bytes = KeyBytes(keysym, text, length);
    if (!bytes.empty())
        fPressedKeys[event.keycode] = bytes;
    return bytes;
}

std::string X11Window::KeyReleased(const XKeyEvent& event) {
    auto found = fPressedKeys.find(event.keycode);
    if (found == fPressedKeys.end())
        return std::string();
    std::string bytes = std::move(found->second);
    fPressedKeys.erase(found);
    return bytes;
}

void X11Window::UseInputMethod(XIM method) {
    if (fInputContext != nullptr || method == nullptr)
        return;
    fInputContext = XCreateIC(method, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                              XNClientWindow, fXid, XNFocusWindow, fXid, nullptr);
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
