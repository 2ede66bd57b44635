// Keyboard focus and the keyboard state that the display feeds: what a key is read against.
// The dialog keyboard asks it which control has the focus and whether Alt or Shift is down.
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
    bool AltDown() const { return m_keys.IsDown(kLeftAlt) || m_keys.IsDown(kRightAlt); }
    bool ShiftDown() const { return m_keys.IsDown(kLeftShift) || m_keys.IsDown(kRightShift); }

private:
    // DirectInput key codes of the modifier keys.
    static constexpr std::uint8_t kLeftShift = 0x2A;
    static constexpr std::uint8_t kRightShift = 0x36;
    static constexpr std::uint8_t kLeftAlt = 0x38;
    static constexpr std::uint8_t kRightAlt = 0xB8;

    HWND m_focus = nullptr;
    KeyboardState m_keys;
};

}  // namespace platform
