/*
 * Turns the "input" object of a machine file into a Machine, then plays that Machine as input
 * hardware. SimInputReader checks and collects the devices, and the SimInputHardware constructor
 * gives each one a Live record. A device is known by its index, which is the same in
 * m_machine.devices, m_descriptions and m_live, so those lists must keep equal length and order.
 * Script actions change the Live record; ReadResult counts a read and decides its outcome, and
 * ReadJoystick and ReadKeyboard copy out the current state. Indexes are not range-checked here, so
 * callers must pass one that Devices or FindDevice covers.
 */
#include "SimInput.h"

#include <cctype>
#include <cstdio>
#include <span>
#include <utility>

#include "HeadlessDisplay.h"
#include "KeyTable.h"
#include "WindowManager.h"

namespace platform::sim {
namespace {

constexpr LONG kAxisCentre = 32767;        // the middle of the default axis range 0 to 65535
constexpr DWORD kHatCentred = 0xFFFFFFFF;  // a point-of-view hat that points nowhere

// One word of the machine file or of a script and the number it stands for. Enumerators and
// HRESULTs are stored as DWORD too, so that one table type serves them all, and are cast back
// where they are used.
struct Named {
    const char* name;
    DWORD value;
};

constexpr Named kTypes[] = {{"device", DIDEVTYPE_DEVICE},
                            {"mouse", DIDEVTYPE_MOUSE},
                            {"keyboard", DIDEVTYPE_KEYBOARD},
                            {"joystick", DIDEVTYPE_JOYSTICK}};
constexpr Named kJoystickSubtypes[] = {
    {"unknown", DIDEVTYPEJOYSTICK_UNKNOWN},         {"traditional", DIDEVTYPEJOYSTICK_TRADITIONAL},
    {"flightstick", DIDEVTYPEJOYSTICK_FLIGHTSTICK}, {"gamepad", DIDEVTYPEJOYSTICK_GAMEPAD},
    {"rudder", DIDEVTYPEJOYSTICK_RUDDER},           {"wheel", DIDEVTYPEJOYSTICK_WHEEL},
    {"headtracker", DIDEVTYPEJOYSTICK_HEADTRACKER}};
// These names must match the keys that ReadDevice accepts under "fail": a step added only here
// would be refused there as an unknown key, and one added only there would be accepted and then
// ignored.
constexpr Named kDeviceSteps[] = {
    {"CreateDeviceEx", static_cast<DWORD>(InputStep::CreateDevice)},
    {"SetDataFormat", static_cast<DWORD>(InputStep::SetDataFormat)},
    {"SetCooperativeLevel", static_cast<DWORD>(InputStep::SetCooperativeLevel)},
    {"Acquire", static_cast<DWORD>(InputStep::Acquire)},
    {"GetDeviceInfo", static_cast<DWORD>(InputStep::GetDeviceInfo)}};

// The read failures a machine can make a device report, other than a loss of input.
constexpr Named kReadErrors[] = {{"E_PENDING", static_cast<DWORD>(E_PENDING)},
                                 {"DIERR_GENERIC", static_cast<DWORD>(DIERR_GENERIC)},
                                 {"DIERR_NOTACQUIRED", static_cast<DWORD>(DIERR_NOTACQUIRED)}};

// Joins the names for an error message, each in quotes: the three read errors give "E_PENDING",
// "DIERR_GENERIC", "DIERR_NOTACQUIRED". The separator is left out while the list is still empty,
// so none leads the text.
template <std::size_t N>
std::string NameList(const Named (&names)[N]) {
    std::string list;
    for (const Named& named : names) {
        list += std::string(list.empty() ? "" : ", ") + "\"" + named.name + "\"";
    }
    return list;
}

// A name from the table, or a number from 0 to 255.
template <std::size_t N>
DWORD NameOrByte(const MachineFile& file, const nlohmann::json& value, const Place& place,
                 const Named (&names)[N]) {
    // A string is looked up by exact, case-sensitive match and never falls back to being read as a
    // number, so "4" in quotes is refused while a bare 4 is accepted.
    if (value.is_string()) {
        for (const Named& named : names) {
            if (value.get<std::string>() == named.name) {
                return named.value;
            }
        }
        Reject(file, place, "one of " + NameList(names) + " or a number from 0 to 255");
    }
    return static_cast<DWORD>(Integer(file, value, place, 0, 255));
}

// The cast back to HRESULT restores the value that the table stored as DWORD. An unknown name
// gives nothing, and the caller words the complaint, since both the machine file and the "fail
// read" action use this.
std::optional<HRESULT> ReadErrorNamed(const std::string& name) {
    for (const Named& error : kReadErrors) {
        if (name == error.name) {
            return static_cast<HRESULT>(error.value);
        }
    }
    return std::nullopt;
}

// Each entry of a list member that may be left out, with its place; a member that is not a
// list is refused with `expected`.
template <class ReadEntry>
void ForEachListed(const MachineFile& file, const nlohmann::json& object, const Place& place,
                   const char* key, const std::string& expected, ReadEntry readEntry) {
    // The test must come before the lookup: operator[] on a const JSON object requires that the
    // key exists.
    if (!object.contains(key)) {
        return;
    }
    const nlohmann::json& list = object[key];
    const Place listPlace = place / key;
    if (!list.is_array()) {
        Reject(file, listPlace, expected);
    }
    // Entries are handed over in file order, and the place passed along carries the index, so a
    // complaint can point at the exact entry.
    for (std::size_t i = 0; i < list.size(); ++i) {
        readEntry(list[i], listPlace / i);
    }
}

// The read an input loss or a read failure happens at: 1 is the first.
long long AtRead(const MachineFile& file, const nlohmann::json& entry, const Place& at) {
    // The lower bound is 1 because ReadResult increments its counter before comparing: an entry at
    // read 0 could never match.
    return Integer(file, Member(file, entry, at, "atRead"), at / "atRead", 1, 1'000'000'000);
}

// Reads one device and checks each value as it goes. Optional members that are absent leave the
// defaults of Device in place. Uniqueness of GUID and id is not checked here, since that needs the
// whole list; SimInputReader::Read does it at the end.
SimInputHardware::Device ReadDevice(const MachineFile& file, const nlohmann::json& object,
                                    const Place& place) {
    OnlyKeys(file, object, place,
             {"type", "subtype", "guid", "product", "name", "id", "buttons", "fail", "loseInput",
              "failReads"});
    SimInputHardware::Device device;
    const DWORD type =
        NameOrByte(file, Member(file, object, place, "type"), place / "type", kTypes);
    // The number form lets 0 through NameOrByte, so it is refused separately here.
    if (type == 0) {
        Reject(file, place / "type", "a device type from 1 to 255");
    }
    DWORD subtype = 0;
    if (object.contains("subtype")) {
        // Subtype names exist only for joysticks; for other types the subtype must be a number.
        // The type therefore has to be known before this point. A subtype that is left out stays
        // 0.
        subtype =
            type == DIDEVTYPE_JOYSTICK
                ? NameOrByte(file, object["subtype"], place / "subtype", kJoystickSubtypes)
                : static_cast<DWORD>(Integer(file, object["subtype"], place / "subtype", 0, 255));
    }
    // The type fills the low byte and the subtype the byte above it: type 4 with subtype 2 gives
    // 0x0204. Both were limited to 255, so neither can spill into the other, and GET_DIDEVICE_TYPE
    // gets the type back.
    device.description.devType = type | (subtype << 8);
    device.description.instanceGuid =
        GuidValue(file, Member(file, object, place, "guid"), place / "guid");
    if (object.contains("product")) {
        device.description.productGuid = GuidValue(file, object["product"], place / "product");
    }
    // The name reaches the program in its code page; scripts name the device in UTF-8.
    const nlohmann::json& name = Member(file, object, place, "name");
    device.description.productName = AnsiText(file, name, place / "name");
    // The name serves as id until an explicit "id" replaces it, so two devices of the same name
    // need at least one "id" between them to pass the check for repeats.
    device.id = Text(file, name, place / "name");
    if (object.contains("id")) {
        device.id = Text(file, object["id"], place / "id");
    }
    if (object.contains("buttons")) {
        // 32 is the size of rgbButtons in DIJOYSTATE. SetButton checks an index against this count
        // alone, so a higher limit here would let it write past the array.
        device.description.buttonCount =
            static_cast<int>(Integer(file, object["buttons"], place / "buttons", 0, 32));
    }
    if (object.contains("fail")) {
        const nlohmann::json& fail = object["fail"];
        const Place failPlace = place / "fail";
        OnlyKeys(
            file, fail, failPlace,
            {"CreateDeviceEx", "SetDataFormat", "SetCooperativeLevel", "Acquire", "GetDeviceInfo"});
        for (const Named& step : kDeviceSteps) {
            // A step given as false is the same as one left out; only true puts it in the set.
            if (fail.contains(step.name) && Flag(file, fail[step.name], failPlace / step.name)) {
                device.failingSteps.insert(static_cast<InputStep>(step.value));
            }
        }
    }
    ForEachListed(file, object, place, "loseInput",
                  "a list of {\"atRead\": n, \"failedReacquires\": n}",
                  [&](const nlohmann::json& entry, const Place& at) {
                      OnlyKeys(file, entry, at, {"atRead", "failedReacquires"});
                      SimInputHardware::InputLoss loss;
                      loss.atRead = AtRead(file, entry, at);
                      if (entry.contains("failedReacquires")) {
                          // Without this member the loss keeps its default of 0, and the next
                          // attempt to acquire is not held back by it.
                          loss.failedReacquires = static_cast<int>(Integer(
                              file, entry["failedReacquires"], at / "failedReacquires", 0, 1000));
                      }
                      device.losses.push_back(loss);
                  });
    ForEachListed(
        file, object, place, "failReads", "a list of {\"atRead\": n, \"error\": \"E_PENDING\"}",
        [&](const nlohmann::json& entry, const Place& at) {
            OnlyKeys(file, entry, at, {"atRead", "error"});
            SimInputHardware::ReadFailure failure;
            failure.atRead = AtRead(file, entry, at);
            const nlohmann::json& error = Member(file, entry, at, "error");
            // The type is tested first because get<std::string> throws the JSON library's own
            // exception for a non-string; this way a number is refused with the list of names,
            // like an unknown word.
            const std::optional<HRESULT> known =
                error.is_string() ? ReadErrorNamed(error.get<std::string>()) : std::nullopt;
            if (!known) {
                Reject(file, at / "error", "one of " + NameList(kReadErrors));
            }
            failure.error = *known;
            device.readFailures.push_back(failure);
        });
    return device;
}

std::optional<long long> Number(const headless::Word& word) {
    return headless::NumberOf(word);
}

}  // namespace

// The callback keeps a pointer to this reader and fills m_machine while the file is parsed. The
// reader must therefore stay alive and in place until parsing ends, and Read is to be called on
// the same object afterwards.
StreamedList SimInputReader::DeviceList() {
    return {{"input", "devices"},
            [this](const MachineFile& file, const nlohmann::json& device, const Place& place,
                   std::span<const std::size_t>) { AddDevice(file, device, place); }};
}

void SimInputReader::AddDevice(const MachineFile& file, const nlohmann::json& object,
                               const Place& place) {
    // ReadDevice runs before either list grows, so a device that is refused by exception leaves
    // m_machine.devices and m_idGiven equally long.
    m_machine.devices.push_back(ReadDevice(file, object, place));
    m_idGiven.push_back(object.contains("id"));
}

// Finishes the machine, whether its devices were streamed into m_machine before or still stand in
// the document. The check for repeats runs over m_machine.devices and so covers both cases. An
// empty list is accepted, but a missing "devices" or "input" member is not an optional case here.
SimInputHardware::Machine SimInputReader::Read(const MachineFile& file) {
    const Place top;
    const Place place = top / "input";
    const nlohmann::json& part = Member(file, file.root, top, "input");
    OnlyKeys(file, part, place, {"devices", "fail"});
    if (part.contains("fail")) {
        const nlohmann::json& fail = part["fail"];
        const Place failPlace = place / "fail";
        OnlyKeys(file, fail, failPlace, {"DirectInputCreateEx", "EnumDevices"});
        if (fail.contains("DirectInputCreateEx")) {
            m_machine.directInputFails =
                Flag(file, fail["DirectInputCreateEx"], failPlace / "DirectInputCreateEx");
        }
        if (fail.contains("EnumDevices")) {
            // true: fails at once; a number: fails after offering that many devices.
            const nlohmann::json& enumeration = fail["EnumDevices"];
            const Place at = failPlace / "EnumDevices";
            // false leaves the limit unset, as if the member were absent. true stores 0, which is
            // the same as writing the number 0: no device is offered before the failure.
            if (enumeration.is_boolean()) {
                if (enumeration.get<bool>()) {
                    m_machine.enumerationFailsAfter = 0;
                }
            } else {
                m_machine.enumerationFailsAfter =
                    static_cast<std::size_t>(Integer(file, enumeration, at, 0, 1000));
            }
        }
    }
    const nlohmann::json& devices = Member(file, part, place, "devices");
    const Place devicesPlace = place / "devices";
    if (!devices.is_array()) {
        Reject(file, devicesPlace, "a list of devices");
    }
    // A streamed list is empty here: its devices were read as it was parsed.
    for (std::size_t i = 0; i < devices.size(); ++i) {
        AddDevice(file, devices[i], devicesPlace / i);
    }
    // The first device that repeats an earlier one's GUID or id, the GUID first.
    std::vector<std::pair<GUID, std::size_t>> guids;
    // These views point into the ids held by m_machine.devices, so that list must not change until
    // FirstRepeat has used them.
    std::vector<std::pair<std::string_view, std::size_t>> ids;
    guids.reserve(m_machine.devices.size());
    ids.reserve(m_machine.devices.size());
    for (std::size_t i = 0; i < m_machine.devices.size(); ++i) {
        guids.emplace_back(m_machine.devices[i].description.instanceGuid, i);
        ids.emplace_back(m_machine.devices[i].id, i);
    }
    const std::optional<std::size_t> guidRepeat = FirstRepeat(std::move(guids));
    const std::optional<std::size_t> idRepeat = FirstRepeat(ids);
    // The fault nearest the start of the list is reported. With a repeated GUID at device 3 and a
    // repeated id at device 5 the GUID is named; with the GUID at 5 and the id at 2 the id is.
    // When both are at the same device the GUID wins.
    if (guidRepeat && (!idRepeat || *guidRepeat <= *idRepeat)) {
        const Place at = devicesPlace / *guidRepeat;
        Reject(file, at / "guid", "an instance GUID that no other device has");
    }
    if (idRepeat) {
        const Place at = devicesPlace / *idRepeat;
        // The complaint points at the member the id came from. A device without an "id" took it
        // from its name, and an "id" place would not exist in the file.
        Reject(file, at / (m_idGiven[*idRepeat] ? "id" : "name"),
               "an id that no other device has (give devices with the same name an \"id\")");
    }
    m_idGiven.clear();
    // Hands the result over and leaves an empty machine behind, matching the cleared m_idGiven, so
    // the reader holds nothing of this file afterwards.
    return std::exchange(m_machine, {});
}

// A fresh reader whose DeviceList was never given to a parser has no devices yet, so all of them
// are taken from the document.
SimInputHardware::Machine ReadInputPart(const MachineFile& file) {
    return SimInputReader().Read(file);
}

SimInputHardware::SimInputHardware(Machine machine) : m_machine(std::move(machine)) {
    m_descriptions.reserve(m_machine.devices.size());
    m_live.reserve(m_machine.devices.size());
    for (const Device& device : m_machine.devices) {
        // Only the first keyboard in list order is remembered. The type is extracted from devType
        // before comparing, because a subtype in the next byte would make a plain comparison fail.
        if (!m_firstKeyboard &&
            GET_DIDEVICE_TYPE(device.description.devType) == DIDEVTYPE_KEYBOARD) {
            // The description is not pushed yet, so the current size is this device's index.
            m_firstKeyboard = m_descriptions.size();
        }
        m_descriptions.push_back(device.description);
        Live live;
        // Zero would be one end of the axis range, so a stick nobody has touched would read as
        // pushed fully over.
        live.joystick.lX = live.joystick.lY = live.joystick.lZ = kAxisCentre;
        live.joystick.lRx = live.joystick.lRy = live.joystick.lRz = kAxisCentre;
        // Zero is a real direction for a hat, straight ahead, so a hat at rest needs the centred
        // value in each entry.
        for (DWORD& hat : live.joystick.rgdwPOV) {
            hat = kHatCentred;
        }
        m_live.push_back(live);
    }
}

HRESULT SimInputHardware::CreateDirectInput() {
    return m_machine.directInputFails ? DIERR_GENERIC : S_OK;
}

std::optional<std::size_t> SimInputHardware::EnumerationFailsAfter() {
    return m_machine.enumerationFailsAfter;
}

HRESULT SimInputHardware::DeviceStep(std::size_t device, InputStep step) {
    Live& live = m_live[device];
    // Refusals left over from an input loss are used up first, one per attempt. With
    // failedReacquires at 2, two attempts fail and the third goes on to the check below.
    if (step == InputStep::Acquire && live.reacquiresToFail > 0) {
        --live.reacquiresToFail;
        return DIERR_OTHERAPPHASPRIO;
    }
    // Steps listed under "fail" fail on every call, unlike the counted refusals above. An Acquire
    // listed there keeps failing even after the count has run out.
    if (m_machine.devices[device].failingSteps.count(step) != 0) {
        return step == InputStep::Acquire ? DIERR_OTHERAPPHASPRIO : DIERR_GENERIC;
    }
    return S_OK;
}

// Must be called once for each read, because the call itself advances the count. Failed reads
// count as well. An input loss takes precedence over a read failure, and a failure requested by a
// script over one from the machine file.
HRESULT SimInputHardware::ReadResult(std::size_t device) {
    Live& live = m_live[device];
    ++live.reads;
    int failedReacquires = 0;
    bool loses = false;
    // A loss requested by a script happens once, so the flag is cleared as soon as it is taken up.
    if (live.loseAtNextRead) {
        loses = true;
        failedReacquires = live.failedReacquiresOfNextLoss;
        live.loseAtNextRead = false;
    }
    // The loop does not stop at the first match: several losses can fall on the same read, and
    // they merge into one with the largest count. A script asking for 2 refusals and a file entry
    // asking for 5 give 5.
    for (const InputLoss& loss : m_machine.devices[device].losses) {
        if (loss.atRead == live.reads) {
            loses = true;
            failedReacquires = std::max(failedReacquires, loss.failedReacquires);
        }
    }
    if (loses) {
        // This replaces what remained of an earlier loss and does not add to it.
        live.reacquiresToFail = failedReacquires;
        live.lostAt.push_back(live.reads);
        return DIERR_INPUTLOST;
    }
    // The exchange clears the request so that it fails one read only. A loss returns before this
    // line, so a requested failure then waits for the following read, while a file entry for the
    // lost read is passed over because its number has gone by.
    if (const std::optional<HRESULT> fails = std::exchange(live.nextReadFails, std::nullopt)) {
        return *fails;
    }
    for (const ReadFailure& failure : m_machine.devices[device].readFailures) {
        if (failure.atRead == live.reads) {
            return failure.error;
        }
    }
    return S_OK;
}

void SimInputHardware::ReadKeyboard(std::size_t device, std::array<BYTE, 256>& keys) {
    // With no keyboard in the machine m_firstKeyboard is empty and equals no index. The first
    // keyboard takes its keys from the window manager, so its own Live::keys are not used.
    keys = device == m_firstKeyboard ? WindowManager::Instance().Keyboard().Bytes()
                                     : m_live[device].keys;
}

void SimInputHardware::ReadJoystick(std::size_t device, DIJOYSTATE& state) {
    state = m_live[device].joystick;
}

std::optional<std::size_t> SimInputHardware::FindDevice(const std::string& id) const {
    // Read refuses repeated ids, so in a machine that came from it the first match is the only
    // one.
    for (std::size_t i = 0; i < m_machine.devices.size(); ++i) {
        if (m_machine.devices[i].id == id) {
            return i;
        }
    }
    return std::nullopt;
}

std::string SimInputHardware::SetButton(std::size_t device, long long button, bool down) {
    const int count = m_descriptions[device].buttonCount;
    // The index is compared before it is used, still as long long, so a huge number cannot wrap
    // into the valid range. With 10 buttons, 0 to 9 are accepted; with none, every index is
    // refused.
    if (button < 0 || button >= count) {
        return m_machine.devices[device].id + " has " + std::to_string(count) +
               " buttons, counted from 0; it has no button " + std::to_string(button);
    }
    // DirectInput marks a pressed button by the high bit of its byte, hence 0x80 and not 1.
    m_live[device].joystick.rgbButtons[button] = down ? 0x80 : 0x00;
    return {};
}

std::string SimInputHardware::SetStick(std::size_t device, long long x, long long y) {
    // Both positions are checked before either is stored, so a bad y does not leave the stick half
    // moved.
    if (x < 0 || x > 65535 || y < 0 || y > 65535) {
        return "stick positions go from 0 to 65535";
    }
    m_live[device].joystick.lX = static_cast<LONG>(x);
    m_live[device].joystick.lY = static_cast<LONG>(y);
    return {};
}

std::string SimInputHardware::SetHat(std::size_t device, DWORD position) {
    // The centred value is itself above 36000 and has to be let through first. A full turn is
    // 36000, so 35999 is the last angle and 36000 must be written as 0.
    if (position != kHatCentred && position >= 36000) {
        return "a hat points from 0 to 35999 hundredths of a degree, or is centred";
    }
    // Scripts move the first hat only; the others stay centred as the constructor left them.
    m_live[device].joystick.rgdwPOV[0] = position;
    return {};
}

std::string SimInputHardware::SetKey(std::size_t device, std::uint8_t dik, bool down) {
    if (GET_DIDEVICE_TYPE(m_descriptions[device].devType) != DIDEVTYPE_KEYBOARD) {
        return m_machine.devices[device].id + " is not a keyboard";
    }
    auto& manager = WindowManager::Instance();
    if (device == m_firstKeyboard) {
        // The first keyboard goes through the window manager, where ReadKeyboard also looks, so
        // nothing is written to m_live for it.
        manager.KeyEvent(dik, down);
        return {};
    }
    // Another keyboard has keys of its own, but types into the same window.
    m_live[device].keys[dik] = down ? 0x80 : 0x00;
    manager.PostKeyMessage(dik, down);
    return {};
}

// Holds one request: a second call before the device is read replaces the first error.
void SimInputHardware::FailNextRead(std::size_t device, HRESULT error) {
    m_live[device].nextReadFails = error;
}

// Two calls before the next read make one loss, with the count of the later call.
void SimInputHardware::LoseInputAtNextRead(std::size_t device, int failedReacquires) {
    m_live[device].loseAtNextRead = true;
    m_live[device].failedReacquiresOfNextLoss = failedReacquires;
}

namespace {

std::string ListOfReads(const std::vector<long long>& reads) {
    std::string list;
    for (const long long read : reads) {
        list += (list.empty() ? "" : " ") + std::to_string(read);
    }
    return list;
}

}  // namespace

// The count only grows, so this check can begin to hold while a script waits, but once the program
// has read past the number it cannot hold again.
std::string SimInputHardware::CheckReads(std::size_t device, long long reads) const {
    const long long done = m_live[device].reads;
    if (done == reads) {
        return {};
    }
    return m_machine.devices[device].id + " has been read " + std::to_string(done) +
           (done == 1 ? " time" : " times");
}

// The order counts as well as the numbers. ReadResult appends rising read numbers, so losses at
// reads 3 and 7 match 3 7 but not 7 3. An empty list holds only while no input has been lost.
std::string SimInputHardware::CheckLosses(std::size_t device,
                                          const std::vector<long long>& reads) const {
    const std::vector<long long>& lostAt = m_live[device].lostAt;
    if (lostAt == reads) {
        return {};
    }
    const std::string& id = m_machine.devices[device].id;
    return lostAt.empty() ? id + " has not lost its input"
                          : id + " lost its input at read " + ListOfReads(lostAt);
}

// Each action answers with an empty string when it is done or holds, else with the reason. The
// actions keep a pointer to this object, so it must outlive their use by the display. They test
// the number and form of the words before using them, then look up the device.
void SimInputHardware::AddScriptActions(headless::HeadlessDisplay& display) {
    using headless::Word;
    // Writes the reason only when the device is not found, so callers return it in that case
    // alone. Each action keeps its own copy of this helper.
    auto device = [this](const Word& word, std::string* why) -> std::optional<std::size_t> {
        const std::optional<std::size_t> found = FindDevice(word.text);
        if (!found) {
            *why = "the machine has no input device " + word.text;
        }
        return found;
    };
    display.AddAction("button", [this, device](const std::vector<Word>& w) -> std::string {
        if (w.size() != 3 || (w[0].text != "down" && w[0].text != "up") || !Number(w[2])) {
            return "button takes down or up, a device and a button index";
        }
        std::string why;
        const auto index = device(w[1], &why);
        return index ? SetButton(*index, *Number(w[2]), w[0].text == "down") : why;
    });
    display.AddAction("stick", [this, device](const std::vector<Word>& w) -> std::string {
        if (w.size() != 3 || !Number(w[1]) || !Number(w[2])) {
            return "stick takes a device and the x and y positions";
        }
        std::string why;
        const auto index = device(w[0], &why);
        return index ? SetStick(*index, *Number(w[1]), *Number(w[2])) : why;
    });
    display.AddAction("hat", [this, device](const std::vector<Word>& w) -> std::string {
        if (w.size() != 2 || (w[1].text != "centre" && !Number(w[1]))) {
            return "hat takes a device and an angle in hundredths of a degree, or centre";
        }
        std::string why;
        const auto index = device(w[0], &why);
        if (!index) {
            return why;
        }
        // A long long holds the centred value as a positive number, so it passes the test for
        // negatives and the cast returns it unchanged. The test is needed because -1 would become
        // the centred value through the same cast.
        const long long angle = w[1].text == "centre" ? kHatCentred : *Number(w[1]);
        return angle < 0 ? "a hat angle is not negative"
                         : SetHat(*index, static_cast<DWORD>(angle));
    });
    // "key down|up KEY" is the display's own step, for the keys it feeds.
    display.AddAction("key", [this, device](const std::vector<Word>& w) -> std::string {
        if (w.size() != 3 || (w[0].text != "down" && w[0].text != "up")) {
            return "key takes down or up, a keyboard and a key";
        }
        std::string why;
        const auto index = device(w[1], &why);
        if (!index) {
            return why;
        }
        const auto key = FindKeyByName(w[2].text);
        return key ? SetKey(*index, key->dik, w[0].text == "down") : "unknown key " + w[2].text;
    });
    display.AddAction("fail", [this, device](const std::vector<Word>& w) -> std::string {
        // The error word is looked up only when there are three words, and the size is tested
        // first again below, so a short command never reaches past the end of the list.
        const std::optional<HRESULT> error =
            w.size() == 3 ? ReadErrorNamed(w[2].text) : std::nullopt;
        if (w.size() != 3 || w[0].text != "read" || !error) {
            return "fail read takes a device and one of " + NameList(kReadErrors);
        }
        std::string why;
        const auto index = device(w[1], &why);
        if (index) {
            FailNextRead(*index, *error);
        }
        return index ? std::string() : why;
    });
    display.AddAction("lose", [this, device](const std::vector<Word>& w) -> std::string {
        if (w.size() < 2 || w.size() > 3 || w[0].text != "input" ||
            (w.size() == 3 && (!Number(w[2]) || *Number(w[2]) < 0))) {
            return "lose input takes a device and how many attempts to acquire it again fail";
        }
        std::string why;
        const auto index = device(w[1], &why);
        if (index) {
            // Without a count the program can acquire the device again at its first attempt,
            // unless Acquire is set to fail in the machine file.
            LoseInputAtNextRead(*index, w.size() == 3 ? static_cast<int>(*Number(w[2])) : 0);
        }
        return index ? std::string() : why;
    });
    // Checks of what the program did: they hold, or the step waits for them as "expect" does.
    display.AddAction("reads", [this, device](const std::vector<Word>& w) -> std::string {
        if (w.size() != 2 || !Number(w[1])) {
            return "reads takes a device and how many times the program has read it";
        }
        std::string why;
        const auto index = device(w[0], &why);
        return index ? CheckReads(*index, *Number(w[1])) : why;
    });
    display.AddAction("lost", [this, device](const std::vector<Word>& w) -> std::string {
        std::vector<long long> reads;
        // The words after the device are the reads. With the device alone the list stays empty,
        // and the action checks that the device has not lost its input.
        for (std::size_t i = 1; i < w.size(); ++i) {
            if (!Number(w[i]) || *Number(w[i]) < 1) {
                return "lost takes a device and the reads, counted from 1, at which it lost "
                       "its input";
            }
            reads.push_back(*Number(w[i]));
        }
        if (w.empty()) {
            return "lost takes a device and the reads, counted from 1, at which it lost its input";
        }
        std::string why;
        const auto index = device(w[0], &why);
        return index ? CheckLosses(*index, reads) : why;
    });
}

}  // namespace platform::sim
