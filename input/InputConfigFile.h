// input.cfg: one 25-byte record per listed input device, in list order: the instance GUID as
// held in memory, then the nine binding bytes.
#pragma once

#include "InputManager.h"

constexpr int INPUT_CONFIG_RECORD_SIZE = 25;

// Writes the records of every device of `manager` to the file at `path`, replacing the file in
// one step (SaveFileReplacing): a failed or interrupted save leaves the previous file as it was.
// False when the file could not be saved completely, or is read-only.
bool WriteInputConfigFile(const char* path, const CInputManager& manager);
