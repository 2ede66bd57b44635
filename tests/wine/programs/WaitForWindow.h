// Another program's top-level window, found by its caption, for the programs that read or
// work a window of Config.exe under Wine.
#pragma once

#include <windows.h>

#include <cstdio>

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
