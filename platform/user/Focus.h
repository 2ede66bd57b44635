// Keyboard focus and the keyboard state that the display feeds: what a key is read against.
// The dialog keyboard asks it which control has the focus and which keys are down.
#pragma once

#include "KeyboardState.h"
#include "Win32.h"

namespace platform {

class KeyboardFocus {
public:
    HWND Window() const { return m_focus; }
    // Moves the focus without telling anyone; answers the window that had it.
    HWND MoveTo(HWND hwnd) {
        const HWND previous = m_focus;
        m_focus = hwnd;
        return previous;
    }

    KeyboardState& Keys() { return m_keys; }

private:
    HWND m_focus = nullptr;
    KeyboardState m_keys;
};

}  // namespace platform
