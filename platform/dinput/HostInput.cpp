// The host's input hardware: the system keyboard, fed by the display through the window
// manager's keyboard state. Joysticks of the host are not read yet.
#include "InputHardware.h"
#include "WindowManager.h"

namespace platform {
namespace {

class HostInputHardware final : public InputHardware {
public:
    HostInputHardware() {
        InputDeviceDescription keyboard;
        keyboard.devType = DIDEVTYPE_KEYBOARD | (DIDEVTYPEKEYBOARD_PCENH << 8);
        keyboard.instanceGuid = GUID_SysKeyboard;
        keyboard.productGuid = GUID_SysKeyboard;
        keyboard.productName = "Keyboard";
        m_devices.push_back(keyboard);
    }

    const std::vector<InputDeviceDescription>& Devices() const override { return m_devices; }
    HRESULT CreateDirectInput() override { return S_OK; }
    std::optional<std::size_t> EnumerationFailsAfter() override { return std::nullopt; }
    HRESULT DeviceStep(std::size_t, InputStep) override { return S_OK; }
    bool LosesInput(std::size_t) override { return false; }

    void ReadKeyboard(std::size_t, std::array<BYTE, 256>& keys) override {
        keys = WindowManager::Instance().Keyboard().Bytes();
    }
    void ReadJoystick(std::size_t, DIJOYSTATE& state) override { state = DIJOYSTATE{}; }

private:
    std::vector<InputDeviceDescription> m_devices;
};

}  // namespace

std::shared_ptr<InputHardware> MakeHostInputHardware() {
    return std::make_shared<HostInputHardware>();
}

}  // namespace platform
