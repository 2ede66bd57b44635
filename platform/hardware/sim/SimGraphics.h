// The simulated machine's graphics hardware: the "graphics" part of a machine file.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "GraphicsHardware.h"
#include "MachineFile.h"

namespace platform::sim {

// When a step fails: never, on every attempt, or on the listed attempts (counted from 1).
struct FaultPoint {
    bool always = false;
    std::set<long long> attempts;

    bool Fails(long long attempt) const { return always || attempts.count(attempt) != 0; }
};

class SimGraphics final : public GraphicsHardware {
public:
    SimGraphics(std::vector<GraphicsDriverInfo> drivers,
                std::map<std::tuple<GraphicsStep, std::size_t, std::size_t>, FaultPoint> faults);

    const std::vector<GraphicsDriverInfo>& Drivers() const override { return m_drivers; }
    bool Attempt(GraphicsStep step, std::size_t driver, std::size_t device) override;
    StepResult CreateSurface(std::size_t driver, const DDSURFACEDESC2& desc,
                             const HardwareObject& within) override;

    // Every surface that DirectDraw was asked to create, in order, whether it was made or not.
    const std::vector<DDSURFACEDESC2>& SurfacesAsked() const { return m_surfacesAsked; }

private:
    using Key = std::tuple<GraphicsStep, std::size_t, std::size_t>;
    std::vector<GraphicsDriverInfo> m_drivers;
    std::vector<DDSURFACEDESC2> m_surfacesAsked;
    std::map<Key, FaultPoint> m_faults;
    std::map<Key, long long> m_attempts;
};

// Reads the "graphics" part of a machine file: its Direct3D device lists as the file is parsed
// (DeviceLists, given to LoadMachineFile), the rest from the document after. Throws
// MachineFileError for a part that does not match the format.
class SimGraphicsReader {
public:
    // The drivers' device lists, each device read as soon as it is parsed.
    StreamedList DeviceLists();
    // The whole part; null when the file has no graphics part. Device lists that were not
    // streamed are read from the document.
    std::unique_ptr<SimGraphics> Read(const MachineFile& file);

private:
    using Key = std::tuple<GraphicsStep, std::size_t, std::size_t>;

    void AddDevice(const MachineFile& file, const nlohmann::json& device, const Place& place,
                   std::size_t driver, std::size_t index);
    GraphicsDriverInfo ReadDriver(const MachineFile& file, const nlohmann::json& driver,
                                  const Place& place, std::size_t index);

    std::vector<std::vector<Direct3DDeviceInfo>> m_devices;  // by driver index
    std::map<Key, FaultPoint> m_faults;
};

// Reads the "graphics" part of a machine file already parsed whole.
std::unique_ptr<SimGraphics> ReadSimGraphics(const MachineFile& file);

}  // namespace platform::sim
