// Runs a command and writes what it cost to a file, on one line: the wall time from start to
// exit in microseconds, the processor time (user and system, all its threads) in
// microseconds, its peak resident set in KiB and its exit status. The kernel's accounting of
// the child (wait4) is finer than the 10 ms ticks of /proc or GNU time's output.
//
// usage: run_measured RESULT_FILE COMMAND [ARGUMENT...]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

long Micros(const timeval& time) {
    return static_cast<long>(time.tv_sec) * 1'000'000L + static_cast<long>(time.tv_usec);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: run_measured RESULT_FILE COMMAND [ARGUMENT...]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::fprintf(stderr, "run_measured: fork: %s\n", std::strerror(errno));
        return 2;
    }
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::fprintf(stderr, "run_measured: cannot run %s: %s\n", argv[2], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::fprintf(stderr, "run_measured: wait4: %s\n", std::strerror(errno));
            return 2;
        }
    }
    const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);

    std::FILE* result = std::fopen(argv[1], "w");
    if (!result) {
        std::fprintf(stderr, "run_measured: cannot write %s: %s\n", argv[1], std::strerror(errno));
        return 2;
    }
    std::fprintf(result, "%ld %ld %ld %d\n", static_cast<long>(wall.count()),
                 Micros(usage.ru_utime) + Micros(usage.ru_stime), usage.ru_maxrss, exitStatus);
    std::fclose(result);
    return exitStatus;
}
