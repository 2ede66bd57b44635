// read-line-cases.exe: the line reader's table of cases (tests/common/ReadLineCases.h) through
// the Windows C runtime's own text mode. Each case's bytes are written to a file in the current
// folder, opened with fopen(name, "rt") as the program opens its .lan files and read with
// ReadLine. Prints one line per case; the exit status is the number of cases that failed.
#include <cstdio>
#include <string>
#include <vector>

#include "ReadLine.h"
#include "ReadLineCases.h"

namespace {

// A text with its control bytes shown, for the report of a case that failed.
std::string Shown(const std::string& text) {
    std::string shown;
    for (const unsigned char byte : text) {
        if (byte < 0x20 || byte >= 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            shown += code;
        } else {
            shown += static_cast<char>(byte);
        }
    }
    return shown;
}

bool Passes(const ReadLineCase& c) {
    const char* name = "read-line-case.lan";
    FILE* file = std::fopen(name, "wb");
    if (file == nullptr || std::fwrite(c.file.data(), 1, c.file.size(), file) != c.file.size() ||
        std::fclose(file) != 0) {
        std::printf("FAIL %s: cannot write %s\n", c.name, name);
        return false;
    }
    FILE* stream = std::fopen(name, "rt");
    if (stream == nullptr) {
        std::printf("FAIL %s: cannot open %s\n", c.name, name);
        return false;
    }
    bool passed = true;
    std::vector<char> line(LINE_BUFFER_SIZE);
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        ReadLine(stream, line.data());
        if (c.lines[i] != line.data()) {
            std::printf("FAIL %s: line %u is \"%s\", expected \"%s\"\n", c.name,
                        static_cast<unsigned>(i + 1), Shown(line.data()).c_str(),
                        Shown(c.lines[i]).c_str());
            passed = false;
            break;
        }
    }
    std::fclose(stream);
    std::remove(name);
    if (passed) {
        std::printf("ok %s\n", c.name);
    }
    return passed;
}

}  // namespace

int main() {
    int failed = 0;
    for (const ReadLineCase& c : ReadLineCases()) {
        failed += Passes(c) ? 0 : 1;
    }
    return failed;
}
