/*
 * Draws a small bar of short-cut slots and handles dropping, dragging, using and describing what
 * they hold. The slots live in the game state's short-cut table; m_slots and m_icons are a local
 * copy that drawing and mouse handling read. A drop therefore writes to the table and then sends
 * UIM_REFRESHITEMS, which rebuilds the copy. The bar's place is kept in a rectangle record owned
 * by the window manager, which must be bound before StoreInfo has any effect.
 */
#include "ui/windows/hud/ui_quik_slot_wnd.h"

#include <string>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/msg_format.h"
#include "graphics/dc.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/drag_record.h"
#include "modes/game/game_mode.h"
#include "ui/controls/ui_static_item.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/hud/short_cut_slots.h"

namespace {

constexpr int kColumnWidth = 29;
constexpr int kIconSize = 24;
constexpr int kIconY = 5;
// Beyond this x the bar serves as a handle for moving the window. HitTestSlot gives no slot there,
// so the two uses do not overlap.
constexpr int kDragEdge = 59;
constexpr DWORD kHoverFill = 0xB4FFB4;
constexpr int kItemCountMsg = 183;
constexpr DWORD kBalloonColour = 0xFFFFFFFF;
constexpr int kBalloonRise = -17;

CGameMode* RunningGameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

} // namespace

// Columns are 29 wide and begin at 4, with a gap between them. At x = 30 the result is slot 0; 31
// and 32 still divide to 0 but lie past 30 and give -1; 33 divides to 1. Division rounds toward
// zero, so x from 0 to 3 also counts as slot 0.
int UIQuikSlotWnd::HitTestSlot(int x, int y) const {
    if (y < 0 || y > 23 || (x > 58 && x < m_w)) {
        return -1;
    }
    const int slot = (x - 4) / kColumnWidth;
    if (x > kColumnWidth * slot + 30 || slot < 0 || slot >= kSlotCount) {
        return -1;
    }
    return slot;
}

// Gives the icon's left edge, 5 for slot 0 and 34 for slot 1, or -1 for a slot out of range.
int UIQuikSlotWnd::GetSlotX(int slot) { return slot >= 0 && slot < kSlotCount ? 5 + kColumnWidth * slot : -1; }

void UIQuikSlotWnd::OnDraw() {
    ClearDC(kDCColorKey);
    static const std::string background = std::string(kUIFolder) + "basic_interface\\quickslot.bmp";
    DrawBackground(0, 0, background.c_str());
    if (m_hoveredSlot >= 0) {
        FillRect(m_hoveredSlot * kColumnWidth + 5, kIconY, kIconSize, kIconSize, kHoverFill);
    }
    std::vector<SSkillSlotPlacement>& icons = g_gameState.m_quickSlotSkillSlots;
    // The list is built anew on each draw, so gauges follow the icons actually drawn and none
    // stays behind for a slot that has changed.
    icons.clear();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const int x = GetSlotX(slot);
        if (shortcut::DrawSlot(*this, m_slots[slot], m_icons[slot], x, kIconY, 19 + kColumnWidth * slot, 20)) {
            icons.push_back(SSkillSlotPlacement{static_cast<std::int32_t>(m_slots[slot].id), slot, x, kIconY});
        }
    }
    int screenX = 0;
    int screenY = 0;
    GetGlobalCoor(screenX, screenY);
    shortcut::DrawGauges(icons, true, 0, screenX, screenY);
}

void UIQuikSlotWnd::OnDrop(int x, int y, const SDragInfo* drag) {
    if (drag != nullptr) {
        const int slot = HitTestSlot(x, y);
        if (drag->kind == SDragInfo::kSkill) {
            DropSkill(slot, *drag);
        } else if (drag->source != shortcut::kFromStorage) {
            DropItem(slot, *drag);
        }
    }
    // The drag is ended in every case, also when nothing was accepted, or the icon would stay on
    // the mouse.
    SendGameModeRequest(MM_CANCEL_DRAG);
}

void UIQuikSlotWnd::DropSkill(int slot, const SDragInfo& drag) {
    // Dropping a skill outside the slots removes it, but only if it was dragged from this bar. The
    // entry is then written with id 0, which the rest of the class reads as empty.
    const bool fromHere = drag.source == shortcut::kFromQuickSlot && drag.slot >= 0 && drag.slot < kSlotCount;
    if (slot < 0) {
        if (!fromHere) {
            return;
        }
        shortcut::RemoveGaugesAt(true, drag.slot, nullptr);
        g_gameState.SetExtraShortCutSlot(shortcut::kItemSlot, 0, 0, drag.slot);
    } else {
        const SSkillRecord record = g_gameState.GetSkillRecord(drag.id);
        // A skill the player does not have, or has at level 0, is not placed.
        if (record.valid == 0 || record.level <= 0) {
            return;
        }
        g_gameState.SetExtraShortCutSlot(shortcut::kSkillSlot, static_cast<std::uint32_t>(record.skillId),
                                         static_cast<std::uint16_t>(drag.level), slot);
        // A source of -1 tells MoveGauge that the skill had no earlier slot on this bar.
        shortcut::MoveGauge(true, record.skillId, fromHere ? drag.slot : -1, slot, GetSlotX(slot), kIconY);
    }
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
    Invalidate();
}

void UIQuikSlotWnd::DropItem(int slot, const SDragInfo& drag) {
    const SItemRecord item = g_gameState.GetInventoryItem(drag.id);
    if (slot < 0 || !shortcut::AcceptsItem(item)) {
        return;
    }
    // The slot stores the item's id, not its inventory index, so later clicks look the item up
    // again by id.
    g_gameState.SetExtraShortCutSlot(shortcut::kItemSlot, static_cast<std::uint32_t>(item.GetItemId()), 0, slot);
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
    Invalidate();
}

void UIQuikSlotWnd::OnLBtnDown(int x, int y) {
    // The press goes to the frame for moving the bar before the replay check, so the bar can be
    // moved during playback while slots cannot be dragged.
    if (x > kDragEdge && x < m_w) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
    if (IsReplayPlayingBack()) {
        return;
    }
    const int slot = HitTestSlot(x, y);
    CGameMode* mode = RunningGameMode();
    if (slot < 0 || mode == nullptr || m_slots[slot].id == 0) {
        return;
    }
    const SShortCutSlot& held = m_slots[slot];
    if (held.kind == shortcut::kSkillSlot) {
        const SSkillRecord record = g_gameState.GetSkillRecord(static_cast<int>(held.id));
        if (record.valid != 0 && record.level > 0) {
            const std::string idName = record.GetIdName();
            // For a skill, held.count is the level it is used at, and the drag carries it so that
            // a drop elsewhere can keep it.
            mode->BeginSkillDrag(shortcut::kFromQuickSlot, record.skillId, idName.c_str(), held.count, slot);
        }
        return;
    }
    const SItemRecord item = g_gameState.FindInventoryItemById(static_cast<std::int32_t>(held.id), true);
    // An index of 0 means no such item was found in the inventory, so there is nothing to drag.
    if (item.index != 0) {
        mode->BeginItemDrag(shortcut::kFromQuickSlot, item, item.count, -1);
    }
}

void UIQuikSlotWnd::OnLBtnDblClk(int x, int y) {
    const int slot = HitTestSlot(x, y);
    if (slot >= 0) {
        SendMsg(this, UIM_USESHORTCUT, slot, 0, 0, 0);
    }
}

void UIQuikSlotWnd::OnMouseHover(int x, int y) {
    const int slot = HitTestSlot(x, y);
    // A redraw is needed only when the highlight changes, including when the mouse leaves the
    // slots and the value becomes -1.
    if (slot != m_hoveredSlot) {
        m_hoveredSlot = slot;
        Invalidate();
    }
    if (slot >= 0) {
        ShowSlotBalloon(slot);
    }
}

void UIQuikSlotWnd::ShowSlotBalloon(int slot) {
    CMode* mode = g_modeMgr.GetCurMode();
    const SShortCutSlot& held = m_slots[slot];
    if (mode == nullptr || held.id == 0) {
        return;
    }
    std::string text;
    if (held.kind == shortcut::kSkillSlot) {
        const SSkillRecord record = g_gameState.GetSkillRecord(static_cast<int>(held.id));
        // For these two skills the cost is shown as a percentage; the doubled sign prints a single
        // one.
        const char* format =
            CGameState::IsId2039Or2464(record.skillId) ? "%s Use Lv %d (Sp : %d%%)" : "%s Use Lv %d (Sp : %d)";
        text = FormatMsgText(format,
                             {record.name, static_cast<int>(held.count), record.QueryLevelUseSpAmount(held.count)});
    } else {
        const SItemRecord item = g_gameState.FindInventoryItemById(static_cast<std::int32_t>(held.id), true);
        text = FormatMsgText(MsgStr(kItemCountMsg), {item.GetDisplayName(), item.count});
    }
    // GetGlobalCoor adds the window's position to these offsets. For slot 1 of a bar at 200, 100
    // the balloon appears at 233, 83, just above the bar.
    int screenX = kColumnWidth * slot + 4;
    int screenY = kBalloonRise;
    GetGlobalCoor(screenX, screenY);
    mode->ShowBalloonText(text.c_str(), screenX, screenY, kBalloonColour, 0);
}

void UIQuikSlotWnd::OnRBtnDown(int x, int y) {
    const int slot = HitTestSlot(x, y);
    if (slot < 0 || m_slots[slot].id == 0) {
        return;
    }
    const SShortCutSlot& held = m_slots[slot];
    if (held.kind == shortcut::kSkillSlot) {
        UIWindow* describe = g_windowMgr.MakeWindow(WID_SKILLDESCRIBEWND);
        if (describe == nullptr) {
            return;
        }
        describe->SendMsg(nullptr, UIM_SHOWSKILLINFO, static_cast<std::intptr_t>(held.id), 0, 0, 0);
        int screenX = 0;
        int screenY = 0;
        GetGlobalCoor(screenX, screenY);
        // The description opens 24 pixels to the right of the click, so it does not cover the
        // mouse.
        describe->Move(screenX + x + 24, screenY + y);
        return;
    }
    const SItemRecord item = g_gameState.FindInventoryItemById(static_cast<std::int32_t>(held.id), true);
    if (item.index != 0) {
        ShowItemInformation(item);
    }
}

void UIQuikSlotWnd::StoreInfo() {
    if (m_rect != nullptr) {
        m_rect->x = m_x;
        m_rect->y = m_y;
        m_rect->w = m_w;
        m_rect->h = m_h;
    }
}

int UIQuikSlotWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                           std::intptr_t d) {
    switch (message) {
    case UIM_REFRESHITEMS:
        RebuildSlots();
        Invalidate();
        return 0;
    case UIM_BINDRECTINFO: BindRect(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_USESHORTCUT:
        // The index comes from the message, so it is checked before it reaches the array.
        if (a >= 0 && a < kSlotCount) {
            shortcut::UseSlot(m_slots[a]);
        }
        return 0;
    default: break;
    }
    return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
}

// The saved level stays as it is: only the short-cut bar keeps it within the skill's.
void UIQuikSlotWnd::RebuildSlots() {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // The bar shows a stretch of the shared table that begins at kFirstTableSlot, so slot 0
        // here is not entry 0 there.
        m_slots[slot] = shortcut::RebuildSlot(g_gameState.m_shortCutSlots[kFirstTableSlot + slot], false, nullptr);
        const bool skill = m_slots[slot].id != 0 && m_slots[slot].kind == shortcut::kSkillSlot;
        m_icons[slot] = skill ? shortcut::SkillIcon(static_cast<int>(m_slots[slot].id), false) : nullptr;
    }
}

void UIQuikSlotWnd::BindRect(UIWindowRect* rect) {
    // The pointer is kept in m_rect and written by StoreInfo later, so only a record held by the
    // manager is accepted.
    if (rect == nullptr || !g_windowMgr.GetRectInfo().Holds(rect)) {
        return;
    }
    m_rect = rect;
    if (!IsWindowRectValid("UIQuikSlotWnd", *rect, g_windowMgr.GetUIWidth(), g_windowMgr.GetUIHeight(),
                           g_windowMgr.GetRectInfo())) {
        g_windowMgr.ResetRectInfo(RECT_QUICKSLOT);
    }
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
    // The record is read after the possible reset, so the window takes the place it holds by then.
    Move(rect->x, rect->y);
}
