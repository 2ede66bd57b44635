// The trace of a headless run: one line for everything the program shows, in order, with the
// window texts converted from the ANSI code page.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "Display.h"

namespace platform::headless {

std::string Quote(std::string_view utf8);
std::string IconName(UINT boxType);

class Trace {
public:
    explicit Trace(std::FILE* out) : m_out(out) {}

    void WindowChanged(const Window& window, Change change);
    void IconDrawn(const Window& window, int iconId, int x, int y);
    void MessageBoxAnswered(const Window& box, int answer);
    void Note(std::string_view text);

private:
    void Line(const std::string& text);
    void DumpDialog(const Window& dialog);
    std::string ControlLine(const Window& control);
    std::string Name(const Window& window);
    std::string Timers(const Window& window);
    std::FILE* m_out;
};

}  // namespace platform::headless
