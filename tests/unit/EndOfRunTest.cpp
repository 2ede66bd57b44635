// Where a run ends: a display whose teardown is safe lets main return; one whose teardown may
// hang has the process end in start-up, with the display's status, its streams written out
// and, in a sanitized build, the leak check run first.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Display.h"
#include "EndOfRun.h"
#include "TempFolder.h"

namespace {

// A display that answers ProgramEnded with a status of its own, as the headless display does
// when its script was not played to the end.
class EndingDisplay final : public platform::Display {
public:
    EndingDisplay(bool teardownMayHang, int endStatus)
        : m_teardownMayHang(teardownMayHang), m_endStatus(endStatus) {}

    void WindowChanged(const platform::Window&, platform::Change) override {}
    void IconDrawn(const platform::Window&, int, int, int) override {}
    void MessageBoxAnswered(const platform::Window&, int) override {}
    void Note(std::string_view) override {}
    void WaitForInput(std::optional<platform::Millis>) override {}
    platform::Millis Now() override { return 0; }
    platform::ScreenSize Screen() override { return {}; }

    int ProgramEnded(int status) override {
        ++m_endedCalls;
        m_endedWith = status;
        return m_endStatus;
    }
    bool TeardownMayHang() const override { return m_teardownMayHang; }

    int m_endedCalls = 0;
    int m_endedWith = -1;

private:
    bool m_teardownMayHang;
    int m_endStatus;
};

std::string Contents(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(EndOfRunTest, SafeTeardownReturnsTheDisplaysStatusToMain) {
    EndingDisplay display(false, 3);
    EXPECT_EQ(platform::EndRun(display, 0), 3);
    EXPECT_EQ(display.m_endedCalls, 1);
    EXPECT_EQ(display.m_endedWith, 0);
}

TEST(EndOfRunDeathTest, TeardownThatMayHangEndsTheProcessWithItsStreamsWritten) {
    TempFolder folder;
    const std::string path = (folder.Path() / "buffered.txt").string();
    // Written into the stream's buffer only: ending the process must not lose it.
    EXPECT_EXIT(
        {
            std::FILE* file = std::fopen(path.c_str(), "w");
            std::fputs("written before the end", file);
            EndingDisplay display(true, 5);
            platform::EndRun(display, 0);
            std::fputs("the process went on", stderr);
        },
        testing::ExitedWithCode(5), "^$");
    EXPECT_EQ(Contents(path), "written before the end");
}

#if defined(__SANITIZE_ADDRESS__)
// Allocations whose addresses are dropped at once; among so many, all but the last few are
// sure to be found nowhere on the stack or in a register.
__attribute__((noinline)) void LoseMemory() {
    for (int i = 0; i < 100; ++i) {
        volatile char* lost = new char[32];
        lost[0] = 1;
    }
}

TEST(EndOfRunDeathTest, TeardownThatMayHangStillChecksForLeaks) {
    EXPECT_EXIT(
        {
            LoseMemory();
            EndingDisplay display(true, 0);
            platform::EndRun(display, 0);
        },
        [](int status) { return !testing::ExitedWithCode(0)(status); },
        "LeakSanitizer: detected memory leaks");
}
#endif

}  // namespace
