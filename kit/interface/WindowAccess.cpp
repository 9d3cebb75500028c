/*
 * Reads a window's private fields and queues paint callbacks, taking no lock itself.
 */
#include "interface/WindowAccess.h"

namespace kit {

display_window_id WindowAccess::DisplayId(const BWindow* window) {
    return window->fDisplayId;
}

cairo_surface_t* WindowAccess::Surface(const BWindow* window) {
    return window->fSurface;
}

BView* WindowAccess::TopView(const BWindow* window) {
    return window->fTopView;
}

void WindowAccess::WhenPainted(BWindow* window, std::function<void()> callback) {
    // Only appends: this neither wakes the window's thread nor marks anything dirty.
    window->fAfterPaint.push_back(std::move(callback));
}

}  // namespace kit
