#include <map>
#include <type_traits>

#include "AfxInternal.h"

namespace platform::afx {
namespace {

std::map<HWND, CWnd*>& HandleMap() {
    static std::map<HWND, CWnd*> map;
    return map;
}

}  // namespace

void MapWindow(HWND hwnd, CWnd* wnd) {
    HandleMap()[hwnd] = wnd;
}
void UnmapWindow(HWND hwnd) {
    HandleMap().erase(hwnd);
}

CWnd* FromHandle(HWND hwnd) {
    auto it = HandleMap().find(hwnd);
    return it == HandleMap().end() ? nullptr : it->second;
}

}  // namespace platform::afx

namespace {

// A dialog whose template puts it at (0, 0), over its owner's client area or on the screen, is
// centred there once it is initialised, unless WM_INITDIALOG moved it.
void CenterIfAtOrigin(HWND hwnd, const RECT& before) {
    RECT rect;
    if (!::GetWindowRect(hwnd, &rect) || rect.left != before.left || rect.top != before.top) {
        return;
    }
    const HWND owner = ::GetParent(hwnd);
    POINT origin{0, 0};
    RECT area{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    if (owner) {
        ::ClientToScreen(owner, &origin);
        ::GetWindowRect(owner, &area);
    }
    if (rect.left != origin.x || rect.top != origin.y) {
        return;
    }
    const int x = area.left + ((area.right - area.left) - (rect.right - rect.left)) / 2;
    const int y = area.top + ((area.bottom - area.top) - (rect.bottom - rect.top)) / 2;
    ::SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// Routes the messages of a framework dialog to its CWnd object: the object's handlers first;
// what they leave is the system's default dialog handling.
class CWndProcedure {
public:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITDIALOG) {
            // The first message the framework sees: the dialog's object comes with it.
            CWnd* created = reinterpret_cast<CWnd*>(lParam);
            created->m_hWnd = hwnd;
            platform::afx::MapWindow(hwnd, created);
        }
        CWnd* wnd = platform::afx::FromHandle(hwnd);
        if (!wnd) {
            return FALSE;
        }
        if (message == WM_NCDESTROY) {
            wnd->OnNcDestroy();
            return FALSE;
        }
        RECT before{};
        if (message == WM_INITDIALOG) {
            ::GetWindowRect(hwnd, &before);
        }
        const MSG saved = wnd->m_currentMsg;
        wnd->m_currentMsg = MSG{hwnd, message, wParam, lParam, 0, {}};
        LRESULT result = 0;
        const BOOL handled = wnd->OnWndMsg(message, wParam, lParam, &result);
        wnd->m_currentMsg = saved;
        if (message == WM_INITDIALOG && ::IsWindow(hwnd)) {
            CenterIfAtOrigin(hwnd, before);
        }
        if (!handled) {
            return FALSE;
        }
        // WM_INITDIALOG and WM_QUERYDRAGICON answer with the procedure's own result; every
        // other message with the result left in DWLP_MSGRESULT.
        if (message == WM_INITDIALOG || message == WM_QUERYDRAGICON) {
            return static_cast<INT_PTR>(result);
        }
        ::SetWindowLongPtr(hwnd, DWLP_MSGRESULT, static_cast<LONG_PTR>(result));
        return TRUE;
    }
};

// The system calls it with the dialog procedure's convention; handed over as it is, no cast.
static_assert(std::is_same_v<decltype(&CWndProcedure::DialogProc), DLGPROC>);

DLGPROC platform::afx::DialogProcedure() {
    return &CWndProcedure::DialogProc;
}

using platform::afx::FromHandle;

CWnd::CWnd() = default;

CWnd::~CWnd() {
    // A main window that goes without ever having had a window (its dialog could not be
    // created) is forgotten too, so that the framework never reaches it after InitInstance.
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
    }
    if (m_hWnd && FromHandle(m_hWnd) == this && ::IsWindow(m_hWnd)) {
        ::DestroyWindow(m_hWnd);
    }
    if (m_hWnd && FromHandle(m_hWnd) == this) {
        platform::afx::UnmapWindow(m_hWnd);
    }
}

BOOL CWnd::Attach(HWND hwnd) {
    if (!hwnd) {
        return FALSE;
    }
    m_hWnd = hwnd;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    if (hwnd && FromHandle(hwnd) == this) {
        platform::afx::UnmapWindow(hwnd);
    }
    m_hWnd = nullptr;
    return hwnd;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (DispatchToMap(message, wParam, lParam, result)) {
        return TRUE;
    }
    switch (message) {
        case WM_COMMAND:
            // Commands that the window does not handle go to the application.
            if (CWinApp* app = AfxGetApp();
                app && app->DispatchToMap(message, wParam, lParam, result)) {
                return TRUE;
            }
            return FALSE;
        case WM_HELP:
            *result = OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam));
            return TRUE;
        default:
            return FALSE;
    }
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const MSG saved = m_currentMsg;
    m_currentMsg = MSG{m_hWnd, message, wParam, lParam, 0, {}};
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) {
        result = Default();
    }
    if (message == WM_NCDESTROY) {
        OnNcDestroy();
    }
    m_currentMsg = saved;
    return result;
}

void CWnd::OnNcDestroy() {
    // Destroying the main window ends the application: the framework forgets it and posts a
    // quit request.
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    Detach();
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) {
        return FALSE;
    }
    return ::DestroyWindow(m_hWnd);
}

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SetWindowText(LPCSTR text) {
    ::SetWindowText(m_hWnd, text);
}

int CWnd::GetWindowText(LPSTR buffer, int size) const {
    return ::GetWindowText(m_hWnd, buffer, size);
}

void CWnd::SetDlgItemText(int id, LPCSTR text) {
    ::SetDlgItemText(m_hWnd, id, text);
}

CWnd* CWnd::GetDlgItem(int id) const {
    HWND item = ::GetDlgItem(m_hWnd, id);
    if (!item) {
        return nullptr;
    }
    if (CWnd* mapped = FromHandle(item)) {
        return mapped;
    }
    auto temporary = std::make_unique<CWnd>();
    temporary->m_hWnd = item;
    m_temporaryItems.push_back(std::move(temporary));
    return m_temporaryItems.back().get();
}

BOOL CWnd::EnableWindow(BOOL enable) {
    return ::EnableWindow(m_hWnd, enable);
}
BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}
BOOL CWnd::ShowWindow(int command) {
    return ::ShowWindow(m_hWnd, command);
}
BOOL CWnd::IsIconic() const {
    return ::IsIconic(m_hWnd);
}
void CWnd::GetClientRect(LPRECT rect) const {
    ::GetClientRect(m_hWnd, rect);
}

CMenu* CWnd::GetSystemMenu(BOOL revert) {
    HMENU menu = ::GetSystemMenu(m_hWnd, revert);
    if (!menu) {
        return nullptr;
    }
    if (!m_systemMenu) {
        m_systemMenu = std::make_unique<CMenu>();
    }
    m_systemMenu->m_hMenu = menu;
    return m_systemMenu.get();
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bigIcon ? 1 : 0, reinterpret_cast<LPARAM>(icon)));
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) {
    return ::SetTimer(m_hWnd, id, elapse, proc);
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    return ::KillTimer(m_hWnd, id);
}

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
    return ::MessageBox(m_hWnd, text, caption ? caption : platform::afx::ApplicationTitle().c_str(),
                        type);
}

LRESULT CWnd::Default() {
    return ::DefWindowProc(m_currentMsg.hwnd ? m_currentMsg.hwnd : m_hWnd, m_currentMsg.message,
                           m_currentMsg.wParam, m_currentMsg.lParam);
}

void CWnd::OnSysCommand(UINT id, LPARAM lParam) {
    ::DefWindowProc(m_hWnd, WM_SYSCOMMAND, id, lParam);
}

void CWnd::OnPaint() {
    ::DefWindowProc(m_hWnd, WM_PAINT, 0, 0);
}

void CWnd::OnShowWindow(BOOL show, UINT status) {
    ::DefWindowProc(m_hWnd, WM_SHOWWINDOW, static_cast<WPARAM>(show), static_cast<LPARAM>(status));
}

void CWnd::OnTimer(UINT_PTR id) {
    ::DefWindowProc(m_hWnd, WM_TIMER, id, 0);
}

BOOL CWnd::OnHelpInfo(HELPINFO*) {
    // Help goes to the application as its ID_HELP command, through the main window.
    CWnd* main = AfxGetMainWnd();
    if (main && main->m_hWnd) {
        main->SendMessage(WM_COMMAND, ID_HELP, 0);
        return TRUE;
    }
    return FALSE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCSTR text) {
    return ::AppendMenu(m_hMenu, flags, id, text);
}
