// Saving a file in one step on Windows: a new file of a unique name written beside the old
// one, flushed to disk and moved over it. See SaveFile.h for what the caller can rely on; on
// Windows a read-only file is one with FILE_ATTRIBUTE_READONLY. Runs on Windows XP and later:
// what newer systems add is looked up at run time.
#include "SaveFile.h"

#include <optional>
#include <string>
#include <utility>

namespace {

// A file handle that is closed when it goes out of scope, unless Close() reported first.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : m_handle(handle) {}
    FileHandle(FileHandle&& other) noexcept
        : m_handle(std::exchange(other.m_handle, INVALID_HANDLE_VALUE)) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    FileHandle& operator=(FileHandle&&) = delete;
    ~FileHandle() {
        if (IsOpen()) {
            CloseHandle(m_handle);
        }
    }
    HANDLE Get() const { return m_handle; }
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    bool Close() {
        return IsOpen() && CloseHandle(std::exchange(m_handle, INVALID_HANDLE_VALUE)) != FALSE;
    }

private:
    HANDLE m_handle;
};

// The new file beside the old one. Unless it took the old one's place, it is closed and then
// removed: Windows refuses to remove a file that is still open.
class NewFile {
public:
    NewFile(std::wstring name, FileHandle file)
        : m_name(std::move(name)), m_file(std::move(file)) {}
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    NewFile(NewFile&& other) noexcept
        : m_name(std::move(other.m_name)),
          m_file(std::move(other.m_file)),
          m_kept(std::exchange(other.m_kept, true)) {}
    NewFile& operator=(NewFile&&) = delete;
    ~NewFile() {
        if (!m_kept) {
            m_file.Close();
            DeleteFileW(m_name.c_str());
        }
    }
    const std::wstring& Name() const { return m_name; }
    HANDLE Get() const { return m_file.Get(); }
    bool Close() { return m_file.Close(); }
    void Keep() { m_kept = true; }

private:
    std::wstring m_name;
    FileHandle m_file;
    bool m_kept = false;
};

// A virus scanner, an indexer or a backup program may hold the file open for a moment without
// sharing it; the system then refuses to replace or open it with one of these.
bool IsHeldByAnother(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
           error == ERROR_LOCK_VIOLATION;
}

// Calls `attempt` (which answers whether it worked, leaving its error in GetLastError), and again
// while the file is held by another program, for 600 ms in all at most: a file held longer is a
// failure, reported as such.
template <typename Attempt>
bool Retrying(Attempt attempt) {
    static constexpr DWORD kPauses[] = {20, 40, 80, 160, 300};
    for (const DWORD pause : kPauses) {
        if (attempt()) {
            return true;
        }
        if (!IsHeldByAnother(GetLastError())) {
            return false;
        }
        Sleep(pause);
    }
    return attempt();
}

std::wstring Widened(LPCSTR name) {
    const int length = MultiByteToWideChar(CP_ACP, 0, name, -1, nullptr, 0);
    if (length <= 1) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, name, -1, wide.data(), length);
    wide.resize(static_cast<std::size_t>(length) - 1);
    return wide;
}

// The path of the file an open handle stands for, links followed, or nothing where the system
// cannot say. GetFinalPathNameByHandleW came with Windows Vista, as did links to files.
std::optional<std::wstring> FinalPath(HANDLE file) {
    using FinalPathFunction = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const FARPROC found = kernel ? GetProcAddress(kernel, "GetFinalPathNameByHandleW") : nullptr;
    if (found == nullptr) {
        return std::nullopt;
    }
    const auto getFinalPath =
        reinterpret_cast<FinalPathFunction>(reinterpret_cast<void (*)()>(found));
    constexpr DWORD kNormalizedDosPath = 0;  // FILE_NAME_NORMALIZED | VOLUME_NAME_DOS
    std::wstring path(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 3; ++attempt) {
        const DWORD length =
            getFinalPath(file, path.data(), static_cast<DWORD>(path.size()), kNormalizedDosPath);
        if (length == 0) {
            return std::nullopt;
        }
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length);  // too small: `length` is the room the path needs
    }
    return std::nullopt;
}

// Opens an existing file, trying again for a moment while another program holds it.
FileHandle OpenRetrying(const std::wstring& path, DWORD access, DWORD sharing, DWORD disposition,
                        DWORD flags) {
    HANDLE handle = INVALID_HANDLE_VALUE;
    Retrying([&] {
        handle = CreateFileW(path.c_str(), access, sharing, nullptr, disposition, flags, nullptr);
        return handle != INVALID_HANDLE_VALUE;
    });
    return FileHandle(handle);
}

// The file that a save of `name` replaces.
struct Target {
    std::wstring path;  // the file itself: where a link leads, or `name` when it is no link
    bool exists = false;
    DWORD attributes = 0;  // the file's own, not those of a link to it
};

// Finds the file `name` stands for. A link is followed, so that the file it leads to is
// replaced and the link kept: on Windows a symbolic link, and under Wine a Unix link (which
// Wine shows as an ordinary file, but opens through to the file it names).
std::optional<Target> FindTarget(const std::wstring& name) {
    // Asking for the attributes only conflicts with no other program's sharing, but a file that
    // another program is replacing at this moment refuses even that for a moment. A folder
    // opens too, to be refused by the caller.
    const FileHandle file = OpenRetrying(name, FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (!file.IsOpen()) {
        // A link whose file is not there is not replaced by a file of its own.
        if (GetLastError() == ERROR_FILE_NOT_FOUND &&
            GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES) {
            return Target{name, false, 0};
        }
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file.Get(), &information)) {
        return std::nullopt;
    }
    return Target{FinalPath(file.Get()).value_or(name), true, information.dwFileAttributes};
}

bool WriteAll(HANDLE file, const void* data, DWORD size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(file, bytes, size, &written, nullptr) || written == 0) {
            return false;
        }
        bytes += written;
        size -= written;
    }
    return true;
}

// A new file beside `path`, created exclusively under a name that no other file has. Without
// one, `error` receives the reason.
std::optional<NewFile> CreateBeside(const std::wstring& path, DWORD& error) {
    for (DWORD attempt = 0; attempt < 100; ++attempt) {
        std::wstring name = path + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
                            std::to_wstring(GetTickCount() + attempt) + L".new";
        FileHandle file(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.IsOpen()) {
            return NewFile(std::move(name), std::move(file));
        }
        error = GetLastError();
        if (error != ERROR_FILE_EXISTS) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Writes the file where it is: for a folder that takes no new file.
bool WriteInPlace(const std::wstring& path, const void* data, DWORD size) {
    FileHandle file = OpenRetrying(path, GENERIC_WRITE, FILE_SHARE_READ, TRUNCATE_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL);
    if (!file.IsOpen()) {
        return false;
    }
    const bool written = WriteAll(file.Get(), data, size) && FlushFileBuffers(file.Get());
    return file.Close() && written;
}

}  // namespace

BOOL SaveFileReplacing(LPCSTR name, const void* data, DWORD size) {
    const std::wstring wideName = Widened(name);
    if (wideName.empty()) {
        return FALSE;
    }
    const std::optional<Target> target = FindTarget(wideName);
    if (!target || (target->attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
        return FALSE;  // a read-only file is not replaced; a folder is no file
    }

    DWORD error = 0;
    std::optional<NewFile> fresh = CreateBeside(target->path, error);
    if (!fresh) {
        // A folder the player may not write (under Program Files, say, without administrator
        // rights) holding a file the player may write: as a simple program would, in place.
        return target->exists && error == ERROR_ACCESS_DENIED &&
                       WriteInPlace(target->path, data, size)
                   ? TRUE
                   : FALSE;
    }
    if (!WriteAll(fresh->Get(), data, size) || !FlushFileBuffers(fresh->Get()) || !fresh->Close()) {
        return FALSE;
    }
    const bool replaced = Retrying([&] {
        return MoveFileExW(fresh->Name().c_str(), target->path.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    });
    if (!replaced) {
        return FALSE;
    }
    fresh->Keep();
    return TRUE;
}
