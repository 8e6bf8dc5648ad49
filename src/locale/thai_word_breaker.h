// Breaks Thai text (code page 874) into words with the lexicon "..\ftwrk.lex" and a
// table of character classes. One global object, reached through GetThaiWordBreaker.
#pragma once

#include <cstddef>
#include <memory>

#include "locale/thai_lexicon.h"
#include "platform/win32/win_types.h"

// Character class bits.
namespace thai_class {
constexpr DWORD kThai = 0x1;
constexpr DWORD kLatin = 0x2;
constexpr DWORD kFullStopBit = 0x4;
constexpr DWORD kOpenBracket = 0x10;
constexpr DWORD kCloseBracket = 0x20;
constexpr DWORD kQuestion = 0x40;
constexpr DWORD kCombining = 0x100;
constexpr DWORD kPunctuation = 0x400;
constexpr DWORD kLeadingVowel = 0x1000;
constexpr DWORD kFollowingVowel = 0x2000;
constexpr DWORD kSpace = 0x1000000;
} // namespace thai_class

class ThaiWordBreaker {
public:
    static constexpr const char* kLexiconFile = "..\\ftwrk.lex";
    static constexpr int kMaxCandidates = 100;
    static constexpr int kNoText = 1000;
    static constexpr int kMaxSegment = 255;

    ThaiWordBreaker();
    ~ThaiWordBreaker();
    ThaiWordBreaker(const ThaiWordBreaker&) = delete;
    ThaiWordBreaker& operator=(const ThaiWordBreaker&) = delete;

    // Frees any earlier lexicon, makes an empty one, loads the lexicon file into it and
    // copies the class table; true when the lexicon object exists (also without a file).
    bool LoadLexicon();
    const ThaiLexicon* GetLexicon() const { return m_lexicon.get(); }

    // Length of the longest word at the start of [text, end); kNoText for an empty text.
    int LongestMatch(const BYTE* text, const BYTE* end) const;
    // True when the byte `next` stays in the segment of the byte `previous`.
    bool JoinsPrevious(BYTE previous, BYTE next, int flags) const;
    // Writes segment lengths (each 1 to 255) into `out` followed by a 0 entry and returns
    // their number; `maxEntries` counts the 0 entry too. Length 0 reads to the zero byte.
    int Segment(const BYTE* text, int length, BYTE* out, int maxEntries, int flags);

    DWORD GetClass(BYTE byte) const { return m_classes[byte]; }
    bool HasClass(BYTE byte, DWORD mask) const { return (m_classes[byte] & mask) != 0; }

private:
    class Output;
    int OneCharacter(const BYTE* text, const BYTE* end) const;
    int Choose(const BYTE* text, const BYTE* end, const int* candidates, int count) const;
    bool IsThaiAt(const BYTE* start, const BYTE* p) const;

    std::unique_ptr<ThaiLexicon> m_lexicon;
    DWORD m_classes[256] = {};
};

// The global word breaker (made on first use).
ThaiWordBreaker& GetThaiWordBreaker();
// Destroys the global word breaker; the next GetThaiWordBreaker makes a fresh one (tests).
void ResetThaiWordBreaker();
