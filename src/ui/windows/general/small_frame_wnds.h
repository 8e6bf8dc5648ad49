// Two small frame windows as far as the factory makes them: the emotion window and the
// minimap zoom window. Their drawing and commands come with the windows' own subsystems.
#pragma once

#include <map>

#include "ui/framework/ui_frame_wnd.h"

class UIEmotionWnd : public UIFrameWnd {};

class UIMinimapZoomWnd : public UIFrameWnd {
public:
    // A click on the window does not start a drag.
    void OnLBtnDown(int x, int y) override;

private:
    // Kept for the zoom window's own drawing; empty until then.
    std::map<int, int> m_entries;
};
