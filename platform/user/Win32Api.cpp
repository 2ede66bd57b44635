// The Win32 USER/GDI functions, each a thin call into the window manager.
#include <algorithm>
#include <cstring>

#include "Resources.h"
#include "WindowManager.h"
#include "Win32.h"

using platform::Window;
using platform::WindowKind;
using platform::WindowManager;

namespace {

WindowManager& Manager() {
    return WindowManager::Instance();
}

// A system menu handle is its window's handle plus one; window handles are multiples of four.
HMENU MenuOf(HWND hwnd) {
    return reinterpret_cast<HMENU>(reinterpret_cast<std::uintptr_t>(hwnd) + 1);
}
HWND WindowOfMenu(HMENU menu) {
    return reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(menu) - 1);
}
HWND WindowOfDc(HDC dc) {
    return reinterpret_cast<HWND>(dc);
}

}  // namespace

BOOL IsEqualGUID(REFGUID a, REFGUID b) {
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Manager().Send(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!Manager().Find(hwnd)) {
        return FALSE;
    }
    Manager().Post(hwnd, message, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    Manager().PostQuit(exitCode);
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Manager().DefaultProcedure(hwnd, message, wParam, lParam);
}

BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
    return msg && Manager().DialogKeyboard(dialog, *msg) ? TRUE : FALSE;
}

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

BOOL EndDialog(HWND dialog, INT_PTR result) {
    if (!Manager().Find(dialog)) {
        return FALSE;
    }
    Manager().EndModal(dialog, result);
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, int command) {
    Window* window = Manager().Find(hwnd);
    if (!window) {
        return FALSE;
    }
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
    const std::string& text = window->kind == WindowKind::ComboBox ? window->edit : window->text;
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
    return SetWindowText(GetDlgItem(dialog, id), text);
}

HWND GetParent(HWND hwnd) {
    Window* window = Manager().Find(hwnd);
    return window ? window->parent : nullptr;
}

HWND SetFocus(HWND hwnd) {
    HWND previous = Manager().Focus();
    Manager().SetFocus(hwnd);
    return previous;
}

HWND GetFocus() {
    return Manager().Focus();
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* window = Manager().Find(hwnd);
    if (!window || !rect) {
        return FALSE;
    }
    *rect = {0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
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
            return static_cast<LONG>(reinterpret_cast<std::uintptr_t>(platform::ModuleInstance()));
        case GWL_ID:
            return window->id;
        case GWL_STYLE:
            return static_cast<LONG>(window->style);
        default:
            return 0;
    }
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXICON:
        case SM_CYICON:
            return 32;
        case SM_CXSCREEN:
            return Manager().GetDisplay() ? Manager().GetDisplay()->Screen().width : 1024;
        case SM_CYSCREEN:
            return Manager().GetDisplay() ? Manager().GetDisplay()->Screen().height : 768;
        default:
            return 0;
    }
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC) {
    return Manager().SetTimer(hwnd, id, elapse);
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    return Manager().KillTimer(hwnd, id) ? TRUE : FALSE;
}

HMENU GetSystemMenu(HWND hwnd, BOOL) {
    Window* window = Manager().Find(hwnd);
    return window && window->hasSystemMenu ? MenuOf(hwnd) : nullptr;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
    Window* window = Manager().Find(WindowOfMenu(menu));
    if (!window || !window->hasSystemMenu) {
        return FALSE;
    }
    window->systemMenu.push_back({flags, id, (flags & MF_SEPARATOR) || !text ? "" : text});
    return TRUE;
}

int LoadString(HINSTANCE, UINT id, LPSTR buffer, int size) {
    if (!buffer || size <= 0) {
        return 0;
    }
    for (std::size_t i = 0; i < g_resourceTable.stringCount; ++i) {
        if (g_resourceTable.strings[i].id == id) {
            const std::size_t length = std::min(std::strlen(g_resourceTable.strings[i].text),
                                                static_cast<std::size_t>(size - 1));
            std::memcpy(buffer, g_resourceTable.strings[i].text, length);
            buffer[length] = '\0';
            return static_cast<int>(length);
        }
    }
    buffer[0] = '\0';
    return 0;
}

HICON LoadIcon(HINSTANCE, LPCSTR name) {
    return platform::IconHandle(static_cast<int>(reinterpret_cast<std::uintptr_t>(name)));
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    Window* window = Manager().Find(WindowOfDc(dc));
    const int iconId = platform::IconIdOf(icon);
    if (!window || iconId == 0) {
        return FALSE;
    }
    if (Manager().GetDisplay()) {
        Manager().GetDisplay()->IconDrawn(*window, iconId, x, y);
    }
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    Window* window = Manager().Find(hwnd);
    if (!window) {
        return nullptr;
    }
    window->needsPaint = false;
    HDC dc = reinterpret_cast<HDC>(hwnd);
    if (paint) {
        paint->hdc = dc;
        paint->fErase = FALSE;
        GetClientRect(hwnd, &paint->rcPaint);
    }
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT*) {
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) {
    Window* window = Manager().Find(hwnd);
    if (!window) {
        return FALSE;
    }
    Manager().Find(Manager().DialogOf(hwnd))->needsPaint = true;
    return TRUE;
}

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    return Manager().RunMessageBox(owner, text ? text : "", caption ? caption : "Error", type);
}

DWORD GetTickCount() {
    return static_cast<DWORD>(Manager().Now());
}

HMODULE GetModuleHandle(LPCSTR moduleName) {
    // The program is the only module with windows and resources.
    return moduleName ? nullptr : platform::ModuleInstance();
}

HWND CreateDialogParam(HINSTANCE, LPCSTR templateName, HWND owner, DLGPROC dialogProc,
                       LPARAM initParam) {
    const auto id = reinterpret_cast<std::uintptr_t>(templateName);
    if (id > 0xFFFF) {
        return nullptr;  // templates are known by number only
    }
    return Manager().CreateDialog(static_cast<int>(id), Manager().Find(owner) ? owner : nullptr,
                                  dialogProc, initParam);
}

BOOL GetMessage(LPMSG msg, HWND, UINT, UINT) {
    if (!msg) {
        return -1;
    }
    return Manager().NextMessage(*msg) ? TRUE : FALSE;
}

BOOL PeekMessage(LPMSG msg, HWND, UINT filterMin, UINT filterMax, UINT remove) {
    if (!msg || filterMin > WM_QUIT || filterMax < WM_QUIT) {
        return FALSE;
    }
    const std::optional<int> code = Manager().PeekQuit((remove & PM_REMOVE) != 0);
    if (!code) {
        return FALSE;
    }
    *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(*code), 0, GetTickCount(), {}};
    return TRUE;
}

BOOL TranslateMessage(const MSG*) {
    // The program reads keys as WM_KEYDOWN and WM_KEYUP; no WM_CHAR is made from them.
    return FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg || !Manager().Find(msg->hwnd)) {
        return 0;
    }
    return Manager().Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL SetWindowPos(HWND hwnd, HWND, int, int, int, int, UINT flags) {
    // Only showing and hiding: windows keep the place the window manager gave them, which
    // already centres a dialog placed at (0, 0). Neither tells the window (no WM_SHOWWINDOW),
    // as on Windows.
    Window* window = Manager().Find(hwnd);
    if (!window) {
        return FALSE;
    }
    if (flags & SWP_HIDEWINDOW) {
        Manager().HideQuietly(hwnd);
    } else if ((flags & SWP_SHOWWINDOW) && !window->visible) {
        window->visible = true;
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
    const LONG_PTR previous = window->messageResult;
    window->messageResult = value;
    return previous;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    Window* window = Manager().Find(hwnd);
    return window && index == DWLP_MSGRESULT ? window->messageResult : 0;
}

BOOL WinHelp(HWND, LPCSTR, UINT, ULONG_PTR) {
    if (Manager().GetDisplay()) {
        Manager().GetDisplay()->Note("help requested; there is no help file");
    }
    return FALSE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    // A window's rectangle is its client area: on the screen, or in its dialog's client area.
    for (Window* window = Manager().Find(hwnd); window && point;
         window = window->IsTopLevel() ? nullptr : Manager().Find(window->parent)) {
        point->x += window->rect.left;
        point->y += window->rect.top;
        if (window->IsTopLevel()) {
            return TRUE;
        }
    }
    return FALSE;
}
