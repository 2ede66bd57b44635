// Feeds arbitrary bytes to the machine-file reader: every file is either read whole, with its
// graphics and input parts, or refused with a message; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "SimMachine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    char path[] = "/tmp/fuzz-machine-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        return 0;
    }
    const bool written = write(fd, data, size) == static_cast<ssize_t>(size);
    close(fd);
    if (written) {
        try {
            platform::sim::LoadSimMachine(path);
        } catch (const platform::sim::MachineFileError& error) {
            if (std::string(error.what()).empty()) {
                std::abort();  // a refusal always says why
            }
        }
    }
    unlink(path);
    return 0;
}
