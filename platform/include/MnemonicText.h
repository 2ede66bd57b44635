// A control's text as it shows it, and so as its name for a screen reader: the '&' that marks
// a mnemonic goes, "&&" is one '&', and a '&' at the end shows nothing. Header-only, for the
// Linux platform's accessible names and the Windows build's annotation of them alike. Byte by
// byte: no code page's lead or trail byte is a '&'.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline std::string WithoutMnemonic(std::string_view text) {
    std::string name;
    name.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;  // "&x" is x, "&&" is '&'
        } else if (text[i] == '&') {
            break;  // a '&' at the end marks nothing and shows nothing
        }
        name += text[i];
    }
    return name;
}

}  // namespace platform
