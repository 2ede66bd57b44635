// What ReadLine gives for a .lan file's bytes opened with fopen(name, "rt"): one table for the
// Linux build (tests/unit, the platform's text mode) and the Windows build (tests/wine, the
// Windows C runtime's text mode), which must read every file alike.
#pragma once

#include <string>
#include <vector>

struct ReadLineCase {
    const char* name;
    std::string file;
    std::vector<std::string> lines;  // what successive calls give; the last ones may be ""
};

// Lines of 15 letters ended by CR LF: the CR of line 241 is byte 4095, the last byte of the
// C runtimes' first 4096-byte buffer, and its LF the first byte of the next.
inline ReadLineCase LineEndAcrossBuffers() {
    ReadLineCase c{"CarriageReturnLineFeedAcrossBuffers", "", {}};
    for (int i = 0; i < 250; ++i) {
        c.file += "abcdefghijklmno\r\n";
        c.lines.emplace_back("abcdefghijklmno");
    }
    c.lines.emplace_back("");
    return c;
}

// The same with a lone CR as byte 4095: it stays in its line.
inline ReadLineCase LoneCarriageReturnAcrossBuffers() {
    ReadLineCase c = LineEndAcrossBuffers();
    c.name = "LoneCarriageReturnAcrossBuffers";
    c.file[240 * 17 + 16] = 'p';  // line 241 ends in CR p, the next line follows on
    c.lines[240] = "abcdefghijklmno\rpabcdefghijklmno";
    c.lines.erase(c.lines.begin() + 241);
    return c;
}

inline std::vector<ReadLineCase> ReadLineCases() {
    const std::string longLine(600, 'x');
    return {
        {"LineFeeds", "one\ntwo\n", {"one", "two", "", ""}},
        {"CarriageReturnLineFeed", "one\r\ntwo\r\n", {"one", "two", ""}},
        // Only the CR right before the LF belongs to the line end.
        {"CarriageReturnCarriageReturnLineFeed", "one\r\r\ntwo\n", {"one\r", "two", ""}},
        {"LoneCarriageReturnIsText", "a\rb\nc\n", {"a\rb", "c", ""}},
        {"CarriageReturnAsLastByte", "a\nb\r", {"a", "b\r", ""}},
        {"CarriageReturnAloneInTheFile", "\r", {"\r", ""}},
        {"CarriageReturnsAtTheEnd", "a\r\r", {"a\r\r", ""}},
        {"EndOfFileEndsTheLastLine", "last", {"last", ""}},
        {"EmptyFile", "", {"", "", ""}},
        {"EmptyLineInTheMiddle", "a\n\nb\n", {"a", "", "b"}},
        {"SpacesAndTabsKept", "  a b\t\n", {"  a b\t"}},
        {"EndMarkerAfterLastLine", "a\n\x1A", {"a", "", ""}},
        {"EndMarkerAfterLastLineEndsTheFile",
         "a\r\n\x1A"
         "b\n",
         {"a", "", ""}},
        {"EndMarkerMidLine",
         "a\x1A"
         "b\nc\n",
         {"a", "", ""}},
        {"EndMarkerAfterCarriageReturn", "a\r\x1A\n", {"a\r", ""}},
        {"NulEndsTheTextButNotTheLine", std::string("a\0b\nc\n", 6), {"a", "c"}},
        {"NulFirst", std::string("\0name\nnext\n", 11), {"", "next"}},
        {"OverlongLineKeepsItsStart", longLine + "\nnext\n", {std::string(519, 'x'), "next", ""}},
        LineEndAcrossBuffers(),
        LoneCarriageReturnAcrossBuffers(),
    };
}
