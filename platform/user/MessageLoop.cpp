// The message queue and dispatch: sending to a window's procedure, posting, the quit request,
// taking the next message (posted, paint, timer) and the modal loops' single pump.
#include "WindowManager.h"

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
    m_queue.push_back(MSG{hwnd, message, wParam, lParam, static_cast<DWORD>(Now()), {}});
}

std::optional<int> WindowManager::PeekQuit(bool remove) {
    if (!m_quitPending) {
        return std::nullopt;
    }
    m_quitPending = !remove;
    return m_quitCode;
}

void WindowManager::PostQuit(int exitCode) {
    m_quitPending = true;
    m_quitCode = exitCode;
}

bool WindowManager::TakePosted(MSG& msg) {
    while (!m_queue.empty()) {
        msg = m_queue.front();
        m_queue.pop_front();
        const bool key = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP;
        if (key && !msg.hwnd) {
            msg.hwnd = KeyboardTarget();
            if (!msg.hwnd) {
                continue;  // no window to take the key
            }
        }
        return true;
    }
    return false;
}

bool WindowManager::TakePaint(MSG& msg) {
    for (HWND hwnd : m_topLevel) {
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

void WindowManager::PumpOnce(const std::function<BOOL(MSG*)>& preTranslate) {
    MSG msg{};
    if (TakePosted(msg) || TakePaint(msg) || TakeTimer(msg)) {
        if (!preTranslate || !preTranslate(&msg)) {
            Dispatch(msg);
        }
        return;
    }
    if (m_display) {
        m_display->WaitForInput(NextTimerDue());
    }
}

bool WindowManager::NextMessage(MSG& msg) {
    if (TakePosted(msg)) {
        return true;
    }
    if (m_quitPending) {
        m_quitPending = false;
        msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(m_quitCode), 0, static_cast<DWORD>(Now()),
                  {}};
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
