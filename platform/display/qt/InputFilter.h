// What the person does with the keyboard and the mouse, taken before Qt's widgets see it.
//
// Every key press and release feeds the one keyboard state by its position and reaches the
// focused window as WM_KEYDOWN / WM_KEYUP with its meaning on the player's layout, as Qt read it
// from the window system's keymap (the virtual key, the character typed, a dead key), so that
// the window manager's dialog keyboard handling (Enter, Esc, Tab, mnemonics) and the capture
// boxes see the keys, and Qt's own dialog keys never act.
// Alt+Space opens the active dialog's system menu and Alt+F4 chooses its Close. Mouse input to a
// disabled window is dropped, and a click on a control gives it the focus through the window
// manager.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <set>

#include "KeyboardLayout.h"
#include "Win32.h"

class QKeyEvent;

namespace platform::qt {

class InputFilter final : public QObject {
public:
    // `openSystemMenu` opens a window's system menu, or returns false when it has none.
    explicit InputFilter(std::function<bool(HWND)> openSystemMenu);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Key(QKeyEvent* event, bool down);
    // A key's meaning with a waiting accent put on the character it types.
    KeyMeaning Composed(KeyMeaning meaning);
    bool Mouse(QObject* watched, QEvent* event);
    void FrontWindowInstead(QObject* watched);
    void SetKeyState(std::uint8_t dik, bool down);
    // Lets the focused combo box's edit field see a key that edits text.
    void ForwardToEditField(QKeyEvent* event);
    void ReleaseAllKeys();

    std::function<bool(HWND)> m_openSystemMenu;
    std::set<std::uint8_t> m_down;
    // A dead key's accent, waiting for the next character: the filter takes keys before any
    // input method could compose them, so it composes them itself, as a layout does.
    char32_t m_pendingAccent = 0;
    bool m_forwarding = false;
};

}  // namespace platform::qt
