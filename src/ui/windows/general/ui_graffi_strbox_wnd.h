// The ground text box: asks for the text a ground-writing skill puts down and hands it to
// the game mode with the skill's placement. A new box is made for every request.
#pragma once

#include "ui/framework/ui_frame_wnd.h"

class UIEditCtrl;

class UIGraffiStrboxWnd : public UIFrameWnd {
public:
    static constexpr int kMaxText = 78;

    UIGraffiStrboxWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    UIEditCtrl* GetEdit() const { return m_edit; }
    // The skill id, the two ground coordinates and the level, as the opener gave them.
    const int* GetSkillUse() const { return m_skillUse; }

private:
    int m_skillUse[4] = {};
    UIEditCtrl* m_edit = nullptr;
};
