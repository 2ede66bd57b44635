#include "Hardware.h"

#include <optional>

#include "HeadlessDisplay.h"
#include "InputHardware.h"
#include "MachineFile.h"
#include "SimInput.h"

namespace platform {

void ConfigureHardware(const char* machinePath, headless::HeadlessDisplay* headless) {
    std::optional<sim::MachineFile> machine;
    if (machinePath && *machinePath) {
        machine = sim::LoadMachineFile(machinePath);
    }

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
