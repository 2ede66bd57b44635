// Keyboard focus, and the window a key goes to.
#include "WindowManager.h"

namespace platform {

void WindowManager::SetFocus(HWND hwnd) {
    if (m_focus == hwnd) {
        return;
    }
    HWND previous = m_focus;
    m_focus = hwnd;
    if (previous && Find(previous)) {
        Send(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    }
    if (Window* window = Find(hwnd)) {
        Notify(*window, Change::Focus);
        Send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
}

HWND WindowManager::KeyboardTarget() {
    return m_focus && Find(m_focus) ? m_focus : ActiveWindow();
}

}  // namespace platform
