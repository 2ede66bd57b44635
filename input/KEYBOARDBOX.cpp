#include "KEYBOARDBOX.h"

#include "InputManager.h"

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

CKeyboardBox::CKeyboardBox(CWnd* pParent) : CDialog(IDD_KEYBOARDBOX, pParent) {}

CKeyboardBox::~CKeyboardBox() = default;

void CKeyboardBox::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
}

BEGIN_MESSAGE_MAP(CKeyboardBox, CDialog)
ON_WM_TIMER()
ON_WM_HELPINFO()
END_MESSAGE_MAP()

BOOL CKeyboardBox::PreTranslateMessage(MSG* pMsg) {
    // The box ends only with a captured key: Escape and Enter must not cancel or confirm it.
    if (IsDialogClosingKey(pMsg)) {
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CKeyboardBox::OnCancel() {
    // A Close (Alt+F4 reaches the box as the system's Close although it has no system menu)
    // would end the box as Cancel, and the binding editor would store the cancel result as a
    // key code. The box ends only with a captured key, so it stays open and goes on capturing.
}

BOOL CKeyboardBox::OnInitDialog() {
    CDialog::OnInitDialog();
    SetTimer(kPollTimer, kPollInterval, nullptr);
    m_capturedCode = 0;
    m_keySeen = 0;
    m_goneTicks = 0;
    m_deviceGone = 0;
    SetWindowText(m_actionName);
    return TRUE;
}

void CKeyboardBox::OnTimer(UINT_PTR nIDEvent) {
    InputDevice* keyboard = static_cast<InputDevice*>(g_inputManager->m_devices[m_deviceIndex]);
    // The keyboard's place can be taken by a joystick (the first device, when no record is the
    // system keyboard). Its state cannot be read as keys, so the box would never end and the
    // player could not get out of it: it watches that joystick's buttons instead.
    BYTE keys[256];
    DIJOYSTATE joystick;
    const BYTE* pressed = keys;
    int count = 256;
    HRESULT hr;
    BOOL gone = FALSE;
    if (keyboard->isJoystick) {
        hr = ReadDeviceState(keyboard->device, sizeof joystick, &joystick, &gone);
        pressed = joystick.rgbButtons;
        count = sizeof joystick.rgbButtons;
    } else {
        hr = ReadDeviceState(keyboard->device, sizeof keys, keys, &gone);
    }
    // A keyboard that stays gone leaves no key that could end the box: it ends as Cancel
    // would, rather than hold the player in a box that nothing closes.
    m_goneTicks = gone ? m_goneTicks + 1 : 0;
    if (m_goneTicks >= kGoneTicks) {
        m_deviceGone = 1;
        EndDialog(IDCANCEL);
        return;
    }
    if (FAILED(hr)) {
        // Nothing was read: this tick sees neither a press nor a release.
        CDialog::OnTimer(nIDEvent);
        return;
    }

    bool keyDown = false;
    for (int k = 0; k < count; k++) {
        if (pressed[k] & 0x80) {
            m_capturedCode = static_cast<BYTE>(k);
            m_keySeen = 1;
            keyDown = true;
            break;
        }
    }

    if (!keyDown && m_keySeen == 1) {
        EndDialog(m_capturedCode);
    } else {
        CDialog::OnTimer(nIDEvent);
    }
}

BOOL CKeyboardBox::OnHelpInfo(HELPINFO*) {
    // F1 is a key like any other here: it opens no help.
    return FALSE;
}
