// What DirectInput answers for a device in each state it can be in while Config holds it: the
// system keyboard and a joystick, opened as Config opens them (c_dfDIKeyboard or
// c_dfDIJoystick, non-exclusive, in the background, acquired). In each state: the answer of
// GetDeviceState, of the Acquire that a capture box tries next, and of GetDeviceState after
// that Acquire. One table for the Linux build's DirectInput, on the simulated machine and on
// SDL's virtual joysticks (tests/unit), and for Windows' DirectInput under Wine (tests/wine,
// device-states.exe, with SDL virtual joysticks plugged into Wine).
//
// The rows are walked in order, each state reached from the one before:
//   Acquired         opened and acquired
//   Unacquired       Unacquire called
//   Unplugged        the joystick unplugged; the answer of the first read that fails
//   ReacquireFailed  after the Acquire of the unplugged joystick failed
//   Replugged        the same kind of joystick plugged in again, read through the old object
// The system keyboard cannot be unplugged (Windows and Wine join every keyboard into it), so it
// has the first two rows only. Wine's DirectInput (Wine 8, SDL virtual joysticks) answers every
// row as the table does: no row needs a note of where it differs. Its failed Acquire of an
// unplugged joystick answers DIERR_UNPLUGGED, a DirectInput 8 code; the table asks for a failure
// only, which is all Config looks at.
//
// Included after the DirectInput names: the platform's DirectInput.h on Linux, <dinput.h> on
// Windows.
#pragma once

#include <vector>

enum class StateDevice { Keyboard, Joystick };
enum class DeviceState { Acquired, Unacquired, Unplugged, ReacquireFailed, Replugged };

// Stands for any failure (a negative result) where the exact code is not what counts.
inline constexpr HRESULT kAnyFailure = static_cast<HRESULT>(0x80000000u);

struct DeviceStateCase {
    const char* name;
    StateDevice device;
    DeviceState state;
    HRESULT read;       // GetDeviceState in that state
    HRESULT acquire;    // Acquire then
    HRESULT readAfter;  // GetDeviceState after that Acquire
};

// What one walk measured in a state.
struct DeviceStateAnswers {
    HRESULT read = 0;
    HRESULT acquire = 0;
    HRESULT readAfter = 0;
};

// Whether `answer` is what a row expects (`expected` kAnyFailure: any failure).
inline bool AnswerFits(HRESULT answer, HRESULT expected) {
    return expected == kAnyFailure ? answer < 0 : answer == expected;
}

inline bool AnswersFit(const DeviceStateCase& row, const DeviceStateAnswers& answers) {
    return AnswerFits(answers.read, row.read) && AnswerFits(answers.acquire, row.acquire) &&
           AnswerFits(answers.readAfter, row.readAfter);
}

inline std::vector<DeviceStateCase> DeviceStateCases() {
    return {
        {"keyboard acquired", StateDevice::Keyboard, DeviceState::Acquired, DI_OK, DI_NOEFFECT,
         DI_OK},
        {"keyboard unacquired", StateDevice::Keyboard, DeviceState::Unacquired, DIERR_NOTACQUIRED,
         DI_OK, DI_OK},
        {"joystick acquired", StateDevice::Joystick, DeviceState::Acquired, DI_OK, DI_NOEFFECT,
         DI_OK},
        {"joystick unacquired", StateDevice::Joystick, DeviceState::Unacquired, DIERR_NOTACQUIRED,
         DI_OK, DI_OK},
        {"joystick unplugged", StateDevice::Joystick, DeviceState::Unplugged, DIERR_INPUTLOST,
         kAnyFailure, DIERR_NOTACQUIRED},
        {"joystick re-acquire failed", StateDevice::Joystick, DeviceState::ReacquireFailed,
         DIERR_NOTACQUIRED, kAnyFailure, DIERR_NOTACQUIRED},
        {"joystick plugged in again", StateDevice::Joystick, DeviceState::Replugged,
         DIERR_NOTACQUIRED, DI_OK, DI_OK},
    };
}
