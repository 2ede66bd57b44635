#include <map>

#include "AfxInternal.h"
#include "WindowManager.h"

namespace platform::afx {
namespace {

std::map<HWND, CWnd*>& HandleMap() {
    static std::map<HWND, CWnd*> map;
    return map;
}

}  // namespace

// Routes the platform's messages for a framework window to its CWnd object.
class CWndProcedure final : public WindowProcedure {
public:
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        CWnd* wnd = FromHandle(hwnd);
        if (!wnd) {
            return ::DefWindowProc(hwnd, message, wParam, lParam);
        }
        return wnd->WindowProc(message, wParam, lParam);
    }
};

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

WindowProcedure* FrameworkProcedure() {
    static CWndProcedure procedure;
    return &procedure;
}

}  // namespace platform::afx

using platform::afx::FromHandle;

CWnd::CWnd() = default;

CWnd::~CWnd() {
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

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const MSG saved = m_currentMsg;
    m_currentMsg = MSG{m_hWnd, message, wParam, lParam, 0, {}};
    LRESULT result = 0;
    if (!DispatchToMap(message, wParam, lParam, &result)) {
        switch (message) {
            case WM_COMMAND:
                // Commands that the window does not handle go to the application.
                if (CWinApp* app = AfxGetApp();
                    !app || !app->DispatchToMap(message, wParam, lParam, &result)) {
                    result = Default();
                }
                break;
            case WM_HELP:
                result = OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam));
                break;
            case WM_NCDESTROY:
                result = Default();
                break;
            default:
                result = Default();
                break;
        }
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
