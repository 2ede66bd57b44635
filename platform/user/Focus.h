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

    // The keys down now, as the display last told (what DirectInput reads).
    KeyboardState& Keys() { return m_keys; }
    // The keys down as of the key message being handled: each key message taken from the
    // queue sets its own key. Alt and Shift of a key are read here, as Windows' GetKeyState
    // reads them, so that a modifier let go before the program got to the key still counts.
    KeyboardState& MessageKeys() { return m_messageKeys; }

private:
    HWND m_focus = nullptr;
    KeyboardState m_keys;
    KeyboardState m_messageKeys;
};

}  // namespace platform
