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

private:
    using Key = std::tuple<GraphicsStep, std::size_t, std::size_t>;
    std::vector<GraphicsDriverInfo> m_drivers;
    std::map<Key, FaultPoint> m_faults;
    std::map<Key, long long> m_attempts;
};

// Reads the "graphics" part of a machine file; throws MachineFileError for one that does not
// match the format. Null when the file has no graphics part.
std::unique_ptr<SimGraphics> ReadSimGraphics(const MachineFile& file);

}  // namespace platform::sim
