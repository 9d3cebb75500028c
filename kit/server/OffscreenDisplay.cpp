/*
 * Keeps windows in memory, where their state and pixels can be inspected and input can be injected
 * without a screen. Window calls change the map under fLock, and those that affect a wait's
 * success announce it on fChanged. Listeners are called under fDeliverLock with fLock released, so
 * that they can call back into the display; where both locks are needed, fDeliverLock is taken
 * first. Presented pixels are copied into an image that each window owns, which the reading calls
 * then examine.
 */
#include "server/OffscreenDisplay.h"

#include <cstring>

namespace kit {

OffscreenDisplay::OffscreenDisplay(int32 scale) : fScale(scale) {}

OffscreenDisplay::~OffscreenDisplay() {
    for (auto& [id, window] : fWindows) {
        if (window.image != nullptr)
            cairo_surface_destroy(window.image);
    }
}

// The caller holds fLock. The pointer must not be used after letting go of it, since another
// thread may then erase the window.
OffscreenDisplay::Window* OffscreenDisplay::_Find(display_window_id id) {
    auto it = fWindows.find(id);
    return it == fWindows.end() ? nullptr : &it->second;
}

const OffscreenDisplay::Window* OffscreenDisplay::_Find(display_window_id id) const {
    auto it = fWindows.find(id);
    return it == fWindows.end() ? nullptr : &it->second;
}

display_window_id OffscreenDisplay::CreateWindow(const WindowRequest& request,
                                                 DisplayListener* listener) {
    std::lock_guard<std::mutex> lock(fLock);
    // Ids count up and a destroyed window's id is not handed out again, so a stale id finds
    // nothing.
    display_window_id id = fNextId++;
    Window& window = fWindows[id];
    window.info.id = id;
    window.info.request = request;
    window.listener = listener;
    fChanged.notify_all();
    return id;
}

void OffscreenDisplay::ShowWindow(display_window_id id) {
    std::lock_guard<std::mutex> lock(fLock);
    if (Window* window = _Find(id)) {
        window->info.shown = true;
        // Set by the first show only: a window presented twice and then shown keeps 2 here, even
        // if it is hidden and shown again.
        if (window->info.presentsWhenShown < 0)
            window->info.presentsWhenShown = window->info.presents;
    }
    fChanged.notify_all();
}

void OffscreenDisplay::HideWindow(display_window_id id) {
    std::lock_guard<std::mutex> lock(fLock);
    if (Window* window = _Find(id))
        window->info.shown = false;
}

void OffscreenDisplay::MoveWindow(display_window_id id, int32 x, int32 y) {
    std::lock_guard<std::mutex> lock(fLock);
    if (Window* window = _Find(id)) {
        window->info.request.x = x;
        window->info.request.y = y;
    }
}

void OffscreenDisplay::SetTitle(display_window_id id, const std::string& title) {
    std::lock_guard<std::mutex> lock(fLock);
    if (Window* window = _Find(id))
        window->info.request.title = title;
    fChanged.notify_all();
}

void OffscreenDisplay::ActivateWindow(display_window_id id) {
    // Held across both callbacks, so that no input from another thread comes between them.
    std::lock_guard<std::recursive_mutex> deliver(fDeliverLock);
    DisplayListener* previous = nullptr;
    DisplayListener* next = nullptr;
    {
        std::lock_guard<std::mutex> lock(fLock);
        Window* window = _Find(id);
        // Activating the active window again sends no events.
        if (window == nullptr || fActive == id)
            return;
        // After the active window was destroyed fActive is -1: nothing is found, previous stays
        // null and _Deliver skips it.
        if (Window* old = _Find(fActive))
            previous = old->listener;
        next = window->listener;
        fActive = id;
    }
    // fLock is free again here; a listener that called the display while it was held would
    // deadlock. The window losing the focus hears first.
    _Deliver(previous, InputEvent::Type::Deactivated);
    _Deliver(next, InputEvent::Type::Activated);
}

void OffscreenDisplay::_Deliver(DisplayListener* listener, InputEvent::Type type) {
    if (listener == nullptr)
        return;
    InputEvent event;
    event.type = type;
    listener->DisplayInput(event);
}

void OffscreenDisplay::Present(display_window_id id, cairo_surface_t* surface) {
    std::lock_guard<std::mutex> lock(fLock);
    Window* window = _Find(id);
    if (window == nullptr || surface == nullptr)
        return;
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    // The image follows the size of the surface presented, not the size requested, and is kept
    // while that size stays the same.
    if (window->image == nullptr || cairo_image_surface_get_width(window->image) != width ||
        cairo_image_surface_get_height(window->image) != height) {
        if (window->image != nullptr)
            cairo_surface_destroy(window->image);
        window->image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    // Cairo may hold back drawing; flushing brings it into the pixel memory before that is
    // accessed directly.
    cairo_surface_flush(surface);
    cairo_surface_flush(window->image);
    int sourceStride = cairo_image_surface_get_stride(surface);
    int targetStride = cairo_image_surface_get_stride(window->image);
    const unsigned char* source = cairo_image_surface_get_data(surface);
    unsigned char* target = cairo_image_surface_get_data(window->image);
    // Copied row by row because the two strides may differ. Each pixel takes 4 bytes, so the
    // source must be ARGB32 as well.
    for (int y = 0; y < height; y++)
        memcpy(target + y * targetStride, source + y * sourceStride, width * 4);
    // Cairo must be told that the pixels were changed without it, before it uses the image again.
    cairo_surface_mark_dirty(window->image);
    window->info.presents++;
}

// A listener may destroy its window from inside its own callback: the delivery lock is recursive,
// so only other threads wait here.
void OffscreenDisplay::DestroyWindow(display_window_id id) {
    // Waits for a listener call in flight: none comes after this returns.
    std::lock_guard<std::recursive_mutex> deliver(fDeliverLock);
    std::lock_guard<std::mutex> lock(fLock);
    Window* window = _Find(id);
    if (window == nullptr)
        return;
    if (window->image != nullptr)
        cairo_surface_destroy(window->image);
    fWindows.erase(id);
    // No other window becomes active in its place, and no Deactivated event is sent.
    if (fActive == id)
        fActive = -1;
    fChanged.notify_all();
}

void OffscreenDisplay::Flush() {}

std::vector<OffscreenDisplay::WindowInfo> OffscreenDisplay::Windows() const {
    std::lock_guard<std::mutex> lock(fLock);
    std::vector<WindowInfo> windows;
    // Copies are returned, so the caller can read them after the lock is gone.
    for (const auto& [id, window] : fWindows)
        windows.push_back(window.info);
    return windows;
}

bool OffscreenDisplay::FindWindow(display_window_id id, WindowInfo* info) const {
    std::lock_guard<std::mutex> lock(fLock);
    const Window* window = _Find(id);
    if (window == nullptr)
        return false;
    if (info != nullptr)
        *info = window->info;
    return true;
}

display_window_id OffscreenDisplay::FindWindow(const std::string& title) const {
    std::lock_guard<std::mutex> lock(fLock);
    display_window_id found = -1;
    // Hidden windows count too. Among equal titles the last in the map's order wins.
    for (const auto& [id, window] : fWindows) {
        if (window.info.request.title == title)
            found = id;
    }
    return found;
}

display_window_id OffscreenDisplay::ActiveWindow() const {
    std::lock_guard<std::mutex> lock(fLock);
    return fActive;
}

// Called with fLock held, from the wait's condition below.
display_window_id OffscreenDisplay::_FindShown(const std::string& title) const {
    display_window_id found = -1;
    for (const auto& [id, window] : fWindows) {
        if (window.info.shown && window.info.request.title == title)
            found = id;
    }
    return found;
}

display_window_id OffscreenDisplay::WaitForWindow(const std::string& title,
                                                  std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(fLock);
    display_window_id found = -1;
    // The condition is checked with fLock held, before sleeping as well as after each wake-up, so
    // a window already shown returns at once. On a timeout the last check has left -1 in found.
    fChanged.wait_for(lock, timeout, [&] { return (found = _FindShown(title)) >= 0; });
    return found;
}

bool OffscreenDisplay::WaitUntilGone(display_window_id id,
                                     std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(fLock);
    // An id that was never given out counts as gone at once.
    return fChanged.wait_for(lock, timeout, [&] { return _Find(id) == nullptr; });
}

status_t OffscreenDisplay::ReadPixel(display_window_id id, int32 x, int32 y,
                                     rgb_color* color) const {
    std::lock_guard<std::mutex> lock(fLock);
    const Window* window = _Find(id);
    if (window == nullptr)
        return B_BAD_INDEX;
    // There is no image before the first Present, whatever size was requested.
    if (window->image == nullptr || x < 0 || y < 0 ||
        x >= cairo_image_surface_get_width(window->image) ||
        y >= cairo_image_surface_get_height(window->image))
        return B_BAD_VALUE;
    const unsigned char* row = cairo_image_surface_get_data(window->image) +
                               y * cairo_image_surface_get_stride(window->image);
    uint32 pixel;
    memcpy(&pixel, row + x * 4, sizeof(pixel));
    // Premultiplied ARGB in native byte order.
    uint8 alpha = pixel >> 24;
    // Undoes the premultiplication, rounding to nearest: with alpha 128, a stored 64 becomes (64 *
    // 255 + 64) / 128 = 128. Alpha 0 has no colour to recover and would divide by zero, so it
    // gives 0.
    auto channel = [alpha](uint32 value) -> uint8 {
        return alpha == 0 ? 0 : (uint8)((value * 255 + alpha / 2) / alpha);
    };
    *color = rgb_color{channel((pixel >> 16) & 0xff), channel((pixel >> 8) & 0xff),
                       channel(pixel & 0xff), alpha};
    return B_OK;
}

status_t OffscreenDisplay::WritePng(display_window_id id, const std::string& path) const {
    std::lock_guard<std::mutex> lock(fLock);
    const Window* window = _Find(id);
    if (window == nullptr)
        return B_BAD_INDEX;
    // A window without a presented image is told apart from an unknown one.
    if (window->image == nullptr)
        return B_BAD_VALUE;
    return cairo_surface_write_to_png(window->image, path.c_str()) == CAIRO_STATUS_SUCCESS
               ? B_OK
               : B_IO_ERROR;
}

status_t OffscreenDisplay::Inject(display_window_id id, const InputEvent& event) {
    // Keeps DestroyWindow on other threads waiting, so the listener stays valid after fLock is
    // released below. The listener runs on the calling thread, before this returns.
    std::lock_guard<std::recursive_mutex> deliver(fDeliverLock);
    DisplayListener* listener;
    {
        std::lock_guard<std::mutex> lock(fLock);
        Window* window = _Find(id);
        if (window == nullptr)
            return B_BAD_INDEX;
        listener = window->listener;
    }
    if (listener != nullptr)
        listener->DisplayInput(event);
    return B_OK;
}

}  // namespace kit
