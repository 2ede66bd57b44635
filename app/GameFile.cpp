#include "GameFile.h"

#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// The file that a name stands for: links followed, each relative to the link's own folder.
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

bool IsReadOnly(const fs::path& path, const fs::file_status& status) {
    constexpr fs::perms kAnyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((status.permissions() & kAnyWrite) == fs::perms::none) {
        return true;
    }
    // Opening to append changes nothing, but fails where the player may not write.
    FILE* probe = fopen(path.c_str(), "ab");
    if (probe == nullptr) {
        return true;
    }
    fclose(probe);
    return false;
}

// `created` tells whether the file could be opened, so that only a file of ours is removed.
bool WriteAndClose(const fs::path& path, const std::function<bool(FILE*)>& writeContent,
                   bool* created = nullptr) {
    FILE* stream = fopen(path.c_str(), "wb");
    if (created) {
        *created = stream != nullptr;
    }
    if (stream == nullptr) {
        return false;
    }
    const bool written = writeContent(stream);
    // Closing flushes the buffer: a full disk may show only here.
    const bool closed = fclose(stream) == 0;
    return written && closed;
}

}  // namespace

bool WriteGameFile(const char* name, const std::function<bool(FILE*)>& writeContent) {
    fs::path target = name;
    if (!FollowLinks(target)) {
        return false;
    }
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    const bool exists = fs::exists(status);

    // A device or a pipe cannot be replaced, only written; a folder fails to open.
    if (exists && !fs::is_regular_file(status)) {
        return WriteAndClose(target, writeContent);
    }
    if (exists && IsReadOnly(target, status)) {
        return false;
    }

    fs::path beside = target;
    beside += ".writing";
    bool created = false;
    bool written = WriteAndClose(beside, writeContent, &created);
    if (written && exists) {
        fs::permissions(beside, status.permissions(), error);  // as the player had them
        written = !error;
    }
    if (written) {
        fs::rename(beside, target, error);
        written = !error;
    }
    if (!written && created) {
        std::error_code ignored;
        fs::remove(beside, ignored);
    }
    return written;
}
