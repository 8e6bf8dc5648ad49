// The short-cut bar: up to four rows of nine slots holding skills and items, a copy of
// the game state's slots 0-35 (row r is page r). A double click or the slot's hot key
// uses a slot; slots take drops from the skill and item windows and start drags; running
// cool-downs wipe over the skills' icons.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "state/game_state.h"
#include "state/skill_delay_info.h"
#include "ui/framework/ui_frame_wnd.h"

class CBitmapRes;
class UIResizer;
struct UIWindowRect;

class UIShortCutWnd : public UIFrameWnd {
public:
    static constexpr int kColumns = 9;
    static constexpr int kSlotCount = 36;
    static constexpr int kRowHeight = 33;
    static constexpr int kMaxRows = 4;
    // Row-button and grip modes of UIM_RESIZE_DRAG.
    static constexpr int kRowButton = 3;
    static constexpr int kGripDrag = 7;

    UIShortCutWnd() = default;

    bool NeedsFrameRefresh() override { return true; }
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnDrop(int x, int y, const SDragInfo* drag) override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void SetShow(int show) override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The column under a point, or -1; sets the hovered row and the game state's page.
    int HitTestSlot(int x, int y);
    // The icon position of a slot among the shown rows, or (-1, -1).
    POINT GetSlotPos(int slot) const;

    const std::array<SShortCutSlot, kSlotCount>& GetSlots() const { return m_slots; }
    int GetRows() const { return m_rows; }
    int GetHoveredColumn() const { return m_hoveredColumn; }
    int GetHoveredRow() const { return m_hoveredRow; }
    UIResizer* GetGrip() const { return m_grip; }

private:
    void RebuildSlots();
    void UseSlot(int column, int row);
    void ChangeRows(int mode, std::intptr_t b, std::intptr_t c);
    void BindRect(UIWindowRect* rect);
    void FitToRows();
    void DropSkill(int column, const SDragInfo& drag);
    void DropItem(int column, const SDragInfo& drag);
    void ShowSlotBalloon(int column);

    UIWindowRect* m_rect = nullptr;
    std::array<SShortCutSlot, kSlotCount> m_slots{};
    std::array<const CBitmapRes*, kSlotCount> m_icons{};
    int m_slotCount = kSlotCount;
    int m_hoveredColumn = -1;
    UIResizer* m_grip = nullptr;
    int m_maxRows = kMaxRows;
    int m_rows = 1;
    int m_hoveredRow = -1;
};
