/* Gives a headless compositor's seat a pointer, and keeps it until the
 * process is ended or the compositor goes. A headless seat has none, and
 * while it has none no client gets a pointer, nor clicks; with this one, the
 * compositor's own cursor commands move and click it. Says "ready" on
 * standard output once the compositor has made it. */
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <stdio.h>
#include <string.h>

struct globals {
    struct wl_seat* seat;
    struct zwlr_virtual_pointer_manager_v1* pointers;
};

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
    struct globals* found = data;
    (void)version;
    if (strcmp(interface, wl_seat_interface.name) == 0 && found->seat == NULL)
        found->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        found->pointers =
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data, (void)registry, (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

int main(void) {
    struct wl_display* display = wl_display_connect(NULL);
    if (display == NULL) {
        fprintf(stderr, "seat_pointer: no Wayland compositor answers\n");
        return 1;
    }
    struct globals found = {NULL, NULL};
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &found);
    wl_display_roundtrip(display);
    if (found.seat == NULL || found.pointers == NULL) {
        fprintf(stderr, "seat_pointer: the compositor offers no %s\n",
                found.seat == NULL ? "seat" : "virtual pointers");
        return 1;
    }
    struct zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(found.pointers, found.seat);
    if (wl_display_roundtrip(display) < 0) {
        fprintf(stderr, "seat_pointer: the compositor refused the pointer\n");
        return 1;
    }
    printf("ready\n");
    fflush(stdout);
    /* The pointer lives as long as the connection. */
    while (wl_display_dispatch(display) >= 0) {
    }
    (void)pointer;
    return 0;
}
