// Chooses the hardware drivers: the simulated machine for each part that the machine file
// describes, the host's hardware for the rest.
#pragma once

namespace platform {
namespace headless {
class HeadlessDisplay;
}

// Throws sim::MachineFileError for a machine file that cannot be used.
void ConfigureHardware(const char* machinePath, headless::HeadlessDisplay* headless);

}  // namespace platform
