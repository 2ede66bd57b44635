// Window timers: setting and killing them, the next one due, and WM_TIMER for a due one.
#include "WindowManager.h"

namespace platform {

UINT_PTR WindowManager::SetTimer(HWND hwnd, UINT_PTR id, UINT interval) {
    Window* window = Find(hwnd);
    if (!window) {
        return 0;
    }
    std::erase_if(window->timers, [id](const Timer& t) { return t.id == id; });
    window->timers.push_back(Timer{id, interval, Now() + interval});
    Notify(*window, Change::Timers);
    return id;
}

bool WindowManager::KillTimer(HWND hwnd, UINT_PTR id) {
    Window* window = Find(hwnd);
    if (!window ||
        std::erase_if(window->timers, [id](const Timer& t) { return t.id == id; }) == 0) {
        return false;
    }
    Notify(*window, Change::Timers);
    return true;
}

std::optional<Millis> WindowManager::NextTimerDue() const {
    std::optional<Millis> next;
    for (const auto& [handle, window] : m_windows) {
        for (const Timer& timer : window->timers) {
            if (!next || timer.due < *next) {
                next = timer.due;
            }
        }
    }
    return next;
}

bool WindowManager::TakeTimer(MSG& msg) {
    const Millis now = Now();
    for (HWND hwnd : m_topLevel) {
        Window* window = Find(hwnd);
        if (!window) {
            continue;
        }
        for (Timer& timer : window->timers) {
            if (timer.due <= now) {
                timer.due = now + timer.interval;
                msg = MSG{hwnd, WM_TIMER, timer.id, 0, static_cast<DWORD>(now), {}};
                return true;
            }
        }
    }
    return false;
}

}  // namespace platform
