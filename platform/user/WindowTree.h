// The window tree: every window and control by handle, and the top-level windows (dialogs and
// message boxes) in the order they were made. It only keeps them: making, showing and
// destroying them with their messages is the window manager's.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Window.h"

namespace platform {

class WindowTree {
public:
    // A handle no window has had; handles are multiples of four.
    HWND NewHandle();
    // Takes a window; a top-level one joins the end of the top-level windows.
    Window& Add(std::unique_ptr<Window> window);
    void Remove(HWND hwnd);
    Window* Find(HWND hwnd) const;

    // The top-level windows, oldest first.
    const std::vector<HWND>& TopLevel() const { return m_topLevel; }
    // The window the person is dealing with: the newest visible top-level window.
    HWND Active() const;
    // A control's dialog, or the top-level window itself.
    HWND DialogOf(HWND hwnd) const;
    HWND ControlById(HWND dialog, int id) const;

private:
    std::map<std::uintptr_t, std::unique_ptr<Window>> m_windows;
    std::vector<HWND> m_topLevel;
    std::uintptr_t m_nextHandle = 0x10000;
};

}  // namespace platform
