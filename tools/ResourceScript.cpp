// resource-script: turns the program's resource script (res/Config.rc) into the resource table
// that the Linux platform reads (platform/include/Resources.h), so that the script stays the one
// source of the dialogs, strings, icon and version block; windres compiles the same script for
// Windows.
//
//   resource-script SCRIPT OUTPUT.cpp [INCLUDE_FOLDER...]
//
// It reads the part of the resource-script language that the program uses: #include of the
// program's own headers (their #define lines of numbers and strings), looked for beside the
// script and then in the include folders (where the build writes ConfigVersion.h), ICON files,
// DIALOG and DIALOGEX templates with
// STYLE, EXSTYLE, CAPTION and FONT, the controls DEFPUSHBUTTON, PUSHBUTTON, GROUPBOX, LTEXT,
// COMBOBOX, ICON and CONTROL, STRINGTABLE, VERSIONINFO and the RT_MANIFEST resource, which only
// Windows reads (its side-by-side loader and display scaling), so the table leaves it out.
// Control styles follow the resource
// compiler's rules: without a style a control has its kind's default style; a style given is
// added to the kind's base style (the button or static type), both with WS_CHILD | WS_VISIBLE.
// Anything else is an error with the line it was met on.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Win32.h"

namespace {

namespace fs = std::filesystem;

// Raised wherever the script, a header or the icon file cannot be used. main catches it as
// std::exception, together with what std::stol and the file system calls throw, prints its text
// and exits with 1, so the message has to name the file by itself.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ---- Names ----------------------------------------------------------------------------------

// The system's names that a script may use, with the values of platform/include/Win32.h.
std::map<std::string, long> SystemNames() {
    // The Parser copies these into m_names, where the #define lines of the script and its headers
    // are stored as well, so a header that defines one of these names replaces the value given
    // here. A name found in neither place stops the parse in Term(). WS_POPUP is cast because its
    // value has the top bit set, and braces refuse a conversion that could narrow it where long
    // has 32 bits.
    return {
        {"WS_OVERLAPPED", WS_OVERLAPPED},
        {"WS_POPUP", static_cast<long>(WS_POPUP)},
        {"WS_CHILD", WS_CHILD},
        {"WS_MINIMIZE", WS_MINIMIZE},
        {"WS_VISIBLE", WS_VISIBLE},
        {"WS_DISABLED", WS_DISABLED},
        {"WS_CAPTION", WS_CAPTION},
        {"WS_BORDER", WS_BORDER},
        {"WS_VSCROLL", WS_VSCROLL},
        {"WS_SYSMENU", WS_SYSMENU},
        {"WS_GROUP", WS_GROUP},
        {"WS_TABSTOP", WS_TABSTOP},
        {"WS_MINIMIZEBOX", WS_MINIMIZEBOX},
        {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
        {"WS_EX_APPWINDOW", WS_EX_APPWINDOW},
        {"DS_SETFONT", DS_SETFONT},
        {"DS_MODALFRAME", DS_MODALFRAME},
        {"DS_CENTER", DS_CENTER},
        {"BS_PUSHBUTTON", BS_PUSHBUTTON},
        {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
        {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX},
        {"BS_GROUPBOX", BS_GROUPBOX},
        {"SS_LEFT", SS_LEFT},
        {"SS_ICON", SS_ICON},
        {"SS_NOPREFIX", SS_NOPREFIX},
        {"CBS_SIMPLE", 0x1},
        {"CBS_DROPDOWN", CBS_DROPDOWN},
        {"IDOK", IDOK},
        {"IDCANCEL", IDCANCEL},
        {"IDC_STATIC", IDC_STATIC},
        {"VS_VERSION_INFO", 1},
        {"CREATEPROCESS_MANIFEST_RESOURCE_ID", 1},
    };
}

// ---- Tokens ---------------------------------------------------------------------------------

enum class TokenKind { Name, Number, String, Punctuation, End };

// Only the field that suits the kind is filled: number for a Number, text for the others. A
// String's text has its quotes and escapes already resolved, and a preprocessor line is a
// Punctuation token whose text begins with '#'. The line is the one the token starts on, for error
// messages.
struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    long number = 0;
    int line = 0;
};

// Cuts a whole source text into tokens in one pass. Next() skips blanks and comments, then decides
// by the first character which kind of token follows; m_at and m_line only move forward, so All()
// gives the tokens once per object.
class Tokenizer {
public:
    Tokenizer(std::string source, std::string fileName)
        : m_source(std::move(source)), m_fileName(std::move(fileName)) {}

    std::vector<Token> All() {
        std::vector<Token> tokens;
        for (Token token = Next(); token.kind != TokenKind::End; token = Next()) {
            tokens.push_back(token);
        }
        // The list always closes with an End token on the last line reached. The Parser relies on
        // it: its Peek() stops there instead of running past the vector, and an error at the end
        // of the script still has a line number.
        tokens.push_back(Token{TokenKind::End, "", 0, m_line});
        return tokens;
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw ScriptError(m_fileName + ":" + std::to_string(m_line) + ": " + what);
    }

private:
    // Past the end this gives '\0', so the loops below need no bounds checks of their own, only a
    // test for '\0'. A zero byte inside the source therefore also counts as its end.
    char Peek(std::size_t ahead = 0) const {
        return m_at + ahead < m_source.size() ? m_source[m_at + ahead] : '\0';
    }

    Token Next() {
        SkipSpaceAndComments();
        Token token;
        token.line = m_line;
        const char c = Peek();
        if (c == '\0') {
            return token;
        }
        if (c == '"') {
            token.kind = TokenKind::String;
            token.text = ReadString();
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '-' && std::isdigit(static_cast<unsigned char>(Peek(1))))) {
            token.kind = TokenKind::Number;
            std::size_t used = 0;
            // Base 0 lets the prefix choose the base: 0x3F is 63, 010 is 8 and 10 is 10. A minus
            // sign directly before a digit belongs to the number, so -1 is one token. The value
            // out of long's range throws, which main reports.
            token.number = std::stol(m_source.substr(m_at), &used, 0);
            m_at += used;
            // The C suffixes carry no meaning here. For 0x3fL std::stol stops at the L with 63,
            // and this loop steps over the L, which would otherwise become a Name token of its
            // own.
            while (Peek() == 'L' || Peek() == 'l' || Peek() == 'U' || Peek() == 'u') {
                ++m_at;
            }
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            token.kind = TokenKind::Name;
            while (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '_') {
                token.text += m_source[m_at++];
            }
        } else if (c == '#') {
            // A preprocessor line is one token: its whole text.
            token.kind = TokenKind::Punctuation;
            // The newline is left unread so that SkipSpaceAndComments() counts it; taking it here
            // would put every later error one line too early. Comments on the line stay in the
            // text, as nothing is skipped inside it.
            while (Peek() != '\n' && Peek() != '\0') {
                token.text += m_source[m_at++];
            }
        } else {
            token.kind = TokenKind::Punctuation;
            token.text = std::string(1, c);
            ++m_at;
        }
        return token;
    }

    void SkipSpaceAndComments() {
        while (true) {
            const char c = Peek();
            if (c == '\n') {
                ++m_line;
                ++m_at;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++m_at;
            } else if (c == '/' && Peek(1) == '/') {
                while (Peek() != '\n' && Peek() != '\0') {
                    ++m_at;
                }
            } else if (c == '/' && Peek(1) == '*') {
                m_at += 2;
                while (Peek() != '\0' && !(Peek() == '*' && Peek(1) == '/')) {
                    // Newlines inside the comment are counted here because the branch for '\n'
                    // above never sees them.
                    m_line += Peek() == '\n' ? 1 : 0;
                    ++m_at;
                }
                // When the comment is never closed this moves m_at beyond the source, which Peek()
                // answers with '\0', so the next token is End.
                m_at += 2;
            } else {
                return;
            }
        }
    }

    // A quoted string: "" stands for one quote, and the C escapes \\ \" \n \t \0 are read.
    std::string ReadString() {
        std::string text;
        ++m_at;
        while (true) {
            const char c = Peek();
            // A string has to close on the line it opens on. Stopping at the newline makes the
            // error point at the line with the missing quote rather than at some later string.
            if (c == '\0' || c == '\n') {
                Fail("a string is not closed");
            }
            ++m_at;
            if (c == '"') {
                // Two quotes in a row are one quote of the text, and only a single one closes it:
                // "a""b" gives a"b. For this reason two strings written without a space between
                // them are read as one.
                if (Peek() == '"') {
                    text += '"';
                    ++m_at;
                    continue;
                }
                return text;
            }
            if (c == '\\') {
                const char e = Peek();
                ++m_at;
                switch (e) {
                    case 'n':
                        text += '\n';
                        break;
                    case 't':
                        text += '\t';
                        break;
                    // Nothing is added to the text, so "1.0\0" becomes the three characters 1.0
                    // and the table gets no zero byte in the middle of a literal.
                    case '0':
                        break;  // a terminating zero, as older scripts write it
                    default:
                        text += e;
                        break;
                }
                continue;
            }
            text += c;
        }
    }

    std::string m_source;
    std::string m_fileName;
    std::size_t m_at = 0;
    int m_line = 1;
};

// The icon is read with std::ios::binary, since text mode on Windows would change its bytes;
// scripts and headers use the default text mode.
std::string ReadFile(const fs::path& path, std::ios::openmode mode = std::ios::in) {
    std::ifstream stream(path, mode);
    if (!stream) {
        throw ScriptError("cannot read " + path.string());
    }
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

// ---- What the script describes ------------------------------------------------------------

struct Control {
    std::string className;  // Button, Static or ComboBox
    long id = 0;
    // Empty for the kinds that have no text (COMBOBOX and ICON), which Table() writes as nullptr.
    // A control given "" holds an empty string instead and is written as "".
    std::optional<std::string> text;
    long x = 0, y = 0, cx = 0, cy = 0;
    std::uint32_t style = 0;
    // Set only by an ICON statement; 0 for every other control.
    long iconId = 0;
};

// One DIALOG or DIALOGEX block. The initial values are what the table gets for the lines a script
// leaves out, except style, which DialogTemplate() presets. Only DIALOGEX can set weight, italic
// and charset.
struct Dialog {
    long id = 0;
    bool extended = false;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    long x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    std::string fontName;
    long pointSize = 0, weight = 0, italic = 0, charset = 1;
    std::vector<Control> controls;
};

// One image ready to be written out: 256 palette entries, then one palette index and one mask bit
// per pixel, row by row from the top. Pixels and mask are int rather than a byte type so that the
// output stream writes them as decimal numbers and not as characters.
struct Icon {
    long id = 0;
    std::vector<std::uint32_t> palette;
    std::vector<int> pixels;
    std::vector<int> mask;
    int width = 0, height = 0, bitsPerPixel = 0;
};

struct Version {
    long fileVersion[4] = {};
    long productVersion[4] = {};
    // Filled from the name of the block that holds the strings and from the Translation value;
    // whichever comes later in the script stands.
    long language = 0, codePage = 0;
    std::vector<std::pair<std::string, std::string>> strings;
};

// What Parse() hands to Table(). The lists keep the script's order, and the table is written in
// that order. There is one version: a second VERSIONINFO block replaces the first.
struct Resources {
    std::vector<Dialog> dialogs;
    std::vector<std::pair<long, std::string>> strings;
    std::vector<Icon> icons;
    std::optional<Version> version;
};

// Reads four bytes, lowest first, whatever the byte order of the machine. Each byte passes through
// unsigned char, because a char of 0x80 or more could be negative and its sign bits would spoil
// the higher bytes. An offset too near the end is an error, so offsets taken from the file can be
// used directly.
std::uint32_t Le32(const std::string& data, std::size_t at) {
    if (at + 4 > data.size()) {
        throw ScriptError("the icon file ends early");
    }
    return static_cast<std::uint32_t>(static_cast<unsigned char>(data[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 3])) << 24;
}

// An .ico file of one palettised image (8 bits per pixel, as the program's icon is).
Icon ReadIcon(long id, const fs::path& path) {
    const std::string data = ReadFile(path, std::ios::in | std::ios::binary);
    // The file header has 6 bytes and the one directory entry 16, hence the 22. The first four
    // bytes are the reserved word 0 and the type 1 for icons, which read together as 0x00010000;
    // the low half of the next four is the number of images.
    if (data.size() < 22 || Le32(data, 0) != 0x00010000u || (Le32(data, 4) & 0xFFFF) != 1) {
        throw ScriptError(path.string() + ": not an icon file of one image");
    }
    // The directory entry's last field, at 6 + 12, is the offset of the image; the fields below
    // are read relative to it.
    const std::size_t image = Le32(data, 18);
    Icon icon;
    icon.id = id;
    icon.width = static_cast<int>(Le32(data, image + 4));
    // An icon's header counts the colour rows and the mask rows together, so a 32 by 32 image says
    // 64 here.
    icon.height = static_cast<int>(Le32(data, image + 8)) / 2;
    // The bit count is the upper half of these four bytes; the lower half is the number of planes.
    icon.bitsPerPixel = static_cast<int>(Le32(data, image + 12) >> 16);
    // A width that is a multiple of 32 keeps the offsets below simple: rows of pixels and of mask
    // bits are padded to four bytes, and at such a width both come out without padding.
    if (icon.bitsPerPixel != 8 || icon.width % 32 != 0 || Le32(data, image + 16) != 0) {
        throw ScriptError(path.string() + ": only uncompressed 256-colour icons are read");
    }
    // The image header begins with its own size, and the palette follows it. For a 32 by 32 icon
    // with the image at 22 and a 40-byte header, the palette is at 62, the pixels at 62 + 1024 =
    // 1086 and the mask at 1086 + 1024 = 2110.
    const std::size_t paletteAt = image + Le32(data, image);
    for (std::size_t i = 0; i < 256; ++i) {
        // The bytes are stored blue, green, red, reserved, so the value reads 0x00RRGGBB once the
        // reserved byte is masked off.
        icon.palette.push_back(Le32(data, paletteAt + 4 * i) & 0xFFFFFFu);
    }
    const std::size_t pixelsAt = paletteAt + std::size_t{256} * 4;
    const std::size_t maskAt = pixelsAt + static_cast<std::size_t>(icon.width * icon.height);
    const std::size_t maskRow = static_cast<std::size_t>(icon.width / 8);
    // The mask is the last part of the image, so this one test covers the pixels before it too;
    // the loops below index data without further checks. In the 32 by 32 example the file needs
    // 2110 + 4 * 32 = 2238 bytes.
    if (maskAt + maskRow * static_cast<std::size_t>(icon.height) > data.size()) {
        throw ScriptError(path.string() + ": the icon file ends early");
    }
    // Rows are stored bottom to top; the table has them top to bottom.
    for (int y = 0; y < icon.height; ++y) {
        const auto row = static_cast<std::size_t>(icon.height - 1 - y);
        for (int x = 0; x < icon.width; ++x) {
            const auto column = static_cast<std::size_t>(x);
            icon.pixels.push_back(static_cast<unsigned char>(
                data[pixelsAt + row * static_cast<std::size_t>(icon.width) + column]));
            const auto bits = static_cast<unsigned char>(data[maskAt + row * maskRow + column / 8]);
            // The leftmost pixel is the highest bit of its byte: column 10 is in byte 1, shifted
            // right by 7 - 2 = 5.
            icon.mask.push_back((bits >> (7 - column % 8)) & 1);
        }
    }
    return icon;
}

// ---- Parser ---------------------------------------------------------------------------------

class Parser {
public:
    // The whole script is read and cut into tokens here, so an unreadable file or an unclosed
    // string throws before Parse() begins. m_script has to be set before the body runs, as both
    // the reading and the error messages use it.
    Parser(fs::path script, std::vector<fs::path> includeFolders)
        : m_script(std::move(script)),
          m_includeFolders(std::move(includeFolders)),
          m_names(SystemNames()) {
        Tokenizer tokenizer(ReadFile(m_script), m_script.string());
        m_tokens = tokenizer.All();
    }

    // Walks the top level, where each statement is a preprocessor line, a STRINGTABLE or "id TYPE
    // ...". The methods called consume exactly their own tokens, so the loop always resumes at the
    // start of a statement. Names are looked up at the moment they are used, which is why a
    // #define or #include must stand before the first use of its names. Preprocessor lines are
    // accepted only here, not inside a block.
    Resources Parse() {
        while (Peek().kind != TokenKind::End) {
            if (Peek().kind == TokenKind::Punctuation && Peek().text.starts_with("#")) {
                Preprocessor(Take().text);
                continue;
            }
            if (IsName("STRINGTABLE")) {
                Take();
                StringTable();
                continue;
            }
            const long id = Number();
            const std::string kind = Name();
            if (kind == "ICON") {
                // The icon's path is taken relative to the script's folder, not the current one.
                // The include folders are not searched for it.
                m_resources.icons.push_back(ReadIcon(id, m_script.parent_path() / String()));
            } else if (kind == "DIALOG" || kind == "DIALOGEX") {
                DialogTemplate(id, kind == "DIALOGEX");
            } else if (kind == "VERSIONINFO") {
                VersionInfo();
            } else if (kind == "RT_MANIFEST") {
                String();  // the manifest's file, for Windows alone
            } else {
                Fail("unknown resource type " + kind);
            }
        }
        return m_resources;
    }

private:
    // Looks without consuming. The index is held at the final End token, so looking beyond the end
    // gives End again.
    const Token& Peek(std::size_t ahead = 0) const {
        return m_tokens[std::min(m_at + ahead, m_tokens.size() - 1)];
    }
    // Returns a copy and moves on, but never past the End token, so repeated calls at the end keep
    // returning End.
    Token Take() {
        Token token = Peek();
        if (m_at < m_tokens.size() - 1) {
            ++m_at;
        }
        return token;
    }
    // The line reported is that of the next token not yet taken, which is why the checks below
    // look with Peek() before they take.
    [[noreturn]] void Fail(const std::string& what) const {
        throw ScriptError(m_script.string() + ":" + std::to_string(Peek().line) + ": " + what);
    }
    bool IsName(const char* name) const {
        return Peek().kind == TokenKind::Name && Peek().text == name;
    }
    bool IsPunctuation(const char* text) const {
        return Peek().kind == TokenKind::Punctuation && Peek().text == text;
    }
    bool Accept(const char* text) {
        if (IsPunctuation(text)) {
            Take();
            return true;
        }
        return false;
    }
    std::string Name() {
        if (Peek().kind != TokenKind::Name) {
            Fail("a name was expected");
        }
        return Take().text;
    }
    // A quoted string, or the name of a #define whose value is one.
    std::string String() {
        if (Peek().kind == TokenKind::Name) {
            const auto found = m_stringNames.find(Peek().text);
            if (found != m_stringNames.end()) {
                Take();
                return found->second;
            }
        }
        if (Peek().kind != TokenKind::String) {
            Fail("a quoted string was expected");
        }
        return Take().text;
    }
    void Begin() {
        // Take() stands in the condition for its effect: once IsName() holds, the comparison is
        // true and the word BEGIN is consumed. AtEnd() does the same with END.
        if (!Accept("{") && !(IsName("BEGIN") && Take().kind == TokenKind::Name)) {
            Fail("BEGIN was expected");
        }
    }
    bool AtEnd() {
        if (Accept("}") || (IsName("END") && Take().kind == TokenKind::Name)) {
            return true;
        }
        // Without this check the block loops, which run until AtEnd() is true, would go on to
        // report a misleading error about a missing number or name.
        if (Peek().kind == TokenKind::End) {
            Fail("END is missing");
        }
        return false;
    }

    // number | name | ( expression ) | NOT term, joined with |
    long Term() {
        if (IsName("NOT")) {
            Take();
            // NOT gives the complement here, for use in a plain number. Style() looks for NOT
            // before it calls Term(), because joining a complement with | would set nearly every
            // bit instead of clearing one.
            return ~Term();
        }
        if (Accept("(")) {
            const long value = Number();
            if (!Accept(")")) {
                Fail("')' was expected");
            }
            return value;
        }
        if (Peek().kind == TokenKind::Number) {
            return Take().number;
        }
        const std::string name = Name();
        const auto found = m_names.find(name);
        if (found == m_names.end()) {
            Fail("unknown name " + name);
        }
        return found->second;
    }
    long Number() {
        long value = Term();
        while (Accept("|")) {
            value |= Term();
        }
        return value;
    }
    // A style list: names and numbers joined with |, where NOT name takes a style away.
    std::uint32_t Style(std::uint32_t base) {
        // Terms apply from left to right to the base. From WS_CHILD | WS_VISIBLE (0x50000000),
        // "NOT WS_VISIBLE | WS_TABSTOP" first clears 0x10000000 and then adds 0x00010000, giving
        // 0x40010000. Because order counts, a NOT removes only what the base or an earlier term
        // has set.
        std::uint32_t style = base;
        do {
            if (IsName("NOT")) {
                Take();
                style &= ~static_cast<std::uint32_t>(Term());
            } else {
                style |= static_cast<std::uint32_t>(Term());
            }
        } while (Accept("|"));
        return style;
    }
    void Comma() {
        if (!Accept(",")) {
            Fail("',' was expected");
        }
    }

    // Handles a '#' line of the script itself, where any directive but #include and #define is an
    // error. The lines of an included header do not come through here: ReadDefines() picks out its
    // #define lines and passes over the rest.
    void Preprocessor(const std::string& line) {
        std::istringstream words(line);
        std::string directive;
        words >> directive;
        if (directive == "#include") {
            std::string file;
            words >> file;
            if (file.size() > 2 && file.front() == '"') {
                ReadDefines(IncludedFile(file.substr(1, file.size() - 2)));
            }
            // A system header (<winres.h>) holds the names that SystemNames() knows.
            return;
        }
        if (directive == "#define") {
            DefineLine(line);
            return;
        }
        Fail("unsupported preprocessor line: " + line);
    }

    // An included header: beside the script, else in the first include folder that has it.
    fs::path IncludedFile(const std::string& name) const {
        fs::path beside = m_script.parent_path() / name;
        if (fs::exists(beside)) {
            return beside;
        }
        for (const fs::path& folder : m_includeFolders) {
            if (fs::exists(folder / name)) {
                return folder / name;
            }
        }
        // Returning a path that does not exist leaves the error to ReadFile(), whose message then
        // names the place beside the script.
        return beside;  // not found: ReadFile names it
    }

    // #define NAME NUMBER, or #define NAME "TEXT" (a string, as the C preprocessor would put
    // it where the name stands).
    void DefineLine(const std::string& line) {
        std::istringstream words(line);
        std::string directive, name, value;
        words >> directive >> name >> value;
        // A #define without a value, such as an include guard, is no error and defines nothing.
        if (name.empty() || value.empty()) {
            return;
        }
        if (value.front() == '"') {
            // The stream split the value at its first space, so it only served to see the opening
            // quote. The string is read again from the line itself by a Tokenizer, which treats
            // spaces, escapes and a trailing comment as the script's own strings are treated.
            const std::string rest = line.substr(line.find('"'));
            Tokenizer tokenizer(rest, m_script.string());
            const std::vector<Token> tokens = tokenizer.All();
            // One string and the closing End token make two; anything else after the string is
            // refused.
            if (tokens.size() != 2 || tokens[0].kind != TokenKind::String) {
                throw ScriptError(m_script.string() + ": #define " + name +
                                  " is not one quoted string");
            }
            m_stringNames[name] = tokens[0].text;
            return;
        }
        try {
            // Reads as much of the first word as is a number, so 101 followed by a comment gives
            // 101. A value that does not begin with a number, such as another name or a
            // parenthesis, throws and is reported below.
            m_names[name] = std::stol(value, nullptr, 0);
        } catch (const std::exception&) {
            throw ScriptError(m_script.string() + ": #define " + name + " is not a number");
        }
    }

    // Only lines with #define in their first column count. Conditions such as #ifdef are not
    // evaluated, so the definitions in all their branches are taken and the last one of a name
    // stands, and headers included by this header are not followed.
    void ReadDefines(const fs::path& header) {
        std::istringstream lines(ReadFile(header));
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("#define")) {
                DefineLine(line);
            }
        }
    }

    void StringTable() {
        Begin();
        while (!AtEnd()) {
            const long id = Number();
            // The comma between id and text is optional in a string table, so the result is not
            // checked.
            Accept(",");
            m_resources.strings.emplace_back(id, String());
        }
    }

    void DialogTemplate(long id, bool extended) {
        Dialog dialog;
        dialog.id = id;
        dialog.extended = extended;
        dialog.x = Number();
        Comma();
        dialog.y = Number();
        Comma();
        dialog.cx = Number();
        Comma();
        dialog.cy = Number();
        // The style of a dialog without a STYLE line. A STYLE line starts again from 0 and
        // replaces this value rather than adding to it, unlike a control's style, which builds on
        // a base.
        dialog.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        while (!IsName("BEGIN") && !IsPunctuation("{")) {
            const std::string option = Name();
            if (option == "STYLE") {
                dialog.style = Style(0);
            } else if (option == "EXSTYLE") {
                dialog.exStyle = Style(0);
            } else if (option == "CAPTION") {
                dialog.caption = String();
            } else if (option == "FONT") {
                dialog.pointSize = Number();
                Comma();
                dialog.fontName = String();
                // A plain DIALOG ends its FONT line after the name; a comma there is left unread
                // and fails as an unknown option would. In DIALOGEX the three further values are
                // optional, but only all together.
                if (extended && Accept(",")) {
                    dialog.weight = Number();
                    Comma();
                    dialog.italic = Number();
                    Comma();
                    dialog.charset = Number();
                }
            } else {
                Fail("unknown dialog option " + option);
            }
        }
        Begin();
        while (!AtEnd()) {
            dialog.controls.push_back(ControlStatement());
        }
        m_resources.dialogs.push_back(dialog);
    }

    void Rectangle(Control& control) {
        control.x = Number();
        Comma();
        control.y = Number();
        Comma();
        control.cx = Number();
        Comma();
        control.cy = Number();
    }

    Control ControlStatement() {
        // What a short keyword implies: the window class, the style when none is written, the part
        // of the style kept when one is written, and whether a text precedes the id.
        struct Kind {
            const char* className;
            std::uint32_t defaultStyle;
            std::uint32_t baseStyle;
            bool hasText;
        };
        static const std::map<std::string, Kind> kKinds = {
            {"DEFPUSHBUTTON", {"Button", BS_DEFPUSHBUTTON | WS_TABSTOP, BS_DEFPUSHBUTTON, true}},
            {"PUSHBUTTON", {"Button", BS_PUSHBUTTON | WS_TABSTOP, BS_PUSHBUTTON, true}},
            {"GROUPBOX", {"Button", BS_GROUPBOX, BS_GROUPBOX, true}},
            {"LTEXT", {"Static", SS_LEFT | WS_GROUP, SS_LEFT, true}},
            {"COMBOBOX", {"ComboBox", 0x1 | WS_TABSTOP, 0, false}},
        };
        constexpr std::uint32_t kChild = WS_CHILD | WS_VISIBLE;
        const std::string keyword = Name();
        Control control;
        if (keyword == "CONTROL") {
            control.text = String();
            Comma();
            control.id = Number();
            Comma();
            control.className = String();
            Comma();
            // CONTROL names its class itself, so only the child and visible bits are implied, and
            // the style comes before the rectangle instead of after it.
            control.style = Style(kChild);
            Comma();
            Rectangle(control);
        } else if (keyword == "ICON") {
            // The icon's resource id stands where a control's text would.
            control.className = "Static";
            // Taken as a number, so the icon has to be named by a numeric id or a #define of one,
            // not by a quoted name.
            control.iconId = Number();
            Comma();
            control.id = Number();
            Comma();
            control.x = Number();
            Comma();
            control.y = Number();
            control.style = kChild | SS_ICON;
            if (Accept(",")) {
                control.cx = Number();
                Comma();
                control.cy = Number();
                if (Accept(",")) {
                    control.style = Style(kChild | SS_ICON);
                }
            }
        } else if (const auto kind = kKinds.find(keyword); kind != kKinds.end()) {
            control.className = kind->second.className;
            if (kind->second.hasText) {
                control.text = String();
                Comma();
            }
            control.id = Number();
            Comma();
            Rectangle(control);
            // For a PUSHBUTTON without a style this gives 0x50000000 | WS_TABSTOP = 0x50010000.
            control.style = kChild | kind->second.defaultStyle;
            if (Accept(",")) {
                // A written style starts from the base, not from the default: a PUSHBUTTON with
                // only WS_DISABLED gets 0x58000000 and no longer has WS_TABSTOP, which the script
                // must then name itself.
                control.style = Style(kChild | kind->second.baseStyle);
            }
        } else {
            Fail("unknown control " + keyword);
        }
        // Table() writes the class as an enumerator of CONTROL_CLASS, so the spelling must match
        // exactly, capitals included. Only CONTROL can bring in another name; failing here gives a
        // line of the script instead of a compile error in the generated file.
        if (control.className != "Button" && control.className != "Static" &&
            control.className != "ComboBox") {
            Fail("control class " + control.className + " is not one the platform offers");
        }
        return control;
    }

    void VersionNumbers(long (&numbers)[4]) {
        for (int i = 0; i < 4; ++i) {
            if (i > 0) {
                Comma();
            }
            numbers[i] = Number();
        }
    }

    void VersionInfo() {
        Version version;
        while (!IsName("BEGIN") && !IsPunctuation("{")) {
            const std::string option = Name();
            if (option == "FILEVERSION") {
                VersionNumbers(version.fileVersion);
            } else if (option == "PRODUCTVERSION") {
                VersionNumbers(version.productVersion);
            } else {
                // The other fixed fields are read so that the parse stays in step, and their
                // values are dropped.
                Number();  // FILEFLAGSMASK, FILEFLAGS, FILEOS, FILETYPE, FILESUBTYPE
            }
        }
        VersionBlock(version);
        m_resources.version = version;
    }

    // BEGIN BLOCK "StringFileInfo" BEGIN BLOCK "lang+codepage" BEGIN VALUE ... END END
    // BLOCK "VarFileInfo" BEGIN VALUE "Translation", lang, codepage END END
    void VersionBlock(Version& version) {
        Begin();
        while (!AtEnd()) {
            const std::string keyword = Name();
            if (keyword == "BLOCK") {
                const std::string name = String();
                // An eight-character block name is taken as two hexadecimal numbers of four
                // digits: "040904b0" gives language 0x0409 (1033) and code page 0x04B0 (1200). The
                // names StringFileInfo and VarFileInfo are longer and are only descended into.
                if (name.size() == 8 && name != "StringFileInfo") {
                    version.language = std::stol(name.substr(0, 4), nullptr, 16);
                    version.codePage = std::stol(name.substr(4), nullptr, 16);
                }
                VersionBlock(version);
            } else if (keyword == "VALUE") {
                const std::string key = String();
                Comma();
                if (key == "Translation") {
                    version.language = Number();
                    Comma();
                    version.codePage = Number();
                } else {
                    version.strings.emplace_back(key, String());
                }
            } else {
                Fail("BLOCK or VALUE was expected");
            }
        }
    }

    fs::path m_script;
    std::vector<fs::path> m_includeFolders;
    // Numbers by name: the system's names first, then each numeric #define as it is met. String
    // #defines are kept apart in m_stringNames, since Term() looks only here and String() only
    // there.
    std::map<std::string, long> m_names;
    std::map<std::string, std::string> m_stringNames;
    std::vector<Token> m_tokens;
    std::size_t m_at = 0;
    Resources m_resources;
};

// ---- The table ------------------------------------------------------------------------------

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Builds the generated source as one string. The arrays of icons and of dialog items come first
// because the rows of kIcons and kDialogs refer to them by name. Those names are made from the
// resource ids, so two icons or two dialogs with the same id would define the same array twice.
std::string Table(const Resources& resources, const std::string& scriptName) {
    std::ostringstream out;
    out << "// Made by resource-script from " << scriptName << "; not to be edited.\n"
        << "#include \"Resources.h\"\n\nnamespace {\n\n";
    for (const Icon& icon : resources.icons) {
        const std::string name = "Icon" + std::to_string(icon.id);
        out << "const DWORD k" << name << "Palette[] = {";
        for (std::size_t i = 0; i < icon.palette.size(); ++i) {
            out << (i % 8 == 0 ? "\n    " : " ") << Hex(icon.palette[i]) << ",";
        }
        out << "\n};\nconst BYTE k" << name << "Pixels[] = {";
        for (std::size_t i = 0; i < icon.pixels.size(); ++i) {
            out << (i % 32 == 0 ? "\n    " : " ") << icon.pixels[i] << ",";
        }
        out << "\n};\nconst BYTE k" << name << "Mask[] = {";
        for (std::size_t i = 0; i < icon.mask.size(); ++i) {
            out << (i % 32 == 0 ? "\n    " : " ") << icon.mask[i] << ",";
        }
        out << "\n};\n\n";
    }
    for (const Dialog& dialog : resources.dialogs) {
        // C++ has no arrays of length zero, so a dialog without controls gets no items array; its
        // row in kDialogs says nullptr, 0 instead.
        if (dialog.controls.empty()) {
            continue;
        }
        out << "const DLGITEM_RESOURCE kDialog" << dialog.id << "Items[] = {\n";
        for (const Control& control : dialog.controls) {
            out << "    {CONTROL_CLASS::" << control.className << ", " << control.id << ", "
                << (control.text ? Quoted(*control.text) : "nullptr") << ", " << control.x << ", "
                << control.y << ", " << control.cx << ", " << control.cy << ", "
                << Hex(control.style) << ", " << control.iconId << "},\n";
        }
        out << "};\n\n";
    }
    out << "const DIALOG_RESOURCE kDialogs[] = {\n";
    for (const Dialog& dialog : resources.dialogs) {
        const std::string items = "kDialog" + std::to_string(dialog.id) + "Items";
        out << "    {" << dialog.id << ", " << (dialog.extended ? "true" : "false") << ", "
            << Hex(dialog.style) << ", " << Hex(dialog.exStyle) << ", " << dialog.x << ", "
            << dialog.y << ", " << dialog.cx << ", " << dialog.cy << ", " << Quoted(dialog.caption)
            << ", " << Quoted(dialog.fontName) << ", " << dialog.pointSize << ", " << dialog.weight
            << ", " << dialog.italic << ", " << dialog.charset << ", "
            << (dialog.controls.empty() ? "nullptr, 0"
                                        : items + ", " + std::to_string(dialog.controls.size()))
            << "},\n";
    }
    out << "};\n\nconst STRING_RESOURCE kStrings[] = {\n";
    for (const auto& [id, text] : resources.strings) {
        out << "    {" << id << ", " << Quoted(text) << "},\n";
    }
    out << "};\n\nconst ICON_RESOURCE kIcons[] = {\n";
    for (const Icon& icon : resources.icons) {
        const std::string name = "kIcon" + std::to_string(icon.id);
        out << "    {" << icon.id << ", " << icon.width << ", " << icon.height << ", "
            << icon.bitsPerPixel << ", " << name << "Palette, " << name << "Pixels, " << name
            << "Mask},\n";
    }
    out << "};\n\n";
    const Version version = resources.version.value_or(Version{});
    out << "const VERSION_STRING kVersionStrings[] = {\n";
    for (const auto& [key, value] : version.strings) {
        out << "    {" << Quoted(key) << ", " << Quoted(value) << "},\n";
    }
    out << "};\n\nconst VERSION_RESOURCE kVersion = {\n    {";
    for (int i = 0; i < 4; ++i) {
        out << (i ? ", " : "") << version.fileVersion[i];
    }
    out << "},\n    {";
    for (int i = 0; i < 4; ++i) {
        out << (i ? ", " : "") << version.productVersion[i];
    }
    out << "},\n    " << version.language << ",\n    " << version.codePage << ",\n"
        << "    kVersionStrings,\n    " << version.strings.size() << ",\n};\n\n"
        << "}  // namespace\n\n"
        << "const RESOURCE_TABLE g_resourceTable = {\n"
        << "    kDialogs, sizeof kDialogs / sizeof kDialogs[0],\n"
        << "    kStrings, sizeof kStrings / sizeof kStrings[0],\n"
        << "    kIcons,   sizeof kIcons / sizeof kIcons[0],\n"
        << "    &kVersion,\n};\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: resource-script SCRIPT OUTPUT.cpp [INCLUDE_FOLDER...]\n");
        return 2;
    }
    try {
        const Resources resources =
            Parser(argv[1], std::vector<fs::path>(argv + 3, argv + argc)).Parse();
        // The table's string and icon arrays are written without a test for being empty, and an
        // empty initializer for an array of unknown size does not compile, so the lack is reported
        // here in terms of the script.
        if (resources.strings.empty() || resources.icons.empty() || !resources.version) {
            throw ScriptError(std::string(argv[1]) +
                              ": the table needs a string table, an icon and a version block");
        }
        const std::string table = Table(resources, fs::path(argv[1]).filename().string());
        // Written beside and renamed, so that an interrupted build leaves no half table.
        const std::string temporary = std::string(argv[2]) + ".new";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << table;
            // Output is buffered, so a full disk may only show when it is flushed; testing here
            // keeps a short file from being renamed over the good one.
            if (!out.flush()) {
                throw ScriptError("cannot write " + temporary);
            }
        }
        // The block above has closed the stream by now, which Windows requires before a file can
        // be renamed. The temporary file lies in the output's own folder, so the rename stays on
        // one volume and replaces the old table in one step. After any error before this line the
        // old table is still there.
        fs::rename(temporary, argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "resource-script: %s\n", e.what());
        return 1;
    }
    return 0;
}
