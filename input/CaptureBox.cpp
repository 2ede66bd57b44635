#include "CaptureBox.h"

namespace {

constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollInterval = 10;  // ms

}  // namespace

HRESULT ReadDeviceState(IDirectInputDevice7A* device, DWORD size, LPVOID buffer, BOOL* pGone) {
    HRESULT hr = device->GetDeviceState(size, buffer);
    BOOL gone = FALSE;
    // DirectInput answers DIERR_INPUTLOST at the first read after a loss; once an attempt to
    // acquire the device again has failed (an unplugged joystick), or when DirectInput took it
    // away, it answers DIERR_NOTACQUIRED. Both need the device acquired again: a joystick
    // plugged back in is then read again.
    if (hr == DIERR_INPUTLOST || hr == DIERR_NOTACQUIRED) {
        if (FAILED(device->Acquire())) {
            gone = TRUE;
        } else {
            hr = device->GetDeviceState(size, buffer);
        }
    }
    if (pGone != nullptr) {
        *pGone = gone;
    }
    return hr;
}

bool IsDialogClosingKey(const MSG* pMsg) {
    return pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN);
}

CCaptureBox::CCaptureBox(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

CCaptureBox::~CCaptureBox() = default;

void CCaptureBox::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
}

BEGIN_MESSAGE_MAP(CCaptureBox, CDialog)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

BOOL CCaptureBox::PreTranslateMessage(MSG* pMsg) {
    // The box ends only with a captured press: Escape and Enter must not cancel or confirm it.
    if (IsDialogClosingKey(pMsg)) {
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CCaptureBox::OnCancel() {
    // A Close (Alt+F4 reaches the box as the system's Close although it has no system menu)
    // would end the box as Cancel, and the binding editor would store the cancel result as a
    // code. The box ends only with a captured press, so it stays open and goes on capturing.
}

BOOL CCaptureBox::OnInitDialog() {
    CDialog::OnInitDialog();
    SetTimer(kPollTimer, kPollInterval, nullptr);
    m_capturedCode = 0;
    m_keySeen = 0;
    m_goneTicks = 0;
    m_deviceGone = 0;
    SetWindowText(m_actionName);
    return TRUE;
}

bool CCaptureBox::EndedForGoneDevices(bool nothingLeft) {
    m_goneTicks = nothingLeft ? m_goneTicks + 1 : 0;
    if (m_goneTicks < kGoneTicks) {
        return false;
    }
    m_deviceGone = 1;
    EndDialog(IDCANCEL);
    return true;
}

BOOL CCaptureBox::OnHelpInfo(HELPINFO*) {
    // F1 is a key like any other here: it opens no help.
    return FALSE;
}
