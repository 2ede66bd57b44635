// Chooses the hardware drivers: the simulated machine for each part that the machine file
// describes, the host's hardware (the hardware-host plugin) for the rest.
#pragma once

#include <memory>

namespace platform {
namespace headless {
class HeadlessDisplay;
}
class GraphicsHardware;
class InputHardware;

struct ChosenHardware {
    std::unique_ptr<GraphicsHardware> graphics;  // null: the host's, made once the display runs
    std::shared_ptr<InputHardware> input;
};

// Reads the machine file, if `machinePath` names one, and opens the input hardware. The host's
// input starts SDL on a worker thread at once, so the display should start after this: SDL
// then starts while the window is made. `headless` is the scripted display when it runs.
// Throws sim::MachineFileError for a machine file that cannot be used and PluginError for a
// driver that cannot be loaded.
ChosenHardware ChooseHardware(const char* machinePath, headless::HeadlessDisplay* headless);

// Gives DirectDraw and DirectInput their hardware once the display runs: the host's 3D devices
// are listed with the modes of its screen.
void InstallHardware(ChosenHardware hardware);

}  // namespace platform
