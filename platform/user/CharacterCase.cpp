#include "CharacterCase.h"

namespace platform {
namespace {

// Latin Extended-A pairs a capital with the small letter after it; from U+0139 to U+0148 and
// from U+0179 to U+017E the capital stands at the odd code.
char32_t UpperOfLatinExtendedA(char32_t c) {
    const bool oddCapitals = (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
    const bool evenCapitals = (c >= 0x0100 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177);
    if (oddCapitals && (c % 2) == 0) {
        return c - 1;
    }
    if (evenCapitals && (c % 2) == 1) {
        return c - 1;
    }
    if (c == 0x0131) {
        return U'I';  // dotless i (code page 1254)
    }
    return c;
}

char32_t UpperOfGreek(char32_t c) {
    switch (c) {
        case 0x03AC:
            return 0x0386;  // ά
        case 0x03AD:
        case 0x03AE:
        case 0x03AF:
            return c - 0x25;  // έ ή ί
        case 0x03C2:
            return 0x03A3;  // final sigma
        case 0x03CC:
            return 0x038C;  // ό
        case 0x03CD:
        case 0x03CE:
            return c - 0x3F;  // ύ ώ
        default:
            break;
    }
    if ((c >= 0x03B1 && c <= 0x03C1) || (c >= 0x03C3 && c <= 0x03CB)) {
        return c - 0x20;
    }
    return c;
}

}  // namespace

char32_t UpperCaseOf(char32_t c) {
    if (c >= U'a' && c <= U'z') {
        return c - 0x20;
    }
    if (c < 0x80) {
        return c;
    }
    if ((c >= 0x00E0 && c <= 0x00FE) && c != 0x00F7) {
        return c - 0x20;  // à to þ, but for the division sign
    }
    if (c == 0x00FF) {
        return 0x0178;  // ÿ
    }
    if (c >= 0x0100 && c <= 0x017F) {
        return UpperOfLatinExtendedA(c);
    }
    if (c >= 0x0370 && c <= 0x03FF) {
        return UpperOfGreek(c);
    }
    if (c >= 0x0430 && c <= 0x044F) {
        return c - 0x20;  // а to я
    }
    if (c >= 0x0450 && c <= 0x045F) {
        return c - 0x50;  // ѐ to џ (ё, ђ, ѓ, є, ...)
    }
    if (c >= 0x0490 && c <= 0x04BF && (c % 2) == 1) {
        return c - 1;  // ґ and the other paired letters of Ukrainian and beyond
    }
    return c;
}

}  // namespace platform
