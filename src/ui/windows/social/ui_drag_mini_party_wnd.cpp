/*
 * Draws the floating copy of a dragged party row and steers it with the mouse. The constructor
 * copies the record, and OnCreate must run before OnDraw because it fills the layout table that
 * OnDraw indexes. Mouse moves are passed to the window manager, and releasing the button hands the
 * drop point and the row index to the party list.
 */
#include "ui/windows/social/ui_drag_mini_party_wnd.h"

#include "foundation/msg_format.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_gage.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/messenger_group_support.h"
#include "ui/windows/social/party_window_actions.h"

using namespace messengergroup;

namespace {

constexpr int kTextSize = 12;
constexpr int kGaugeTextSize = 10;
constexpr COLORREF kTextColour = 0xB07F72;

} // namespace

UIDragMiniPartyWnd::UIDragMiniPartyWnd(const SPartyMemberRecord& record, int index, int layoutIndex)
    : m_record(record), m_index(index), m_layoutIndex(layoutIndex) {}

void UIDragMiniPartyWnd::OnCreate(int, int) {
    // OnDraw takes the second entry for layout index 1 and the first for any other index, so both
    // have to be present.
    m_layouts = {{5, 5, 34}, {4, 1, 27}};
    if (m_gauge == nullptr) {
        m_gauge = new UIPcGage();
        m_gauge->Create(60, 5);
        m_gauge->Move(54, 25);
        AddChild(m_gauge);
    }
}

// Clearing the pointer makes OnDraw stop after the name line, and turns a second call into a
// no-op.
void UIDragMiniPartyWnd::RemoveGauge() {
    if (m_gauge != nullptr) {
        RemoveChild(m_gauge, true);
        m_gauge = nullptr;
    }
}

void UIDragMiniPartyWnd::OnDraw() {
    ClearDC(0xFFFFFFFF);
    if (m_record.firstValue == 0) {
        return;
    }
    const UIMessengerGroupWnd::Layout& layout = m_layouts[static_cast<std::size_t>(m_layoutIndex == 1 ? 1 : 0)];
    const CGameMode* mode = partyactions::GameMode();
    const bool own = partyactions::IsOwnRecord(m_record);
    // The player's own row also counts as dead while the game mode's m_inputLocked is 1, whatever
    // the record's lastValue says.
    const bool dead = m_record.lastValue == 1 || (own && mode != nullptr && mode->m_inputLocked == 1);
    const char* format = dead ? "%sicon_jobs_%d_die.bmp" : "%sicon_jobs_%d.bmp";
    if (const CBitmapRes* icon = LoadUIBitmap(FormatMsgText(format, {Verdant(""), Job(m_record)}))) {
        // A role of 0 lowers the icon by 2 pixels, from y 5 to 7 in the first layout, under the
        // crown drawn at y 0.
        DrawBitmap(layout.x, layout.y + (m_record.role == 0 ? 2 : 0), icon, true);
    }
    if (m_record.role == 0) {
        if (const CBitmapRes* crown = LoadUIBitmap(Verdant("ico_partyCrown.bmp"))) {
            DrawBitmap(layout.x + 2, 0, crown, true);
        }
    }
    const std::string text =
        EllipsizeTextW(FormatMsgText("%d %s(%s)", {Level(m_record), m_record.name,
                                                   g_gameState.GetMapDisplayName(m_record.mapName.c_str())}),
                       m_w - 67, 0, kTextSize, false);
    TextOut(layout.x + 28, layout.y + 3, text.c_str(), 0, 0, kTextSize, kTextColour);
    if (m_gauge == nullptr) {
        return;
    }
    const std::string hp = FormatMsgText("%d/%d", {m_gauge->m_value1, m_gauge->m_max1});
    TextOut(m_gauge->GetX() + 66, m_gauge->GetY() - 4, hp.c_str(), 0, 0, kGaugeTextSize, 0);
    // Being offline is tested first, so it wins over the player's own icon.
    const char* status = !IsOnline(m_record) ? "icon_party_off.bmp" : own ? "icon_party_me.bmp" : "icon_party_on.bmp";
    if (const CBitmapRes* icon = LoadUIBitmap(Verdant(status))) {
        DrawBitmap(static_cast<int>(m_w * 0.8), m_gauge->GetY() - 5, icon, true);
    }
}

void UIDragMiniPartyWnd::OnGlobalMouseMove(int x, int y) {
    if (g_windowMgr.GetDragWindow() == this) {
        g_windowMgr.MoveDragWindow(x, y);
    }
}

// The point arrives relative to this window, so its position is added: a release at (10, 8) in a
// window at (300, 200) reaches the list as (310, 208). With no list open, the drag is ended here
// instead.
void UIDragMiniPartyWnd::OnLBtnUp(int x, int y) {
    if (auto* list = dynamic_cast<UIMessengerGroupWnd*>(g_windowMgr.GetWindow(WID_MESSENGERGROUPWND))) {
        list->DropMember(x + m_x, y + m_y, m_index);
    } else {
        g_windowMgr.EndDragWindow();
    }
}
