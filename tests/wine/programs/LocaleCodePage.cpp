// locale-code-page.exe: Windows' side of the locale table (tests/common/LocaleCodePageCases.h).
//   locale-code-page.exe          prints GetACP(), the ANSI code page of the locale it runs in
//   locale-code-page.exe table    prints the table, one row a line, tab-separated: the locale
//                                 to run in, the code page Windows (or, where it is known to
//                                 differ, Wine) gives it, the Linux locale, and why Wine is
//                                 asked otherwise or answers otherwise; "(none)" stands for no
//                                 locale at all
// Wine takes the system locale from the Unix one (LC_ALL, LC_CTYPE, LANG), so the test runs
// the program once per row with LC_ALL set.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "LocaleCodePageCases.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "table") == 0) {
        for (const LocaleCodePageCase& c : LocaleCodePageCases()) {
            const char* locale = *c.locale ? c.locale : "(none)";
            std::printf("%s\t%u\t%s\t%s\n", c.wineLocale ? c.wineLocale : locale,
                        c.wineCodePage ? c.wineCodePage : c.codePage, locale, c.why ? c.why : "");
        }
        return 0;
    }
    std::printf("%u\n", GetACP());
    return 0;
}
