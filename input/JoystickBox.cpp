#include "JoystickBox.h"

#include "InputManager.h"
#include "KEYBOARDBOX.h"

namespace {

constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollInterval = 10;  // ms

}  // namespace

CJoystickBox::CJoystickBox(CWnd* pParent) : CDialog(IDD_JOYSTICKBOX, pParent) {}

CJoystickBox::~CJoystickBox() = default;

void CJoystickBox::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
}

BEGIN_MESSAGE_MAP(CJoystickBox, CDialog)
ON_WM_TIMER()
ON_WM_HELPINFO()
END_MESSAGE_MAP()

BOOL CJoystickBox::PreTranslateMessage(MSG* pMsg) {
    // The box ends only with a captured button or key: Escape and Enter must not close it.
    if (IsDialogClosingKey(pMsg)) {
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL CJoystickBox::OnInitDialog() {
    CDialog::OnInitDialog();
    SetTimer(kPollTimer, kPollInterval, nullptr);
    m_capturedCode = 0;
    m_armed = 0;
    m_keySeen = 0;
    SetWindowText(m_actionName);
    return TRUE;
}

void CJoystickBox::OnTimer(UINT_PTR nIDEvent) {
    CPtrArray& devices = g_inputManager->m_devices;
    InputDevice* joystick = static_cast<InputDevice*>(devices[m_deviceIndex]);
    joystick->device->Poll();
    DIJOYSTATE state;
    const HRESULT joystickRead = ReadDeviceState(joystick->device, sizeof state, &state);

    // Keys are read from the first keyboard of the list; without one the joystick is watched
    // alone.
    InputDevice* keyboard = nullptr;
    for (INT_PTR i = 0; i < devices.GetSize() && keyboard == nullptr; i++) {
        InputDevice* device = static_cast<InputDevice*>(devices[i]);
        if (device->isJoystick == 0) {
            keyboard = device;
        }
    }
    BYTE keys[256];
    const HRESULT keyboardRead =
        keyboard != nullptr ? ReadDeviceState(keyboard->device, sizeof keys, keys) : DI_OK;

    if (FAILED(joystickRead) || FAILED(keyboardRead)) {
        // Nothing trustworthy was read: this tick sees neither a press nor a release.
        CDialog::OnTimer(nIDEvent);
        return;
    }

    bool buttonDown = false;
    for (int b = 0; b < 32; b++) {
        if (state.rgbButtons[b] & 0x80) {
            m_capturedCode = static_cast<BYTE>(b);
            m_armed = 1;
            m_isButton = 1;
            buttonDown = true;
            break;
        }
    }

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
        }
    }

    if (!buttonDown && m_armed == 1) {
        EndDialog(m_capturedCode);
    } else {
        CDialog::OnTimer(nIDEvent);
    }
}

BOOL CJoystickBox::OnHelpInfo(HELPINFO*) {
    // F1 is a key like any other here: it opens no help.
    return FALSE;
}
