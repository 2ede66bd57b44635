/*
 * Turns script text into the list of steps a headless run plays. ReadScript loads the file and
 * hands its text to ParseScript, which splits each line into words and makes one step of it,
 * except that a "press" line becomes several key and wait steps. Errors are thrown as ScriptError,
 * so a caller gets a complete list or none. Apart from "press", verbs and their arguments are not
 * checked here.
 */
#include "Script.h"

#include <cctype>
#include <sstream>

#include "KeyTable.h"
#include "RegularFile.h"

namespace platform::headless {
namespace {

// The cast matters where char is signed: a UTF-8 byte above 0x7F would reach isxdigit as a
// negative number, which is undefined behaviour.
bool IsHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Takes a character that IsHexDigit has accepted. Digits sort before letters, so one comparison
// tells them apart; 'B' is lowered to 'b' and gives 1 + 10 = 11.
int HexValue(char c) {
    return c <= '9' ? c - '0' : (std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
}

// A quote or a # is special only where a word would start: ab#c is one plain word, while a # after
// a blank drops the rest of the line. The closing quote ends its word at once, and "" yields an
// empty word that still counts as an argument.
std::vector<Word> SplitWords(const std::string& line, const std::string& where) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        if (line[i] == '#') {
            break;
        }
        Word word;
        if (line[i] == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash that ends the line has nothing to escape; it is kept as text, and
                // the missing closing quote then raises the error below.
                if (c == '\\' && i < line.size()) {
                    char e = line[i++];
                    if (e == 'n') {
                        word.text += '\n';
                    } else if (e == 't') {
                        word.text += '\t';
                    } else if (e == 'r') {
                        word.text += '\r';
                    } else if (e == 'x') {
                        // Here i is just past the x, so both digits must lie within the line
                        // before they are read. For \x41 the byte is 4 * 16 + 1 = 65, the letter
                        // A.
                        if (i + 2 > line.size() || !IsHexDigit(line[i]) ||
                            !IsHexDigit(line[i + 1])) {
                            throw ScriptError(where + ": \\x takes two hex digits, as in \\x41");
                        }
                        word.text +=
                            static_cast<char>(HexValue(line[i]) * 16 + HexValue(line[i + 1]));
                        i += 2;
                    } else {
                        word.text += e;
                    }
                } else {
                    word.text += c;
                }
            }
            if (!closed) {
                throw ScriptError(where + ": a quoted text is not closed");
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                word.text += line[i++];
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

// A key name or a chord of them ("LMENU+F4"), as a press names them: never quoted.
bool IsKeys(const Word& word) {
    if (word.quoted || word.text.empty()) {
        return false;
    }
    std::istringstream keys(word.text);
    for (std::string key; std::getline(keys, key, '+');) {
        if (!FindKeyByName(key)) {
            return false;
        }
    }
    // getline yields no empty last piece after a trailing plus, so "LMENU+" would pass the loop as
    // plain LMENU; this test turns it down.
    return word.text.back() != '+';
}

}  // namespace

std::optional<long long> NumberOf(const Word& word) {
    if (word.quoted || word.text.empty()) {
        return std::nullopt;
    }
    try {
        const bool hex = word.text.size() > 2 && word.text[0] == '0' &&
                         (word.text[1] == 'x' || word.text[1] == 'X');
        std::size_t used = 0;
        const long long value = std::stoll(word.text, &used, hex ? 16 : 10);
        // stoll stops at the first character it cannot use, so the whole word must have been
        // consumed: "12ab" uses 2 of 4 characters and is no number. A value too large for long
        // long throws, and the handler makes that no number as well.
        return used == word.text.size() ? std::optional<long long>(value) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::vector<Step> ParseScript(const std::string& text, const std::string& name) {
    std::vector<Step> steps;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = name + ":" + std::to_string(number);
        std::vector<Word> words = SplitWords(line, where);
        if (words.empty()) {
            continue;
        }
        // A line with words is not empty, so back() is valid. The carriage return of a CRLF file
        // is dropped from the source kept in the steps; SplitWords has already skipped it as a
        // blank.
        if (line.back() == '\r') {
            line.pop_back();
        }
        // "press [KEYBOARD] KEY [ms]" is a key held for a while: down, a wait, up. A chord
        // such as LMENU+F4 goes down in its order and up in the reverse one.
        if (!words[0].quoted && words[0].text == "press") {
            // Two words after the verb are a key and a hold time only when the first is a key
            // (or a chord of keys): "press pad 5" and "press \"USB Keyboard\" 5" press the
            // digit 5 on that keyboard.
            const bool held =
                words.size() > 3 || (words.size() == 3 && NumberOf(words[2]) && IsKeys(words[1]));
            if (words.size() > 3 && !NumberOf(words.back())) {
                throw ScriptError(where +
                                  ": press takes an optional keyboard, a key and an optional "
                                  "hold time");
            }
            // The count without the hold time puts the key at named - 1. "press pad A 50" has 4
            // words and a hold, so named is 3, the key is words[2] and the keyboard words[1].
            const std::size_t named = words.size() - (held ? 1 : 0);  // verb, keyboard, key
            if (named < 2 || named > 3) {
                throw ScriptError(where +
                                  ": press takes an optional keyboard, a key and an optional "
                                  "hold time");
            }
            const std::string hold = held ? words.back().text : "30";
            std::vector<std::string> chord;
            std::istringstream keys(words[named - 1].text);
            for (std::string key; std::getline(keys, key, '+');) {
                chord.push_back(key);
            }
            auto keyStep = [&](const std::string& direction, const std::string& key) {
                std::vector<Word> step{{"key"}, {direction}};
                // Copies the optional keyboard word, with its quoted flag, between the direction
                // and the key. With named at 2 the range is empty and the step is "key down KEY".
                step.insert(step.end(), words.begin() + 1,
                            words.begin() + static_cast<long>(named) - 1);
                step.push_back({key});
                return step;
            };
            for (std::size_t i = 0; i < chord.size(); ++i) {
                steps.push_back({number, line, keyStep("down", chord[i]), i > 0});
            }
            steps.push_back({number, line, {{"wait"}, {hold}}, true});
            // The index is tested before it is lowered, so the loop runs from the last key to key
            // 0 without an unsigned wrap. LMENU+F4 ends with F4 up, then LMENU up.
            for (std::size_t i = chord.size(); i-- > 0;) {
                steps.push_back({number, line, keyStep("up", chord[i]), true});
            }
            continue;
        }
        steps.push_back({number, line, std::move(words)});
    }
    return steps;
}

std::vector<Step> ReadScript(const std::string& path) {
    std::string why;
    const std::optional<std::string> text = ReadRegularFile(path, kMaxRunFileSize, &why);
    if (!text) {
        throw ScriptError("cannot read the script " + path + ": " + why);
    }
    return ParseScript(*text, path);
}

}  // namespace platform::headless
