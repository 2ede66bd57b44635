#include "MachineFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace platform::sim {
namespace {

std::string Place(const nlohmann::json::json_pointer& place) {
    const std::string text = place.to_string();
    return text.empty() ? "the top level" : text;
}

}  // namespace

MachineFile LoadMachineFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw MachineFileError(path + ": cannot read the machine file");
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    MachineFile file{path, {}};
    try {
        file.root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        // Turn the byte offset into a line and column a person can find.
        const std::size_t offset =
            std::min<std::size_t>(error.byte ? error.byte - 1 : 0, text.size());
        const auto line =
            1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
        const std::size_t lineStart = text.rfind('\n', offset ? offset - 1 : 0);
        const std::size_t column =
            offset - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
        std::string what = error.what();
        if (auto colon = what.rfind(": "); colon != std::string::npos) {
            what = what.substr(colon + 2);
        }
        throw MachineFileError(path + ":" + std::to_string(line) + ":" + std::to_string(column) +
                               ": not valid JSON: " + what);
    }
    if (!file.root.is_object()) {
        Reject(file, nlohmann::json::json_pointer(),
               "an object with the parts \"graphics\" and \"input\"");
    }
    OnlyKeys(file, file.root, nlohmann::json::json_pointer(),
             {"graphics", "input", "sdl", "description"});
    return file;
}

void Reject(const MachineFile& file, const nlohmann::json::json_pointer& place,
            const std::string& expected) {
    throw MachineFileError(file.path + ": at " + Place(place) + ": expected " + expected);
}

const nlohmann::json& Member(const MachineFile& file, const nlohmann::json& object,
                             const nlohmann::json::json_pointer& place, const char* key) {
    if (!object.is_object() || !object.contains(key)) {
        Reject(file, place / key, std::string("a member \"") + key + "\"");
    }
    return object.at(key);
}

std::string Text(const MachineFile& file, const nlohmann::json& value,
                 const nlohmann::json::json_pointer& place) {
    if (!value.is_string()) {
        Reject(file, place, "a string");
    }
    return value.get<std::string>();
}

long long Integer(const MachineFile& file, const nlohmann::json& value,
                  const nlohmann::json::json_pointer& place, long long min, long long max) {
    if (!value.is_number_integer()) {
        Reject(file, place,
               "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    }
    const long long number = value.get<long long>();
    if (number < min || number > max) {
        Reject(file, place,
               "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    }
    return number;
}

bool Flag(const MachineFile& file, const nlohmann::json& value,
          const nlohmann::json::json_pointer& place) {
    if (!value.is_boolean()) {
        Reject(file, place, "true or false");
    }
    return value.get<bool>();
}

std::optional<GUID> ParseGuid(const std::string& written) {
    std::string text = written;
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') {
        text = text.substr(1, 36);
    }
    if (text.size() != 36) {
        return std::nullopt;
    }
    std::string digits;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash != (text[i] == '-') ||
            (!dash && !std::isxdigit(static_cast<unsigned char>(text[i])))) {
            return std::nullopt;
        }
        if (!dash) {
            digits += text[i];
        }
    }
    const auto hex = [&digits](std::size_t from, std::size_t count) {
        return std::stoul(digits.substr(from, count), nullptr, 16);
    };
    // Data1, Data2 and Data3 as numbers; the eight bytes of Data4 as written.
    GUID guid{};
    guid.Data1 = static_cast<DWORD>(hex(0, 8));
    guid.Data2 = static_cast<WORD>(hex(8, 4));
    guid.Data3 = static_cast<WORD>(hex(12, 4));
    for (std::size_t i = 0; i < 8; ++i) {
        guid.Data4[i] = static_cast<BYTE>(hex(16 + 2 * i, 2));
    }
    return guid;
}

GUID GuidValue(const MachineFile& file, const nlohmann::json& value,
               const nlohmann::json::json_pointer& place) {
    const std::optional<GUID> guid = ParseGuid(Text(file, value, place));
    if (!guid) {
        Reject(file, place, "a GUID such as \"{6F1D2B61-D5A0-11CF-BFC7-444553540000}\"");
    }
    return *guid;
}

void OnlyKeys(const MachineFile& file, const nlohmann::json& object,
              const nlohmann::json::json_pointer& place,
              std::initializer_list<const char*> allowed) {
    if (!object.is_object()) {
        Reject(file, place, "an object");
    }
    for (const auto& item : object.items()) {
        const std::string& key = item.key();
        if (std::none_of(allowed.begin(), allowed.end(),
                         [&key](const char* a) { return key == a; })) {
            std::string names;
            for (const char* a : allowed) {
                names += std::string(names.empty() ? "" : ", ") + "\"" + a + "\"";
            }
            Reject(file, place / key, "one of the members " + names);
        }
    }
}

}  // namespace platform::sim
