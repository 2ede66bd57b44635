#include "InputConfigFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "ConfigDlg.h"

namespace {

namespace fs = std::filesystem;

bool WriteRecords(FILE* stream, const CInputManager& manager) {
    for (INT_PTR i = 0; i < manager.m_devices.GetSize(); i++) {
        const InputDevice* device = static_cast<InputDevice*>(manager.m_devices[i]);
        if (fwrite(&device->instanceGuid, sizeof device->instanceGuid, 1, stream) != 1 ||
            fwrite(device->bindings, sizeof device->bindings, 1, stream) != 1) {
            return false;
        }
    }
    return true;
}

bool WriteAndClose(FILE* stream, const CInputManager& manager) {
    const bool written = WriteRecords(stream, manager);
    // Closing flushes the buffer: a full disk shows only here.
    const bool closed = fclose(stream) == 0;
    return written && closed;
}

// The file that a path names: links followed, each relative to the link's own folder.
fs::path FollowLinks(fs::path path) {
    std::error_code error;
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(path, error)); hops++) {
        const fs::path target = fs::read_symlink(path, error);
        if (error) {
            break;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

bool IsReadOnly(const fs::path& path, const fs::file_status& status) {
    constexpr fs::perms kAnyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((status.permissions() & kAnyWrite) == fs::perms::none) {
        return true;
    }
    // Opening to append changes nothing, but fails where writing is not allowed.
    FILE* probe = fopen(path.c_str(), "ab");
    if (probe == nullptr) {
        return true;
    }
    fclose(probe);
    return false;
}

}  // namespace

bool WriteInputConfigFile(const char* path, const CInputManager& manager) {
    const fs::path target = FollowLinks(path);
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    const bool exists = fs::exists(status);

    if (exists && !fs::is_regular_file(status)) {
        // A device or a pipe cannot be replaced; a folder cannot be opened and fails here.
        FILE* stream = fopen(target.c_str(), "wb");
        return stream != nullptr && WriteAndClose(stream, manager);
    }
    if (exists && IsReadOnly(target, status)) {
        return false;
    }

    fs::path beside = target;
    beside += ".writing";
    FILE* stream = fopen(beside.c_str(), "wb");
    if (stream == nullptr) {
        return false;
    }
    bool written = WriteAndClose(stream, manager);
    if (written && exists) {
        fs::permissions(beside, status.permissions(), error);
        written = !error;
    }
    if (written) {
        fs::rename(beside, target, error);
        written = !error;
    }
    if (!written) {
        std::error_code ignored;
        fs::remove(beside, ignored);
    }
    return written;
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
