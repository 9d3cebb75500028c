// Kit-internal access to a window: its display window, surface and paint
// cycle. For the kit's own code and its tests.
#ifndef KIT_INTERFACE_WINDOW_ACCESS_H
#define KIT_INTERFACE_WINDOW_ACCESS_H

#include <Window.h>

#include "server/Display.h"

#include <functional>

namespace kit {

class WindowAccess {
public:
    // The window's id on the display, or -1 before it is shown.
    static display_window_id DisplayId(const BWindow* window);
    // The surface the window paints into.
    static cairo_surface_t* Surface(const BWindow* window);
    static BView* TopView(const BWindow* window);
    // On the window's thread (or with the window locked): runs `callback` on
    // the window's thread once its queue is empty and what is dirty has been
    // painted and presented.
    static void WhenPainted(BWindow* window, std::function<void()> callback);
};

}  // namespace kit

#endif
