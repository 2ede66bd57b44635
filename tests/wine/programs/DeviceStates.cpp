// device-states.exe: Windows' DirectInput side of the device-state table
// (tests/common/DeviceStateCases.h). Opens the system keyboard and the first joystick as Config
// opens them, walks each through the table's states and prints, for each row, what
// GetDeviceState, Acquire and GetDeviceState again answered, with "ok" or "differs". Ends with
// status 1 when a row differs.
//
// The joystick is unplugged and plugged in again by whoever runs it: the program prints
// "pads: COMMAND" (the commands of tests/wine/winepads.c), waits for a line on its standard
// input that says the command was given, and then waits, for a while at most, until
// DirectInput shows the change.
#define DIRECTINPUT_VERSION 0x0700
#include <windows.h>
#include <dinput.h>

#include <cstdio>

#include "DeviceStateCases.h"
#include "DeviceStateWalk.h"
#include "TableReport.h"

namespace {

constexpr int kPatienceMs = 30000;
constexpr int kStepMs = 20;

BOOL CALLBACK CountJoystick(LPCDIDEVICEINSTANCEA instance, LPVOID found) {
    GUID* guid = static_cast<GUID*>(found);
    if (IsEqualGUID(*guid, GUID_NULL)) {
        *guid = instance->guidInstance;
    }
    return DIENUM_CONTINUE;
}

// The first attached joystick, or GUID_NULL.
GUID FirstJoystick(LPDIRECTINPUT7A input) {
    GUID found = GUID_NULL;
    input->EnumDevices(DIDEVTYPE_JOYSTICK, CountJoystick, &found, DIEDFL_ATTACHEDONLY);
    return found;
}

// Asks the runner to give a pad command and waits until it says it did.
bool AskPads(const char* command) {
    std::printf("pads: %s\n", command);
    std::fflush(stdout);
    char line[64];
    return std::fgets(line, sizeof line, stdin) != nullptr;
}

class WinePads {
public:
    explicit WinePads(LPDIRECTINPUT7A input) : m_input(input) {}
    bool Unplug() { return AskPads("detach 0"); }
    // Plugs a pad in again and waits until DirectInput lists a joystick again.
    bool PlugAgain() {
        if (!AskPads("attach 12")) {
            return false;
        }
        for (int waited = 0; waited < kPatienceMs; waited += kStepMs) {
            if (!IsEqualGUID(FirstJoystick(m_input), GUID_NULL)) {
                return true;
            }
            Sleep(kStepMs);
        }
        return false;
    }
    // Lets time pass while waiting for DirectInput to notice a change; false once waited enough.
    bool Wait(int& waited) {
        Sleep(kStepMs);
        waited += kStepMs;
        return waited < kPatienceMs;
    }

private:
    LPDIRECTINPUT7A m_input;
};

LPDIRECTINPUTDEVICE7A Open(LPDIRECTINPUT7A input, HWND hwnd, REFGUID guid, LPCDIDATAFORMAT format) {
    LPDIRECTINPUTDEVICE7A device = nullptr;
    HRESULT hr = input->CreateDeviceEx(guid, IID_IDirectInputDevice7A,
                                       reinterpret_cast<void**>(&device), nullptr);
    if (SUCCEEDED(hr)) {
        hr = device->SetDataFormat(format);
    }
    if (SUCCEEDED(hr)) {
        hr = device->SetCooperativeLevel(hwnd, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
    }
    if (SUCCEEDED(hr)) {
        hr = device->Acquire();
    }
    if (FAILED(hr)) {
        std::printf("cannot open a device: 0x%08lX\n", static_cast<unsigned long>(hr));
        if (device) {
            device->Release();
        }
        return nullptr;
    }
    return device;
}

}  // namespace

int main() {
    const HWND hwnd = CreateOwnWindow("DeviceStates", "device states");
    LPDIRECTINPUT7A input = nullptr;
    HRESULT hr = DirectInputCreateEx(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION,
                                     IID_IDirectInput7A, reinterpret_cast<void**>(&input), nullptr);
    if (FAILED(hr) || !hwnd) {
        std::printf("cannot set up DirectInput: 0x%08lX\n", static_cast<unsigned long>(hr));
        return 1;
    }
    const GUID joystickGuid = FirstJoystick(input);
    if (IsEqualGUID(joystickGuid, GUID_NULL)) {
        std::printf("no joystick is plugged in\n");
        return 1;
    }
    LPDIRECTINPUTDEVICE7A keyboard = Open(input, hwnd, GUID_SysKeyboard, &c_dfDIKeyboard);
    LPDIRECTINPUTDEVICE7A joystick = Open(input, hwnd, joystickGuid, &c_dfDIJoystick);
    if (!keyboard || !joystick) {
        return 1;
    }
    WinePads pads(input);
    TableReport report(28);
    report.CheckRows(
        DeviceStateCases(), "the state could not be reached",
        [&](const DeviceStateCase& row) -> std::optional<RowAnswers> {
            const bool isKeyboard = row.device == StateDevice::Keyboard;
            DeviceStateAnswers answers;
            if (!EnterAndRead(isKeyboard ? keyboard : joystick, isKeyboard, row.state, pads,
                              answers)) {
                return std::nullopt;
            }
            return RowAnswers{
                {{"read", answers.read}, {"acquire", answers.acquire}, {"read", answers.readAfter}},
                AnswersFit(row, answers)};
        });
    keyboard->Unacquire();
    keyboard->Release();
    joystick->Unacquire();
    joystick->Release();
    input->Release();
    DestroyWindow(hwnd);
    return report.ExitStatus();
}
