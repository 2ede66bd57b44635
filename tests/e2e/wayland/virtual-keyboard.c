/* A keyboard for the tests of the real window on Wayland: a client of the compositor's virtual
 * keyboard protocol that uploads the standard evdev keymap (the one a real PC keyboard has on
 * Linux) and presses keys by their Linux input codes, so that the program under test sees the
 * same key codes as from a physical keyboard.
 *
 * It connects to WAYLAND_DISPLAY and reads one command a line from standard input, answering
 * each with "ok" on standard output once the compositor has taken it (or "error: ..."):
 *   down KEY      the key goes down
 *   up KEY        the key goes up
 *   tap KEY...    the keys go down in order, then up in reverse order (a chord: LEFTALT F4)
 * KEY is a name from the table below (ENTER, ESC, LEFTALT, ...) or a Linux input code. The
 * modifier state follows the keys, as the compositor's own keyboards do. At the end of its
 * input it lets go of every key still held and disconnects.
 */
#define _GNU_SOURCE
#include <linux/input-event-codes.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "virtual-keyboard-unstable-v1-client-protocol.h"

struct named_key {
    const char* name;
    uint32_t code;
};

static const struct named_key kKeys[] = {
    {"ESC", KEY_ESC},
    {"ENTER", KEY_ENTER},
    {"TAB", KEY_TAB},
    {"SPACE", KEY_SPACE},
    {"BACKSPACE", KEY_BACKSPACE},
    {"LEFTSHIFT", KEY_LEFTSHIFT},
    {"RIGHTSHIFT", KEY_RIGHTSHIFT},
    {"LEFTCTRL", KEY_LEFTCTRL},
    {"RIGHTCTRL", KEY_RIGHTCTRL},
    {"LEFTALT", KEY_LEFTALT},
    {"RIGHTALT", KEY_RIGHTALT},
    {"UP", KEY_UP},
    {"DOWN", KEY_DOWN},
    {"LEFT", KEY_LEFT},
    {"RIGHT", KEY_RIGHT},
    {"HOME", KEY_HOME},
    {"END", KEY_END},
    {"PAGEUP", KEY_PAGEUP},
    {"PAGEDOWN", KEY_PAGEDOWN},
    {"DELETE", KEY_DELETE},
    {"F1", KEY_F1},
    {"F4", KEY_F4},
    {"F12", KEY_F12},
    {"KPENTER", KEY_KPENTER},
    {"A", KEY_A},
    {"C", KEY_C},
    {"D", KEY_D},
    {"E", KEY_E},
    {"G", KEY_G},
    {"K", KEY_K},
    {"N", KEY_N},
    {"Q", KEY_Q},
    {"R", KEY_R},
    {"S", KEY_S},
    {"T", KEY_T},
    {"U", KEY_U},
    {"V", KEY_V},
    {"W", KEY_W},
    {"Y", KEY_Y},
    {"Z", KEY_Z},
    {"LEFTBRACE", KEY_LEFTBRACE},
    {"APOSTROPHE", KEY_APOSTROPHE},
};

struct keyboard {
    struct wl_display* display;
    struct wl_seat* seat;
    struct zwp_virtual_keyboard_manager_v1* manager;
    struct zwp_virtual_keyboard_v1* device;
    struct xkb_context* context;
    struct xkb_keymap* keymap;
    struct xkb_state* state;
    bool held[KEY_MAX + 1];
};

static void on_global(void* data, struct wl_registry* registry, uint32_t name,
                      const char* interface, uint32_t version) {
    struct keyboard* keyboard = data;
    (void)version;
    if (strcmp(interface, wl_seat_interface.name) == 0 && !keyboard->seat) {
        keyboard->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    } else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
        keyboard->manager =
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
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

/* The keymap of a PC keyboard under the evdev rules, handed over in a memory file: US, or the
 * layout VIRTUAL_KEYBOARD_LAYOUT names (fr, de, ru), so that a key's position types what that
 * layout puts there. */
static bool upload_keymap(struct keyboard* keyboard) {
    const char* layout = getenv("VIRTUAL_KEYBOARD_LAYOUT");
    const struct xkb_rule_names names = {.rules = "evdev",
                                         .model = "pc105",
                                         .layout = layout && *layout ? layout : "us",
                                         .variant = "",
                                         .options = ""};
    keyboard->context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!keyboard->context) {
        return false;
    }
    keyboard->keymap = xkb_keymap_new_from_names(keyboard->context, &names, 0);
    if (!keyboard->keymap) {
        return false;
    }
    keyboard->state = xkb_state_new(keyboard->keymap);
    char* text = xkb_keymap_get_as_string(keyboard->keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!keyboard->state || !text) {
        free(text);
        return false;
    }
    const size_t size = strlen(text) + 1; /* the terminating NUL belongs to the keymap */
    const int fd = memfd_create("evdev-keymap", MFD_CLOEXEC);
    bool written = fd >= 0;
    for (size_t done = 0; written && done < size;) {
        const ssize_t n = write(fd, text + done, size - done);
        written = n > 0;
        done += written ? (size_t)n : 0;
    }
    free(text);
    if (written) {
        zwp_virtual_keyboard_v1_keymap(keyboard->device, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                       (uint32_t)size);
    }
    if (fd >= 0) {
        close(fd);
    }
    return written;
}

/* One key down or up, then the modifier state it leaves (xkb numbers keys from 8 on). */
static void send_key(struct keyboard* keyboard, uint32_t code, bool down) {
    zwp_virtual_keyboard_v1_key(
        keyboard->device, now_ms(), code,
        down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    keyboard->held[code] = down;
    const enum xkb_state_component changed =
        xkb_state_update_key(keyboard->state, code + 8, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    if (changed != 0) {
        zwp_virtual_keyboard_v1_modifiers(
            keyboard->device, xkb_state_serialize_mods(keyboard->state, XKB_STATE_MODS_DEPRESSED),
            xkb_state_serialize_mods(keyboard->state, XKB_STATE_MODS_LATCHED),
            xkb_state_serialize_mods(keyboard->state, XKB_STATE_MODS_LOCKED),
            xkb_state_serialize_layout(keyboard->state, XKB_STATE_LAYOUT_EFFECTIVE));
    }
}

static bool key_code(const char* word, uint32_t* code) {
    for (size_t i = 0; i < sizeof kKeys / sizeof kKeys[0]; ++i) {
        if (strcmp(word, kKeys[i].name) == 0) {
            *code = kKeys[i].code;
            return true;
        }
    }
    char* end = NULL;
    const unsigned long number = strtoul(word, &end, 10);
    if (*word == '\0' || *end != '\0' || number == 0 || number > KEY_MAX) {
        return false;
    }
    *code = (uint32_t)number;
    return true;
}

/* Runs one command line; returns NULL when done, or what was wrong. */
static const char* run_command(struct keyboard* keyboard, char* line) {
    uint32_t codes[8];
    size_t count = 0;
    const char* verb = strtok(line, " \t\n");
    if (!verb) {
        return "an empty line";
    }
    for (char* word = strtok(NULL, " \t\n"); word; word = strtok(NULL, " \t\n")) {
        if (count == sizeof codes / sizeof codes[0]) {
            return "too many keys";
        }
        if (!key_code(word, &codes[count++])) {
            return "unknown key";
        }
    }
    if (count == 0) {
        return "no key";
    }
    if (strcmp(verb, "tap") == 0) {
        for (size_t i = 0; i < count; ++i) {
            send_key(keyboard, codes[i], true);
        }
        for (size_t i = count; i-- > 0;) {
            send_key(keyboard, codes[i], false);
        }
    } else if (strcmp(verb, "down") == 0 || strcmp(verb, "up") == 0) {
        for (size_t i = 0; i < count; ++i) {
            send_key(keyboard, codes[i], verb[0] == 'd');
        }
    } else {
        return "unknown command (down, up, tap)";
    }
    return NULL;
}

static int fail(const char* what) {
    fprintf(stderr, "virtual-keyboard: %s\n", what);
    return 1;
}

int main(void) {
    struct keyboard keyboard = {0};
    keyboard.display = wl_display_connect(NULL);
    if (!keyboard.display) {
        return fail("cannot connect to the Wayland display (WAYLAND_DISPLAY)");
    }
    struct wl_registry* registry = wl_display_get_registry(keyboard.display);
    wl_registry_add_listener(registry, &kRegistryListener, &keyboard);
    wl_display_roundtrip(keyboard.display);
    int status = 0;
    if (!keyboard.seat || !keyboard.manager) {
        status = fail("the compositor offers no seat or no zwp_virtual_keyboard_manager_v1");
    } else {
        keyboard.device = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboard.manager,
                                                                                  keyboard.seat);
        if (!upload_keymap(&keyboard)) {
            status = fail("cannot make the evdev keymap");
        } else if (wl_display_roundtrip(keyboard.display) < 0) {
            status = fail("the compositor refused the keyboard");
        }
    }
    /* Ready: the compositor has the keyboard and its keymap. */
    if (status == 0) {
        puts("ok");
        fflush(stdout);
    }
    char line[256];
    while (status == 0 && fgets(line, sizeof line, stdin)) {
        const char* error = run_command(&keyboard, line);
        if (wl_display_roundtrip(keyboard.display) < 0) {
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
    if (keyboard.device) {
        for (uint32_t code = 0; code <= KEY_MAX; ++code) {
            if (keyboard.held[code]) {
                send_key(&keyboard, code, false);
            }
        }
        zwp_virtual_keyboard_v1_destroy(keyboard.device);
        wl_display_roundtrip(keyboard.display);
    }
    if (keyboard.manager) {
        zwp_virtual_keyboard_manager_v1_destroy(keyboard.manager);
    }
    if (keyboard.seat) {
        wl_seat_destroy(keyboard.seat);
    }
    wl_registry_destroy(registry);
    xkb_state_unref(keyboard.state);
    xkb_keymap_unref(keyboard.keymap);
    xkb_context_unref(keyboard.context);
    wl_display_disconnect(keyboard.display);
    return status;
}
