/* Test aid, preloaded into Config: makes one system call of the file-saving path fail, or
 * kills the process as it is made, for the files of one name.
 *
 *   FAULT=CALL:ACTION:NAME[:N]
 *
 * CALL is open, write, fsync, close, fchmod, fchown or rename; ACTION an errno name (ENOSPC,
 * EIO, EDQUOT, EACCES, EPERM), KILL, or one that puts something at the path just before the
 * call is made, as another program could between the choice of a new name and its creation:
 * EXIST a file holding "planted", LINK a link to "victim" in the same folder. NAME a file name:
 * the call is faulted when it concerns a path whose last part starts with NAME (device.cfg
 * matches device.cfg and the files written beside it), through the path itself (open, rename's
 * target or source) or through a descriptor opened on such a path ("." is the current folder as
 * the program opens it). With N, only the N-th such call is faulted; without it, every one. A
 * descriptor that this process did not open itself (Wine's server opens the files and hands
 * the descriptors over) is known by the path /proc gives for it. write stands for pwrite as
 * well.
 * Each faulted call is noted on standard error as "fault: CALL PATH ACTION". */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#define MAX_FDS 4096
#define PLANT_FILE (-2) /* the actions that put something at the path */
#define PLANT_LINK (-3)

typedef int (*open_fn)(const char*, int, ...);
typedef int (*openat_fn)(int, const char*, int, ...);
typedef ssize_t (*write_fn)(int, const void*, size_t);
typedef ssize_t (*pwrite_fn)(int, const void*, size_t, off_t);
typedef ssize_t (*pwrite64_fn)(int, const void*, size_t, off64_t);
typedef int (*fd_fn)(int);
typedef int (*fchmod_fn)(int, mode_t);
typedef int (*fchown_fn)(int, uid_t, gid_t);
typedef int (*rename_fn)(const char*, const char*);

static char g_call[32];
static char g_name[256];
static int g_action; /* an errno value, or -1 for KILL */
static long g_nth;   /* 0: every matching call */
static long g_seen;
static int g_ready;
static char g_paths[MAX_FDS][256]; /* the matching path a descriptor was opened on, or "" */
static char g_known[MAX_FDS];      /* whether this process opened the descriptor itself */

/* The next definition of a function, after this library's: the C library's. */
#define NEXT(type, var, symbol)                 \
    type var = NULL;                            \
    do {                                        \
        void* found = dlsym(RTLD_NEXT, symbol); \
        memcpy(&var, &found, sizeof var);       \
    } while (0)

static void setup(void) {
    if (g_ready) {
        return;
    }
    g_ready = 1;
    const char* setting = getenv("FAULT");
    if (!setting) {
        return;
    }
    char action[32] = "";
    if (sscanf(setting, "%31[^:]:%31[^:]:%255[^:]:%ld", g_call, action, g_name, &g_nth) < 3) {
        g_call[0] = '\0';
        return;
    }
    static const struct {
        const char* name;
        int value;
    } actions[] = {{"ENOSPC", ENOSPC}, {"EIO", EIO}, {"EDQUOT", EDQUOT},    {"EACCES", EACCES},
                   {"EPERM", EPERM},   {"KILL", -1}, {"EXIST", PLANT_FILE}, {"LINK", PLANT_LINK}};
    for (size_t i = 0; i < sizeof actions / sizeof actions[0]; i++) {
        if (strcmp(action, actions[i].name) == 0) {
            g_action = actions[i].value;
        }
    }
    if (g_action == 0) {
        g_call[0] = '\0';
    }
}

static int matches(const char* path) {
    if (!path || !g_name[0]) {
        return 0;
    }
    const char* base = strrchr(path, '/');
    base = base ? base + 1 : path;
    return strncmp(base, g_name, strlen(g_name)) == 0;
}

static const char* fd_path(int fd) {
    if (fd < 0 || fd >= MAX_FDS) {
        return NULL;
    }
    if (!g_known[fd]) {
        /* A descriptor this process did not open (one Wine's server handed over, say) is named
           through /proc only when some call is to fail. */
        setup();
        if (!g_call[0]) {
            return NULL;
        }
        char link[64];
        snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        static char path[256];
        const ssize_t length = readlink(link, path, sizeof path - 1);
        if (length <= 0) {
            return NULL;
        }
        path[length] = '\0';
        return matches(path) ? path : NULL;
    }
    return g_paths[fd][0] ? g_paths[fd] : NULL;
}

/* Puts a file or a link at the path, with the C library's own open. */
static void plant(const char* path) {
    if (g_action == PLANT_LINK) {
        if (symlink("victim", path) != 0) {
            fprintf(stderr, "fault: cannot plant a link at %s: %s\n", path, strerror(errno));
        }
        return;
    }
    NEXT(open_fn, real_open, "open");
    NEXT(write_fn, real_write, "write");
    const int fd = real_open(path, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0 || real_write(fd, "planted", 7) != 7) {
        fprintf(stderr, "fault: cannot plant a file at %s: %s\n", path, strerror(errno));
    }
    if (fd >= 0) {
        NEXT(fd_fn, real_close, "close");
        real_close(fd);
    }
}

static const char* action_name(void) {
    switch (g_action) {
        case -1:
            return "KILL";
        case PLANT_FILE:
            return "EXIST";
        case PLANT_LINK:
            return "LINK";
        default:
            return strerror(g_action);
    }
}

/* Answers the errno to fail with, or 0 to make the call; kills the process for KILL, and puts
   the planted file or link in place first for EXIST and LINK. */
static int fault(const char* call, const char* path) {
    setup();
    if (!path || strcmp(call, g_call) != 0 || !matches(path)) {
        return 0;
    }
    ++g_seen;
    if (g_nth != 0 && g_seen != g_nth) {
        return 0;
    }
    fprintf(stderr, "fault: %s %s %s\n", call, path, action_name());
    if (g_action == -1) {
        raise(SIGKILL);
    }
    if (g_action == PLANT_FILE || g_action == PLANT_LINK) {
        plant(path);
        return 0;
    }
    return g_action;
}

/* The shape of an interposer: fail with the faulted errno, or make the real call. */
#define FAULT_OR_CALL(call, path, type, symbol, ...) \
    do {                                             \
        const int error = fault(call, path);         \
        if (error) {                                 \
            errno = error;                           \
            return -1;                               \
        }                                            \
        NEXT(type, real, symbol);                    \
        return real(__VA_ARGS__);                    \
    } while (0)

static void remember(int fd, const char* path) {
    if (fd >= 0 && fd < MAX_FDS) {
        g_known[fd] = 1;
        g_paths[fd][0] = '\0';
        if (matches(path)) {
            snprintf(g_paths[fd], sizeof g_paths[fd], "%s", path);
        }
    }
}

static int open_common(const char* symbol, int plain, int dirfd, const char* path, int flags,
                       mode_t mode) {
    setup();
    const int error = fault("open", path);
    if (error) {
        errno = error;
        return -1;
    }
    int fd;
    if (plain) {
        NEXT(open_fn, real, symbol);
        fd = real(path, flags, mode);
    } else {
        NEXT(openat_fn, real, symbol);
        fd = real(dirfd, path, flags, mode);
    }
    remember(fd, path);
    return fd;
}

static mode_t mode_of(int flags, va_list args) {
    return (flags & (O_CREAT | O_TMPFILE)) ? (mode_t)va_arg(args, int) : 0;
}

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    return open_common("open", 1, AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    return open_common("open64", 1, AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    return open_common("openat", 0, dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    return open_common("openat64", 0, dirfd, path, flags, mode);
}

ssize_t write(int fd, const void* data, size_t size) {
    FAULT_OR_CALL("write", fd_path(fd), write_fn, "write", fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    FAULT_OR_CALL("write", fd_path(fd), pwrite_fn, "pwrite", fd, data, size, offset);
}

/* The same as pwrite on a 64-bit system; with a 64-bit offset on a 32-bit one (the 32-bit
 * Wine of tests/wine). */
ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset) {
    FAULT_OR_CALL("write", fd_path(fd), pwrite64_fn, "pwrite64", fd, data, size, offset);
}

int fsync(int fd) {
    FAULT_OR_CALL("fsync", fd_path(fd), fd_fn, "fsync", fd);
}

int fchmod(int fd, mode_t mode) {
    FAULT_OR_CALL("fchmod", fd_path(fd), fchmod_fn, "fchmod", fd, mode);
}

int fchown(int fd, uid_t owner, gid_t group) {
    FAULT_OR_CALL("fchown", fd_path(fd), fchown_fn, "fchown", fd, owner, group);
}

int close(int fd) {
    const char* path = fd_path(fd);
    const int error = fault("close", path);
    NEXT(fd_fn, real, "close");
    /* A failed close still releases the descriptor, as the kernel's does. */
    const int result = real(fd);
    if (fd >= 0 && fd < MAX_FDS) {
        g_known[fd] = 0;
        g_paths[fd][0] = '\0';
    }
    if (error) {
        errno = error;
        return -1;
    }
    return result;
}

int rename(const char* from, const char* to) {
    FAULT_OR_CALL("rename", matches(to) ? to : from, rename_fn, "rename", from, to);
}
