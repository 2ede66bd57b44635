#include "MachineFile.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "CodePage.h"
#include "RegularFile.h"

namespace platform::sim {
namespace {

using Json = nlohmann::json;
using Pointer = Json::json_pointer;

// How much of the text it stopped at a JSON error quotes.
constexpr std::size_t kExcerptBytes = 40;

std::string Place(const Pointer& place) {
    const std::string text = place.to_string();
    return text.empty() ? "the top level" : text;
}

// Builds the document as the library's own parser does, but stops at a member name that its
// object already has (which the library would let overwrite the first) and remembers where
// any error is, for number overflows as well as syntax errors.
class DocumentBuilder final : public nlohmann::json_sax<Json> {
public:
    struct Error {
        std::size_t offset = 0;  // bytes read when the parser stopped
        std::string what;
        std::string token;  // the text the parser was reading
    };

    explicit DocumentBuilder(Json& root) : m_root(root) {}

    const std::optional<Pointer>& Duplicate() const { return m_duplicate; }
    const std::optional<Error>& ParseError() const { return m_error; }

    bool null() override { return Add(nullptr); }
    bool boolean(bool value) override { return Add(value); }
    bool number_integer(number_integer_t value) override { return Add(value); }
    bool number_unsigned(number_unsigned_t value) override { return Add(value); }
    bool number_float(number_float_t value, const string_t&) override { return Add(value); }
    bool string(string_t& value) override { return Add(std::move(value)); }
    bool binary(binary_t& value) override { return Add(std::move(value)); }

    bool start_object(std::size_t) override {
        m_open.push_back({Insert(Json::object()), {}});
        return true;
    }
    bool key(string_t& name) override {
        Open& object = m_open.back();
        if (object.value->contains(name)) {
            m_duplicate = PlaceOfOpen() / name;
            return false;
        }
        object.key = name;
        m_member = &(*object.value)[name];
        return true;
    }
    bool end_object() override {
        m_open.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        m_open.push_back({Insert(Json::array()), {}});
        return true;
    }
    bool end_array() override {
        m_open.pop_back();
        return true;
    }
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
    // An object or array being filled, and for an object the member being read.
    struct Open {
        Json* value;
        std::string key;
    };

    template <typename Value>
    Json* Insert(Value&& value) {
        if (m_open.empty()) {
            m_root = Json(std::forward<Value>(value));
            return &m_root;
        }
        Json& container = *m_open.back().value;
        if (container.is_array()) {
            container.emplace_back(std::forward<Value>(value));
            return &container.back();
        }
        *m_member = Json(std::forward<Value>(value));
        return m_member;
    }
    template <typename Value>
    bool Add(Value&& value) {
        Insert(std::forward<Value>(value));
        return true;
    }

    // The JSON pointer of the innermost object or array being filled: each one is the member
    // its parent object is reading, or the last element of its parent array.
    Pointer PlaceOfOpen() const {
        Pointer place;
        for (std::size_t i = 1; i < m_open.size(); ++i) {
            const Open& parent = m_open[i - 1];
            place =
                parent.value->is_array() ? place / (parent.value->size() - 1) : place / parent.key;
        }
        return place;
    }

    Json& m_root;
    std::vector<Open> m_open;
    Json* m_member = nullptr;
    std::optional<Pointer> m_duplicate;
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
    // The whole text converted, or nothing when a character has no counterpart.
    std::optional<std::string> Convert(const std::string& text) const {
        std::string out(text.size() * 4 + 4, '\0');
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        char* outPtr = out.data();
        std::size_t outLeft = out.size();
        if (iconv(m_cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
            iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
            return std::nullopt;
        }
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t m_cd;
};

}  // namespace

std::size_t GuidHash::operator()(const GUID& guid) const {
    std::uint64_t halves[2];
    static_assert(sizeof halves == sizeof guid);
    std::memcpy(halves, &guid, sizeof halves);
    return std::hash<std::uint64_t>()(halves[0] ^ (halves[1] * 0x9E3779B97F4A7C15ULL));
}

MachineFile LoadMachineFile(const std::string& path) {
    std::string why;
    std::optional<std::string> text = ReadRegularFile(path, kMaxRunFileSize, &why);
    if (!text) {
        throw MachineFileError(path + ": cannot read the machine file: " + why);
    }
    return ParseMachineFile(*text, path);
}

MachineFile ParseMachineFile(const std::string& text, const std::string& path) {
    MachineFile file{path, {}};
    DocumentBuilder builder(file.root);
    if (!Json::sax_parse(text, &builder)) {
        if (builder.Duplicate()) {
            Reject(file, *builder.Duplicate(), "each member once in an object");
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

std::string AnsiText(const MachineFile& file, const nlohmann::json& value,
                     const nlohmann::json::json_pointer& place) {
    const std::string utf8 = Text(file, value, place);
    const Converter converter(CodePage::Name().c_str(), "UTF-8");
    if (!converter.Ok()) {
        Reject(file, place, "a text (the code page " + CodePage::Name() + " is not available)");
    }
    const std::optional<std::string> ansi = converter.Convert(utf8);
    if (!ansi) {
        Reject(file, place, "a text that the code page " + CodePage::Name() + " can show");
    }
    if (ansi->find('\0') != std::string::npos) {
        Reject(file, place, "a text without NUL characters");
    }
    return *ansi;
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
