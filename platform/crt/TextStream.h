// Text-mode reading streams as the Windows C runtime gives them for fopen(name, "rt"), over the
// C library's binary streams.
#pragma once

#include <cstdio>

namespace platform {

// A stream that reads `binary` in text mode, and closes it when it is closed itself:
// - CR LF is read as LF; a CR before any other byte, or as the last byte, is read as it is;
// - a byte 0x1A ends the file: neither it nor anything after it is read, however often the
//   stream is read again.
// Reading only; it cannot seek. Answers nullptr (and leaves `binary` open) when no stream could
// be made.
FILE* OpenTextStream(FILE* binary);

}  // namespace platform
