// The swap-equipment panel inside the equipment window: a child without a window id that
// shows one of the two swap sets (its ten slots, the ammunition and a paper doll of the
// head gears and garment the set would put on), takes items in by drops, gives them back
// by double clicks and asks the game mode for the whole swap or a single one.
#pragma once

#include <cstdint>

#include "gamedata/item_record.h"
#include "platform/win32/win_types.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/ui_frame_wnd.h"

// The panel's swap button: grey for 10 s after a whole swap, clickable all the same.
class UISwapBitmapButton : public UIBitmapButton {
public:
    void OnDraw() override;
    // Picks the bitmaps for the time since the last whole swap; true when ready.
    bool UpdateReadyState();
    void SetText(const char* text) { m_text = text != nullptr ? text : ""; }

private:
    std::string m_text;
};

class UISwapEquipmentWnd : public UIFrameWnd {
public:
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 179;
    enum : int { CMD_SWAP_ALL = 497 };
    // The drag kinds of the two sets.
    static constexpr int kFromSet1 = 17;
    static constexpr int kFromSet2 = 18;
    static constexpr int kAmmoSlot = 15;

    UISwapEquipmentWnd();
    ~UISwapEquipmentWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnDrop(int x, int y, const SDragInfo* drag) override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void StoreInfo() override;
    // A child panel keeps the place its window gives it: no snapping.
    void OnMoved() override;
    // Shown (1) inside the equipment window or parked (0); the state word follows.
    void SetShow(int show) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The item of a slot (-1: cleared); `worn` is set when the set slot is empty and the
    // item is the one worn there.
    SItemRecord GetSlotItem(int slot, bool& worn) const;
    // The slot under a window point, or -1.
    int GetSlotAtPoint(int x, int y) const;
    SItemRecord GetItemAtPoint(int x, int y, bool& worn) const;

    // 1 the equipment set, 2 the costume set.
    int GetSetKind() const { return m_setTab; }
    void SetSetKind(int kind) { m_setTab = kind; }
    bool IsShown() const { return m_state != 0; }
    UISwapBitmapButton* GetSwapButton() const { return m_swapButton; }
    // The view ids the last drawing collected: lower, top, middle, garment.
    int GetLowerHeadView() const { return m_lowerHeadView; }
    int GetTopHeadView() const { return m_topHeadView; }
    int GetMiddleHeadView() const { return m_middleHeadView; }
    int GetGarmentView() const { return m_garmentView; }

private:
    void DrawSetSlots();
    void DrawSlot(int slot, const SItemRecord& item);
    void DrawCharacterView();
    void RequestSwapAll();
    // The first refusal of the swap button's checks, or 0.
    int SwapRefusal() const;

    UISwapBitmapButton* m_swapButton = nullptr;
    int m_setTab = 0;
    DWORD m_createTime = 0;
    int m_lowerHeadView = 0;
    int m_topHeadView = 0;
    int m_middleHeadView = 0;
    int m_garmentView = 0;
    POINT m_headOffset{0, 0};
};
