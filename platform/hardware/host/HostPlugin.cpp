// The entry points of the hardware-host plugin (DriverPlugins.h).
#include <type_traits>

#include "DriverPlugins.h"
#include "GraphicsHardware.h"
#include "HostGraphics.h"
#include "HostInput.h"

extern "C" {

__attribute__((visibility("default"))) void ConfigMakeHostGraphics(
    platform::ScreenSize desktop, std::unique_ptr<platform::GraphicsHardware>* graphics) {
    *graphics = platform::host::MakeHostGraphicsHardware(desktop);
}

__attribute__((visibility("default"))) void ConfigMakeHostInput(
    std::vector<platform::VirtualJoystick> virtualJoysticks,
    platform::headless::HeadlessDisplay* scriptedBy,
    std::shared_ptr<platform::InputHardware>* input) {
    auto host = std::make_shared<platform::host::HostInputHardware>(std::move(virtualJoysticks));
    if (scriptedBy) {
        host->AddScriptActions(*scriptedBy);
    }
    host->StartInBackground();
    *input = std::move(host);
}

}  // extern "C"

// The entry points' types, checked against what the program expects of them.
static_assert(
    std::is_same_v<decltype(ConfigMakeHostGraphics), platform::plugins::MakeHostGraphics>);
static_assert(std::is_same_v<decltype(ConfigMakeHostInput), platform::plugins::MakeHostInput>);
