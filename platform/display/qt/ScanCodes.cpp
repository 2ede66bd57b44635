#include "ScanCodes.h"

#include <array>
#include <utility>

#include "KeyLookup.h"

namespace platform::qt {
namespace {

// The Linux input code where the keyboard's scan codes stop matching set 1 one to one.
constexpr std::uint32_t kLastPlainCode = 83;  // keypad '.'

// Linux input codes beyond the plain range, with their DirectInput code.
constexpr std::array<std::pair<std::uint32_t, std::uint8_t>, 22> kOtherKeys = {{
    {86, 0x56},   // the extra key left of Z on 102-key keyboards
    {87, 0x57},   // F11
    {88, 0x58},   // F12
    {96, 0x9C},   // keypad Enter
    {97, 0x9D},   // right Ctrl
    {98, 0xB5},   // keypad '/'
    {99, 0xB7},   // Print Screen / SysRq
    {100, 0xB8},  // right Alt (AltGr)
    {102, 0xC7},  // Home
    {103, 0xC8},  // Up
    {104, 0xC9},  // Page Up
    {105, 0xCB},  // Left
    {106, 0xCD},  // Right
    {107, 0xCF},  // End
    {108, 0xD0},  // Down
    {109, 0xD1},  // Page Down
    {110, 0xD2},  // Insert
    {111, 0xD3},  // Delete
    {119, 0xC5},  // Pause
    {125, 0xDB},  // left Windows key
    {126, 0xDC},  // right Windows key
    {127, 0xDD},  // menu key
}};

}  // namespace

std::optional<std::uint8_t> DirectInputCodeOf(std::uint32_t nativeScanCode) {
    if (nativeScanCode < 8) {
        return std::nullopt;
    }
    const std::uint32_t linuxCode = nativeScanCode - 8;
    if (linuxCode >= 1 && linuxCode <= kLastPlainCode) {
        return static_cast<std::uint8_t>(linuxCode);
    }
    return LookUpKey(kOtherKeys, linuxCode);
}

}  // namespace platform::qt
