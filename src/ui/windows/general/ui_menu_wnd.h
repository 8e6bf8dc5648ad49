// The right-click popup menu: a column of entries and separator lines that tells its
// owner which entry was clicked and then closes. Owners keep one SMenuItem per entry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"

// One entry of a popup menu as its owner keeps it.
struct SMenuItem {
    SMenuItem() = default;
    SMenuItem(std::string itemText, int commandId) : text(std::move(itemText)), command(commandId) {}

    std::string text;
    std::int32_t command = 0;
};

class UIMenuWnd : public UIFrameWnd {
public:
    // The menu's own messages (31 and 75 are the shared list messages).
    enum : int {
        UIM_MENU_FIT = 30,
        UIM_MENU_CHOICE = 48,
        UIM_MENU_SEPARATOR = 72,
        UIM_MENU_SETOWNER = 83,
    };
    // Owner codes: the game mode (the current mode), or a mini party window by its slot.
    static constexpr int kOwnerMode = 355;
    static constexpr int kOwnerScriptWindow = 301;
    static constexpr int kSlotPitch = 14;
    static constexpr int kSlotHeight = kSlotPitch / 2;
    static constexpr int kMinTextWidth = 20;
    static constexpr int kTextSize = 12;

    UIMenuWnd();
    ~UIMenuWnd() override;

    void Move(int x, int y) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The slot under a point in window coordinates; -1 outside or without slots.
    int HitTestSlot(int x, int y) const;
    // The entry number of a slot (separators not counted); -1 for a separator or no slot.
    int EntryOfSlot(int slot) const;

    const std::vector<std::string>& GetSlots() const { return m_slots; }
    int GetHoverSlot() const { return m_hoverSlot; }
    int GetOwnerCode() const { return m_ownerCode; }
    int GetScriptKey() const { return m_scriptKey; }

private:
    void TrackHover(int x, int y);
    void Fit();

    int m_ownerCode = kOwnerMode;
    int m_hoverSlot = -1;
    int m_slotPitch = kSlotPitch;
    std::vector<std::string> m_slots;
    int m_scriptKey = 0;
};
