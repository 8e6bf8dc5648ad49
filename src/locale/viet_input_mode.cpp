/*
 * Computes which letter a modifier key makes of the one being composed, and encodes letters as
 * characters. IsModifierKey filters the keys and resets the mode on a foreign one; Apply then does
 * arithmetic on the state index, moving by multiples of 6 for a shape and within a group of 6 for
 * a tone. The tone and shape members record what the index already contains, so that a change can
 * first take the old part out. They match the index only if the mode is reset for each new letter.
 */
#include "locale/viet_input_mode.h"

#include <cstring>

namespace {

// Code page 1258 letters of the twelve vowels, then d and đ.
constexpr BYTE kSmallVowels[12] = {0x61, 0xE2, 0xE3, 0x65, 0xEA, 0x69, 0x6F, 0xF4, 0xF5, 0x75, 0xFD, 0x79};
constexpr BYTE kCapitalVowels[12] = {0x41, 0xC2, 0xC3, 0x45, 0xCA, 0x49, 0x4F, 0xD4, 0xD5, 0x55, 0xDD, 0x59};
// Combining tone marks in tone order; none for tone 5.
constexpr BYTE kToneMarks[6] = {0xEC, 0xCC, 0xD2, 0xDE, 0xF2, 0x00};
constexpr const char* kTelexToneKeys = "sfrxj";

WORD Letter(int state, const BYTE* vowels, BYTE d, BYTE dStroke) {
    if (state == viet::kLetterD) {
        return d;
    }
    if (state == viet::kLetterDStroke) {
        return dStroke;
    }
    if (state < 0 || state >= viet::kLetterD) {
        return 0;
    }
    // State 6 is vowel 1 with tone 0: 0xE2 in the low byte and the mark 0xEC in the high byte,
    // which gives 0xECE2.
    return static_cast<WORD>(vowels[state / 6] | (kToneMarks[state % 6] << 8));
}

BYTE Lower(BYTE key) { return key >= 'A' && key <= 'Z' ? static_cast<BYTE>(key + 32) : key; }

int TelexTone(BYTE key) {
    // For key 0 strchr would find the string's terminator and report a tone 5, hence the test.
    const char* at = key != 0 ? std::strchr(kTelexToneKeys, key) : nullptr;
    return at != nullptr ? static_cast<int>(at - kTelexToneKeys) : -1;
}

} // namespace

namespace viet {

WORD SmallLetter(int state) { return Letter(state, kSmallVowels, 0x64, 0xF0); }
WORD CapitalLetter(int state) { return Letter(state, kCapitalVowels, 0x44, 0xD0); }

int PlainLetterState(BYTE key) {
    // A plain letter has tone 5, so e, which is vowel 3, becomes 6 x 3 + 5 = 23.
    switch (Lower(key)) {
    case 'a': return 5;
    case 'd': return kLetterD;
    case 'e': return 23;
    case 'i': return 35;
    case 'o': return 41;
    case 'u': return 59;
    case 'y': return 71;
    default: return -1;
    }
}

} // namespace viet

void CInputMode::Reset() {
    m_lastKey = 127;
    m_tone = -1;
    m_shape = -1;
}

int CInputMode::WithTone(int state, int tone) {
    // A plain a is 5: acute makes it 5 - 5 + 0 = 0, and grave after that 0 - 0 + 1 = 1.
    int base = state - (m_tone >= 0 ? m_tone : viet::kToneNone);
    m_tone = tone;
    return base + tone;
}

bool TELEXInputMode::IsModifierKey(BYTE key, int, BYTE vowelKey) {
    if (key == vowelKey || key == 'w' || key == 'W' || TelexTone(key) >= 0) {
        return true;
    }
    Reset();
    return false;
}

int TELEXInputMode::Apply(BYTE key, BYTE vowelKey, int state) {
    // Only a modifier that took effect is stored as the last key, so a repeat here means that its
    // change is to be taken back.
    if (key == m_lastKey) {
        Reset();
        return viet::kUndo;
    }
    BYTE vowel = Lower(vowelKey);
    int tone = TelexTone(key);
    if (tone >= 0 && vowel != 'd') {
        m_lastKey = key;
        return WithTone(state, tone);
    }
    // Doubling makes â, ê, ô and đ; no letter for u, y and i, nor twice over.
    if (key == vowelKey && vowel != 'u' && vowel != 'y' && vowel != 'i' && m_shape != key) {
        m_lastKey = key;
        if (vowel == 'd') {
            m_shape = key;
            return viet::kLetterDStroke;
        }
        // The w shape added 12 and comes out first: ă is 17, and a second a makes it 17 - 12 + 6 =
        // 11, which is â.
        if (m_shape == 'w' || m_shape == 'W') {
            state -= 12;
        }
        m_shape = key;
        return state + 6;
    }
    // w makes ă, ơ and ư; no letter for d, e, y and i, nor twice over.
    if ((key == 'w' || key == 'W') && (vowel == 'a' || vowel == 'o' || vowel == 'u') && m_shape != 'w' &&
        m_shape != 'W') {
        m_lastKey = key;
        // Here the doubled shape comes out first: â is 11, and w makes it 11 - 6 + 12 = 17, which
        // is ă.
        if (m_shape == vowelKey) {
            state -= 6;
        }
        m_shape = key;
        return state + (vowel == 'u' ? 6 : 12);
    }
    Reset();
    return viet::kNotApplicable;
}

bool VNIInputMode::IsModifierKey(BYTE key, int, BYTE) {
    if (key >= '1' && key <= '9') {
        return true;
    }
    Reset();
    return false;
}

int VNIInputMode::Apply(BYTE key, BYTE vowelKey, int state) {
    if (key == m_lastKey) {
        Reset();
        return viet::kUndo;
    }
    if (key < '1' || key > '9') {
        return state;
    }
    BYTE vowel = Lower(vowelKey);
    int result = viet::kNotApplicable;
    if (key == '6' && (vowel == 'a' || vowel == 'e' || vowel == 'o')) {
        // Unlike TELEX, which stores the key, the shape here is the offset it added, so
        // TakeShapeOut can subtract it directly.
        result = TakeShapeOut(state) + 6;
        m_shape = 6;
    } else if (key == '7' && vowel == 'o') {
        result = TakeShapeOut(state) + 12;
        m_shape = 12;
    } else if (key == '7' && vowel == 'u') {
        result = TakeShapeOut(state) + 6;
        m_shape = 6;
    } else if (key == '8' && vowel == 'a') {
        result = TakeShapeOut(state) + 12;
        m_shape = 12;
    } else if (key == '9' && vowel == 'd') {
        result = viet::kLetterDStroke;
    } else if (key >= '1' && key <= '5' && vowel != 'd') {
        result = WithTone(state, key - '1');
    }
    // 9 on a vowel and the other digits make no letter: the key is typed as itself.
    if (result == viet::kNotApplicable) {
        Reset();
        return viet::kNotApplicable;
    }
    m_lastKey = key;
    return result;
}
