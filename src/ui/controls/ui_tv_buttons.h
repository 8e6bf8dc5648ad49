// The two buttons of a tree view: UITVTextButton, the label of a node, which reports
// presses, hovers, double clicks and drops without ever taking the mouse capture; and
// UITVBitmapButton, the bitmap button that opens and closes a node.
#pragma once

#include <string>

#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_button.h"

class UITVTextButton : public UIButton {
public:
    UITVTextButton();
    ~UITVTextButton() override;

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    // Always the arrow.
    void OnSetCursor(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;

    // Sizes the label to the caption: 2 more each way, 4 more when framed.
    void FitToText();
    // Stores the caption and fits the label to it.
    void SetCaption(const char* text);
    // A narrower width shortens the label with "..."; a wider one fits the caption.
    void SetWidthClipped(int width, int height);
    void SetDropHighlight(bool on, COLORREF colour);
    void SetHighlight(bool on);
    void SetNode(void* node) { m_node = node; }
    void* GetNode() const { return m_node; }
    const std::string& GetText() const { return m_text; }
    bool IsDropHighlighted() const { return m_highlightText != 0; }

    BYTE m_framed = 0;
    BYTE m_filled = 0;
    COLORREF m_frameColor = 0;
    COLORREF m_fillColor = 0xFFFFFF;
    COLORREF m_textColor = 0;
    COLORREF m_outlineColor = 0xFFFFFF;
    COLORREF m_highlightTextColor = 0;
    BYTE m_outlined = 0;
    int m_size = 12;
    int m_font = 0;

private:
    void SendToParent(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c);
    int CaptionWidth() const;

    BYTE m_highlightBox = 0;
    BYTE m_highlightText = 0;
    BYTE m_pressed = 0;
    std::string m_text;
    void* m_node = nullptr;
};

class UITVBitmapButton : public UIBitmapButton {
public:
    UITVBitmapButton();
    ~UITVBitmapButton() override;

    void OnLBtnUp(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;

    void SetNode(void* node) { m_node = node; }
    void* GetNode() const { return m_node; }

private:
    void* m_node = nullptr;
};
