// The line reader over .lan files opened as the program opens them, fopen(name, "rt"), which
// here is the platform's text mode: the table is the one the Windows build runs under Wine
// (tests/wine/programs/ReadLineCases.cpp) through the Windows C runtime.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ReadLine.h"
#include "ReadLineCases.h"
#include "TempFolder.h"

namespace {

// Writes the bytes to a file and reads it back in text mode, as the loaders do.
std::vector<std::string> ReadLines(const std::string& bytes, std::size_t count) {
    const TempFolder folder("read-line");
    const std::string path = (folder.Path() / "Config.lan").string();
    std::ofstream(path, std::ios::binary) << bytes;
    FILE* stream = std::fopen(path.c_str(), "rt");
    EXPECT_NE(stream, nullptr);
    if (stream == nullptr) {
        return {};
    }
    std::vector<std::string> lines;
    std::vector<char> buffer(LINE_BUFFER_SIZE + 16, '#');
    for (std::size_t i = 0; i < count; ++i) {
        ReadLine(stream, buffer.data());
        // The reader writes no more than its buffer: the guard bytes past it stay untouched.
        for (std::size_t guard = LINE_BUFFER_SIZE; guard < buffer.size(); ++guard) {
            EXPECT_EQ(buffer[guard], '#');
        }
        lines.emplace_back(buffer.data());
    }
    std::fclose(stream);
    return lines;
}

class ReadLineTest : public testing::TestWithParam<ReadLineCase> {};

TEST_P(ReadLineTest, GivesTheLinesInOrder) {
    const ReadLineCase& c = GetParam();
    EXPECT_EQ(ReadLines(c.file, c.lines.size()), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Lines, ReadLineTest, testing::ValuesIn(ReadLineCases()),
                         [](const testing::TestParamInfo<ReadLineCase>& param) {
                             return std::string(param.param.name);
                         });

// The platform's fopen hands out a text-mode stream for "rt" only: binary modes read the
// bytes as they stand, and a text mode for writing, which the program never uses, is refused
// rather than written without CR LF line ends.
TEST(TextModeFopen, BinaryModesReadTheBytesAndTextModeWritesAreRefused) {
    const TempFolder folder("read-line");
    const std::string path = (folder.Path() / "Config.lan").string();
    std::ofstream(path, std::ios::binary) << "a\r\n\x1A";
    FILE* stream = std::fopen(path.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    char bytes[8] = {};
    EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, stream), 4u);
    EXPECT_EQ(std::string(bytes, 4), "a\r\n\x1A");
    std::fclose(stream);
    EXPECT_EQ(std::fopen(path.c_str(), "wt"), nullptr);
}

}  // namespace
