// The entry point of the display-qt plugin (DriverPlugins.h).
#include <type_traits>

#include "DriverPlugins.h"
#include "QtStartup.h"

extern "C" {

__attribute__((visibility("default"))) void ConfigStartDisplay(
    int& argc, char** argv, std::unique_ptr<platform::Display>* display, std::string* why) {
    *display = platform::qt::StartQtDisplay(argc, argv, why);
}

}  // extern "C"

// The entry point's type, checked against what the program expects of it.
static_assert(std::is_same_v<decltype(ConfigStartDisplay), platform::plugins::StartDisplay>);
