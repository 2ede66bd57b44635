// Window positions and showing: where a new top-level window goes, showing and hiding,
// minimizing and restoring.
#include "WindowManager.h"

#include "Geometry.h"
#include "Resources.h"

namespace platform {

// Size and position come from the template in dialog units, and `base` scales them to pixels. The
// owner matters only when the window is centred; any other position is used as it stands, not
// offset by the owner.
RECT WindowManager::PlaceTopLevel(const DIALOG_RESOURCE& resource, HWND owner,
                                  const DialogBaseUnits& base) {
    const int width = ToPixelsX(resource.cx, base);
    const int height = ToPixelsY(resource.cy, base);
    // Both coordinates must be zero: a template at (0, 10) is placed at the left edge, not
    // centred.
    if (resource.x == 0 && resource.y == 0) {
        // A template at (0, 0) is centred: over its owner, or on the screen.
        return CentredOver(owner, width, height);
    }
    const int left = ToPixelsX(resource.x, base);
    const int top = ToPixelsY(resource.y, base);
    return {left, top, left + width, top + height};
}

RECT WindowManager::CentredOver(HWND owner, int width, int height) {
    // Stands in for the screen while no display is set.
    RECT area{0, 0, 1024, 768};
    if (m_display) {
        const ScreenSize screen = m_display->Screen();
        area = {0, 0, screen.width, screen.height};
    }
    // An owner that is found replaces the screen area; a null or vanished one leaves it.
    if (const Window* ownerWindow = Find(owner)) {
        area = ownerWindow->rect;
    }
    // A 300 wide window on a 1024 wide area starts at (1024 - 300) / 2 = 362. One wider than its
    // owner sticks out on both sides: over 100 to 300 it starts at 50. Nothing clamps the result
    // to the screen.
    const int left = area.left + (Width(area) - width) / 2;
    const int top = area.top + (Height(area) - height) / 2;
    return {left, top, left + width, top + height};
}

void WindowManager::Show(HWND hwnd, int command) {
    Window* window = Find(hwnd);
    if (!window) {
        return;
    }
    switch (command) {
        case SW_HIDE:
            if (window->visible) {
                Send(hwnd, WM_SHOWWINDOW, FALSE, 0);
                // The message runs the window's own code, which may destroy it, so the old pointer
                // can't be used after Send.
                if ((window = Find(hwnd)) != nullptr) {
                    window->visible = false;
                    Notify(*window, Change::Hidden);
                }
            }
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            if (!window->iconic) {
                Minimize(hwnd, kMinimizedClientSize, kMinimizedClientSize);
            }
            break;
        case SW_RESTORE:
            Restore(hwnd);
            // Restore only undoes minimizing, so a window that is also hidden still has to be
            // shown below.
            [[fallthrough]];
        default:
            if (!window->visible) {
                Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
                if ((window = Find(hwnd)) != nullptr) {
                    window->visible = true;
                    window->needsPaint = true;
                    Notify(*window, Change::Shown);
                }
            }
            break;
    }
}

void WindowManager::HideQuietly(HWND hwnd) {
    Window* window = Find(hwnd);
    if (window && window->visible) {
        window->visible = false;
        Notify(*window, Change::Hidden);
    }
}

void WindowManager::Minimize(HWND hwnd, int clientWidth, int clientHeight) {
    Window* window = Find(hwnd);
    if (!window || !window->IsTopLevel()) {
        return;
    }
    // Minimizing an already minimized window may change its size, but must not overwrite the saved
    // full rectangle with the small one.
    if (!window->iconic) {
        window->restoredRect = window->rect;
    }
    window->iconic = true;
    window->rect = {window->rect.left, window->rect.top, window->rect.left + clientWidth,
                    window->rect.top + clientHeight};
    window->needsPaint = true;
    Notify(*window, Change::Iconic);
}

void WindowManager::Restore(HWND hwnd) {
    Window* window = Find(hwnd);
    if (!window || !window->iconic) {
        return;
    }
    window->iconic = false;
    window->rect = window->restoredRect;
    window->needsPaint = true;
    // Minimize reports the same change, so the flag and rectangle are set first for the receiver
    // to read.
    Notify(*window, Change::Iconic);
}

}  // namespace platform
