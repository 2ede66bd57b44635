#include "InputConfigFile.h"

#include <cstdio>

#include "ConfigDlg.h"
#include "GameFile.h"

bool WriteInputConfigFile(const char* path, const CInputManager& manager) {
    // One record per device, in list order: its instance GUID, then its nine binding bytes.
    return WriteGameFile(path, [&manager](FILE* stream) {
        for (INT_PTR i = 0; i < manager.m_devices.GetSize(); i++) {
            const InputDevice* device = static_cast<InputDevice*>(manager.m_devices[i]);
            if (fwrite(&device->instanceGuid, sizeof device->instanceGuid, 1, stream) != 1 ||
                fwrite(device->bindings, sizeof device->bindings, 1, stream) != 1) {
                return false;
            }
        }
        return true;
    });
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
