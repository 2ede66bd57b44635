// Window timers: the timer room (WindowTimers), SetTimer and KillTimer, the next time one is
// due (how long the display may wait for input) and WM_TIMER for a due one.
#include "WindowManager.h"

namespace platform {

// The old entry is erased and the new one added at the end, so an id stays unique in its window
// and a timer set again loses its place in the order. Set at 1000 with an interval of 250, it is
// first due at 1250.
void WindowTimers::Set(HWND hwnd, UINT_PTR id, UINT interval, Millis now) {
    std::vector<Timer>& timers = m_timers[hwnd];
    std::erase_if(timers, [id](const Timer& t) { return t.id == id; });
    timers.push_back(Timer{id, interval, now + interval});
}

// False means that nothing was removed. Killing the last timer leaves an empty list under the
// window until Forget, which the loops below simply pass over.
bool WindowTimers::Kill(HWND hwnd, UINT_PTR id) {
    auto it = m_timers.find(hwnd);
    return it != m_timers.end() &&
           std::erase_if(it->second, [id](const Timer& t) { return t.id == id; }) != 0;
}

// The reference stays good until Forget erases the window's entry.
const std::vector<Timer>& WindowTimers::Of(HWND hwnd) const {
    static const std::vector<Timer> kNone;
    auto it = m_timers.find(hwnd);
    return it == m_timers.end() ? kNone : it->second;
}

std::optional<Millis> WindowTimers::NextDue() const {
    std::optional<Millis> next;
    for (const auto& [hwnd, timers] : m_timers) {
        for (const Timer& timer : timers) {
            if (!next || timer.due < *next) {
                next = timer.due;
            }
        }
    }
    return next;
}

// Takes one timer per call. The next due time counts from now, not from the missed one, so late
// ticks are not made up: with interval 100, due 1000 and now 1350, one tick comes out and the next
// is due at 1450.
std::optional<WindowTimers::Due> WindowTimers::TakeDue(const std::vector<HWND>& windows,
                                                       Millis now) {
    for (HWND hwnd : windows) {
        auto it = m_timers.find(hwnd);
        if (it == m_timers.end()) {
            continue;
        }
        for (Timer& timer : it->second) {
            if (timer.due <= now) {
                timer.due = now + timer.interval;
                return Due{hwnd, timer.id};
            }
        }
    }
    return std::nullopt;
}

UINT_PTR WindowManager::SetTimer(HWND hwnd, UINT_PTR id, UINT interval) {
    Window* window = Find(hwnd);
    if (!window) {
        return 0;
    }
    m_timers.Set(hwnd, id, interval, Now());
    Notify(*window, Change::Timers);
    return id;
}

bool WindowManager::KillTimer(HWND hwnd, UINT_PTR id) {
    Window* window = Find(hwnd);
    if (!window || !m_timers.Kill(hwnd, id)) {
        return false;
    }
    Notify(*window, Change::Timers);
    return true;
}

std::optional<Millis> WindowManager::NextTimerDue() const {
    return m_timers.NextDue();
}

// Only top-level windows' timers are taken, oldest window first.
bool WindowManager::TakeTimer(MSG& msg) {
    // One reading of the clock serves both the search and the message's time.
    const Millis now = Now();
    const std::optional<WindowTimers::Due> due = m_timers.TakeDue(m_tree.TopLevel(), now);
    if (!due) {
        return false;
    }
    msg = MSG{due->hwnd, WM_TIMER, due->id, 0, static_cast<DWORD>(now), {}};
    return true;
}

}  // namespace platform
