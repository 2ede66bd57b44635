#include "Plugins.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace platform {
namespace {

// The folder of the running program, from the kernel: wherever it was started from.
std::string ProgramFolder() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return ".";
    }
    const std::string program(path, static_cast<std::size_t>(length));
    const std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? "." : program.substr(0, slash);
}

// dlerror's text on one line (it is one already; this keeps it so).
std::string LastError() {
    const char* error = ::dlerror();
    std::string text = error ? error : "unknown error";
    for (char& c : text) {
        if (c == '\n') {
            c = ' ';
        }
    }
    return text;
}

}  // namespace

void* PluginAddress(const char* plugin, const char* symbol) {
    const std::string file = ProgramFolder() + "/plugins/" + plugin + ".so";
    // Opening a plugin that is open already gives the same one. RTLD_NOW: a plugin that needs
    // what the program lacks fails here, with the name of what is missing, not later.
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        throw PluginError("cannot load the " + std::string(plugin) + " driver: " + LastError());
    }
    void* address = ::dlsym(handle, symbol);
    if (!address) {
        throw PluginError("cannot load the " + std::string(plugin) + " driver: " + LastError());
    }
    return address;
}

}  // namespace platform
