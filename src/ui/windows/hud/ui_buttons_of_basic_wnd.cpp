/*
 * Makes the bar's buttons from one table and places them by a second, which sets their order on
 * screen. A click reaches SendMsg as a command, passes the replay gate while a recording plays
 * back, and goes on to OnCommand. Four commands have handlers of their own with an extra condition
 * or way of closing; the others are mapped to a window id and toggled. The button id ties it
 * together: it is the command value, the key for the layout lookup and what OnCommand switches on.
 * Layout runs once after creation and again on each UIM_UPDATE.
 */
#include "ui/windows/hud/ui_buttons_of_basic_wnd.h"

#include <string>

#include "graphics/dc_bitmap.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/social/entry_queue_mgr.h"

namespace {

constexpr int kRefiningOpenMsg = 2992;
constexpr std::intptr_t kRedLine = 255;
constexpr char kRecEndText[] = "REC End please";
// Replay option bytes that gate the bar's commands during playback.
constexpr int kMasterOption = 0;
constexpr int kInfoOption = 1;
constexpr int kItemOption = 2;
constexpr int kSkillOption = 3;
constexpr int kPartyOption = 5;
// Used for both x and y, to park a button that must not be seen instead of destroying it.
constexpr int kOffScreen = -100;

// A button that starts half transparent and fades in.
class UIBarButton : public UIBitmapButton {
public:
    // Only records the starting alpha and the time the fade counts from; it draws nothing itself.
    void StartFade(DWORD alpha) {
        m_curAlpha = alpha;
        m_fadeStart = timeGetTime();
    }
};

// The image path is the UI folder, base and one suffix; the suffix index is the look number. Look
// 1 of the info button is "basic_interface\info" + "2.bmp".
struct ButtonDef {
    int command;
    const char* base;
    const char* suffixes[3];
};

// "<UI folder>basic_interface\" + the eight short names; whole paths for the rest.
const ButtonDef kButtons[] = {
    {UIButtonsOfBasicWnd::kInfo, "basic_interface\\info", {"1.bmp", "2.bmp", "3.bmp"}},
    {UIButtonsOfBasicWnd::kSkill, "basic_interface\\skill", {"1.bmp", "2.bmp", "3.bmp"}},
    {UIButtonsOfBasicWnd::kItem, "basic_interface\\item", {"1.bmp", "2.bmp", "3.bmp"}},
    {UIButtonsOfBasicWnd::kMap, "basic_interface\\map", {"1.bmp", "2.bmp", "3.bmp"}},
    {UIButtonsOfBasicWnd::kParty, "basic_interface\\party", {"1.bmp", "2.bmp", "3.bmp"}},
    {UIButtonsOfBasicWnd::kGuild, "basic_interface\\guild", {"1.bmp", "2.bmp", "3.bmp"}},
    {UIButtonsOfBasicWnd::kQuest, "basic_interface\\quest", {"1.bmp", "2.bmp", "3.bmp"}},
    {UIButtonsOfBasicWnd::kOption, "basic_interface\\option", {"1.bmp", "2.bmp", "3.bmp"}},
    {UIButtonsOfBasicWnd::kBooking, "basic_interface\\booking", {"1.bmp", "2.bmp", "3.bmp"}},
    {UIButtonsOfBasicWnd::kReplayRec, "replay_interface\\rec", {"1.bmp", "2.bmp", "3.bmp"}},
    {UIButtonsOfBasicWnd::kBattleField, "basic_interface\\btn_battle_field", {"1.bmp", "2.bmp", "3.bmp"}},
    {UIButtonsOfBasicWnd::kNavigation, "navigation_interface\\btn_Navigation", {"_a.bmp", "_b.bmp", "_c.bmp"}},
    {UIButtonsOfBasicWnd::kStatus, "basic_interface\\btn_status", {"_a.bmp", "_b.bmp", "_c.bmp"}},
    {UIButtonsOfBasicWnd::kMail, "basic_interface\\tsdexsystem\\verdant\\mail", {"_1.bmp", "_2.bmp", "_3.bmp"}},
    {UIButtonsOfBasicWnd::kAchievement, "TS_menu_icon\\achievement", {"_1.bmp", "_2.bmp", "_3.bmp"}},
};

// A button whose command is not listed here would be made but never placed, so a new entry in
// kButtons needs one here too.
const int kLayoutOrder[] = {
    UIButtonsOfBasicWnd::kStatus,    UIButtonsOfBasicWnd::kInfo,        UIButtonsOfBasicWnd::kSkill,
    UIButtonsOfBasicWnd::kItem,      UIButtonsOfBasicWnd::kBooking,     UIButtonsOfBasicWnd::kParty,
    UIButtonsOfBasicWnd::kGuild,     UIButtonsOfBasicWnd::kBattleField, UIButtonsOfBasicWnd::kQuest,
    UIButtonsOfBasicWnd::kMap,       UIButtonsOfBasicWnd::kNavigation,  UIButtonsOfBasicWnd::kOption,
    UIButtonsOfBasicWnd::kReplayRec, UIButtonsOfBasicWnd::kMail,        UIButtonsOfBasicWnd::kAchievement,
};

// The window a plain toggle command opens; -1 for the commands handled on their own.
int ToggledWindow(int command) {
    // Battle field, replay, navigation and mail reach the default here, but OnCommand has dealt
    // with them before it asks.
    switch (command) {
    case UIButtonsOfBasicWnd::kStatus: return WID_STATUSWND;
    case UIButtonsOfBasicWnd::kOption: return WID_ESCOPTIONWND;
    case UIButtonsOfBasicWnd::kItem: return WID_ITEMWND;
    case UIButtonsOfBasicWnd::kInfo: return WID_EQUIPWND;
    case UIButtonsOfBasicWnd::kSkill: return WID_NEWSKILLLISTWND;
    case UIButtonsOfBasicWnd::kParty: return WID_MESSENGERTABWND;
    case UIButtonsOfBasicWnd::kMap: return WID_TSMAPWND;
    case UIButtonsOfBasicWnd::kQuest: return WID_NEWQUESTWND;
    case UIButtonsOfBasicWnd::kGuild: return WID_GUILDWND;
    case UIButtonsOfBasicWnd::kBooking: return WID_SEEKPARTYLISTWND;
    case UIButtonsOfBasicWnd::kAchievement: return WID_ACHIEVEMENTWND;
    // No factory row makes this id: the toggle finds nothing and makes nothing.
    case UIButtonsOfBasicWnd::kUnmadeWindow: return 191;
    default: return -1;
    }
}

} // namespace

void ToggleWindow(int id) {
    // The result of the delete doubles as the test for an open window, so one call never both
    // closes and makes.
    if (!g_windowMgr.DeleteWindow(id)) {
        g_windowMgr.MakeWindow(id);
    }
}

// The size arguments are ignored; the layout works from the bar's own m_w and m_h.
void UIButtonsOfBasicWnd::OnCreate(int, int) {
    for (const ButtonDef& def : kButtons) {
        auto* button = new UIBarButton();
        const std::string base = std::string(kUIFolder) + def.base;
        for (int look = 0; look < 3; ++look) {
            button->SetBitmapName((base + def.suffixes[look]).c_str(), look);
        }
        // The size is taken from the largest of the three images, so they have to be set before
        // this call.
        button->Create(button->GetLargestWidth(), button->GetLargestHeight());
        button->SetId(def.command);
        button->StartFade(kStartAlpha);
        AddChild(button);
        // A second pointer to the same child, kept so that GetButton can search by command.
        m_buttons.push_back(button);
    }
    LayoutButtons();
    // The bar starts from the same alpha as its buttons, so they begin their fade together.
    m_curAlpha = kStartAlpha;
    m_fadeStart = timeGetTime();
}

UIBitmapButton* UIButtonsOfBasicWnd::GetButton(int command) const {
    for (UIBitmapButton* button : m_buttons) {
        if (button->GetId() == command) {
            return button;
        }
    }
    return nullptr;
}

void UIButtonsOfBasicWnd::LayoutButtons() {
    // Read afresh on every layout, so a changed flag shows after the next UIM_UPDATE.
    const bool battleField = g_gameState.m_bShowBattleFieldIcon != 0;
    int x = 0;
    int y = 0;
    for (int command : kLayoutOrder) {
        UIBitmapButton* button = GetButton(command);
        if (button == nullptr) {
            continue;
        }
        // Skipped before x advances, so the next button takes the place and no gap is left.
        if (command == kBattleField && !battleField) {
            button->Move(kOffScreen, kOffScreen);
            continue;
        }
        const int bw = button->GetWidth();
        const int bh = button->GetHeight();
        button->Move(x, y);
        x += bw;
        // The width of the button just placed stands in for that of the next. With m_w 100 and
        // buttons 30 wide, x is 60 after the second and 60 + 30 fits; after the third it is 90,
        // 120 exceeds 100, and the fourth starts a new row.
        if (x + bw > m_w) {
            x = 0;
            y += bh;
        }
        // Tested after a possible wrap, so y may already be that of the next row. The bar only
        // grows here; a layout with fewer buttons does not shrink it.
        if (y + bh > m_h) {
            Resize(m_w, y + bh);
        }
    }
}

void UIButtonsOfBasicWnd::DrawOwnButtons() {
    for (UIWindow* child : GetChildren()) {
        CDCBitmap* surface = child->GetSurface();
        if (child->GetShow() == 0 || surface == nullptr) {
            continue;
        }
        // Child positions are relative to the bar, so the bar's own position is added to get
        // screen coordinates.
        surface->DrawToScreen(m_x + child->GetX(), m_y + child->GetY(), child->GetWidth(), child->GetHeight(),
                              child->GetColor());
    }
}

int UIButtonsOfBasicWnd::SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t, std::intptr_t, std::intptr_t) {
    if (message == UIM_UPDATE) {
        // Hover notices arrive as UIM_COMMAND too, with CMD_HOVER in a; without this test they
        // would be passed on as commands.
        LayoutButtons();
    } else if (message == UIM_COMMAND && a != CMD_HOVER) {
        if (!IsReplayPlayingBack() || IsAllowedInPlayback(static_cast<int>(a))) {
            OnCommand(static_cast<int>(a));
        }
    }
    return 0;
}

bool UIButtonsOfBasicWnd::IsAllowedInPlayback(int command) {
    // The master option comes first: when it is zero even the map and quest buttons, which have no
    // option of their own, do nothing.
    if (GetReplayOptionByte(kMasterOption) == 0) {
        return false;
    }
    switch (command) {
    case kMap:
    case kQuest: return true;
    case kInfo: return GetReplayOptionByte(kInfoOption) != 0;
    case kItem: return GetReplayOptionByte(kItemOption) != 0;
    case kSkill: return GetReplayOptionByte(kSkillOption) != 0;
    case kParty: return GetReplayOptionByte(kPartyOption) != 0;
    // Commands not named above, such as status, guild, mail and options, stay blocked throughout
    // playback.
    default: return false;
    }
}

void UIButtonsOfBasicWnd::OnCommand(int command) {
    switch (command) {
    case kBattleField: ToggleEntryQueue(); return;
    case kReplayRec: ToggleReplayRecording(); return;
    case kNavigation: ToggleNavigation(); return;
    case kMail: ToggleInbox(); return;
    default: break;
    }
    const int id = ToggledWindow(command);
    if (id != -1) {
        ToggleWindow(id);
    }
}

void UIButtonsOfBasicWnd::ToggleEntryQueue() {
    CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance();
    // While waiting with a queue selected, a click asks for the queue's status and leaves the
    // window alone. If the manager, the wait or the selection is missing, it falls through to the
    // plain toggle.
    if (queues != nullptr && queues->m_waiting != 0 && queues->GetSelectedQueue() != nullptr) {
        queues->SendStatusRequest();
        return;
    }
    ToggleWindow(WID_ENTRYQUEUEWND);
}

void UIButtonsOfBasicWnd::ToggleReplayRecording() {
    // State 1 is the only one in which the control window is toggled; in any other the player just
    // gets the message box.
    if (GetReplayUIState() != 1) {
        ShowOkBox(kRecEndText);
        return;
    }
    ToggleWindow(WID_REPLAYRECCONTROLWND);
}

void UIButtonsOfBasicWnd::ToggleNavigation() {
    if (UIWindow* navigation = g_windowMgr.GetWindow(WID_NAVIGATIONV4WND)) {
        // An open window is sent a close command instead of being deleted from here, so its own
        // handler carries out the closing.
        navigation->SendMsg(this, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
        return;
    }
    g_windowMgr.MakeWindow(WID_NAVIGATIONV4WND);
}

void UIButtonsOfBasicWnd::ToggleInbox() {
    // While the refining window exists the inbox is neither opened nor closed; a chat line tells
    // the player why.
    if (g_windowMgr.GetWindow(WID_REFININGWND) != nullptr) {
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(kRefiningOpenMsg)), kRedLine, 0,
                            0);
        return;
    }
    ToggleWindow(WID_TSDEXINBOXWND);
}
