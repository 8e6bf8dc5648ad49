// The one-line text field. It never reads the keyboard: while it has the keyboard focus
// its text lives in the input buffer of the current language (CLanguage), which takes
// the keys, characters, input-method compositions and clipboard operations; the edit
// hands its text over when it gains the focus and pulls text, caret and selection back
// when it draws, is read or loses the focus. Without the focus it keeps its own copy.
// It also shows navigation links inserted into its text as short markers with a link
// button over each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/ui_window.h"

class CLanguage;

class UIEditCtrl : public UIWindow, public UIEditTextAccess {
public:
    static constexpr int kDefaultMaxLength = 255;

    UIEditCtrl();
    ~UIEditCtrl() override;

    bool CanFocus() override;
    void OnDraw() override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    int GetWindowKind() override;

    // Replaces the text (cut to the maximum length); a focused edit gives it to the input
    // buffer with all of it selected.
    virtual void SetText(const char* text);
    // The text, selection, composition and caret.
    virtual void DrawText();
    // Cuts the text to the maximum length; a double-byte character that would straddle
    // the limit is dropped whole and blanks fill up to the limit.
    virtual void ClampTextLength();

    // The text (pulled from the input buffer first while focused).
    const std::string& GetText();
    // The length of the text, never more than the maximum length.
    int GetTextLength();
    // The text with every navigation-link marker replaced by its full link code.
    std::string GetLinkText() const { return m_linkText; }
    void SelectAll();
    void MoveCaretToEnd();
    // Colour bytes; the text colour word is r | g << 8 | b << 16, outline -1 for none.
    void SetBackColor(int red, int green, int blue);
    void SetBorderColor(int red, int green, int blue);
    void SetTextColor(int red, int green, int blue, int outline);

    // Pulls text, caret and selection from the input buffer and keeps the caret in view.
    void SyncFromInput();
    // Places the link buttons over their markers and rebuilds the link text.
    void LayoutLinkButtons();
    // True when the button's marker is gone or was just broken (the button is removed),
    // or when no intact marker of it is left.
    bool CheckLinkMarker(UIWindow* button);
    void FillSelection(int x, int width);
    void PlaceCandidateWnd(int x);
    void PlaceKeyStrokeWnd(int x);
    bool CanShowCaret();
    // Removes every link button.
    void ClearLinkButtons();
    // Moves the buffer's caret out of a marker in the direction it travelled.
    void SnapCaretOutOfMarker(int markerStart, int displayLength);

    // The focus state and the own copy of text and selection.
    bool IsFocused() const;
    int GetAnchor() const { return m_anchor; }
    int GetCaret() const { return m_caret; }
    int GetScroll() const { return m_scroll; }
    int GetTextY() const { return m_textY; }
    const std::vector<UIWindow*>& GetLinkButtons() const { return m_linkButtons; }
    COLORREF GetTextColor() const { return m_textColor; }

    // Overwrites the text, and the input buffer's copy while focused, before emptying
    // both: for secrets such as a password.
    void WipeText();

    // What the replay recorder reads and writes; a password field gives nothing away.
    const char* GetEditText() override { return m_passwordMask != 0 ? "" : GetText().c_str(); }
    int GetEditTextLength() override { return m_passwordMask != 0 ? 0 : GetTextLength(); }
    void SetEditText(const char* text) override { SetText(text); }

    // Configuration that owners set after construction.
    int m_passwordMask = 0;
    int m_maxLength = kDefaultMaxLength;
    int m_fillAll = 1;
    int m_fixedText = 0;
    std::string m_tooltip;
    BYTE m_disabled = 0;
    int m_textYOffset = 0;
    BYTE m_keepInput = 0;

protected:
    static CLanguage* Language();
    // The width of the first `bytes` bytes of a text at font 0, size 12; 0 for none.
    static int Width(const std::string& text, int bytes);
    // What is measured for caret and scroll: the text, or in a password field its mask
    // characters (a password never reaches the text layer). `masked` holds the mask string.
    const std::string& MeasuredText(std::string& masked) const;
    COLORREF BackColour() const;
    void DrawShown(const std::string& shown, int x);
    void PlaceImeWindow(int windowId, int x);
    void KeepCaretInView(int oldCaret, bool clamped);
    void InsertNaviLink(const char* text);
    // "<" + the display form of a link code, cut to half the edit's width, + ">".
    std::string MarkerOf(const std::string& linkCode);
    bool MayRepairMarkers();
    void RemoveLinkButton(UIWindow* button);

    int m_anchor = 0;
    int m_caret = 0;
    int m_backRed = 255;
    int m_backGreen = 255;
    int m_backBlue = 255;
    int m_borderRed = 0;
    int m_borderGreen = 0;
    int m_borderBlue = 0;
    COLORREF m_textColor = 0;
    int m_outlineColor = -1;
    int m_scroll = 0;
    int m_textY = 0;
    std::string m_text;
    std::vector<UIWindow*> m_linkButtons;
    std::string m_linkText;
};
