// Every value of a machine file that its format does not allow is refused, in every part, with
// the place of the value and what belongs there: a fraction where a whole number belongs, a
// number out of its range, a value of the wrong type.
#include <gtest/gtest.h>

#include <string>

#include "MachineFile.h"
#include "SimMachine.h"

namespace {

using platform::sim::MachineFileError;

// Gives the message of the refusal, or "(accepted)" when the value passes, which no expected
// message equals. Being in an unnamed namespace, it does not clash with a function of the same
// name in another test.
std::string Refusal(const std::string& text) {
    try {
        platform::sim::ParseSimMachine(text, "m.json");
    } catch (const MachineFileError& error) {
        return error.what();
    }
    return "(accepted)";
}

// A document holding one value of each kind, given by all of its members; the k… members are
// those of a valid value, to which a case adds the one under test.
std::string Mode(const std::string& members) {
    // The device list is present and empty, so that the mode is the one thing left to object to.
    return R"({"graphics": {"drivers": [{"description": "D", "devices": [], "modes": [{)" +
           members + "}]}]}}";
}
// Takes the members of the sole driver, so the place of a bad value starts with
// /graphics/drivers/0.
std::string Driver(const std::string& members) {
    return R"({"graphics": {"drivers": [{)" + members + "}]}}";
}
// Supplies the rest of a valid driver around one device; the caller's members land inside that
// device.
std::string Device3D(const std::string& members) {
    return Driver(R"("description": "D", "modes": [], "devices": [{)" + members + "}]");
}
// Takes the members of the input part itself, so that a case can put "fail" beside "devices".
std::string Input(const std::string& members) {
    return R"({"input": {)" + members + "}}";
}
std::string InputDevice(const std::string& members) {
    return Input(R"("devices": [{)" + members + "}]");
}
// Leaves out "bits" on purpose: the cases add it with a wrong value, and BitsMissing uses this
// text as it stands.
const std::string kSize = R"("width": 640, "height": 480)";
// Complete by itself, with both lists empty. Cases append further members, so their text starts
// with a comma.
const std::string kDriver = R"("description": "D", "modes": [], "devices": [])";
// Still without "renderDepths", which a device must have: each case that uses this adds the list,
// either wrong itself or right beside another wrong member.
const std::string kHal = R"("name": "HAL", "guid": "84E63DE0-46AA-11CF-816F-0000C020156E")";
const std::string kKeyboard =
    R"("type": "keyboard", "guid": "6F1D2B61-D5A0-11CF-BFC7-444553540000", "name": "K")";
// The joystick is there beside the keyboard because the subtype names a device may use depend on
// its type.
const std::string kPad =
    R"("type": "joystick", "guid": "C0FFEE01-7A3B-11D4-8001-444553540000", "name": "P")";

// These places end in a slash so that a case can append the member's name. A case about the
// element itself, such as ModeNotAnObject, spells its place out, since a pointer to an element has
// no slash at its end.
const std::string kModeAt = "/graphics/drivers/0/modes/0/";
const std::string kDriverAt = "/graphics/drivers/0/";
const std::string kDeviceAt = "/graphics/drivers/0/devices/0/";
const std::string kInputAt = "/input/";
const std::string kInputDeviceAt = "/input/devices/0/";

// The texts from here on repeat the reader's wording exactly. Each is what follows "expected" in
// the message, so a range changed in the reader has to be changed here too.
const std::string kBits = "a whole number from 1 to 32";
const std::string kSide = "a whole number from 0 to 65535";
const std::string kByte = "a whole number from 0 to 255";
const std::string kFlag = "true or false";
// For a single number inside a list of attempts; the next text is for a value that is neither a
// flag nor a list.
const std::string kAttempt = "a whole number from 1 to 1000000";
const std::string kAttempts = "true, false or a list of attempt numbers (1 is the first attempt)";
const std::string kRead = "a whole number from 1 to 1000000000";
const std::string kText = "a string";
// The message shows a GUID with braces, but the valid GUIDs in these texts have none: both braces
// may be left out, while a single one is refused.
const std::string kGuid = "a GUID such as \"{6F1D2B61-D5A0-11CF-BFC7-444553540000}\"";
const std::string kDword = "a whole number from 0 to 4294967295";
// Shared by three unrelated values that happen to have the same range: the refresh rate, the
// EnumDevices count and failedReacquires.
const std::string kUpTo1000 = "a whole number from 0 to 1000";
const std::string kButtons = "a whole number from 0 to 32";
const std::string kDisplay = "one of \"attached\", \"detached\", \"none\"";
const std::string kReadError = "one of \"E_PENDING\", \"DIERR_GENERIC\", \"DIERR_NOTACQUIRED\"";

// One document with one wrong value. The place and the expectation are kept apart because the same
// expectation serves many places.
struct RefusedValue {
    std::string name;
    std::string text;
    std::string place;
    // The words after "expected", without the place and without a full stop.
    std::string expected;
};

// Makes GoogleTest show the case by name in its output instead of dumping the bytes of four
// strings.
void PrintTo(const RefusedValue& c, std::ostream* out) {
    *out << c.name;
}

class RefusedMachineValue : public testing::TestWithParam<RefusedValue> {};

TEST_P(RefusedMachineValue, NamesThePlaceAndWhatBelongsThere) {
    // Comparing the whole message also proves that the reader stopped at the value under test and
    // not at some other part of the document.
    EXPECT_EQ(Refusal(GetParam().text),
              "m.json: at " + GetParam().place + ": expected " + GetParam().expected);
}

// Shared by the four instantiations below. GoogleTest wants names of letters, digits and
// underscores, unique within one instantiation; DescriptionANumber can appear under both Driver
// and Direct3DDevice because the instantiation's name is put before it.
const auto kName = [](const auto& test) { return test.param.name; };

// Whole numbers are judged by how they are written: 16.0 and 1.6e1 equal 16 and are still refused.
// The huge values guard against conversion before the range check. 18446744073709551617 is 2^64 +
// 1, which cut to 64 bits would become 1, a valid depth; 18446744073709551615 is 2^64 - 1, which
// would turn into -1 as a signed number. A height of 65536 is one past the range and would become
// 0 in 16 bits. A member that is absent is reported at the place where it would have been.
INSTANTIATE_TEST_SUITE_P(
    DisplayMode, RefusedMachineValue,
    testing::Values(
        RefusedValue{"BitsFraction", Mode(kSize + R"(, "bits": 16.5)"), kModeAt + "bits", kBits},
        RefusedValue{"BitsWholeWrittenAsAFraction", Mode(kSize + R"(, "bits": 16.0)"),
                     kModeAt + "bits", kBits},
        RefusedValue{"BitsWithAnExponent", Mode(kSize + R"(, "bits": 1.6e1)"), kModeAt + "bits",
                     kBits},
        RefusedValue{"BitsZero", Mode(kSize + R"(, "bits": 0)"), kModeAt + "bits", kBits},
        RefusedValue{"BitsAboveRange", Mode(kSize + R"(, "bits": 33)"), kModeAt + "bits", kBits},
        RefusedValue{"BitsNegative", Mode(kSize + R"(, "bits": -16)"), kModeAt + "bits", kBits},
        RefusedValue{"BitsOfTheLargestUnsigned", Mode(kSize + R"(, "bits": 18446744073709551615)"),
                     kModeAt + "bits", kBits},
        RefusedValue{"BitsWrappingToOne", Mode(kSize + R"(, "bits": 18446744073709551617)"),
                     kModeAt + "bits", kBits},
        RefusedValue{"BitsAsText", Mode(kSize + R"(, "bits": "16")"), kModeAt + "bits", kBits},
        RefusedValue{"BitsNull", Mode(kSize + R"(, "bits": null)"), kModeAt + "bits", kBits},
        RefusedValue{"BitsTrue", Mode(kSize + R"(, "bits": true)"), kModeAt + "bits", kBits},
        RefusedValue{"BitsAList", Mode(kSize + R"(, "bits": [16])"), kModeAt + "bits", kBits},
        RefusedValue{"WidthFraction", Mode(R"("width": 640.5, "height": 480, "bits": 16)"),
                     kModeAt + "width", kSide},
        RefusedValue{"WidthNegative", Mode(R"("width": -1, "height": 480, "bits": 16)"),
                     kModeAt + "width", kSide},
        RefusedValue{"HeightAboveRange", Mode(R"("width": 640, "height": 65536, "bits": 16)"),
                     kModeAt + "height", kSide},
        RefusedValue{"RefreshFraction", Mode(kSize + R"(, "bits": 16, "refresh": 59.94)"),
                     kModeAt + "refresh", kUpTo1000},
        RefusedValue{"RefreshAboveRange", Mode(kSize + R"(, "bits": 16, "refresh": 1001)"),
                     kModeAt + "refresh", kUpTo1000},
        RefusedValue{"BitsMissing", Mode(kSize), kModeAt + "bits", "a member \"bits\""},
        RefusedValue{"ModeNotAnObject",
                     Driver(R"("description": "D", "devices": [], "modes": [16])"),
                     "/graphics/drivers/0/modes/0", "an object"}),
    kName);

// A videoMemory of 4294967296 is 2^32, which would become 0 in 32 bits. A guid is checked in two
// steps, first that it is a string and then its form, so 1 and a short text get different
// messages. In "fail", a step takes a flag or a list of attempts, so a bare 2 is refused, and the
// number at the end of the place is the position in the list counted from 0: in [1, 2.5] the bad
// attempt is at CreateSurface/1. An unknown step such as Blt is reported under its own name, with
// the steps that are known.
INSTANTIATE_TEST_SUITE_P(
    Driver, RefusedMachineValue,
    testing::Values(
        RefusedValue{"DriversNotAList", R"({"graphics": {"drivers": {}}})", "/graphics/drivers",
                     "a list of DirectDraw drivers"},
        RefusedValue{"DescriptionANumber",
                     Driver(R"("description": 1, "modes": [], "devices": [])"),
                     kDriverAt + "description", kText},
        RefusedValue{"NameNull", Driver(kDriver + R"(, "name": null)"), kDriverAt + "name", kText},
        RefusedValue{"VideoMemoryFraction", Driver(kDriver + R"(, "videoMemory": 1048576.5)"),
                     kDriverAt + "videoMemory", kDword},
        RefusedValue{"VideoMemoryPastADword", Driver(kDriver + R"(, "videoMemory": 4294967296)"),
                     kDriverAt + "videoMemory", kDword},
        RefusedValue{"VideoMemoryNegative", Driver(kDriver + R"(, "videoMemory": -1)"),
                     kDriverAt + "videoMemory", kDword},
        RefusedValue{"GuidANumber", Driver(kDriver + R"(, "guid": 1)"), kDriverAt + "guid", kText},
        RefusedValue{"GuidTooShort", Driver(kDriver + R"(, "guid": "{6F1D2B61-D5A0-11CF}")"),
                     kDriverAt + "guid", kGuid},
        RefusedValue{"GuidWithOneBrace",
                     Driver(kDriver + R"(, "guid": "{6F1D2B61-D5A0-11CF-BFC7-444553540000")"),
                     kDriverAt + "guid", kGuid},
        RefusedValue{"DisplayUnknown",
                     Driver(kDriver + R"(, "guid": "00000001-0000-0000-0000-000000000000", )"
                                      R"("display": "secondary")"),
                     kDriverAt + "display", kDisplay},
        RefusedValue{"DisplayAFlag",
                     Driver(kDriver + R"(, "guid": "00000001-0000-0000-0000-000000000000", )"
                                      R"("display": true)"),
                     kDriverAt + "display", kDisplay},
        RefusedValue{"ModesNotAList", Driver(R"("description": "D", "devices": [], "modes": {})"),
                     kDriverAt + "modes", "a list of display modes"},
        RefusedValue{"FailNotAnObject", Driver(kDriver + R"(, "fail": [1])"), kDriverAt + "fail",
                     "an object"},
        RefusedValue{"FailingStepANumber", Driver(kDriver + R"(, "fail": {"CreateSurface": 2})"),
                     kDriverAt + "fail/CreateSurface", kAttempts},
        RefusedValue{"FailingAttemptZero", Driver(kDriver + R"(, "fail": {"CreateSurface": [0]})"),
                     kDriverAt + "fail/CreateSurface/0", kAttempt},
        RefusedValue{"FailingAttemptFraction",
                     Driver(kDriver + R"(, "fail": {"CreateSurface": [1, 2.5]})"),
                     kDriverAt + "fail/CreateSurface/1", kAttempt},
        RefusedValue{"FailingStepUnknown", Driver(kDriver + R"(, "fail": {"Blt": true})"),
                     kDriverAt + "fail/Blt",
                     "one of the steps \"DirectDrawCreateEx\", \"QueryInterface\", "
                     "\"SetCooperativeLevel\", \"CreateSurface\""}),
    kName);

// A render depth passes two checks with different messages: 16.5 fails as a whole number from 8 to
// 32, while 12 lies in that range and fails because it is none of the four depths. Flags are not
// converted from other types, so 1, "true" and null are refused alike. Null does not count as
// leaving the member out, even for antialiasSortIndependent, which the other cases omit. The
// failing step CreateDevice belongs to the device and not to the driver, but takes the same flag
// or list of attempts as the driver's steps.
INSTANTIATE_TEST_SUITE_P(
    Direct3DDevice, RefusedMachineValue,
    testing::Values(
        RefusedValue{"RenderDepthFraction", Device3D(kHal + R"(, "renderDepths": [16.5])"),
                     kDeviceAt + "renderDepths/0", "a whole number from 8 to 32"},
        RefusedValue{"RenderDepthNotADepth", Device3D(kHal + R"(, "renderDepths": [16, 12])"),
                     kDeviceAt + "renderDepths/1", "a render depth of 8, 16, 24 or 32"},
        RefusedValue{"RenderDepthsANumber", Device3D(kHal + R"(, "renderDepths": 16)"),
                     kDeviceAt + "renderDepths", "a list of render depths (8, 16, 24 or 32)"},
        RefusedValue{"HardwareRasterizationANumber",
                     Device3D(kHal + R"(, "renderDepths": [16], "hardwareRasterization": 1)"),
                     kDeviceAt + "hardwareRasterization", kFlag},
        RefusedValue{"TransformAndLightingText",
                     Device3D(kHal + R"(, "renderDepths": [16], )"
                                     R"("hardwareTransformAndLighting": "true")"),
                     kDeviceAt + "hardwareTransformAndLighting", kFlag},
        RefusedValue{"AntialiasNull",
                     Device3D(kHal + R"(, "renderDepths": [16], "antialiasSortIndependent": null)"),
                     kDeviceAt + "antialiasSortIndependent", kFlag},
        RefusedValue{"NameAList",
                     Device3D(R"("name": ["HAL"], "guid": "84E63DE0-46AA-11CF-816F-0000C020156E", )"
                              R"("renderDepths": [16])"),
                     kDeviceAt + "name", kText},
        RefusedValue{"DescriptionANumber",
                     Device3D(kHal + R"(, "renderDepths": [16], "description": 7)"),
                     kDeviceAt + "description", kText},
        RefusedValue{"FailingCreateDeviceText",
                     Device3D(kHal + R"(, "renderDepths": [16], "fail": {"CreateDevice": "yes"})"),
                     kDeviceAt + "fail/CreateDevice", kAttempts}),
    kName);

// The forms of "fail" differ by step: DirectInputCreateEx and Acquire take a flag, EnumDevices a
// number up to 1000. A type of 0 passes the byte range and is refused by a second check from 1 to
// 255; 256 would become 0 in a byte. The name "gamepad" is no type, and as a subtype a keyboard
// cannot use it. Reads count from 1, list positions in the place from 0, so the second loss is
// loseInput/1. A loss needs atRead but may omit failedReacquires. Long GUIDs are split between
// adjacent literals, which join without a gap.
INSTANTIATE_TEST_SUITE_P(
    InputDevice, RefusedMachineValue,
    testing::Values(
        RefusedValue{"DevicesNotAList", Input(R"("devices": 2)"), kInputAt + "devices",
                     "a list of devices"},
        RefusedValue{"DirectInputCreateExANumber",
                     Input(R"("devices": [], "fail": {"DirectInputCreateEx": 1})"),
                     kInputAt + "fail/DirectInputCreateEx", kFlag},
        RefusedValue{"EnumDevicesFraction", Input(R"("devices": [], "fail": {"EnumDevices": 1.5})"),
                     kInputAt + "fail/EnumDevices", kUpTo1000},
        RefusedValue{"EnumDevicesText", Input(R"("devices": [], "fail": {"EnumDevices": "2"})"),
                     kInputAt + "fail/EnumDevices", kUpTo1000},
        RefusedValue{"EnumDevicesNegative", Input(R"("devices": [], "fail": {"EnumDevices": -1})"),
                     kInputAt + "fail/EnumDevices", kUpTo1000},
        RefusedValue{"TypeZero",
                     InputDevice(R"("type": 0, "guid": "6F1D2B61-D5A0-11CF-BFC7-)"
                                 R"(444553540000", "name": "K")"),
                     kInputDeviceAt + "type", "a device type from 1 to 255"},
        RefusedValue{"TypeFraction",
                     InputDevice(R"("type": 2.5, "guid": "6F1D2B61-D5A0-11CF-)"
                                 R"(BFC7-444553540000", "name": "K")"),
                     kInputDeviceAt + "type", kByte},
        RefusedValue{"TypeAboveRange",
                     InputDevice(R"("type": 256, "guid": "6F1D2B61-D5A0-11CF-)"
                                 R"(BFC7-444553540000", "name": "K")"),
                     kInputDeviceAt + "type", kByte},
        RefusedValue{"TypeUnknownName",
                     InputDevice(R"("type": "gamepad", "guid": "6F1D2B61-D5A0-11CF-BFC7-)"
                                 R"(444553540000", "name": "K")"),
                     kInputDeviceAt + "type",
                     "one of \"device\", \"mouse\", \"keyboard\", \"joystick\" or a number from 0 "
                     "to 255"},
        RefusedValue{"JoystickSubtypeFraction", InputDevice(kPad + R"(, "subtype": 4.5)"),
                     kInputDeviceAt + "subtype", kByte},
        RefusedValue{"KeyboardSubtypeByJoystickName",
                     InputDevice(kKeyboard + R"(, "subtype": "gamepad")"),
                     kInputDeviceAt + "subtype", kByte},
        RefusedValue{"NameANumber",
                     InputDevice(R"("type": "keyboard", "guid": "6F1D2B61-D5A0-11CF-BFC7-)"
                                 R"(444553540000", "name": 3)"),
                     kInputDeviceAt + "name", kText},
        RefusedValue{"IdANumber", InputDevice(kKeyboard + R"(, "id": 3)"), kInputDeviceAt + "id",
                     kText},
        RefusedValue{"ProductNotAGuid", InputDevice(kKeyboard + R"(, "product": "pad")"),
                     kInputDeviceAt + "product", kGuid},
        RefusedValue{"ButtonsFraction", InputDevice(kPad + R"(, "buttons": 10.5)"),
                     kInputDeviceAt + "buttons", kButtons},
        RefusedValue{"ButtonsAboveRange", InputDevice(kPad + R"(, "buttons": 33)"),
                     kInputDeviceAt + "buttons", kButtons},
        RefusedValue{"ButtonsNegative", InputDevice(kPad + R"(, "buttons": -1)"),
                     kInputDeviceAt + "buttons", kButtons},
        RefusedValue{"FailingAcquireANumber", InputDevice(kPad + R"(, "fail": {"Acquire": 1})"),
                     kInputDeviceAt + "fail/Acquire", kFlag},
        RefusedValue{"LoseInputNotAList", InputDevice(kPad + R"(, "loseInput": {"atRead": 1})"),
                     kInputDeviceAt + "loseInput",
                     "a list of {\"atRead\": n, \"failedReacquires\": n}"},
        RefusedValue{"LossAtReadZero", InputDevice(kPad + R"(, "loseInput": [{"atRead": 0}])"),
                     kInputDeviceAt + "loseInput/0/atRead", kRead},
        RefusedValue{"LossAtReadFraction",
                     InputDevice(kPad + R"(, "loseInput": [{"atRead": 1}, {"atRead": 1.5}])"),
                     kInputDeviceAt + "loseInput/1/atRead", kRead},
        RefusedValue{"LossWithoutRead",
                     InputDevice(kPad + R"(, "loseInput": [{"failedReacquires": 1}])"),
                     kInputDeviceAt + "loseInput/0/atRead", "a member \"atRead\""},
        RefusedValue{
            "FailedReacquiresFraction",
            InputDevice(kPad + R"(, "loseInput": [{"atRead": 1, "failedReacquires": 0.5}])"),
            kInputDeviceAt + "loseInput/0/failedReacquires", kUpTo1000},
        RefusedValue{
            "FailedReacquiresNegative",
            InputDevice(kPad + R"(, "loseInput": [{"atRead": 1, "failedReacquires": -1}])"),
            kInputDeviceAt + "loseInput/0/failedReacquires", kUpTo1000},
        RefusedValue{
            "FailedReadAtFraction",
            InputDevice(kPad + R"(, "failReads": [{"atRead": 2.5, "error": "E_PENDING"}])"),
            kInputDeviceAt + "failReads/0/atRead", kRead},
        RefusedValue{"FailedReadErrorUnknown",
                     InputDevice(kPad + R"(, "failReads": [{"atRead": 2, "error": "E_FAIL"}])"),
                     kInputDeviceAt + "failReads/0/error", kReadError},
        RefusedValue{"FailedReadErrorANumber",
                     InputDevice(kPad + R"(, "failReads": [{"atRead": 2, "error": 10}])"),
                     kInputDeviceAt + "failReads/0/error", kReadError}),
    kName);

}  // namespace
