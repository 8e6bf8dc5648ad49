/*
 * Sorts the bytes of a name into Latin letters, Cyrillic letters, digits and the rest, and accepts
 * the name when only one kind of letter and nothing but digits beside it occurs.
 */
#include "gamedata/russia_helper.h"

namespace {

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The Cyrillic letters of code page 1251, both forms of YO included.
bool IsCyrillicLetter(unsigned char c) { return c == 0xA8 || c == 0xB8 || c >= 0xC0; }

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

} // namespace

int CRussiaHelper::ClassifyScript(std::string_view text) {
    bool latin = false;
    bool cyrillic = false;
    bool other = false;
    for (char ch : text) {
        // Where char is signed, bytes from 0x80 up are negative and would fail the range tests for
        // Cyrillic letters.
        const auto c = static_cast<unsigned char>(ch);
        if (IsAsciiLetter(c)) {
            latin = true;
        } else if (IsCyrillicLetter(c)) {
            cyrillic = true;
        } else if (!IsDigit(c)) {
            other = true;
        }
    }
    // Latin with Cyrillic gives 3, as does another byte alone, so 3 does not tell the two apart.
    // The values 1 and 2 each have one cause, which is all IsSingleScript relies on.
    return (latin ? 1 : 0) + (cyrillic ? 2 : 0) + (other ? 3 : 0);
}

bool CRussiaHelper::IsSingleScript(std::string_view name) {
    // An empty name or one of digits only gives 0 and is refused.
    const int mixture = ClassifyScript(name);
    return mixture == 1 || mixture == 2;
}
