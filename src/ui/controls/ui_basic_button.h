// The plain buttons that have no pictures of their own: the standard skinned push button
// with a centred caption, an invisible click area, and a button painted in the skin's
// chart colours.
#pragma once

#include <string>

#include "ui/controls/ui_button.h"

class UIBasicButton : public UIButton {
public:
    UIBasicButton();
    ~UIBasicButton() override;

    // Three-piece face of the look, then the caption with its shadow.
    void OnDraw() override;

    // Resizes to (width, current height) and stores the text; false for a null text, or
    // when the text is wider than the width (size and text are kept then too).
    bool SetText(int width, const char* text);
    const std::string& GetText() const { return m_text; }

    // Redraw the parent after every draw.
    BYTE m_redrawParent = 0;

private:
    std::string m_text;
};

// Takes clicks and draws nothing.
class UINoneVisibleButton : public UIButton {
public:
    UINoneVisibleButton();
    ~UINoneVisibleButton() override;
    void OnDraw() override;
};

// A flat face in the skin's chart colours with the button caption.
class UIColorButton : public UIButton {
public:
    struct Rgb {
        int red, green, blue;
    };

    // Reads the two face colours from the skin.
    UIColorButton();
    ~UIColorButton() override;
    void OnDraw() override;

    const Rgb& GetActiveColor() const { return m_activeColor; }
    const Rgb& GetNormalColor() const { return m_normalColor; }

private:
    // Hover and pressed, and normal.
    Rgb m_activeColor{};
    Rgb m_normalColor{};
};
