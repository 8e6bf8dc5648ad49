// The one-line label. It passes every mouse event to its parent in the parent's
// coordinates; a label shortened to its width shows its full text as a tooltip.
#pragma once

#include <string>

#include "ui/framework/ui_window.h"

class UIStaticText : public UIWindow {
public:
    UIStaticText();
    ~UIStaticText() override;

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnSetCursor(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnWheel(int delta) override;

    void SetText(const char* text, int outline);
    // Cuts the shown text to the label's width with "..." (whole characters) once the
    // label has its surface; the full text stays.
    void SetTextShortened(const char* text);
    void SetTextAutoWidth(const char* text);
    void SetTextFitted(const char* text, int outline);
    void SetTextFittedStyled(const char* text, int outline);
    void SetTextSized(const char* text, int outline);
    void SetTextClipped(const char* text, int outline);
    void SetNumber(int value);
    // The background colour with its alpha byte forced to 0xFF.
    void SetBackColor(DWORD colour);
    // As SetTextShortened, cutting the text as UTF-16 characters.
    void SetTextShortenedWide(const char* text);
    void SetFont(int font, int size, BYTE bold, BYTE italic);
    void SetTextColor(int red, int green, int blue);
    const char* GetText() const { return m_fullText.c_str(); }
    const std::string& GetShownText() const { return m_shownText; }
    // The drawing one pixel right and down, with the styles on every copy.
    void DrawInset();

    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    int m_shadow = 0;
    int m_outline = 0;
    DWORD m_backColor = 0xFFFF00FF;
    COLORREF m_outlineColor = 0x969696;
    int m_fontSize = 12;
    int m_font = 0;
    BYTE m_bold = 0;
    BYTE m_italic = 0;

protected:
    COLORREF TextColour() const;
    int Measure(const std::string& text, int font, bool italic) const;
    void SetBoth(const char* text);
    // Shortens when wider than the label, else resizes to `width` when `resize` is set.
    void FitOrShorten(const char* text, int width, bool shorten, bool resize);

    int m_shortened = 0;
    std::string m_shownText;
    std::string m_fullText;
};
