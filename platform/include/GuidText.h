// A GUID written as text, as the registry and DirectX write it:
// "{F5049E78-4861-11D2-A407-00A0C90629A8}", upper case, braces optional. Header-only and
// taking any GUID-shaped struct (Data1 to Data4), so that the tests, the Linux tools and a
// tool built against the Windows headers all write GUIDs the one way.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

template <class Guid>
std::string GuidText(const Guid& g, bool braces = true) {
    char text[40];
    std::snprintf(text, sizeof text, "%s%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X%s",
                  braces ? "{" : "", static_cast<unsigned long>(g.Data1),
                  static_cast<unsigned>(g.Data2), static_cast<unsigned>(g.Data3),
                  static_cast<unsigned>(g.Data4[0]), static_cast<unsigned>(g.Data4[1]),
                  static_cast<unsigned>(g.Data4[2]), static_cast<unsigned>(g.Data4[3]),
                  static_cast<unsigned>(g.Data4[4]), static_cast<unsigned>(g.Data4[5]),
                  static_cast<unsigned>(g.Data4[6]), static_cast<unsigned>(g.Data4[7]),
                  braces ? "}" : "");
    return text;
}

// A GUID stored as its 16 bytes in memory order (Data1 to Data3 little-endian), as Config's
// files hold it.
inline std::string GuidTextOfBytes(const std::uint8_t* b) {
    struct {
        std::uint32_t Data1;
        std::uint16_t Data2;
        std::uint16_t Data3;
        std::uint8_t Data4[8];
    } guid{};
    guid.Data1 = static_cast<std::uint32_t>(b[0] | b[1] << 8 | b[2] << 16) |
                 static_cast<std::uint32_t>(b[3]) << 24;
    guid.Data2 = static_cast<std::uint16_t>(b[4] | b[5] << 8);
    guid.Data3 = static_cast<std::uint16_t>(b[6] | b[7] << 8);
    for (int i = 0; i < 8; ++i) {
        guid.Data4[i] = b[8 + i];
    }
    return GuidText(guid);
}

}  // namespace platform
