#include "AfxInternal.h"
#include "Resources.h"
#include "WindowManager.h"

namespace {

bool TemplateIsVisible(UINT templateId) {
    for (std::size_t i = 0; i < g_resourceTable.dialogCount; ++i) {
        if (g_resourceTable.dialogs[i].id == static_cast<int>(templateId)) {
            return (g_resourceTable.dialogs[i].style & WS_VISIBLE) != 0;
        }
    }
    return false;
}

// The first control that takes the focus with the Tab key.
HWND FirstTabStop(HWND dialog) {
    platform::Window* window = platform::WindowManager::Instance().Find(dialog);
    if (!window) {
        return nullptr;
    }
    for (HWND child : window->children) {
        platform::Window* control = platform::WindowManager::Instance().Find(child);
        if (control && control->visible && control->enabled && (control->style & WS_TABSTOP)) {
            return child;
        }
    }
    return nullptr;
}

}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_nIDHelp(templateId), m_lpszTemplateName(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

BEGIN_MESSAGE_MAP(CDialog, CWnd){WM_INITDIALOG, 0, 0,
                                 CONFIG_AFX_THUNK(return self->OnInitDialog())},
    ON_COMMAND(IDOK, OnOK) ON_COMMAND(IDCANCEL, OnCancel) END_MESSAGE_MAP()

        INT_PTR CDialog::DoModal() {
    auto& manager = platform::WindowManager::Instance();
    // The owner: the parent given, or else the application's main window, unless that is
    // this very dialog.
    HWND owner = nullptr;
    if (m_pParentWnd) {
        owner = m_pParentWnd->m_hWnd;
    } else if (CWnd* main = AfxGetMainWnd(); main && main != this) {
        owner = main->m_hWnd;
    }
    const bool disableOwner = owner && ::IsWindowEnabled(owner);
    if (disableOwner) {
        ::EnableWindow(owner, FALSE);
    }
    const HWND previousFocus = ::GetFocus();

    HWND hwnd = manager.CreateDialogWindow(static_cast<int>(m_lpszTemplateName), owner,
                                           platform::afx::FrameworkProcedure());
    if (!hwnd) {
        if (disableOwner) {
            ::EnableWindow(owner, TRUE);
        }
        return -1;
    }
    m_hWnd = hwnd;
    platform::afx::MapWindow(hwnd, this);
    m_nModalResult = -1;

    const LRESULT focusDefault = SendMessage(WM_INITDIALOG, 0, 0);
    if (::IsWindow(hwnd) && focusDefault) {
        HWND first = FirstTabStop(hwnd);
        ::SetFocus(first ? first : hwnd);
    }
    // A visible template is shown right after WM_INITDIALOG; any other when its modal loop
    // starts.
    if (::IsWindow(hwnd) && (TemplateIsVisible(m_lpszTemplateName) || !::IsWindowVisible(hwnd))) {
        ::ShowWindow(hwnd, SW_SHOW);
    }

    INT_PTR result = -1;
    if (::IsWindow(hwnd)) {
        result = manager.RunModalLoop(hwnd, [this](MSG* msg) { return PreTranslateMessage(msg); });
    }
    if (disableOwner && ::IsWindow(owner)) {
        ::EnableWindow(owner, TRUE);
    }
    if (::IsWindow(hwnd)) {
        manager.HideQuietly(hwnd);
    }
    if (previousFocus && ::IsWindow(previousFocus)) {
        ::SetFocus(previousFocus);
    }
    DestroyWindow();
    m_nModalResult = result;
    return result;
}

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog() {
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
