// Another program's top-level window, found by its caption, for the programs that read or
// work a window of Config.exe under Wine.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>

// The top-level window named `caption`, waited for up to `seconds`; null, said on standard
// error, when none came.
inline HWND WaitForWindow(const char* caption, int seconds) {
    for (int waited = 0; waited <= seconds * 10; ++waited) {
        if (const HWND window = FindWindowA(nullptr, caption)) {
            return window;
        }
        Sleep(100);
    }
    std::fprintf(stderr, "no window \"%s\"\n", caption);
    return nullptr;
}

// The window a program's command line names, for a program called as
// `NAME CAPTION ARGUMENTS... [SECONDS]`: `arguments` counts CAPTION and the ARGUMENTS after it,
// SECONDS (10 unless given) is how long to wait for the window. `status` is what the program
// exits with when there is no window: 2 for a wrong count of arguments (the `usage` line said),
// 1 when none came.
struct CommandLineWindow {
    HWND window = nullptr;
    int status = 0;
};

inline CommandLineWindow WaitForCommandLineWindow(int argc, char** argv, int arguments,
                                                  const char* usage) {
    if (argc < arguments + 1 || argc > arguments + 2) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return {nullptr, 2};
    }
    const int seconds = argc == arguments + 2 ? std::atoi(argv[arguments + 1]) : 10;
    const HWND window = WaitForWindow(argv[1], seconds);
    return {window, window ? 0 : 1};
}
