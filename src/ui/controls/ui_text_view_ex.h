// The rich text viewer: a flowing text of words, coloured stretches, item pictures and
// monster or item links, each element its own small child control (UIString) laid out
// in lines of 21 pixels and wrapped to the viewer's width.
#pragma once

#include <string>
#include <vector>

#include "ui/controls/ui_text_viewer.h"

class UIString : public UIWindow {
public:
    UIString() = default;
    ~UIString() override;

    void OnDraw() override;
    void OnSetCursor(int x, int y) override;
    void OnLBtnUp(int x, int y) override;

    // Makes the surface at w x h, reads the element and sizes it to its content.
    virtual void SetText(int width, int height, const std::string& text);
    bool IsLineBreak() const { return displayText == "\n"; }
    COLORREF GetColor() const;

    int glued = 1;
    std::string linkTarget;
    int red = 0;
    int green = 0;
    int blue = 0;
    int fontSize = 0;
    std::string image;
    std::string fontName;
    std::string displayText;

private:
    void ParseElement(const std::string& text);
    void ReadAttributes(const std::string& attributes);
};

class UITextViewEX : public UITextViewer {
public:
    static constexpr int kLineHeight = 21;

    UITextViewEX() = default;
    ~UITextViewEX() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    void Setup(int x, int y, int width, int height, int flag) override;
    void ClearItems() override;
    void UpdateScrollBar() override;

    const std::vector<UIString*>& GetElements() const { return m_elements; }
    const std::vector<std::vector<UIString*>>& GetLayoutLines() const { return m_layoutLines; }
    int GetFirstLine() const { return m_topRow; }

private:
    void ClearElements();
    void Parse(const std::string& text);
    void AddRun(const std::string& run);
    // Adds the word elements of one colour segment; true when it made any.
    bool AddSegment(const std::string& segment, int red, int green, int blue, bool glue);
    UIString* AddElement(const std::string& text);
    void Layout();
    int VisibleLines() const { return m_h / kLineHeight; }
    int ScrollLines(int delta);
    // The highest first visible line.
    int LastFirstLine() const;

    std::vector<UIString*> m_elements;
    std::vector<std::vector<UIString*>> m_layoutLines;
};
