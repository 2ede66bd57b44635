// The probe's table (tests/common/DrawProbeCases.h) on the Linux build's DirectDraw, over a
// simulated machine whose primary driver has a hardware device: the answers Windows' DirectDraw
// gives under Wine (tests/wine, draw-probe.exe).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "OneHalDriver.h"
#include "WindowManager.h"

// The table after the DirectDraw names it uses.
#include "DrawProbeCases.h"

// A failed row is named in gtest's message by its name. Beside the row's type, in the global
// namespace, where gtest's printer looks for it.
static void PrintTo(const DrawProbeCase& row, std::ostream* out) {
    *out << row.name;
}

namespace {

std::string Hex(HRESULT result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(result));
    return text;
}

// The row's name as a test name: letters and digits, words joined.
std::string TestName(const DrawProbeCase& row) {
    std::string name;
    bool upper = true;
    for (const char* c = row.name; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

class DrawProbeTable : public testing::TestWithParam<DrawProbeCase> {
protected:
    void SetUp() override {
        InstallOneHalDriver();
        m_window = platform::WindowManager::Instance().CreateDialogWindow(102, nullptr, nullptr);
    }
    void TearDown() override {
        platform::WindowManager::Instance().Destroy(m_window);
        EXPECT_EQ(platform::LiveGraphicsObjects(), 0);
    }

    HWND m_window = nullptr;
};

TEST_P(DrawProbeTable, AnswersAsWindowsDoes) {
    const DrawProbeCase& row = GetParam();
    DrawProbeAnswers answers;
    ASSERT_TRUE(RunDrawProbeCase(row, m_window, IID_IDirect3DHALDevice, answers));
    EXPECT_TRUE(DrawAnswersFit(row, answers))
        << "level " << Hex(answers.level) << ", surface " << Hex(answers.surface) << ", device "
        << Hex(answers.device);
}

INSTANTIATE_TEST_SUITE_P(Table, DrawProbeTable, testing::ValuesIn(DrawProbeCases()),
                         [](const auto& test) { return TestName(test.param); });

}  // namespace
