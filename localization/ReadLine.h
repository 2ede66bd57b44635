// The line reader shared by the three .lan loaders.
#pragma once

#include <cstdio>

// Room for a line's text and its terminating NUL in every buffer given to ReadLine.
constexpr int LINE_BUFFER_SIZE = 520;

// Stores the next line of a text-mode stream (fopen with "rt", whose C runtime reads CR LF as LF
// and ends the file at a byte 0x1A) in `line` (LINE_BUFFER_SIZE bytes), without its
// line end and NUL-terminated, and leaves the stream at the start of the following line. A
// stream at its end gives an empty line. A line longer than the buffer keeps its first
// LINE_BUFFER_SIZE - 1 bytes; the rest of it is read and dropped.
void ReadLine(FILE* stream, char* line);
