// Saving the files that the game reads, so that a failure or a crash never leaves one half
// written. Implemented by platform/files.
#pragma once

#include "Win32.h"

// Replaces the content of the file `name` with the `size` bytes at `data`, as the file's owner
// would see it done in one step:
// - A regular file is replaced whole: the bytes go to a new file of a unique name beside it,
//   created exclusively (never through a link, never over an existing file), flushed to disk,
//   given the old file's permissions, owner and group (where the process may set them), then
//   renamed over the old one; the folder is flushed after the rename. On any failure the old
//   file stays byte for byte and the new one is removed.
// - A symbolic link is followed and keeps pointing where it pointed; its target is replaced.
// - Where no file can be created beside an existing, writable file (a folder the player may
//   not write), the file is written in place.
// - A device (such as /dev/full) or a pipe is written in place, without waiting for a reader.
// - A read-only file is not replaced.
// - On Windows, a file that another program holds open for a moment (a virus scanner, say) is
//   tried again for 600 ms at most before the save fails.
// Answers FALSE when the file could not be saved completely.
BOOL SaveFileReplacing(LPCSTR name, const void* data, DWORD size);
