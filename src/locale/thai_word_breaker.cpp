/*
 * Cuts a text into segments and writes their byte lengths. Segment measures a piece at each
 * position, either a run of one character class or a lexicon word picked by Choose, and then
 * decides through JoinsPrevious and the class bits whether it extends an entry or opens a new one.
 * Output keeps the entries within 255 bytes and the caller's array within its capacity. The class
 * table is zero until LoadLexicon copies it, so the class tests need that call first; Segment
 * makes it itself while there is no trie.
 */
#include "locale/thai_word_breaker.h"

#include <algorithm>
#include <array>
#include <cstring>

using namespace thai_class;

namespace {

struct ClassRange {
    BYTE first;
    BYTE last;
    DWORD value;
};

// The character classes of code page 874; bytes not listed have class 0.
constexpr ClassRange kClassRanges[] = {
    {0xE6, 0xE6, 0x00001},   {0x28, 0x28, 0x00010},  {0x3C, 0x3C, 0x00010},   {0x5B, 0x5B, 0x00010},
    {0x7B, 0x7B, 0x00010},   {0x29, 0x29, 0x00020},  {0x3E, 0x3E, 0x00020},   {0x5D, 0x5D, 0x00020},
    {0x7D, 0x7D, 0x00020},   {0x3F, 0x3F, 0x00040},  {0x81, 0x84, 0x00101},   {0xD4, 0xD9, 0x00101},
    {0xFB, 0xFD, 0x00101},   {0xCF, 0xCF, 0x00201},  {0x21, 0x27, 0x00400},   {0x2A, 0x2D, 0x00400},
    {0x2F, 0x2F, 0x00400},   {0x3A, 0x3B, 0x00400},  {0x3D, 0x3D, 0x00400},   {0x40, 0x40, 0x00400},
    {0x5C, 0x5C, 0x00400},   {0x5E, 0x60, 0x00400},  {0x7C, 0x7C, 0x00400},   {0x7E, 0x7E, 0x00400},
    {0x85, 0x85, 0x00400},   {0x95, 0x97, 0x00400},  {0xDC, 0xDC, 0x00400},   {0xDF, 0xDF, 0x00400},
    {0xEF, 0xEF, 0x00400},   {0xF9, 0xFA, 0x00400},  {0x2E, 0x2E, 0x00404},   {0x91, 0x91, 0x00414},
    {0x93, 0x93, 0x00414},   {0x92, 0x92, 0x00424},  {0x94, 0x94, 0x00424},   {0xE0, 0xE4, 0x01001},
    {0xD0, 0xD0, 0x02001},   {0xD2, 0xD3, 0x02001},  {0xE5, 0xE5, 0x02001},   {0x8A, 0x8A, 0x04101},
    {0x8F, 0x8F, 0x04101},   {0x98, 0x9A, 0x04101},  {0x9F, 0x9F, 0x04101},   {0xD1, 0xD1, 0x04101},
    {0xDA, 0xDA, 0x04101},   {0xE7, 0xE7, 0x04101},  {0xEC, 0xEE, 0x04101},   {0x86, 0x89, 0x08101},
    {0x8B, 0x8E, 0x08101},   {0x9B, 0x9E, 0x08101},  {0xE8, 0xEB, 0x08101},   {0xF0, 0xF8, 0x10001},
    {0x30, 0x39, 0x10002},   {0x80, 0x80, 0x20001},  {0x90, 0x90, 0x20001},   {0xA1, 0xCE, 0x20001},
    {0x41, 0x5A, 0x100002},  {0x61, 0x7A, 0x200002}, {0x20, 0x20, 0x1000000}, {0xA0, 0xA0, 0x1000000},
    {0xDB, 0xDB, 0x2000000},
};

constexpr std::array<DWORD, 256> MakeClassTable() {
    std::array<DWORD, 256> table{};
    for (const ClassRange& range : kClassRanges) {
        // An int counter, because a BYTE could never pass a range that ends at 0xFF.
        for (int b = range.first; b <= range.last; ++b) {
            table[static_cast<std::size_t>(b)] = range.value;
        }
    }
    return table;
}

constexpr std::array<DWORD, 256> kClassTable = MakeClassTable();

constexpr BYTE kRepetitionMark = 0xE6;
constexpr BYTE kThanthakhat = 0xEC;
constexpr BYTE kPlainSpace = 0x20;

std::unique_ptr<ThaiWordBreaker> g_wordBreaker;

} // namespace

// The out array: the current entry grows until a new one is opened; an entry never
// exceeds 255 bytes (a longer segment spills into new entries), and a slot is always
// kept for the closing 0 entry.
class ThaiWordBreaker::Output {
public:
    Output(BYTE* out, int capacity) : m_out(out), m_capacity(capacity) { m_out[0] = 0; }

    bool Full() const { return m_full; }

    // Moves to the next entry unless the current one is still empty.
    bool Open() {
        if (m_out[m_current] == 0) {
            return true;
        }
        // With room for 4 entries the last one opened is index 2, which leaves index 3 for the
        // closing 0.
        if (m_current + 2 >= m_capacity) {
            m_full = true;
            return false;
        }
        m_out[++m_current] = 0;
        return true;
    }

    // The current entry, or the one before while the current is still empty.
    int JoinTarget() const { return m_out[m_current] == 0 && m_current > 0 ? m_current - 1 : m_current; }
    int Current() const { return m_current; }
    int Value(int index) const { return m_out[index]; }

    // Adds n bytes to the entry `index` and passes on what doesn't fit: 10 bytes added to an entry
    // of 250 make it 255 and put 5 in a further one. On false the array is full, and the part that
    // did fit stays counted.
    bool Add(int index, int n) {
        while (true) {
            int take = std::min(kMaxSegment - m_out[index], n);
            m_out[index] = static_cast<BYTE>(m_out[index] + take);
            n -= take;
            if (n == 0) {
                return true;
            }
            // An entry joined from behind may have an empty one already opened after it, which
            // takes the rest first.
            if (index < m_current) {
                index = m_current;
                continue;
            }
            if (!Open()) {
                return false;
            }
            index = m_current;
        }
    }

    // An entry that was opened but never filled is not counted; the closing 0 takes its place.
    int Finish() {
        int count = m_out[m_current] != 0 ? m_current + 1 : m_current;
        m_out[count] = 0;
        return count;
    }

private:
    BYTE* m_out;
    int m_capacity;
    int m_current = 0;
    bool m_full = false;
};

ThaiWordBreaker::ThaiWordBreaker() = default;
ThaiWordBreaker::~ThaiWordBreaker() = default;

bool ThaiWordBreaker::LoadLexicon() {
    m_lexicon = std::make_unique<ThaiLexicon>();
    // A missing or damaged file leaves the lexicon empty; nothing is reported.
    m_lexicon->Load(kLexiconFile);
    std::copy(kClassTable.begin(), kClassTable.end(), m_classes);
    return m_lexicon != nullptr;
}

// Remembers the last word end passed, so a longer path that fails later doesn't lose the shorter
// word. The early stop relies on lists in ascending order.
int ThaiWordBreaker::LongestMatch(const BYTE* text, const BYTE* end) const {
    if (text == nullptr || text >= end) {
        return kNoText;
    }
    if (m_lexicon == nullptr || !m_lexicon->HasTrie()) {
        return 0;
    }
    ThaiTrieCursor cursor(*m_lexicon);
    cursor.SetStopAtGreater(true);
    int longest = 0;
    bool wordEnd = false;
    for (const BYTE* p = text; p < end && cursor.Step(*p, wordEnd); ++p) {
        if (wordEnd) {
            longest = static_cast<int>(p - text) + 1;
        }
    }
    return longest;
}

// The order of the tests matters. A plain space joins whatever precedes it, so the test for a
// space in front comes after and splits off only what follows the last space. Bit 2 of `flags`
// picks a stricter rule that keeps brackets, question marks and punctuation (0x470) apart from
// everything else, while without it punctuation clings to the text before it.
bool ThaiWordBreaker::JoinsPrevious(BYTE previous, BYTE next, int flags) const {
    DWORD a = GetClass(previous);
    DWORD b = GetClass(next);
    if (previous == 0xDD) {
        return true;
    }
    if (((a & kThai) != 0 && (b & 0x2100) != 0) || next == kPlainSpace) {
        return true;
    }
    if (previous == kPlainSpace) {
        return false;
    }
    if ((flags & 2) != 0) {
        bool groupA = (a & 0x470) != 0;
        bool groupB = (b & 0x470) != 0;
        if (groupA != groupB) {
            return false;
        }
        if ((a & kLeadingVowel) != 0 && (b & kThai) != 0) {
            return true;
        }
        return (groupA && groupB) || ((a & kLatin) != 0 && (b & kLatin) != 0);
    }
    if ((b & kOpenBracket) != 0 && (a & kOpenBracket) == 0) {
        return false;
    }
    if ((b & 0x60) != 0 || (a & kOpenBracket) != 0) {
        return true;
    }
    if ((a & kLeadingVowel) != 0 && (b & kThai) != 0) {
        return true;
    }
    if ((a & kPunctuation) != 0 && (b & 0x10002) != 0) {
        return true;
    }
    return (b & kPunctuation) != 0;
}

bool ThaiWordBreaker::IsThaiAt(const BYTE* start, const BYTE* p) const {
    if (HasClass(*p, kThai)) {
        return true;
    }
    // A full stop after a byte above 0x7F belongs to Thai text (abbreviations).
    return *p == '.' && p > start && p[-1] > 0x7F;
}

int ThaiWordBreaker::OneCharacter(const BYTE* text, const BYTE* end) const {
    if (HasClass(*text, kThai)) {
        // The mark is left for the next round, where JoinsPrevious puts it into the same segment
        // because it has the combining bit.
        if (text + 1 < end && text[1] == kThanthakhat) {
            return 1;
        }
        int n = 1;
        // 0x2100 is kCombining with kFollowingVowel, so such signs stay with the byte they follow.
        while (text + n < end && HasClass(text[n], 0x2100)) {
            ++n;
        }
        return n;
    }
    if (*text == '\r' && text + 1 < end && text[1] == '\n') {
        return 2;
    }
    return 1;
}

// Picks a word length by looking one word ahead. `candidates` must be in ascending order, as
// Segment collects them, and `count` at least 1.
int ThaiWordBreaker::Choose(const BYTE* text, const BYTE* end, const int* candidates, int count) const {
    if (count == 1) {
        int c = candidates[0];
        // When no word follows the only candidate, a shorter cut is taken if the word after it
        // reaches further: with c = 5, a word of 6 bytes at offset 2 ends at 8, so 2 is returned.
        // At the end of the text kNoText isn't 0, and the candidate stands.
        if (LongestMatch(text + c, end) == 0) {
            for (int j = 1; j < c; ++j) {
                if (j + LongestMatch(text + j, end) > c) {
                    return j;
                }
            }
        }
        return c;
    }
    int best = 0;
    int larger = 0;
    int chosen = 0;
    for (int i = count - 1; i >= 0; --i) {
        int c = candidates[i];
        int m = LongestMatch(text + c, end);
        // The longest reach over two words wins, and on a tie the more even split: 6 + 2 comes
        // first, then 4 + 4 replaces it. A candidate that ends the text gets kNoText added and so
        // beats ordinary pairs.
        if (c + m > best || (c + m == best && std::max(c, m) <= larger)) {
            chosen = c;
            // A missing next word counts as 1, so a lone 5 scores 6 and is not displaced by 3 + 2.
            best = c + std::max(1, m);
            larger = std::max(c, m);
        }
    }
    return chosen;
}

int ThaiWordBreaker::Segment(const BYTE* text, int length, BYTE* out, int maxEntries, int flags) {
    if (m_lexicon == nullptr || !m_lexicon->HasTrie()) {
        LoadLexicon();
        // Without a trie nothing is written to `out`, so the returned 0 is all the caller may use.
        if (m_lexicon == nullptr || !m_lexicon->HasTrie()) {
            return 0;
        }
    }
    if (text == nullptr || out == nullptr || maxEntries <= 0) {
        return 0;
    }
    if (maxEntries < 2) {
        out[0] = 0;
        return 0;
    }
    const BYTE* start = text;
    const BYTE* end =
        text + (length > 0 ? static_cast<std::size_t>(length) : std::strlen(reinterpret_cast<const char*>(text)));
    // Bit 2 moves punctuation from the run mask to the group mask: "abc,def" is one piece of 7
    // without it and 3, 1 and 3 with it.
    DWORD run = (flags & 2) != 0 ? kLatin : 0x402;
    DWORD group = (flags & 2) != 0 ? 0x470 : 0x70;
    Output output(out, maxEntries);
    int candidates[kMaxCandidates];

    for (const BYTE* p = start; p < end && !output.Full();) {
        int n = 0;
        int count = 0;
        bool direct = false;
        ThaiTrieCursor cursor(*m_lexicon);
        cursor.SetStopAtGreater(true);
        while (p + n < end) {
            const BYTE* q = p + n;
            DWORD c = GetClass(*q);
            if (IsThaiAt(start, q)) {
                bool wordEnd = false;
                if (!cursor.Step(*q, wordEnd)) {
                    break;
                }
                ++n;
                // A word end right before a combining sign is no candidate, since cutting there
                // would part the sign from its base.
                if (wordEnd && !(p + n < end && HasClass(p[n], kCombining))) {
                    candidates[count++] = n;
                    if (count == kMaxCandidates) {
                        break;
                    }
                }
                continue;
            }
            if ((c & (run | group)) != 0) {
                if (n > 0) {
                    break;
                }
                // The result can be ignored: if the piece joins after all, JoinTarget steps back
                // over the empty entry, and if no slot is left, the decision below fails on its
                // own.
                output.Open();
                DWORD shared = (c & run) != 0 ? run : c;
                while (p + n < end && HasClass(p[n], shared)) {
                    ++n;
                }
                direct = true;
                break;
            }
            if ((c & kOpenBracket) != 0) {
                // Reached only when the group class lacks the brackets.
                if (n > 0) {
                    break;
                }
                output.Open();
                while (p + n < end && HasClass(p[n], kOpenBracket)) {
                    ++n;
                }
                continue;
            }
            if ((c & kCloseBracket) != 0) {
                while (p + n < end && HasClass(p[n], kCloseBracket)) {
                    ++n;
                }
                direct = true;
                break;
            }
            if ((c & kSpace) != 0) {
                ++n;
                // A repetition mark set off by a space from the Thai text before it is taken
                // together with that space. The test against `start` protects the read of q[-1].
                if (p + n < end && p[n] == kRepetitionMark && q > start && HasClass(q[-1], kThai)) {
                    ++n;
                }
                direct = true;
                break;
            }
            if (*q >= 0x20 && *q != 0x7F) {
                ++n;
                continue;
            }
            if (n > 0) {
                break;
            }
            output.Open();
            n = (*q == '\r' && q + 1 < end && q[1] == '\n') ? 2 : 1;
            direct = true;
            break;
        }
        if (direct) {
            // Spaces after a directly measured piece belong to it, so they don't start a segment.
            while (p + n < end && HasClass(p[n], kSpace)) {
                ++n;
            }
        } else {
            n = count > 0 ? Choose(p, end, candidates, count) : 0;
            // A length of 1 is measured again, so that signs following the byte aren't cut off.
            if (n <= 1) {
                n = OneCharacter(p, end);
            }
        }

        bool added = false;
        if (p == start) {
            added = output.Open() && output.Add(output.Current(), n);
        } else {
            BYTE a = p[-1];
            BYTE b = *p;
            DWORD classA = GetClass(a);
            DWORD classB = GetClass(b);
            if (JoinsPrevious(a, b, flags)) {
                added = output.Add(output.JoinTarget(), n);
            } else if ((classA & classB) == 0) {
                added = output.Open() && output.Add(output.Current(), n);
            } else if (n == 1 && (classB & kOpenBracket) == 0 &&
                       !((classB & kLeadingVowel) != 0 && p + 1 < end && HasClass(p[1], kThai))) {
                // A single byte of the same kind goes to the current entry, so consonants that no
                // word covers gather in one segment. Opening brackets and a leading vowel before
                // Thai are excepted, as they belong to what follows.
                added = output.Add(output.Current(), n);
            } else if (output.Value(output.JoinTarget()) == 1) {
                // An entry of one byte is not left alone: a 4-byte word after it makes an entry of
                // 5.
                added = output.Add(output.JoinTarget(), n);
            } else {
                added = output.Open() && output.Add(output.Current(), n);
            }
        }
        if (!added) {
            break;
        }
        // n is at least 1 on every path, so the loop moves on each round.
        p += n;
    }
    return output.Finish();
}

// Creation has no lock, so the first call must not run on two threads at once. The reference is
// valid until ResetThaiWordBreaker.
ThaiWordBreaker& GetThaiWordBreaker() {
    if (g_wordBreaker == nullptr) {
        g_wordBreaker = std::make_unique<ThaiWordBreaker>();
    }
    return *g_wordBreaker;
}

void ResetThaiWordBreaker() { g_wordBreaker.reset(); }
