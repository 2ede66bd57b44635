// device.cfg: the graphics choice handed to the game. 33 bytes: the DirectDraw driver's GUID
// (16 zero bytes for the primary display driver), the Direct3D device's GUID, and the
// antialiasing flag (0 or 1).
#pragma once

#include "Win32.h"

constexpr int DEVICE_CONFIG_SIZE = 33;

// Writes device.cfg in the current directory from the selected device and the antialiasing
// flag; reports a file that cannot be written in a message box.
void WriteDeviceConfig();

// Writes the 33 bytes to `fileName`, replacing the file in one step (SaveFileReplacing): a
// failed or interrupted save leaves the previous file as it was. Returns false when the file
// could not be saved completely (a read-only file included).
bool WriteDeviceConfigFile(const char* fileName, const GUID& driverGuid, const GUID& deviceGuid,
                           BYTE antialias);
