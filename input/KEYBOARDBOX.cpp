#include "KEYBOARDBOX.h"

#include "InputManager.h"

CKeyboardBox::CKeyboardBox(CWnd* pParent) : CCaptureBox(IDD_KEYBOARDBOX, pParent) {}

CKeyboardBox::~CKeyboardBox() = default;

BEGIN_MESSAGE_MAP(CKeyboardBox, CCaptureBox)
ON_WM_TIMER()
END_MESSAGE_MAP()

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
    if (EndedForGoneDevices(gone)) {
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
