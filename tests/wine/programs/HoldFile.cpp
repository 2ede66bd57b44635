// hold-file.exe: holds a file open, as a virus scanner, an indexer or a backup program does,
// so that the tests can see how Config saves a file that another program has open.
//
//   hold-file.exe FILE SHARING MILLISECONDS [UNTIL]
//
// Opens FILE for reading, sharing it with others as SHARING says (any of r, w and d: reading,
// writing, deleting; "-" for none), prints "holding FILE" and keeps it open for MILLISECONDS,
// counted from when a file matching the pattern UNTIL (with * and ?) first exists, if given,
// or from the start. Then closes it and prints "released FILE". Exit status 0, or 1 when FILE
// cannot be opened, 2 for wrong arguments.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool Exists(const char* pattern) {
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(search);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: hold-file.exe FILE SHARING MILLISECONDS [UNTIL]\n");
        return 2;
    }
    const char* name = argv[1];
    DWORD sharing = 0;
    for (const char* letter = argv[2]; *letter != '\0'; ++letter) {
        switch (*letter) {
            case 'r':
                sharing |= FILE_SHARE_READ;
                break;
            case 'w':
                sharing |= FILE_SHARE_WRITE;
                break;
            case 'd':
                sharing |= FILE_SHARE_DELETE;
                break;
            case '-':
                break;
            default:
                std::fprintf(stderr, "unknown sharing %c\n", *letter);
                return 2;
        }
    }
    const DWORD milliseconds = std::strtoul(argv[3], nullptr, 10);
    const HANDLE file =
        CreateFileA(name, GENERIC_READ, sharing, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::printf("cannot open %s: error %lu\n", name, GetLastError());
        return 1;
    }
    std::printf("holding %s\n", name);
    std::fflush(stdout);
    if (argc == 5) {
        while (!Exists(argv[4])) {
            Sleep(5);
        }
    }
    Sleep(milliseconds);
    CloseHandle(file);
    std::printf("released %s\n", name);
    return 0;
}
