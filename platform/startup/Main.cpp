// The program's entry point: picks the display and hardware drivers from the environment,
// then hands over to the framework.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "Afx.h"
#include "CodePage.h"
#include "CommandLine.h"
#include "DriverPlugins.h"
#include "EndOfRun.h"
#include "GraphicsHardware.h"
#include "Hardware.h"
#include "HeadlessDisplay.h"
#include "InputHardware.h"
#include "LocaleCodePage.h"
#include "Plugins.h"
#include "WindowManager.h"

namespace {

const char* Environment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

int StartupError(const std::string& message) {
    std::fprintf(stderr, "Config: %s\n", message.c_str());
    return 2;
}

int Run(int argc, char** argv) {
    using platform::WindowManager;
    // A file that reaches the size limit (ulimit -f) is a failed write that the program
    // reports, not a reason to end it.
    // It cannot fail for a valid signal number and a handler of the standard's.
    static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
    // Where no session bus is known, none is started for this run: the libraries that look for
    // one (SDL's joystick code among them) would otherwise fork dbus-launch to make a bus that
    // nothing else could use. An address of an unknown kind makes them give up at once.
    if (!Environment("DBUS_SESSION_BUS_ADDRESS")) {
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    }
    std::string error;
    if (const char* codePage = Environment("CONFIG_CODEPAGE")) {
        if (!platform::CodePage::Select(codePage, &error)) {
            return StartupError("CONFIG_CODEPAGE: " + error);
        }
    } else {
        // The .lan files are in the code page the player's system reads them in, which the
        // system chooses by the locale's language.
        const std::string locale = platform::CharacterLocale();
        const std::string page = std::to_string(platform::AnsiCodePageOf(locale));
        if (!platform::CodePage::Select(page, &error)) {
            // The texts still show, as Windows-1252; the player learns why they may look wrong.
            std::fprintf(stderr,
                         "Config: the code page %s of the locale \"%s\" is not available (%s); "
                         "texts are read as Windows-1252 (CONFIG_CODEPAGE names another)\n",
                         page.c_str(), locale.c_str(), error.c_str());
        }
    }

    if (const char* stateFile = Environment("CONFIG_STATE_FILE")) {
        WindowManager::Instance().SetStateFile(stateFile);
    }

    platform::headless::HeadlessDisplay* headless = nullptr;
    const std::string displayName =
        Environment("CONFIG_DISPLAY") ? Environment("CONFIG_DISPLAY") : "qt";
    if (displayName == "headless") {
        const char* scriptPath = Environment("CONFIG_SCRIPT");
        if (!scriptPath) {
            return StartupError(
                "CONFIG_DISPLAY=headless needs a script that plays the person: set "
                "CONFIG_SCRIPT=<file> (see docs/script.md)");
        }
        try {
            auto display = std::make_unique<platform::headless::HeadlessDisplay>(
                platform::headless::ReadScript(scriptPath), scriptPath, stdout);
            headless = display.get();
            WindowManager::Instance().SetDisplay(std::move(display));
        } catch (const platform::headless::ScriptError& e) {
            StartupError(e.what());
            return 3;  // the status of every script fault (docs/script.md)
        } catch (const std::exception& e) {
            return StartupError(e.what());
        }
    } else if (displayName != "qt") {
        return StartupError("CONFIG_DISPLAY=" + displayName +
                            " is not a display driver; use qt or headless");
    }

    // The hardware first: the host's input starts SDL in the background while the window
    // connects to the desktop. A machine file's faults and a driver that cannot be loaded are
    // thrown, and reported by main as every start-up error is.
    platform::ChosenHardware hardware =
        platform::ChooseHardware(Environment("CONFIG_MACHINE"), headless);

    if (displayName == "qt") {
        std::unique_ptr<platform::Display> display;
        std::string why;
        const auto start = platform::PluginEntry<platform::plugins::StartDisplay>(
            platform::plugins::kQtDisplay, platform::plugins::kStartDisplay);
        start(argc, argv, &display, &why);
        if (!display) {
            return StartupError(why);
        }
        WindowManager::Instance().SetDisplay(std::move(display));
    }

    platform::InstallHardware(std::move(hardware));

    int status = AfxWinMain(argc, argv);
    // Every DirectInput object the program obtained has to have been given back.
    if (!platform::ReportInputObjects() && status == 0) {
        status = 4;
    }
    // Every DirectDraw and Direct3D object lives within one enumeration or one probe: one that
    // is still alive now was never released.
    if (const int live = platform::LiveGraphicsObjects(); live != 0) {
        std::fprintf(stderr, "Config: %d DirectDraw/Direct3D object%s never released\n", live,
                     live == 1 ? " was" : "s were");
        if (status == 0) {
            status = 4;
        }
    }
    // Last: the display closes its windows, and where its teardown may hang the process ends
    // here (the real window on Wayland).
    return platform::EndRun(*WindowManager::Instance().GetDisplay(), status);
}

}  // namespace

int main(int argc, char** argv) {
    // --help and --version are answered, and a mistaken argument refused, before anything of the
    // program or its drivers starts.
    if (const std::optional<int> status = platform::AnswerCommandLine(argc, argv, stdout, stderr)) {
        return *status;
    }
    // Whatever escapes (a machine file's faults, a driver that cannot be loaded, memory
    // exhausted, a fault of the platform) ends the program with one line that says what and
    // status 2, not with an abort.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        return StartupError(e.what());
    } catch (...) {
        return StartupError("an unexpected error ended the program");
    }
}
