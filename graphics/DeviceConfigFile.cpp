#include "DeviceConfigFile.h"

#include "Afx.h"
#include "GraphicsDevices.h"

void WriteDeviceConfig() {
    const GraphicsDevice& device = g_graphicsDevices[g_selectedDevice];
    // Any failure, in opening, writing or closing, is reported alike; the previous file, if
    // any, is then left as it was.
    if (!WriteDeviceConfigFile("device.cfg", device.driverGuid, device.deviceGuid, g_antialias)) {
        AfxMessageBox("Error writing device file!", MB_ICONERROR);
    }
}
