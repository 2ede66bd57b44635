// Names, DirectInput key codes and virtual-key codes of the keys, for scripts, traces and the
// display drivers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "Win32.h"

namespace platform {

struct KeyInfo {
    std::string_view name;  // without the DIK_ prefix: "UP", "RETURN", "A"
    std::uint8_t dik;
    UINT vk;
};

// Accepts "DIK_UP", "UP" or "up".
std::optional<KeyInfo> FindKeyByName(std::string_view name);
std::optional<KeyInfo> FindKeyByCode(std::uint8_t dik);

}  // namespace platform
