// The guild window's member page: five members at a time with the head of each online
// member. The master assigns positions from a drop-down (sent together with OK); the
// right-click menu invites to the party, asks for a member's details, expels a member or
// leaves the guild through the two reason dialogs.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "gamedata/guild_info_store.h"
#include "ui/windows/general/ui_menu_wnd.h"
#include "ui/windows/social/ui_guild_wnd.h"

class UIBitmapButton;
class UIStaticText;

class UIGuildMemberManageWnd : public UIGuildWnd {
public:
    static constexpr int CMD_POSITION = 262;
    static constexpr int kRows = 5;
    static constexpr int kRowHeight = 35;
    // Menu codes.
    static constexpr int kInviteCode = 5;
    static constexpr int kExpelCode = 16;
    static constexpr int kLeaveCode = 17;
    static constexpr int kDetailsCode = 18;

    int GetTabIndex() const override { return 1; }
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    int HitTestRow(int x, int y) const override;

    const std::vector<SGuildMemberInfo>& GetMembers() const { return m_members; }
    const std::map<int, SGuildMemberPositionChange>& GetPending() const { return m_pending; }
    const std::vector<SMenuItem>& GetMenuItems() const { return m_menuItems; }
    UIBitmapButton* GetOkButton() const { return m_okButton; }

protected:
    int ListCount() const override { return static_cast<int>(m_members.size()); }

private:
    void CopyMembers();
    void PlaceOkButton();
    void OpenPositionList(int row);
    void ChangePosition(int positionId);
    void OpenMenu();
    void RunMenuItem(int code);
    void DrawRow(const SGuildMemberInfo& member, int row);
    void DrawHead(const SGuildMemberInfo& member, int x, int y);

    std::vector<SGuildMemberInfo> m_members;
    UIStaticText* m_texts[kRows][4] = {};
    UIBitmapButton* m_positionButtons[kRows] = {};
    UIBitmapButton* m_okButton = nullptr;
    std::vector<SMenuItem> m_menuItems;
    std::map<int, SGuildMemberPositionChange> m_pending;
};
