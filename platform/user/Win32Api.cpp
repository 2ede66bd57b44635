// The Win32 functions of messages, dialogs, message boxes, timers, menus, icons, painting and
// resources, each a thin call into the window manager. The window functions are in
// Win32Windows.cpp.
#include <algorithm>
#include <cstring>

#include "Resources.h"
#include "WindowManager.h"
#include "Win32.h"

using platform::Window;
using platform::WindowManager;

namespace {

WindowManager& Manager() {
    return WindowManager::Instance();
}

// A system menu handle is its window's handle plus one; window handles are multiples of four.
HMENU MenuOf(HWND hwnd) {
    // A window handle of 0x10 gives the menu handle 0x11.
    return reinterpret_cast<HMENU>(reinterpret_cast<std::uintptr_t>(hwnd) + 1);
}
// A null menu wraps round to the highest address, which is no multiple of four and so no window's
// handle; Find then turns it down in AppendMenu.
HWND WindowOfMenu(HMENU menu) {
    return reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(menu) - 1);
}
// BeginPaint hands out the window handle itself as the device context, so there is nothing to
// allocate or for EndPaint to release.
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
    // The window is checked here because Post queues whatever it is given. If the window goes
    // before the message is taken, Destroy removes the message from the queue.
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

BOOL EndDialog(HWND dialog, INT_PTR result) {
    if (!Manager().Find(dialog)) {
        return FALSE;
    }
    // This only marks the window as ended and stores the result. The loop that runs it sees the
    // mark on its next turn, and the window still exists when this returns.
    Manager().EndModal(dialog, result);
    return TRUE;
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXICON:
        case SM_CYICON:
            return 32;
        case SM_CXSCREEN:
            // Without a display the screen counts as 1024 by 768, the same size PlaceTopLevel and
            // RunMessageBox fall back on when they centre a window.
            return Manager().GetDisplay() ? Manager().GetDisplay()->Screen().width : 1024;
        case SM_CYSCREEN:
            return Manager().GetDisplay() ? Manager().GetDisplay()->Screen().height : 768;
        default:
            return 0;
    }
}

// The callback is dropped: a due timer arrives only as WM_TIMER, through the message loop.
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
    // A separator or a null text is stored as an empty string, so the std::string is not built
    // from a null pointer.
    window->systemMenu.push_back({flags, id, (flags & MF_SEPARATOR) || !text ? "" : text});
    return TRUE;
}

int LoadString(HINSTANCE, UINT id, LPSTR buffer, int size) {
    if (!buffer || size <= 0) {
        return 0;
    }
    for (std::size_t i = 0; i < g_resourceTable.stringCount; ++i) {
        if (g_resourceTable.strings[i].id == id) {
            // One byte is kept for the terminator. With a size of 4, the text "Hello" is cut to
            // "Hel", and 3 is returned. An unknown id leaves an empty string and returns 0.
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
    // The name is a resource number carried in a pointer, not a string to read; IconHandle answers
    // null for a number the resource table lacks.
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
    // Clearing the mark here ends the request for painting, also when the program paints outside
    // WM_PAINT. The area reported is the full client area, since no smaller dirty region is kept.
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
    // TakePaint looks at top-level windows only, so a control's request is put on its dialog,
    // which is then painted whole.
    Manager().Find(Manager().DialogOf(hwnd))->needsPaint = true;
    return TRUE;
}

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    return Manager().RunMessageBox(owner, text ? text : "", caption ? caption : "Error", type);
}

DWORD GetTickCount() {
    // The clock is cut to 32 bits and starts again from 0 after about 49.7 days, so times should
    // be compared by unsigned subtraction.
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
    // An owner that is not a window counts as none, and the dialog is then centred on the screen
    // if its template asks for centring.
    return Manager().CreateDialog(static_cast<int>(id), Manager().Find(owner) ? owner : nullptr,
                                  dialogProc, initParam);
}

BOOL GetMessage(LPMSG msg, HWND, UINT, UINT) {
    if (!msg) {
        return -1;
    }
    // FALSE means WM_QUIT and ends the caller's loop. When nothing was waiting, NextMessage gives
    // WM_NULL without a window, which DispatchMessage drops.
    return Manager().NextMessage(*msg) ? TRUE : FALSE;
}

BOOL PeekMessage(LPMSG msg, HWND, UINT filterMin, UINT filterMax, UINT remove) {
    // WM_QUIT is the one message this can report, so a filter range without it is answered at
    // once. Posted, paint and timer messages stay where they are.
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

BOOL TranslateMessage(const MSG* msg) {
    return msg && Manager().Translate(*msg) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    // The window may have been destroyed since the message was taken, or there may be none, as
    // with WM_NULL.
    if (!msg || !Manager().Find(msg->hwnd)) {
        return 0;
    }
    return Manager().Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL WinHelp(HWND, LPCSTR, UINT, ULONG_PTR) {
    if (Manager().GetDisplay()) {
        Manager().GetDisplay()->Note("help requested; there is no help file");
    }
    return FALSE;
}
