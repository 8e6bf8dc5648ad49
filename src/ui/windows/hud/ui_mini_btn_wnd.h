// A one-bitmap button window that shows or hides another window, chosen by id, and shows
// by its bitmap whether that window is shown.
#pragma once

#include <string>

#include "ui/framework/ui_frame_wnd.h"

class UIMiniBtnWnd : public UIFrameWnd {
public:
    static constexpr int kToggledCommand = 260;

    UIMiniBtnWnd() = default;

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;

    void SetBitmaps(const std::string& on, const std::string& off) {
        m_onBitmap = on;
        m_offBitmap = off;
    }
    void SetTarget(int id) { m_targetId = id; }
    int GetTarget() const { return m_targetId; }
    // The target is shown or hidden (made when missing) and told its new state.
    void Toggle();
    // The bitmap the last draw used; empty before the first.
    const std::string& GetDrawnBitmap() const { return m_drawnBitmap; }

private:
    std::string m_onBitmap;
    std::string m_offBitmap;
    int m_targetId = -1;
    std::string m_drawnBitmap;
};
