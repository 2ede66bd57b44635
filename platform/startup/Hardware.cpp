#include "Hardware.h"

#include <optional>

#include "HeadlessDisplay.h"
#include "MachineFile.h"

namespace platform {

void ConfigureHardware(const char* machinePath, headless::HeadlessDisplay* headless) {
    std::optional<sim::MachineFile> machine;
    if (machinePath && *machinePath) {
        machine = sim::LoadMachineFile(machinePath);
    }
    (void)headless;
}

}  // namespace platform
