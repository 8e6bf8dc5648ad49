// Translucent balloons: wrapped lines in a grey cut-corner frame over a dark backdrop
// that the window manager fills before it puts the balloon on screen (actors' speech,
// the mode's tooltip, status and announcement texts); the colour-code balloon of the
// server list; and the achievement banner across the screen.
#pragma once

#include <string>
#include <vector>

#include "ui/controls/ui_balloon_text.h"

class UITransBalloonText : public UIBalloonText {
public:
    UITransBalloonText() = default;
    ~UITransBalloonText() override;

    void Resize(int width, int height) override;
    void Move(int x, int y) override;
    // The backdrop's screen rectangle (left, top, right, bottom) and ARGB colour.
    bool GetBackdropRect(RECT* rect, DWORD* colour) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;

    // Wraps the text into the lines at n bytes (colour codes take no room in colour-code
    // mode) and sizes the balloon; an empty text changes nothing. Line colours stay.
    virtual void SetText(const char* text, int n);
    void AddLine(const char* text);
    void AddColoredLine(const char* text, COLORREF colour);
    void SetColoredLine(const char* text, COLORREF colour);
    // Line n (-1: the last) takes the text unless it is empty; an index outside the
    // lines changes nothing. 1 when a line was replaced.
    int ReplaceLine(const char* text, int n);
    void ClearLines() {
        m_lines.clear();
        m_lineColors.clear();
    }
    // A copy of line n; "" when there is none.
    std::string GetLine(int n) const {
        return n >= 0 && n < static_cast<int>(m_lines.size()) ? m_lines[static_cast<std::size_t>(n)] : std::string();
    }
    // Sizes the balloon to its lines at the new size.
    virtual void SetFontSize(int size);
    void SetBackdropColor(DWORD colour) { m_backdropColor = colour; }
    DWORD GetBackdropColor() const { return m_backdropColor; }
    // Sizes the balloon to its lines.
    void Relayout();

    const std::vector<COLORREF>& GetLineColors() const { return m_lineColors; }

    COLORREF m_frameColor = 0x5C5C5C;

protected:
    COLORREF LineColour(std::size_t line) const;

    int m_backdropX = 0;
    int m_backdropY = 0;
    int m_backdropWidth = 0;
    int m_backdropHeight = 0;
    DWORD m_backdropColor = 0x66000000;
    std::vector<COLORREF> m_lineColors;
};

// Draws its first line with colour codes, starting white, without a frame.
class UIColorTransBalloonText : public UITransBalloonText {
public:
    void OnDraw() override;
};

// A band across the screen with its lines centred; it keeps the size it was made with.
class UIAchBalloonText : public UITransBalloonText {
public:
    void SetText(const char* text, int n) override;
    // The band keeps its size: a new font size only redraws the lines.
    void SetFontSize(int size) override;
    // Types 1 to 9 choose the embedded fonts 21, 20, 22 to 28; other types change nothing.
    void SetFontType(int type);
    void OnDraw() override;

    int m_fontIndex = 0;
};
