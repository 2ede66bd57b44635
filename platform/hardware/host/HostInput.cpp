/*
 * Turns SDL's joysticks, together with a mouse and a keyboard, into the device list and readings
 * that DirectInput reports. Start either waits for the worker thread or runs StartNow itself, and
 * StartNow fills m_devices in a fixed order: mouse, keyboard, joysticks. From then on a device is
 * named by its position there, and subtracting kFirstJoystick gives its position in the SDL list.
 * Joystick readings are as old as SDL's last update, so Poll or the Acquire step comes before a
 * read that needs fresh values. The virtual joystick calls answer with a reason as text, which the
 * script action passes on.
 */
#include "HostInput.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "CodePage.h"
#include "HeadlessDisplay.h"
#include "WindowManager.h"

namespace platform::host {
namespace {

constexpr LONG kAxisCentre = 32767;        // the middle of the default axis range 0 to 65535
constexpr DWORD kHatCentred = 0xFFFFFFFF;  // a point-of-view hat that points nowhere

// FNV-1a, 64 bits, continued from `hash`.
std::uint64_t Fnv1a(std::uint64_t hash, const std::vector<std::uint8_t>& bytes) {
    for (const std::uint8_t byte : bytes) {
        // The byte goes in before the multiplication, which is what makes this the 1a variant. The
        // product wraps modulo 2^64, as unsigned arithmetic does.
        hash = (hash ^ byte) * 0x100000001B3ull;
    }
    return hash;
}

// SDL's axis value (-32768 to 32767) in DirectInput's default range 0 to 65535.
LONG Axis(const SdlJoystickState& state, std::size_t axis) {
    // Adding 32768 moves the range: -32768 becomes 0 and 32767 becomes 65535. An axis the device
    // lacks reads as centred, not as 0, which would be a stick pushed fully to one side.
    return axis < state.axes.size() ? static_cast<LONG>(state.axes[axis]) + 32768 : kAxisCentre;
}

// SDL's hat bits as a direction in hundredths of a degree, clockwise from up.
DWORD Hat(std::uint8_t bits) {
    constexpr std::uint8_t kUp = 1, kRight = 2, kDown = 4, kLeft = 8;
    // Only single directions and neighbouring pairs have an angle: up with right is 1 | 2 = 3 and
    // gives 4500. No bits, or opposite ones such as up with down (5), count as centred.
    switch (bits) {
        case kUp:
            return 0;
        case kUp | kRight:
            return 4500;
        case kRight:
            return 9000;
        case kDown | kRight:
            return 13500;
        case kDown:
            return 18000;
        case kDown | kLeft:
            return 22500;
        case kLeft:
            return 27000;
        case kUp | kLeft:
            return 31500;
        default:
            return kHatCentred;
    }
}

std::optional<long long> Number(const headless::Word& word) {
    return headless::NumberOf(word);
}

}  // namespace

GUID JoystickInstanceGuid(const SdlGuid& sdlGuid, int equalBefore) {
    std::vector<std::uint8_t> bytes(sdlGuid.begin(), sdlGuid.end());
    // The count follows the 16 GUID bytes as four bytes, lowest first, so 1 adds 1, 0, 0, 0.
    // Shifting instead of copying memory keeps the hash the same whatever the machine's byte
    // order.
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(
            static_cast<std::uint8_t>(static_cast<std::uint32_t>(equalBefore) >> shift));
    }
    // Two rounds give the 128 bits; the second goes on from the first.
    const std::uint64_t high = Fnv1a(0xCBF29CE484222325ull, bytes);
    const std::uint64_t low = Fnv1a(high, bytes);
    GUID guid{};
    // Data1 takes the top 32 bits of the first hash, Data2 the next 16 and Data3 the lowest 12,
    // whose free top four bits hold the version. Changing any of this changes the GUIDs that saved
    // settings refer to.
    guid.Data1 = static_cast<DWORD>(high >> 32);
    guid.Data2 = static_cast<WORD>(high >> 16);
    guid.Data3 = static_cast<WORD>((high & 0x0FFF) | 0x8000);  // version 8
    for (int i = 0; i < 8; ++i) {
        // Highest byte first: i = 0 shifts by 56 and i = 7 by 0.
        guid.Data4[i] = static_cast<BYTE>(low >> (56 - 8 * i));
    }
    guid.Data4[0] = static_cast<BYTE>((guid.Data4[0] & 0x3F) | 0x80);  // variant 10
    return guid;
}

GUID JoystickProductGuid(std::uint16_t vendor, std::uint16_t product) {
    GUID guid{};
    // Vendor 0x1234 and product 0x5678 give 0x56781234; in little-endian memory the vendor's bytes
    // then come first.
    guid.Data1 = (static_cast<DWORD>(product) << 16) | vendor;
    const BYTE tail[8] = {0, 0, 'P', 'I', 'D', 'V', 'I', 'D'};
    std::copy(std::begin(tail), std::end(tail), guid.Data4);
    return guid;
}

HostInputHardware::HostInputHardware(std::vector<VirtualJoystick> virtualJoysticks)
    : m_virtualJoysticks(std::move(virtualJoysticks)) {}

// Does nothing when a start is under way or done, so the device list is not built a second time.
void HostInputHardware::StartInBackground() {
    if (!m_started && !m_starting.valid()) {
        m_starting = std::async(std::launch::async, [this] {
            // The worker calls StartNow directly, since Start could end up waiting for this very
            // thread. Freeing SDL's data for the thread must be the last step, after its last SDL
            // call.
            StartNow();
            SdlJoysticks::EndOfThread();
        });
    }
}

void HostInputHardware::Start() const {
    if (m_starting.valid()) {
        // get() waits for the worker, passes on an exception it threw and leaves the future
        // invalid, so later calls skip this block and stop at m_started. It also makes the
        // worker's writes to m_sdl and m_devices visible to this thread.
        m_starting.get();
        m_started = true;
    }
    if (m_started) {
        return;
    }
    m_started = true;
    StartNow();
}

void HostInputHardware::StartNow() const {
    InputDeviceDescription mouse;
    mouse.devType = DIDEVTYPE_MOUSE;
    mouse.instanceGuid = mouse.productGuid = GUID_SysMouse;
    mouse.productName = "Mouse";
    // The mouse and the keyboard must be the first two entries, because kFirstJoystick is 2 and
    // each joystick index is worked out from it.
    m_devices.push_back(mouse);

    InputDeviceDescription keyboard;
    // The low byte of devType is the device type and the next byte its subtype, hence the shift by
    // 8 here and for the joysticks.
    keyboard.devType = DIDEVTYPE_KEYBOARD | (DIDEVTYPEKEYBOARD_PCENH << 8);
    keyboard.instanceGuid = keyboard.productGuid = GUID_SysKeyboard;
    keyboard.productName = "Keyboard";
    m_devices.push_back(keyboard);

    m_sdl = SdlJoysticks::Open();
    // Without SDL no joystick is listed, so no index from the list leads to the null m_sdl. The
    // message is for a configuration that asked for virtual joysticks; otherwise the start goes on
    // silently.
    if (!m_sdl) {
        if (!m_virtualJoysticks.empty()) {
            std::fprintf(stderr,
                         "Config: SDL's joystick subsystem does not start: no virtual "
                         "joysticks\n");
        }
        return;
    }
    for (const VirtualJoystick& device : m_virtualJoysticks) {
        if (!m_sdl->AttachVirtual(device.name, device.buttons, device.gamepad)) {
            std::fprintf(stderr, "Config: SDL cannot attach the virtual joystick \"%s\"\n",
                         device.name.c_str());
        }
    }
    // Open has already taken a list, but before the virtual joysticks were attached; this second
    // one includes them. Nothing here refreshes again, so m_devices and SDL's list stay in step.
    m_sdl->Refresh();
    for (const SdlJoystickInfo& info : m_sdl->Joysticks()) {
        InputDeviceDescription joystick;
        const DWORD subtype = info.gamepad ? DIDEVTYPEJOYSTICK_GAMEPAD : DIDEVTYPEJOYSTICK_UNKNOWN;
        joystick.devType = DIDEVTYPE_JOYSTICK | (subtype << 8);
        joystick.instanceGuid = JoystickInstanceGuid(info.guid, info.equalBefore);
        joystick.productGuid = JoystickProductGuid(info.vendor, info.product);
        // SDL names devices in UTF-8; the program reads names in its code page.
        joystick.productName = CodePage::FromUtf8(info.name);
        joystick.buttonCount = std::min(info.buttons, 32);  // DIJOYSTATE has room for 32
        m_devices.push_back(joystick);
    }
}

const std::vector<InputDeviceDescription>& HostInputHardware::Devices() const {
    Start();
    return m_devices;
}

HRESULT HostInputHardware::CreateDirectInput() {
    Start();
    return S_OK;
}

// The mouse and the keyboard pass every step. For a joystick the device list must have been taken
// first, as m_sdl is used without a call to Start; device 3, for example, is listed joystick 1.
HRESULT HostInputHardware::DeviceStep(std::size_t device, InputStep step) {
    if (!IsJoystick(device)) {
        return S_OK;
    }
    const std::size_t joystick = device - kFirstJoystick;
    switch (step) {
        case InputStep::CreateDevice:
            return m_sdl->OpenJoystick(joystick) ? S_OK : DIERR_DEVICENOTREG;
        case InputStep::Acquire:
            // An unplugged joystick stays lost until a device of its kind is back.
            m_sdl->Update();
            // The update above lets SDL notice a device that was plugged back in, and OpenJoystick
            // then finds it by its GUID.
            return m_sdl->OpenJoystick(joystick) ? S_OK : DIERR_INPUTLOST;
        default:
            return S_OK;
    }
}

HRESULT HostInputHardware::ReadResult(std::size_t device) {
    const bool unplugged = IsJoystick(device) && !m_sdl->Attached(device - kFirstJoystick);
    return unplugged ? DIERR_INPUTLOST : S_OK;
}

void HostInputHardware::Poll(std::size_t device) {
    if (IsJoystick(device)) {
        m_sdl->Update();
    }
}

void HostInputHardware::ReadKeyboard(std::size_t, std::array<BYTE, 256>& keys) {
    // There is one keyboard state for the whole program, so the device index is not used.
    keys = WindowManager::Instance().Keyboard().Bytes();
}

void HostInputHardware::ReadJoystick(std::size_t device, DIJOYSTATE& state) {
    state = DIJOYSTATE{};
    // An unplugged joystick gives an empty state, which the lines below turn into centred axes and
    // hats and released buttons. ReadResult is what reports the loss.
    const SdlJoystickState now = m_sdl->State(device - kFirstJoystick);
    // SDL's axes are assigned purely by number: the first six to the named axes, the next two to
    // the sliders.
    state.lX = Axis(now, 0);
    state.lY = Axis(now, 1);
    state.lZ = Axis(now, 2);
    state.lRx = Axis(now, 3);
    state.lRy = Axis(now, 4);
    state.lRz = Axis(now, 5);
    state.rglSlider[0] = Axis(now, 6);
    state.rglSlider[1] = Axis(now, 7);
    for (std::size_t i = 0; i < std::size(state.rgdwPOV); ++i) {
        state.rgdwPOV[i] = i < now.hats.size() ? Hat(now.hats[i]) : kHatCentred;
    }
    // Buttons past the 32 that DIJOYSTATE holds are not seen.
    for (std::size_t i = 0; i < now.buttons.size() && i < std::size(state.rgbButtons); ++i) {
        // DirectInput marks a pressed button by the high bit of its byte.
        state.rgbButtons[i] = now.buttons[i] ? 0x80 : 0x00;
    }
}

std::string HostInputHardware::CheckVirtual(long long which) const {
    // The virtual joysticks are attached during the start, so it has to be finished before their
    // number means anything.
    Start();
    if (which < 0 || static_cast<std::size_t>(which) >= m_virtualJoysticks.size()) {
        return "there is no virtual joystick " + std::to_string(which) + " (the machine has " +
               std::to_string(m_virtualJoysticks.size()) + ", counted from 0)";
    }
    if (!m_sdl || static_cast<std::size_t>(which) >= m_sdl->VirtualCount()) {
        return "SDL could not attach virtual joystick " + std::to_string(which);
    }
    return {};
}

std::string HostInputHardware::SetVirtualButton(long long which, long long button, bool down) {
    if (std::string why = CheckVirtual(which); !why.empty()) {
        return why;
    }
    const VirtualJoystick& device = m_virtualJoysticks[static_cast<std::size_t>(which)];
    // The range is checked on the long long, before the cast to int below could cut a large number
    // down to a valid one.
    if (button < 0 || button >= device.buttons) {
        return device.name + " has " + std::to_string(device.buttons) +
               " buttons, counted from 0; it has no button " + std::to_string(button);
    }
    if (!m_sdl->SetVirtualButton(static_cast<std::size_t>(which), static_cast<int>(button), down)) {
        return device.name + " is unplugged";
    }
    return {};
}

std::string HostInputHardware::UnplugVirtual(long long which) {
    if (std::string why = CheckVirtual(which); !why.empty()) {
        return why;
    }
    return m_sdl->UnplugVirtual(static_cast<std::size_t>(which))
               ? std::string()
               : m_virtualJoysticks[static_cast<std::size_t>(which)].name + " is not plugged in";
}

std::string HostInputHardware::PlugVirtual(long long which) {
    if (std::string why = CheckVirtual(which); !why.empty()) {
        return why;
    }
    return m_sdl->PlugVirtual(static_cast<std::size_t>(which))
               ? std::string()
               : m_virtualJoysticks[static_cast<std::size_t>(which)].name +
                     " is plugged in already, or SDL cannot attach it";
}

void HostInputHardware::AddScriptActions(headless::HeadlessDisplay& display) {
    using headless::Word;
    // The action keeps a plain pointer to this object, which must therefore be alive whenever the
    // display runs it. "sdl button down 0 3" arrives as four words, without the "sdl", and presses
    // button 3 of virtual joystick 0.
    display.AddAction("sdl", [this](const std::vector<Word>& w) -> std::string {
        if (w.size() == 4 && w[0].text == "button" && (w[1].text == "down" || w[1].text == "up") &&
            Number(w[2]) && Number(w[3])) {
            return SetVirtualButton(*Number(w[2]), *Number(w[3]), w[1].text == "down");
        }
        if (w.size() == 2 && w[0].text == "unplug" && Number(w[1])) {
            return UnplugVirtual(*Number(w[1]));
        }
        if (w.size() == 2 && w[0].text == "plug" && Number(w[1])) {
            return PlugVirtual(*Number(w[1]));
        }
        // Reached for a wrong word, a wrong number of words or an argument that is not a number.
        return "sdl takes button down|up WHICH BUTTON, unplug WHICH or plug WHICH (WHICH counts "
               "the virtual joysticks from 0)";
    });
}

}  // namespace platform::host
