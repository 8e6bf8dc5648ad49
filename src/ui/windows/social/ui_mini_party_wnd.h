// A party member pinned to the screen: a small textured window in the window manager's
// grid of slots, and its only child, the info window, which draws the member (job icon,
// crown, level, name, map, HP gauge) and takes the mouse and the right-click menu.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/party_member_record.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_hooks.h"
#include "ui/windows/general/ui_menu_wnd.h"

class UIMiniPartyInfoWnd;
class UIPcGage;

class UIMiniPartyWnd : public UIFrameWnd, public UIWindowHooks {
public:
    static constexpr int kWidth = 174;
    static constexpr int kHeight = 52;
    // The owner code its menus carry; the menu finds the window by its slot.
    static constexpr int kMenuOwner = 301;
    static constexpr int kMessageSlotTaken = 3145;

    UIMiniPartyWnd();

    // Stands where it is put: the grid places it on its slot, not the snapping.
    void Move(int x, int y) override { UIWindow::Move(x, y); }
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The manager's hooks: the grid slot, the member's name and account id.
    int GetMiniPartySlot() override { return m_slot; }
    void SetMiniPartySlot(int slot) override { m_slot = slot; }
    const std::string* GetMiniPartyName() override { return &m_record.name; }
    void SetMiniPartyFriend(const std::string& name, int memberId) override;
    int GetMiniPartyMemberId() override { return m_record.accountId; }

    // 0 full (174 wide), 1 small (101), 2 smallest (64); other kinds only redraw.
    void SetSizeKind(int kind);
    int GetSizeKind() const { return m_sizeKind; }
    const std::string& GetBackground() const { return m_background; }
    const SPartyMemberRecord& GetRecord() const { return m_record; }
    UIMiniPartyInfoWnd* GetInfo() const { return m_info; }

private:
    SPartyMemberRecord m_record;
    int m_slot = -1;
    UIMiniPartyInfoWnd* m_info = nullptr;
    int m_sizeKind = 0;
    std::vector<int> m_widths;
    std::string m_background;
};

class UIMiniPartyInfoWnd : public UIFrameWnd {
public:
    static constexpr int UIM_MENU_SELECT = 48;
    static constexpr int UIM_OPEN_MENU = 49;
    static constexpr int kMessageNoEntries = 3236;

    explicit UIMiniPartyInfoWnd(UIMiniPartyWnd* owner) : m_owner(owner) {}

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The member's text as drawn: the name alone in size kind 1, else level, name and
    // map; `cut` tells whether it had to be shortened.
    std::string ShownText(bool* cut);
    const std::vector<SMenuItem>& GetMenuItems() const { return m_menuItems; }
    UIPcGage* GetGauge() const { return m_gauge; }

private:
    const SPartyMemberRecord& Record() const { return m_owner->GetRecord(); }
    bool IsDead() const;
    void Refresh();
    void TakeHp(std::intptr_t accountId, std::intptr_t hp, std::intptr_t maxHp);
    void RunCommand(int command);
    void OpenMenu();
    void RunMenuItem(int index);
    void ToggleSideWindow();

    std::vector<SMenuItem> m_menuItems;
    UIPcGage* m_gauge = nullptr;
    UIMiniPartyWnd* m_owner;
};
