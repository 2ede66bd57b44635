// A machine description file: JSON that describes a simulated machine's graphics and input
// hardware. See docs/machine-file.md.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "Win32.h"

namespace platform::sim {

// A machine file that cannot be read, is not JSON, or does not match the format. The message
// names the file, the place in it and what was expected there.
class MachineFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MachineFile {
    std::string path;
    nlohmann::json root;
};

MachineFile LoadMachineFile(const std::string& path);

// Helpers for the readers of the parts: each throws MachineFileError with the JSON pointer of
// the offending value and what was expected.
[[noreturn]] void Reject(const MachineFile& file, const nlohmann::json::json_pointer& place,
                         const std::string& expected);
const nlohmann::json& Member(const MachineFile& file, const nlohmann::json& object,
                             const nlohmann::json::json_pointer& place, const char* key);
std::string Text(const MachineFile& file, const nlohmann::json& value,
                 const nlohmann::json::json_pointer& place);
long long Integer(const MachineFile& file, const nlohmann::json& value,
                  const nlohmann::json::json_pointer& place, long long min, long long max);
bool Flag(const MachineFile& file, const nlohmann::json& value,
          const nlohmann::json::json_pointer& place);
// A GUID in registry form, "{6F1D2B61-D5A0-11CF-BFC7-444553540000}", braces optional, hex
// digits in either case; in the GUID's in-memory layout.
std::optional<GUID> ParseGuid(const std::string& text);
GUID GuidValue(const MachineFile& file, const nlohmann::json& value,
               const nlohmann::json::json_pointer& place);
// Rejects members of `object` other than `allowed`, so that a misspelt key is not ignored.
void OnlyKeys(const MachineFile& file, const nlohmann::json& object,
              const nlohmann::json::json_pointer& place,
              std::initializer_list<const char*> allowed);

}  // namespace platform::sim
