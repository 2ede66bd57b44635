#include "Plugins.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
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

bool IsFolder(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Where the plugins are: plugins/ beside the program, as in the build folder and in a copy of
// it, or else the installed folder, CONFIG_INSTALLED_PLUGINS from the program's own folder
// (/usr/bin/Config finds /usr/lib/<triplet>/quillmoor-config/plugins). With neither there, the
// folder beside, which the message of the plugin that cannot be opened then names.
std::string PluginFolder() {
    const std::string program = ProgramFolder();
    std::string beside = program + "/plugins";
    if (IsFolder(beside)) {
        return beside;
    }
    const std::string installed =
        std::filesystem::path(program + "/" CONFIG_INSTALLED_PLUGINS).lexically_normal().string();
    return IsFolder(installed) ? installed : beside;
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
    const std::string file = PluginFolder() + "/" + plugin + ".so";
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
