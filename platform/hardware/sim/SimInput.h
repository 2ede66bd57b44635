// The simulated machine's input devices: the "input" part of a machine file. The first keyboard
// reads the keyboard state that the display feeds, every other keyboard keys of its own;
// joystick buttons, stick and hat and the other keyboards' keys are set by script actions; any
// device can be told to lose its input or to fail a read. See docs/machine-file.md.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "InputHardware.h"
#include "MachineFile.h"

namespace platform::headless {
class HeadlessDisplay;
}

namespace platform::sim {

class SimInputHardware final : public InputHardware {
public:
    // A moment at which a device loses its input: at its n-th read (counted from 1), after
    // which the next `failedReacquires` attempts to acquire it again fail.
    struct InputLoss {
        long long atRead = 0;
        int failedReacquires = 0;
    };

    // A read that fails with `error` (E_PENDING, DIERR_GENERIC or DIERR_NOTACQUIRED): the
    // device's n-th read, counted from 1.
    struct ReadFailure {
        long long atRead = 0;
        HRESULT error = E_PENDING;
    };

    struct Device {
        InputDeviceDescription description;
        std::string id;  // how scripts name it; the product name when the file gives no id
        std::set<InputStep> failingSteps;
        std::vector<InputLoss> losses;
        std::vector<ReadFailure> readFailures;
    };

    struct Machine {
        bool directInputFails = false;
        std::optional<std::size_t> enumerationFailsAfter;
        std::vector<Device> devices;
    };

    explicit SimInputHardware(Machine machine);

    // ---- InputHardware
    const std::vector<InputDeviceDescription>& Devices() const override { return m_descriptions; }
    HRESULT CreateDirectInput() override;
    std::optional<std::size_t> EnumerationFailsAfter() override;
    HRESULT DeviceStep(std::size_t device, InputStep step) override;
    HRESULT ReadResult(std::size_t device) override;
    void ReadKeyboard(std::size_t device, std::array<BYTE, 256>& keys) override;
    void ReadJoystick(std::size_t device, DIJOYSTATE& state) override;

    // ---- What the person does with the devices
    // The device that a script names by its id, or nothing.
    std::optional<std::size_t> FindDevice(const std::string& id) const;
    // Empty when done, else why it cannot be done.
    std::string SetButton(std::size_t device, long long button, bool down);
    std::string SetStick(std::size_t device, long long x, long long y);
    std::string SetHat(std::size_t device, DWORD position);
    std::string SetKey(std::size_t device, std::uint8_t dik, bool down);
    void LoseInputAtNextRead(std::size_t device, int failedReacquires);
    void FailNextRead(std::size_t device, HRESULT error);

    // ---- What the program has done with a device
    // Empty when the program has read the device `reads` times so far (the reads that reached
    // it: a device that is not acquired is not read), else how many times it has.
    std::string CheckReads(std::size_t device, long long reads) const;
    // Empty when the reads (counted from 1) at which the device answered that it lost its input
    // are exactly `reads` so far, else at which ones it did.
    std::string CheckLosses(std::size_t device, const std::vector<long long>& reads) const;

    // Adds the script actions "button down|up DEVICE INDEX", "stick DEVICE X Y",
    // "hat DEVICE ANGLE|centre", "key down|up DEVICE KEY", "lose input DEVICE
    // [FAILED-REACQUIRES]", "fail read DEVICE ERROR", and the checks "reads DEVICE N" and
    // "lost DEVICE [READ...]".
    void AddScriptActions(headless::HeadlessDisplay& display);

private:
    struct Live {
        DIJOYSTATE joystick{};
        std::array<BYTE, 256> keys{};  // a keyboard's own keys, but the first keyboard's
        long long reads = 0;
        bool loseAtNextRead = false;
        int reacquiresToFail = 0;
        int failedReacquiresOfNextLoss = 0;
        std::optional<HRESULT> nextReadFails;
        std::vector<long long> lostAt;  // the reads that answered DIERR_INPUTLOST
    };

    Machine m_machine;
    std::vector<InputDeviceDescription> m_descriptions;
    std::vector<Live> m_live;
    std::optional<std::size_t> m_firstKeyboard;  // the keyboard whose keys the display feeds
};

// Reads the "input" part of a machine file: its device list as the file is parsed (DeviceList,
// given to LoadMachineFile), the rest from the document after. Throws MachineFileError naming
// the place of a fault.
class SimInputReader {
public:
    // The device list, each device read as soon as it is parsed.
    StreamedList DeviceList();
    // The whole part; a device list that was not streamed is read from the document.
    SimInputHardware::Machine Read(const MachineFile& file);

private:
    void AddDevice(const MachineFile& file, const nlohmann::json& object, const Place& place);

    SimInputHardware::Machine m_machine;
    std::vector<bool> m_idGiven;  // by device: its id is its own "id", not its name
};

// Reads the "input" part of a machine file already parsed whole.
SimInputHardware::Machine ReadInputPart(const MachineFile& file);

}  // namespace platform::sim
