/* The floor for the first-frame benchmark: the least an X client does to
 * show a 316 x 161 window with something drawn in it. C with nothing but
 * Xlib, so that it starts as fast as a program can. Its size is fixed, as
 * Moravel's is, so that a tiling window manager (sway's, through Xwayland)
 * floats it as it floats Moravel's instead of stretching it. It paints on
 * each expose and quits when the window manager closes the window. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

int main(void) {
    Display* display = XOpenDisplay(0);
    if (display == 0)
        return 1;
    const int screen = DefaultScreen(display);
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 100, 100, 316, 161, 0,
                            BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, "Minimal");
    XSizeHints size = {0};
    size.flags = PMinSize | PMaxSize;
    size.min_width = size.max_width = 316;
    size.min_height = size.max_height = 161;
    XSetWMNormalHints(display, window, &size);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);
    GC gc = XCreateGC(display, window, 0, 0);
    XSetForeground(display, gc, BlackPixel(display, screen));

    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.count == 0) {
            /* A list box and three buttons' outlines, as plain rectangles. */
            XDrawRectangle(display, window, gc, 10, 10, 110, 80);
            XDrawRectangle(display, window, gc, 5, 115, 100, 40);
            XDrawRectangle(display, window, gc, 105, 115, 100, 40);
            XDrawRectangle(display, window, gc, 205, 115, 100, 40);
            XFillRectangle(display, window, gc, 145, 10, 166, 61);
            XFlush(display);
        } else if (event.type == ClientMessage && (Atom)event.xclient.data.l[0] == deleteWindow) {
            break;
        }
    }
    XFreeGC(display, gc);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return 0;
}
