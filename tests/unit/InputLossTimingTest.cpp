// When a simulated device loses its input: at exactly the read the machine file or the script
// names, counted from 1, and the reads the program is told of are the ones "lost" checks.
#include <gtest/gtest.h>

#include <string>

#include "SimInput.h"
#include "SimMachine.h"

namespace {

using platform::sim::SimInputHardware;

SimInputHardware PadWith(const std::string& members) {
    return SimInputHardware(
        *platform::sim::ParseSimMachine(
             R"({"input": {"devices": [{"type": "joystick", "name": "Pad", "id": "pad", )"
             R"("guid": "C0FFEE01-7A3B-11D4-8001-444553540000")" +
                 members + "}]}}",
             "m.json")
             .input);
}

// Each read's result, "ok" or "lost" (or the failure's code), for the first `reads` reads.
std::string Reads(SimInputHardware& hardware, int reads) {
    std::string results;
    for (int i = 0; i < reads; ++i) {
        const HRESULT result = hardware.ReadResult(0);
        results += results.empty() ? "" : " ";
        results += result == S_OK ? "ok" : result == DIERR_INPUTLOST ? "lost" : "failed";
    }
    return results;
}

struct LossCase {
    std::string name;
    std::string members;
    std::string reads;   // the first six reads
    std::string losses;  // the "lost" check that holds after them
};

void PrintTo(const LossCase& c, std::ostream* out) {
    *out << c.name;
}

class InputLossTiming : public testing::TestWithParam<LossCase> {};

TEST_P(InputLossTiming, ComesAtTheReadNamed) {
    SimInputHardware pad = PadWith(GetParam().members);
    EXPECT_EQ(Reads(pad, 6), GetParam().reads);
    std::vector<long long> losses;
    for (std::size_t at = 0; at < GetParam().losses.size(); ++at) {
        losses.push_back(GetParam().losses[at] - '0');
    }
    EXPECT_EQ(pad.CheckLosses(0, losses), "");
    EXPECT_EQ(pad.CheckReads(0, 6), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputLossTiming,
    testing::Values(
        LossCase{"None", "", "ok ok ok ok ok ok", ""},
        LossCase{"FirstRead", R"(, "loseInput": [{"atRead": 1}])", "lost ok ok ok ok ok", "1"},
        LossCase{"MiddleRead", R"(, "loseInput": [{"atRead": 4}])", "ok ok ok lost ok ok", "4"},
        LossCase{"LastRead", R"(, "loseInput": [{"atRead": 6}])", "ok ok ok ok ok lost", "6"},
        LossCase{"TwoReadsInARow", R"(, "loseInput": [{"atRead": 3}, {"atRead": 2}])",
                 "ok lost lost ok ok ok", "23"},
        // A loss and a failed read at the same read: the loss is what the read answers.
        LossCase{"LossOverAFailedRead",
                 R"(, "loseInput": [{"atRead": 2}], "failReads": [{"atRead": 2, "error": )"
                 R"("DIERR_GENERIC"}, {"atRead": 3, "error": "E_PENDING"}])",
                 "ok lost failed ok ok ok", "2"}),
    [](const auto& test) { return test.param.name; });

// "lose input" in a script: the very next read, then none.
TEST(InputLossTiming, AScriptLossComesAtTheNextRead) {
    SimInputHardware pad = PadWith("");
    EXPECT_EQ(Reads(pad, 2), "ok ok");
    pad.LoseInputAtNextRead(0, 0);
    EXPECT_EQ(Reads(pad, 2), "lost ok");
    EXPECT_EQ(pad.CheckLosses(0, {3}), "");
    EXPECT_EQ(pad.CheckLosses(0, {2}), "pad lost its input at read 3");
    EXPECT_EQ(pad.CheckReads(0, 3), "pad has been read 4 times");
}

// After a loss the next attempts to acquire the device again fail, as many as the file says.
TEST(InputLossTiming, FailedReacquiresFollowTheLoss) {
    SimInputHardware pad = PadWith(R"(, "loseInput": [{"atRead": 2, "failedReacquires": 2}])");
    EXPECT_EQ(pad.DeviceStep(0, platform::InputStep::Acquire), S_OK);
    EXPECT_EQ(Reads(pad, 2), "ok lost");
    EXPECT_EQ(pad.DeviceStep(0, platform::InputStep::Acquire), DIERR_OTHERAPPHASPRIO);
    EXPECT_EQ(pad.DeviceStep(0, platform::InputStep::Acquire), DIERR_OTHERAPPHASPRIO);
    EXPECT_EQ(pad.DeviceStep(0, platform::InputStep::Acquire), S_OK);
}

}  // namespace
