// Reading the files that describe a run (a machine file, a script) without ever blocking:
// whatever a path names, the program either gets its whole text or a reason why not.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// The largest machine file or script the program reads. Real ones are kilobytes; a machine
// with a million devices takes about 150 MB.
inline constexpr std::size_t kMaxRunFileSize = std::size_t{256} << 20;

// The whole text of a regular file of at most `maxSize` bytes. Anything else (a folder, a
// device such as /dev/zero, a pipe, a socket, a larger file, a file that cannot be opened)
// gives nothing and a reason in `why`, such as "it is a folder". Opening never waits for a
// pipe's writer, and the file is read with sized reads, never to an end that may not come.
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxSize,
                                           std::string* why);

}  // namespace platform
