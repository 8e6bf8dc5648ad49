// The inventory's mouse: drags and item links on a press, use and equip on a double click,
// the name balloon on hover, and the Alt, Ctrl and plain right clicks.
#include <string>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/controls/ui_item_tag_ctrl.h"
#include "ui/controls/ui_static_item.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/items/ui_item_wnd.h"

namespace {

// Both balloon texts start with the item's name and end with its count; the options text has the
// number of options between them.
constexpr int kCountMsg = 183;
constexpr int kCountOptionsMsg = 2551;
constexpr int kUseCashItemMsg = 1226;
constexpr int kNoMagnifierMsg = 2735;
// COLORREF stores blue, green and red from the high byte down, so 0x0000FF is pure red.
constexpr COLORREF kNoMagnifierColour = 0x0000FF;
// The two items that identify.
constexpr int kMagnifierId = 611;
constexpr int kMagnifierId2 = 12325;
constexpr int kCashItemType = 18;
constexpr int kCardType = 6;
constexpr int kEquipTab = 1;
// The refining window takes an inventory item on this message (a = inventory index).
constexpr int kRefineTakeItemMsg = 23;
// Window kind of the edit controls.
constexpr int kEditKind = 2;
// Drag source code given to BeginItemDrag; drop targets compare it with the drag's source to
// recognise an inventory item.
constexpr int kFromInventory = 1;

// The high bit of GetAsyncKeyState means the key is down now. The mask drops the low bit, which
// may be set by an earlier press.
bool KeyHeld(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

bool HasWindow(int id) { return g_windowMgr.GetWindow(id) != nullptr; }

// Null when no game mode is current, so callers must test the result before starting a drag or a
// move.
CGameMode* RunningGameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

bool IsAmmunitionType(int type) { return type == 10 || type == 16 || type == 17 || type == 19; }

// Types 3, 6, 7, 10 and 16 to 19 fall outside this test; UseOrEquip handles some of them in
// branches of their own.
bool IsWearableType(int type) { return type == 4 || type == 5 || type == 8 || type == 9 || (type >= 11 && type <= 15); }

int MagnifierCount() {
    return g_gameState.FindInventoryItemById(kMagnifierId, false).count +
           g_gameState.FindInventoryItemById(kMagnifierId2, false).count;
}

} // namespace

// Finds the cell by arithmetic and returns a copy of its record. Callers read index 0 as no item.
SItemRecord UIItemWnd::ItemUnder(int x, int y) const {
    const bool inside = x >= kGridLeft && x < m_w - 20 && y > kGridTop - 1 && y < kCell * m_rowCount + kGridTop;
    // This test must come before the division below. Integer division truncates toward zero, so a
    // point just left of or above the grid would otherwise count as column or row 0.
    if (!inside) {
        return GetItemAt(-1);
    }
    // Cells count row by row: with 7 columns, the third cell of the second row is 2 + 1 * 7 = 9.
    // FindCell turns that number into the position GetItemAt expects.
    return GetItemAt(FindCell((x - kGridLeft) / kCell + ((y - kGridTop) / kCell) * m_columnCount));
}

void UIItemWnd::OnLBtnDown(int x, int y) {
    if (y < kTitleHeight) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
    // During replay playback a press starts no drag and inserts no link.
    if (IsReplayPlayingBack()) {
        return;
    }
    SItemRecord item = ItemUnder(x, y);
    CGameMode* mode = RunningGameMode();
    if (item.index == 0 || item.dragLocked != 0 || mode == nullptr) {
        return;
    }
    // The drag takes its data from the game state's current record, so the count passed on is the
    // carried one and not the listed copy's.
    item.AssignCore(g_gameState.GetInventoryItem(item.index));
    mode->BeginItemDrag(kFromInventory, item, item.count, -1);
    UIWindow* focus = g_windowMgr.GetFocus();
    // The link is an addition to the drag, which has already begun. An unidentified item is never
    // linked.
    if (KeyHeld(VK_SHIFT) && focus != nullptr && focus->GetWindowKind() == kEditKind && item.identified != 0) {
        InsertItemLinkIntoFocus(item);
    }
}

void UIItemWnd::OnLBtnDblClk(int x, int y) {
    if (y < kTitleHeight) {
        ToggleMinimize();
        return;
    }
    // Shift with a click links items, so a double click made with Shift held must not also use or
    // equip one.
    if (KeyHeld(VK_SHIFT)) {
        return;
    }
    const SItemRecord item = ItemUnder(x, y);
    if (item.index != 0) {
        UseOrEquip(item);
    }
}

// Picks the request by item type. A type that no branch names, such as 3 or 7, sends nothing.
void UIItemWnd::UseOrEquip(const SItemRecord& item) {
    const int type = item.type;
    const bool swapAdd = KeyHeld(VK_CONTROL) && g_swapPanelOpen != 0;
    if (type == 0 || type == 1 || type == 2) {
        SendGameModeRequest(MM_USE_ITEM, item.index);
    } else if (type == kCardType) {
        SendGameModeRequest(MM_REQ_CARD_TARGETS, item.index);
    } else if (IsAmmunitionType(type)) {
        // Ammunition already worn is left alone, since a second request would have nothing to
        // change.
        if (item.wearLocation == 0) {
            SendGameModeRequest(swapAdd ? MM_SWAP_SET_ADD : MM_EQUIP_PLAIN, item.index, item.location);
        }
    } else if (type == kCashItemType) {
        if (!g_gameState.MayUseCashItems()) {
            return;
        }
        const std::string text = FormatMsgText(MsgStr(kUseCashItemMsg), {item.GetDisplayName()});
        // The request goes out only on CMD_YES; any other answer leaves the item unused.
        if (g_windowMgr.ShowMessageBox(text.c_str(), 2, 0, 0, 0, "message", 280, 120, 0) == CMD_YES) {
            SendGameModeRequest(MM_USE_ITEM, item.index);
        }
    } else if (IsWearableType(type)) {
        EquipWearable(item);
    }
}

// Equipment: identified only; an item without a location or already worn only when it is
// a pet accessory.
void UIItemWnd::EquipWearable(const SItemRecord& item) {
    if (item.identified == 0) {
        return;
    }
    if ((item.location == 0 || item.wearLocation != 0) && !g_gameState.IsPetAccessory(item.GetItemId())) {
        return;
    }
    // The order sets the priority: Ctrl with the swap panel open wins, then an open refining
    // window takes the item, and only without either is it worn.
    if (KeyHeld(VK_CONTROL) && g_swapPanelOpen != 0) {
        SendGameModeRequest(MM_SWAP_SET_ADD, item.index, item.location);
    } else if (UIWindow* refining = g_windowMgr.GetWindow(WID_REFININGWND)) {
        refining->SendMsg(this, kRefineTakeItemMsg, item.index, 0, 0, 0);
    } else {
        SendGameModeRequest(MM_EQUIP_ITEM, item.index, item.location);
    }
}

void UIItemWnd::OnMouseHover(int x, int y) {
    const SItemRecord item = ItemUnder(x, y);
    CMode* mode = g_modeMgr.GetCurMode();
    if (item.index == 0 || mode == nullptr) {
        return;
    }
    const std::string name = item.GetDisplayName();
    const std::string text = item.identified != 0 && item.optionCount > 0
                                 ? FormatMsgText(MsgStr(kCountOptionsMsg), {name, item.optionCount, item.count})
                                 : FormatMsgText(MsgStr(kCountMsg), {name, item.count});
    // Rounding down to the cell keeps the balloon still while the mouse moves inside one cell. The
    // y leaves out kGridTop, so the balloon's point lies kGridTop - 1 pixels above the cell's top
    // edge.
    int screenX = kGridLeft + kCell * ((x - kGridLeft) / kCell);
    int screenY = kCell * ((y - kGridTop) / kCell) + 1;
    GetGlobalCoor(screenX, screenY);
    mode->ShowBalloonText(text.c_str(), screenX, screenY, CGameState::GetItemNameColor(item), 0);
}

void UIItemWnd::OnRBtnDown(int x, int y) {
    const SItemRecord item = ItemUnder(x, y);
    if (item.index == 0) {
        return;
    }
    // Alt is tested first, so Alt and Ctrl together move the item.
    if (KeyHeld(VK_MENU)) {
        MoveToOpenWindow(item);
    } else if (KeyHeld(VK_CONTROL)) {
        AskIdentify(item);
    } else {
        ShowItemInformation(item);
    }
}

// Alt + right click: the whole stack to the open storage, trade or cart window, while the
// game mode is ready for a move (it is ready again when the server answers).
void UIItemWnd::MoveToOpenWindow(SItemRecord item) {
    CGameMode* mode = RunningGameMode();
    if (mode == nullptr || HasWindow(WID_SAYDIALOGWND) || HasWindow(WID_CHOOSEWND)) {
        return;
    }
    item.AssignCore(g_gameState.GetInventoryItem(item.index));
    mode->BeginItemDrag(kFromInventory, item, item.count, -1);
    // The drag begun above is ended at once; when CancelHeldItem returns true, no move request
    // follows.
    if (mode->CancelHeldItem()) {
        return;
    }
    // The first open window in this order gets the stack, so storage wins over trade and trade
    // over the cart. Zero means none is open.
    int request = 0;
    if (HasWindow(WID_ITEMSTOREWND)) {
        request = MM_STORE_PUT;
    } else if (HasWindow(WID_EXCHANGEWND)) {
        request = MM_EXCHANGE_ADD;
    } else if (HasWindow(WID_MERCHANTITEMWND)) {
        request = MM_CART_PUT;
    }
    if (request != 0 && mode->m_itemMoveReady != 0) {
        // Clearing the flag before sending stops a second click from sending another move until
        // the flag is set again.
        mode->m_itemMoveReady = 0;
        SendGameModeRequest(request, item.index, item.count);
    }
}

// Ctrl + right click: without a magnifier the chat says so; on the equipment tab an
// unidentified item is still offered to the server, which decides.
void UIItemWnd::AskIdentify(const SItemRecord& item) {
    // Pet eggs leave before the magnifier check, so they don't cause the chat line either.
    if (CGameState::IsPetEggItem(item.GetItemId())) {
        return;
    }
    if (MagnifierCount() <= 0) {
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(kNoMagnifierMsg)),
                            kNoMagnifierColour, 0, 0);
    }
    if (m_tab == kEquipTab && item.identified == 0) {
        // The negative mode leaves out the mode byte, so the packet carries just its id and the
        // index.
        SendIndexPacket(kIdentifyPacket, item.index, -1);
    }
}
