// The route list beside the navigation window: one row per step of the guide's route,
// the first with the start icon, the others with the step icon, and the destination last.
// It keeps no state: every command and update fills it again from the guide.
#pragma once

#include <cstdint>

#include "ui/framework/ui_frame_wnd.h"

class UIListBox_NaviSearch;

class UINavigationRuideWnd : public UIFrameWnd {
public:
    static constexpr int kListId = 325;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    void FillRouteList();
    UIListBox_NaviSearch* GetList() const { return m_list; }

private:
    UIListBox_NaviSearch* m_list = nullptr;
};
