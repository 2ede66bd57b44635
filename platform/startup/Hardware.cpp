#include "Hardware.h"

#include <optional>

#include "GraphicsHardware.h"
#include "HeadlessDisplay.h"
#include "InputHardware.h"
#include "MachineFile.h"
#include "SimGraphics.h"
#include "SimInput.h"

namespace platform {

void ConfigureHardware(const char* machinePath, headless::HeadlessDisplay* headless) {
    std::optional<sim::MachineFile> machine;
    if (machinePath && *machinePath) {
        machine = sim::LoadMachineFile(machinePath);
    }

    // Graphics: the machine file's drivers when it describes them. The host's own graphics
    // hardware is not read yet, so without them the machine has no DirectDraw driver.
    std::unique_ptr<GraphicsHardware> graphics;
    if (machine) {
        graphics = sim::ReadSimGraphics(*machine);
    }
    SetGraphicsHardware(graphics ? std::move(graphics) : std::make_unique<NoGraphicsHardware>());

    // Input: the simulated devices when the machine file describes them, else the host's.
    if (machine && machine->root.contains("input")) {
        auto input = std::make_shared<sim::SimInputHardware>(sim::ReadInputPart(*machine));
        if (headless) {
            input->AddScriptActions(*headless);
        }
        SetInputHardware(std::move(input));
    } else {
        SetInputHardware(MakeHostInputHardware());
    }
}

}  // namespace platform
