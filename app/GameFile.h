// Writing the files that the game reads (device.cfg, input.cfg) so that a failure never
// leaves one half written.
#pragma once

#include <cstdio>
#include <functional>

// Writes the file `name` in binary mode with `writeContent`, which answers false on a short
// write. The content goes to a file beside it first, which replaces it only once everything
// was written and closed; the replaced file's permissions are kept. A symbolic link is
// followed and keeps pointing where it pointed; a device (such as /dev/full) is written in
// place. A read-only file (no write permission, as the player sees it) is not replaced.
// Answers false, leaving any previous file as it was, when anything failed.
bool WriteGameFile(const char* name, const std::function<bool(FILE*)>& writeContent);
