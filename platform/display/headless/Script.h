// A script that plays the person in a headless run: one action a line. See docs/script.md.
#pragma once

#include <optional>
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

// Reads a script; throws std::runtime_error naming the file and line of a malformed one.
std::vector<Step> ReadScript(const std::string& path);
std::vector<Step> ParseScript(const std::string& text, const std::string& name);

}  // namespace platform::headless
