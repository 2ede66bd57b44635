/* A mouse for the tests of the real window on Wayland: a client of the compositor's virtual
 * pointer protocol (zwlr_virtual_pointer_manager_v1) that plugs a pointer into the seat and
 * keeps it there, moving nothing itself.
 *
 * The headless compositor has no input devices, and a seat without a pointer device does not
 * offer the pointer capability: no client gets a wl_pointer, so no click can reach a window,
 * whoever makes it. With this pointer in the seat, the tests move and press it with the
 * compositor's own seat commands (`swaymsg seat - cursor set X Y`, `cursor press button1`).
 *
 * It connects to WAYLAND_DISPLAY, prints "ok" on standard output once the compositor has the
 * pointer, and stays until the compositor goes (or it is ended). Exit status: 0 when the
 * compositor went, 1 when the pointer could not be had.
 */
#include <stdio.h>
#include <string.h>
#include <wayland-client.h>

#include "virtual-pointer-unstable-v1-client-protocol.h"

struct pointer {
    struct wl_seat* seat;
    struct zwlr_virtual_pointer_manager_v1* manager;
};

static void on_global(void* data, struct wl_registry* registry, uint32_t name,
                      const char* interface, uint32_t version) {
    struct pointer* pointer = data;
    (void)version;
    if (strcmp(interface, wl_seat_interface.name) == 0 && !pointer->seat) {
        pointer->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    } else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        pointer->manager =
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
    }
}

static void on_global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener kRegistryListener = {on_global, on_global_remove};

static int fail(const char* what) {
    fprintf(stderr, "virtual-pointer: %s\n", what);
    return 1;
}

int main(void) {
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        return fail("cannot connect to the Wayland display (WAYLAND_DISPLAY)");
    }
    struct pointer pointer = {0};
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &pointer);
    if (wl_display_roundtrip(display) < 0) {
        return fail("the connection to the compositor broke");
    }
    if (!pointer.seat || !pointer.manager) {
        return fail("the compositor offers no seat or no zwlr_virtual_pointer_manager_v1");
    }
    zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointer.manager, pointer.seat);
    if (wl_display_roundtrip(display) < 0) {
        return fail("the compositor refused the pointer");
    }
    puts("ok");
    fflush(stdout);
    /* The pointer lasts as long as the connection: until the compositor ends. */
    while (wl_display_dispatch(display) >= 0) {
    }
    wl_display_disconnect(display);
    return 0;
}
