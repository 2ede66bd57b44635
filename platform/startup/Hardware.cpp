#include "Hardware.h"

#include <optional>

#include "GraphicsHardware.h"
#include "HeadlessDisplay.h"
#include "HostGraphics.h"
#include "HostInput.h"
#include "InputHardware.h"
#include "MachineFile.h"
#include "SimMachine.h"
#include "WindowManager.h"

namespace platform {
namespace {

// The "sdl" part: SDL virtual joysticks that the host's input attaches at start.
std::vector<host::VirtualJoystick> ReadSdlPart(const sim::MachineFile& file) {
    const sim::Place top;
    const sim::Place place = top / "sdl";
    if (file.root.contains("input")) {
        sim::Reject(file, place,
                    "no \"sdl\" part beside an \"input\" part: SDL's virtual joysticks join the "
                    "host's input devices");
    }
    const nlohmann::json& part = file.root["sdl"];
    sim::OnlyKeys(file, part, place, {"virtualJoysticks"});
    std::vector<host::VirtualJoystick> joysticks;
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
        host::VirtualJoystick joystick;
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

void ConfigureHardware(const char* machinePath, headless::HeadlessDisplay* headless) {
    std::optional<sim::SimMachine> machine;
    if (machinePath && *machinePath) {
        machine = sim::LoadSimMachine(machinePath);
    }

    // Graphics: the machine file's drivers when it describes them, else the machine's own 3D
    // devices.
    std::unique_ptr<GraphicsHardware> graphics;
    if (machine) {
        graphics = std::move(machine->graphics);
    }
    if (!graphics) {
        Display* display = WindowManager::Instance().GetDisplay();
        graphics = host::MakeHostGraphicsHardware(display ? display->Screen() : ScreenSize{});
    }
    SetGraphicsHardware(std::move(graphics));

    // Input: the simulated devices when the machine file describes them, else the host's (with
    // the SDL virtual joysticks of the file's "sdl" part, if any).
    const bool sdlPart = machine && machine->file.root.contains("sdl");
    std::vector<host::VirtualJoystick> virtualJoysticks;
    if (sdlPart) {
        virtualJoysticks = ReadSdlPart(machine->file);
    }
    if (machine && machine->input) {
        auto input = std::make_shared<sim::SimInputHardware>(std::move(*machine->input));
        if (headless) {
            input->AddScriptActions(*headless);
        }
        SetInputHardware(std::move(input));
    } else {
        auto input = std::make_shared<host::HostInputHardware>(std::move(virtualJoysticks));
        if (headless && sdlPart) {
            input->AddScriptActions(*headless);
        }
        SetInputHardware(std::move(input));
    }
}

}  // namespace platform
