/*
 * Runs a modal dialog as a modeless window with a message loop of its own. DoModal disables the
 * owner, creates the window and stays in RunModalLoop until EndDialog clears m_bContinueModal, the
 * window disappears or the message queue ends. The answer travels from EndDialog to DoModal's
 * caller in m_nModalResult, while -1 reports a failed creation or an abnormal end.
 */
#include "AfxInternal.h"

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_nIDHelp(templateId), m_lpszTemplateName(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

BEGIN_MESSAGE_MAP(CDialog, CWnd){WM_INITDIALOG, 0, 0,
                                 CONFIG_AFX_THUNK(return self->OnInitDialog())},
    ON_COMMAND(IDOK, OnOK) ON_COMMAND(IDCANCEL, OnCancel) END_MESSAGE_MAP()

        INT_PTR CDialog::DoModal() {
    // The owner: the parent given, or else the application's main window, unless that is
    // this very dialog.
    HWND owner = nullptr;
    if (m_pParentWnd) {
        owner = m_pParentWnd->m_hWnd;
    } else if (CWnd* main = AfxGetMainWnd(); main && main != this) {
        owner = main->m_hWnd;
    }
    // Remembers whether the owner was enabled: one already disabled by an outer modal dialog must
    // stay so afterwards.
    const bool disableOwner = owner && ::IsWindowEnabled(owner);
    if (disableOwner) {
        ::EnableWindow(owner, FALSE);
    }
    const HWND previousFocus = ::GetFocus();

    // A modeless dialog run modally: the system sends WM_INITDIALOG, sets the first focus and
    // shows a visible template during the creation.
    m_nModalResult = -1;
    // Set before the creation, because OnInitDialog runs inside it and may call EndDialog; the
    // loop then returns that result at once.
    m_bContinueModal = TRUE;
    HWND hwnd = ::CreateDialogParam(
        AfxGetInstanceHandle(), MAKEINTRESOURCE(static_cast<int>(m_lpszTemplateName)), owner,
        platform::afx::DialogProcedure(), reinterpret_cast<LPARAM>(this));
    if (!hwnd) {
        if (disableOwner) {
            ::EnableWindow(owner, TRUE);
        }
        m_bContinueModal = FALSE;
        return -1;
    }
    // Any other template is shown when its modal loop starts.
    if (!::IsWindowVisible(hwnd)) {
        ::ShowWindow(hwnd, SW_SHOW);
    }

    const INT_PTR result = RunModalLoop();
    m_bContinueModal = FALSE;
    // The owner is enabled before the dialog is hidden; otherwise Windows could not activate it
    // and might bring another program forward.
    if (disableOwner && ::IsWindow(owner)) {
        ::EnableWindow(owner, TRUE);
    }
    // Hidden without telling the dialog, before it is destroyed.
    if (::IsWindow(hwnd)) {
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (previousFocus && ::IsWindow(previousFocus)) {
        ::SetFocus(previousFocus);
    }
    DestroyWindow();
    m_nModalResult = result;
    return result;
}

INT_PTR CDialog::RunModalLoop() {
    const HWND hwnd = m_hWnd;
    MSG msg;
    while (true) {
        // Tested before the flag, so a dialog whose window was destroyed by a handler gives -1
        // even if EndDialog had stored a result.
        if (!::IsWindow(hwnd)) {
            return -1;
        }
        if (!m_bContinueModal) {
            return m_nModalResult;
        }
        const BOOL got = ::GetMessage(&msg, nullptr, 0, 0);
        if (got == -1) {
            return -1;
        }
        // WM_QUIT has been taken from the queue; posting it again lets the outer loop end too.
        if (got == 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return -1;
        }
        // IsDialogMessage dispatches what it accepts, so such a message must not be dispatched a
        // second time.
        if (!PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
}

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    m_bContinueModal = FALSE;
    ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog() {
    // Runs DoDataExchange, so an override that calls this base first finds its DDX_Control members
    // bound.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) {
        return;
    }
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    return ::IsDialogMessage(m_hWnd, msg);
}
