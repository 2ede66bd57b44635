// The records of input.cfg, and what a failed write leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "FileSizeLimit.h"
#include "InputConfigFile.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Writes a manager's device list with WriteInputConfigFile, mostly into a temporary folder, and
// checks the resulting file, byte by byte where the content matters. A test adds the fixture's own
// records to m_manager in the order it wants, writes, and reads the file back through Bytes. Other
// tests make the write fail and look at what is left. TearDown must empty the list before the
// members are destroyed, as the manager does not own these records.
std::vector<BYTE> Bytes(const fs::path& path) {
    // A file that cannot be opened gives an empty vector too, so existence needs its own check.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class InputConfigFile : public testing::Test {
protected:
    void TearDown() override {
        m_manager.m_devices.RemoveAll();  // the records are the test's own
    }
    fs::path File() const { return m_folder.Path() / "input.cfg"; }

    InputDevice m_keyboard{
        0, GUID_SysKeyboard, nullptr, {0xC8, 0xD0, 0xCB, 0xCD, 0x01, 0x58, 0x9D, 0x1C, 0x36}};
    // The GUID's bytes all differ, so a swapped or misplaced one shows: Data1 0x01020304 has to
    // come out as 04 03 02 01.
    InputDevice m_pad{
        1,
        {0x01020304, 0x0506, 0x0708, {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10}},
        nullptr,
        {0, 0, 0, 0, 0, 4, 2, 3, 1}};
    CInputManager m_manager;
    TempFolder m_folder{"input-cfg"};
};

TEST_F(InputConfigFile, SystemKeyboardWithDefaultsIsTheDocumentedRecord) {
    m_manager.m_devices.Add(&m_keyboard);
    ASSERT_TRUE(WriteInputConfigFile(File().c_str(), m_manager));
    const std::vector<BYTE> expected = {0x61, 0x2B, 0x1D, 0x6F, 0xA0, 0xD5, 0xCF, 0x11, 0xBF,
                                        0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00, 0xC8, 0xD0,
                                        0xCB, 0xCD, 0x01, 0x58, 0x9D, 0x1C, 0x36};
    EXPECT_EQ(Bytes(File()), expected);
}

TEST_F(InputConfigFile, RecordsFollowListOrderWithGuidFieldsLittleEndian) {
    m_manager.m_devices.Add(&m_pad);
    m_manager.m_devices.Add(&m_keyboard);
    ASSERT_TRUE(WriteInputConfigFile(File().c_str(), m_manager));
    const std::vector<BYTE> bytes = Bytes(File());
    // A record is 16 GUID bytes and 9 bindings, so two make 50 bytes; the pad comes first because
    // it was added first.
    ASSERT_EQ(bytes.size(), 2u * INPUT_CONFIG_RECORD_SIZE);
    const std::vector<BYTE> pad(bytes.begin(), bytes.begin() + INPUT_CONFIG_RECORD_SIZE);
    const std::vector<BYTE> expectedPad = {0x04, 0x03, 0x02, 0x01, 0x06, 0x05, 0x08, 0x07, 0x09,
                                           0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0,    0,
                                           0,    0,    0,    4,    2,    3,    1};
    EXPECT_EQ(pad, expectedPad);
    EXPECT_EQ(bytes[INPUT_CONFIG_RECORD_SIZE], 0x61);
}

TEST_F(InputConfigFile, NoRecordsMakeAnEmptyFileInPlaceOfTheOldOne) {
    std::ofstream(File()) << "previous";
    ASSERT_TRUE(WriteInputConfigFile(File().c_str(), m_manager));
    EXPECT_TRUE(fs::exists(File()));
    EXPECT_EQ(fs::file_size(File()), 0u);
}

TEST_F(InputConfigFile, FailedWriteLeavesThePreviousFileAsItWas) {
    std::ofstream(File()) << "previous";
    m_manager.m_devices.Add(&m_keyboard);
    // A file may grow to 20 bytes only, so the 25-byte record cannot all be written.
    bool written = true;
    {
        // The braces end the limit before the checks, so these and gtest's own output run without
        // it.
        const FileSizeLimit limit(20);
        ASSERT_TRUE(limit.Set());
        written = WriteInputConfigFile(File().c_str(), m_manager);
    }

    EXPECT_FALSE(written);
    EXPECT_EQ(Bytes(File()), std::vector<BYTE>({'p', 'r', 'e', 'v', 'i', 'o', 'u', 's'}));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.Path()), fs::directory_iterator()), 1)
        << "only input.cfg itself is left in the folder";
}

TEST_F(InputConfigFile, ReadOnlyFileIsAnErrorAndStaysAsItWas) {
    std::ofstream(File()) << "previous";
    // The folder stays writable, so a rename could still replace a read-only file; the writer has
    // to refuse it.
    fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    m_manager.m_devices.Add(&m_keyboard);
    EXPECT_FALSE(WriteInputConfigFile(File().c_str(), m_manager));
    EXPECT_EQ(fs::file_size(File()), 8u);
    EXPECT_FALSE(fs::exists(m_folder.Path() / "input.cfg.writing"));
}

TEST_F(InputConfigFile, FullDeviceIsAnError) {
    m_manager.m_devices.Add(&m_keyboard);
    // /dev/full can be opened, but writes to it fail for lack of space.
    EXPECT_FALSE(WriteInputConfigFile("/dev/full", m_manager));
}

}  // namespace
