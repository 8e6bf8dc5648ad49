/*
 * Turns mouse input, drops and window messages into slot edits, drags, uses and row changes. Most
 * mouse handlers start with HitTestSlot, which returns a column and writes the row to
 * g_gameState.m_shortCutPage; slot indexes are then column + page * kColumns, so the hit test has
 * to run before the page is read. Edits go to the game state first: a drop calls SetShortCutSlot
 * and then sends UIM_REFRESHITEMS, on which RebuildSlots copies the slots back into m_slots and
 * picks the skill icons. OnDraw works from those copies and collects the placements that the
 * gauges are drawn from.
 */
#include "ui/windows/hud/ui_short_cut_wnd.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/msg_format.h"
#include "foundation/res_mgr.h"
#include "graphics/dc.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/drag_record.h"
#include "modes/game/game_mode.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_resizer.h"
#include "ui/controls/ui_static_item.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/hud/short_cut_slots.h"

namespace {

// Nine columns of 29 pixels make 261, just inside kHitRight. Drawing and hit testing share this
// pitch, so changing it means changing the right-hand limits too.
constexpr int kColumnWidth = 29;
constexpr int kIconSize = 24;
constexpr int kGripSize = 14;
// Has the same value as UIShortCutWnd::kGripDrag, the mode ChangeRows takes for a drag of the
// grip; the two have to stay equal.
constexpr int kGripMode = 7;
constexpr int kDragEdge = 265;
constexpr int kHitRight = 262;
constexpr int kRowGap = 30;
constexpr DWORD kHoverFill = 0xB4FFB4;
constexpr DWORD kGripColour = 0xFFFF00FF;
constexpr COLORREF kBlack = 0x000000;
constexpr int kRowNumberSize = 12;
constexpr int kItemCountMsg = 184;
constexpr DWORD kBalloonColour = 0xFFFFFFFF;
constexpr int kBalloonRise = -17;

// The cast gives null when the current game mode is absent or of another type, so a caller has to
// test the result.
CGameMode* RunningGameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

int IconX(int column) { return 5 + kColumnWidth * column; }

} // namespace

// The local slots are emptied first and the refresh is sent last, so the bar starts out with the
// game state's slots.
void UIShortCutWnd::OnCreate(int width, int height) {
    if (UIWindow* close = AddCloseButton("F12", width)) {
        close->Move(width - 10, 0);
    }
    m_slots.fill(SShortCutSlot());
    m_icons.fill(nullptr);
    m_grip = new UIResizer();
    m_grip->Create(kGripSize, kGripSize);
    m_grip->SetMode(kGripMode);
    m_grip->SetBitmap(UIFile("btn_resize.bmp").c_str());
    m_grip->SetColors(kGripColour, kGripColour);
    m_grip->Move(width - 15, height - 15);
    AddChild(m_grip);
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
}

// A point outside the slot area returns -1 and leaves the page alone. A point inside sets the page
// even if it then falls in the gap between two columns and the result is -1.
int UIShortCutWnd::HitTestSlot(int x, int y) {
    m_hoveredRow = -1;
    if (y <= 3 || y >= m_rows * kRowHeight || x <= 3 || x >= kHitRight) {
        return -1;
    }
    // With y = 40 the row is 36 / 33 = 1. The upper limit on y tested above keeps the row below
    // m_rows.
    const int row = (y - 4) / kRowHeight;
    m_hoveredRow = row;
    g_gameState.m_shortCutPage = static_cast<std::uint8_t>(row);
    if (y > kRowHeight * row + kRowGap) {
        m_hoveredRow = -1;
    }
    // The last two pixels of each column's pitch belong to no slot: x = 59 gives column 1, while x
    // = 60 also divides to 1 but lies past 29 + 30 and returns -1.
    const int column = (x - 4) / kColumnWidth;
    return x > kColumnWidth * column + kRowGap ? -1 : column;
}

// With two rows shown, slot 13 is column 4 of row 1 and sits at (121, 37). With one row shown it
// is hidden and gives (-1, -1).
POINT UIShortCutWnd::GetSlotPos(int slot) const {
    if (slot < 0 || slot >= m_slotCount || slot / kColumns >= m_rows) {
        return POINT{-1, -1};
    }
    return POINT{IconX(slot % kColumns), 4 + kRowHeight * (slot / kColumns)};
}

void UIShortCutWnd::OnDraw() {
    ClearDC(kDCColorKey);
    CResMgr& resources = CResMgr::GetInstance();
    static const std::string background = UIFile("basic_interface\\shortitem_bg.bmp");
    const CBitmapRes* rowBitmap = resources.GetAs<CBitmapRes>(ResolveUIPath(background.c_str()));
    for (int row = 0; row < m_rows; ++row) {
        DrawBitmap(0, kRowHeight * row, rowBitmap, false);
    }
    // Both values are tested because HitTestSlot can drop the row to -1 in the gap below a row and
    // still return a column.
    if (m_hoveredRow >= 0 && m_hoveredColumn >= 0) {
        FillRect(m_hoveredColumn * kColumnWidth + 5, g_gameState.m_shortCutPage * kRowHeight + 5, kIconSize, kIconSize,
                 kHoverFill);
    }
    // The list belongs to the game state and is rebuilt on each draw; without the clear,
    // placements of changed or hidden slots would pile up.
    std::vector<SSkillSlotPlacement>& icons = g_gameState.m_shortCutSkillSlots;
    icons.clear();
    for (int row = 0; row < m_rows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const int slot = row * kColumns + column;
            const POINT at = GetSlotPos(slot);
            if (shortcut::DrawSlot(*this, m_slots[slot], m_icons[slot], at.x, at.y, 19 + kColumnWidth * column,
                                   19 + kRowHeight * row)) {
                icons.push_back(SSkillSlotPlacement{static_cast<std::int32_t>(m_slots[slot].id), slot, at.x, at.y});
            }
        }
    }
    for (int row = 0; row < m_rows; ++row) {
        // Twelve bytes hold the longest 32-bit int with its sign and terminator.
        char number[12];
        std::snprintf(number, sizeof(number), "%d", row + 1);
        TextOut(m_w - 13, kRowHeight * row + 12, number, 0, 0, kRowNumberSize, kBlack);
    }
    int screenX = 0;
    int screenY = 0;
    GetGlobalCoor(screenX, screenY);
    shortcut::DrawGauges(icons, false, kRowHeight * m_rows + 4, screenX, screenY);
}

// The hit test comes first because both drop handlers take the row from the page it sets. The drag
// is cancelled at the end on every path, also when there is no drag or the drop was refused.
void UIShortCutWnd::OnDrop(int x, int y, const SDragInfo* drag) {
    if (drag != nullptr) {
        const int column = HitTestSlot(x, y);
        if (drag->kind == SDragInfo::kSkill) {
            DropSkill(column, *drag);
        } else if (drag->source != shortcut::kFromStorage) {
            DropItem(column, *drag);
        }
    }
    SendGameModeRequest(MM_CANCEL_DRAG);
}

// A drop off the slots clears the source slot if the skill was dragged from this bar and does
// nothing otherwise. A drop on a slot stores the skill there, provided the game state still has a
// valid record of level 1 or more.
void UIShortCutWnd::DropSkill(int column, const SDragInfo& drag) {
    const bool fromHere = drag.source == shortcut::kFromShortCut && drag.slot >= 0 && drag.slot < m_slotCount;
    if (column < 0) {
        if (!fromHere) {
            return;
        }
        shortcut::RemoveGaugesAt(false, drag.slot, nullptr);
        // Id 0 marks an empty slot; the kind is of no account then, as the handlers test the id
        // first.
        g_gameState.SetShortCutSlot(shortcut::kItemSlot, 0, 0, drag.slot);
    } else {
        const SSkillRecord record = g_gameState.GetSkillRecord(drag.id);
        if (record.valid == 0 || record.level <= 0) {
            return;
        }
        const int target = column + g_gameState.m_shortCutPage * kColumns;
        // For a skill the slot's count field carries the level, which is what the balloon and a
        // later drag read from it.
        g_gameState.SetShortCutSlot(shortcut::kSkillSlot, static_cast<std::uint32_t>(record.skillId),
                                    static_cast<std::uint16_t>(drag.level), target);
        const POINT at = POINT{IconX(column), 4 + kRowHeight * g_gameState.m_shortCutPage};
        // The gauge is told its old slot only if the skill came from this bar; -1 stands for a
        // skill brought from elsewhere.
        shortcut::MoveGauge(false, record.skillId, fromHere ? drag.slot : -1, target, at.x, at.y);
    }
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
    Invalidate();
}

// The drag's id finds the item in the inventory, but the slot stores the item id. The amount is
// stored as 0 because the balloon and the drag look up the item's current count themselves.
void UIShortCutWnd::DropItem(int column, const SDragInfo& drag) {
    const SItemRecord item = g_gameState.GetInventoryItem(drag.id);
    if (column < 0 || !shortcut::AcceptsItem(item)) {
        return;
    }
    g_gameState.SetShortCutSlot(shortcut::kItemSlot, static_cast<std::uint32_t>(item.GetItemId()), 0,
                                column + g_gameState.m_shortCutPage * kColumns);
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
    Invalidate();
}

void UIShortCutWnd::OnLBtnDown(int x, int y) {
    // A press on the margins goes to the frame and then runs on, but it can't start a slot drag:
    // the hit test below rejects x of 262 and up and x or y below 4.
    if (x >= kDragEdge || x < 4 || y < 4) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
    if (IsReplayPlayingBack()) {
        return;
    }
    const int column = HitTestSlot(x, y);
    CGameMode* mode = RunningGameMode();
    if (column < 0 || mode == nullptr) {
        return;
    }
    const int slot = column + g_gameState.m_shortCutPage * kColumns;
    const SShortCutSlot& held = m_slots[slot];
    if (held.id == 0) {
        return;
    }
    if (held.kind == shortcut::kSkillSlot) {
        const SSkillRecord record = g_gameState.GetSkillRecord(static_cast<int>(held.id));
        if (record.valid != 0 && record.level > 0) {
            // The slot index travels with the drag, so that DropSkill can clear this slot or move
            // its gauge.
            const std::string idName = record.GetIdName();
            mode->BeginSkillDrag(shortcut::kFromShortCut, record.skillId, idName.c_str(), held.count, slot);
        }
        return;
    }
    // The slot holds only an item id, so the item is looked up anew; an index of 0 means none was
    // found and no drag starts.
    const SItemRecord item = g_gameState.FindInventoryItemById(static_cast<std::int32_t>(held.id), true);
    if (item.index != 0) {
        mode->BeginItemDrag(shortcut::kFromShortCut, item, item.count, -1);
    }
}

void UIShortCutWnd::OnLBtnDblClk(int x, int y) {
    const int column = HitTestSlot(x, y);
    if (column >= 0) {
        // Goes through the same message as other senders of UIM_USESHORTCUT, with the page just
        // set by the hit test as the row.
        SendMsg(this, UIM_USESHORTCUT, column, g_gameState.m_shortCutPage, 0, 0);
    }
}

// Redraws only when the column changes, but asks for the balloon on each hover over a slot.
void UIShortCutWnd::OnMouseHover(int x, int y) {
    const int column = HitTestSlot(x, y);
    if (column != m_hoveredColumn) {
        m_hoveredColumn = column;
        Invalidate();
    }
    if (column >= 0) {
        ShowSlotBalloon(column);
    }
}

// Reads the row from the page, so HitTestSlot must have just run. An empty slot shows its hot key
// alone.
void UIShortCutWnd::ShowSlotBalloon(int column) {
    CMode* mode = g_modeMgr.GetCurMode();
    if (mode == nullptr) {
        return;
    }
    const int row = g_gameState.m_shortCutPage;
    const SShortCutSlot& slot = m_slots[row * kColumns + column];
    const std::string key = g_gameState.GetHotKey(0, row * kColumns + column).text;
    std::string text = key;
    if (slot.id != 0 && slot.kind == shortcut::kSkillSlot) {
        const SSkillRecord record = g_gameState.GetSkillRecord(static_cast<int>(slot.id));
        // The two skills tested for show their cost as a percentage; the doubled sign in the
        // format prints a single one.
        const char* format =
            CGameState::IsId2039Or2464(record.skillId) ? "%s %s Use Lv %d (Sp : %d%%)" : "%s %s Use Lv %d (Sp : %d)";
        text = FormatMsgText(
            format, {key, record.name, static_cast<int>(slot.count), record.QueryLevelUseSpAmount(slot.count)});
    } else if (slot.id != 0) {
        const SItemRecord item = g_gameState.FindInventoryItemById(static_cast<std::int32_t>(slot.id), true);
        text = FormatMsgText(MsgStr(kItemCountMsg), {key, item.GetDisplayName(), item.count});
    }
    // Column 2 starts from x = 62. The height is the same for every row, 17 pixels above the bar's
    // top edge.
    int screenX = kColumnWidth * column + 4;
    int screenY = kBalloonRise;
    GetGlobalCoor(screenX, screenY);
    mode->ShowBalloonText(text.c_str(), screenX, screenY, kBalloonColour, 0);
}

void UIShortCutWnd::OnRBtnDown(int x, int y) {
    if (x >= kDragEdge) {
        return;
    }
    const int column = HitTestSlot(x, y);
    if (column < 0) {
        return;
    }
    const SShortCutSlot& slot = m_slots[column + g_gameState.m_shortCutPage * kColumns];
    if (slot.id == 0) {
        return;
    }
    if (slot.kind == shortcut::kSkillSlot) {
        // The window may fail to be made, hence the null test. It is filled first and then placed
        // 24 pixels right of the pointer.
        UIWindow* describe = g_windowMgr.MakeWindow(WID_SKILLDESCRIBEWND);
        if (describe == nullptr) {
            return;
        }
        describe->SendMsg(nullptr, UIM_SHOWSKILLINFO, static_cast<std::intptr_t>(slot.id), 0, 0, 0);
        int screenX = 0;
        int screenY = 0;
        GetGlobalCoor(screenX, screenY);
        describe->Move(screenX + x + 24, screenY + y);
        return;
    }
    const SItemRecord item = g_gameState.FindInventoryItemById(static_cast<std::int32_t>(slot.id), true);
    if (item.index != 0) {
        ShowItemInformation(item);
    }
}

void UIShortCutWnd::SetShow(int show) {
    UIFrameWnd::SetShow(show);
    if (show != 0) {
        SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
        Invalidate();
        g_windowMgr.TouchWindowId(WID_SHORTCUTWND);
    } else {
        g_windowMgr.ForgetWindowId(WID_SHORTCUTWND);
    }
}

// There is nowhere to store the place until BindRect has accepted a rectangle.
void UIShortCutWnd::StoreInfo() {
    if (m_rect != nullptr) {
        m_rect->x = m_x;
        m_rect->y = m_y;
        m_rect->w = m_w;
        m_rect->h = m_h;
    }
}

int UIShortCutWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                           std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        if (a == CMD_CLOSE) {
            g_windowMgr.SetWindowShow(WID_SHORTCUTWND, 0);
            return 0;
        }
        break;
    case UIM_RESIZE_DRAG: ChangeRows(static_cast<int>(a), b, c); return 0;
    case UIM_REFRESHITEMS:
        RebuildSlots();
        Invalidate();
        return 0;
    case UIM_BINDRECTINFO: BindRect(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_USESHORTCUT: UseSlot(static_cast<int>(a), static_cast<int>(b)); return 0;
    default: break;
    }
    return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
}

// Copies all the slots, hidden rows included, so that adding a row needs no further refresh.
void UIShortCutWnd::RebuildSlots() {
    for (int slot = 0; slot < m_slotCount; ++slot) {
        bool clamped = false;
        m_slots[slot] = shortcut::RebuildSlot(g_gameState.m_shortCutSlots[slot], true, &clamped);
        // A slot that RebuildSlot had to clamp is written back, or the game state would keep the
        // old value and be clamped again on the next refresh.
        if (clamped) {
            g_gameState.SetShortCutSlot(m_slots[slot].kind, m_slots[slot].id, m_slots[slot].count, slot);
        }
        const bool skill = m_slots[slot].id != 0 && m_slots[slot].kind == shortcut::kSkillSlot;
        m_icons[slot] = skill ? shortcut::SkillIcon(static_cast<int>(m_slots[slot].id), true) : nullptr;
    }
}

void UIShortCutWnd::UseSlot(int column, int row) {
    const int slot = row * kColumns + column;
    // The column needs its own test: column 9 of row 0 would otherwise pass as slot 9, the first
    // slot of the next row.
    if (column >= 0 && column < kColumns && slot >= 0 && slot < m_slotCount) {
        shortcut::UseSlot(m_slots[slot]);
    }
}

// The row button with b = 0 only shows the window. Otherwise it adds a row, and after the last one
// falls back to one row and hides the bar.
void UIShortCutWnd::ChangeRows(int mode, std::intptr_t b, std::intptr_t c) {
    if (mode == kRowButton) {
        if (m_rows > 0 && b == 0) {
            g_windowMgr.SetWindowShow(WID_SHORTCUTWND, 1);
            return;
        }
        if (++m_rows > m_maxRows) {
            m_rows = 1;
            g_windowMgr.SetWindowShow(WID_SHORTCUTWND, 0);
        }
    } else if (mode == kGripDrag) {
        // The change is counted in whole rows and cut towards zero. From two rows at height 66, a
        // drag to 105 gives 39 / 33 = 1 more row, a drag to 40 changes nothing, and a drag to 500
        // is held at m_maxRows.
        const int height = c < 0 ? kRowHeight : static_cast<int>(c);
        m_rows = std::clamp(m_rows + (height - m_h) / kRowHeight, 1, m_maxRows);
    } else {
        return;
    }
    if (m_rows * kRowHeight != m_h) {
        FitToRows();
    }
}

void UIShortCutWnd::FitToRows() {
    // The resize has to come first, as the grip is placed from the new m_h.
    Resize(m_w, m_rows * kRowHeight);
    if (m_grip != nullptr) {
        m_grip->Move(m_w - 15, m_h - 15);
    }
    Invalidate();
}

// A saved height below one row still shows one row.
void UIShortCutWnd::BindRect(UIWindowRect* rect) {
    if (rect == nullptr || !g_windowMgr.GetRectInfo().Holds(rect)) {
        return;
    }
    m_rect = rect;
    // An invalid rectangle is reset before its fields are read below, so the bar takes the values
    // left by the reset.
    if (!IsWindowRectValid("UIShortCutWnd", *rect, g_windowMgr.GetUIWidth(), g_windowMgr.GetUIHeight(),
                           g_windowMgr.GetRectInfo())) {
        g_windowMgr.ResetRectInfo(RECT_SHORTCUT);
    }
    m_rows = std::clamp(rect->h / kRowHeight, 1, m_maxRows);
    // A height of at least one row is kept as saved and not rounded: 80 shows two rows in a window
    // 80 pixels high.
    Resize(m_w, rect->h >= kRowHeight ? rect->h : m_rows * kRowHeight);
    if (m_grip != nullptr) {
        m_grip->Move(m_w - 15, m_h - 15);
    }
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
    Move(rect->x, rect->y);
}
