// The Linux program's command line: --help and --version, answered before anything starts.
// The program itself takes no arguments (the Windows build ignores its command line); every
// setting is an environment variable, so any other argument is a mistake that is reported, not
// passed on.
#pragma once

#include <cstdio>
#include <optional>

namespace platform {

// Answers the command line: nullopt when there is nothing to answer (no arguments, or only the
// end of options "--") and the program should run; otherwise the exit status, once the answer
// is written: 0 for --help and --version (on `out`), 1 when that answer could not be written,
// 2 for anything else (one line on `err`, nothing started).
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* out,
                                     std::FILE* err);

}  // namespace platform
