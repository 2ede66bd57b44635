// Where a run ends: the one place that decides whether the process ends by returning from main
// or ends itself, and that still runs the leak check of a sanitized build when it ends itself.
#pragma once

namespace platform {

class Display;

// The run is over with `status`, every check of the program done: the display closes its
// windows (ProgramEnded, which may change the status). Returns the status for main to return,
// so that the process ends as usual: static destructors, atexit handlers, the leak check.
// Where the display's teardown may hang, does not return: the leak check runs here and the
// process ends itself with the status (EndProcessNow).
int EndRun(Display& display, int status);

// Ends the process with `status` at once, after flushing the standard streams and, in a build
// with a leak checker, checking for leaks (a leak ends the process with the checker's own exit
// status, as at a usual exit).
[[noreturn]] void EndProcessNow(int status);

}  // namespace platform
