// A fresh folder of a test's own, made with a name no other process can hold (mkdtemp) and
// removed with everything in it when the test ends. ctest runs every test case as a process of
// its own, side by side with the others (and with other runs of the suite), so a fixed name
// in the temporary folder would be written and removed by two cases at once.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "config-test") {
        std::string pattern = testing::TempDir() + prefix + "-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
        } else {
            ADD_FAILURE() << "cannot make a temporary folder " << pattern;
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        if (m_path.empty()) {
            return;
        }
        // A test may have left the folder without write permission; take it back first.
        std::error_code error;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(m_path, error);
    }

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
