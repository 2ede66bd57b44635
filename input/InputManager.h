// The input device manager: every keyboard and joystick that DirectInput could open, each with
// the key codes or button indexes bound to the game's actions.
#pragma once

#include "Afx.h"
#include "DirectInput.h"

// Number of binding slots per device; a slot number names the same game action on every device.
constexpr int INPUT_BINDING_COUNT = 9;

// One opened device. Made by CInputManager::AddDevice and owned by the manager's list.
struct InputDevice {
    std::int32_t isJoystick;  // 0 for a keyboard, 1 for a joystick
    GUID instanceGuid;
    IDirectInputDevice7A* device;  // data format and cooperative level set, acquired
    BYTE bindings[INPUT_BINDING_COUNT];
};

class CInputManager {
public:
    CInputManager();
    virtual ~CInputManager();

    bool Init(HWND hWnd);
    bool EnumerateDevices();
    bool AddDevice(InputDevice* candidate);

    IDirectInput7A* m_directInput;
    HINSTANCE m_hInstance;
    HWND m_hWnd;
    CPtrArray m_devices;  // InputDevice pointers, in enumeration order
};

// Offers each attached device to the manager given as `pvRef`; keyboards and joysticks are
// added, every other kind is skipped.
BOOL CALLBACK EnumInputDeviceCallback(LPCDIDEVICEINSTANCEA lpddi, LPVOID pvRef);

extern CInputManager* g_inputManager;
