// A borderless box with one skill's description from the game's scripts; its height
// follows the number of lines.
#pragma once

#include <cstdint>

#include "ui/framework/ui_frame_wnd.h"

class UIBitmapButton;
class UITextViewer;

class UISkillDescribeWnd : public UIFrameWnd {
public:
    // a: skill id; b, c, d: as the caller gives them (d not 0 hides the close button).
    static constexpr int UIM_SHOWDETAIL = 61;
    static constexpr int kLineHeight = 18;

    UISkillDescribeWnd();
    ~UISkillDescribeWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    // A backdrop that draws nothing: none is drawn behind the cleared surface.
    bool HasBackdrop(RECT* rect) override;
    void DrawBackdrop() override;

    int GetShownSkill() const { return m_shownSkill; }
    UITextViewer* GetViewer() const { return m_viewer; }
    UIBitmapButton* GetCloseButton() const { return m_closeButton; }

private:
    int ShowSkill(int skillId, std::intptr_t b, std::intptr_t c, std::intptr_t d);

    UIBitmapButton* m_closeButton = nullptr;
    UITextViewer* m_viewer = nullptr;
    int m_shownSkill = -1;
};
