// The pointer's picture over the program's windows. A Wayland client shows
// its own cursor where the pointer enters its surfaces: the arrow of the
// desktop's cursor theme (XCURSOR_THEME, XCURSOR_SIZE), at the window's scale.
// Without a theme the compositor's picture stays.
// Used only under the display's lock.
#ifndef KIT_SERVER_WAYLAND_CURSOR_H
#define KIT_SERVER_WAYLAND_CURSOR_H

#include <wayland-client.h>

#include <cstdint>

struct wl_cursor_theme;

namespace kit {

class WaylandCursor {
public:
    WaylandCursor(wl_compositor* compositor, wl_shm* shm);
    ~WaylandCursor();
    WaylandCursor(const WaylandCursor&) = delete;
    WaylandCursor& operator=(const WaylandCursor&) = delete;

    // Shows the arrow for the pointer that entered at `serial`.
    void Show(wl_pointer* pointer, uint32_t serial, int32_t scale);

private:
    wl_compositor* fCompositor;
    wl_shm* fShm;
    wl_cursor_theme* fTheme = nullptr;
    int32_t fThemeScale = 0;  // of fTheme; 0 before the first
    wl_surface* fSurface = nullptr;
};

}  // namespace kit

#endif
