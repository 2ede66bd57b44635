/*
 * Wraps standard controls by sending each request synchronously to the control's window; the combo
 * box methods pass CB_ERR (-1) through to the caller on failure.
 */
#include "Afx.h"

int CButton::GetCheck() const {
    return static_cast<int>(SendMessage(BM_GETCHECK));
}
void CButton::SetCheck(int check) {
    SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
}

int CComboBox::AddString(LPCSTR text) {
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
int CComboBox::SetCurSel(int index) {
    return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index)));
}
int CComboBox::GetCurSel() const {
    return static_cast<int>(SendMessage(CB_GETCURSEL));
}
int CComboBox::GetCount() const {
    return static_cast<int>(SendMessage(CB_GETCOUNT));
}
// The message carries no buffer size: `buffer` must have room for the whole entry and its NUL.
int CComboBox::GetLBText(int index, LPSTR buffer) const {
    return static_cast<int>(
        SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC() {
    ::EndPaint(m_hWnd, &m_ps);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    // A control already bound to a live window is left alone, so repeated data exchanges do not
    // rebind it.
    if (control.m_hWnd == nullptr || !::IsWindow(control.m_hWnd)) {
        control.m_hWnd = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
    }
}
