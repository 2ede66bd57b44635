#include <cstdio>
#include <filesystem>
#include <system_error>

#include "DeviceConfigFile.h"

namespace {

namespace fs = std::filesystem;

// The file a name stands for once its symbolic links are followed.
bool FollowLinks(fs::path& path) {
    std::error_code error;
    for (int hops = 0; fs::is_symlink(fs::symlink_status(path, error)); ++hops) {
        if (hops == 40) {
            return false;  // a loop of links
        }
        const fs::path link = fs::read_symlink(path, error);
        if (error) {
            return false;
        }
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return true;
}

// The three items, then the close; any short write or failed flush is an error.
bool WriteItems(const fs::path& path, const GUID& driverGuid, const GUID& deviceGuid,
                BYTE antialias) {
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    bool written = fwrite(&driverGuid, sizeof driverGuid, 1, file) == 1 &&
                   fwrite(&deviceGuid, sizeof deviceGuid, 1, file) == 1 &&
                   fwrite(&antialias, sizeof antialias, 1, file) == 1;
    written = fclose(file) == 0 && written;
    return written;
}

}  // namespace

bool WriteDeviceConfigFile(const char* fileName, const GUID& driverGuid, const GUID& deviceGuid,
                           BYTE antialias) {
    fs::path target = fileName;
    if (!FollowLinks(target)) {
        return false;
    }
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    const bool exists = fs::exists(status);

    // A device or a pipe cannot be replaced, only written; a directory fails to open.
    if (exists && !fs::is_regular_file(status)) {
        return WriteItems(target, driverGuid, deviceGuid, antialias);
    }
    if (exists) {
        // A file that cannot be opened for writing stays an error even though the directory
        // would let it be replaced. Appending nothing leaves it untouched.
        FILE* check = fopen(target.c_str(), "ab");
        if (check == nullptr) {
            return false;
        }
        fclose(check);
    }

    fs::path beside = target;
    beside += ".new";
    bool written = WriteItems(beside, driverGuid, deviceGuid, antialias);
    if (written && exists) {
        fs::permissions(beside, status.permissions(), error);  // as the player had them
    }
    if (written) {
        fs::rename(beside, target, error);
        written = !error;
    }
    if (!written) {
        fs::remove(beside, error);
    }
    return written;
}
