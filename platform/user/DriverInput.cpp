// Input from a display driver: keys (the keyboard state, then a key message with what the key
// means on the player's layout), and clicks, choices, typing, system commands and answers, each
// posted as a message.
#include "WindowManager.h"

#include "KeyTable.h"

namespace platform {
namespace {

constexpr UINT kF10 = 0x79;

}  // namespace

KeyMeaning WindowManager::KeyEvent(std::uint8_t dik, bool down) {
    m_focus.Keys().Set(dik, down);
    const KeyboardState& keys = m_focus.Keys();
    KeyMeaning meaning =
        down ? m_layout.Press(dik, keys.ShiftDown(), keys.ControlDown(), keys.AltDown())
             : KeyMeaning{m_layout.VirtualKey(dik), {}, false};
    PostKeyMessage(dik, down, meaning);
    return meaning;
}

void WindowManager::KeyEvent(std::uint8_t dik, bool down, const KeyMeaning& meaning) {
    m_focus.Keys().Set(dik, down);
    PostKeyMessage(dik, down, meaning);
}

void WindowManager::PostKeyMessage(std::uint8_t dik, bool down) {
    const KeyboardState& keys = m_focus.Keys();
    PostKeyMessage(dik, down,
                   down ? m_layout.Press(dik, keys.ShiftDown(), keys.ControlDown(), keys.AltDown())
                        : KeyMeaning{m_layout.VirtualKey(dik), {}, false});
}

void WindowManager::PostKeyMessage(std::uint8_t dik, bool down, const KeyMeaning& meaning) {
    if (meaning.vk == 0 || !FindKeyByCode(dik)) {
        return;
    }
    // With Alt held (and not Ctrl, which with Alt is AltGr) a key is a system key, and so is
    // F10: WM_SYSKEYDOWN and WM_SYSKEYUP, which the dialog keyboard leaves to mnemonics and the
    // system's Close.
    const KeyboardState& keys = m_focus.Keys();
    const bool alt = keys.AltDown();
    const bool system = (alt && !keys.ControlDown()) || meaning.vk == kF10;
    const UINT message =
        system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    const LPARAM lParam = static_cast<LPARAM>((static_cast<DWORD>(dik & 0x7F) << 16) |
                                              ((dik & 0x80) ? (1u << 24) : 0u) | 1u |
                                              (alt ? (1u << 29) : 0u) | (down ? 0u : 0xC0000000u));
    // No window yet: the key goes to the window that has the focus when the message is taken
    // from the queue, so that keys typed ahead (Tab, then Down) follow the focus that the keys
    // before them moved.
    QueuedMessage queued;
    queued.msg = MSG{nullptr, message, meaning.vk, lParam, static_cast<DWORD>(Now()), {}};
    if (down) {
        queued.typed = meaning.typed;
        queued.dead = meaning.dead;
    }
    m_queue.Post(std::move(queued));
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
