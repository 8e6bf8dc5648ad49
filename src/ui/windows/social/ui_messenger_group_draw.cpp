/*
 * Paints the party and friend list window and, while painting, also places some of its child
 * controls. OnDraw lays down the background, the button strip and the friend pictures, then walks
 * the visible slice of m_entries and hands each record to DrawPartyRow or DrawFriendRow, depending
 * on the current tab. Row geometry comes from m_rowHeight, m_visibleRows, m_scrollPos and the
 * chosen layout, so these must be up to date before a repaint. Job icons and the bottom party
 * buttons are real controls that get moved or shown here, whereas HP gauges are merely read for
 * their position and values.
 */
#include "ui/windows/social/ui_messenger_group_wnd.h"

#include <string>

#include "foundation/msg_format.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/msg_str.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_gage.h"
#include "ui/windows/social/messenger_group_support.h"
#include "ui/windows/social/ui_job_icon_button.h"

using namespace messengergroup;

namespace {

constexpr int kHidden = -100;
constexpr int kTextSize = 12;
constexpr int kGaugeTextSize = 10;
constexpr COLORREF kLevelColour = 0x493A37;
constexpr COLORREF kOfflineColour = 0xA38A86;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kPinnedFill = 0xFFE8DD;
constexpr COLORREF kOutline = 0xC0C0C0;

} // namespace

// The map is added only for an online member, giving for example "Anna(Harbour)"; an offline
// record shows the bare name even if it still carries a map name.
std::string UIMessengerGroupWnd::RowName(const SPartyMemberRecord& entry) const {
    if (!entry.mapName.empty() && IsOnline(entry)) {
        return FormatMsgText("%s(%s)", {entry.name, g_gameState.GetMapDisplayName(entry.mapName.c_str())});
    }
    return entry.name;
}

// The fills come first because the texts and bitmaps go on top of them. position is the index in
// m_entries and also picks the icon and gauge of the row, while top is the window y of the row
// before layout.y is added.
void UIMessengerGroupWnd::DrawPartyRow(const SPartyMemberRecord& entry, int position, int x0, int top) {
    const Layout& layout = m_layouts[static_cast<std::size_t>(m_layoutIndex)];
    if (IsPinned(entry.accountId)) {
        FillRect(0, top + 2, m_w, m_rowHeight, kPinnedFill);
    }
    // Covers the same rectangle as the pinned fill, so a row that is both pinned and selected
    // shows the selection colour.
    if (position == m_selected) {
        FillRect(0, top + 2, m_w, m_rowHeight, SkinChipColor(6, 2));
    }
    // The icon pool can be shorter than the list; a row past its end gets no icon but is still
    // drawn.
    if (UIJobIconButton* icon = GetJobIcon(position)) {
        icon->SetToolTip(g_gameState.GetJobNameString(Job(entry)).c_str());
        icon->Move(x0, layout.y + top);
    }
    if (entry.role == 0) {
        if (const CBitmapRes* crown = LoadUIBitmap(Verdant("ico_partyCrown.bmp"))) {
            DrawBitmap(x0 + 2, layout.y + top - 8, crown, true);
        }
    }
    const bool online = IsOnline(entry);
    const std::string level = FormatMsgText("Lv.%d", {Level(entry)});
    // OnMouseHover shortens the name with the same arguments to decide whether to show it in full,
    // so both calls must change together.
    const std::string name = EllipsizeTextW(RowName(entry), NameWidth(), 0, kTextSize, false);
    const int levelWidth = GetTextWidth(level.c_str(), 0, 0, kTextSize);
    TextOut(x0 + 28, layout.y + top + 3, level.c_str(), 0, 0, kTextSize, online ? kLevelColour : kOfflineColour);
    // The name starts 5 pixels after the level text: with a level 30 pixels wide, the level fills
    // x0 + 28 to x0 + 58 and the name begins at x0 + 63.
    TextOut(x0 + 33 + levelWidth, layout.y + top + 3, name.c_str(), 0, 0, kTextSize,
            online ? NameColour(entry.colour) : kOfflineColour);
    UIPcGage* gauge = GetGauge(position);
    // UpdateGauges parks the gauge at kHidden when the member has no actor, and the HP figures
    // must then stay away too.
    if (online && gauge != nullptr && gauge->GetX() != kHidden) {
        const std::string hp = FormatMsgText("%d/%d", {gauge->m_value1, gauge->m_max1});
        TextOut(gauge->GetX() + 66, gauge->GetY() - 2, hp.c_str(), 0, 0, kGaugeTextSize, 0);
    }
    const char* status = !online ? "icon_party_off.bmp" : IsOwnEntry(entry) ? "icon_party_me.bmp" : "icon_party_on.bmp";
    if (const CBitmapRes* icon = LoadUIBitmap(Verdant(status))) {
        DrawBitmap(static_cast<int>(m_w * 0.8), static_cast<int>(m_rowHeight * 0.65) + top, icon, true);
    }
    TextOut(m_w - 96, m_h - 16, MsgStr(3231), 0, 0, kTextSize, 0);
    // These coordinates are tied to the window's bottom right corner, not to the row, and the
    // bitmap must precede the white count drawn over it.
    if (const CBitmapRes* back = LoadUIBitmap(Verdant("bg_partymember.bmp"))) {
        DrawBitmap(m_w - 58, m_h - 18, back, true);
    }
    const std::string count = FormatMsgText("%d/%d", {g_gameState.GetPartyCount(), kPartyLimit});
    TextOut(m_w - 51, m_h - 16, count.c_str(), 0, 0, kTextSize, kWhite);
}

void UIMessengerGroupWnd::DrawFriendRow(const SPartyMemberRecord& entry, int position, int x0, int top) {
    if (position == m_selected) {
        const int width = GetTextWidth(entry.name.c_str(), 0, 0, kTextSize);
        // The highlight hugs the name instead of filling the row: it starts 2 pixels before the
        // text and ends 1 pixel after it.
        FillRect(x0 + 17, top + 4, width + 3, 16, SkinChipColor(6, 2));
    }
    TextOut(x0 + 19, top + 6, entry.name.c_str(), 0, 0, kTextSize, NameColour(entry.colour));
    if (IsOnline(entry)) {
        if (const CBitmapRes* online = LoadUIBitmap(Basic("grp_online.bmp"))) {
            DrawBitmap(x0 + 2, top + 4, online, true);
        }
    }
}

void UIMessengerGroupWnd::OnDraw() {
    ClearDC(kControlColorKey);
    DrawTitleBar(false, "", 0);
    FillRect(0, 17, m_w, m_h - 38, SkinChipColor(2, 2));
    DrawBox(0, 17, m_w, m_h - 38, kOutline);
    DrawButtonBar(0, 0, 1);
    const int stripY = m_h - 40;
    const CBitmapRes* left = LoadUIBitmap(Basic("mesbtn_left.bmp"));
    const CBitmapRes* right = LoadUIBitmap(Basic("mesbtn_right.bmp"));
    const CBitmapRes* mid = LoadUIBitmap(Basic("mesbtn_mid.bmp"));
    if (mid != nullptr) {
        // Rounds the tile count up so that no gap is left: a width of 243 leaves 229 pixels, which
        // takes 33 tiles of 7. The end pieces are drawn afterwards and cover any overrun.
        for (int i = 0; i < (m_w - 14 + 6) / 7; ++i) {
            DrawBitmap(7 + 7 * i, stripY, mid, true);
        }
    }
    if (left != nullptr) {
        DrawBitmap(0, stripY, left, true);
    }
    if (right != nullptr) {
        DrawBitmap(m_w - right->m_width, stripY, right, true);
    }
    if (m_curTab == kFriendTab && m_layoutIndex == 0) {
        if (const CBitmapRes* first = LoadUIBitmap(Verdant("img_friend1.bmp"))) {
            DrawBitmap(147, 36, first, true);
        }
        if (const CBitmapRes* second = LoadUIBitmap(Verdant("img_friend2.bmp"))) {
            DrawBitmap(99, 193, second, true);
        }
    }
    // Parks the whole pool first; DrawPartyRow then brings back the icons of visible rows. Without
    // this, icons of scrolled-out members would stay on screen, also after a switch to the friend
    // tab.
    for (UIJobIconButton* icon : m_jobIcons) {
        icon->Move(kHidden, kHidden);
    }
    const Layout& layout = m_layouts[static_cast<std::size_t>(m_layoutIndex)];
    const int count = static_cast<int>(m_entries.size());
    const int limit = m_visibleRows * m_perRow;
    // p runs through m_entries and k through the cells on screen. With one entry per row, scroll
    // position 3 and 7 visible rows, p goes from 3 to 9 while k goes from 0 to 6; at a row height
    // of 34, k = 2 gives top = 85.
    for (int p = m_scrollPos * m_perRow, k = 0; p < count && k < limit; ++p, ++k) {
        const int x0 = (k % m_perRow) * 32 + layout.x;
        const int top = m_rowHeight * (k / m_perRow) + 17;
        if (m_curTab == kPartyTab) {
            DrawPartyRow(m_entries[static_cast<std::size_t>(p)], p, x0, top);
        } else {
            DrawFriendRow(m_entries[static_cast<std::size_t>(p)], p, x0, top);
        }
    }
    const bool party = m_curTab == kPartyTab;
    const bool inParty = g_gameState.GetPartyCount() > 0;
    // Button 7 stands in for buttons 8 and 9 while there is no party. The positions set here
    // replace those from PlaceButtons, and button 9 takes the left place at 161 with button 8 to
    // its right.
    m_buttons[7]->SetShow(party && !inParty ? 1 : 0);
    m_buttons[8]->SetShow(party && inParty ? 1 : 0);
    m_buttons[9]->SetShow(party && inParty ? 1 : 0);
    if (party && inParty) {
        m_buttons[9]->Move(161, stripY);
        m_buttons[8]->Move(187, stripY);
    } else if (party) {
        m_buttons[7]->Move(161, stripY);
    }
}
