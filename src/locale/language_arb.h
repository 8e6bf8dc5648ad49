// Arabic input: tracks whether the last typed character was right-to-left, and then
// swaps Home and End. The caret and the selection of the edited text are placed on the
// shaped line: letters join and right-to-left runs read backwards, so byte positions
// do not map to widths of text prefixes.
#pragma once

#include <vector>

#include "locale/language.h"

class CLanguageARB : public CLanguage {
public:
    CLanguageARB();
    ~CLanguageARB() override;

    // OnChar that also sets RightToLeftInput: false for codes 32-127, true for others.
    void OnCharRTL(int code, LPARAM keyData);
    // OnKeyDown with Home and End swapped while RightToLeftInput is set.
    void OnKeyDownRTL(int virtualKey, LPARAM keyData);

    // A stretch of the drawn line, in pixels from where the text is drawn.
    struct Span {
        int x;
        int width;
    };
    // Where the caret at a byte position of the shown text (multibyte in InputCodePage)
    // is drawn, the text drawn at x = 0 in the font selected in the DC. Between a
    // left-to-right and a right-to-left character the caret sits by the one of the
    // typing direction.
    int GetCaretX(HDC dc, const std::string& shown, int caret) const;
    // The stretches the selection between two byte positions covers on the drawn line,
    // left to right; a selection across a change of direction covers several.
    std::vector<Span> GetSelectionSpans(HDC dc, const std::string& shown, int anchor, int caret) const;

    bool RightToLeftInput = false;
};
