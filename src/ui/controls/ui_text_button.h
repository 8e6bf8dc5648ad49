// Buttons that are only their caption: links in text viewers and chat lines, item and
// tag labels. The caption may be outlined and underlined, turns to the hover colour
// under the pointer, and reports a left click as UIM_LINKCLICK and the right button as
// UIM_TEXTBUTTON_RCLICK.
#pragma once

#include <string>
#include <vector>

#include "ui/controls/ui_button.h"

class UITextButton : public UIButton {
public:
    UITextButton();
    ~UITextButton() override;

    void OnDraw() override;
    void OnMouseMove(int x, int y) override;
    // The parent hears the hover first (in its coordinates), then the tooltip shows.
    void OnMouseHover(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;

    // Caption, colours, font and flags; the button is made at an estimated width of
    // (bytes x size) / 2 + 12 (4 more outlined) and size + 2 high.
    void SetText(const char* text, COLORREF colour, int font, int size, bool outlined, bool underlined);
    // Sizes the button to the measured caption: (width + 2, size + 2).
    void FitToText();
    // The same with a height of size + extra.
    void FitToTextMargin(int extra);
    // Fits the caption; when that is wider than `width`, shows the caption shortened
    // with "..." and takes (width, height).
    void SetTextClipped(int width, int height);
    // Centres the button in a box of that size whose corner is the button's position.
    void CenterIn(int width, int height);
    std::string GetText() const { return m_caption; }
    const std::string& GetShownText() const { return m_shownText; }

    // Link fields the text viewer keeps with a link.
    void AddLinkField(const char* text);
    std::string GetLinkField(int index) const;
    int GetLinkFieldCount() const { return static_cast<int>(m_linkFields.size()); }

    COLORREF GetCurrentColor() const { return m_currentColor; }
    COLORREF GetNormalColor() const { return m_normalColor; }
    bool IsOutlined() const { return m_outlined != 0; }
    bool IsUnderlined() const { return m_underlined != 0; }
    int GetFont() const { return m_font; }
    int GetSize() const { return m_size; }

    COLORREF m_hoverColor = 0;
    COLORREF m_outlineColor = 0xFFFFFF;

protected:
    // The width of the caption in the button's font (bold when outlined).
    int CaptionWidth() const;
    void ReleaseWith(int message, int x, int y);

    COLORREF m_currentColor = 0;
    COLORREF m_normalColor = 0;
    BYTE m_outlined = 0;
    BYTE m_underlined = 0;
    int m_size = 0;
    int m_font = 0;
    std::string m_shownText;
    std::vector<std::string> m_linkFields;
};
