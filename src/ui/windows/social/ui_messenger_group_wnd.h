// The friends and party list: two tabs over copies of the game state's friend and party
// records, ten command buttons, a right-click menu, whispers, the side windows (party
// settings, friend options) docked at its right, and the drag-out of a party member that
// pins a mini party window. Requests go to the game mode; the window builds no packet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/party_member_record.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/windows/general/ui_menu_wnd.h"

class UIBitmapButton;
class UIJobIconButton;
class UIPcGage;
class UIRadioBtn;
class UIResizer;
class UIScrollBar;
class UIStaticText;
struct UIWindowRect;

class UIMessengerGroupWnd : public UIFrameWnd {
public:
    static constexpr int kPositions = 40;
    static constexpr int kFriendLimit = 40;
    static constexpr int kPartyLimit = 12;
    static constexpr int kMaxRows = 12;
    static constexpr int kFriendRowHeight = 23;
    static constexpr int kFriendTab = 0;
    static constexpr int kPartyTab = 1;
    // Commands.
    static constexpr int CMD_PARTY_MEMBER_HP = 34;
    static constexpr int CMD_COMPACT = 191;
    static constexpr int CMD_TAB = 204;
    static constexpr int CMD_NOTHING = 220;
    static constexpr int CMD_WHISPER = 221;
    static constexpr int CMD_BLOCKED = 222;
    static constexpr int CMD_SIDE_WINDOW = 223;
    static constexpr int CMD_REMOVE = 224;
    static constexpr int CMD_LEAVE_OWN = 225;
    static constexpr int CMD_LOCK = 366;
    static constexpr int CMD_CREATE_PARTY = 434;
    static constexpr int CMD_LEAVE_PARTY = 435;
    static constexpr int CMD_INVITE = 436;
    static constexpr int CMD_FULL = 512;
    // Window messages of its own.
    static constexpr int UIM_MENU_SELECT = 48;
    static constexpr int UIM_OPEN_MENU = 49;
    static constexpr int kResizeMode = 7;
    // The list-selection kind the game mode remembers for a party row.
    static constexpr int kListSelectionKind = 29;

    // Locks the party list and the mini party windows; clear at start, never saved.
    static BYTE s_partyWndLock;

    struct Layout {
        int x;
        int y;
        int rowHeight;
    };

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // A dragged party member released at a screen point: pins it unless the point lies
    // inside this window.
    void DropMember(int screenX, int screenY, int index);
    // Makes the record's mini party window at the slot and stores the pin.
    void PinMember(int slot, const SPartyMemberRecord& record);
    // The entry under a point in window coordinates, -1 for none.
    int HitTestRow(int x, int y) const;

    const std::vector<SPartyMemberRecord>& GetEntries() const { return m_entries; }
    const std::vector<SMenuItem>& GetMenuItems() const { return m_menuItems; }
    int GetCurrentTab() const { return m_curTab; }
    int GetLayoutIndex() const { return m_layoutIndex; }
    int GetRowHeight() const { return m_rowHeight; }
    int GetVisibleRows() const { return m_visibleRows; }
    int GetScrollPos() const { return m_scrollPos; }
    int GetSelected() const { return m_selected; }
    bool IsScrollable() const { return m_scrollable; }
    std::string GetTitle() const;
    UIPcGage* GetGauge(int position) const;
    UIJobIconButton* GetJobIcon(int position) const;
    int GetGaugeCount() const { return static_cast<int>(m_gauges.size()); }

    static bool IsLocked() { return s_partyWndLock != 0; }

private:
    const SPartyMemberRecord* SelectedEntry() const;
    bool IsOwnEntry(const SPartyMemberRecord& entry) const;
    void MakeButtons();
    void Refresh();
    void RefreshIcons();
    void ApplyLayout(int width, int height);
    void PlaceButtons();
    void UpdateScrollBar();
    void UpdateGauges();
    int ScrollBy(int rows);
    void SelectTab(UIWindow* sender, int value);
    void SetCompact(bool compact);
    void ToggleLock(UIWindow* sender);
    void Whisper();
    void ToggleSideWindow();
    void RemoveOrExpel();
    void LeaveOwn();
    void CreateParty();
    void LeaveParty();
    void Invite();
    int MemberHp(std::intptr_t accountId, std::intptr_t hp, std::intptr_t maxHp);
    void OpenMenu();
    void RunMenuItem(int command);
    void ChangeLeader(const SPartyMemberRecord& entry);
    void StartDrag(int index, int x, int y);
    UIWindow* SideWindow() const;
    void DockSideWindow();
    void SelectRowAt(int x, int y);
    void DrawPartyRow(const SPartyMemberRecord& entry, int position, int x0, int top);
    void DrawFriendRow(const SPartyMemberRecord& entry, int position, int x0, int top);
    std::string RowName(const SPartyMemberRecord& entry) const;
    // The width a party row's name is cut to.
    int NameWidth() const { return static_cast<int>(m_w * 0.8) - 80; }

    UIWindowRect* m_rect = nullptr;
    UIScrollBar* m_scrollBar = nullptr;
    UIRadioBtn* m_tabs[2] = {};
    UIBitmapButton* m_closeButton = nullptr;
    UIBitmapButton* m_buttons[10] = {};
    UIResizer* m_resizer = nullptr;
    UIStaticText* m_title = nullptr;
    std::vector<SPartyMemberRecord> m_entries;
    std::vector<SMenuItem> m_menuItems;
    bool m_scrollable = false;
    int m_scrollPos = 0;
    int m_perRow = 1;
    int m_visibleRows = 5;
    int m_selected = -1;
    int m_rowHeight = 23;
    // One gauge and one job icon per list position; later positions get none.
    std::vector<UIPcGage*> m_gauges;
    std::vector<UIJobIconButton*> m_jobIcons;
    int m_layoutIndex = 0;
    std::vector<Layout> m_layouts;
    UIBitmapButton* m_minimizeButton = nullptr;
    UIBitmapButton* m_maximizeButton = nullptr;
    int m_curTab = kPartyTab;
};
