// A simulated machine read from a machine file in one pass: the device lists are read as the
// file is parsed, so that even a machine of a million devices is read in a few seconds and
// never stands in memory as a whole document.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "MachineFile.h"
#include "SimGraphics.h"
#include "SimInput.h"

namespace platform::sim {

struct SimMachine {
    // The document without its device lists, for the parts read elsewhere.
    MachineFile file;
    std::unique_ptr<SimGraphics> graphics;           // null without a "graphics" part
    std::optional<SimInputHardware::Machine> input;  // none without an "input" part
};

// Reads a machine file and its graphics and input parts; throws MachineFileError as
// LoadMachineFile and the parts' readers do.
SimMachine LoadSimMachine(const std::string& path);
// The same for a text already in memory; `path` names it in messages.
SimMachine ParseSimMachine(const std::string& text, const std::string& path);

}  // namespace platform::sim
