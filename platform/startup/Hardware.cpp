#include "Hardware.h"

#include <optional>

#include "GraphicsHardware.h"
#include "HeadlessDisplay.h"
#include "HostGraphics.h"
#include "InputHardware.h"
#include "MachineFile.h"
#include "SimGraphics.h"
#include "SimInput.h"
#include "WindowManager.h"

namespace platform {

void ConfigureHardware(const char* machinePath, headless::HeadlessDisplay* headless) {
    std::optional<sim::MachineFile> machine;
    if (machinePath && *machinePath) {
        machine = sim::LoadMachineFile(machinePath);
    }

    // Graphics: the machine file's drivers when it describes them, else the machine's own 3D
    // devices.
    std::unique_ptr<GraphicsHardware> graphics;
    if (machine) {
        graphics = sim::ReadSimGraphics(*machine);
    }
    if (!graphics) {
        Display* display = WindowManager::Instance().GetDisplay();
        graphics = host::MakeHostGraphicsHardware(display ? display->Screen() : ScreenSize{});
    }
    SetGraphicsHardware(std::move(graphics));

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
