// The basic information window (id 0): the character's name, job, levels, HP and SP,
// experience, zell and weight, in a one-line layout 55 high or a full one 134 high, redrawn
// every frame from the game state. Its commands open and close the main windows, and the
// button bar (182) and the menu icons (307) follow it below.
#pragma once

#include <cstdint>

#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_hooks.h"

class UIBarGraphPlayer;
class UIINT64BarGraph;
class UIStaticText;
struct UIWindowRect;

class UIBasicInfoWnd : public UIFrameWnd, public UIWindowHooks {
public:
    static constexpr int kWidth = 220;
    static constexpr int kTitleHeight = 17;
    // Commands beyond the shared ones.
    static constexpr int kCmdAllClose = 211;

    UIBasicInfoWnd() = default;

    bool NeedsFrameRefresh() override { return true; }
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void StoreInfo() override;
    // Places the children and the windows below again for the current height.
    void LayoutSelf() override { ApplyLayoutMode(m_h); }
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    UIINT64BarGraph* GetBaseExpBar() override { return m_baseExpBar; }
    UIINT64BarGraph* GetJobExpBar() override { return m_jobExpBar; }

    // Sizes the window to a layout's height and places its children and the windows below.
    void ApplyLayoutMode(int height);

    // Red below a quarter of the maximum, else black (a maximum of 0 is never asked).
    static COLORREF VitalColour(int value, int maximum);
    // The experience percentage of the one-line layout, to a tenth truncated.
    static float ExpPercentage();

    bool IsSmallLayout() const { return m_h == m_smallHeight; }
    bool IsFullLayout() const { return m_h == m_fullHeight; }
    bool IsButtonBarShown() const { return m_buttonBarShown; }
    UIStaticText* GetNameLabel() const { return m_nameLabel; }
    UIBarGraphPlayer* GetHpGauge() const { return m_hpGauge; }
    UIBarGraphPlayer* GetSpGauge() const { return m_spGauge; }
    // The texts of the last draw: the level line and where it started.
    const char* GetLevelLine() const { return m_levelLine; }
    int GetLevelLineX() const { return m_levelLineX; }

    int m_smallHeight = 55;
    int m_fullHeight = 134;
    bool m_buttonBarShown = false;
    int m_expRowOffset = 13;

private:
    void OnCommand(int command);
    void SwitchLayout();
    void CloseAll();
    void ToggleChatRoomMaker();
    void ToggleCart();
    void BindRect(UIWindowRect* rect);
    void PlaceBelow(int id, int height);
    void SyncVitals();
    void DrawSmall();
    void DrawFull();
    void DrawVitalsLine(int x);

    UIStaticText* m_nameLabel = nullptr;
    UIWindowRect* m_rect = nullptr;
    UIBarGraphPlayer* m_hpGauge = nullptr;
    UIBarGraphPlayer* m_spGauge = nullptr;
    UIINT64BarGraph* m_baseExpBar = nullptr;
    UIINT64BarGraph* m_jobExpBar = nullptr;
    // The game state keeps HP and SP masked: the gauges read these copies, taken each draw.
    int m_hp = 0;
    int m_maxHp = 0;
    int m_sp = 0;
    int m_maxSp = 0;
    char m_levelLine[256] = {};
    int m_levelLineX = 0;
};
