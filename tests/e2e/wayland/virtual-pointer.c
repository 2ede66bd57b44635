/* A mouse for the tests of the real window on Wayland: a client of the compositor's virtual
 * pointer protocol (zwlr_virtual_pointer_manager_v1) that moves the pointer to a place on the
 * screen and clicks there, as a physical mouse would.
 *
 * It connects to WAYLAND_DISPLAY and reads one command a line from standard input, answering
 * each with "ok" on standard output once the compositor has taken it (or "error: ..."):
 *   click X Y BUTTON   moves to X, Y (pixels of the screen, WIDTH x HEIGHT as given on the
 *                      command line) and presses and releases BUTTON (left or right)
 *
 * usage: virtual-pointer WIDTH HEIGHT
 */
#include <linux/input-event-codes.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

#include "virtual-pointer-unstable-v1-client-protocol.h"

struct pointer {
    struct wl_seat* seat;
    struct zwlr_virtual_pointer_manager_v1* manager;
    struct zwlr_virtual_pointer_v1* device;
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

static uint32_t now_ms(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint32_t)(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

/* Runs one command line; returns NULL when done, or what was wrong. */
static const char* run_command(struct pointer* pointer, const char* line, uint32_t width,
                               uint32_t height) {
    unsigned x, y;
    char button[16];
    if (sscanf(line, "click %u %u %15s", &x, &y, button) != 3) {
        return "unknown command (click X Y left|right)";
    }
    if (x >= width || y >= height) {
        return "off the screen";
    }
    uint32_t code;
    if (strcmp(button, "left") == 0) {
        code = BTN_LEFT;
    } else if (strcmp(button, "right") == 0) {
        code = BTN_RIGHT;
    } else {
        return "unknown button (left, right)";
    }
    zwlr_virtual_pointer_v1_motion_absolute(pointer->device, now_ms(), x, y, width, height);
    zwlr_virtual_pointer_v1_frame(pointer->device);
    zwlr_virtual_pointer_v1_button(pointer->device, now_ms(), code,
                                   WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(pointer->device);
    zwlr_virtual_pointer_v1_button(pointer->device, now_ms(), code,
                                   WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer->device);
    return NULL;
}

static int fail(const char* what) {
    fprintf(stderr, "virtual-pointer: %s\n", what);
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 3 || atoi(argv[1]) <= 0 || atoi(argv[2]) <= 0) {
        return fail("usage: virtual-pointer WIDTH HEIGHT");
    }
    const uint32_t width = (uint32_t)atoi(argv[1]);
    const uint32_t height = (uint32_t)atoi(argv[2]);
    struct pointer pointer = {0};
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        return fail("cannot connect to the Wayland display (WAYLAND_DISPLAY)");
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &pointer);
    wl_display_roundtrip(display);
    int status = 0;
    if (!pointer.seat || !pointer.manager) {
        status = fail("the compositor offers no seat or no zwlr_virtual_pointer_manager_v1");
    } else {
        pointer.device =
            zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointer.manager, pointer.seat);
        if (wl_display_roundtrip(display) < 0) {
            status = fail("the compositor refused the pointer");
        }
    }
    /* Ready: the seat has a pointer now. */
    if (status == 0) {
        puts("ok");
        fflush(stdout);
    }
    char line[256];
    while (status == 0 && fgets(line, sizeof line, stdin)) {
        const char* error = run_command(&pointer, line, width, height);
        if (wl_display_roundtrip(display) < 0) {
            error = "the connection to the compositor broke";
            status = 1;
        }
        if (error) {
            printf("error: %s\n", error);
        } else {
            puts("ok");
        }
        fflush(stdout);
    }
    if (pointer.device) {
        zwlr_virtual_pointer_v1_destroy(pointer.device);
        wl_display_roundtrip(display);
    }
    if (pointer.manager) {
        zwlr_virtual_pointer_manager_v1_destroy(pointer.manager);
    }
    if (pointer.seat) {
        wl_seat_destroy(pointer.seat);
    }
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return status;
}
