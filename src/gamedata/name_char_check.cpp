/*
 * Classifies a name byte by byte, without regard to the locale. Classify applies the tests in a
 * fixed order and returns the code of the first that fits.
 */
#include "gamedata/name_char_check.h"

#include <algorithm>

namespace {

// The cast matters where char is signed: 0xC0 would otherwise arrive as a negative value.
template <class Test> bool AllBytes(std::string_view text, Test test) {
    return std::all_of(text.begin(), text.end(), [&](char c) { return test(static_cast<unsigned char>(c)); });
}

} // namespace

bool IsDigitChar(unsigned char c) { return c >= 0x30 && c <= 0x39; }

bool IsLatinLetterChar(unsigned char c) { return (c >= 0x41 && c <= 0x5A) || (c >= 0x61 && c <= 0x7A); }

bool IsCyrillicLetterChar(unsigned char c) { return c == 0xA8 || c == 0xB8 || c >= 0xC0; }

bool IsSpaceChar(unsigned char c) { return c == 0x20; }

bool CNameCharCheck::IsLatinOrDigits(std::string_view text) {
    return AllBytes(text, [](unsigned char c) { return IsLatinLetterChar(c) || IsDigitChar(c); });
}

bool CNameCharCheck::IsCyrillicOrDigits(std::string_view text) {
    return AllBytes(text, [](unsigned char c) { return IsCyrillicLetterChar(c) || IsDigitChar(c); });
}

bool CNameCharCheck::HasSpace(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return IsSpaceChar(static_cast<unsigned char>(c)); });
}

// The limit itself is already too long: with a limit of 24, 23 bytes pass and 24 do not. Digits
// alone give kLatin because that test comes first, and a mix of Latin and Cyrillic letters gives
// kOther.
int CNameCharCheck::Classify(std::string_view text) const {
    if (text.empty()) {
        return kEmpty;
    }
    // A negative limit lets no name through, like a limit of 0.
    if (m_lengthLimit <= 0 || text.size() >= static_cast<std::size_t>(m_lengthLimit)) {
        return kTooLong;
    }
    if (HasSpace(text)) {
        return kHasSpace;
    }
    if (IsLatinOrDigits(text)) {
        return kLatin;
    }
    if (IsCyrillicOrDigits(text)) {
        return kCyrillic;
    }
    return kOther;
}
