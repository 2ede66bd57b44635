// A machine description file: JSON that describes a simulated machine's graphics and input
// hardware. See docs/machine-file.md.
#pragma once

#include <cstddef>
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

// Reads and parses a machine file. Besides JSON's own rules, it refuses a member name given
// twice in one object (JSON would let the last one win) and a number past a double's range,
// each with its place. A file that is not a regular file, or is larger than kMaxRunFileSize,
// is refused before it is read.
MachineFile LoadMachineFile(const std::string& path);
// The same for a text already in memory; `path` names it in messages.
MachineFile ParseMachineFile(const std::string& text, const std::string& path);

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
// A text as it reaches the program: bytes in the ANSI code page, as the platform's own texts
// are. A text that the code page cannot show, or that holds a NUL, is refused.
std::string AnsiText(const MachineFile& file, const nlohmann::json& value,
                     const nlohmann::json::json_pointer& place);
bool Flag(const MachineFile& file, const nlohmann::json& value,
          const nlohmann::json::json_pointer& place);
// A GUID in registry form, "{6F1D2B61-D5A0-11CF-BFC7-444553540000}", braces optional, hex
// digits in either case; in the GUID's in-memory layout.
std::optional<GUID> ParseGuid(const std::string& text);
GUID GuidValue(const MachineFile& file, const nlohmann::json& value,
               const nlohmann::json::json_pointer& place);
// For sets of GUIDs, so that finding a GUID given twice takes one look-up per GUID.
struct GuidHash {
    std::size_t operator()(const GUID& guid) const;
};
struct GuidEqual {
    bool operator()(const GUID& a, const GUID& b) const { return IsEqualGUID(a, b) != 0; }
};
// Rejects members of `object` other than `allowed`, so that a misspelt key is not ignored.
void OnlyKeys(const MachineFile& file, const nlohmann::json& object,
              const nlohmann::json::json_pointer& place,
              std::initializer_list<const char*> allowed);

}  // namespace platform::sim
