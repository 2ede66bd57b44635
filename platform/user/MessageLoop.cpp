// The message loop: sending to a window's procedure, posting to the queue (MessageQueue), the
// quit request, GetMessage's order (posted, quit, paint, timer, else a wait for the person)
// and the single pump of the modal loops. A key posted with no window goes to the focus as it
// is taken (Focus.cpp).
#include "WindowManager.h"

#include "CodePage.h"

namespace platform {

LRESULT WindowManager::Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hwnd);
    if (!window) {
        return 0;
    }
    if (window->dialogProc) {
        window->messageResult = 0;
        const INT_PTR handled = window->dialogProc(hwnd, message, wParam, lParam);
        window = Find(hwnd);
        if (handled) {
            // These messages answer with the procedure's own result; the others with the
            // result it left in DWLP_MSGRESULT.
            if (message == WM_INITDIALOG || message == WM_QUERYDRAGICON) {
                return handled;
            }
            return window ? window->messageResult : 0;
        }
        if (!window) {
            return 0;
        }
    }
    return DefaultProcedure(hwnd, message, wParam, lParam);
}

void WindowManager::Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    m_queue.Post(QueuedMessage{
        MSG{hwnd, message, wParam, lParam, static_cast<DWORD>(Now()), {}}, {}, false});
}

std::optional<int> WindowManager::PeekQuit(bool remove) {
    return m_queue.PeekQuit(remove);
}

void WindowManager::PostQuit(int exitCode) {
    m_queue.RequestQuit(exitCode);
}

bool WindowManager::TakePosted(MSG& msg) {
    while (std::optional<QueuedMessage> oldest = m_queue.TakeOldest()) {
        msg = oldest->msg;
        const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
        const bool key = down || msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
        if (key) {
            // The key's DirectInput code, from its scan code and extended bit.
            const auto dik = static_cast<std::uint8_t>(((msg.lParam >> 16) & 0x7F) |
                                                       ((msg.lParam & (1 << 24)) ? 0x80 : 0));
            m_focus.MessageKeys().Set(dik, down);
        }
        if (key && !msg.hwnd) {
            msg.hwnd = KeyboardTarget();
            if (!msg.hwnd) {
                continue;  // no window to take the key
            }
        }
        if (down) {
            oldest->msg = msg;
            m_lastKeyDown = std::move(oldest);
        }
        return true;
    }
    return false;
}

bool WindowManager::Translate(const MSG& msg) {
    const bool system = msg.message == WM_SYSKEYDOWN;
    if (msg.message != WM_KEYDOWN && !system) {
        return false;
    }
    // Only the key press taken last is known: what it typed went with it through the queue.
    if (!m_lastKeyDown || m_lastKeyDown->msg.hwnd != msg.hwnd ||
        m_lastKeyDown->msg.message != msg.message || m_lastKeyDown->msg.wParam != msg.wParam ||
        m_lastKeyDown->msg.lParam != msg.lParam || m_lastKeyDown->msg.time != msg.time) {
        return true;
    }
    const QueuedMessage pressed = *m_lastKeyDown;
    const UINT character =
        pressed.dead ? (system ? WM_SYSDEADCHAR : WM_DEADCHAR) : (system ? WM_SYSCHAR : WM_CHAR);
    for (char32_t typed : pressed.typed) {
        const std::optional<std::string> bytes = CodePage::Encode(typed);
        if (!bytes) {
            continue;  // the code page has no place for it: nothing is typed
        }
        for (char byte : *bytes) {
            m_queue.PostNext(QueuedMessage{MSG{msg.hwnd,
                                               character,
                                               static_cast<unsigned char>(byte),
                                               msg.lParam,
                                               msg.time,
                                               {}},
                                           {},
                                           false});
        }
    }
    return true;
}

bool WindowManager::TakePaint(MSG& msg) {
    for (HWND hwnd : m_tree.TopLevel()) {
        Window* window = Find(hwnd);
        if (window && window->visible && window->needsPaint) {
            window->needsPaint = false;
            msg = MSG{hwnd, WM_PAINT, 0, 0, static_cast<DWORD>(Now()), {}};
            return true;
        }
    }
    return false;
}

void WindowManager::Dispatch(MSG& msg) {
    if (Find(msg.hwnd)) {
        Send(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    }
}

bool WindowManager::PumpOnce(const std::function<BOOL(MSG*)>& preTranslate) {
    MSG msg{};
    if (TakePosted(msg)) {
        if (!preTranslate || !preTranslate(&msg)) {
            Dispatch(msg);
        }
        return true;
    }
    // A quit request comes after the posted messages, as GetMessage finds it; it stays
    // pending for the loop outside.
    if (m_queue.PeekQuit(false)) {
        return false;
    }
    if (TakePaint(msg) || TakeTimer(msg)) {
        if (!preTranslate || !preTranslate(&msg)) {
            Dispatch(msg);
        }
        return true;
    }
    if (m_display) {
        m_display->WaitForInput(NextTimerDue());
    }
    return true;
}

bool WindowManager::NextMessage(MSG& msg) {
    if (TakePosted(msg)) {
        return true;
    }
    if (const std::optional<int> exitCode = m_queue.PeekQuit(true)) {
        msg =
            MSG{nullptr, WM_QUIT, static_cast<WPARAM>(*exitCode), 0, static_cast<DWORD>(Now()), {}};
        return false;
    }
    if (TakePaint(msg) || TakeTimer(msg)) {
        return true;
    }
    if (m_display) {
        m_display->WaitForInput(NextTimerDue());
    }
    msg = MSG{nullptr, WM_NULL, 0, 0, static_cast<DWORD>(Now()), {}};
    return true;
}

void WindowManager::EndModal(HWND dialog, INT_PTR result) {
    if (Window* window = Find(dialog)) {
        window->modalEnded = true;
        window->modalResult = result;
    }
}

}  // namespace platform
