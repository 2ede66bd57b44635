/*
 * Opens the attached keyboards and joysticks through DirectInput and lists them in the dialog's
 * combo box. FillInputDeviceList creates the global manager and calls Init, which makes the
 * DirectInput object and starts the enumeration. The callback filters by device type and hands
 * each candidate to AddDevice, which stores a record only if the device could be created, set up
 * and acquired. The manager owns those records and their interfaces until its destructor runs.
 */
#include "InputManager.h"

#include <cstring>
#include <new>
#include <type_traits>

#include "ConfigDlg.h"

CInputManager* g_inputManager = nullptr;

// DirectInput calls it back through its own pointer type: the same type, calling convention
// included, so that it is handed over without a cast.
static_assert(std::is_same_v<decltype(&EnumInputDeviceCallback), LPDIENUMDEVICESCALLBACKA>);

namespace {

// Default bindings, slots 0 to 8: arrows, Escape, F12, right Control, Return, right Shift for a
// keyboard; buttons for the four joystick actions.
const BYTE kKeyboardDefaults[INPUT_BINDING_COUNT] = {DIK_UP,       DIK_DOWN,   DIK_LEFT,
                                                     DIK_RIGHT,    DIK_ESCAPE, DIK_F12,
                                                     DIK_RCONTROL, DIK_RETURN, DIK_RSHIFT};
// The position is the slot and the value a button index: slot 5 starts on button 4 and slot 8 on
// button 1.
const BYTE kJoystickDefaults[INPUT_BINDING_COUNT] = {0, 0, 0, 0, 0, 4, 2, 3, 1};

// The combo box entry of a device that cannot tell its name, so that every record keeps an
// entry and entry i always names record i.
const char* FallbackName(const InputDevice* device) {
    return device->isJoystick ? "Unnamed joystick" : "Unnamed keyboard";
}

}  // namespace

CInputManager::CInputManager() : m_directInput(nullptr), m_hInstance(nullptr), m_hWnd(nullptr) {}

CInputManager::~CInputManager() {
    // CPtrArray holds bare pointers and frees nothing, so each record is deleted here. The devices
    // go before the DirectInput object that created them.
    for (INT_PTR i = 0; i < m_devices.GetSize(); i++) {
        InputDevice* device = static_cast<InputDevice*>(m_devices[i]);
        device->device->Unacquire();
        device->device->Release();
        delete device;
    }
    if (m_directInput != nullptr) {
        m_directInput->Release();
        m_directInput = nullptr;
    }
}

bool CInputManager::Init(HWND hWnd) {
    m_hWnd = hWnd;
    m_hInstance = reinterpret_cast<HINSTANCE>(
        static_cast<std::uintptr_t>(static_cast<DWORD>(GetWindowLong(hWnd, GWL_HINSTANCE))));
    if (m_hInstance == nullptr) {
        return false;
    }
    if (FAILED(DirectInputCreateEx(m_hInstance, DIRECTINPUT_VERSION, IID_IDirectInput7A,
                                   reinterpret_cast<LPVOID*>(&m_directInput), nullptr))) {
        return false;
    }
    return EnumerateDevices();
}

bool CInputManager::EnumerateDevices() {
    const HRESULT hr =
        m_directInput->EnumDevices(0, EnumInputDeviceCallback, this, DIEDFL_ATTACHEDONLY);
    // An empty list still counts as success: the callback drops AddDevice's result, so only a
    // failed enumeration is reported.
    return !FAILED(hr);
}

BOOL CALLBACK EnumInputDeviceCallback(LPCDIDEVICEINSTANCEA lpddi, LPVOID pvRef) {
    // dwDevType packs a subtype and flags above the type; the macro keeps the low byte alone.
    const BYTE type = GET_DIDEVICE_TYPE(lpddi->dwDevType);
    if (type != DIDEVTYPE_KEYBOARD && type != DIDEVTYPE_JOYSTICK) {
        return DIENUM_CONTINUE;
    }
    // A carrier on the stack: its bindings stay unset, and AddDevice does not read them.
    InputDevice candidate;
    candidate.isJoystick = type == DIDEVTYPE_JOYSTICK ? 1 : 0;
    candidate.instanceGuid = lpddi->guidInstance;
    candidate.device = nullptr;
    static_cast<CInputManager*>(pvRef)->AddDevice(&candidate);
    return DIENUM_CONTINUE;
}

bool CInputManager::AddDevice(InputDevice* candidate) {
    if (FAILED(m_directInput->CreateDeviceEx(candidate->instanceGuid, IID_IDirectInputDevice7A,
                                             reinterpret_cast<LPVOID*>(&candidate->device),
                                             nullptr))) {
        return false;
    }
    IDirectInputDevice7A* device = candidate->device;
    // The order matters: DirectInput refuses to acquire a device without a data format, and
    // neither setting can be changed once it is acquired. Background access keeps input readable
    // while another window is active.
    const bool ready =
        !FAILED(device->SetDataFormat(candidate->isJoystick ? &c_dfDIJoystick : &c_dfDIKeyboard)) &&
        !FAILED(device->SetCooperativeLevel(m_hWnd, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND)) &&
        !FAILED(device->Acquire());
    if (!ready) {
        device->Release();
        return false;
    }

    // The candidate dies with the callback, so a heap copy is kept. The interface reference moves
    // along without an AddRef, which leaves the destructor's Release to balance the creation.
    InputDevice* record = new InputDevice;
    std::memset(record, 0, sizeof *record);
    record->isJoystick = candidate->isJoystick;
    record->instanceGuid = candidate->instanceGuid;
    record->device = candidate->device;
    std::memcpy(record->bindings, record->isJoystick ? kJoystickDefaults : kKeyboardDefaults,
                sizeof record->bindings);
    m_devices.Add(record);
    return true;
}

void CConfigDlg::FillInputDeviceList() {
    g_inputManager = new (std::nothrow) CInputManager;
    if (g_inputManager == nullptr) {
        return;
    }
    // Deleting the manager also releases whatever Init had obtained before it failed.
    if (!g_inputManager->Init(m_hWnd)) {
        delete g_inputManager;
        g_inputManager = nullptr;
        return;
    }
    for (INT_PTR i = 0; i < g_inputManager->m_devices.GetSize(); i++) {
        const InputDevice* device = static_cast<InputDevice*>(g_inputManager->m_devices[i]);
        DIDEVICEINSTANCEA info;
        std::memset(&info, 0, sizeof info);
        // DirectInput reads dwSize to tell which structure version it was given, so it must be set
        // before the call.
        info.dwSize = sizeof info;
        if (FAILED(device->device->GetDeviceInfo(&info))) {
            m_inputCombo.AddString(FallbackName(device));
        } else {
            m_inputCombo.AddString(info.tszProductName);
        }
    }
    m_inputCombo.SetCurSel(0);
}
