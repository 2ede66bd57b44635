#include "JoystickBox.h"

#include <cstring>

#include "InputManager.h"

CJoystickBox::CJoystickBox(CWnd* pParent) : CCaptureBox(IDD_JOYSTICKBOX, pParent) {}

CJoystickBox::~CJoystickBox() = default;

BEGIN_MESSAGE_MAP(CJoystickBox, CCaptureBox)
ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL CJoystickBox::OnInitDialog() {
    CCaptureBox::OnInitDialog();
    m_armed = 0;
    return TRUE;
}

void CJoystickBox::OnTimer(UINT_PTR nIDEvent) {
    CPtrArray& devices = g_inputManager->m_devices;
    InputDevice* selected = static_cast<InputDevice*>(devices[m_deviceIndex]);

    // Keys are read from the first keyboard of the list; without one the joystick is watched
    // alone.
    InputDevice* keyboard = nullptr;
    for (INT_PTR i = 0; i < devices.GetSize() && keyboard == nullptr; i++) {
        InputDevice* device = static_cast<InputDevice*>(devices[i]);
        if (device->isJoystick == 0) {
            keyboard = device;
        }
    }

    // The selected device can itself be a keyboard (a second keyboard, away from the
    // keyboard's place). It has no buttons and cannot be read as a joystick, so the box would
    // never end: its keys are watched with the first keyboard's instead.
    DIJOYSTATE state{};
    BYTE selectedKeys[256] = {};
    HRESULT selectedRead;
    BOOL selectedGone = FALSE;
    if (selected->isJoystick) {
        selected->device->Poll();
        selectedRead = ReadDeviceState(selected->device, sizeof state, &state, &selectedGone);
    } else {
        selectedRead =
            ReadDeviceState(selected->device, sizeof selectedKeys, selectedKeys, &selectedGone);
    }
    BYTE keys[256];
    BOOL keyboardGone = keyboard == nullptr;
    const HRESULT keyboardRead =
        keyboard != nullptr && keyboard != selected
            ? ReadDeviceState(keyboard->device, sizeof keys, keys, &keyboardGone)
            : DI_OK;

    // When the pad stays gone and there is no keyboard, or it is gone too, neither a button nor
    // a key can end the box any more: it ends as Cancel would, rather than hold the player in a
    // box that nothing closes.
    const bool nothingLeft = selectedGone && (keyboardGone || keyboard == selected);
    if (EndedForGoneDevices(nothingLeft)) {
        return;
    }

    // A keyboard that could not be read (the first one, or a keyboard selected in the pad's
    // place) leaves nothing trustworthy: this tick sees neither a press nor a release.
    if (FAILED(keyboardRead) || (FAILED(selectedRead) && !selected->isJoystick)) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    // A joystick that could not be read (no data yet, or unplugged, so that it cannot be
    // acquired again) shows no button pressed and none released: a button held when it went
    // does not end the box. The keyboard is still watched, though: a pad gone for good must not
    // trap the player in a box that only a button could end.
    const bool padRead = SUCCEEDED(selectedRead);
    if (keyboard == selected) {
        std::memcpy(keys, selectedKeys, sizeof keys);
    } else if (!selected->isJoystick) {
        for (int k = 0; k < 256; k++) {
            keys[k] |= selectedKeys[k];
        }
    }

    bool buttonDown = false;
    for (int b = 0; padRead && b < 32; b++) {
        if (state.rgbButtons[b] & 0x80) {
            m_capturedCode = static_cast<BYTE>(b);
            m_armed = 1;
            m_isButton = 1;
            buttonDown = true;
            break;
        }
    }

    bool keyReleased = false;
    if (keyboard != nullptr) {
        bool keyDown = false;
        for (int k = 0; k < 256; k++) {
            if (keys[k] & 0x80) {
                m_capturedCode = static_cast<BYTE>(k);
                m_keySeen = 1;
                m_isButton = 0;
                keyDown = true;
                break;
            }
        }
        if (!keyDown && m_keySeen == 1) {
            m_armed = 1;
            keyReleased = m_isButton == 0;
        }
    }

    // Without the pad's state, only a key released at this tick, and still the latest press
    // recorded, ends the box: a box armed by a button that may still be held stays open.
    const bool ends = padRead ? !buttonDown && m_armed == 1 : keyReleased;
    if (ends) {
        EndDialog(m_capturedCode);
    } else {
        CDialog::OnTimer(nIDEvent);
    }
}
