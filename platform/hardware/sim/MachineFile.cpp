#include "MachineFile.h"

#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "CodePage.h"
#include "RegularFile.h"

namespace platform::sim {
namespace {

using Json = nlohmann::json;

// How much of the text it stopped at a JSON error quotes.
constexpr std::size_t kExcerptBytes = 40;

// Appends one step of a JSON pointer: "/" and the key, with "~" written "~0" and "/" written
// "~1" so that the key cannot be taken for two.
void AppendPointerStep(std::string& pointer, std::string_view key) {
    pointer += '/';
    for (const char c : key) {
        if (c == '~') {
            pointer += "~0";
        } else if (c == '/') {
            pointer += "~1";
        } else {
            pointer += c;
        }
    }
}

// A JSON pointer as a message names it.
std::string Where(const std::string& pointer) {
    return pointer.empty() ? "the top level" : pointer;
}

[[noreturn]] void RejectAt(const MachineFile& file, const std::string& pointer,
                           const std::string& expected) {
    throw MachineFileError(file.path + ": at " + Where(pointer) + ": expected " + expected);
}

// Builds the document as the library's own parser does, but stops at a member name that its
// object already has (which the library would let overwrite the first) and remembers where
// any error is, for number overflows as well as syntax errors. The elements of a streamed list
// are built on their own, handed to the list's reader when they end, and dropped.
class DocumentBuilder final : public nlohmann::json_sax<Json> {
public:
    struct Error {
        std::size_t offset = 0;  // bytes read when the parser stopped
        std::string what;
        std::string token;  // the text the parser was reading
    };

    DocumentBuilder(MachineFile& file, const std::vector<StreamedList>& lists)
        : m_file(file), m_lists(lists) {}

    // The JSON pointer of a member name given twice.
    const std::optional<std::string>& Duplicate() const { return m_duplicate; }
    const std::optional<Error>& ParseError() const { return m_error; }

    bool null() override { return Add(nullptr); }
    bool boolean(bool value) override { return Add(value); }
    bool number_integer(number_integer_t value) override { return Add(value); }
    bool number_unsigned(number_unsigned_t value) override { return Add(value); }
    bool number_float(number_float_t value, const string_t&) override { return Add(value); }
    // The parser's own buffer: copied, not moved, so that the parser keeps its capacity rather
    // than growing a new buffer character by character for the next string.
    bool string(string_t& value) override { return Add(std::as_const(value)); }
    bool binary(binary_t& value) override { return Add(std::move(value)); }

    bool start_object(std::size_t) override {
        Json* object = Insert(Json::object());
        m_open.push_back({object, nullptr, 0, nullptr});
        if (object == &m_element) {
            m_elementDepth = m_open.size();
        }
        return true;
    }
    bool key(string_t& name) override {
        Open& object = m_open.back();
        // One look-up finds a repeat or makes the member (with a copy of the name, as for
        // strings).
        const auto [member, added] =
            object.value->get_ref<Json::object_t&>().try_emplace(std::as_const(name));
        if (!added) {
            std::string place = PlaceOfOpen();
            AppendPointerStep(place, member->first);
            m_duplicate = std::move(place);
            return false;
        }
        object.key = &member->first;
        m_member = &member->second;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override {
        // A streamed list is never within a streamed element, nor one itself.
        const bool element = !m_open.empty() && m_open.back().streamed;
        const StreamedList* streamed =
            m_elementDepth == 0 && !element ? ListAtNextValue() : nullptr;
        Json* array = Insert(Json::array());
        m_open.push_back({array, nullptr, 0, streamed});
        if (array == &m_element) {
            m_elementDepth = m_open.size();
        }
        return true;
    }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const Json::exception& error) override {
        // A number too large for a double is only known to be one at its end: point at its
        // start, as a person would look for it (a number token is its own bytes).
        const bool overflow = dynamic_cast<const nlohmann::json::out_of_range*>(&error) &&
                              lastToken.size() < position;
        m_error =
            Error{overflow ? position - lastToken.size() + 1 : position, error.what(), lastToken};
        return false;
    }

private:
    // An object or array being filled: for an object the name of the member being read (the
    // object's own copy), for an array how many elements it has had, and the list's reader
    // when its elements are streamed (they are then not kept in it).
    struct Open {
        Json* value;
        const std::string* key;
        std::size_t count;
        const StreamedList* streamed;
    };

    // Where the next value goes: the top level, a streamed element, an array's end or the
    // member being read.
    template <typename Value>
    Json* Insert(Value&& value) {
        if (m_open.empty()) {
            m_root = Json(std::forward<Value>(value));
            return &m_root;
        }
        Open& container = m_open.back();
        if (container.value->is_array()) {
            ++container.count;
            if (container.streamed) {
                m_element = Json(std::forward<Value>(value));
                return &m_element;
            }
            container.value->emplace_back(std::forward<Value>(value));
            return &container.value->back();
        }
        *m_member = Json(std::forward<Value>(value));
        return m_member;
    }
    template <typename Value>
    bool Add(Value&& value) {
        if (Insert(std::forward<Value>(value)) == &m_element) {
            HandOverElement();
        }
        return true;
    }
    bool Close() {
        m_open.pop_back();
        if (m_elementDepth != 0 && m_open.size() < m_elementDepth) {
            m_elementDepth = 0;
            HandOverElement();
        }
        return true;
    }

    // The streamed list whose element the next value would be: the innermost open value is an
    // array whose place matches a list's path.
    const StreamedList* ListAtNextValue() const {
        for (const StreamedList& list : m_lists) {
            if (list.path.size() != m_open.size()) {
                continue;
            }
            bool same = true;
            for (std::size_t i = 0; same && i < m_open.size(); ++i) {
                same = m_open[i].value->is_array() ? list.path[i] == "*"
                                                   : list.path[i] == *m_open[i].key;
            }
            if (same) {
                return &list;
            }
        }
        return nullptr;
    }

    // Gives the element just completed to its list's reader (the innermost open array) with
    // its place, then drops it.
    void HandOverElement() {
        m_places.clear();
        m_places.reserve(m_open.size() + 1);  // no move: each place refers to the one before
        m_indices.clear();
        m_places.emplace_back();
        for (const Open& parent : m_open) {
            if (parent.value->is_array()) {
                m_indices.push_back(parent.count - 1);
                m_places.push_back(m_places.back() / (parent.count - 1));
            } else {
                m_places.push_back(m_places.back() / *parent.key);
            }
        }
        m_open.back().streamed->read(m_file, m_element, m_places.back(), m_indices);
        m_element = nullptr;
    }

    // The JSON pointer of the innermost object or array being filled: each one is the member
    // its parent object is reading, or the last element of its parent array.
    std::string PlaceOfOpen() const {
        std::string place;
        for (std::size_t i = 1; i < m_open.size(); ++i) {
            const Open& parent = m_open[i - 1];
            if (parent.value->is_array()) {
                place += '/';
                place += std::to_string(parent.count - 1);
            } else {
                AppendPointerStep(place, *parent.key);
            }
        }
        return place;
    }

    MachineFile& m_file;
    Json& m_root = m_file.root;
    const std::vector<StreamedList>& m_lists;
    std::vector<Open> m_open;
    Json* m_member = nullptr;
    Json m_element;                  // the streamed element being built
    std::size_t m_elementDepth = 0;  // m_open's size with the element open; 0 outside one
    std::vector<Place> m_places;
    std::vector<std::size_t> m_indices;
    std::optional<std::string> m_duplicate;
    std::optional<Error> m_error;
};

// At most kExcerptBytes of a text, on one line: control characters are written as <U+XXXX>,
// as the library writes them in its messages, and the cut never splits a character or such an
// escape.
std::string Excerpt(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if (text.compare(i, 3, "<U+") == 0 && i + 8 <= text.size() && text[i + 7] == '>') {
            length = 8;
        } else if (c >= 0xC0) {
            length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        }
        std::string piece = text.substr(i, length);
        if (c < 0x20 || c == 0x7F) {
            char escape[16];
            std::snprintf(escape, sizeof escape, "<U+%04X>", c);
            piece = escape;
        }
        if (out.size() + piece.size() > kExcerptBytes) {
            return out + "...";
        }
        out += piece;
        i += length;
    }
    return out;
}

// The library's message without its "[json.exception...] parse error at line 1, column 2: "
// prefix (the place is given as line:column before it), quoting at most an excerpt of the
// text it stopped at: an unclosed string can be the whole rest of the file.
std::string JsonErrorText(const DocumentBuilder::Error& error) {
    std::string text = error.what;
    if (const std::size_t bracket = text.find("] ");
        !text.empty() && text[0] == '[' && bracket != std::string::npos) {
        text.erase(0, bracket + 2);
    }
    if (text.rfind("parse error", 0) == 0) {
        if (const std::size_t colon = text.find(": "); colon != std::string::npos) {
            text.erase(0, colon + 2);
        }
    }
    const std::string quoted = "'" + error.token + "'";
    if (const std::size_t at = text.find(quoted); at != std::string::npos) {
        text.replace(at, quoted.size(), "'" + Excerpt(error.token) + "'");
    }
    return text;
}

// Closes an iconv descriptor when it goes out of scope.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (Ok()) {
            iconv_close(m_cd);
        }
    }
    bool Ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    // The whole text converted, or nothing when a character has no counterpart. Each text
    // starts from the initial state, whatever the one before left. The conversion fills a
    // buffer kept from text to text, so the result is the only string made.
    std::optional<std::string> Convert(const std::string& text) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        m_buffer.resize(std::max(m_buffer.size(), text.size() * 4 + 4));
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        char* outPtr = m_buffer.data();
        std::size_t outLeft = m_buffer.size();
        const bool converted =
            iconv(m_cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
            iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
        std::optional<std::string> out;
        if (converted) {
            out.emplace(m_buffer.data(), m_buffer.size() - outLeft);
        }
        // A buffer grown for one very long text is not kept for the short ones that follow.
        if (m_buffer.size() > kKeptBufferBytes) {
            std::string().swap(m_buffer);
        }
        return out;
    }

private:
    static constexpr std::size_t kKeptBufferBytes = std::size_t{64} << 10;

    iconv_t m_cd;
    std::string m_buffer;
};

// The converter from UTF-8 into the code page, opened once for all the texts of a file rather
// than once per text, and again when the code page changes.
Converter& ToCodePage() {
    thread_local std::string name;
    thread_local std::optional<Converter> converter;
    if (!converter || !converter->Ok() || name != CodePage::Name()) {
        converter.reset();
        converter.emplace(CodePage::Name().c_str(), "UTF-8");
        name = CodePage::Name();
    }
    return *converter;
}

// The string `value` holds, without a copy.
const std::string& TextOf(const MachineFile& file, const Json& value, const Place& place) {
    if (!value.is_string()) {
        Reject(file, place, "a string");
    }
    return value.get_ref<const std::string&>();
}

// The value of a hexadecimal digit, or nothing.
std::optional<unsigned> HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<unsigned>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<unsigned>(c - 'A' + 10);
    }
    return std::nullopt;
}

// Sorts the keys, with their elements' indices, by key and then index: within each run of
// equal keys the second is the earliest repeat of that key.
template <typename Key, typename KeyLess>
std::optional<std::size_t> FirstRepeatOf(std::vector<std::pair<Key, std::size_t>>& entries,
                                         KeyLess keyLess) {
    using Entry = std::pair<Key, std::size_t>;
    std::sort(entries.begin(), entries.end(), [&keyLess](const Entry& a, const Entry& b) {
        if (keyLess(a.first, b.first) || keyLess(b.first, a.first)) {
            return keyLess(a.first, b.first);
        }
        return a.second < b.second;
    });
    std::optional<std::size_t> first;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (!keyLess(entries[i - 1].first, entries[i].first)) {
            first = std::min(first.value_or(entries[i].second), entries[i].second);
        }
    }
    return first;
}

}  // namespace

std::string Place::ToPointer() const {
    // The steps from the top down, found from this one up.
    std::vector<const Place*> steps;
    for (const Place* step = this; step->m_parent; step = step->m_parent) {
        steps.push_back(step);
    }
    std::string pointer;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        if ((*step)->m_element) {
            pointer += '/';
            pointer += std::to_string((*step)->m_index);
        } else {
            AppendPointerStep(pointer, (*step)->m_key);
        }
    }
    return pointer;
}

std::string Place::ToString() const {
    return Where(ToPointer());
}

std::optional<std::size_t> FirstRepeat(std::vector<std::pair<GUID, std::size_t>> keys) {
    return FirstRepeatOf(
        keys, [](const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) < 0; });
}

std::optional<std::size_t> FirstRepeat(
    const std::vector<std::pair<std::string_view, std::size_t>>& keys) {
    // Sorted by hash first, so that texts are compared only where their hashes are equal.
    using Hashed = std::pair<std::size_t, std::string_view>;
    std::vector<std::pair<Hashed, std::size_t>> hashed;
    hashed.reserve(keys.size());
    for (const auto& [text, index] : keys) {
        hashed.push_back({{std::hash<std::string_view>()(text), text}, index});
    }
    return FirstRepeatOf(hashed, std::less<Hashed>());
}

MachineFile LoadMachineFile(const std::string& path, const std::vector<StreamedList>& lists) {
    std::string why;
    std::optional<std::string> text = ReadRegularFile(path, kMaxRunFileSize, &why);
    if (!text) {
        throw MachineFileError(path + ": cannot read the machine file: " + why);
    }
    return ParseMachineFile(*text, path, lists);
}

MachineFile ParseMachineFile(const std::string& text, const std::string& path,
                             const std::vector<StreamedList>& lists) {
    MachineFile file{path, {}};
    DocumentBuilder builder(file, lists);
    if (!Json::sax_parse(text, &builder)) {
        if (builder.Duplicate()) {
            RejectAt(file, *builder.Duplicate(), "each member once in an object");
        }
        const DocumentBuilder::Error error =
            builder.ParseError().value_or(DocumentBuilder::Error{0, "not valid JSON", ""});
        // Turn the byte offset into a line and column a person can find.
        const std::size_t offset =
            std::min<std::size_t>(error.offset ? error.offset - 1 : 0, text.size());
        const auto line =
            1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
        const std::size_t lineStart = text.rfind('\n', offset ? offset - 1 : 0);
        const std::size_t column =
            offset - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
        throw MachineFileError(path + ":" + std::to_string(line) + ":" + std::to_string(column) +
                               ": not valid JSON: " + JsonErrorText(error));
    }
    const Place top;
    if (!file.root.is_object()) {
        Reject(file, top, "an object with the parts \"graphics\" and \"input\"");
    }
    OnlyKeys(file, file.root, top, {"graphics", "input", "sdl", "description"});
    return file;
}

void Reject(const MachineFile& file, const Place& place, const std::string& expected) {
    RejectAt(file, place.ToPointer(), expected);
}

const nlohmann::json& Member(const MachineFile& file, const nlohmann::json& object,
                             const Place& place, const char* key) {
    if (object.is_object()) {
        if (const auto member = object.find(key); member != object.end()) {
            return *member;
        }
    }
    Reject(file, place / key, std::string("a member \"") + key + "\"");
}

std::string Text(const MachineFile& file, const nlohmann::json& value, const Place& place) {
    return TextOf(file, value, place);
}

long long Integer(const MachineFile& file, const nlohmann::json& value, const Place& place,
                  long long min, long long max) {
    // A fraction is refused whatever its value (16.0 included: JSON writes it as one), and an
    // unsigned number is compared as one, so that a value past the largest signed one cannot
    // come back into the range as a negative.
    const bool inRange =
        value.is_number_unsigned()
            ? max >= 0 && value.get<unsigned long long>() <= static_cast<unsigned long long>(max) &&
                  static_cast<long long>(value.get<unsigned long long>()) >= min
            : value.is_number_integer() && value.get<long long>() >= min &&
                  value.get<long long>() <= max;
    if (!inRange) {
        Reject(file, place,
               "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    }
    return value.get<long long>();
}

std::string AnsiText(const MachineFile& file, const nlohmann::json& value, const Place& place) {
    const std::string& utf8 = TextOf(file, value, place);
    Converter& converter = ToCodePage();
    if (!converter.Ok()) {
        Reject(file, place, "a text (the code page " + CodePage::Name() + " is not available)");
    }
    std::optional<std::string> ansi = converter.Convert(utf8);
    if (!ansi) {
        Reject(file, place, "a text that the code page " + CodePage::Name() + " can show");
    }
    if (ansi->find('\0') != std::string::npos) {
        Reject(file, place, "a text without NUL characters");
    }
    return std::move(*ansi);
}

bool Flag(const MachineFile& file, const nlohmann::json& value, const Place& place) {
    if (!value.is_boolean()) {
        Reject(file, place, "true or false");
    }
    return value.get<bool>();
}

std::optional<GUID> ParseGuid(std::string_view text) {
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') {
        text = text.substr(1, 36);
    }
    if (text.size() != 36) {
        return std::nullopt;
    }
    unsigned digits[32];
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash) {
            if (text[i] != '-') {
                return std::nullopt;
            }
            continue;
        }
        const std::optional<unsigned> digit = HexDigit(text[i]);
        if (!digit) {
            return std::nullopt;
        }
        digits[count++] = *digit;
    }
    const auto hex = [&digits](std::size_t from, std::size_t length) {
        unsigned long value = 0;
        for (std::size_t i = from; i < from + length; ++i) {
            value = value * 16 + digits[i];
        }
        return value;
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

GUID GuidValue(const MachineFile& file, const nlohmann::json& value, const Place& place) {
    const std::optional<GUID> guid = ParseGuid(TextOf(file, value, place));
    if (!guid) {
        Reject(file, place, "a GUID such as \"{6F1D2B61-D5A0-11CF-BFC7-444553540000}\"");
    }
    return *guid;
}

void OnlyKeys(const MachineFile& file, const nlohmann::json& object, const Place& place,
              std::initializer_list<const char*> allowed) {
    if (!object.is_object()) {
        Reject(file, place, "an object");
    }
    for (const auto& [key, value] : object.get_ref<const Json::object_t&>()) {
        if (std::none_of(allowed.begin(), allowed.end(),
                         [&key = key](const char* a) { return key == a; })) {
            std::string names;
            for (const char* a : allowed) {
                names += std::string(names.empty() ? "" : ", ") + "\"" + a + "\"";
            }
            Reject(file, place / key, "one of the members " + names);
        }
    }
}

}  // namespace platform::sim
