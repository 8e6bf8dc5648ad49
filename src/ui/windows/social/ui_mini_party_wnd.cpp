/*
 * Shows one party member as a small pinned window that can be dragged between the slots of a grid.
 * The outer window owns the member record, the slot and the size kind; its child covers it, reads
 * that record through its owner and does the drawing, the menu and the requests. New data comes in
 * as messages to the outer window, which stores a record or checks an HP report before passing the
 * news to the child. Mouse presses go the other way, from the child to the outer window, where the
 * drag is kept. The party list's lock stops the dragging, the opening of the menu and the button
 * commands.
 */
#include "ui/windows/social/ui_mini_party_wnd.h"

#include <algorithm>

#include "app/mode.h"
#include "app/mouse.h"
#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_social_ids.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_gage.h"
#include "ui/framework/snap_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rp_data.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/social/messenger_group_support.h"
#include "ui/windows/social/party_window_actions.h"
#include "ui/windows/social/ui_messenger_group_wnd.h"

using namespace messengergroup;
using namespace partyactions;

namespace {

// Same number as UIMessengerGroupWnd::CMD_PARTY_MEMBER_HP; the two must stay equal for HP reports
// to be recognised here.
constexpr int kHpCommand = 34;
constexpr int kResizeMode = 7;
constexpr int kSlotPitchX = 154;
constexpr int kSlotPitchY = 40;
// A drop up to this x counts as the first column, although the pitch is 154: at x 160 the division
// alone would already give column 1.
constexpr int kFirstColumnEdge = 171;
constexpr int kGaugeX = 35;
constexpr int kGaugeY = 23;
// kHidden and kParked are positions outside the window; the gauge is moved there to make it
// disappear and moved back to show it.
constexpr int kHidden = -100;
constexpr int kParked = -1000;
constexpr int kTextSize = 12;
constexpr COLORREF kOnlineText = 0xFFFFFF;
constexpr COLORREF kOfflineText = 0xAAAAAA;
constexpr DWORD kBalloonColour = 0xFFFFFFFF;

// Indexed by size kind, in the same order as m_widths: 174, 101 and 64 pixels.
const char* const kBackgrounds[3] = {"img_partymini_bg.tga", "img_partymini_bg_mini.tga",
                                     "img_partymini_bg_maxmini.tga"};

bool Locked() { return UIMessengerGroupWnd::IsLocked(); }

// Finds the pinned window of an account, or nullptr when that member isn't pinned. The cast skips
// windows in the manager's list that are of another type.
UIMiniPartyWnd* MiniWindowOf(std::int32_t accountId) {
    for (UIWindow* window : g_windowMgr.GetMiniPartyWindows()) {
        auto* mini = dynamic_cast<UIMiniPartyWnd*>(window);
        if (mini != nullptr && mini->GetMiniPartyMemberId() == accountId) {
            return mini;
        }
    }
    return nullptr;
}

} // namespace

// ---- the pinned window ----

UIMiniPartyWnd::UIMiniPartyWnd() : UIFrameWnd(1), m_widths{174, 101, 64}, m_background(Verdant(kBackgrounds[0])) {}

// The info window gets the full size at the origin, so it lies over the whole background.
// SetSizeKind resizes both together to keep it that way.
void UIMiniPartyWnd::OnCreate(int width, int height) {
    m_info = new UIMiniPartyInfoWnd(this);
    m_info->Create(width, height);
    m_info->Move(0, 0);
    AddChild(m_info);
}

// Sets the name and the id only. The other fields keep their values, so while firstValue is 0 no
// member is drawn and no menu opens, until UIM_REFRESHITEMS brings a full record.
void UIMiniPartyWnd::SetMiniPartyFriend(const std::string& name, int memberId) {
    m_record.name = name;
    m_record.accountId = memberId;
}

void UIMiniPartyWnd::OnDraw() {
    m_quadList.clear();
    // An offline member's background stays lighter: one pass instead of three.
    const int passes = IsOnline(m_record) ? 3 : 1;
    const std::string background = ResolveUIPath(m_background.c_str());
    for (int i = 0; i < passes; ++i) {
        DrawUITexture(*this, SUITexture{0, 0, background.c_str(), 0xFFFFFFFF, 0, 0});
    }
}

void UIMiniPartyWnd::OnLBtnDown(int x, int y) {
    // Moves like a frame window but keeps its full opacity.
    g_windowMgr.TouchWindowId(m_id);
    // The capture goes to the pinned window, even when the press was passed on by the info window.
    g_windowMgr.SetCapture(this);
    int screenX = x;
    int screenY = y;
    GetGlobalCoor(screenX, screenY);
    // The start point is kept in screen coordinates, because coordinates relative to the window
    // would shift as the window moves.
    m_dragMouseX = screenX;
    m_dragMouseY = screenY;
    SaveDragOrigin();
    g_snapMgr.SaveGroupDragOrigins(this);
}

// Turns the drop point into a slot, counting down each column and then to the right. With top 100
// and 10 rows, a drop at (400, 190) gives row 90 / 40 = 2 and column 400 / 154 = 2, so slot 2 + 2
// * 10 = 22. Without a game mode the slot stays as it is, but the drag is still ended.
void UIMiniPartyWnd::OnLBtnUp(int x, int y) {
    g_windowMgr.TouchWindowId(-1);
    if (GameMode() != nullptr) {
        const int top = g_windowMgr.MiniPartyTop();
        const int rows = g_windowMgr.MiniPartyRows();
        // Only nine tenths of the screen width hold columns: 1024 pixels give 921.6 / 154, cut to
        // 5.
        const int columns = static_cast<int>(ModeScreenWidth() * 0.9 / kSlotPitchX);
        const int dropY = m_y + y;
        int slot = dropY > top ? (dropY - top) / kSlotPitchY : 0;
        const int dropX = m_x + x;
        if (dropX > kFirstColumnEdge) {
            slot += (dropX / kSlotPitchX) * rows;
        }
        const int last = columns * rows - 1;
        if (slot != m_slot && slot >= 0 && slot <= last) {
            // A taken last slot is refused, since its occupant would have no further slot to move
            // to.
            if (slot == last && g_windowMgr.FindMiniPartyWindowBySlot(slot) != nullptr) {
                Ask(kMessageSlotTaken, 0);
            } else {
                // Whoever stands there moves one slot on, and so on down the line.
                g_windowMgr.ShiftMiniPartySlots(m_record.name, &m_slot, slot, m_record.name);
                // Set only after the shift, which still needs the old slot, and before the store,
                // so that the new slot is the one saved.
                m_slot = slot;
                StoreMiniPartySlots();
            }
        }
    }
    // Runs for refused and unchanged drops too, so a window dropped anywhere goes back to its
    // place in the grid.
    g_windowMgr.LayoutMiniPartyWindows();
    g_windowMgr.ReleaseCapture();
}

// The order matters: the info window takes its new width from m_w after the resize, and its text
// is cut to a share of that width. A kind outside 0 to 2 is stored but leaves size and background
// alone.
void UIMiniPartyWnd::SetSizeKind(int kind) {
    m_sizeKind = kind;
    if (kind >= 0 && kind <= 2) {
        Resize(m_widths[static_cast<std::size_t>(kind)], m_h);
        m_info->Resize(m_w, m_h);
        m_background = Verdant(kBackgrounds[kind]);
        m_info->SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
    }
    InvalidateAll();
}

int UIMiniPartyWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                            std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        // Here b is the account id, c the HP and d the maximum. A report for another account or
        // for an offline member returns 0, an accepted one returns 1.
        if (a == kHpCommand && b == m_record.accountId && IsOnline(m_record)) {
            m_info->SendMsg(this, UIM_COMMAND, a, b, c, d);
            InvalidateAll();
            return 1;
        }
        return 0;
    case UIM_RESIZE_DRAG: {
        if (a != kResizeMode) {
            return 0;
        }
        // b is the dragged width, and the narrowest kind that still holds it wins: 60 gives kind
        // 2, 90 kind 1 and 150 kind 0. Beyond 174 the current kind stays.
        int kind = m_sizeKind;
        if (b <= m_widths[2]) {
            kind = 2;
        } else if (b <= m_widths[1]) {
            kind = 1;
        } else if (b <= m_widths[0]) {
            kind = 0;
        }
        if (kind != m_sizeKind) {
            // The new size goes to the pinned windows of all party members, so they change
            // together; members without such a window are passed over.
            for (int i = 0; i < g_gameState.GetPartyCount(); ++i) {
                if (UIMiniPartyWnd* mini = MiniWindowOf(g_gameState.GetPartyMemberAt(i).accountId)) {
                    mini->SetSizeKind(kind);
                }
            }
        }
        return 0;
    }
    case UIM_REFRESHITEMS: {
        const auto* record = reinterpret_cast<const SPartyMemberRecord*>(a);
        // A null pointer or an empty record (firstValue 0) is ignored and the last known member
        // stays on show.
        if (record != nullptr && record->firstValue != 0) {
            m_record = *record;
            m_info->SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
            InvalidateAll();
        }
        return 0;
    }
    // Menus are addressed by slot and so reach this window, but the item list belongs to the info
    // window.
    case UIMiniPartyInfoWnd::UIM_MENU_SELECT:
    case UIMiniPartyInfoWnd::UIM_OPEN_MENU: return m_info->SendMsg(sender, message, a, b, c, d);
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

// ---- the info window ----

void UIMiniPartyInfoWnd::OnCreate(int width, int) {
    m_gauge = new UIPcGage();
    // A window 174 wide gets a gauge of 66 pixels. SetSizeKind doesn't resize it, as the gauge is
    // shown in kind 0 only.
    m_gauge->Create(static_cast<int>(width * 0.38), 5);
    m_gauge->Move(kGaugeX, kGaugeY);
    AddChild(m_gauge);
}

// For the player's own record the game mode's m_inputLocked counts as well, so the icon can change
// before the record does.
bool UIMiniPartyInfoWnd::IsDead() const {
    const CGameMode* mode = GameMode();
    return Record().lastValue == 1 || (IsOwnRecord(Record()) && mode != nullptr && mode->m_inputLocked == 1);
}

// Used for drawing and for the hover test, so both agree on what was cut. The limit follows the
// window's width: kind 1 allows 101 * 0.532, cut to 53 pixels, and kind 0 allows 174 * 0.6, cut to
// 104.
std::string UIMiniPartyInfoWnd::ShownText(bool* cut) {
    const SPartyMemberRecord& record = Record();
    std::string whole;
    int width = 0;
    if (m_owner->GetSizeKind() == 1) {
        whole = record.name;
        width = static_cast<int>(m_w * 0.532);
    } else {
        whole = FormatMsgText("Lv.%d %s(%s)",
                              {Level(record), record.name, g_gameState.GetMapDisplayName(record.mapName.c_str())});
        width = static_cast<int>(m_w * 0.6);
    }
    const std::string shown = EllipsizeTextW(whole, width, 0, kTextSize, false);
    if (cut != nullptr) {
        *cut = shown != whole;
    }
    return shown;
}

void UIMiniPartyInfoWnd::OnDraw() {
    ClearDC(kControlColorKey);
    const SPartyMemberRecord& record = Record();
    const int kind = m_owner->GetSizeKind();
    // Refresh and TakeHp put the gauge back in its visible place whatever the size kind, so each
    // draw has to move it out again for the smaller kinds.
    if (kind != 0) {
        m_gauge->Move(kParked, kParked);
    }
    if (record.firstValue == 0) {
        return;
    }
    const bool offline = !IsOnline(record);
    // Role 0 gets the crown at the top edge, so its job icon is drawn 2 pixels lower, at y 8
    // instead of 6.
    const int y0 = record.role == 0 ? 2 : 0;
    const char* format = IsDead() ? "%sicon_jobs_%d_die.bmp" : "%sicon_jobs_%d.bmp";
    const auto draw = [&](const std::string& name, int x, int y) {
        if (CBitmapRes* bitmap = LoadUIBitmap(name)) {
            if (offline) {
                DrawBitmapTinted(0, x, y, bitmap, true, false);
            } else {
                DrawBitmap(x, y, bitmap, true);
            }
        }
    };
    draw(FormatMsgText(format, {Verdant(""), Job(record)}), 7, 6 + y0);
    if (record.role == 0) {
        draw(Verdant("ico_partyCrown.bmp"), 9, 0);
    }
    if (kind != 2) {
        const std::string text = ShownText(nullptr);
        TextOut(35, 9, text.c_str(), 0, 0, kTextSize, offline ? kOfflineText : kOnlineText);
    }
}

// The gauge needs an actor for the member: when none is found, or the member is offline, it is
// hidden rather than left with old values.
void UIMiniPartyInfoWnd::Refresh() {
    const SPartyMemberRecord& record = Record();
    if (record.firstValue == 0 || !IsOnline(record) || MemberActor(record.accountId) == nullptr) {
        m_gauge->Move(kHidden, kHidden);
    } else {
        int hp = 0;
        int maxHp = 0;
        MemberHp(record.accountId, hp, maxHp);
        m_gauge->Move(kGaugeX, kGaugeY);
        m_gauge->SetValue(hp, maxHp);
    }
    Invalidate();
}

// Takes the values from the report itself instead of asking MemberHp, but needs the member's actor
// just as Refresh does.
void UIMiniPartyInfoWnd::TakeHp(std::intptr_t accountId, std::intptr_t hp, std::intptr_t maxHp) {
    if (MemberActor(static_cast<std::int32_t>(accountId)) != nullptr) {
        m_gauge->Move(kGaugeX, kGaugeY);
        m_gauge->SetValue(static_cast<int>(hp), static_cast<int>(maxHp));
    } else {
        m_gauge->Move(kHidden, kHidden);
    }
    Invalidate();
}

// ---- commands and the menu ----

void UIMiniPartyInfoWnd::RunCommand(int command) {
    // A copy, because Ask waits for an answer and the owner's record may be replaced meanwhile;
    // the name sent is then still the one the question was about.
    const SPartyMemberRecord record = Record();
    if (Locked()) {
        return;
    }
    const bool present = record.firstValue != 0;
    const bool own = record.name == g_gameState.GetPlayerName();
    switch (command) {
    case UIMessengerGroupWnd::CMD_WHISPER:
        if (present && !own) {
            WhisperTo(record);
        }
        break;
    case UIMessengerGroupWnd::CMD_BLOCKED:
        if (present) {
            Ask(191, 0);
        }
        break;
    case UIMessengerGroupWnd::CMD_SIDE_WINDOW: ToggleSideWindow(); break;
    case UIMessengerGroupWnd::CMD_REMOVE:
        if (present && !own && Ask(363, 2) == CMD_YES) {
            SendGameModeRequest(gamemsg::MM_PARTY_EXPEL, reinterpret_cast<std::intptr_t>(record.name.c_str()));
        }
        break;
    case UIMessengerGroupWnd::CMD_LEAVE_OWN:
        if (present && own && Ask(357, 2) == CMD_YES) {
            SendGameModeRequest(gamemsg::MM_PARTY_LEAVE);
        }
        break;
    default: break;
    }
}

void UIMiniPartyInfoWnd::ToggleSideWindow() {
    g_windowMgr.DeleteWindow(WID_PARTYINVITATIONTOWND);
    // DeleteWindow tells whether the settings window was open. Closing it is one half of the
    // toggle; opening it is the other and needs a party with members.
    if (!g_windowMgr.DeleteWindow(WID_PARTYSETTINGWND) && g_gameState.GetPartyCount() > 0) {
        g_windowMgr.MakeWindow(WID_PARTYSETTINGWND);
    }
    g_windowMgr.DeleteWindow(WID_FRIENDOPTIONWND);
    // Found only if it was just opened. It is docked 2 pixels right of this window: at x 100 and
    // width 174 it stands at 276.
    if (UIWindow* settings = g_windowMgr.GetWindow(WID_PARTYSETTINGWND)) {
        int x = 0;
        int y = 0;
        GetGlobalCoor(x, y);
        settings->Move(x + m_w + 2, y);
    }
}

// Builds the list for the member at hand: the own record can leave, others can be whispered to,
// and only a leader gets the two items for expelling and handing over the lead. The menu reports a
// row index, so m_menuItems must keep the order in which the rows are added.
void UIMiniPartyInfoWnd::OpenMenu() {
    m_menuItems.clear();
    g_windowMgr.DeleteWindow(WID_MENUWND);
    const SPartyMemberRecord& record = Record();
    if (record.firstValue != 0) {
        m_menuItems.emplace_back(MsgStr(2808), 58);
        if (IsOwnRecord(record)) {
            m_menuItems.emplace_back(MsgStr(96), 9);
        } else {
            m_menuItems.emplace_back(MsgStr(360), 7);
            if (PlayerLeadsParty()) {
                m_menuItems.emplace_back(MsgStr(97), 0);
                m_menuItems.emplace_back(MsgStr(1532), 43);
            }
        }
        m_menuItems.emplace_back(MsgStr(3102), 61);
    }
    if (m_menuItems.empty()) {
        return;
    }
    UIWindow* menu = g_windowMgr.MakeWindow(WID_MENUWND);
    if (menu == nullptr) {
        return;
    }
    menu->SendMsg(this, UIM_CLEARLIST, 0, 0, 0, 0);
    for (const SMenuItem& item : m_menuItems) {
        menu->SendMsg(this, UIM_ADDITEM, reinterpret_cast<std::intptr_t>(item.text.c_str()), 0, 0, 0);
    }
    menu->SendMsg(this, UIMenuWnd::UIM_MENU_SETOWNER, UIMiniPartyWnd::kMenuOwner, m_owner->GetMiniPartySlot(), 0, 0);
    menu->SendMsg(this, UIMenuWnd::UIM_MENU_FIT, 0, 0, 0, 0);
    // Opens just beside the pointer but is held inside the screen: with a UI width of 1024, a menu
    // 120 wide and the pointer at 1000, x is 904.
    const int x = std::min(g_windowMgr.GetUIWidth() - menu->GetWidth(), std::max(g_mouse.GetXPos() + 1, 1));
    const int y = std::min(g_windowMgr.GetUIHeight() - menu->GetHeight(), std::max(g_mouse.GetYPos() + 1, 1));
    menu->Move(x, y);
}

// Maps the chosen row to its command number. The range check covers an index that doesn't fit the
// current list.
void UIMiniPartyInfoWnd::RunMenuItem(int index) {
    const SPartyMemberRecord record = Record();
    if (record.firstValue == 0) {
        return;
    }
    if (m_menuItems.empty()) {
        Ask(kMessageNoEntries, 0);
        return;
    }
    if (index < 0 || index >= static_cast<int>(m_menuItems.size())) {
        return;
    }
    const bool hasSlot = m_owner->GetMiniPartySlot() != -1;
    const auto name = reinterpret_cast<std::intptr_t>(record.name.c_str());
    switch (m_menuItems[static_cast<std::size_t>(index)].command) {
    case 0:
    case 19: RunCommand(UIMessengerGroupWnd::CMD_REMOVE); break;
    case 3: RunCommand(UIMessengerGroupWnd::CMD_BLOCKED); break;
    case 5:
        if (hasSlot) {
            SendGameModeRequest(gamemsg::MM_PARTY_INVITE_NAME, name);
        }
        break;
    case 7: RunCommand(UIMessengerGroupWnd::CMD_WHISPER); break;
    case 9: RunCommand(UIMessengerGroupWnd::CMD_LEAVE_OWN); break;
    case 20: SendMsg(this, 71, 0, 0, 0, 0); break;
    case 43:
        if (hasSlot) {
            ChangeLeaderTo(record);
        }
        break;
    case 58: SendGameModeRequest(gamemsg::MM_CHECK_NAME, name); break;
    case 61: Unpin(record.accountId); break;
    default: break;
    }
}

// ---- the mouse ----

void UIMiniPartyInfoWnd::OnLBtnDown(int x, int y) {
    if (!Locked()) {
        // The press is in this window's coordinates; adding its own position turns it into the
        // owner's.
        m_owner->OnLBtnDown(x + m_x, y + m_y);
    }
    // Targeting by click works while locked as well.
    PickTarget(Record());
}

void UIMiniPartyInfoWnd::OnLBtnUp(int x, int y) {
    if (!Locked() && g_windowMgr.GetCapture() == this) {
        m_owner->OnLBtnUp(x + m_x, y + m_y);
    }
}

void UIMiniPartyInfoWnd::OnRBtnUp(int, int) {
    if (!Locked()) {
        SendMsg(this, UIM_OPEN_MENU, 0, 0, 0, 0);
    }
}

// Shows the whole text in a balloon only when the drawn one is shortened. Kind 2 draws no text,
// but the test still measures against 64 * 0.6, cut to 38 pixels, so a longer line can be read
// there by hovering.
void UIMiniPartyInfoWnd::OnMouseHover(int, int) {
    CGameMode* mode = GameMode();
    if (mode == nullptr || Record().firstValue == 0) {
        return;
    }
    bool cut = false;
    ShownText(&cut);
    if (!cut) {
        return;
    }
    const SPartyMemberRecord& record = Record();
    const std::string whole =
        m_owner->GetSizeKind() == 1
            ? record.name
            : FormatMsgText("Lv.%d %s(%s)",
                            {Level(record), record.name, g_gameState.GetMapDisplayName(record.mapName.c_str())});
    int x = 15;
    int y = -12;
    GetGlobalCoor(x, y);
    mode->ShowBalloonText(whole.c_str(), x, y, kBalloonColour, 0);
}

int UIMiniPartyInfoWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        if (a == kHpCommand) {
            // The range test relies on the command numbers 220 to 225 being consecutive; 220
            // itself passes but has no case in RunCommand and does nothing.
            TakeHp(b, c, d);
        } else if (a >= UIMessengerGroupWnd::CMD_NOTHING && a <= UIMessengerGroupWnd::CMD_LEAVE_OWN) {
            RunCommand(static_cast<int>(a));
        }
        return 0;
    case UIM_REFRESHITEMS: Refresh(); return 0;
    case UIM_MENU_SELECT: RunMenuItem(static_cast<int>(a)); return 0;
    case UIM_OPEN_MENU: OpenMenu(); return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
