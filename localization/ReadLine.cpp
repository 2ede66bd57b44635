#include "ReadLine.h"

// The stream is in text mode: the C runtime has already turned each CR LF into an LF and ends
// the file at a byte 0x1A, so a line is simply every byte up to the next LF.
void ReadLine(FILE* stream, char* line) {
    int length = 0;
    char byte = 0;
    // "%c" skips no white space: each call reads the next byte as it stands.
    while (fscanf(stream, "%c", &byte) == 1 && byte != '\n') {
        // A NUL is stored like any other byte, so the text seen by the callers ends there.
        if (length < LINE_BUFFER_SIZE - 1) {
            line[length++] = byte;
        }
    }
    line[length] = '\0';
}
