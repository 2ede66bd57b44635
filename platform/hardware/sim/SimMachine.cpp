/*
 * Reads a machine in two stages: the parser passes streamed devices to the graphics and input
 * readers, then the same readers finish their parts from the parsed document.
 */
#include "SimMachine.h"

#include <utility>

namespace platform::sim {
namespace {

template <typename Parse>
SimMachine ReadMachine(Parse parse) {
    SimGraphicsReader graphics;
    SimInputReader input;
    // The readers are declared before this parse because its streamed lists call back into them.
    SimMachine machine{parse({graphics.DeviceLists(), input.DeviceList()}), nullptr, {}};
    machine.graphics = graphics.Read(machine.file);
    if (machine.file.root.contains("input")) {
        machine.input = input.Read(machine.file);
    }
    return machine;
}

}  // namespace

SimMachine LoadSimMachine(const std::string& path) {
    return ReadMachine(
        [&path](const std::vector<StreamedList>& lists) { return LoadMachineFile(path, lists); });
}

SimMachine ParseSimMachine(const std::string& text, const std::string& path) {
    return ReadMachine([&text, &path](const std::vector<StreamedList>& lists) {
        return ParseMachineFile(text, path, lists);
    });
}

}  // namespace platform::sim
