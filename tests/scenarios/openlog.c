/* Test aid, preloaded into Config by the scenario runner: appends the name and mode of every
 * fopen to the file named by OPENLOG, so that a scenario can tell which files the program
 * opened (and which it never touched). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef FILE* (*fopen_fn)(const char*, const char*);

static fopen_fn real_fopen(void) {
    fopen_fn real = NULL;
    void* symbol = dlsym(RTLD_NEXT, "fopen");
    memcpy(&real, &symbol, sizeof real);
    return real;
}

static void note(const char* path, const char* mode, FILE* result) {
    const char* log = getenv("OPENLOG");
    fopen_fn real = real_fopen();
    if (!log || !real) {
        return;
    }
    FILE* out = real(log, "a");
    if (out) {
        fprintf(out, "%s %s %s\n", path, mode, result ? "opened" : "failed");
        fclose(out);
    }
}

FILE* fopen(const char* path, const char* mode) {
    fopen_fn real = real_fopen();
    FILE* result = real ? real(path, mode) : NULL;
    note(path, mode, result);
    return result;
}

FILE* fopen64(const char* path, const char* mode) { return fopen(path, mode); }
