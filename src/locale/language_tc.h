// Traditional Chinese input: adds a display of the phonetic (Zhuyin) keys typed for the
// current syllable, one cell per phonetic class.
#pragma once

#include <vector>

#include "locale/language.h"

class CLanguageTC : public CLanguage {
public:
    struct PhoneticKey {
        BYTE keyClass;  // 0 initial, 1 medial, 2 final, 3 tone, 4 not a phonetic key
        BYTE symbol[2]; // Big5
    };

    CLanguageTC();
    ~CLanguageTC() override;

    const char* GetCompositionString() override;
    int GetCompositionLength() override;
    void OnImeKey(int virtualKey) override;
    void UpdateCompositionString() override;
    void OnEndComposition() override;
    void OnComposition() override;

    std::vector<BYTE> KeyStrokes;
    PhoneticKey PhoneticKeyTable[256];

private:
    BYTE ClassOf(BYTE key) const { return PhoneticKeyTable[key].keyClass; }
};
