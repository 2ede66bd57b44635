/*
 * Packs both GUIDs and the flag into one stack buffer, then hands it to a single save call.
 */
#include <cstring>

#include "DeviceConfigFile.h"
#include "SaveFile.h"

bool WriteDeviceConfigFile(const char* fileName, const GUID& driverGuid, const GUID& deviceGuid,
                           BYTE antialias) {
    // Driver GUID, device GUID, flag: three items, each in its in-memory layout.
    BYTE content[sizeof driverGuid + sizeof deviceGuid + sizeof antialias];
    std::memcpy(content, &driverGuid, sizeof driverGuid);
    std::memcpy(content + sizeof driverGuid, &deviceGuid, sizeof deviceGuid);
    // Offset 16 + 16 = 32, the last byte; a plain struct of the three would be padded to 36 bytes.
    content[sizeof driverGuid + sizeof deviceGuid] = antialias;
    static_assert(sizeof content == DEVICE_CONFIG_SIZE, "the game reads 33 bytes");
    return SaveFileReplacing(fileName, content, sizeof content) != FALSE;
}
