#include "CommandLine.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace platform {
namespace {

constexpr const char kUsage[] =
    "Usage: Config [--help | --version]\n"
    "Shows the configuration dialog of the 3D game Quillmoor. Run it in the game's folder:\n"
    "it reads its texts from Config.lan, keyboard.lan and joystick.lan there and, on OK,\n"
    "writes device.cfg and input.cfg there for the game to read.\n"
    "\n"
    "      --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Environment:\n"
    "  CONFIG_DISPLAY     qt (a window, the default) or headless (no window; a script plays\n"
    "                     the player)\n"
    "  CONFIG_SCRIPT      the script of a headless run\n"
    "  CONFIG_MACHINE     a file that describes the machine's graphics and input devices, in\n"
    "                     place of the machine's own\n"
    "  CONFIG_CODEPAGE    the code page of the .lan files (1251, CP932, ...); without it, the\n"
    "                     one Windows gives the locale's language\n"
    "  CONFIG_STATE_FILE  a file where the window in front keeps what it shows (for tests)\n"
    "  QT_QPA_PLATFORM    Qt's platform for the window (xcb, wayland)\n"
    "\n"
    "Exit status: 0 when the dialog ended, 2 for a fault at start (a driver, a setting),\n"
    "3 for a fault of a headless script.\n"
    "\n"
    "More: man Config, and /usr/share/doc/quillmoor-config/.\n";

constexpr const char kVersion[] =
    "Config (Quillmoor) " CONFIG_PROGRAM_VERSION
    "\n"
    "Copyright (C) 2026 Quillmoor Games\n"
    "License MIT: <https://opensource.org/license/mit>\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Writes an answer whole, or says on `err` why it could not (a closed or full output):
// reporting success for an answer that was lost would be wrong.
int Answer(const char* text, std::FILE* out, std::FILE* err) {
    errno = 0;
    if (std::fputs(text, out) < 0 || std::fflush(out) != 0 || std::ferror(out)) {
        const int error = errno;
        std::fprintf(err, "Config: cannot write the answer: %s\n",
                     error ? std::strerror(error) : "write error");
        return 1;
    }
    return 0;
}

}  // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* out,
                                     std::FILE* err) {
    // Two options and no operands: whole words only, read left to right, so that a mistake
    // before a --help is still reported rather than hidden behind the help. After "--" every
    // argument is an operand, which the program takes none of.
    bool endOfOptions = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!endOfOptions) {
            if (argument == "--help") {
                return Answer(kUsage, out, err);
            }
            if (argument == "--version") {
                return Answer(kVersion, out, err);
            }
            if (argument == "--") {
                endOfOptions = true;
                continue;
            }
        }
        const bool option = !endOfOptions && argument.size() > 1 && argument[0] == '-';
        std::fprintf(err, "Config: %s '%s' (Config takes no arguments; see Config --help)\n",
                     option ? "unknown option" : "unexpected argument", argv[i]);
        return 2;
    }
    return std::nullopt;
}

}  // namespace platform
