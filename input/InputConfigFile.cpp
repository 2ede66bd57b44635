#include "InputConfigFile.h"

#include <vector>

#include "ConfigDlg.h"
#include "SaveFile.h"

// The game reads records of 25 bytes: the 16 bytes of the GUID, then the nine bindings.
static_assert(sizeof(InputDevice::instanceGuid) + sizeof(InputDevice::bindings) ==
              INPUT_CONFIG_RECORD_SIZE);

bool WriteInputConfigFile(const char* path, const CInputManager& manager) {
    // One record per device, in list order: its instance GUID, then its nine binding bytes.
    std::vector<BYTE> content;
    content.reserve(static_cast<std::size_t>(manager.m_devices.GetSize()) *
                    INPUT_CONFIG_RECORD_SIZE);
    for (INT_PTR i = 0; i < manager.m_devices.GetSize(); i++) {
        const InputDevice* device = static_cast<InputDevice*>(manager.m_devices[i]);
        const auto* guid = reinterpret_cast<const BYTE*>(&device->instanceGuid);
        content.insert(content.end(), guid, guid + sizeof device->instanceGuid);
        content.insert(content.end(), device->bindings, device->bindings + sizeof device->bindings);
    }
    return SaveFileReplacing(path, content.data(), static_cast<DWORD>(content.size())) != FALSE;
}

void CConfigDlg::WriteInputConfig() {
    // Without a device manager there is nothing to save, and an empty file would erase the
    // game's input setup: the file is left as it is.
    if (g_inputManager == nullptr) {
        return;
    }
    if (!WriteInputConfigFile("input.cfg", *g_inputManager)) {
        AfxMessageBox("Error writing [input.cfg] file!", MB_OK | MB_ICONERROR, 0);
    }
}
