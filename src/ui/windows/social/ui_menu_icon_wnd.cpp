/*
 * Runs a menu bar whose state is the shared open flag plus a list of marked commands. OnCreate
 * builds the buttons from one table, and OnDraw alone decides which of them are visible, so a
 * change of state takes effect through Invalidate. Clicks come to SendMsg as commands: it handles
 * opening, closing and marking itself and passes the others to RunIconAction, which toggles a
 * window or sends a request. A replay being played back can block commands before they get that
 * far.
 */
#include "ui/windows/social/ui_menu_icon_wnd.h"

#include <algorithm>
#include <string>

#include "foundation/lua_host.h"
#include "gamedata/guild_info_store.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/replay/replay_mgr.h"
#include "net/connection.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/entry_queue_mgr.h"

namespace {

constexpr int kNoWindow = 355;
constexpr int kOptionCommand = 182;
constexpr int kOptionToolTipMsg = 265;
constexpr int kRefiningBusyMsg = 2992;
constexpr DWORD kRedLine = 255;
constexpr int kIconColumns = 5;
constexpr int kIconStepX = 42;
constexpr int kIconStepY = 43;
constexpr int kIconLeft = 9;
constexpr int kIconTop = 23;
constexpr int kNewVariantRise = 6;
constexpr int kMoveRise = 4;
constexpr int kBackgroundY = 13;
constexpr int kReplayIdle = 1;
constexpr BYTE kAttendanceOpenKind = 5;

// The fields are name, command, icon, "new" variant, tooltip window and tooltip message. Row order
// sets the place in the grid, and each name is part of a bitmap file name. A command that should
// do something when clicked also needs a case in RunIconAction.
const std::vector<SMenuIconRow> kRows = {
    {"status", 181, true, true, 11, 105},
    {"equip", 184, true, false, 10, 104},
    {"item", 183, true, true, 8, 106},
    {"skill", 185, true, true, 37, 283},
    {"booking", 368, true, false, 169, 1689},
    {"party", 188, true, false, 69, 103},
    {"guild", 362, true, false, 59, 3134},
    {"battle", 365, true, false, 157, 2003},
    {"quest", 350, true, false, 134, 1317},
    {"map", 208, true, false, 140, 2859},
    {"navigation", 419, true, false, 203, 2353},
    {"option", 182, true, false, 355, 265},
    {"bank", 450, false, false, 251, 3135},
    {"rec", 388, true, false, 198, 2350},
    {"mail", 465, true, true, 263, 3136},
    {"achievement", 462, true, true, 270, 2646},
    {"tip", 500, true, false, 355, 174},
    {"shop", 501, true, false, 184, 3137},
    {"keyboard", 359, false, false, 355, 3128},
    {"sns", 507, false, false, 282, 2845},
    {"attendance", 529, true, false, 328, 3473},
    {"adventurerAgency", 533, false, false, kNoToolTipWindow, 0},
    {"repute", 556, false, false, kNoToolTipWindow, 0},
};

// For example, "item" with "_new_press" gives menu_icon\bt_item_new_press.bmp under the UI folder.
std::string IconPath(const std::string& name, const char* suffix) {
    return std::string(kUIFolder) + "menu_icon\\bt_" + name + suffix + ".bmp";
}

std::string MenuPath(const char* name) { return std::string(kUIFolder) + "menu_icon\\" + name + ".bmp"; }

template <class Button>
Button* MakeButton(UIWindow& parent, const std::string& normal, const std::string& hover, const std::string& pressed,
                   int x, int y, int id) {
    // The three bitmaps are set before Create because the button's size is the largest width and
    // height among them.
    auto* button = new Button();
    button->SetBitmapName(normal.c_str(), UIBitmapButton::LOOK_NORMAL);
    button->SetBitmapName(hover.c_str(), UIBitmapButton::LOOK_HOVER);
    button->SetBitmapName(pressed.c_str(), UIBitmapButton::LOOK_PRESSED);
    button->Create(button->GetLargestWidth(), button->GetLargestHeight());
    button->Move(x, y);
    button->SetId(id);
    parent.AddChild(button);
    return button;
}

// Shows (enables) or hides (disables) an icon, touching it only when that changes.
void ShowIcon(UIButton* icon, bool show) {
    // Disabled is the opposite of shown, so equal values mean the icon is in the wrong state:
    // disabled while it should show, or enabled while it should not.
    if (icon != nullptr && icon->IsDisabled() == show) {
        icon->SetEnabled(show);
    }
}

void ShowButton(UIWindow* button, bool show) {
    if (button != nullptr && (button->GetShow() != 0) != show) {
        button->SetShow(show ? 1 : 0);
    }
}

} // namespace

// Being static, it outlives the window: a bar made again starts as the last one was left, and the
// first one starts closed.
bool UIMenuIconWnd::s_open = false;

// Returns null for a command outside the table, such as CMD_MENU_OPEN. The pointer stays valid
// because the table is never changed.
const SMenuIconRow* FindMenuIconRow(int command) {
    for (const SMenuIconRow& row : kRows) {
        if (row.command == command) {
            return &row;
        }
    }
    return nullptr;
}

// ---- UIMenuIcon ----

void UIMenuIcon::OnMouseMove(int x, int y) {
    // Comes first so that the base class already finds the new text when it handles the move.
    RebuildToolTip();
    UIBitmapButton::OnMouseMove(x, y);
}

void UIMenuIcon::RebuildToolTip() {
    const SMenuIconRow* row = FindMenuIconRow(m_id);
    // Without a row, or with a row that has no tooltip window, the present tooltip is kept.
    if (row == nullptr || row->toolTipWindow == kNoToolTipWindow) {
        return;
    }
    const std::string text = MsgStr(row->toolTipMsg);
    if (m_id == kOptionCommand) {
        m_toolTip = std::string(MsgStr(kOptionToolTipMsg)) + " (Esc)";
        return;
    }
    // A failed call or an answer that is not text leaves the window's name alone. The call
    // runs on every mouse move: after a failure it is not made again, so that a broken
    // script shows one error box, not one per move.
    std::string behaviour;
    // The call passes the row's window id as a number and takes back a string, which is added in
    // brackets: an answer of "X" gives the message followed by " (X)". Without a Lua state the
    // message stands alone.
    CLuaHost* lua = g_gameState.m_luaState;
    if (lua != nullptr && lua->CallFunctionUntilFailure("GetBeHaviorOfWindow", "d>s", row->toolTipWindow, &behaviour) &&
        !behaviour.empty()) {
        m_toolTip = text + " (" + behaviour + ")";
    } else {
        m_toolTip = text;
    }
}

// ---- UIMenuIconWnd ----

UIMenuIconWnd::UIMenuIconWnd() : UIFrameWnd(1) {}

UIMenuIconWnd::~UIMenuIconWnd() = default;

void UIMenuIconWnd::OnCreate(int, int) {
    // Counts only the icons placed, so a row without one leaves no hole: "bank" is skipped and
    // "rec" takes cell 12, right after "option" in 11.
    int k = 0;
    for (const SMenuIconRow& row : kRows) {
        if (!row.hasIcon) {
            continue;
        }
        std::string name = row.name;
        // Only the picture changes; the command stays 181. The job is read once here, so a later
        // change of job shows when the bar is next created.
        if (row.command == 181 && CGameState::IsJob4217To4221(g_gameState.m_job)) {
            name = "status_felid";
        }
        // Five icons to a row: k = 7 is column 2 of row 1, so x = 2 * 42 + 9 = 93 and y = 1 * 43 +
        // 23 = 66.
        const int x = (k % kIconColumns) * kIconStepX + kIconLeft;
        const int y = (k / kIconColumns) * kIconStepY + kIconTop;
        auto* icon = MakeButton<UIMenuIcon>(*this, IconPath(name, ""), IconPath(name, ""), IconPath(name, "_press"), x,
                                            y, row.command);
        // Icons start disabled, and OnDraw enables the ones that belong on screen.
        icon->SetEnabled(false);
        m_icons[row.command] = icon;
        if (row.hasNewVariant) {
            // Shares the command and the cell of the plain icon, set 6 pixels higher. OnDraw never
            // enables both at once.
            auto* marked = MakeButton<UIMenuIcon>(*this, IconPath(name, "_new"), IconPath(name, "_new"),
                                                  IconPath(name, "_new_press"), x, y - kNewVariantRise, row.command);
            marked->SetEnabled(false);
            m_newIcons[row.command] = marked;
        }
        ++k;
    }
    m_openButton = MakeButton<UIBitmapButton>(*this, MenuPath("bt_menu_normal"), MenuPath("bt_menu_over"),
                                              MenuPath("bt_menu_press"), 0, 4, CMD_MENU_OPEN);
    m_markedOpenButton = MakeButton<UIBitmapButton>(*this, MenuPath("bt_menu_new_normal"), MenuPath("bt_menu_new_over"),
                                                    MenuPath("bt_menu_new_press"), 0, 0, CMD_MENU_OPEN);
    m_closeButton = MakeButton<UIBitmapButton>(*this, MenuPath("bt_menu_close_normal"), MenuPath("bt_menu_close_over"),
                                               MenuPath("bt_menu_close_press"), 0, 4, CMD_CLOSE);
    m_openButton->SetShow(0);
    m_markedOpenButton->SetShow(0);
    m_closeButton->SetShow(0);
    // Repeats the current state as a command. This leaves s_open as it was but invalidates the
    // bar, so that OnDraw can show the right toggle.
    SendMsg(nullptr, UIM_COMMAND, s_open ? CMD_MENU_OPEN : CMD_CLOSE, 0, 0, 0);
}

void UIMenuIconWnd::OnDraw() {
    m_quadList.clear();
    const bool marked = !m_marks.empty();
    // Exactly one toggle is shown: close while the bar is open, otherwise the marked or the plain
    // open button, depending on whether there are marks.
    ShowButton(m_closeButton, s_open);
    ShowButton(m_markedOpenButton, !s_open && marked);
    ShowButton(m_openButton, !s_open && !marked);
    if (s_open) {
        const std::string background = std::string(kUIFolder) + "menu_icon\\bg_menu.tga";
        DrawUITexture(*this, SUITexture{0, kBackgroundY, background.c_str(), 0xFFFFFFFF, 0, 0});
    }
    for (const auto& [command, icon] : m_icons) {
        const bool isMarked = std::find(m_marks.begin(), m_marks.end(), command) != m_marks.end();
        auto variant = m_newIcons.find(command);
        // Stays null for a row without a "new" variant, which ShowIcon accepts.
        UIMenuIcon* newIcon = variant != m_newIcons.end() ? variant->second : nullptr;
        ShowIcon(icon, s_open && !isMarked);
        ShowIcon(newIcon, s_open && isMarked);
    }
}

void UIMenuIconWnd::Move(int x, int y) {
    // The rise is applied on each call, so pass the wanted y and not the stored one: Move(0, 100)
    // stores 96, and passing 96 back would store 92.
    m_x = x;
    m_y = y - kMoveRise;
    g_windowMgr.UpdateSnapRect(this);
}

void UIMenuIconWnd::OnLBtnDown(int, int) {}

void UIMenuIconWnd::OnLBtnUp(int, int) {}

void UIMenuIconWnd::OnMouseMove(int, int) {}

// An open bar offers the point to its children in bar coordinates and answers with itself if none
// takes it. A closed bar reacts only in a strip at its top, so the area where the grid would be
// lets the mouse through.
UIWindow* UIMenuIconWnd::HitTest(int x, int y) {
    if (!IsHitTestable() || m_show == 0) {
        return nullptr;
    }
    if (x < m_x || x >= m_x + m_w) {
        return nullptr;
    }
    if (s_open) {
        if (y < m_y || y >= m_y + m_h) {
            return nullptr;
        }
        for (UIWindow* child : m_children) {
            if (UIWindow* hit = child->HitTest(x - m_x, y - m_y)) {
                return hit;
            }
        }
        return this;
    }
    // The strip is as high as the marked toggle. Before OnCreate there is no such button, the
    // height is 0 and nothing is hit.
    const int strip = m_markedOpenButton != nullptr ? m_markedOpenButton->GetHeight() : 0;
    if (y < m_y || y >= m_y + strip) {
        return nullptr;
    }
    // Follows the same test as OnDraw, so the button returned is the one on screen.
    return m_marks.empty() ? m_openButton : m_markedOpenButton;
}

bool UIMenuIconWnd::IsMouseTransparent() { return true; }

int UIMenuIconWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                           std::intptr_t d) {
    // Only a replay played back blocks commands; the manager is not made for the question.
    const bool blocked = g_isReplayPlayback != 0 && GetReplayMgr()->IsMenuCommandBlocked(static_cast<int>(a));
    // A blocked command skips the actions here but, like every other message, still goes on to the
    // base class below.
    if (message == UIM_COMMAND && !blocked) {
        switch (a) {
        case CMD_CLOSE:
            s_open = false;
            Invalidate();
            break;
        case CMD_MENU_OPEN:
            s_open = true;
            Invalidate();
            break;
        case CMD_MENU_NEWMARK:
            // b is the command to mark; c of 1 or more sets the mark and anything lower clears it.
            SetMark(static_cast<int>(b), c >= 1);
            Invalidate();
            break;
        default: RunIconAction(static_cast<int>(a)); break;
        }
    } else if (message == UIM_UPDATE) {
        // Flips the bar by sending itself a command, so the flip is subject to the replay block
        // too.
        SendMsg(nullptr, UIM_COMMAND, s_open ? CMD_CLOSE : CMD_MENU_OPEN, 0, 0, 0);
    }
    return UIWindow::SendMsg(sender, message, a, b, c, d);
}

// False covers two cases: an open window was closed, or a new one could not be made. Callers can
// therefore take true as proof that the window has just opened.
bool UIMenuIconWnd::ToggleWindow(int windowId) {
    if (g_windowMgr.DeleteWindow(windowId)) {
        return false;
    }
    return g_windowMgr.MakeWindow(windowId) != nullptr;
}

// Adds a command only if it is not yet in the list, so there are no duplicates and erasing one
// entry is enough to clear it.
void UIMenuIconWnd::SetMark(int command, bool on) {
    auto found = std::find(m_marks.begin(), m_marks.end(), command);
    if (on && found == m_marks.end()) {
        m_marks.push_back(command);
    } else if (!on && found != m_marks.end()) {
        m_marks.erase(found);
    }
}

void UIMenuIconWnd::ClearMarkWhenOpened(int command, bool opened) {
    if (opened) {
        // Goes through SendMsg rather than SetMark so that the bar is also redrawn. Opening the
        // item window, for instance, sends command 183 with c = 0.
        SendMsg(nullptr, UIM_COMMAND, CMD_MENU_NEWMARK, command, 0, 0);
    }
}

// The numbers are the commands of the icon table. A command without a case does nothing here.
void UIMenuIconWnd::RunIconAction(int command) {
    switch (command) {
    case 181: ClearMarkWhenOpened(command, ToggleWindow(WID_STATUSWND)); break;
    case 184: ToggleWindow(WID_EQUIPWND); break;
    case 183: ClearMarkWhenOpened(command, ToggleWindow(WID_ITEMWND)); break;
    case 185: ClearMarkWhenOpened(command, ToggleWindow(WID_NEWSKILLLISTWND)); break;
    case 368: ToggleWindow(WID_SEEKPARTYLISTWND); break;
    case 188: ToggleWindow(WID_MESSENGERTABWND); break;
    case 362:
        // A guild id below 1 means there is no guild to show, so the click has no effect.
        if (g_guildInfoStore.m_guildId >= 1) {
            ToggleWindow(WID_GUILDWND);
        }
        break;
    case 365: {
        CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance();
        // While the queue manager reports waiting, a click asks for the status instead of toggling
        // the queue window.
        if (queues != nullptr && queues->m_waiting == 1) {
            queues->SendStatusRequest();
        } else {
            ToggleWindow(WID_ENTRYQUEUEWND);
        }
        break;
    }
    case 350: ToggleWindow(WID_NEWQUESTWND); break;
    case 208: ToggleWindow(WID_TSMAPWND); break;
    case 419:
        // An open navigation window is told to close by command instead of being deleted directly,
        // which leaves the closing to its own handler.
        if (UIWindow* navigation = g_windowMgr.GetWindow(WID_NAVIGATIONV4WND)) {
            navigation->SendMsg(this, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
        } else {
            g_windowMgr.MakeWindow(WID_NAVIGATIONV4WND);
        }
        break;
    case 182: ToggleWindow(WID_ESCOPTIONWND); break;
    case 388:
        // The recorder's control window can be toggled only while the replay state is idle;
        // otherwise a message box appears.
        if (GetReplayUIState() == kReplayIdle) {
            ToggleWindow(WID_REPLAYRECCONTROLWND);
        } else {
            g_windowMgr.ShowMessageBox("REC End please", 0, 0, 0, 0, "message", 280, 120, 0);
        }
        break;
    case 465:
        // While the refining window exists the mailbox is neither opened nor closed; a chat line
        // is shown instead.
        if (g_windowMgr.GetWindow(WID_REFININGWND) != nullptr) {
            g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(kRefiningBusyMsg)), kRedLine,
                                0, 0);
        } else {
            ToggleWindow(WID_TSDEXINBOXWND);
        }
        break;
    case 462: ClearMarkWhenOpened(command, ToggleWindow(WID_ACHIEVEMENTWND)); break;
    case 500: ToggleWindow(WID_TIPOFTHEDAYWND); break;
    case 501:
        // No window is made here: the click only sends a request, and only if neither shop window
        // is open.
        if (g_windowMgr.GetWindow(WID_NCASHWND) == nullptr && g_windowMgr.GetWindow(WID_ITEMSHOPWND) == nullptr) {
            SendCashShopOpen();
        }
        break;
    case 529:
        // Closing is done locally, but opening only sends a request.
        if (g_windowMgr.GetWindow(WID_CHECKATTENDANCEWND) != nullptr) {
            g_windowMgr.DeleteWindow(WID_CHECKATTENDANCEWND);
        } else {
            SendAttendanceOpen();
        }
        break;
    default: break;
    }
}

// The id goes out low byte first: 0x844 becomes 0x44, 0x08. The length comes from the packet size
// table, so the entry for this id must not exceed the two bytes of the array.
void UIMenuIconWnd::SendCashShopOpen() {
    BYTE packet[2] = {static_cast<BYTE>(kCashShopOpenRequest & 0xFF), static_cast<BYTE>(kCashShopOpenRequest >> 8)};
    GetConnection().Send(CConnection::GetPacketSize(kCashShopOpenRequest), packet);
}

// Built like the shop request, with one more byte for the kind: 0xA68 gives 0x68, 0x0A, then 5.
// The table size for this id must not exceed three.
void UIMenuIconWnd::SendAttendanceOpen() {
    BYTE packet[3] = {static_cast<BYTE>(kAttendanceOpenRequest & 0xFF), static_cast<BYTE>(kAttendanceOpenRequest >> 8),
                      kAttendanceOpenKind};
    GetConnection().Send(CConnection::GetPacketSize(kAttendanceOpenRequest), packet);
}
