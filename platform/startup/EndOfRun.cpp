#include "EndOfRun.h"

#include <cstdio>
#include <cstdlib>

#include "Display.h"

// A build with AddressSanitizer (GCC says so with __SANITIZE_ADDRESS__, clang with
// __has_feature) or the leak checker alone has the leak check to run on demand.
#if defined(__SANITIZE_ADDRESS__)
#define CONFIG_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define CONFIG_LEAK_CHECKER 1
#endif
#endif
#ifdef CONFIG_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

int EndRun(Display& display, int status) {
    status = display.ProgramEnded(status);
    if (display.TeardownMayHang()) {
        EndProcessNow(status);
    }
    return status;
}

void EndProcessNow(int status) {
    // What runs at a usual exit and not here: the destructors of static objects (the window
    // manager, and with it the display whose teardown may hang, and the hardware drivers) and
    // the atexit handlers (the sanitizer's own leak check among them, run below instead). That
    // loses nothing: device.cfg and input.cfg were each written, closed and put in place in one
    // step before the program's entry point returned; the standard streams are flushed here;
    // the system closes the connection to the desktop and every open file.
    std::fflush(nullptr);
#ifdef CONFIG_LEAK_CHECKER
    // Memory the static objects still hold is reachable and so not a leak; what the run lost
    // is reported, and ends the process with the leak checker's exit status.
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}

}  // namespace platform
