// The graphics part of a machine file: GUIDs in their registry form, and files that do not
// match the format, each refused with the place and what was expected there.
#include <gtest/gtest.h>

#include "SimGraphics.h"
#include "SimMachine.h"

namespace {

using platform::sim::MachineFile;
using platform::sim::MachineFileError;
using platform::sim::ParseGuid;
using platform::sim::ReadSimGraphics;

TEST(ParseGuid, ReadsTheRegistryFormInMemoryLayout) {
    const auto guid = ParseGuid("{F5049E78-4861-11d2-A407-00A0C90629A8}");
    ASSERT_TRUE(guid.has_value());
    // The first three groups of a GUID are stored as little-endian integers, so their bytes come
    // out reversed: F5049E78 becomes 78 9E 04 F5, 4861 becomes 61 48 and 11d2 becomes D2 11. The
    // last two groups keep their written order. The lower-case d also shows that hex digits of
    // either case are read.
    const BYTE expected[16] = {0x78, 0x9E, 0x04, 0xF5, 0x61, 0x48, 0xD2, 0x11,
                               0xA4, 0x07, 0x00, 0xA0, 0xC9, 0x06, 0x29, 0xA8};
    EXPECT_EQ(std::memcmp(&*guid, expected, 16), 0);
}

TEST(ParseGuid, BracesAreOptional) {
    const auto braced = ParseGuid("{F5049E78-4861-11D2-A407-00A0C90629A8}");
    const auto bare = ParseGuid("F5049E78-4861-11D2-A407-00A0C90629A8");
    ASSERT_TRUE(braced.has_value() && bare.has_value());
    EXPECT_TRUE(IsEqualGUID(*braced, *bare));
}

// In order: a brace never closed, a last group one digit short, the last hyphen two digits late
// with the total digit count still right, a letter that is not a hex digit, a brace closed by a
// square bracket, and an empty text. Refusal is an empty optional, not an exception.
TEST(ParseGuid, RefusesOtherForms) {
    for (const char* text :
         {"{F5049E78-4861-11D2-A407-00A0C90629A8", "{F5049E78-4861-11D2-A407-00A0C90629A}",
          "{F5049E78-4861-11D2-A40700-A0C90629A8}", "{G5049E78-4861-11D2-A407-00A0C90629A8}",
          "{F5049E78-4861-11D2-A407-00A0C90629A8]", ""}) {
        EXPECT_FALSE(ParseGuid(text).has_value()) << text;
    }
}

struct BadFile {
    const char* graphics;  // the "graphics" part
    // Starts with the JSON pointer to the fault, array positions counted from 0, so
    // /graphics/drivers/1 is the second driver.
    const char* error;     // what the message says after the file name
};

class RefusedGraphicsPart : public testing::TestWithParam<BadFile> {};

// Read from a whole document and as the file is parsed (devices one by one), the same fault
// gives the same message.
TEST_P(RefusedGraphicsPart, NamesTheFileThePlaceAndWhatWasExpected) {
    const std::string text = std::string("{\"graphics\":") + GetParam().graphics + "}";
    // This parse is outside the try blocks, so the part under test must be well-formed JSON and
    // wrong only in its content; a syntax error would end the test with the JSON library's own
    // exception.
    const MachineFile file{"m.json", nlohmann::json::parse(text)};
    try {
        ReadSimGraphics(file);
        // FAIL returns from the test, so the second reader is tried only after the first has
        // refused the part.
        FAIL() << "accepted " << GetParam().graphics;
    } catch (const MachineFileError& error) {
        EXPECT_EQ(std::string(error.what()), std::string("m.json: at ") + GetParam().error);
    }
    try {
        // Takes the raw text rather than the parsed document, so the place in the message has to
        // be tracked while parsing.
        platform::sim::ParseSimMachine(text, "m.json");
        FAIL() << "accepted as parsed " << GetParam().graphics;
    } catch (const MachineFileError& error) {
        EXPECT_EQ(std::string(error.what()), std::string("m.json: at ") + GetParam().error);
    }
}

// Neighbouring string literals join at compile time, which lets BadFile hold plain pointers. The
// members follow a comma, so they must not be empty or start with one; the driver made is always
// /graphics/drivers/0.
#define DRIVER(members) "{\"drivers\": [{\"description\": \"D\", " members "}]}"
#define DEVICE(members) DRIVER("\"modes\": [], \"devices\": [{\"name\": \"HAL\", " members "}]")
#define GUID_1 "\"guid\": \"{00000001-0000-0000-0000-000000000000}\""

// Each file has a single fault and is otherwise complete, so the expected message does not depend
// on the order of the checks. The unknown member "colour", for example, comes with both "modes"
// and "devices", because leaving one out would be a second fault. A missing member is reported at
// the path it would have had.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedGraphicsPart,
    testing::Values(
        BadFile{"[]", "/graphics: expected an object"},
        BadFile{DRIVER("\"modes\": [], \"devices\": [], \"colour\": 1"),
                "/graphics/drivers/0/colour: expected one of the members \"guid\", \"display\", "
                "\"description\", \"name\", \"videoMemory\", \"modes\", \"devices\", \"fail\""},
        BadFile{DRIVER(GUID_1 ", \"display\": \"secondary\", \"modes\": [], \"devices\": []"),
                "/graphics/drivers/0/display: expected one of \"attached\", \"detached\", "
                "\"none\""},
        BadFile{DRIVER("\"display\": \"none\", \"modes\": [], \"devices\": []"),
                "/graphics/drivers/0/display: expected a driver with a \"guid\": the primary "
                "display driver is always a display"},
        BadFile{DRIVER("\"modes\": []"),
                "/graphics/drivers/0/devices: expected a member \"devices\""},
        BadFile{
            DRIVER("\"modes\": [{\"width\": 640, \"height\": 480, \"bits\": 64}], \"devices\": []"),
            "/graphics/drivers/0/modes/0/bits: expected a whole number from 1 to 32"},
        BadFile{DRIVER("\"guid\": \"{1-2-3}\", \"modes\": [], \"devices\": []"),
                "/graphics/drivers/0/guid: expected a GUID such as "
                "\"{6F1D2B61-D5A0-11CF-BFC7-444553540000}\""},
        BadFile{DEVICE(GUID_1 ", \"renderDepths\": [15]"),
                "/graphics/drivers/0/devices/0/renderDepths/0: expected a render depth of 8, 16, "
                "24 or 32"},
        BadFile{DEVICE(GUID_1 ", \"renderDepths\": [], \"fail\": {\"CreateSurface\": true}"),
                "/graphics/drivers/0/devices/0/fail/CreateSurface: expected one of the steps "
                "\"CreateDevice\""},
        BadFile{DRIVER("\"modes\": [], \"devices\": [], \"fail\": {\"QueryInterface\": [0]}"),
                "/graphics/drivers/0/fail/QueryInterface/0: expected a whole number from 1 to "
                "1000000"},
        BadFile{DRIVER("\"modes\": [], \"devices\": [], \"fail\": {\"QueryInterface\": 2}"),
                "/graphics/drivers/0/fail/QueryInterface: expected true, false or a list of "
                "attempt numbers (1 is the first attempt)"},
        BadFile{"{\"drivers\": [{\"description\": \"A\", \"modes\": [], \"devices\": []},"
                " {\"description\": \"B\", \"modes\": [], \"devices\": []}]}",
                "/graphics/drivers/1: expected a \"guid\": only one driver, the primary display "
                "driver, has none"}));

}  // namespace
