// The key table (tests/common/KeyCases.h), which the Windows build checks against Wine's
// DirectInput: each key gives the same DirectInput code by its name in a script (the headless
// driver) and by its position (the Qt driver), and the two drivers know no key it lacks.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "KeyCases.h"
#include "KeyTable.h"
#include "ScanCodes.h"

namespace {

struct KeyCase {
    const char* name;
    unsigned linuxCode;
    unsigned dik;
};

std::vector<KeyCase> Keys() {
    return {
#define KEY(name, linuxCode, dik) {#name, linuxCode, dik},
        CONFIG_KEY_CASES(KEY)
#undef KEY
    };
}

class KeyTableTest : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTableTest, NameAndPositionGiveWindowsDirectInputCode) {
    const KeyCase& c = GetParam();
    const auto byName = platform::FindKeyByName(c.name);
    ASSERT_TRUE(byName.has_value()) << "a script cannot name " << c.name;
    EXPECT_EQ(byName->dik, c.dik);
    EXPECT_EQ(platform::FindKeyByName(std::string("DIK_") + c.name)->dik, c.dik);
    const auto byPosition = platform::qt::DirectInputCodeOf(c.linuxCode + 8);
    ASSERT_TRUE(byPosition.has_value()) << "the Qt driver does not know " << c.name;
    EXPECT_EQ(*byPosition, c.dik);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTableTest, testing::ValuesIn(Keys()),
                         [](const testing::TestParamInfo<KeyCase>& param) {
                             return std::string("DIK_") + param.param.name;
                         });

// The table is the whole of what either driver knows, so that the check under Wine covers
// every code the program can be given.
TEST(KeyTable, HoldsEveryKeyTheDriversKnow) {
    std::set<unsigned> codes;
    std::set<unsigned> positions;
    for (const KeyCase& c : Keys()) {
        codes.insert(c.dik);
        positions.insert(c.linuxCode + 8);
    }
    for (unsigned dik = 0; dik < 256; ++dik) {
        if (platform::FindKeyByCode(static_cast<std::uint8_t>(dik))) {
            EXPECT_TRUE(codes.count(dik)) << "a script knows code " << dik;
        }
    }
    for (std::uint32_t keycode = 0; keycode < 512; ++keycode) {
        if (platform::qt::DirectInputCodeOf(keycode)) {
            EXPECT_TRUE(positions.count(keycode)) << "the Qt driver knows key code " << keycode;
        }
    }
}

}  // namespace
