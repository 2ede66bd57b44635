// The message queue: the posted messages, oldest first, and the quit request that
// PostQuitMessage leaves for GetMessage to find once the posted messages are taken.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "Win32.h"

namespace platform {

// A posted message. A key press from the display also carries what the key typed on the
// player's layout, for TranslateMessage to hand on.
struct QueuedMessage {
    MSG msg{};
    std::u32string typed;
    bool dead = false;  // a dead key: `typed` is its accent
};

class MessageQueue {
public:
    void Post(QueuedMessage message) { m_posted.push_back(std::move(message)); }
    // Ahead of everything waiting, in the order of these calls since the last message was
    // taken: the characters TranslateMessage makes of a key come before the keys after it.
    void PostNext(QueuedMessage message) {
        m_posted.insert(m_posted.begin() + static_cast<std::ptrdiff_t>(m_aheadCount),
                        std::move(message));
        ++m_aheadCount;
    }
    std::optional<QueuedMessage> TakeOldest() {
        m_aheadCount = 0;
        if (m_posted.empty()) {
            return std::nullopt;
        }
        QueuedMessage message = std::move(m_posted.front());
        m_posted.pop_front();
        return message;
    }
    // A destroyed window's messages go with it.
    void Forget(HWND hwnd) {
        std::size_t goneAhead = 0;
        for (std::size_t i = 0; i < m_aheadCount && i < m_posted.size(); ++i) {
            goneAhead += m_posted[i].msg.hwnd == hwnd ? 1 : 0;
        }
        m_aheadCount -= goneAhead;
        std::erase_if(m_posted,
                      [hwnd](const QueuedMessage& queued) { return queued.msg.hwnd == hwnd; });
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
    std::deque<QueuedMessage> m_posted;
    std::size_t m_aheadCount = 0;
    bool m_quitPending = false;
    int m_quitCode = 0;
};

}  // namespace platform
