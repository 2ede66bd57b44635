// A script that plays the person in a headless run: one action a line. See docs/script.md.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::headless {

struct Word {
    std::string text;
    bool quoted = false;
};

struct Step {
    int line = 0;
    std::string source;
    std::vector<Word> words;
    // The later steps of one line ("press" is a key down, a wait and a key up): the program may
    // end before they run.
    bool continuation = false;
};

// A word that is a whole number (decimal, or hexadecimal with 0x); nothing for a quoted word
// or any other text.
std::optional<long long> NumberOf(const Word& word);

// A script that cannot be read or is malformed; the message names the file (and the line).
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a script; throws ScriptError naming the file and line of a malformed one. A script
// that is not a regular file, or is larger than kMaxRunFileSize, is refused before it is read.
std::vector<Step> ReadScript(const std::string& path);
std::vector<Step> ParseScript(const std::string& text, const std::string& name);

}  // namespace platform::headless
