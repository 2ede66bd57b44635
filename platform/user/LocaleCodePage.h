// The ANSI code page a Linux locale stands for: the one the system gives the locale's language,
// which is what a player's .lan files were written in.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The locale that decides how characters are read, as the C library finds it: the first of
// LC_ALL, LC_CTYPE and LANG that is set and not empty; "" when none is.
std::string CharacterLocale();

// The default ANSI code page of a locale such as "ru_RU.UTF-8", "sr_RS@latin" or "C", by its
// language (for Chinese also its country, for Serbian and a few others its script). The
// locale's own character set plays no part: the files come from the Windows side. Languages
// with no code page of their own, "C" and "POSIX" give 1252.
unsigned AnsiCodePageOf(std::string_view locale);

}  // namespace platform
