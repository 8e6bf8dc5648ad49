// Sorts a proposed name by its characters and length: empty, too long, with a space,
// Latin letters and digits, Cyrillic letters (code page 1251) and digits, or other.
#pragma once

#include <string_view>

bool IsDigitChar(unsigned char c);
bool IsLatinLetterChar(unsigned char c);
// The Cyrillic letters of code page 1251 with both forms of YO.
bool IsCyrillicLetterChar(unsigned char c);
bool IsSpaceChar(unsigned char c);

class CNameCharCheck {
public:
    // Class codes of Classify.
    enum {
        kEmpty = -2,
        kTooLong = -8,
        kHasSpace = -64,
        kLatin = 2,
        kCyrillic = 4,
        kOther = -32,
    };

    // A name must stay below `lengthLimit` bytes.
    explicit CNameCharCheck(int lengthLimit) : m_lengthLimit(lengthLimit) {}

    // True for an empty text.
    static bool IsLatinOrDigits(std::string_view text);
    static bool IsCyrillicOrDigits(std::string_view text);
    static bool HasSpace(std::string_view text);

    // The first rule that applies: empty, too long, a space, Latin, Cyrillic, other.
    int Classify(std::string_view text) const;

    int GetLengthLimit() const { return m_lengthLimit; }

private:
    int m_lengthLimit;
};
