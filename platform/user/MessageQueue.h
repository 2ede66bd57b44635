// The message queue: the posted messages, oldest first, and the quit request that
// PostQuitMessage leaves for GetMessage to find once the posted messages are taken.
#pragma once

#include <deque>
#include <optional>

#include "Win32.h"

namespace platform {

class MessageQueue {
public:
    void Post(const MSG& msg) { m_posted.push_back(msg); }
    std::optional<MSG> TakeOldest() {
        if (m_posted.empty()) {
            return std::nullopt;
        }
        const MSG msg = m_posted.front();
        m_posted.pop_front();
        return msg;
    }
    // A destroyed window's messages go with it.
    void Forget(HWND hwnd) {
        std::erase_if(m_posted, [hwnd](const MSG& msg) { return msg.hwnd == hwnd; });
    }

    void RequestQuit(int exitCode) {
        m_quitPending = true;
        m_quitCode = exitCode;
    }
    // The pending quit request's exit code, taken away when `remove`.
    std::optional<int> PeekQuit(bool remove) {
        if (!m_quitPending) {
            return std::nullopt;
        }
        m_quitPending = !remove;
        return m_quitCode;
    }

private:
    std::deque<MSG> m_posted;
    bool m_quitPending = false;
    int m_quitCode = 0;
};

}  // namespace platform
