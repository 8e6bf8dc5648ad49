// The tracing window (271): a transparent panel listing the pinned achievements, each with
// a title button that folds its objective lines and an arrow that opens it in the
// achievement window.
#pragma once

#include "ui/framework/ui_frame_wnd.h"

struct UIWindowRect;
class UITextButton;

class UIAchTracingWnd : public UIFrameWnd {
public:
    static constexpr int kPairs = 3;

    bool IsMouseTransparent() override { return true; }
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

private:
    // Places the pair of buttons for one entry and draws its lines; the next y.
    int DrawEntry(int pair, int y, const struct STrackedAchievement& entry);

    UIWindowRect* m_rect = nullptr;
    UITextButton* m_titles[kPairs] = {};
    UITextButton* m_arrows[kPairs] = {};
};
