// Starts the Qt display driver: real windows on the desktop (X11 or Wayland).
#pragma once

#include <memory>
#include <string>

#include "Display.h"

namespace platform::qt {

// Connects to the desktop and returns the driver, or null with the reason in `error` when
// there is no display to show the window on. `argc` and `argv` must outlive the driver.
std::unique_ptr<Display> StartQtDisplay(int& argc, char** argv, std::string* error);

}  // namespace platform::qt
