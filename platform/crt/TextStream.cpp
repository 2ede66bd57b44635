// Text-mode streams over glibc's custom streams (fopencookie), and the fopen that hands them
// out for a mode with "t", as the Windows C runtime does. glibc has no text mode: it would take
// the "t" for nothing and read CR LF as two bytes.
#include "TextStream.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

constexpr int kEndOfFileMarker = 0x1A;

struct TextReader {
    FILE* binary;
    bool ended = false;  // 0x1A met: the file ends there for good
};

ssize_t ReadText(void* cookie, char* buffer, size_t size) {
    auto& reader = *static_cast<TextReader*>(cookie);
    size_t count = 0;
    while (count < size && !reader.ended) {
        int byte = getc(reader.binary);
        if (byte == EOF) {
            if (ferror(reader.binary)) {
                return count > 0 ? static_cast<ssize_t>(count) : -1;
            }
            break;
        }
        if (byte == kEndOfFileMarker) {
            reader.ended = true;
            break;
        }
        if (byte == '\r') {
            // Only a CR right before an LF belongs to the line end; the byte after any other
            // CR is read on its own.
            const int next = getc(reader.binary);
            if (next == '\n') {
                byte = '\n';
            } else if (next != EOF) {
                ungetc(next, reader.binary);  // NOLINT(cert-err33-c): one push back always fits
            }
        }
        buffer[count++] = static_cast<char>(byte);
    }
    return static_cast<ssize_t>(count);
}

int CloseText(void* cookie) {
    auto* reader = static_cast<TextReader*>(cookie);
    const int result = fclose(reader->binary);
    delete reader;
    return result;
}

}  // namespace

namespace platform {

FILE* OpenTextStream(FILE* binary) {
    auto* reader = new TextReader{binary};
    cookie_io_functions_t functions{};
    functions.read = ReadText;
    functions.close = CloseText;
    FILE* stream = fopencookie(reader, "r", functions);
    if (stream == nullptr) {
        delete reader;
    }
    return stream;
}

}  // namespace platform

// The C library's own fopen: linked with --wrap=fopen, a program's fopen is __wrap_fopen below
// and the C library's is reached under this name.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the linker gives it
extern "C" FILE* __real_fopen(const char* name, const char* mode);

// fopen as the program calls it. A mode without "t" is the C library's; "rt" opens a plain file
// in binary and reads it through a text-mode stream. The program writes only binary files, so a
// text mode for writing is refused rather than written without its CR LF line ends. (The
// Windows C runtime also reads a mode with neither "t" nor "b" as text; the program always
// says which it means.)
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the linker looks for
extern "C" FILE* __wrap_fopen(const char* name, const char* mode) {
    if (std::strchr(mode, 't') == nullptr) {
        return __real_fopen(name, mode);
    }
    std::string binaryMode(mode);
    std::erase(binaryMode, 't');
    if (binaryMode != "r") {
        errno = EINVAL;
        return nullptr;
    }
    // Only a plain file is read in text mode. The Windows C runtime cannot open a folder as a
    // file; here a folder, a pipe or a device (a link to /dev/zero, say) could be opened, and
    // would block the reader or never end, so each is refused before it is opened.
    struct stat status {};
    if (stat(name, &status) == 0 && !S_ISREG(status.st_mode)) {
        errno = S_ISDIR(status.st_mode) ? EISDIR : EACCES;
        return nullptr;
    }
    // The C library reads the file in binary whatever it is told; it takes the "t" for
    // nothing, so the file is opened with the mode as the program gave it.
    FILE* binary = __real_fopen(name, mode);
    if (binary == nullptr) {
        return nullptr;
    }
    FILE* text = platform::OpenTextStream(binary);
    if (text == nullptr) {
        const int error = errno;
        fclose(binary);  // NOLINT(cert-err33-c): only opened; the error kept is the first one
        errno = error;
    }
    return text;
}
