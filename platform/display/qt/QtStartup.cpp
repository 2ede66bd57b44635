/*
 * Refuses to start without a desktop, and otherwise builds the application object and hands it to
 * the display it returns. With no display named in the environment the caller gets null and the
 * reason in `error`; a fatal message from Qt while it connects ends the process instead. The
 * message handler and the list it fills are in place only while the application object is
 * constructed, and the held messages are passed on afterwards.
 */
#include "QtStartup.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "QtDisplay.h"

namespace platform::qt {
namespace {

constexpr char kHowElse[] =
    "run it under a virtual X server (xvfb-run ./Config) or headless "
    "(CONFIG_DISPLAY=headless CONFIG_SCRIPT=<file>)";

const char* Environment(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset: `DISPLAY=` gives null.
    return value && *value ? value : nullptr;
}

// While Qt connects to the desktop, its messages wait here: when it cannot connect, the
// program says so in one line instead of Qt's several and an abort.
struct PendingMessage {
    QtMsgType type;
    // Copies, since the context's pointers need not outlive the handler's call.
    std::string file;
    int line;
    std::string function;
    std::string category;
    QString text;
};
std::vector<PendingMessage>* g_pending = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        const char* display = Environment("WAYLAND_DISPLAY") ? Environment("WAYLAND_DISPLAY")
                                                             : Environment("DISPLAY");
        std::fprintf(stderr,
                     "Config: no display to show the window on (cannot connect to %s); %s\n",
                     display ? display : "(none)", kHowElse);
        std::fflush(stderr);
        // Ends with status 2 at once, running no destructors or exit handlers while the
        // application object is half built.
        std::_Exit(2);
    }
    g_pending->push_back({type, context.file ? context.file : "", context.line,
                          context.function ? context.function : "",
                          context.category ? context.category : "", text});
}

}  // namespace

std::unique_ptr<Display> StartQtDisplay(int& argc, char** argv, std::string* error) {
    // A platform named outright skips the check below: `QT_QPA_PLATFORM=offscreen` needs neither
    // variable.
    const bool namedPlatform = Environment("QT_QPA_PLATFORM") != nullptr;
    if (!namedPlatform && !Environment("DISPLAY") && !Environment("WAYLAND_DISPLAY")) {
        *error = std::string(
                     "no display to show the window on (neither DISPLAY nor "
                     "WAYLAND_DISPLAY is set); ") +
                 kHowElse;
        return nullptr;
    }
    std::vector<PendingMessage> pending;
    g_pending = &pending;
    const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
    // Qt keeps the reference to `argc`, so it and `argv` must outlive the application object.
    auto application = std::make_unique<QApplication>(argc, argv);
    // Restored before the replay below, which would otherwise come back to HoldMessage with
    // `g_pending` null.
    qInstallMessageHandler(previous);
    g_pending = nullptr;
    for (const PendingMessage& message : pending) {
        const QMessageLogContext context(message.file.c_str(), message.line,
                                         message.function.c_str(), message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
    return std::make_unique<QtDisplay>(std::move(application));
}

}  // namespace platform::qt
