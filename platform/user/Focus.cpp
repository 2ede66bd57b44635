// Keyboard focus: moving it (WM_KILLFOCUS to the window that had it, WM_SETFOCUS to the one
// that takes it), and the window a key goes to.
#include "WindowManager.h"

namespace platform {

void WindowManager::SetFocus(HWND hwnd) {
    if (m_focus.Window() == hwnd) {
        return;
    }
    const HWND previous = m_focus.MoveTo(hwnd);
    if (Window* left = Find(previous); left && left->pushed) {
        // A button losing the focus while Space holds it pushed comes up without a click.
        SetPushed(*left, false);
    }
    if (previous && Find(previous)) {
        Send(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    }
    if (Window* window = Find(hwnd)) {
        window->editSelected = window->kind == WindowKind::ComboBox;
        Notify(*window, Change::Focus);
        Send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
}

void WindowManager::SetPushed(Window& button, bool pushed) {
    if (button.pushed != pushed) {
        button.pushed = pushed;
        Notify(button, Change::Pushed);
    }
}

HWND WindowManager::KeyboardTarget() {
    const HWND focus = m_focus.Window();
    return focus && Find(focus) ? focus : ActiveWindow();
}

}  // namespace platform
