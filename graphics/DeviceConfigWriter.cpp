#include "DeviceConfigFile.h"
#include "GameFile.h"

bool WriteDeviceConfigFile(const char* fileName, const GUID& driverGuid, const GUID& deviceGuid,
                           BYTE antialias) {
    // Driver GUID, device GUID, flag: three items, each in its in-memory layout.
    return WriteGameFile(fileName, [&](FILE* file) {
        return fwrite(&driverGuid, sizeof driverGuid, 1, file) == 1 &&
               fwrite(&deviceGuid, sizeof deviceGuid, 1, file) == 1 &&
               fwrite(&antialias, sizeof antialias, 1, file) == 1;
    });
}
