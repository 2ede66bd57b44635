// The keyboard state that the display feeds: which keys are down, by DirectInput key code.
// Window messages and the machine's first DirectInput keyboard both read it.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

class KeyboardState {
public:
    void Set(std::uint8_t dik, bool down) { m_keys[dik] = down ? 0x80 : 0x00; }
    bool IsDown(std::uint8_t dik) const { return (m_keys[dik] & 0x80) != 0; }
    void ReleaseAll() { m_keys.fill(0); }
    bool AltDown() const { return IsDown(kLeftAlt) || IsDown(kRightAlt); }
    bool ShiftDown() const { return IsDown(kLeftShift) || IsDown(kRightShift); }
    bool ControlDown() const { return IsDown(kLeftControl) || IsDown(kRightControl); }
    // 256 bytes, 0x80 for each key that is down.
    const std::array<std::uint8_t, 256>& Bytes() const { return m_keys; }

private:
    // DirectInput key codes of the modifier keys.
    static constexpr std::uint8_t kLeftShift = 0x2A;
    static constexpr std::uint8_t kRightShift = 0x36;
    static constexpr std::uint8_t kLeftAlt = 0x38;
    static constexpr std::uint8_t kLeftControl = 0x1D;
    static constexpr std::uint8_t kRightControl = 0x9D;
    static constexpr std::uint8_t kRightAlt = 0xB8;

    std::array<std::uint8_t, 256> m_keys{};
};

}  // namespace platform
