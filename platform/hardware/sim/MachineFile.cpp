#include "MachineFile.h"

#include <algorithm>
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
