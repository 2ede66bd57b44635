/* Test aid, preloaded into Wine: plugs SDL virtual joysticks into Wine's device service, which
 * reads game controllers through the SDL 2 it loads at run time, and presses their buttons as
 * a test tells it.
 *
 *   CONFIG_WINE_PADS=PATH   a named pipe (or file) of commands, one a line:
 *     attach BUTTONS        plugs in a new plain joystick (two axes, no hat) with that many
 *                           buttons; pads are numbered from 0 in the order they were attached
 *     button PAD N 1|0      presses or releases button N of a pad
 *     detach PAD            unplugs a pad
 *
 * Each Wine process inherits its environment from the one that started the prefix's services,
 * so the variable has to be set before the first Wine process of a session starts. In every
 * process a thread waits until SDL's joystick subsystem has been started there (only Wine's
 * device service does it), then reads the commands; the others never find SDL and stay asleep.
 * Plain joysticks, not game controllers: Wine maps a game controller's buttons to a controller
 * layout, while a plain joystick's button n is DirectInput's button n.
 *
 * SDL is not linked: it is found in the process once Wine has loaded it, and its functions are
 * looked up there. Each command done is noted on standard error as "winepads: COMMAND". */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#define MAX_PADS 8
#define SDL_INIT_JOYSTICK 0x00000200u
#define SDL_JOYSTICK_TYPE_UNKNOWN 0

/* The few SDL 2 functions used, as SDL's documentation gives them (joysticks as opaque
 * pointers, instance ids as 32-bit integers). */
struct sdl {
    uint32_t (*WasInit)(uint32_t flags);
    int (*NumJoysticks)(void);
    int32_t (*JoystickGetDeviceInstanceID)(int device_index);
    int (*JoystickAttachVirtual)(int type, int naxes, int nbuttons, int nhats);
    int (*JoystickDetachVirtual)(int device_index);
    void* (*JoystickOpen)(int device_index);
    void (*JoystickClose)(void* joystick);
    int (*JoystickSetVirtualButton)(void* joystick, int button, uint8_t value);
    const char* (*GetError)(void);
};

struct pad {
    int32_t instance;
    void* joystick; /* NULL once unplugged */
};

static struct sdl g_sdl;
static struct pad g_pads[MAX_PADS];
static int g_pad_count;

static int look_up(void* library, const char* name, void* slot) {
    void* found = dlsym(library, name);
    memcpy(slot, &found, sizeof found);
    return found != NULL;
}

/* SDL, once this process has loaded it and started its joystick subsystem; 0 before. */
static int sdl_ready(void) {
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (library == NULL) {
        return 0;
    }
    int found = look_up(library, "SDL_WasInit", &g_sdl.WasInit) &&
                look_up(library, "SDL_NumJoysticks", &g_sdl.NumJoysticks) &&
                look_up(library, "SDL_JoystickGetDeviceInstanceID",
                        &g_sdl.JoystickGetDeviceInstanceID) &&
                look_up(library, "SDL_JoystickAttachVirtual", &g_sdl.JoystickAttachVirtual) &&
                look_up(library, "SDL_JoystickDetachVirtual", &g_sdl.JoystickDetachVirtual) &&
                look_up(library, "SDL_JoystickOpen", &g_sdl.JoystickOpen) &&
                look_up(library, "SDL_JoystickClose", &g_sdl.JoystickClose) &&
                look_up(library, "SDL_JoystickSetVirtualButton",
                        &g_sdl.JoystickSetVirtualButton) &&
                look_up(library, "SDL_GetError", &g_sdl.GetError);
    /* The reference taken here keeps SDL loaded as long as the pads live. */
    if (!found || (g_sdl.WasInit(SDL_INIT_JOYSTICK) & SDL_INIT_JOYSTICK) == 0) {
        dlclose(library);
        return 0;
    }
    return 1;
}

/* The device index SDL gives a pad now: indices move as devices come and go. */
static int device_index(const struct pad* pad) {
    int count = g_sdl.NumJoysticks();
    for (int i = 0; i < count; i++) {
        if (g_sdl.JoystickGetDeviceInstanceID(i) == pad->instance) {
            return i;
        }
    }
    return -1;
}

static struct pad* plugged_pad(int which) {
    if (which < 0 || which >= g_pad_count || g_pads[which].joystick == NULL) {
        return NULL;
    }
    return &g_pads[which];
}

static int attach(int buttons) {
    if (g_pad_count == MAX_PADS) {
        return 0;
    }
    int index = g_sdl.JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, buttons, 0);
    if (index < 0) {
        return 0;
    }
    struct pad* pad = &g_pads[g_pad_count];
    pad->instance = g_sdl.JoystickGetDeviceInstanceID(index);
    /* Held open here too, for its buttons to be set; Wine opens it as well. */
    pad->joystick = g_sdl.JoystickOpen(index);
    if (pad->joystick == NULL) {
        return 0;
    }
    g_pad_count++;
    return 1;
}

static int detach(int which) {
    struct pad* pad = plugged_pad(which);
    int index = pad != NULL ? device_index(pad) : -1;
    if (index < 0 || g_sdl.JoystickDetachVirtual(index) < 0) {
        return 0;
    }
    g_sdl.JoystickClose(pad->joystick);
    pad->joystick = NULL;
    return 1;
}

static int run(const char* line) {
    int a, b, c;
    if (sscanf(line, "attach %d", &a) == 1) {
        return attach(a);
    }
    if (sscanf(line, "button %d %d %d", &a, &b, &c) == 3) {
        struct pad* pad = plugged_pad(a);
        return pad != NULL &&
               g_sdl.JoystickSetVirtualButton(pad->joystick, b, (uint8_t)(c != 0)) == 0;
    }
    if (sscanf(line, "detach %d", &a) == 1) {
        return detach(a);
    }
    return 0;
}

static void* serve(void* path) {
    while (!sdl_ready()) {
        usleep(50 * 1000);
    }
    fprintf(stderr, "winepads: SDL's joysticks are up in process %d\n", (int)getpid());
    char line[128];
    for (;;) {
        /* A pipe's writer may come and go: read again from the next one. */
        FILE* commands = fopen(path, "r");
        if (commands == NULL) {
            fprintf(stderr, "winepads: cannot open %s\n", (const char*)path);
            return NULL;
        }
        while (fgets(line, sizeof line, commands) != NULL) {
            line[strcspn(line, "\n")] = '\0';
            if (run(line)) {
                fprintf(stderr, "winepads: %s\n", line);
            } else {
                fprintf(stderr, "winepads: failed: %s (%s)\n", line, g_sdl.GetError());
            }
        }
        fclose(commands);
    }
}

__attribute__((constructor)) static void start(void) {
    const char* path = getenv("CONFIG_WINE_PADS");
    if (path == NULL || *path == '\0') {
        return;
    }
    /* The thread takes no signal: Wine's handlers expect the threads Wine made itself. */
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    pthread_create(&thread, &attributes, serve, strdup(path));
    pthread_attr_destroy(&attributes);
    pthread_sigmask(SIG_SETMASK, &before, NULL);
}
