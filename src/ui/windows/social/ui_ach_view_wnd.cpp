/*
 * Shows one achievement in detail, combining its table entry with the player's progress record.
 * ShowAchievement sets the id and the entry, and Refresh then hides every child and brings back
 * those the achievement needs, while OnDraw paints the background, name, bullets and stamp around
 * them. Clicks return through SendMsg: the receive button sends a request packet, and an objective
 * line linked to another achievement asks the parent window to jump there. The entry is borrowed
 * from the caller, so it must stay alive while it is shown.
 */
#include "ui/windows/social/ui_ach_view_wnd.h"

#include <algorithm>
#include <vector>

#include "foundation/lua_host.h"
#include "foundation/msg_format.h"
#include "foundation/res_mgr.h"
#include "gamedata/item_record.h"
#include "graphics/formats/bitmap_res.h"
#include "net/tes_connection.h"
#include "platform/io/byte_writer.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ach_bitmaps.h"
#include "ui/windows/social/ui_achievement_wnd.h"
#include "ui/windows/social/ui_custom_gage_bar.h"

namespace {

constexpr DWORD kDoneColor = 0xC9977D;
constexpr DWORD kOpenColor = 0x995736;
constexpr DWORD kCountingColor = 0x4189E6;
constexpr DWORD kNameColor = 0xA55239;
constexpr int kDescriptionWrap = 50;
constexpr int kObjectiveWrap = 56;
constexpr int kSlotY = 304;
constexpr int kSlotStep = 70;
constexpr int kSlotGap = 8;
constexpr int kItemIconSide = 24;
constexpr std::uint16_t kRewardRequest = 0x0A25;
constexpr int kFontSize = 12;

void AddLine(UIAchTV& display, const std::string& text, int wrap) {
    display.SendMsg(nullptr, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(text.c_str()), wrap, 0, 0);
}

// The packet is the 16-bit id and the 32-bit achievement id, 6 bytes, padded with zeros up to the
// length registered for that id. A registered length of 10 adds four zeros, while a shorter one
// cuts nothing off.
void SendRewardRequest(int achievementId) {
    CByteWriter packet;
    packet.U16(kRewardRequest);
    packet.I32(achievementId);
    std::vector<std::uint8_t> bytes(packet.Data().begin(), packet.Data().end());
    const int length = CConnection::GetPacketSize(kRewardRequest);
    // A negative length is raised to 0 before the cast, since as an unsigned size it would become
    // enormous.
    bytes.resize(std::max(bytes.size(), static_cast<std::size_t>(std::max(0, length))));
    GetConnection().Send(static_cast<int>(bytes.size()), bytes.data());
}

} // namespace

// ---- line display ----

void UIAchTV::ClearItems() {
    UITextViewer::ClearItems();
    // The strike-through belongs to the old text, so it goes with it; the line colour stays until
    // the owner sets another.
    m_done = 0;
}

void UIAchTV::OnDraw() {
    if (m_transparent != 0) {
        ClearDC(kControlColorKey);
        // A transparent line shows what lies behind it, so the parent is asked to redraw as well.
        if (m_parent != nullptr) {
            m_parent->Invalidate();
        }
    } else {
        ClearDC(m_backColor);
    }
    const int visible = std::max(GetVisibleRows(), 0);
    for (int line = 0; line < visible; ++line) {
        // The list may end before the visible rows do, so the loop stops at the first row without
        // text.
        const std::size_t row = static_cast<std::size_t>(m_topRow + line);
        if (row >= m_rows.size()) {
            break;
        }
        const std::string& text = m_rows[row];
        const int y = line * m_rowHeight + 4;
        if (m_hasOutline) {
            TextOutOutline(3, y, text.c_str(), 0, m_lineColor, m_outlineColor, 0, kFontSize);
        } else {
            TextOut(3, y, text.c_str(), 0, 0, kFontSize, m_lineColor);
        }
        if (m_done != 0) {
            const int width = GetTextWidth(text.c_str(), 0, 0, kFontSize) + 1;
            // The bar lies 6 pixels below the top of the text and starts one pixel left of it.
            // With rows 14 high, the second row has its text at 18 and its bar at 24. The top byte
            // makes the line's colour opaque.
            FillRect(2, line * m_rowHeight + 10, width, 1, 0xFF000000u | m_lineColor);
        }
    }
}

void UIAchTV::OnLBtnDown(int, int) {
    // The window id doubles as the linked achievement id, and -1 means the line has no link.
    if (m_noClick == 0 && m_id != -1 && m_parent != nullptr) {
        m_parent->SendMsg(this, UIM_LINECLICK, m_id, 0, 0, 0);
    }
}

// ---- reward slot ----

void UIToolTipBitmapWnd::SetContent(const std::string& bitmapName, const char* balloonText, int itemId) {
    if (balloonText != nullptr) {
        m_balloonText = balloonText;
    }
    m_bitmapName = bitmapName;
    // The slot takes the size of its picture, which PlaceRewardSlots later reads to centre the
    // row; if the picture cannot be loaded, the old size stays.
    if (const CBitmapRes* bitmap = LoadUIBitmap(bitmapName)) {
        Resize(bitmap->GetWidth(), bitmap->GetHeight());
    }
    m_itemId = itemId;
    Invalidate();
}

void UIToolTipBitmapWnd::OnDraw() {
    ClearDC(kControlColorKey);
    DrawBitmap(0, 0, LoadUIBitmap(m_bitmapName), false);
    if (m_itemId > 0) {
        const std::string id = std::to_string(m_itemId);
        const std::string path = g_gameState.GetItemBmpPath(id.c_str(), true);
        DrawBitmap(m_iconX, m_iconY, CResMgr::GetInstance().GetAs<CBitmapRes>(path.c_str()), true);
    }
}

void UIToolTipBitmapWnd::OnMouseHover(int x, int y) {
    UIWindow::OnMouseHover(x, y);
    ShowToolTipAt(*this, m_balloonText, 0, kToolTipOffsetY);
}

void UIToolTipBitmapWnd::OnRBtnDown(int x, int y) {
    // Only the icon answers a right click, not the whole slot: with the icon at 20, 15 that is x
    // 20 to 44 and y 15 to 39, both ends included.
    if (m_itemId <= 0 || x < m_iconX || x > m_iconX + kItemIconSide || y < m_iconY || y > m_iconY + kItemIconSide) {
        return;
    }
    SItemRecord item;
    item.SetItemId(m_itemId);
    item.identified = 1;
    if (UIWindow* info = g_windowMgr.MakeWindow(WID_ITEMCOLLECTIONWND)) {
        // The item record is a local whose address is passed, so it is valid only until this call
        // returns.
        info->SendMsg(this, UIM_SHOWITEMINFO, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
    }
}

// ---- detail view ----

void UIAchReceiveButton::SetDisabledLook(bool on) {
    m_disabled = on ? 1 : 0;
    Invalidate();
}

void UIAchViewWnd::OnCreate(int, int) {
    if (m_receive != nullptr) {
        return;
    }
    m_receive = new UIAchReceiveButton();
    const char* looks[4] = {"_out.bmp", "_over.bmp", "_press.bmp", "_disable.bmp"};
    // The pictures must be set before Create, because the button's size is taken from the largest
    // of them.
    for (int look = 0; look < 4; ++look) {
        m_receive->SetBitmapName(AchBitmapName(std::string("btn_receive") + looks[look]).c_str(), look);
    }
    m_receive->Create(m_receive->GetLargestWidth(), m_receive->GetLargestHeight());
    m_receive->Move(90, 372);
    m_receive->SetId(CMD_ACH_RECEIVE);
    AddChild(m_receive);
    m_receive->SetEnabled(false);

    m_description = new UIAchTV();
    AddChild(m_description);
    m_description->Setup(12, 34, 300, 60, 1);
    m_description->m_lineColor = kDoneColor;
    m_description->m_outlineColor = 0xFFFFFF;
    m_description->m_hasOutline = true;
    for (int k = 0; k < kObjectiveRows; ++k) {
        auto* line = new UIAchTV();
        AddChild(line);
        // These places are only a start; ShowObjective moves each line and gauge to suit the
        // achievement's layout.
        line->Setup(28, 99 + 19 * k, 280, 40, 1);
        line->SetShow(0);
        m_objectives[k] = line;
        auto* gauge = new UICustomGageBar();
        gauge->Setup(254, 10, 0, 100);
        gauge->SetColors(0xC78A71, 0xFFFFFF, 0xFFFFFF, 0xDAA896);
        AddChild(gauge);
        gauge->SetShow(0);
        m_gauges[k] = gauge;
    }
    for (auto*& slot : m_slots) {
        slot = new UIToolTipBitmapWnd();
        slot->Create(1, 1);
        AddChild(slot);
        slot->SetShow(0);
    }
}

// Keeps the pointer, not a copy. A null entry also forces the id to -1, so the two cannot disagree
// about whether something is shown.
void UIAchViewWnd::ShowAchievement(int id, const SAchieveInfo* info) {
    m_shownId = info != nullptr ? id : -1;
    m_info = info;
    Refresh();
}

// Refresh and OnDraw both loop to this count, which also keeps their index inside the line and
// gauge arrays.
int UIAchViewWnd::ShownObjectives() const {
    // The progress record has ten counts; objectives past them are not shown.
    return m_info != nullptr ? std::min(static_cast<int>(m_info->resources.size()), kObjectiveRows) : 0;
}

// Expects a line already emptied by Refresh, since the text is added, not replaced. Type 1 puts a
// gauge under each line and steps by 36 pixels; other types step by 19. For k = 2, type 1 gives
// the line y 177 and the gauge 195, while a plain line gets 135.
void UIAchViewWnd::ShowObjective(int k, const SAchieveResource& objective, int progress) {
    UIAchTV& line = *m_objectives[k];
    line.SetShow(1);
    line.SetId(objective.linkId);
    if (m_info->uiType == 1) {
        AddLine(line, FormatMsgText("%s ( %d / %d )", {objective.text, progress, objective.goal}), kObjectiveWrap);
        m_gauges[k]->SetValue(progress, objective.goal);
        m_gauges[k]->SetShow(1);
        line.Move(28, 105 + 36 * k);
        m_gauges[k]->Move(28, 123 + 36 * k);
        // With a goal of 5, a progress of 0 takes the open colour, 3 the counting colour, and 5
        // the done colour with the strike-through.
        line.m_done = progress == objective.goal ? 1 : 0;
        line.m_lineColor = progress == objective.goal ? kDoneColor : progress != 0 ? kCountingColor : kOpenColor;
    } else {
        AddLine(line, objective.text, kObjectiveWrap);
        line.Move(28, 97 + 19 * k);
        // Without a gauge the goal is not consulted: a count of 1 is enough for done.
        line.m_done = progress >= 1 ? 1 : 0;
        line.m_lineColor = progress >= 1 ? kDoneColor : kOpenColor;
    }
    line.Invalidate();
}

// Only reveals slots; a reward of 0 or less leaves its slot hidden as Refresh left it.
void UIAchViewWnd::ShowRewards() {
    const SAchieveReward& reward = m_info->reward;
    if (reward.title > 0) {
        const std::string title = g_gameState.GetTitleString(reward.title);
        m_slots[kTitleSlot]->SetContent(AchBitmapName("reward_title.bmp"), title.c_str(), 0);
        m_slots[kTitleSlot]->SetShow(1);
    }
    if (reward.buff > 0) {
        std::string text;
        bool answered = false;
        if (CLuaHost* lua = g_gameState.m_luaState) {
            // The signature passes two numbers and takes one string back. Without a Lua host, or
            // with a failed call or an empty answer, the slot gets a null text.
            answered = lua->CallFunction("GetStateIconDescript", "dd>s", reward.buff, 1, &text);
        }
        m_slots[kBuffSlot]->SetContent(AchBitmapName("reward_buff.bmp"),
                                       answered && !text.empty() ? text.c_str() : nullptr, 0);
        m_slots[kBuffSlot]->SetShow(1);
    }
    if (reward.item > 0) {
        m_slots[kItemSlot]->SetContent(AchBitmapName("reward_item.bmp"), nullptr, reward.item);
        m_slots[kItemSlot]->SetShow(1);
    }
}

void UIAchViewWnd::Refresh() {
    // Everything is cleared and hidden before the early return, so an empty selection leaves
    // nothing of the previous achievement behind.
    m_description->ClearItems();
    for (int k = 0; k < kObjectiveRows; ++k) {
        m_objectives[k]->ClearItems();
        m_objectives[k]->SetShow(0);
        m_gauges[k]->SetShow(0);
    }
    for (UIToolTipBitmapWnd* slot : m_slots) {
        slot->SetShow(0);
    }
    m_receive->SetEnabled(false);
    if (m_shownId == -1 || m_info == nullptr) {
        Invalidate();
        return;
    }
    const SAchievementState state = g_gameState.GetIdRecord(m_shownId);
    AddLine(*m_description, m_info->content, kDescriptionWrap);
    // With a reward not yet taken the button is enabled, but keeps the disabled look until the
    // achievement is completed. Without a reward, or once it is taken, it stays off.
    if (m_info->reward.HasAny() && state.rewardTaken != 1) {
        m_receive->SetEnabled(true);
        m_receive->SetDisabledLook(state.completed != 1);
    }
    for (int k = 0; k < ShownObjectives(); ++k) {
        ShowObjective(k, m_info->resources[static_cast<std::size_t>(k)], state.objectives[k]);
    }
    ShowRewards();
    Invalidate();
}

void UIAchViewWnd::PlaceRewardSlots() {
    int count = 0;
    int widths = 0;
    for (UIToolTipBitmapWnd* slot : m_slots) {
        if (slot->GetShow() != 0) {
            ++count;
            widths += slot->GetWidth();
        }
    }
    // Centres the visible slots with gaps of 8 between them; the last kSlotGap makes up for the
    // gap counted after the final slot. In a view 328 wide, two slots of 62 start at (328 - 16 -
    // 124 + 8) / 2 = 98 and stand at 98 and 168.
    int x = (m_w - kSlotGap * count - widths + kSlotGap) / 2;
    for (UIToolTipBitmapWnd* slot : m_slots) {
        if (slot->GetShow() != 0) {
            slot->Move(x, kSlotY);
            x += kSlotStep;
        }
    }
}

void UIAchViewWnd::OnDraw() {
    ClearDC(kControlColorKey);
    DrawBitmap(0, 0, AchBitmap("bg_detail.bmp"), false);
    if (m_shownId == -1 || m_info == nullptr) {
        return;
    }
    if (g_gameState.GetIdRecord(m_shownId).completed == 1) {
        DrawBitmap(264, 3, AchBitmap("detail_stamp.bmp"), true);
    }
    TextOut(15, 14, m_info->name.c_str(), 0, 0, kFontSize, kNameColor);
    for (int k = 0; k < ShownObjectives(); ++k) {
        // These steps must match ShowObjective: the bullet sits 6 pixels below the top of its line
        // in both layouts, such as 183 beside 177 for k = 2 of type 1.
        const int y = m_info->uiType == 1 ? 111 + 36 * k : 103 + 19 * k;
        DrawBitmap(20, y, AchBitmap("detail_bullet.bmp"), true);
    }
    if (m_info->reward.HasAny()) {
        PlaceRewardSlots();
    }
}

int UIAchViewWnd::SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t, std::intptr_t, std::intptr_t) {
    if (message == UIM_COMMAND && a == CMD_ACH_RECEIVE && m_shownId != -1) {
        // Only asks for the reward. The button goes off when a later Refresh reads a record with
        // the reward taken.
        SendRewardRequest(m_shownId);
    } else if (message == UIM_LINECLICK && a != -1) {
        if (auto* achievements = dynamic_cast<UIAchievementWnd*>(m_parent)) {
            // The jump comes back into this view through SelectTab and can clear the very line
            // that was clicked.
            achievements->JumpToAchievement(static_cast<int>(a));
        }
    }
    return 0;
}
