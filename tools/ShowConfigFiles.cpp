// show-config-files: prints device.cfg and input.cfg, as Config writes them for the game, in
// readable form: GUIDs in registry form, the antialiasing flag, and each input device's nine
// bindings with the action names of the .lan files found beside them.
//
// usage: show-config-files [FOLDER]      (default: the current folder)
// Exit status: 0 when every file present has the right size and shape; 1 otherwise; 2 when
// neither file is there.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "GuidText.h"

namespace {

using platform::GuidTextOfBytes;

// One row of the lookup table KeyName searches: the constant's name and the one-byte value stored
// in a binding slot.
struct Key {
    const char* name;
    std::uint8_t code;
};
// Each CONFIG_DIK(name, code) entry of the included list becomes one row, the macro argument being
// turned into text and joined to "DIK_". The macro is undefined straight after, so it exists only
// for this include.
constexpr Key kKeys[] = {
#define CONFIG_DIK(name, code) {"DIK_" #name, code},
#include "DirectInputKeyList.inc"
#undef CONFIG_DIK
};

// Compared byte for byte with the first 16 bytes of a record, so it has to stay in stored byte
// order, not the order of the printed GUID text.
constexpr std::array<std::uint8_t, 16> kSysKeyboard = {
    0x61, 0x2B, 0x1D, 0x6F, 0xA0, 0xD5, 0xCF, 0x11, 0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00};

// Which action line feeds each binding slot; -1: none (slot 4 keeps its default).
constexpr int kKeyboardLineOfSlot[9] = {0, 1, 2, 3, -1, 7, 6, 4, 5};
// Indexes count from 0 into joystick.lan. Slot 7, for example, takes its first line, while slots 0
// to 4 have no action and print without one.
constexpr int kJoystickLineOfSlot[9] = {-1, -1, -1, -1, -1, 3, 2, 0, 1};

// Returns nullopt only when the file can't be opened. An empty file gives an empty vector, so main
// still treats it as present and checks its size.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A name's position in the result is its line number, which the slot tables rely on. Reading ends
// at the first blank line, and a missing file gives an empty list, so bindings then print without
// action names.
std::vector<std::string> ReadNames(const std::string& path) {
    std::vector<std::string> names;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // The stream is binary, so the carriage return of a CRLF line ending stays on the line. It
        // has to go before the blank-line test, or a CRLF blank line would count as a name.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            break;
        }
        names.push_back(line);
    }
    return names;
}

// Falls back to the number for a code that isn't in the table, so an unknown value still shows. If
// two rows shared a code, the first would win.
std::string KeyName(std::uint8_t code) {
    for (const Key& key : kKeys) {
        if (key.code == code) {
            return key.name;
        }
    }
    char text[16];
    std::snprintf(text, sizeof text, "key 0x%02X", code);
    return text;
}

bool ShowDeviceFile(const std::vector<std::uint8_t>& bytes) {
    // The size test comes first so that bytes[32] is read only when it exists.
    if (bytes.size() != 33 || bytes[32] > 1) {
        std::printf("device.cfg: %zu bytes; expected 33 (driver GUID, device GUID, flag 0 or 1)\n",
                    bytes.size());
        return false;
    }
    const bool primary =
        std::all_of(bytes.begin(), bytes.begin() + 16, [](auto b) { return b == 0; });
    std::printf("device.cfg\n  driver  %s%s\n  device  %s\n  antialiasing %s\n",
                GuidTextOfBytes(bytes.data()).c_str(), primary ? " (primary display driver)" : "",
                GuidTextOfBytes(bytes.data() + 16).c_str(), bytes[32] ? "on" : "off");
    return true;
}

bool ShowInputFile(const std::vector<std::uint8_t>& bytes,
                   const std::vector<std::string>& keyboardNames,
                   const std::vector<std::string>& joystickNames) {
    // Nine one-byte slots follow a 16-byte GUID, which makes 25. An empty file passes and is
    // reported as 0 devices; 60 bytes fail, since 10 are left over.
    if (bytes.size() % 25 != 0) {
        std::printf("input.cfg: %zu bytes; expected 25 bytes for each device\n", bytes.size());
        return false;
    }
    std::printf("input.cfg: %zu device%s\n", bytes.size() / 25, bytes.size() == 25 ? "" : "s");
    for (std::size_t record = 0; record * 25 < bytes.size(); ++record) {
        const std::uint8_t* r = bytes.data() + record * 25;
        const bool keyboard = std::equal(kSysKeyboard.begin(), kSysKeyboard.end(), r);
        std::printf("  device %zu  %s%s\n", record, GuidTextOfBytes(r).c_str(),
                    keyboard ? " (system keyboard)" : "");
        for (int slot = 0; slot < 9; ++slot) {
            const std::uint8_t value = r[16 + slot];
            const int line = keyboard ? kKeyboardLineOfSlot[slot] : kJoystickLineOfSlot[slot];
            const auto& names = keyboard ? keyboardNames : joystickNames;
            // A slot mapped to -1, or to a line beyond the end of a short list, gets an empty
            // action and the shorter output below.
            std::string action = line >= 0 && static_cast<std::size_t>(line) < names.size()
                                     ? names[static_cast<std::size_t>(line)]
                                     : "";
            // A joystick's slot holds a button (0 to 31) or, when answered with a key, a key.
            const std::string binding =
                keyboard || value >= 32 ? KeyName(value) : "button " + std::to_string(value);
            if (action.empty()) {
                std::printf("    slot %d  0x%02X  %s\n", slot, value, binding.c_str());
            } else {
                std::printf("    slot %d  0x%02X  %-18s  %s\n", slot, value, binding.c_str(),
                            action.c_str());
            }
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? std::string(argv[1]) + "/" : "";
    const auto device = ReadFile(folder + "device.cfg");
    const auto input = ReadFile(folder + "input.cfg");
    if (!device && !input) {
        std::fprintf(stderr, "show-config-files: no device.cfg or input.cfg in %s\n",
                     folder.empty() ? "the current folder" : folder.c_str());
        return 2;
    }
    bool ok = true;
    if (device) {
        // The call stands left of && so that it always runs and prints; an earlier failure can't
        // cut the output short.
        ok = ShowDeviceFile(*device) && ok;
    } else {
        std::printf("device.cfg: not there\n");
    }
    if (input) {
        ok = ShowInputFile(*input, ReadNames(folder + "keyboard.lan"),
                           ReadNames(folder + "joystick.lan")) &&
             ok;
    } else {
        std::printf("input.cfg: not there\n");
    }
    return ok ? 0 : 1;
}
