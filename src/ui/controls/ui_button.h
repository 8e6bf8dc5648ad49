// The push button every clickable button derives from: normal, hover and pressed
// states, the mouse capture from press to release, the click message to the parent
// (or to the current mode when it has none), the hover tooltip and the pointing cursor.
#pragma once

#include <string>

#include "ui/framework/ui_window.h"

class UIButton : public UIWindow {
public:
    enum { STATE_NORMAL = 0, STATE_HOVER = 1, STATE_PRESSED = 2 };

    UIButton();
    ~UIButton() override;

    // Draws the small default button bitmaps and the caption when m_drawsDefaultLook is set.
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    // (x, y) is compared with the button's own position and size, edges included.
    void OnGlobalMouseMove(int x, int y) override;
    void OnSetCursor(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    // Disabling also hides the button; enabling shows it.
    virtual void SetEnabled(bool enable);

    // Stores the state and redraws.
    void SetState(int state);
    // A null text is ignored.
    void SetToolTip(const char* text);
    // Stores the caption without redrawing or resizing.
    void SetCaption(const char* text);

    const std::string& GetCaption() const { return m_caption; }
    const std::string& GetToolTip() const { return m_toolTip; }
    bool IsDisabled() const { return m_disabled != 0; }
    bool HoldsCapture() const;

    bool m_drawsDefaultLook = false;
    int m_userValue = 0;

protected:
    // The state the pointer at (x, y) gives: normal outside, pressed while this button
    // holds the capture, else hover.
    int StateAt(int x, int y) const;
    bool Contains(int x, int y) const { return x >= 0 && x < m_w && y >= 0 && y < m_h; }
    // The close and minimise buttons take their tooltip from the window script.
    void RefreshSystemToolTip();
    void ReleaseCapture();

    std::string m_caption;
    std::string m_toolTip;
    BYTE m_disabled = 0;
};
