// The quick slots: two slots beside the short-cut bar, a copy of the game state's slots 36
// and 37, used, filled and dragged like the bar's and redrawn every frame so that their
// cool-down gauges run smoothly.
#pragma once

#include <array>
#include <cstdint>

#include "state/game_state.h"
#include "ui/framework/ui_frame_wnd.h"

class CBitmapRes;
struct UIWindowRect;

class UIQuikSlotWnd : public UIFrameWnd {
public:
    static constexpr int kSlotCount = 2;
    // The game state's index of the first quick slot.
    static constexpr int kFirstTableSlot = 36;

    UIQuikSlotWnd() = default;

    void OnProcess() override { Invalidate(); }
    void OnDraw() override;
    void OnDrop(int x, int y, const SDragInfo* drag) override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The slot under a point (0 or 1), or -1.
    int HitTestSlot(int x, int y) const;
    // The x of a slot's icon (5 or 34), or -1.
    static int GetSlotX(int slot);

    const std::array<SShortCutSlot, kSlotCount>& GetSlots() const { return m_slots; }
    int GetHoveredSlot() const { return m_hoveredSlot; }

private:
    void RebuildSlots();
    void BindRect(UIWindowRect* rect);
    void DropSkill(int slot, const SDragInfo& drag);
    void DropItem(int slot, const SDragInfo& drag);
    void ShowSlotBalloon(int slot);

    int m_hoveredSlot = -1;
    UIWindowRect* m_rect = nullptr;
    std::array<SShortCutSlot, kSlotCount> m_slots{};
    std::array<const CBitmapRes*, kSlotCount> m_icons{};
};
