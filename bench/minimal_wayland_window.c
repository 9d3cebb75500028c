/* The floor for the first-frame benchmark on Wayland, as minimal_xlib_window.c
 * is on X11: the least a Wayland client does to show a 316 x 161 window with
 * something drawn in it. C with nothing but libwayland-client and xdg-shell.
 * Its size is fixed, as Moravel's is, so that a tiling compositor floats it
 * as it floats Moravel's instead of stretching it. It draws once, when first
 * configured, and quits when the compositor closes the window. */
#define _GNU_SOURCE /* memfd_create */

#include "xdg-shell-client-protocol.h"

#include <sys/mman.h>
#include <unistd.h>

#include <stdint.h>
#include <string.h>

#include <wayland-client.h>

/* Four bytes a pixel make a row 1264 bytes and the whole buffer 203504. */
enum { kWidth = 316, kHeight = 161, kStride = kWidth * 4 };

/* Passed as `data` to the listeners, which fill it in while events are dispatched from main. */
struct Client {
    struct wl_compositor* compositor;
    struct wl_shm* shm;
    struct xdg_wm_base* wmBase;
    struct wl_surface* surface;
    struct wl_buffer* buffer;
    int drawn;
    int closed;
};

/* Runs once for each global the compositor announces and keeps the three that main needs. Binding
   version 1 works with whatever version is announced; an interface that is not announced leaves
   its field null, which main checks. */
static void OnGlobal(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                     uint32_t version) {
    struct Client* client = data;
    (void)version;
    if (strcmp(interface, wl_compositor_interface.name) == 0)
        client->compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 1);
    else if (strcmp(interface, wl_shm_interface.name) == 0)
        client->shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
    else if (strcmp(interface, xdg_wm_base_interface.name) == 0)
        client->wmBase = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
}

/* Nothing to do, but libwayland needs a handler in this slot in case the event arrives. */
static void OnGlobalRemove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data, (void)registry, (void)name;
}

static const struct wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

/* The compositor may take a client that does not answer its pings for hung. */
static void OnPing(void* data, struct xdg_wm_base* wmBase, uint32_t serial) {
    (void)data;
    xdg_wm_base_pong(wmBase, serial);
}

static const struct xdg_wm_base_listener kWmBaseListener = {OnPing};

/* Does not clip: the rectangle must lie within kWidth x kHeight. Indexing by kWidth is right
   because kStride has no padding after the row's pixels. */
static void Fill(uint32_t* pixels, int x, int y, int width, int height, uint32_t colour) {
    for (int row = y; row < y + height; row++) {
        for (int column = x; column < x + width; column++)
            pixels[row * kWidth + column] = colour;
    }
}

/* Covers the same pixels as XDrawRectangle, one more than the size each way: 110 x 80 at 10, 10
   has its edges in columns 10 and 120 and rows 10 and 90. */
static void Outline(uint32_t* pixels, int x, int y, int width, int height) {
    Fill(pixels, x, y, width + 1, 1, 0);
    Fill(pixels, x, y + height, width + 1, 1, 0);
    Fill(pixels, x, y, 1, height + 1, 0);
    Fill(pixels, x + width, y, 1, height + 1, 0);
}

/* A list box and three buttons' outlines, as plain rectangles: what the Xlib
 * floor draws. */
static struct wl_buffer* Draw(struct wl_shm* shm) {
    const int size = kStride * kHeight;
    const int fd = memfd_create("minimal-window", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) < 0)
        return 0;
    uint32_t* pixels = mmap(0, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        close(fd);
        return 0;
    }
    /* The format chosen below ignores the top byte, so the 0 used for the outlines is opaque
       black, not transparent. */
    Fill(pixels, 0, 0, kWidth, kHeight, 0xffffffff);
    Outline(pixels, 10, 10, 110, 80);
    Outline(pixels, 5, 115, 100, 40);
    Outline(pixels, 105, 115, 100, 40);
    Outline(pixels, 205, 115, 100, 40);
    Fill(pixels, 145, 10, 166, 61, 0);
    /* Drops only this process's mapping; the pixels stay in the memory file that the compositor
       maps through the pool. */
    munmap(pixels, size);
    struct wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
    struct wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, kWidth, kHeight, kStride, WL_SHM_FORMAT_XRGB8888);
    /* The buffer keeps the pool's memory alive, and libwayland duplicated the descriptor when the
       request was made, so neither the pool nor `fd` is needed any longer. */
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

/* The acknowledgement has to come before the commit that answers the configure. Later configures
   commit without attaching anything, which leaves the picture as it was. */
static void OnSurfaceConfigure(void* data, struct xdg_surface* xdgSurface, uint32_t serial) {
    struct Client* client = data;
    xdg_surface_ack_configure(xdgSurface, serial);
    /* The buffer is set by the first configure, since main dispatches no more events until Draw
       has returned. */
    if (!client->drawn && client->buffer != 0) {
        wl_surface_attach(client->surface, client->buffer, 0, 0);
        wl_surface_damage(client->surface, 0, 0, kWidth, kHeight);
        client->drawn = 1;
    }
    wl_surface_commit(client->surface);
}

static const struct xdg_surface_listener kSurfaceListener = {OnSurfaceConfigure};

/* The suggested size is ignored, because the buffer has only one size. */
static void OnToplevelConfigure(void* data, struct xdg_toplevel* toplevel, int32_t width,
                                int32_t height, struct wl_array* states) {
    (void)data, (void)toplevel, (void)width, (void)height, (void)states;
}

/* Only sets the flag; main's loop sees it once the dispatch returns and then tears everything
   down. */
static void OnToplevelClose(void* data, struct xdg_toplevel* toplevel) {
    (void)toplevel;
    ((struct Client*)data)->closed = 1;
}

static const struct xdg_toplevel_listener kToplevelListener = {
    .configure = OnToplevelConfigure,
    .close = OnToplevelClose,
};

int main(void) {
    struct wl_display* display = wl_display_connect(0);
    if (display == 0)
        return 1;
    struct Client client = {0};
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &client);
    /* Returns once the compositor has handled the registry request, so every global it had to
       announce has gone through OnGlobal by then. */
    wl_display_roundtrip(display);
    if (client.compositor == 0 || client.shm == 0 || client.wmBase == 0)
        return 1;
    xdg_wm_base_add_listener(client.wmBase, &kWmBaseListener, &client);

    client.surface = wl_compositor_create_surface(client.compositor);
    struct xdg_surface* xdgSurface = xdg_wm_base_get_xdg_surface(client.wmBase, client.surface);
    xdg_surface_add_listener(xdgSurface, &kSurfaceListener, &client);
    struct xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdgSurface);
    xdg_toplevel_add_listener(toplevel, &kToplevelListener, &client);
    xdg_toplevel_set_title(toplevel, "Minimal");
    /* Equal minimum and maximum fix the size. Like other surface state, they take effect with the
       next commit. */
    xdg_toplevel_set_min_size(toplevel, kWidth, kHeight);
    xdg_toplevel_set_max_size(toplevel, kWidth, kHeight);
    /* Without a buffer: the compositor answers with the first configure. */
    wl_surface_commit(client.surface);
    /* Drawn while the compositor works that out. */
    client.buffer = Draw(client.shm);
    if (client.buffer == 0)
        return 1;

    /* Each call sends the queued requests, blocks until events arrive and runs their listeners. It
       returns -1 when the connection fails, which ends the loop as a close does. */
    while (!client.closed && wl_display_dispatch(display) != -1) {
    }
    wl_buffer_destroy(client.buffer);
    /* The order matters: xdg-shell wants the toplevel destroyed before its xdg_surface, and that
       before the wl_surface. */
    xdg_toplevel_destroy(toplevel);
    xdg_surface_destroy(xdgSurface);
    wl_surface_destroy(client.surface);
    wl_display_disconnect(display);
    return 0;
}
