// The Win32 window functions: existence, showing, enabling, text, controls, focus, rectangles
// and window longs, each a thin call into the window manager.
#include <algorithm>
#include <cstring>

#include "Geometry.h"
#include "WindowManager.h"
#include "Win32.h"

using platform::Window;
using platform::WindowKind;
using platform::WindowManager;

namespace {

WindowManager& Manager() {
    return WindowManager::Instance();
}

}  // namespace

HWND GetForegroundWindow() {
    return Manager().ActiveWindow();
}

BOOL IsWindow(HWND hwnd) {
    return Manager().Find(hwnd) ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND hwnd) {
    if (!Manager().Find(hwnd)) {
        return FALSE;
    }
    Manager().Destroy(hwnd);
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, int command) {
    Window* window = Manager().Find(hwnd);
    if (!window) {
        return FALSE;
    }
    // Read before Show, whose WM_SHOWWINDOW runs the dialog procedure. That procedure may destroy
    // the window and leave this pointer dangling.
    const BOOL wasVisible = window->visible ? TRUE : FALSE;
    Manager().Show(hwnd, command);
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* window = Manager().Find(hwnd);
    return window && window->visible ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* window = Manager().Find(hwnd);
    if (!window) {
        return FALSE;
    }
    // The answer is the state before the call, nonzero if the window was disabled. It is read
    // first because WM_ENABLE runs program code that may destroy the window.
    const BOOL wasDisabled = window->enabled ? FALSE : TRUE;
    Manager().SetEnabled(hwnd, enable != FALSE);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* window = Manager().Find(hwnd);
    return window && window->enabled ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    Window* window = Manager().Find(hwnd);
    return window && window->iconic ? TRUE : FALSE;
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    if (!Manager().Find(hwnd)) {
        return FALSE;
    }
    Manager().SetText(hwnd, text ? text : "");
    return TRUE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
    Window* window = Manager().Find(hwnd);
    if (!window || !buffer || size <= 0) {
        return 0;
    }
    // A combo box's text is its edit field, as in SetText, so what is written with SetWindowText
    // is what is read back here.
    const std::string& text = window->kind == WindowKind::ComboBox ? window->edit : window->text;
    // The count excludes the terminator, for which a byte is kept: "Cancel" into a buffer of 4
    // gives "Can" and returns 3.
    const auto length = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

int GetWindowTextLength(HWND hwnd) {
    Window* window = Manager().Find(hwnd);
    if (!window) {
        return 0;
    }
    // The length leaves out the terminator, so GetWindowText needs a buffer one byte larger to
    // return the text whole.
    return static_cast<int>(window->kind == WindowKind::ComboBox ? window->edit.size()
                                                                 : window->text.size());
}

HWND GetDlgItem(HWND dialog, int id) {
    return Manager().ControlById(dialog, id);
}

int GetDlgCtrlID(HWND hwnd) {
    Window* window = Manager().Find(hwnd);
    return window ? window->id : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    // An id the dialog lacks gives a null handle, which SetWindowText answers with FALSE.
    return SetWindowText(GetDlgItem(dialog, id), text);
}

HWND GetParent(HWND hwnd) {
    Window* window = Manager().Find(hwnd);
    // For a control this is its dialog, for a top-level window its owner, or null without one.
    return window ? window->parent : nullptr;
}

HWND SetFocus(HWND hwnd) {
    // Taken before the change, since afterwards Focus answers with the new window.
    HWND previous = Manager().Focus();
    Manager().SetFocus(hwnd);
    return previous;
}

HWND GetFocus() {
    return Manager().Focus();
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    // The stored rectangle is already the client area, so only its size is needed: {100, 50, 400,
    // 250} becomes {0, 0, 300, 200}.
    Window* window = Manager().Find(hwnd);
    if (!window || !rect) {
        return FALSE;
    }
    *rect = {0, 0, platform::Width(window->rect), platform::Height(window->rect)};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* window = Manager().Find(hwnd);
    if (!window || !rect) {
        return FALSE;
    }
    *rect = window->rect;
    return TRUE;
}

LONG GetWindowLong(HWND hwnd, int index) {
    Window* window = Manager().Find(hwnd);
    if (!window) {
        return 0;
    }
    switch (index) {
        case GWL_HINSTANCE:
            // The module handle is the constant 0x400000, which fits a 32-bit LONG without loss.
            return static_cast<LONG>(reinterpret_cast<std::uintptr_t>(platform::ModuleInstance()));
        case GWL_ID:
            return window->id;
        case GWL_STYLE:
            return static_cast<LONG>(window->style);
        default:
            return 0;
    }
}

BOOL SetWindowPos(HWND hwnd, HWND, int, int, int, int, UINT flags) {
    // Only showing and hiding: windows keep the place the window manager gave them, which
    // already centres a dialog placed at (0, 0). Neither tells the window (no WM_SHOWWINDOW),
    // as on Windows.
    Window* window = Manager().Find(hwnd);
    if (!window) {
        return FALSE;
    }
    // Hiding wins when both flags are set, and with neither the call changes nothing.
    if (flags & SWP_HIDEWINDOW) {
        Manager().HideQuietly(hwnd);
    } else if ((flags & SWP_SHOWWINDOW) && !window->visible) {
        window->visible = true;
        // The mark makes TakePaint give the newly shown window a WM_PAINT.
        window->needsPaint = true;
        Manager().Notify(*window, platform::Change::Shown);
    }
    return TRUE;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    Window* window = Manager().Find(hwnd);
    if (!window || index != DWLP_MSGRESULT) {
        return 0;
    }
    // Send sets this value to 0 before it calls the dialog procedure and reads it afterwards, so
    // it belongs to the message in hand. A procedure should set it last, because a nested Send to
    // the same dialog clears it.
    const LONG_PTR previous = window->messageResult;
    window->messageResult = value;
    return previous;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    Window* window = Manager().Find(hwnd);
    return window && index == DWLP_MSGRESULT ? window->messageResult : 0;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    // A window's rectangle is its client area: on the screen, or in its dialog's client area.
    for (Window* window = Manager().Find(hwnd); window && point;
         window = window->IsTopLevel() ? nullptr : Manager().Find(window->parent)) {
        point->x += window->rect.left;
        point->y += window->rect.top;
        // The walk stops at the first top-level window, whose parent is an owner and not a frame
        // of reference. For a control at (10, 20) in a dialog at (100, 200), the point (1, 2)
        // becomes (11, 22) and then (111, 222).
        if (window->IsTopLevel()) {
            return TRUE;
        }
    }
    return FALSE;
}
