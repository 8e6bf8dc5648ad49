/*
 * Keeps the phonetic keys typed for the current syllable and shows them as Big5 symbols. The
 * constructor fills a table from virtual key to class and symbol. OnImeKey edits KeyStrokes
 * through that table, holding at most one key per class, and GetCompositionString turns the list
 * into cells. The composition events trim it: OnComposition keeps at most the last key,
 * OnEndComposition empties it.
 */
#include "locale/language_tc.h"

#include <algorithm>

#include "platform/win32/win_window.h"

namespace {

constexpr BYTE kNotPhonetic = 4;

struct KeySymbol {
    BYTE key;
    BYTE keyClass;
    BYTE first;
    BYTE second;
};

// The standard Zhuyin keyboard layout, symbols in Big5.
constexpr KeySymbol kZhuyinKeys[] = {
    {'1', 0, 0xA3, 0x74},  {'Q', 0, 0xA3, 0x75},  {'A', 0, 0xA3, 0x76},  {'Z', 0, 0xA3, 0x77}, {'2', 0, 0xA3, 0x78},
    {'W', 0, 0xA3, 0x79},  {'S', 0, 0xA3, 0x7A},  {'X', 0, 0xA3, 0x7B},  {'E', 0, 0xA3, 0x7C}, {'D', 0, 0xA3, 0x7D},
    {'C', 0, 0xA3, 0x7E},  {'R', 0, 0xA3, 0xA1},  {'F', 0, 0xA3, 0xA2},  {'V', 0, 0xA3, 0xA3}, {'5', 0, 0xA3, 0xA4},
    {'T', 0, 0xA3, 0xA5},  {'G', 0, 0xA3, 0xA6},  {'B', 0, 0xA3, 0xA7},  {'Y', 0, 0xA3, 0xA8}, {'H', 0, 0xA3, 0xA9},
    {'N', 0, 0xA3, 0xAA},  {'U', 1, 0xA3, 0xB8},  {'J', 1, 0xA3, 0xB9},  {'M', 1, 0xA3, 0xBA}, {'8', 2, 0xA3, 0xAB},
    {'I', 2, 0xA3, 0xAC},  {'K', 2, 0xA3, 0xAD},  {0xBC, 2, 0xA3, 0xAE}, {'9', 2, 0xA3, 0xAF}, {'O', 2, 0xA3, 0xB0},
    {'L', 2, 0xA3, 0xB1},  {0xBE, 2, 0xA3, 0xB2}, {'0', 2, 0xA3, 0xB3},  {'P', 2, 0xA3, 0xB4}, {0xBA, 2, 0xA3, 0xB5},
    {0xBF, 2, 0xA3, 0xB6}, {0xBD, 2, 0xA3, 0xB7}, {'6', 3, 0xA3, 0xBD},  {'3', 3, 0xA3, 0xBE}, {'4', 3, 0xA3, 0xBF},
    {'7', 3, 0xA3, 0xBB},
};

} // namespace

CLanguageTC::CLanguageTC() {
    // Class 0 is a real class, so entries must be preset to kNotPhonetic; zero-filled ones would
    // pass for initials.
    for (PhoneticKey& entry : PhoneticKeyTable) {
        entry = PhoneticKey{kNotPhonetic, {0, 0}};
    }
    for (const KeySymbol& key : kZhuyinKeys) {
        PhoneticKeyTable[key.key] = PhoneticKey{key.keyClass, {key.first, key.second}};
    }
}

CLanguageTC::~CLanguageTC() = default;

void CLanguageTC::OnImeKey(int virtualKey) {
    if (virtualKey == VK_BACK) {
        if (!KeyStrokes.empty()) {
            KeyStrokes.pop_back();
        }
        return;
    }
    // Narrowing to a byte keeps the lookup inside the 256 entries.
    const BYTE key = static_cast<BYTE>(virtualKey);
    const BYTE keyClass = ClassOf(key);
    auto same = std::find_if(KeyStrokes.begin(), KeyStrokes.end(), [&](BYTE k) { return ClassOf(k) == keyClass; });
    if (same != KeyStrokes.end()) {
        KeyStrokes.erase(same);
    }
    // A replacing key also goes to the end, so back() is the latest key typed, which OnComposition
    // relies on.
    KeyStrokes.push_back(key);
}

// Four two-byte cells, one per phonetic class; an empty cell ends the C string early.
const char* CLanguageTC::GetCompositionString() {
    char cells[8] = {};
    for (BYTE key : KeyStrokes) {
        const PhoneticKey& entry = PhoneticKeyTable[key];
        if (entry.keyClass < kNotPhonetic) {
            // The class picks the cell, so typing order does not matter: J (class 1) then 1 (class
            // 0) puts 1's symbol in bytes 0-1 and J's in bytes 2-3.
            cells[entry.keyClass * 2] = static_cast<char>(entry.symbol[0]);
            cells[entry.keyClass * 2 + 1] = static_cast<char>(entry.symbol[1]);
        }
    }
    KeyStrokeText.assign(cells, sizeof(cells));
    return KeyStrokeText.c_str();
}

// Counts keys, not bytes of the composition string; a lone key outside the phonetic classes counts
// as none.
int CLanguageTC::GetCompositionLength() {
    if (KeyStrokes.size() == 1 && ClassOf(KeyStrokes.front()) == kNotPhonetic) {
        return 0;
    }
    return static_cast<int>(KeyStrokes.size());
}

// A converted string never ends in '?' plus a zero byte, so the composition is kept as read.
void CLanguageTC::UpdateCompositionString() { CLanguage::UpdateCompositionString(); }

void CLanguageTC::OnEndComposition() { KeyStrokes.clear(); }

void CLanguageTC::OnComposition() {
    if (KeyStrokes.empty()) {
        return;
    }
    // Copied before the clear, which would destroy the element. After J and 4 only the tone key 4
    // remains.
    BYTE last = KeyStrokes.back();
    KeyStrokes.clear();
    if (ClassOf(last) != kNotPhonetic) {
        KeyStrokes.push_back(last);
    }
}
