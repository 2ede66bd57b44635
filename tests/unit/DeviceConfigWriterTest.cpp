// device.cfg on disk: its 33 bytes, and what a failed write leaves behind.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "DeviceConfigFile.h"
#include "FileSizeLimit.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The bytes within each of the first three fields differ, so a wrong byte order shows: 0x3DF00002
// must reach the disk as 02 00 F0 3D.
const GUID kDriver = {0x3DF00002, 0x5A1E, 0x11D2, {0x9C, 0x4B, 0x00, 0xA0, 0xC9, 0xE0, 0xE8, 0xF1}};
const GUID kDevice = {0x84E63DE0, 0x46AA, 0x11CF, {0x81, 0x6F, 0x00, 0x00, 0xC0, 0x20, 0x15, 0x6E}};
// 30 bytes, so its length also differs from the 33 bytes of a written file.
const std::string kPrevious = "the previous device.cfg, whole";

// A file that cannot be opened reads as an empty string, which equals none of the expected
// contents here.
std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// writer under test runs.
void Put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class DeviceConfigWriter : public testing::Test {
protected:
    // Only the file itself may be left in the folder: nothing written beside it.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            names.push_back(entry.path().filename().string());
        }
        // directory_iterator gives the entries in no fixed order, so they are sorted before a
        // comparison.
        std::sort(names.begin(), names.end());
        return names;
    }
    TempFolder m_folder{"device-cfg"};
    // Refers into m_folder and must stay declared after it, as members are initialised in the
    // order of their declaration.
    const fs::path& m_dir = m_folder.Path();
};

TEST_F(DeviceConfigWriter, WritesDriverGuidDeviceGuidAndFlagOverThePreviousFile) {
    const fs::path file = m_dir / "device.cfg";
    // Twice 30 bytes is 60, longer than the 33 to come, so old bytes left behind the new ones
    // would show up in the comparison.
    Put(file, kPrevious + kPrevious);
    ASSERT_TRUE(WriteDeviceConfigFile(file.c_str(), kDriver, kDevice, 1));

    // 16 + 16 + 1 bytes. The length is passed because the second byte is zero, where a plain C
    // string would end.
    const std::string expected(
        "\x02\x00\xF0\x3D\x1E\x5A\xD2\x11\x9C\x4B\x00\xA0\xC9\xE0\xE8\xF1"
        "\xE0\x3D\xE6\x84\xAA\x46\xCF\x11\x81\x6F\x00\x00\xC0\x20\x15\x6E"
        "\x01",
        33);
    EXPECT_EQ(Contents(file), expected);
    EXPECT_EQ(Names(), std::vector<std::string>{"device.cfg"});
}

TEST_F(DeviceConfigWriter, FullDiskLeavesThePreviousFileIntact) {
    const fs::path file = m_dir / "device.cfg";
    Put(file, kPrevious);
    // A file may grow to 20 bytes only, so the 33 bytes cannot all be written.
    bool written = true;
    {
        // The limit lives only in this block; the result is kept outside so that the checks run
        // after it has gone.
        const FileSizeLimit limit(20);
        ASSERT_TRUE(limit.Set());
        written = WriteDeviceConfigFile(file.c_str(), kDriver, kDevice, 0);
    }

    EXPECT_FALSE(written);
    EXPECT_EQ(Contents(file), kPrevious);
    // A partly written file left beside the old one would appear as a second name.
    EXPECT_EQ(Names(), std::vector<std::string>{"device.cfg"});
}

TEST_F(DeviceConfigWriter, SymbolicLinkKeepsPointingAtItsReplacedTarget) {
    fs::create_directory(m_dir / "saves");
    Put(m_dir / "saves" / "quillmoor.cfg", kPrevious);
    // The target is relative, so it is resolved from the link's own folder and not from the
    // working directory.
    fs::create_symlink("saves/quillmoor.cfg", m_dir / "device.cfg");
    ASSERT_TRUE(WriteDeviceConfigFile((m_dir / "device.cfg").c_str(), kDriver, kDevice, 0));

    // Renaming a new file onto the link itself would turn device.cfg into a regular file and leave
    // the target at its old 30 bytes.
    EXPECT_TRUE(fs::is_symlink(m_dir / "device.cfg"));
    EXPECT_EQ(fs::read_symlink(m_dir / "device.cfg"), "saves/quillmoor.cfg");
    EXPECT_EQ(fs::file_size(m_dir / "saves" / "quillmoor.cfg"), 33u);
}

// A read-only device.cfg and a folder that cannot be written stop only a user other than root:
// the checks run in a child process that becomes the unprivileged user "nobody".
TEST_F(DeviceConfigWriter, ReadOnlyFileAndUnwritableFolderAreErrorsForAPlayer) {
    const fs::path readOnly = m_dir / "read-only";
    const fs::path closed = m_dir / "closed";
    fs::create_directory(readOnly);
    fs::create_directory(closed);
    Put(readOnly / "device.cfg", kPrevious);
    fs::permissions(readOnly / "device.cfg",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // "nobody" may write in read-only/ but no one but root in closed/.
    fs::permissions(m_dir, fs::perms::all);
    // Replacing a file by renaming needs write permission on the folder, not on the file. With
    // this folder open to everyone, only a check of the file's own mode can make the writer
    // refuse.
    fs::permissions(readOnly, fs::perms::all);
    fs::permissions(closed, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);

    // Root rights given up with setuid cannot be regained, so only the child gives them up and the
    // parent can still read and clean the folder.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because after setuid the process may no longer change it. A run
        // that is not root skips both calls and tests as itself.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(77);
        }
        const bool readOnlyWritten =
            WriteDeviceConfigFile((readOnly / "device.cfg").c_str(), kDriver, kDevice, 0);
        const bool closedWritten =
            WriteDeviceConfigFile((closed / "device.cfg").c_str(), kDriver, kDevice, 0);
        // _exit ends the child without running destructors or exit handlers, so the temporary
        // folder stays for the parent. If both writes succeed, the code is 1.
        _exit(readOnlyWritten ? 1 : closedWritten ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "cannot become an unprivileged user here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the read-only file was written; 2: the closed folder";
    EXPECT_EQ(Contents(readOnly / "device.cfg"), kPrevious);
    EXPECT_FALSE(fs::exists(readOnly / "device.cfg.writing"));
    // The folder started empty, so anything found here was made by the child's attempt.
    EXPECT_TRUE(fs::is_empty(closed));
}

}  // namespace
