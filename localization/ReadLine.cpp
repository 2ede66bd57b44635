#include "ReadLine.h"

namespace {

constexpr int kEndOfFile = -1;
constexpr char kEndOfFileMarker = 0x1A;

// Reads one byte the way a text-mode stream delivers it: a carriage return right before a
// line feed is dropped, and a byte 0x1A ends the file (the stream is moved to its end, so
// that every later read meets the end too).
int ReadTextByte(FILE* stream) {
    char byte = 0;
    if (fscanf(stream, "%c", &byte) != 1) {
        return kEndOfFile;
    }
    if (byte == kEndOfFileMarker) {
        fseek(stream, 0, SEEK_END);
        return kEndOfFile;
    }
    if (byte == '\r') {
        char next = 0;
        if (fscanf(stream, "%c", &next) == 1) {
            if (next == '\n') {
                return '\n';
            }
            ungetc(static_cast<unsigned char>(next), stream);
        }
    }
    return static_cast<unsigned char>(byte);
}

}  // namespace

void ReadLine(FILE* stream, char* line) {
    int length = 0;
    for (;;) {
        const int byte = ReadTextByte(stream);
        if (byte == kEndOfFile || byte == '\n') {
            break;
        }
        // A NUL is stored like any other byte, so the text seen by the callers ends there.
        if (length < LINE_BUFFER_SIZE - 1) {
            line[length++] = static_cast<char>(byte);
        }
    }
    line[length] = '\0';
}
