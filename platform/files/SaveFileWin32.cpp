// Saving a file in one step on Windows: a new file of a unique name written beside the old
// one, flushed to disk and moved over it. See SaveFile.h for what the caller can rely on; on
// Windows a read-only file is one with FILE_ATTRIBUTE_READONLY, and a device or a link is
// not expected where the game's files lie.
#include "SaveFile.h"

#include <string>

namespace {

// A file handle that is closed when it goes out of scope, unless Close() reported first.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : m_handle(handle) {}
    FileHandle(FileHandle&& other) noexcept : m_handle(other.m_handle) {
        other.m_handle = INVALID_HANDLE_VALUE;
    }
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
        const HANDLE handle = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) != FALSE;
    }

private:
    HANDLE m_handle;
};

// Removes the new file unless the save went through.
class NewFile {
public:
    explicit NewFile(std::string name) : m_name(std::move(name)) {}
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile() {
        if (!m_kept) {
            DeleteFileA(m_name.c_str());
        }
    }
    const std::string& Name() const { return m_name; }
    void Keep() { m_kept = true; }

private:
    std::string m_name;
    bool m_kept = false;
};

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

// A new file beside `name`, created exclusively under a name that no other file has.
FileHandle CreateBeside(const std::string& name, std::string* newName) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        *newName = name + "." + std::to_string(GetCurrentProcessId()) + "-" +
                   std::to_string(GetTickCount() + attempt) + ".new";
        FileHandle file(CreateFileA(newName->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.IsOpen() || GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return FileHandle(INVALID_HANDLE_VALUE);
}

}  // namespace

BOOL SaveFileReplacing(LPCSTR name, const void* data, DWORD size) {
    const DWORD attributes = GetFileAttributesA(name);
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
        return FALSE;  // a read-only file is not replaced; a folder is no file
    }
    std::string newName;
    FileHandle file = CreateBeside(name, &newName);
    if (!file.IsOpen()) {
        return FALSE;
    }
    NewFile guard(newName);
    if (!WriteAll(file.Get(), data, size) || !FlushFileBuffers(file.Get()) || !file.Close()) {
        return FALSE;
    }
    if (!MoveFileExA(newName.c_str(), name, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return FALSE;
    }
    guard.Keep();
    return TRUE;
}
