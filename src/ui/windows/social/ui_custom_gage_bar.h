// A thin progress bar with a two-colour frame and a hover balloon "label( value / maximum )".
#pragma once

#include <string>

#include "ui/framework/ui_window.h"

class UICustomGageBar : public UIWindow {
public:
    UICustomGageBar() = default;

    void OnDraw() override;
    void OnMouseHover(int x, int y) override;

    // Creates the bar at that size, then stores the value and the maximum.
    void Setup(int width, int height, int value = -1, int maximum = -1);
    void SetLabel(const std::string& text) { m_label = text; }
    void SetValue(int value, int maximum);
    void SetColors(DWORD fill, DWORD background, DWORD outerFrame, DWORD innerFrame);

    int GetValue() const { return m_value; }
    int GetMaximum() const { return m_maximum; }
    const std::string& GetLabel() const { return m_label; }
    // The balloon text the hover shows.
    std::string BalloonText() const;

private:
    int m_value = -1;
    int m_maximum = -1;
    std::string m_label;
    // 0xRRGGBB words.
    DWORD m_fillColor = 0xCE7B52;
    DWORD m_backColor = 0xFFFFFF;
    DWORD m_outerColor = 0xEFE7E7;
    DWORD m_innerColor = 0xADADAD;
};
