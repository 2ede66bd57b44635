// Feeds arbitrary bytes to the line reader as a .lan file, read in text mode as the program
// opens it, line by line to its end: every line must fit the buffer and the reader must always
// come to the end.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ReadLine.h"
#include "TextStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FILE* binary = std::tmpfile();
    if (!binary) {
        return 0;
    }
    std::fwrite(data, 1, size, binary);
    std::rewind(binary);
    FILE* stream = platform::OpenTextStream(binary);
    if (!stream) {
        std::fclose(binary);
        return 0;
    }
    char line[LINE_BUFFER_SIZE];
    // Each call reads at least one byte until the end, so size + 2 calls reach it.
    for (std::size_t i = 0; i < size + 2; ++i) {
        ReadLine(stream, line);
        if (std::strlen(line) >= LINE_BUFFER_SIZE) {
            std::abort();
        }
    }
    ReadLine(stream, line);
    if (line[0] != '\0') {
        std::abort();  // past the end, every line is empty
    }
    std::fclose(stream);
    return 0;
}
