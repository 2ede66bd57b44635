// Upper and lower case as the window manager compares mnemonics: in Unicode, for the letters of
// the ANSI code pages (Latin with its accented letters, Central European, Cyrillic, Greek).
#pragma once

namespace platform {

// The capital of a small letter; any other character is itself.
char32_t UpperCaseOf(char32_t character);

// Whether two characters are the same letter, whatever the case.
inline bool SameLetter(char32_t a, char32_t b) {
    return UpperCaseOf(a) == UpperCaseOf(b);
}

}  // namespace platform
