// The default window procedure: what buttons, combo boxes, message boxes and dialogs do with a
// message their dialog procedure leaves alone.
#include "WindowManager.h"

#include <algorithm>

namespace platform {

// Acts as a click by the person would: a disabled or hidden button and a group box do nothing. A
// check box changes its mark before the parent hears of the click, so the dialog procedure already
// reads the new state.
void WindowManager::ClickButton(Window& button) {
    if (!button.enabled || !button.visible) {
        return;
    }
    if (button.IsButtonOfType(BS_GROUPBOX)) {
        return;
    }
    // Kept because the button is looked up again after SetCheck. If it no longer exists by then,
    // no command is sent and the old reference is not touched.
    const HWND handle = button.handle;
    if (button.IsButtonOfType(BS_AUTOCHECKBOX)) {
        SetCheck(handle, button.check ? 0 : 1);
    }
    if (Window* clicked = Find(handle)) {
        Send(clicked->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(clicked->id), BN_CLICKED),
             reinterpret_cast<LPARAM>(handle));
    }
}

// An index of -1 clears the selection and the edit text; anything else outside the list is
// ignored. `notify` separates a choice by the person, which the parent is told of with
// CBN_SELCHANGE, from one by the program, which Win32 does not report back.
void WindowManager::ChangeSelection(Window& combo, int index, bool notify) {
    if (index < -1 || index >= static_cast<int>(combo.items.size())) {
        return;
    }
    combo.selection = index;
    combo.edit = index >= 0 ? combo.items[static_cast<std::size_t>(index)] : std::string();
    // The selection and the text are both set before the display and then the parent are told, so
    // either sees the finished change. The combo is not used after Send, as the parent's handler
    // may do anything, even destroy it.
    Notify(combo, Change::ComboSelection);
    if (notify) {
        const HWND handle = combo.handle;
        Send(combo.parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(combo.id), CBN_SELCHANGE),
             reinterpret_cast<LPARAM>(handle));
    }
}

LRESULT WindowManager::DefaultProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hwnd);
    if (!window) {
        return 0;
    }
    switch (message) {
        case BM_CLICK:
            if (window->kind == WindowKind::Button) {
                ClickButton(*window);
            }
            return 0;
        case BM_GETCHECK:
            return window->check;
        case BM_SETCHECK:
            SetCheck(hwnd, static_cast<int>(wParam));
            return 0;
        case CB_ADDSTRING: {
            if (window->kind != WindowKind::ComboBox) {
                return CB_ERR;
            }
            // A null text is added as an empty entry. The new entry goes to the end, so its index
            // is the new count less one.
            const char* text = reinterpret_cast<const char*>(lParam);
            window->items.emplace_back(text ? text : "");
            Notify(*window, Change::ComboItems);
            return static_cast<LRESULT>(window->items.size() - 1);
        }
        case CB_GETCOUNT:
            return static_cast<LRESULT>(window->items.size());
        case CB_GETCURSEL:
            return window->selection;
        case CB_SETCURSEL: {
            // The cast through the signed type brings a WPARAM of -1 back as -1.
            const auto index = static_cast<int>(static_cast<INT_PTR>(wParam));
            // CB_ERR is also the answer to -1, the usual way to clear the selection, so it does
            // not by itself mean that the call failed.
            if (index < 0 || index >= static_cast<int>(window->items.size())) {
                ChangeSelection(*window, -1, false);
                return CB_ERR;
            }
            ChangeSelection(*window, index, false);
            return index;
        }
        case CB_GETLBTEXTLEN:
        case CB_GETLBTEXT: {
            // Kept unsigned here: a WPARAM of -1 becomes a huge number, and the one comparison
            // below refuses it too.
            const auto index = static_cast<std::size_t>(wParam);
            if (index >= window->items.size()) {
                return CB_ERR;
            }
            const std::string& item = window->items[index];
            // The caller's buffer must hold the length and one byte more for the terminator; its
            // size is not known here. Both messages return the length without the terminator, so
            // CB_GETLBTEXTLEN tells how much room to make.
            if (message == CB_GETLBTEXT && lParam) {
                char* out = reinterpret_cast<char*>(lParam);
                std::copy(item.begin(), item.end(), out);
                out[item.size()] = '\0';
            }
            return static_cast<LRESULT>(item.size());
        }
        case kChooseItemMessage:
            if (window->kind == WindowKind::ComboBox && window->enabled) {
                // Unlike CB_SETCURSEL this passes true, so the parent receives CBN_SELCHANGE.
                ChangeSelection(*window, static_cast<int>(wParam), true);
            }
            return 0;
        case kAnswerBoxMessage:
            if (window->kind == WindowKind::MessageBox) {
                // The display hears of the answer before EndModal, while the window is still there
                // to be passed to it. Nothing may use `window` after EndModal.
                if (m_display) {
                    m_display->MessageBoxAnswered(*window, static_cast<int>(wParam));
                }
                EndModal(hwnd, static_cast<INT_PTR>(wParam));
            }
            return 0;
        case WM_SETICON:
            if (wParam) {
                window->bigIconId = IconIdOf(reinterpret_cast<HICON>(lParam));
            } else {
                window->smallIconId = IconIdOf(reinterpret_cast<HICON>(lParam));
            }
            Notify(*window, Change::Icons);
            return 0;
        // Draws nothing, but the pair is still needed: under Win32 rules it is what marks the
        // window as painted, and without it WM_PAINT would keep coming.
        case WM_PAINT: {
            PAINTSTRUCT ps{};
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_CLOSE:
            // Nothing is closed here. The dialog procedure receives the command and decides.
            if (window->kind == WindowKind::Dialog) {
                // A dialog closes as if Cancel had been chosen.
                Send(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            }
            return 0;
        case WM_SYSCOMMAND:
            // The system uses the low four bits of a WM_SYSCOMMAND parameter itself, so they are
            // masked off: 0xF063 still counts as SC_CLOSE, 0xF060.
            switch (wParam & 0xFFF0) {
                case SC_CLOSE:
                    if (window->kind == WindowKind::MessageBox) {
                        // Closed as Escape closes it.
                        if (const int answer = CancelAnswer(window->boxType)) {
                            // Where CancelAnswer gives 0 this is not reached, and the box stays
                            // open until one of its buttons is chosen.
                            AnswerMessageBox(hwnd, answer);
                        }
                    } else {
                        // Also a window without a system menu: Alt+F4 closes it.
                        Send(hwnd, WM_CLOSE, 0, 0);
                    }
                    break;
                case SC_MINIMIZE:
                    Minimize(hwnd, kMinimizedClientSize, kMinimizedClientSize);
                    break;
                case SC_RESTORE:
                    Restore(hwnd);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_SYSKEYDOWN:
            // The message alone does not prove that Alt is held, since F10 arrives as
            // WM_SYSKEYDOWN too, so the key state is asked as well.
            if (wParam == VK_F4 && m_focus.MessageKeys().AltDown()) {
                // Alt+F4 is the Close of the window's top-level window.
                Post(DialogOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_F1) {
                // F1 asks the window's dialog for help.
                HELPINFO info{sizeof(HELPINFO), 1, window->id, hwnd, 0, {}};
                // `info` lives on the stack, so the message has to be sent and not posted: it must
                // be handled before this block ends.
                Send(DialogOf(hwnd), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
                return 0;
            }
            if (window->kind == WindowKind::ComboBox && window->enabled) {
                // A closed list: Up and Down move by an entry, PageUp and PageDown by a page of
                // the dropped-down list, within the list. Home and End move the edit field's
                // caret, not the selection.
                const int page = std::max(1, window->listRows - 1);
                int move = 0;
                switch (wParam) {
                    case VK_DOWN:
                        move = 1;
                        break;
                    case VK_UP:
                        move = -1;
                        break;
                    case VK_NEXT:
                        move = page;
                        break;
                    case VK_PRIOR:
                        move = -page;
                        break;
                    default:
                        break;
                }
                const int last = static_cast<int>(window->items.size()) - 1;
                // With 10 entries, selection 7 and a page of 7, PageDown aims at 14 and lands on
                // 9. From no selection (-1), Down and Up both land on 0. The inner max keeps the
                // upper bound from falling below the lower one for an empty list, which clamp does
                // not allow.
                const int next = std::clamp(window->selection + move, 0, std::max(last, 0));
                // Without the test of `move`, any other key would turn no selection into entry 0,
                // because -1 is clamped to 0. An empty list has nothing to select, and a key
                // pressed at the end of the list sends no CBN_SELCHANGE.
                if (move != 0 && last >= 0 && next != window->selection) {
                    ChangeSelection(*window, next, true);
                }
            }
            return 0;
        case WM_QUERYDRAGICON:
        case WM_ICONERASEBKGND:
        default:
            return 0;
    }
}

}  // namespace platform
