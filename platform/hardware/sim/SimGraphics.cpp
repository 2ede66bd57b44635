/*
 * Builds the simulated graphics hardware from a machine file's "graphics" part, then replays its
 * drivers and planned faults to the program. Devices reach the reader either while the file is
 * being parsed, through DeviceLists, or from the finished document; both ways end in AddDevice,
 * which files them by driver index. Read then walks the drivers, and ReadDriver joins each with
 * its devices. Faults from drivers and devices gather in one map keyed by step, driver index and
 * device index, which SimGraphics consults on each Attempt. A streamed load and the Read after it
 * must use the same reader, since the devices wait inside it.
 */
#include "SimGraphics.h"

#include <optional>
#include <span>
#include <utility>

namespace platform::sim {
namespace {

using FaultMap = std::map<std::tuple<GraphicsStep, std::size_t, std::size_t>, FaultPoint>;

// The largest DWORD, 4294967295, held as long long to match the bounds that Integer takes.
constexpr long long kMaxDword = 0xFFFFFFFFLL;

// An absent key counts as false; a key that is present still has to pass Flag's check.
bool OptionalFlag(const MachineFile& file, const nlohmann::json& object, const Place& place,
                  const char* key) {
    return object.contains(key) && Flag(file, object.at(key), place / key);
}

// true, false, or a list of attempt numbers.
FaultPoint ReadFaultPoint(const MachineFile& file, const nlohmann::json& value,
                          const Place& place) {
    FaultPoint fault;
    if (value.is_boolean()) {
        // An explicit false gives a point that never fails, the same outcome as leaving the step
        // out.
        fault.always = value.get<bool>();
        return fault;
    }
    if (!value.is_array()) {
        Reject(file, place, "true, false or a list of attempt numbers (1 is the first attempt)");
    }
    // Repeated numbers collapse in the set and their order does not matter. [3, 1, 3] fails the
    // first and third attempts and lets the second through; an empty list fails none.
    for (std::size_t i = 0; i < value.size(); ++i) {
        fault.attempts.insert(Integer(file, value[i], place / i, 1, 1000000));
    }
    return fault;
}

// Files the faults listed under "fail" by step, driver and device. `steps` holds the step names
// allowed at this level, so a device's step named under a driver is refused, and the other way
// round.
void ReadFaults(const MachineFile& file, const nlohmann::json& object, const Place& place,
                std::initializer_list<std::pair<const char*, GraphicsStep>> steps,
                std::size_t driver, std::size_t device, FaultMap& faults) {
    if (!object.contains("fail")) {
        return;
    }
    const nlohmann::json& fail = object.at("fail");
    // Kept in a named variable because Place deletes operator/ on temporaries: each child made
    // below points back to this one.
    const Place failPlace = place / "fail";
    if (!fail.is_object()) {
        Reject(file, failPlace, "an object");
    }
    for (const auto& [key, value] : fail.items()) {
        bool known = false;
        for (const auto& [name, step] : steps) {
            if (key == name) {
                faults[{step, driver, device}] = ReadFaultPoint(file, value, failPlace / key);
                known = true;
            }
        }
        if (!known) {
            // Gathers the permitted names for the message, quoted and separated by commas; the
            // separator is left out before the first.
            std::string names;
            for (const auto& step : steps) {
                names += std::string(names.empty() ? "" : ", ") + "\"" + step.first + "\"";
            }
            Reject(file, failPlace / key, "one of the steps " + names);
        }
    }
}

// Zero is accepted for width and height, and "bits" takes any whole number from 1 to 32. The
// ranges keep each cast to DWORD lossless. Without "refresh", the rate keeps GraphicsMode's
// initial value.
GraphicsMode ReadMode(const MachineFile& file, const nlohmann::json& mode, const Place& place) {
    OnlyKeys(file, mode, place, {"width", "height", "bits", "refresh"});
    GraphicsMode result;
    result.width = static_cast<DWORD>(
        Integer(file, Member(file, mode, place, "width"), place / "width", 0, 65535));
    result.height = static_cast<DWORD>(
        Integer(file, Member(file, mode, place, "height"), place / "height", 0, 65535));
    result.bitCount =
        static_cast<DWORD>(Integer(file, Member(file, mode, place, "bits"), place / "bits", 1, 32));
    if (mode.contains("refresh")) {
        result.refreshRate =
            static_cast<DWORD>(Integer(file, mode.at("refresh"), place / "refresh", 0, 1000));
    }
    return result;
}

// `driver` and `index` serve only as the key for the device's faults; they are not stored in the
// result.
Direct3DDeviceInfo ReadDevice(const MachineFile& file, const nlohmann::json& device,
                              const Place& place, std::size_t driver, std::size_t index,
                              FaultMap& faults) {
    OnlyKeys(file, device, place,
             {"name", "description", "guid", "hardwareRasterization",
              "hardwareTransformAndLighting", "renderDepths", "antialiasSortIndependent", "fail"});
    Direct3DDeviceInfo info;
    info.name = AnsiText(file, Member(file, device, place, "name"), place / "name");
    info.description = device.contains("description")
                           ? AnsiText(file, device.at("description"), place / "description")
                           : info.name;
    info.guid = GuidValue(file, Member(file, device, place, "guid"), place / "guid");
    if (OptionalFlag(file, device, place, "hardwareRasterization")) {
        info.devCaps |= D3DDEVCAPS_HWRASTERIZATION;
    }
    if (OptionalFlag(file, device, place, "hardwareTransformAndLighting")) {
        info.devCaps |= D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    }
    const Place depthsPlace = place / "renderDepths";
    const nlohmann::json& depths = Member(file, device, place, "renderDepths");
    if (!depths.is_array()) {
        Reject(file, depthsPlace, "a list of render depths (8, 16, 24 or 32)");
    }
    for (std::size_t i = 0; i < depths.size(); ++i) {
        const Place depthPlace = depthsPlace / i;
        // The range alone would admit a depth such as 12, so a zero from RenderDepthBit is what
        // turns away values that have no flag.
        const DWORD flag =
            RenderDepthBit(static_cast<DWORD>(Integer(file, depths[i], depthPlace, 8, 32)));
        if (flag == 0) {
            Reject(file, depthPlace, "a render depth of 8, 16, 24 or 32");
        }
        // Flags are combined, so order and repeats make no difference: [16, 32, 16] equals [16,
        // 32].
        info.renderBitDepths |= flag;
    }
    // Set for each device read; the file has no key to turn these two off.
    info.rasterCaps = D3DPRASTERCAPS_DITHER | D3DPRASTERCAPS_ZTEST;
    if (OptionalFlag(file, device, place, "antialiasSortIndependent")) {
        info.rasterCaps |= D3DPRASTERCAPS_ANTIALIASSORTINDEPENDENT;
    }
    ReadFaults(file, device, place, {{"CreateDevice", GraphicsStep::CreateDevice}}, driver, index,
               faults);
    return info;
}

}  // namespace

// The fault keys refer to positions in `drivers` and in their device lists, so both arguments must
// come from the same reading and keep their order.
SimGraphics::SimGraphics(std::vector<GraphicsDriverInfo> drivers, FaultMap faults)
    : m_drivers(std::move(drivers)), m_faults(std::move(faults)) {}

// Returns true when the step succeeds. Each combination of step, driver and device has its own
// count, which starts at zero and is raised before the look-up, even where no fault is planned.
// With attempts {2}, successive calls give true, false, true.
bool SimGraphics::Attempt(GraphicsStep step, std::size_t driver, std::size_t device) {
    const Key key{step, driver, device};
    const long long attempt = ++m_attempts[key];
    const auto fault = m_faults.find(key);
    return fault == m_faults.end() || !fault->second.Fails(attempt);
}

GraphicsHardware::StepResult SimGraphics::CreateSurface(std::size_t driver,
                                                        const DDSURFACEDESC2& desc,
                                                        const HardwareObject& within) {
    // Recorded before the step is performed, so a refused request is listed too.
    m_surfacesAsked.push_back(desc);
    // Device 0 is the slot under which ReadDriver files a driver's own faults.
    return Perform(GraphicsStep::CreateSurface, driver, 0, within);
}

GraphicsDriverInfo SimGraphicsReader::ReadDriver(const MachineFile& file,
                                                 const nlohmann::json& driver, const Place& place,
                                                 std::size_t index) {
    OnlyKeys(file, driver, place,
             {"guid", "display", "description", "name", "videoMemory", "modes", "devices", "fail"});
    GraphicsDriverInfo info;
    // A missing "guid" is the mark of the primary display driver: info.guid stays empty, and both
    // the "display" check below and Read test for that.
    if (driver.contains("guid")) {
        info.guid = GuidValue(file, driver.at("guid"), place / "guid");
        if (IsEqualGUID(*info.guid, GUID{})) {
            Reject(file, place / "guid",
                   "a GUID other than 16 zero bytes (leave \"guid\" out for the primary display "
                   "driver)");
        }
    }
    if (driver.contains("display")) {
        const Place displayPlace = place / "display";
        if (!info.guid) {
            Reject(file, displayPlace,
                   "a driver with a \"guid\": the primary display driver is always a display");
        }
        const nlohmann::json& display = driver.at("display");
        // Calling get on a value that is not a string would throw the JSON library's own
        // exception; this way it ends in the Reject below, with its place.
        const std::string kind = display.is_string() ? display.get<std::string>() : "";
        if (kind == "attached") {
            info.display = DriverDisplay::Attached;
        } else if (kind == "detached") {
            info.display = DriverDisplay::Detached;
        } else if (kind == "none") {
            info.display = DriverDisplay::None;
        } else {
            Reject(file, displayPlace, "one of \"attached\", \"detached\", \"none\"");
        }
    }
    info.description =
        AnsiText(file, Member(file, driver, place, "description"), place / "description");
    info.name = driver.contains("name") ? AnsiText(file, driver.at("name"), place / "name")
                                        : std::string("display");
    if (driver.contains("videoMemory")) {
        info.videoMemory = static_cast<DWORD>(
            Integer(file, driver.at("videoMemory"), place / "videoMemory", 0, kMaxDword));
    }
    const Place modesPlace = place / "modes";
    const nlohmann::json& modes = Member(file, driver, place, "modes");
    if (!modes.is_array()) {
        Reject(file, modesPlace, "a list of display modes");
    }
    for (std::size_t i = 0; i < modes.size(); ++i) {
        info.modes.push_back(ReadMode(file, modes[i], modesPlace / i));
    }
    const Place devicesPlace = place / "devices";
    const nlohmann::json& devices = Member(file, driver, place, "devices");
    if (!devices.is_array()) {
        Reject(file, devicesPlace, "a list of Direct3D devices");
    }
    // A streamed list is empty here: its devices were read as it was parsed.
    for (std::size_t i = 0; i < devices.size(); ++i) {
        AddDevice(file, devices[i], devicesPlace / i, index, i);
    }
    // m_devices reaches only as far as the last driver that has a device. If drivers 0 and 2 of
    // four have some, its size is 3: driver 1 takes an empty list and driver 3 skips this step.
    // The exchange leaves the slot empty for a later reading.
    if (index < m_devices.size()) {
        info.devices = std::exchange(m_devices[index], {});
    }
    // Checked on the gathered list rather than on the document, so streamed devices are covered as
    // well. A device's position here is its index in the file, which lets the message point at it
    // even though the streamed list is now empty.
    std::vector<std::pair<GUID, std::size_t>> guids;
    guids.reserve(info.devices.size());
    for (std::size_t i = 0; i < info.devices.size(); ++i) {
        guids.emplace_back(info.devices[i].guid, i);
    }
    if (const std::optional<std::size_t> repeat = FirstRepeat(std::move(guids))) {
        const Place devicePlace = devicesPlace / *repeat;
        Reject(file, devicePlace / "guid", "a GUID that no other device of this driver has");
    }
    // These steps belong to the driver as a whole and are filed under device 0. They cannot clash
    // with the faults of its first device, whose step is a different one.
    ReadFaults(file, driver, place,
               {{"DirectDrawCreateEx", GraphicsStep::CreateDirectDraw},
                {"QueryInterface", GraphicsStep::QueryDirect3D},
                {"SetCooperativeLevel", GraphicsStep::SetCooperativeLevel},
                {"CreateSurface", GraphicsStep::CreateSurface}},
               index, 0, m_faults);
    return info;
}

// The reader function captures `this`, so this object must stay alive and in place until the load
// is done. `indices` holds the driver's index, then the device's: /graphics/drivers/1/devices/3
// arrives as 1 and 3.
StreamedList SimGraphicsReader::DeviceLists() {
    return {{"graphics", "drivers", "*", "devices"},
            [this](const MachineFile& file, const nlohmann::json& device, const Place& place,
                   std::span<const std::size_t> indices) {
                AddDevice(file, device, place, indices[0], indices[1]);
            }};
}

// The device is appended and `index` goes only into its fault key, so a driver's devices must
// arrive in list order for the two to agree.
void SimGraphicsReader::AddDevice(const MachineFile& file, const nlohmann::json& device,
                                  const Place& place, std::size_t driver, std::size_t index) {
    if (driver >= m_devices.size()) {
        m_devices.resize(driver + 1);
    }
    m_devices[driver].push_back(ReadDevice(file, device, place, driver, index, m_faults));
}

std::unique_ptr<SimGraphics> SimGraphicsReader::Read(const MachineFile& file) {
    if (!file.root.contains("graphics")) {
        return nullptr;
    }
    const Place top;
    const Place place = top / "graphics";
    const nlohmann::json& graphics = file.root.at("graphics");
    OnlyKeys(file, graphics, place, {"drivers"});
    const Place driversPlace = place / "drivers";
    const nlohmann::json& drivers = Member(file, graphics, place, "drivers");
    if (!drivers.is_array()) {
        Reject(file, driversPlace, "a list of DirectDraw drivers");
    }
    std::vector<GraphicsDriverInfo> infos;
    std::vector<std::pair<GUID, std::size_t>> guids;
    bool primary = false;
    for (std::size_t i = 0; i < drivers.size(); ++i) {
        const Place driverPlace = driversPlace / i;
        infos.push_back(ReadDriver(file, drivers[i], driverPlace, i));
        const std::optional<GUID>& guid = infos.back().guid;
        // The exchange runs only for a driver without a GUID and returns whether one came before
        // it: the first passes, the second is refused. A list with no primary driver at all is
        // accepted.
        if (!guid && std::exchange(primary, true)) {
            Reject(file, driverPlace,
                   "a \"guid\": only one driver, the primary display driver, has none");
        }
        // The primary driver is left out, so each GUID carries its index in the file. For drivers
        // with no GUID, A and A, the pairs are (A, 1) and (A, 2), and the repeat is reported at 2.
        if (guid) {
            guids.emplace_back(*guid, i);
        }
    }
    if (const std::optional<std::size_t> repeat = FirstRepeat(std::move(guids))) {
        const Place driverPlace = driversPlace / *repeat;
        Reject(file, driverPlace / "guid", "a GUID that no other driver has");
    }
    return std::make_unique<SimGraphics>(std::move(infos), std::exchange(m_faults, {}));
}

// Starts with a fresh reader that holds no streamed devices, so the document must still contain
// its device lists; after a streamed load they would be empty here.
std::unique_ptr<SimGraphics> ReadSimGraphics(const MachineFile& file) {
    return SimGraphicsReader().Read(file);
}

}  // namespace platform::sim
