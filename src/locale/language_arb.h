// Arabic input: tracks whether the last typed character was right-to-left, and then
// swaps Home and End.
#pragma once

#include "locale/language.h"

class CLanguageARB : public CLanguage {
public:
    CLanguageARB();
    ~CLanguageARB() override;

    // OnChar that also sets RightToLeftInput: false for codes 32-127, true for others.
    void OnCharRTL(int code, LPARAM keyData);
    // OnKeyDown with Home and End swapped while RightToLeftInput is set.
    void OnKeyDownRTL(int virtualKey, LPARAM keyData);

    bool RightToLeftInput = false;
};
