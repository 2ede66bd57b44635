// Window timers: each window's timers by id, with their periods and the time each is next
// due. The message loop takes a due one as WM_TIMER; the display shows a window's timers.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "Window.h"

namespace platform {

struct Timer {
    UINT_PTR id = 0;
    UINT interval = 0;
    Millis due = 0;
};

class WindowTimers {
public:
    // Sets a timer, or sets an existing one of the same id afresh.
    void Set(HWND hwnd, UINT_PTR id, UINT interval, Millis now);
    bool Kill(HWND hwnd, UINT_PTR id);
    // A destroyed window's timers go with it.
    void Forget(HWND hwnd) { m_timers.erase(hwnd); }
    // A window's timers, in the order they were set.
    const std::vector<Timer>& Of(HWND hwnd) const;
    std::optional<Millis> NextDue() const;
    // The first timer due at `now` of the first of `windows` that has one, moved on by its
    // period.
    struct Due {
        HWND hwnd;
        UINT_PTR id;
    };
    std::optional<Due> TakeDue(const std::vector<HWND>& windows, Millis now);

private:
    std::map<HWND, std::vector<Timer>> m_timers;
};

}  // namespace platform
