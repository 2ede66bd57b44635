// The device-state table (tests/common/DeviceStateCases.h) on the Linux build's DirectInput:
// the keyboard and a joystick walked through the table's states on the simulated machine and
// on the host's hardware with an SDL virtual joystick. Windows' DirectInput answers the same
// table under Wine (tests/wine, device-states.exe).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "HostInput.h"
#include "SimInput.h"
#include "WindowManager.h"

#include "DirectInputFixture.h"
#include "SimulatedMachine.h"

// The table after the DirectInput names it uses.
#include "DeviceStateCases.h"
#include "DeviceStateWalk.h"

namespace {

std::string Hex(HRESULT result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(result));
    return text;
}

// A machine with the system keyboard and one joystick, and how to unplug the joystick and plug
// it in again there.
struct Machine {
    std::string name;
    std::function<std::shared_ptr<platform::InputHardware>()> make;
    // Unplugs (true) or plugs in again (false) the joystick; false when that cannot be done.
    std::function<bool(platform::InputHardware&, bool unplug)> plug;
};

void PrintTo(const Machine& machine, std::ostream* out) {
    *out << machine.name;
}

// The input tests' simulated machine, its pad with as many buttons as the SDL one (the second
// keyboard is not walked). Unplugging there: the joystick loses its input at its next read, and the
// two attempts to acquire it again that the table's walk makes (unplugged, re-acquire failed)
// fail; the third finds it back.
Machine Simulated() {
    return {"Simulated",
            [] {
                return std::make_shared<platform::sim::SimInputHardware>(
                    input_test::KeyboardAndPad(12));
            },
            [](platform::InputHardware& hardware, bool unplug) {
                if (unplug) {
                    static_cast<platform::sim::SimInputHardware&>(hardware).LoseInputAtNextRead(
                        input_test::kPad, 2);
                }
                return true;
            }};
}

// The host's hardware: SDL's joystick code with a virtual joystick, unplugged and plugged back
// through SDL's device handling.
Machine SdlVirtualPad() {
    return {"SdlVirtualPad",
            [] {
                return std::make_shared<platform::host::HostInputHardware>(
                    std::vector<platform::VirtualJoystick>{{"Virtual Pad", 12, false}});
            },
            [](platform::InputHardware& hardware, bool unplug) {
                auto& host = static_cast<platform::host::HostInputHardware&>(hardware);
                return (unplug ? host.UnplugVirtual(0) : host.PlugVirtual(0)).empty();
            }};
}

// What the walk asks of the machine at hand.
class Pads {
public:
    Pads(const Machine& machine, platform::InputHardware& hardware)
        : m_machine(machine), m_hardware(hardware) {}
    bool Unplug() { return m_machine.plug(m_hardware, true); }
    bool PlugAgain() { return m_machine.plug(m_hardware, false); }
    // SDL takes in an unplugging at the next poll, which each read of the walk makes: a few
    // reads are enough, and no time needs to pass.
    bool Wait(int& waited) { return ++waited < 10; }

private:
    const Machine& m_machine;
    platform::InputHardware& m_hardware;
};

class DeviceStates : public input_test::DirectInputFixture<testing::TestWithParam<Machine>> {
protected:
    void SetUp() override {
        m_hardware = GetParam().make();
        StartDirectInput(m_hardware);
    }

    const GUID* FirstJoystick() const {
        for (const platform::InputDeviceDescription& device : m_hardware->Devices()) {
            if (GET_DIDEVICE_TYPE(device.devType) == DIDEVTYPE_JOYSTICK) {
                return &device.instanceGuid;
            }
        }
        return nullptr;
    }

    std::shared_ptr<platform::InputHardware> m_hardware;
};

TEST_P(DeviceStates, AnswerAsTheTableSays) {
    const GUID* joystickGuid = FirstJoystick();
    ASSERT_NE(joystickGuid, nullptr);
    IDirectInputDevice7A* keyboard = Open(GUID_SysKeyboard, &c_dfDIKeyboard);
    IDirectInputDevice7A* joystick = Open(*joystickGuid, &c_dfDIJoystick);
    Pads pads(GetParam(), *m_hardware);
    for (const DeviceStateCase& row : DeviceStateCases()) {
        SCOPED_TRACE(row.name);
        const bool isKeyboard = row.device == StateDevice::Keyboard;
        DeviceStateAnswers answers;
        ASSERT_TRUE(
            EnterAndRead(isKeyboard ? keyboard : joystick, isKeyboard, row.state, pads, answers));
        EXPECT_TRUE(AnswersFit(row, answers))
            << "read " << Hex(answers.read) << ", acquire " << Hex(answers.acquire) << ", read "
            << Hex(answers.readAfter);
    }
    Close({keyboard, joystick});
}

INSTANTIATE_TEST_SUITE_P(Machines, DeviceStates, testing::Values(Simulated(), SdlVirtualPad()),
                         [](const auto& test) { return test.param.name; });

}  // namespace
