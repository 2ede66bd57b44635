// Saving a file in one step on a POSIX system: a new file written, synced and renamed over the
// old one. See SaveFile.h for what the caller can rely on.
#include "SaveFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "FileDescriptor.h"

namespace {

namespace fs = std::filesystem;
using platform::FileDescriptor;

// The file a name stands for: links followed, each relative to the link's own folder.
std::optional<fs::path> FollowLinks(fs::path path) {
    for (int hops = 0; hops < 40; ++hops) {
        std::array<char, 4096> link{};
        const ssize_t length = readlink(path.c_str(), link.data(), link.size());
        if (length < 0) {
            // Not a link (EINVAL), or nothing there yet (ENOENT): this is the file.
            return errno == EINVAL || errno == ENOENT ? std::optional(path) : std::nullopt;
        }
        if (static_cast<std::size_t>(length) == link.size()) {
            return std::nullopt;
        }
        const fs::path target(std::string(link.data(), static_cast<std::size_t>(length)));
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return std::nullopt;  // a loop of links
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Eight letters and digits that no one can guess in advance.
std::string RandomSuffix() {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::array<unsigned char, 8> noise{};
    if (getrandom(noise.data(), noise.size(), 0) != static_cast<ssize_t>(noise.size())) {
        std::random_device device;
        for (unsigned char& byte : noise) {
            byte = static_cast<unsigned char>(device());
        }
    }
    std::string suffix;
    for (const unsigned char byte : noise) {
        suffix += kLetters[byte % (sizeof kLetters - 1)];
    }
    return suffix;
}

// Creates a new file beside `target`, exclusively: never through a link, never over a file
// that is already there. `path` receives its name.
FileDescriptor CreateBeside(const fs::path& target, fs::path& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = target;
        path += "." + RandomSuffix() + ".writing";
        const int fd =
            open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return FileDescriptor(fd);
        }
    }
    errno = EEXIST;
    return FileDescriptor();
}

// Makes the rename itself durable. A folder that cannot be synced (some file systems refuse)
// does not undo a replacement that is already complete, so this reports nothing.
void SyncFolder(const fs::path& folder) {
    const FileDescriptor fd(
        open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.IsOpen()) {
        fsync(fd.Get());
    }
}

// Writes a device or a pipe, or a file whose folder cannot take a new file, where it is.
bool WriteInPlace(FileDescriptor& fd, bool regular, const void* data, std::size_t size) {
    const int flags = fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return false;
    }
    if (regular && ftruncate(fd.Get(), 0) != 0) {
        return false;
    }
    bool saved = WriteAll(fd.Get(), data, size);
    if (saved && regular) {
        saved = fsync(fd.Get()) == 0;
    }
    return fd.Close() && saved;
}

// Gives the new file the old one's owner, group and permissions. Only an administrator may
// give a file away: for anyone else the owner cannot be kept, which is not a failure.
bool TakeOver(int fd, const struct stat& old) {
    if (fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM) {
        return false;
    }
    return fchmod(fd, old.st_mode & 07777) == 0;
}

}  // namespace

BOOL SaveFileReplacing(LPCSTR name, const void* data, DWORD size) {
    const std::optional<fs::path> resolved = FollowLinks(name);
    if (!resolved) {
        return FALSE;
    }
    const fs::path& target = *resolved;

    // Opening the old file for writing changes nothing, but shows whether the player may write
    // it at all; without waiting, should it be a pipe with no reader.
    FileDescriptor old(open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat oldStatus {};
    if (!old.IsOpen() && errno != ENOENT) {
        return FALSE;
    }
    if (old.IsOpen()) {
        if (fstat(old.Get(), &oldStatus) != 0) {
            return FALSE;
        }
        if (!S_ISREG(oldStatus.st_mode)) {
            return WriteInPlace(old, false, data, size) ? TRUE : FALSE;
        }
        // No write permission at all: read-only, even for an administrator who could write it.
        if ((oldStatus.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            return FALSE;
        }
    }

    fs::path temporary;
    FileDescriptor fresh = CreateBeside(target, temporary);
    if (!fresh.IsOpen()) {
        const bool folderClosed = errno == EACCES || errno == EPERM;
        return old.IsOpen() && folderClosed && WriteInPlace(old, true, data, size) ? TRUE : FALSE;
    }

    bool saved = WriteAll(fresh.Get(), data, size) &&
                 (!old.IsOpen() || TakeOver(fresh.Get(), oldStatus)) && fsync(fresh.Get()) == 0;
    saved = fresh.Close() && saved;
    saved = saved && rename(temporary.c_str(), target.c_str()) == 0;
    if (!saved) {
        unlink(temporary.c_str());
        return FALSE;
    }
    SyncFolder(target.parent_path());
    return TRUE;
}
