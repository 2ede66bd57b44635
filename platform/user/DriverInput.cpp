// Input from a display driver: keys (the keyboard state, then a key message), and clicks,
// choices, typing, system commands and answers, each posted as a message.
#include "WindowManager.h"

#include "KeyTable.h"

namespace platform {

void WindowManager::KeyEvent(std::uint8_t dik, bool down) {
    m_focus.Keys().Set(dik, down);
    PostKeyMessage(dik, down);
}

void WindowManager::PostKeyMessage(std::uint8_t dik, bool down) {
    const auto key = FindKeyByCode(dik);
    if (!key || key->vk == 0) {
        return;
    }
    const LPARAM lParam =
        static_cast<LPARAM>((static_cast<DWORD>(dik & 0x7F) << 16) |
                            ((dik & 0x80) ? (1u << 24) : 0u) | 1u | (down ? 0u : 0xC0000000u));
    // No window yet: the key goes to the window that has the focus when the message is taken
    // from the queue, so that keys typed ahead (Tab, then Down) follow the focus that the keys
    // before them moved.
    Post(nullptr, down ? WM_KEYDOWN : WM_KEYUP, key->vk, lParam);
}

void WindowManager::Click(HWND control) {
    Post(control, BM_CLICK, 0, 0);
}

void WindowManager::ChooseItem(HWND combo, int index) {
    Post(combo, kChooseItemMessage, static_cast<WPARAM>(index), 0);
}

void WindowManager::TypeText(HWND combo, std::string text) {
    Window* window = Find(combo);
    if (!window || window->kind != WindowKind::ComboBox) {
        return;
    }
    window->edit = std::move(text);
    window->editSelected = false;
    Notify(*window, Change::ComboEdit);
    // A closed list whose field was edited has no entry selected, as the system's combo box
    // has none; the program is not told (it hears of the edit).
    if (window->selection != -1) {
        window->selection = -1;
        Notify(*window, Change::ComboSelection);
    }
    Send(window->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(window->id), CBN_EDITCHANGE),
         reinterpret_cast<LPARAM>(combo));
}

void WindowManager::SystemCommand(HWND window, UINT command) {
    Post(window, WM_SYSCOMMAND, command, 0);
}

void WindowManager::AnswerMessageBox(HWND box, int buttonId) {
    Post(box, kAnswerBoxMessage, static_cast<WPARAM>(buttonId), 0);
}

}  // namespace platform
