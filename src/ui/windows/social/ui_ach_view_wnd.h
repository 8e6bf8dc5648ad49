// The achievement window's detail view: the description, up to ten objective lines with
// their gauges, the reward slots and the button that asks for the reward.
#pragma once

#include <cstdint>
#include <string>

#include "gamedata/achievement_mgr.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_window.h"

class CBitmapRes;
class UICustomGageBar;

// A line display of the detail view: its text in one colour, outlined when asked,
// struck through when done; a click reports its window id to the parent.
class UIAchTV : public UITextViewer {
public:
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void ClearItems() override;

    std::uint8_t m_noClick = 0;
    DWORD m_lineColor = 0;
    DWORD m_outlineColor = 0;
    bool m_hasOutline = false;
    std::uint8_t m_done = 0;
};

// A reward slot: a picture with a hover balloon and, for an item, the item's icon.
class UIToolTipBitmapWnd : public UIWindow {
public:
    void OnDraw() override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;

    // A null text keeps the balloon text.
    void SetContent(const std::string& bitmapName, const char* balloonText, int itemId);
    const std::string& GetBalloonText() const { return m_balloonText; }
    int GetItemId() const { return m_itemId; }

private:
    std::string m_balloonText;
    std::string m_bitmapName;
    int m_itemId = 0;
    int m_iconX = 20;
    int m_iconY = 15;
};

// The receive button: it can stand shown with the disabled look, so not clickable.
class UIAchReceiveButton : public UIBitmapButton {
public:
    void SetDisabledLook(bool on);
};

class UIAchViewWnd : public UIWindow {
public:
    static constexpr int kObjectiveRows = 10;
    enum { kTitleSlot = 0, kBuffSlot = 1, kItemSlot = 2, kSlotCount = 3 };

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // Shows the achievement (-1 and null: nothing).
    void ShowAchievement(int id, const SAchieveInfo* info);
    void Refresh();

    int GetShownId() const { return m_shownId; }
    UIAchReceiveButton* GetReceiveButton() const { return m_receive; }
    UIAchTV* GetDescription() const { return m_description; }

private:
    int ShownObjectives() const;
    void ShowObjective(int k, const SAchieveResource& objective, int progress);
    void ShowRewards();
    void PlaceRewardSlots();

    UIAchReceiveButton* m_receive = nullptr;
    UIAchTV* m_description = nullptr;
    UIAchTV* m_objectives[kObjectiveRows] = {};
    UICustomGageBar* m_gauges[kObjectiveRows] = {};
    UIToolTipBitmapWnd* m_slots[kSlotCount] = {};
    int m_shownId = -1;
    const SAchieveInfo* m_info = nullptr;
};
