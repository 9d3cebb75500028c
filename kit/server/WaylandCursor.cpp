/*
 * Loads the desktop's arrow cursor and puts it on a surface of its own, which Show hands to the
 * compositor when the pointer enters a window. The theme and the surface are kept between calls;
 * the theme is loaded again when the scale changes.
 */
#include "server/WaylandCursor.h"

#include <wayland-cursor.h>

#include <cstdlib>

namespace kit {

namespace {

int CursorSize() {
    const char* size = getenv("XCURSOR_SIZE");
    const int value = size != nullptr ? atoi(size) : 0;
    // atoi gives 0 for text that is no number, so a missing, odd or oversized value ends at 24.
    return value > 0 && value <= 256 ? value : 24;
}

}  // namespace

WaylandCursor::WaylandCursor(wl_compositor* compositor, wl_shm* shm)
    : fCompositor(compositor), fShm(shm) {}

WaylandCursor::~WaylandCursor() {
    if (fSurface != nullptr)
        wl_surface_destroy(fSurface);
    if (fTheme != nullptr)
        wl_cursor_theme_destroy(fTheme);
}

void WaylandCursor::Show(wl_pointer* pointer, uint32_t serial, int32_t scale) {
    // Loaded with the first entry, not at start-up, which it would slow.
    if (fThemeScale != scale) {
        if (fTheme != nullptr)
            wl_cursor_theme_destroy(fTheme);
        fTheme = wl_cursor_theme_load(getenv("XCURSOR_THEME"), CursorSize() * scale, fShm);
        // Also set when the load failed, so a missing theme is not looked for again at each entry.
        fThemeScale = scale;
    }
    if (fTheme == nullptr)
        return;
    wl_cursor* cursor = wl_cursor_theme_get_cursor(fTheme, "left_ptr");
    if (cursor == nullptr)
        cursor = wl_cursor_theme_get_cursor(fTheme, "default");
    if (cursor == nullptr || cursor->image_count == 0)
        return;
    wl_cursor_image* image = cursor->images[0];
    wl_buffer* buffer = wl_cursor_image_get_buffer(image);
    if (buffer == nullptr)
        return;
    if (fSurface == nullptr)
        fSurface = wl_compositor_create_surface(fCompositor);
    wl_surface_set_buffer_scale(fSurface, scale);
    wl_surface_attach(fSurface, buffer, 0, 0);
    wl_surface_damage_buffer(fSurface, 0, 0, static_cast<int32_t>(image->width),
                             static_cast<int32_t>(image->height));
    wl_surface_commit(fSurface);
    // The hotspot counts in surface units: pixel 8 at scale 2 is 4.
    wl_pointer_set_cursor(pointer, serial, fSurface, static_cast<int32_t>(image->hotspot_x) / scale,
                          static_cast<int32_t>(image->hotspot_y) / scale);
}

}  // namespace kit
