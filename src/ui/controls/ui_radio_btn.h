// Radio buttons. A click only reports itself to the window; the window keeps which
// button of its group is checked and tells each one with UIM_DRAG_BEGIN (1 checked,
// 0 not). UIBmpRadioBtn is drawn from up to four bitmaps with a styled caption.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/controls/control_helpers.h"
#include "ui/framework/ui_window.h"

class UIRadioBtn : public UIWindow {
public:
    UIRadioBtn();
    ~UIRadioBtn() override;

    void OnDraw() override;
    // Reports the click to the parent while enabled.
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    // UIM_DRAG_BEGIN sets the checked state to a and redraws.
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // Stores the caption and redraws.
    void SetText(const char* text);
    const std::string& GetText() const { return m_caption; }

    int m_enabled = 1;
    // Checked shows "radiobtn_on1.bmp" instead of "radiobtn_on.bmp".
    int m_altOnLook = 0;
    int m_userValue = 0;
    std::string m_toolTip;
    // Both set: these pictures replace the standard ones.
    std::string m_customChecked;
    std::string m_customUnchecked;
    int m_captionSize = 12;
    int m_captionColor = 0;

private:
    std::string m_caption;
};

class UIBmpRadioBtn : public UIWindow {
public:
    enum { LOOK_NORMAL = 0, LOOK_HOVER = 1, LOOK_CHECKED = 2, LOOK_DISABLED = 3 };

    UIBmpRadioBtn();
    ~UIBmpRadioBtn() override;

    void OnDraw() override;
    // Reports the click to the parent, also while disabled.
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;

    // Loads the bitmap by the name as given; false when it cannot be loaded. The control
    // grows to it and the name is kept for the look (0-3).
    bool SetBitmap(const char* name, int look);
    const std::vector<UICaptionStyle>& GetTextStyles() const { return m_styles; }

    std::string m_caption;
    std::string m_toolTip;
    int m_disabled = 0;

private:
    int CurrentLook() const;

    std::string m_names[4];
    BYTE m_hover = 0;
    std::vector<UICaptionStyle> m_styles;
};
