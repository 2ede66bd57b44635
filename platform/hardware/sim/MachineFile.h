// A machine description file: JSON that describes a simulated machine's graphics and input
// hardware. See docs/machine-file.md.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

class Place;

// A long list whose elements are read one by one as the parser completes each, and then
// dropped, so that a machine of a million devices never stands in memory as a whole document.
// The list stays in the document, empty.
struct StreamedList {
    // Where the list is: member names from the top level, "*" for any element of a list, as
    // {"graphics", "drivers", "*", "devices"}.
    std::vector<std::string_view> path;
    // Reads one element; `indices` holds the index of each list on the way, the element's own
    // last. It throws MachineFileError for an element that does not match the format.
    std::function<void(const MachineFile& file, const nlohmann::json& element, const Place& place,
                       std::span<const std::size_t> indices)>
        read;
};

// Reads and parses a machine file. Besides JSON's own rules, it refuses a member name given
// twice in one object (JSON would let the last one win) and a number past a double's range,
// each with its place. A file that is not a regular file, or is larger than kMaxRunFileSize,
// is refused before it is read. The elements of `lists` are handed to their readers as they
// are parsed, in the order of the file.
MachineFile LoadMachineFile(const std::string& path, const std::vector<StreamedList>& lists = {});
// The same for a text already in memory; `path` names it in messages.
MachineFile ParseMachineFile(const std::string& text, const std::string& path,
                             const std::vector<StreamedList>& lists = {});

// Where a value is in the document, as cheap to make as a pointer and a number: a child refers
// to its parent and to its key, and the JSON pointer text is only built for a message. A child
// therefore must not outlive its parent or its key: it can be made only from a named Place, and
// a key only from a literal, a key of the document or another string that outlives it.
class Place {
public:
    // The top level of the document.
    Place() = default;

    // A member: its name is a literal or a key of the document, anything that outlives the
    // child.
    Place operator/(const char* key) const& { return Place(this, key, 0, false); }
    Place operator/(const std::string& key) const& { return Place(this, key, 0, false); }
    // An array's element.
    Place operator/(std::size_t index) const& { return Place(this, {}, index, true); }

    // A child of a temporary would outlive its parent, and a key in a temporary string would
    // end before the child does.
    Place operator/(const char* key) const&& = delete;
    Place operator/(const std::string& key) const&& = delete;
    Place operator/(std::size_t index) const&& = delete;
    Place operator/(const std::string&& key) const& = delete;

    // The JSON pointer, such as "/graphics/drivers/0" ("" for the top level).
    std::string ToPointer() const;
    // The JSON pointer, or "the top level".
    std::string ToString() const;

private:
    Place(const Place* parent, std::string_view key, std::size_t index, bool element)
        : m_parent(parent), m_key(key), m_index(index), m_element(element) {}

    const Place* m_parent = nullptr;  // none for the top level
    std::string_view m_key;           // a member's name
    std::size_t m_index = 0;          // an array element's index
    bool m_element = false;           // an array's element rather than a member
};

// Helpers for the readers of the parts: each throws MachineFileError with the JSON pointer of
// the offending value and what was expected.
[[noreturn]] void Reject(const MachineFile& file, const Place& place, const std::string& expected);
const nlohmann::json& Member(const MachineFile& file, const nlohmann::json& object,
                             const Place& place, const char* key);
std::string Text(const MachineFile& file, const nlohmann::json& value, const Place& place);
long long Integer(const MachineFile& file, const nlohmann::json& value, const Place& place,
                  long long min, long long max);
// A text as it reaches the program: bytes in the ANSI code page, as the platform's own texts
// are. A text that the code page cannot show, or that holds a NUL, is refused.
std::string AnsiText(const MachineFile& file, const nlohmann::json& value, const Place& place);
bool Flag(const MachineFile& file, const nlohmann::json& value, const Place& place);
// A GUID in registry form, "{6F1D2B61-D5A0-11CF-BFC7-444553540000}", braces optional, hex
// digits in either case; in the GUID's in-memory layout.
std::optional<GUID> ParseGuid(std::string_view text);
GUID GuidValue(const MachineFile& file, const nlohmann::json& value, const Place& place);
// Finds a key given twice in a list: of the elements whose key an earlier element has, the
// first in list order. Each key comes with its element's index. One sort when the list is
// complete costs far less, for a long list, than a look-up per element in a table that keeps
// growing.
std::optional<std::size_t> FirstRepeat(std::vector<std::pair<GUID, std::size_t>> keys);
std::optional<std::size_t> FirstRepeat(
    const std::vector<std::pair<std::string_view, std::size_t>>& keys);
// Rejects members of `object` other than `allowed`, so that a misspelt key is not ignored.
void OnlyKeys(const MachineFile& file, const nlohmann::json& object, const Place& place,
              std::initializer_list<const char*> allowed);

}  // namespace platform::sim
