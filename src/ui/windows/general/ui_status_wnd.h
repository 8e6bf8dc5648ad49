// The character status window: the six base stats with their bonuses and raise costs,
// the derived values in two right-aligned columns, the free status points and the guild
// name; one arrow button per stat spends points on it. Folds to its title bar; its place
// and folded state live in the saved layout.
#pragma once

#include <cstdint>

#include "ui/framework/ui_frame_wnd.h"

class UIBitmapButton;
struct UIWindowRect;

class UIStatusWnd : public UIFrameWnd {
public:
    // Places the raise buttons by the points and costs of the moment.
    static constexpr int UIM_RELAYOUT = 35;
    static constexpr int kStatCount = 6;
    static constexpr int kFullHeight = 120;
    static constexpr int kTitleHeight = 17;
    static constexpr int kFirstRaiseCommand = 194;
    static constexpr int kHoverZoneCount = 16;

    UIStatusWnd();
    ~UIStatusWnd() override;

    bool NeedsFrameRefresh() override;
    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The attack delay value shown for parameter 53.
    static int AttackSpeedValue(std::int32_t parameter53);

    UIWindowRect* GetBoundRect() const { return m_rect; }
    int GetFullHeight() const { return m_fullHeight; }

private:
    void ToggleFold();
    void Raise(int stat);
    void Relayout();
    void Bind(UIWindowRect* rect);
    void DrawStats();
    void DrawValueColumns();

    UIBitmapButton* m_raiseButtons[kStatCount] = {};
    int m_fullHeight = kFullHeight;
    UIWindowRect* m_rect = nullptr;
};
