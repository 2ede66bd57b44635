// The seam between DirectInput and the machine's input devices: what is attached, what each
// device reads right now, and which of the fallible steps succeed. A simulated machine or the
// host stands behind it; DirectInput's objects know only this interface.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DirectInput.h"

namespace platform {

struct InputDeviceDescription {
    DWORD devType = 0;  // type in the low byte, subtype in the next
    GUID instanceGuid{};
    GUID productGuid{};
    std::string productName;
    int buttonCount = 0;  // joystick buttons, 0 to 32
};

// The steps that a machine can make fail, one device at a time.
enum class InputStep {
    CreateDevice,
    SetDataFormat,
    SetCooperativeLevel,
    Acquire,
    GetDeviceInfo,
};

class InputHardware {
public:
    virtual ~InputHardware() = default;

    // The attached devices, in the order in which they are enumerated. The list does not change
    // while the program runs; a device is named by its position in it.
    virtual const std::vector<InputDeviceDescription>& Devices() const = 0;

    // Whether DirectInput itself can be set up on this machine.
    virtual HRESULT CreateDirectInput() = 0;
    // How many devices an enumeration offers before it fails, or nothing when it succeeds.
    virtual std::optional<std::size_t> EnumerationFailsAfter() = 0;
    // The result of one step on one device: S_OK, or the failure the machine reports.
    virtual HRESULT DeviceStep(std::size_t device, InputStep step) = 0;
    // Asked at every read of an acquired device: S_OK when the read goes ahead,
    // DIERR_INPUTLOST when the device loses its input now, DIERR_NOTACQUIRED when DirectInput
    // takes the device away now, or another failure of this read alone (E_PENDING: no data yet).
    virtual HRESULT ReadResult(std::size_t device) = 0;

    // Called by IDirectInputDevice7A::Poll on an acquired device: takes in the device's newest
    // state, for hardware that is read only when asked.
    virtual void Poll(std::size_t /*device*/) {}

    // The immediate state: the 256 key bytes of a keyboard, or a joystick's state.
    virtual void ReadKeyboard(std::size_t device, std::array<BYTE, 256>& keys) = 0;
    virtual void ReadJoystick(std::size_t device, DIJOYSTATE& state) = 0;
};

// The input hardware that DirectInput objects created from now on use (the program's start sets
// it; until then, a machine without input devices). Objects already created keep the hardware
// they were created on.
void SetInputHardware(std::shared_ptr<InputHardware> hardware);
std::shared_ptr<InputHardware> CurrentInputHardware();

// The DirectInput objects that are alive now, and faults in how they were given back.
struct InputObjectCounts {
    int directInputObjects = 0;     // DirectInput objects with references left
    int deviceObjects = 0;          // device objects with references left
    int releasedWhileAcquired = 0;  // devices whose last reference went while still acquired
    int releasedTooOften = 0;       // Release calls on objects that had no reference left
};
InputObjectCounts CountInputObjects();

// Writes a line to standard error for each fault of InputObjectCounts; false when there was one.
// Called when the program has ended.
bool ReportInputObjects();

}  // namespace platform
