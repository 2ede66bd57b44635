#include "Hardware.h"

#include <optional>

#include "DriverPlugins.h"
#include "GraphicsHardware.h"
#include "HeadlessDisplay.h"
#include "InputHardware.h"
#include "MachineFile.h"
#include "Plugins.h"
#include "SimMachine.h"
#include "WindowManager.h"

namespace platform {
namespace {

// The "sdl" part: SDL virtual joysticks that the host's input attaches at start.
std::vector<VirtualJoystick> ReadSdlPart(const sim::MachineFile& file) {
    const sim::Place top;
    const sim::Place place = top / "sdl";
    if (file.root.contains("input")) {
        sim::Reject(file, place,
                    "no \"sdl\" part beside an \"input\" part: SDL's virtual joysticks join the "
                    "host's input devices");
    }
    const nlohmann::json& part = file.root["sdl"];
    sim::OnlyKeys(file, part, place, {"virtualJoysticks"});
    std::vector<VirtualJoystick> joysticks;
    if (!part.contains("virtualJoysticks")) {
        return joysticks;
    }
    const nlohmann::json& list = part["virtualJoysticks"];
    const sim::Place listPlace = place / "virtualJoysticks";
    if (!list.is_array()) {
        sim::Reject(file, listPlace, "a list of virtual joysticks");
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const sim::Place at = listPlace / i;
        sim::OnlyKeys(file, list[i], at, {"name", "buttons", "gamepad"});
        VirtualJoystick joystick;
        // SDL takes the name in UTF-8 and gives it back so; it reaches the program in the code
        // page, so a name the code page cannot show is refused as any other text.
        const nlohmann::json& name = sim::Member(file, list[i], at, "name");
        sim::AnsiText(file, name, at / "name");
        joystick.name = sim::Text(file, name, at / "name");
        if (list[i].contains("buttons")) {
            joystick.buttons =
                static_cast<int>(sim::Integer(file, list[i]["buttons"], at / "buttons", 0, 255));
        }
        if (list[i].contains("gamepad")) {
            joystick.gamepad = sim::Flag(file, list[i]["gamepad"], at / "gamepad");
        }
        joysticks.push_back(joystick);
    }
    return joysticks;
}

}  // namespace

ChosenHardware ChooseHardware(const char* machinePath, headless::HeadlessDisplay* headless) {
    std::optional<sim::SimMachine> machine;
    if (machinePath && *machinePath) {
        machine = sim::LoadSimMachine(machinePath);
    }
    ChosenHardware chosen;
    if (machine) {
        chosen.graphics = std::move(machine->graphics);
    }

    // Input: the simulated devices when the machine file describes them, else the host's (with
    // the SDL virtual joysticks of the file's "sdl" part, if any).
    const bool sdlPart = machine && machine->file.root.contains("sdl");
    std::vector<VirtualJoystick> virtualJoysticks;
    if (sdlPart) {
        virtualJoysticks = ReadSdlPart(machine->file);
    }
    if (machine && machine->input) {
        auto input = std::make_shared<sim::SimInputHardware>(std::move(*machine->input));
        if (headless) {
            input->AddScriptActions(*headless);
        }
        chosen.input = std::move(input);
        return chosen;
    }
    const auto makeInput =
        PluginEntry<plugins::MakeHostInput>(plugins::kHostHardware, plugins::kMakeHostInput);
    makeInput(std::move(virtualJoysticks), sdlPart ? headless : nullptr, &chosen.input);
    return chosen;
}

void InstallHardware(ChosenHardware hardware) {
    // Graphics: the machine file's drivers when it describes them, else the machine's own 3D
    // devices.
    if (!hardware.graphics) {
        Display* display = WindowManager::Instance().GetDisplay();
        const auto makeGraphics = PluginEntry<plugins::MakeHostGraphics>(
            plugins::kHostHardware, plugins::kMakeHostGraphics);
        makeGraphics(display ? display->Screen() : ScreenSize{}, &hardware.graphics);
    }
    SetGraphicsHardware(std::move(hardware.graphics));
    SetInputHardware(std::move(hardware.input));
}

}  // namespace platform
