// A picture the compositor reads from memory shared with it: one wl_buffer
// of ARGB pixels in an anonymous file. The compositor holds it from the
// commit that shows it until it releases it; only then may it be written to
// again.
// Used only under the display's lock.
#ifndef KIT_SERVER_WAYLAND_SHM_BUFFER_H
#define KIT_SERVER_WAYLAND_SHM_BUFFER_H

#include <cairo.h>
#include <wayland-client.h>

#include <cstdint>
#include <memory>

namespace kit {

class WaylandShmBuffer {
public:
    // Null when the memory cannot be had.
    static std::unique_ptr<WaylandShmBuffer> Make(wl_shm* shm, int width, int height);
    ~WaylandShmBuffer();
    WaylandShmBuffer(const WaylandShmBuffer&) = delete;
    WaylandShmBuffer& operator=(const WaylandShmBuffer&) = delete;

    wl_buffer* Get() const { return fBuffer; }
    int Width() const { return fWidth; }
    int Height() const { return fHeight; }

    // Copies the surface's pixels (an ARGB32 image of this size or larger;
    // the top-left part is taken).
    void CopyFrom(cairo_surface_t* surface);

    // Held by the compositor: not to be written to.
    bool busy = false;

private:
    WaylandShmBuffer(wl_buffer* buffer, uint8_t* pixels, size_t size, int width, int height);

    wl_buffer* fBuffer;
    uint8_t* fPixels;
    size_t fSize;
    int fWidth;
    int fHeight;
};

}  // namespace kit

#endif
