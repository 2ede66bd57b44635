// Reading a machine file: whatever the bytes, and whatever the path names, the file is read
// whole or refused with one line that names the file and the place in it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "CodePage.h"
#include "MachineFile.h"
#include "RegularFile.h"
#include "Script.h"
#include "SimGraphics.h"
#include "SimInput.h"
#include "SimMachine.h"
#include "TempFolder.h"

namespace {

using platform::sim::MachineFile;
using platform::sim::MachineFileError;
using platform::sim::ParseMachineFile;
using platform::sim::Place;

// Reads every part the way the program does at start.
void ReadMachine(const std::string& text) {
    // The returned machine is dropped, since these cases care only whether parsing throws. The
    // second argument is the file name that the messages start with; nothing is opened on disk.
    platform::sim::ParseSimMachine(text, "m.json");
}

// Turns the outcome into one string, so that a text accepted by mistake shows up as "(accepted)"
// in a failed comparison. Only MachineFileError counts as a refusal: any other exception leaves
// the function and fails the test.
std::string Refusal(const std::string& text) {
    try {
        ReadMachine(text);
    } catch (const MachineFileError& error) {
        return error.what();
    }
    return "(accepted)";
}

// One text to refuse. The message starts either with ":line:column:" for broken JSON or with ":
// at" and a JSON pointer for valid JSON with wrong content.
struct RefusedText {
    std::string name;
    std::string text;
    std::string message;  // after "m.json"
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusedText. Without it a failure would print the struct as raw bytes.
void PrintTo(const RefusedText& c, std::ostream* out) {
    *out << c.name;
}

class RefusedMachineText : public testing::TestWithParam<RefusedText> {};

// The whole message is compared, so a change of wording, position or quoting in the reader must be
// repeated in the cases.
TEST_P(RefusedMachineText, SaysWhereInOneLine) {
    EXPECT_EQ(Refusal(GetParam().text), "m.json" + GetParam().message);
}

// A macro, not a constant, so that the compiler can join it to the string literals beside it. The
// object is left open after the guid: the user adds at least a name and the closing brace.
#define KEYBOARD R"({"type": "keyboard", "guid": "6F1D2B61-D5A0-11CF-BFC7-444553540000", )"

// Lines and columns count from 1 and, for a number, give its first character: in {"description":
// 1e400} the digit 1 is character 17. The quoted token is cut at 40 bytes. An opening quote and 35
// letters make 36, and the 8 bytes of <U+000A> would make 44, so the line break is dropped whole
// and "..." follows; after "first" it fits. In pointers a slash in a key becomes ~1 and a tilde
// ~0, so a/b~ reads a~1b~0. The code page case expects CP1252 to be in force without selecting it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedMachineText,
    testing::Values(
        RefusedText{"NumberPastADouble", R"({"description": 1e400})",
                    ":1:17: not valid JSON: number overflow parsing '1e400'"},
        RefusedText{
            "IntegerOf400Digits", "{\n  \"description\": " + std::string(400, '9') + "}",
            ":2:18: not valid JSON: number overflow parsing '" + std::string(40, '9') + "...'"},
        RefusedText{"NegativeOverflowInAMode",
                    "{\"graphics\": {\"drivers\": [{\"description\": \"D\", \"devices\": [],\n"
                    "  \"modes\": [{\"width\": -6e3336, \"height\": 1, \"bits\": 1}]}]}}",
                    ":2:23: not valid JSON: number overflow parsing '-6e3336'"},
        RefusedText{"SyntaxError", R"({"graphics": })",
                    ":1:14: not valid JSON: syntax error while parsing value - unexpected '}'; "
                    "expected '[', '{', or a literal"},
        RefusedText{"LineBreakInAString", "{\"description\": \"first\nsecond\"}",
                    ":1:23: not valid JSON: syntax error while parsing value - invalid string: "
                    "control character U+000A (LF) must be escaped to \\u000A or \\n; last read: "
                    "'\"first<U+000A>'"},
        RefusedText{"LineBreakFarIntoAString",
                    "{\"description\": \"" + std::string(35, 'a') + "\n\"}",
                    ":1:53: not valid JSON: syntax error while parsing value - invalid string: "
                    "control character U+000A (LF) must be escaped to \\u000A or \\n; last read: "
                    "'\"" +
                        std::string(35, 'a') + "...'"},
        RefusedText{"PartGivenTwice", R"({"graphics": {"drivers": []}, "graphics": {}})",
                    ": at /graphics: expected each member once in an object"},
        RefusedText{"DeviceNameGivenTwice",
                    R"({"graphics": {"drivers": [{"description": "D", "modes": [], "devices": [)"
                    R"({"name": "A", "guid": "00000001-0000-0000-0000-000000000000",)"
                    R"( "renderDepths": [16], "name": "B"}]}]}})",
                    ": at /graphics/drivers/0/devices/0/name: expected each member once in an "
                    "object"},
        RefusedText{"FailingStepGivenTwice",
                    R"({"input": {"devices": [)" KEYBOARD R"("name": "K"}, )" KEYBOARD
                    R"("name": "L", "fail": {"Acquire": true, "Acquire": false}}]}})",
                    ": at /input/devices/1/fail/Acquire: expected each member once in an object"},
        RefusedText{"NameGivenTwiceInANote", R"({"description": {"a/b~": 1, "a/b~": 2}})",
                    ": at /description/a~1b~0: expected each member once in an object"},
        RefusedText{"NotAnObject", "[]",
                    ": at the top level: expected an object with the parts \"graphics\" and "
                    "\"input\""},
        RefusedText{"UnknownMemberWithASlash", R"({"graphics": {"drivers": [], "a/b~": 1}})",
                    ": at /graphics/a~1b~0: expected one of the members \"drivers\""},
        RefusedText{"MissingMemberInAnArray",
                    R"({"graphics": {"drivers": [{"description": "D", "modes": [], "devices": [)"
                    R"({"name": "A", "guid": "00000001-0000-0000-0000-000000000000"}]}]}})",
                    ": at /graphics/drivers/0/devices/0/renderDepths: expected a member "
                    "\"renderDepths\""},
        RefusedText{"InputNameOutsideTheCodePage",
                    R"({"input": {"devices": [)" KEYBOARD R"("name": "Pad \u0101"}]}})",
                    ": at /input/devices/0/name: expected a text that the code page CP1252 can "
                    "show"}),
    [](const auto& test) { return test.param.name; });

// An unclosed string can run to the end of a large file: the message quotes its start only,
// cut before a character that would not fit whole.
TEST(MachineFileText, QuotesTheStartOfAnUnclosedString) {
    // Two-byte characters make a cut at a fixed byte count able to fall inside one.
    std::string accented;
    for (int i = 0; i < 100000; ++i) {
        accented += "\xC3\xA9";  // é, two bytes
    }
    // Columns count bytes: 17 for the text up to the opening quote, then 200000 for the accented
    // letters, so the end of input is column 200018.
    const std::string message = Refusal("{\"description\": \"" + accented);
    std::string start;
    // The opening quote and 19 letters take 1 + 38 = 39 bytes; a twentieth would end at 41, past
    // the limit of 40.
    for (int i = 0; i < 19; ++i) {
        start += "\xC3\xA9";
    }
    EXPECT_EQ(message,
              "m.json:1:200018: not valid JSON: syntax error while parsing value - "
              "invalid string: missing closing quote; last read: '\"" +
                  start + "...'");
}

TEST(MachineFileText, InputNamesReachTheProgramInTheCodePage) {
    // The selection outlives this call and is not passed to the reader, which picks it up by
    // itself. It has to come before ReadInputPart, where the product name is converted.
    ASSERT_TRUE(platform::CodePage::Select("1252", nullptr));
    const MachineFile file = ParseMachineFile(
        R"({"input": {"devices": [)" KEYBOARD R"("name": "Manette \u00e9 Pad"}]}})", "m.json");
    const auto machine = platform::sim::ReadInputPart(file);
    ASSERT_EQ(machine.devices.size(), 1u);
    EXPECT_EQ(machine.devices[0].description.productName, "Manette \xE9 Pad");
    // With no "id" member the id is taken from the name, and it stays in UTF-8 while the product
    // name is converted.
    EXPECT_EQ(machine.devices[0].id, "Manette \xC3\xA9 Pad");  // as a script names it
}

// Texts go through one converter kept from text to text: a text far longer than the others,
// or a change of code page, does not change what the next text becomes.
TEST(MachineFileText, EachNameReachesTheProgramInTheCodePageOfTheMoment) {
    // Six characters of JSON escape per letter, which end up as one byte each in CP1252.
    std::string longName;
    for (int i = 0; i < 40000; ++i) {
        longName += "\\u00e9";
    }
    ASSERT_TRUE(platform::CodePage::Select("1252", nullptr));
    const MachineFile file = ParseMachineFile(
        R"({"input": {"devices": [)" KEYBOARD R"("name": ")" + longName +
            R"("}, {"type": "keyboard", "guid": "00000002-0000-0000-0000-000000000000", )"
            R"("name": "\u00e9"}]}})",
        "m.json");
    const auto machine = platform::sim::ReadInputPart(file);
    ASSERT_EQ(machine.devices.size(), 2u);
    EXPECT_EQ(machine.devices[0].description.productName, std::string(40000, '\xE9'));
    // Exactly one byte must come out: anything left over from the 40000 bytes before it would make
    // this text longer.
    EXPECT_EQ(machine.devices[1].description.productName, "\xE9");

    ASSERT_TRUE(platform::CodePage::Select("1251", nullptr));
    const MachineFile cyrillic =
        ParseMachineFile(R"({"input": {"devices": [)" KEYBOARD R"("name": "\u0416"}]}})", "m.json");
    const auto converted = platform::sim::ReadInputPart(cyrillic);
    // Puts CP1252 back before the checks below, because a failing ASSERT leaves the test at once
    // and would hand CP1251 on to the tests that follow in the same process.
    ASSERT_TRUE(platform::CodePage::Select("1252", nullptr));
    ASSERT_EQ(converted.devices.size(), 1u);
    EXPECT_EQ(converted.devices[0].description.productName, "\xC6");  // Zhe in CP1251
}

// ---- Place: where a value is, as a JSON pointer made only for a message.

TEST(Place, NamesTheValueAsAJsonPointer) {
    // Each step is a named variable because a Place refers to its parent and key instead of owning
    // them; the whole chain has to outlive the checks.
    const Place top;
    const Place graphics = top / "graphics";
    const Place drivers = graphics / "drivers";
    const Place driver = drivers / std::size_t{3};
    // A named string for the same reason: the Place made from it refers to this text.
    const std::string oddKey = "a/b~c";
    const Place odd = driver / oddKey;
    // An empty key is a real member name, so its pointer is "/", different from the empty pointer
    // of the top level. An index below it gives "//0".
    const Place empty = top / "";
    const Place underEmpty = empty / std::size_t{0};
    const Place copy = odd;  // a copy names the same place
    const struct {
        const Place& place;
        std::string pointer;
        std::string text;
    } cases[] = {
        {top, "", "the top level"},
        {graphics, "/graphics", "/graphics"},
        {driver, "/graphics/drivers/3", "/graphics/drivers/3"},
        {odd, "/graphics/drivers/3/a~1b~0c", "/graphics/drivers/3/a~1b~0c"},
        {empty, "/", "/"},
        {underEmpty, "//0", "//0"},
        {copy, "/graphics/drivers/3/a~1b~0c", "/graphics/drivers/3/a~1b~0c"},
    };
    for (const auto& c : cases) {
        // The two texts differ for the top level alone, where the empty pointer would leave a
        // message with no place in it.
        EXPECT_EQ(c.place.ToPointer(), c.pointer);
        EXPECT_EQ(c.place.ToString(), c.text);
    }
}

// A child refers to its parent and its key: one made from a temporary Place, or with a key in
// a temporary string, would dangle, so neither compiles.
template <typename Parent, typename Step>
concept MakesAChild = requires(Parent&& parent, Step&& step) {
    // Forwarding keeps the value category of the template arguments: const Place& is tried as a
    // named object, plain Place as a temporary.
    std::forward<Parent>(parent) / std::forward<Step>(step);
};
static_assert(MakesAChild<const Place&, const char*>);
static_assert(MakesAChild<const Place&, const std::string&>);
// An index may be a temporary, as std::size_t{3} is in the test above.
static_assert(MakesAChild<const Place&, std::size_t>);
static_assert(!MakesAChild<Place, const char*>);
static_assert(!MakesAChild<Place, const std::string&>);
static_assert(!MakesAChild<Place, std::size_t>);
// Const temporaries need their own check: they cannot bind to a Place&& overload but do bind to
// const Place&, so refusing plain temporaries would not be enough.
static_assert(!MakesAChild<const Place, std::size_t>);
static_assert(!MakesAChild<const Place&, std::string>);
static_assert(!MakesAChild<const Place&, const std::string>);

// Many devices: a GUID or id given twice is still found, however far apart.
TEST(MachineFileText, FindsARepeatAmongManyDevices) {
    // Comparing each pair of this many devices would take about 200 million comparisons.
    constexpr int kDevices = 20000;
    const auto guid = [](int i) {
        char text[40];
        // Eight hex digits of the index and the fixed rest make 36 characters, which with the
        // closing zero fit the 40 bytes.
        std::snprintf(text, sizeof text, "%08X-0000-0000-0000-000000000000", i);
        return std::string(text);
    };
    std::string input = R"({"input": {"devices": [)";
    std::string graphics = R"({"graphics": {"drivers": [{"description": "D", "modes": [], )"
                           R"("devices": [)";
    for (int i = 0; i < kDevices; ++i) {
        // Device 19999 gets the GUID of device 7, 00000007-…, while its name stays its own, so the
        // GUID is the one repeated value.
        const int n = i == kDevices - 1 ? 7 : i;  // the last repeats the eighth
        input += R"({"type": "joystick", "guid": ")" + guid(n) + R"(", "name": "P)" +
                 std::to_string(i) + "\"},";
        graphics += R"({"name": "HAL", "guid": ")" + guid(n) + R"(", "renderDepths": [16]},)";
    }
    // Overwrites the comma left after the last device, which JSON would not allow, with the end of
    // the list.
    input.back() = ']';
    graphics.back() = ']';
    // The place is that of the later device of the two, not of the one it repeats.
    EXPECT_EQ(Refusal(input + "}}"),
              "m.json: at /input/devices/" + std::to_string(kDevices - 1) +
                  "/guid: expected an instance GUID that no other device has");
    EXPECT_EQ(Refusal(graphics + "}]}}"),
              "m.json: at /graphics/drivers/0/devices/" + std::to_string(kDevices - 1) +
                  "/guid: expected a GUID that no other device of this driver has");
}

// ---- What the path names: the readers of machine files and scripts take only regular files
// of a sane size, and never wait for one.

class PathsThatAreNotFiles : public testing::Test {
protected:
    // What each reader says about `path`.
    static void ExpectRefused(const std::string& path, const std::string& why) {
        try {
            platform::sim::LoadMachineFile(path);
            // A non-fatal failure, so the script reader below is still tried when the machine file
            // reader wrongly succeeds.
            ADD_FAILURE() << "read the machine file " << path;
        } catch (const MachineFileError& error) {
            EXPECT_EQ(std::string(error.what()), path + ": cannot read the machine file: " + why);
        }
        try {
            platform::headless::ReadScript(path);
            ADD_FAILURE() << "read the script " << path;
        } catch (const platform::headless::ScriptError& error) {
            // The two readers share the reason but word the start differently: here the path comes
            // after the text, above it comes first.
            EXPECT_EQ(std::string(error.what()), "cannot read the script " + path + ": " + why);
        }
    }

    // Must stay declared before m_folder, whose initializer uses it: members are initialized in
    // the order of their declaration.
    TempFolder m_tempFolder{"config-paths"};
    std::string m_folder = m_tempFolder.Path().string();
};

TEST_F(PathsThatAreNotFiles, AreRefusedWithoutWaiting) {
    const std::string pipe = m_folder + "/pipe";
    // Opening a pipe for reading blocks until some process opens it for writing, and nobody does
    // here: a reader that simply opened the path would hang the test.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ExpectRefused(pipe, "it is a pipe, not a regular file");
    ExpectRefused(m_folder, "it is a folder, not a file");
    // Reading this device never reaches an end, so a reader that went by the end of the data would
    // not return.
    ExpectRefused("/dev/zero", "it is a device, not a regular file");
    ExpectRefused(m_folder + "/missing", "No such file or directory");
}

TEST_F(PathsThatAreNotFiles, AFileOverTheLimitIsRefusedUnread) {
    const std::string huge = m_folder + "/huge.json";
    const int fd = open(huge.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // A sparse file: no disk space, but its size is one byte over the limit.
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(platform::kMaxRunFileSize + 1)), 0);
    close(fd);
    // 256 × 1048576 = 268435456, and the file is one byte longer. The message gives the actual
    // size, and this text also ties kMaxRunFileSize to 256 MiB.
    ExpectRefused(huge, "it is larger than 256 MiB (268435457 bytes)");
}

}  // namespace
