#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ReadLine.h"

namespace {

struct ReadLineCase {
    const char* name;
    std::string file;
    std::vector<std::string> lines;  // what successive calls give; the last ones may be ""
};

// Writes the bytes to a real file and reads it back as the loaders do.
std::vector<std::string> ReadLines(const std::string& bytes, std::size_t count) {
    FILE* stream = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::rewind(stream);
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

const std::string kLong(600, 'x');

INSTANTIATE_TEST_SUITE_P(
    Lines, ReadLineTest,
    testing::Values(ReadLineCase{"LineFeeds", "one\ntwo\n", {"one", "two", "", ""}},
                    ReadLineCase{"CarriageReturnLineFeed", "one\r\ntwo\r\n", {"one", "two", ""}},
                    ReadLineCase{"LoneCarriageReturnIsText", "a\rb\nc\r", {"a\rb", "c\r", ""}},
                    ReadLineCase{"EndOfFileEndsTheLastLine", "last", {"last", ""}},
                    ReadLineCase{"EmptyFile", "", {"", "", ""}},
                    ReadLineCase{"EmptyLineInTheMiddle", "a\n\nb\n", {"a", "", "b"}},
                    ReadLineCase{"SpacesAndTabsKept", "  a b\t\n", {"  a b\t"}},
                    ReadLineCase{"EndMarkerAfterLastLine", "a\n\x1A", {"a", "", ""}},
                    ReadLineCase{"EndMarkerStopsReading",
                                 "a\x1A"
                                 "b\nc\n",
                                 {"a", "", ""}},
                    ReadLineCase{
                        "NulEndsTheTextButNotTheLine", std::string("a\0b\nc\n", 6), {"a", "c"}},
                    ReadLineCase{"NulFirst", std::string("\0name\nnext\n", 11), {"", "next"}},
                    ReadLineCase{"OverlongLineKeepsItsStart",
                                 kLong + "\nnext\n",
                                 {std::string(LINE_BUFFER_SIZE - 1, 'x'), "next", ""}}),
    [](const testing::TestParamInfo<ReadLineCase>& param) {
        return std::string(param.param.name);
    });

}  // namespace
