// A two-bitmap check box with a label to its right. A click flips it and reports the
// new state; windows set and read the state through the window state word.
#pragma once

#include <string>

#include "ui/framework/ui_window.h"

class UICheckBox : public UIWindow {
public:
    static constexpr int kDefaultLabelSize = 12;
    static constexpr int kDefaultLabelColor = 0;

    UICheckBox();
    ~UICheckBox() override;

    void OnDraw() override;
    // Flips the state, unless disabled or while a replay is played back.
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    // The pointing cursor while enabled; a disabled box leaves the cursor as it is.
    void OnSetCursor(int x, int y) override;

    // Stores both names and loads both bitmaps once; the size stays.
    void SetBitmapsAndText(const char* checkedName, const char* uncheckedName, const char* label);
    // Stores both names; the size fields take the checked bitmap's size (the surface is
    // not made again).
    void SetBitmaps(const char* checkedName, const char* uncheckedName);
    // Sets the state, redraws the box and its top window and tells the parent. Nothing
    // while disabled.
    void SetCheck(int state);
    // The same without telling the parent.
    void SetCheckQuiet(int state);
    // With a label: width = label width + the current bitmap's width + 3.
    void FitToLabel();
    // A null text is ignored.
    void SetToolTip(const char* text);
    // Hides or shows the box.
    void SetHidden(bool hidden);

    int GetCheck() const { return m_state; }
    const std::string& GetLabel() const { return m_label; }
    const std::string& GetToolTip() const { return m_toolTip; }
    const std::string& GetCheckedBitmap() const { return m_checkedBitmap; }
    const std::string& GetUncheckedBitmap() const { return m_uncheckedBitmap; }
    bool IsHidden() const { return m_hidden != 0; }

    // Set by the window: an inactive box draws nothing and takes no clicks.
    int m_disabled = 0;
    int m_labelColor = kDefaultLabelColor;
    int m_labelSize = kDefaultLabelSize;
    // With m_notify set a click also sends UIM_CHECKBOX_NOTIFY with the notify id.
    int m_notifyId = -1;
    int m_notify = 0;

private:
    const std::string& CurrentBitmapName() const;

    std::string m_checkedBitmap;
    std::string m_uncheckedBitmap;
    std::string m_label;
    std::string m_toolTip;
    BYTE m_hidden = 0;
};
