// Opens the drivers built as plugins (DriverPlugins.h): <name>.so in plugins/ beside the
// program, or in the installed plugin folder (/usr/lib/<triplet>/quillmoor-config/plugins for
// /usr/bin/Config), found from the program's own place. A plugin is opened the first time one of its entry points is asked for and stays
// open until the program ends.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A plugin that cannot be opened, or lacks an entry point: the message names the file and
// why, on one line.
class PluginError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The address of entry point `symbol` of plugin `plugin`.
void* PluginAddress(const char* plugin, const char* symbol);

template <typename Entry>
Entry* PluginEntry(const char* plugin, const char* symbol) {
    return reinterpret_cast<Entry*>(PluginAddress(plugin, symbol));
}

}  // namespace platform
