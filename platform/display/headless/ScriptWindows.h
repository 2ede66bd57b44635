// What the script's steps look at: the window in front, a control of it by id, and how a
// window is described in a step's failure message.
#pragma once

#include <string>

#include "Script.h"
#include "WindowManager.h"

namespace platform::headless {

WindowManager& Manager();

// A text of the program (in its code page) as the script writes it (UTF-8).
std::string Utf8(const std::string& ansi);

std::string Describe(const Window* window);

// The newest visible top-level window, or nothing.
Window* Active();

// The control of the dialog in front with the id the word gives; nothing, with why, when the
// word is not an id, the window in front is not a dialog or the dialog has no such control.
Window* Control(const Word& idWord, std::string* why);

}  // namespace platform::headless
