// The held item or skill: how a drag begins, where it is dropped and how it ends.
#include <string>

#include "locale/msg_str.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_requests.h"
#include "modes/replay/replay_mgr.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/ui_refining_wnd.h"

namespace {

using gamereq::ChatLine;
using gamereq::HasWindow;
using gamereq::kRefusalColor;

// Milliseconds after m_lastEquipTime during which DropHeld gives up an item dragged from the
// inventory.
constexpr DWORD kEquipInterval = 2000;
constexpr int kAmmoHeldMsg = 657;
constexpr int kNoInventoryMsg = 690;
constexpr int kBarItemMsg = 1696;
constexpr int kEquipOpenMsg = 189;
constexpr int kMailOpenMsg = 2736;
// Window message of the drop-count window: ask how many to drop, for purpose 0 (onto
// the ground).
constexpr int kAskDropCount = 13;
constexpr int kDropOnGround = 0;
constexpr int kNoWorldDropWnd = 296;
// The skill's picture lives under the item folder: "아이템\"
constexpr const char kSkillPictureFolder[] = "\xBE\xC6\xC0\xCC\xC5\xDB\\";

// These are the values DropHeld tests in m_drag.source; 0 stands for nothing held, so no source
// may use it.
enum DragSource : int {
    kFromInventory = 1,
    kFromEquipment = 2,
    kFromShortCut = 7,
    kFromName = 14,
    kFromQuickSlot = 16,
    kFromRefining = 28,
};

} // namespace

// Fills m_drag from an inventory record. The old drag is cleared before the index is tested, so a
// record with index 0 ends the earlier drag and starts none.
void CGameMode::BeginItemDrag(int source, const SItemRecord& record, int count, int slot) {
    g_windowMgr.SetWindowShow(WID_ITEMDROPCNTWND, 0);
    ClearDrag();
    if (record.index == 0) {
        return;
    }
    m_drag.source = source;
    m_drag.id = record.index;
    m_drag.itemA = record.price;
    m_drag.itemB = record.salePrice;
    m_drag.count = count;
    m_drag.slot = slot;
    // The names do not line up here: m_drag.index takes the record's type, while the inventory
    // index went into m_drag.id, which is what the later inventory lookups use.
    m_drag.index = record.type;
    m_drag.itemC = record.refine;
    m_drag.identified = record.identified;
    m_drag.resourceName = g_gameState.GetItemSpriteName(record.itemIdText.c_str(), record.identified != 0);
    m_drag.name = record.itemIdText;
    m_drag.skillName.clear();
    for (int i = 0; i < SItemRecord::kCardSlots; ++i) {
        m_drag.cards[i] = record.cards[static_cast<std::size_t>(i)];
    }
    // Kind 0 marks an item and 1 a skill; DropHeld reads it to decide what a drop from a bar does.
    m_drag.kind = 0;
    m_drag.optionCount = record.optionCount;
    for (int i = 0; i < SItemRecord::kMaxOptions; ++i) {
        const SItemOption& option = record.options[static_cast<std::size_t>(i)];
        // Packs the option id into the low 16 bits and its value into the high 16: id 5 with value
        // 3 gives 0x00030005. The id goes through an unsigned 16-bit type first, since sign
        // extension of a negative id would overwrite the value's half.
        m_drag.options[i].value = static_cast<std::int32_t>(static_cast<std::uint16_t>(option.id) |
                                                            (static_cast<std::uint32_t>(option.value) << 16));
        m_drag.options[i].param = option.param;
    }
}

// The skill counterpart of BeginItemDrag. A null idName is taken as an empty name, and there is no
// test for an empty skill, so id 0 is held like any other.
void CGameMode::BeginSkillDrag(int source, int skillId, const char* idName, int level, int slot) {
    g_windowMgr.SetWindowShow(WID_ITEMDROPCNTWND, 0);
    ClearDrag();
    const std::string name = idName != nullptr ? idName : "";
    m_drag.source = source;
    m_drag.id = skillId;
    m_drag.slot = slot;
    m_drag.identified = 0;
    m_drag.resourceName = kSkillPictureFolder + name;
    m_drag.name = name;
    m_drag.skillName = name;
    m_drag.level = level;
    m_drag.kind = 1;
    m_drag.optionCount = 0;
}

// Returns true when the held item is the ammunition in use and still in the inventory; the drag is
// then over and the caller must stop. On false nothing has been changed.
bool CGameMode::CancelHeldItem() {
    if (m_drag.id != g_gameState.m_ammoIndex || !g_gameState.HasInventoryIndex(m_drag.id)) {
        return false;
    }
    if (g_isReplayPlayback != 0) {
        // During playback MM_CANCEL_DRAG does nothing while this flag is set, so it has to be
        // cleared before the cancel below.
        m_keepDragInReplay = 0;
    }
    SendMsg(MM_CANCEL_DRAG, 0, 0, 0, 0);
    g_windowMgr.ShowMessageBox(MsgStr(kAmmoHeldMsg), 0, 0, 0, 0, "message", 280, 120, 0);
    return true;
}

// The ground takes a drop only while clicks are not blocked and none of these windows exists; one
// of them is enough to refuse it.
bool CGameMode::CanDropToWorld() const {
    return m_clickBlocked == 0 && !HasWindow(WID_EXCHANGEWND) && !HasWindow(WID_EQUIPWND) &&
           !HasWindow(WID_ITEMSTOREWND) && !HasWindow(WID_TSDEXCOMPOSEWND) && !HasWindow(WID_REFININGWND) &&
           !HasWindow(kNoWorldDropWnd);
}

// Handles the drag messages and reports through handled whether the number was one of them; the
// return value is 0 either way.
int CGameMode::SendDragMsg(int message, std::intptr_t a, std::intptr_t b, bool& handled) {
    handled = true;
    switch (message) {
    case MM_DROP_HELD: DropHeld(static_cast<int>(a), static_cast<int>(b)); return 0;
    case MM_CANCEL_DRAG:
        if (g_isReplayPlayback != 0 && m_keepDragInReplay != 0) {
            return 0;
        }
        // Only source, id and count are reset. Source 0 is what ends the drag for DropHeld; the
        // other fields keep old values until the next drag clears them.
        m_drag.source = 0;
        m_drag.id = 0;
        m_drag.count = 0;
        g_windowMgr.SetWindowShow(WID_ITEMDROPCNTWND, 0);
        return 0;
    case MM_HOLD_NAMED_ITEM: {
        const char* text = a != 0 ? reinterpret_cast<const char*>(a) : "";
        ClearDrag();
        // No inventory index is stored for an item held by name, only its name and picture.
        m_drag.source = kFromName;
        m_drag.name = text;
        m_drag.resourceName = g_gameState.GetItemSpriteName(text, true);
        return 0;
    }
    default: handled = false; return 0;
    }
}

// Settles a drop in a fixed order: checks that the item is still there, offers it to the windows,
// then handles bar, inventory and refining sources, and last tries the ground. The source is
// copied at the start because cancelling sets m_drag.source to 0 while later steps still test it.
void CGameMode::DropHeld(int x, int y) {
    const int source = m_drag.source;
    if (source == 0) {
        return;
    }
    if (source == kFromInventory) {
        const DWORD now = timeGetTime();
        // The signed difference keeps the test right when the millisecond clock wraps. With the
        // last equip at 10000, a drop at 11500 gives -500 and is given up, while one at 12000
        // gives 0 and goes on.
        if (!g_gameState.HasInventoryIndex(m_drag.id) ||
            static_cast<std::int32_t>(now - (m_lastEquipTime + kEquipInterval)) < 0) {
            m_drag.source = 0;
            return;
        }
    } else if (source == kFromEquipment && !g_gameState.IsEquippedIndex(m_drag.id)) {
        // The piece is no longer worn, so the drag ends without a message.
        m_drag.source = 0;
        return;
    }
    // Windows come before the ground: once one accepts the drop, nothing below may run, or the
    // item would be handled twice.
    if (g_windowMgr.DropAt(x, y, &m_drag)) {
        return;
    }
    if (source == kFromQuickSlot || source == kFromShortCut) {
        if (m_drag.kind == 1) {
            // Dropped outside the bar: the bar empties the slot, and a replay being recorded
            // keeps the drop so that playback empties it too.
            if (UIWindow* bar = g_windowMgr.GetWindow(source == kFromQuickSlot ? WID_QUIKSLOTWND : WID_SHORTCUTWND)) {
                bar->RecordReplayItemEvent(x, y, m_drag, -1);
                bar->OnDrop(x, y, &m_drag);
            }
        } else if (g_gameState.HasInventoryIndex(m_drag.id)) {
            // An item dropped off the bar stays in its slot, unlike a skill; the line appears only
            // if the item is still in the inventory.
            ChatLine(kBarItemMsg, kRefusalColor, 0, true);
        }
        SendMsg(MM_CANCEL_DRAG, 0, 0, 0, 0);
        return;
    }
    if (source == kFromInventory) {
        // Without the inventory window an inventory item cannot be dropped on the ground, whatever
        // else is open.
        if (!HasWindow(WID_ITEMWND)) {
            ChatLine(kNoInventoryMsg, kRefusalColor);
            SendMsg(MM_CANCEL_DRAG, 0, 0, 0, 0);
            return;
        }
        if (g_gameState.m_inventoryDropBlocked != 0) {
            m_drag.source = 0;
            return;
        }
    }
    if (source == kFromRefining) {
        // The refining window's item dropped outside every window leaves its slot.
        if (auto* refining = dynamic_cast<UIRefiningWnd*>(g_windowMgr.GetWindow(WID_REFININGWND))) {
            refining->Reset();
        }
        // There is no return here. While the refining window is open CanDropToWorld is false, so
        // control passes on to the refusal steps at the end.
        SendMsg(MM_CANCEL_DRAG, 0, 0, 0, 0);
    }
    if (CanDropToWorld()) {
        // Only items from the inventory can fall to the ground; a drag from another source just
        // ends here.
        if (source != kFromInventory) {
            SendMsg(MM_CANCEL_DRAG, 0, 0, 0, 0);
            g_windowMgr.EndDragWindow();
            return;
        }
        if (CancelHeldItem()) {
            return;
        }
        // A count of exactly 1 is dropped at once; any other count opens the window that asks how
        // many.
        if (m_drag.count == 1) {
            SendMsg(MM_DROP_ITEM, m_drag.id, 1, 0, 0);
        } else {
            // The count window is kept between uses: it is told its purpose every time,
            // or OK would complete whatever move it asked for last.
            g_windowMgr.SetWindowShow(WID_ITEMDROPCNTWND, 1);
            if (UIWindow* counter = g_windowMgr.GetWindow(WID_ITEMDROPCNTWND)) {
                counter->SendMsg(nullptr, kAskDropCount, kDropOnGround, 0, 0, 0);
            }
        }
        g_windowMgr.EndDragWindow();
        return;
    }
    SendMsg(MM_CANCEL_DRAG, 0, 0, 0, 0);
    // With this window open the refusal is silent, and EndDragWindow is not called either.
    if (HasWindow(kNoWorldDropWnd)) {
        return;
    }
    if (HasWindow(WID_EQUIPWND)) {
        ChatLine(kEquipOpenMsg, kRefusalColor, 0, true);
    }
    if (HasWindow(WID_TSDEXCOMPOSEWND)) {
        ChatLine(kMailOpenMsg, kRefusalColor, 0, true);
    }
    g_windowMgr.EndDragWindow();
}
