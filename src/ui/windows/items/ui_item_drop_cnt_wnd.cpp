/*
 * Asks how many of the held item to move and carries the move out. The game mode's drag record is
 * the shared state: Fill reads the proposed count and the name from it, and ApplyPurpose writes
 * the chosen count back before telling the target window. A caller shows the window and then sends
 * the purpose, which waits in m_state until OK. Confirm then takes the amount from the field, or
 * from the command during a replay, applies it, ends the drag and hides the window.
 */
#include "ui/windows/items/ui_item_drop_cnt_wnd.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/mode_mgr.h"
#include "foundation/msg_format.h"
#include "gamedata/item_record.h"
#include "locale/msg_str.h"
#include "modes/game/drag_record.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "state/game_state.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr int kEditX = 15;
constexpr int kEditY = 22;
constexpr int kEditWidth = 80;
constexpr int kEditHeight = 16;
constexpr int kEditBack = 232;
constexpr int kNameX = 15;
constexpr int kNameY = 6;
constexpr int kNameSideSpace = 30;
constexpr int kNameHeight = 15;
constexpr int kOkFromRight = 55;
constexpr int kOkFromBottom = 32;
// The chat window hears that the amount field lost the keyboard.
constexpr int kChatFocusBackMsg = 54;
constexpr int kLimitMsg = 1704;
constexpr COLORREF kLimitColour = 0x0000FF;
// The limited-stock purchase list's chat line is formatted into 200 bytes.
constexpr int kLimitLineBytes = 199;
// Compared with the drag record's source in ApplyPurpose. The values 10, 11, 13 and 21 repeat
// those of merchantwnd::DragKind and have to change with them.
constexpr int kFromInventory = 1;
constexpr int kFromStorage = 6;
constexpr int kFromCart = 9;
constexpr int kFromVendingSetup = 10;
constexpr int kFromVendingSource = 11;
constexpr int kFromVendingSelection = 13;
constexpr int kFromMail = 15;
constexpr int kFromBuyingSellList = 21;
constexpr int kFromBuyingSource = 22;

CGameMode* RunningGameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

void CancelDrag() { SendGameModeRequest(MM_CANCEL_DRAG); }

void SendDropItem(int windowId, int a) {
    // Does not make the target: if it is closed, no message goes out and the move does not happen.
    // The amount travels in the drag record, so the count must be set before this call.
    if (UIWindow* target = g_windowMgr.GetWindow(windowId)) {
        target->SendMsg(nullptr, UIItemDropCntWnd::UIM_DROPITEM, a, 0, 0, 0);
    }
}

void ShowLimitLine(int limit, bool cutToLine) {
    g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    std::string text = FormatMsgText(MsgStr(kLimitMsg), {limit});
    if (cutToLine) {
        // 199 bytes leave room for the end zero. The cut follows the formatting, so the number
        // inserted into the text counts towards the length.
        text = UIWindow::TruncateToBytes(text, kLimitLineBytes);
    }
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text.c_str()), kLimitColour, 0, 0);
}

int InventoryCount(std::int32_t index) { return g_gameState.GetInventoryItem(index).count; }

} // namespace

UIItemDropCntWnd::UIItemDropCntWnd() : UIFrameWnd(0) {}

UIItemDropCntWnd::~UIItemDropCntWnd() = default;

void UIItemDropCntWnd::OnCreate(int width, int height) {
    m_amountEdit = new UIEditCtrl();
    m_amountEdit->Create(kEditWidth, kEditHeight);
    m_amountEdit->Move(kEditX, kEditY);
    m_amountEdit->m_maxLength = kMaxDigits;
    m_amountEdit->SetBackColor(kEditBack, kEditBack, kEditBack);
    AddChild(m_amountEdit);
    m_itemNameText = new UIStaticText();
    m_itemNameText->Create(width - kNameSideSpace, kNameHeight);
    m_itemNameText->Move(kNameX, kNameY);
    AddChild(m_itemNameText);
    AddStateButton(*this, UIFile("btn_ok"), width - kOkFromRight, height - kOkFromBottom, CMD_OK);
    // Makes OK the window's default command, the same one the button sends.
    SetDefaultCommand(CMD_OK);
    m_state = 0;
    // Comes last because it writes to both controls made above.
    Fill();
}

void UIItemDropCntWnd::Fill() {
    if (m_amountEdit == nullptr) {
        return;
    }
    CGameMode* mode = RunningGameMode();
    // Stands in when no game mode runs, so the count can be read below without another test.
    const SDragInfo empty;
    const SDragInfo& drag = mode != nullptr ? mode->m_drag : empty;
    // Proposes the whole dragged count. Focus and selection together let the first typed digit
    // replace it.
    m_amountEdit->SetText(std::to_string(drag.count).c_str());
    g_windowMgr.SetFocus(m_amountEdit);
    m_amountEdit->SelectAll();
    // The held item's id text: for a drag out of the equipment the item worn in the slot.
    const std::string idText = mode != nullptr ? mode->GetHeldItemName() : std::string();
    std::string name;
    // Without an id the name stays empty, and setting it below wipes the name of the item asked
    // about before.
    if (!idText.empty()) {
        SItemRecord item;
        item.Clear();
        item.itemIdText = idText;
        // Brought to 0 or 1 before narrowing to 8 bits, where a nonzero value such as 256 would
        // become 0.
        item.identified = static_cast<std::uint8_t>(drag.identified != 0 ? 1 : 0);
        name = item.GetDisplayName();
    }
    m_itemNameText->SetText(name.c_str(), 0);
}

void UIItemDropCntWnd::SetShow(int show) {
    if (show != 0) {
        UIFrameWnd::SetShow(show);
        // Filled again at each showing, since the window outlives a single drag and would still
        // hold the previous item's count and name.
        Fill();
        Invalidate();
        g_windowMgr.UpdateSnapRect(this);
        return;
    }
    // Read before the base class hides the window, so the answer does not depend on what hiding
    // does to the focus. The chat window is told only if the amount field really had the keyboard.
    const bool hadFocus = m_amountEdit != nullptr && g_windowMgr.GetFocus() == m_amountEdit;
    UIFrameWnd::SetShow(show);
    if (hadFocus) {
        if (UIWindow* chat = g_windowMgr.GetWindow(WID_NEWCHATWND)) {
            chat->SendMsg(this, kChatFocusBackMsg, 0, 0, 0, 0);
        }
    }
    // Undoes the UpdateSnapRect of the show branch, so a hidden prompt leaves no rectangle for
    // other windows to snap to.
    g_windowMgr.RemoveSnapRect(this);
}

void UIItemDropCntWnd::OnDraw() { DrawSysBox(0, 0, 0, 0); }

int UIItemDropCntWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                              std::intptr_t d) {
    switch (message) {
    case UIM_SETPURPOSE:
        m_state = static_cast<int>(a);
        // Purpose 20 brings its own amount in b, replacing the dragged count. It has to arrive
        // after the window is shown, because Fill would overwrite the text.
        if (a == 20 && m_amountEdit != nullptr) {
            m_amountEdit->SetText(std::to_string(static_cast<int>(b)).c_str());
        }
        return 0;
    case UIM_SETITEMNAME:
        // The name's address comes in b, not in a; 0 leaves the present name alone.
        if (b != 0 && m_itemNameText != nullptr) {
            m_itemNameText->SetText(reinterpret_cast<const char*>(b), 0);
            Invalidate();
        }
        return 0;
    case UIM_COMMAND:
        if (a == CMD_OK) {
            // The three extra arguments matter only in a replay, where they hold the mark, the
            // amount and the purpose.
            Confirm(b, c, d);
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

void UIItemDropCntWnd::Confirm(std::intptr_t b, std::intptr_t c, std::intptr_t d) {
    // An empty field leaves the prompt open and the drag alive, so the user can still type an
    // amount.
    if (m_amountEdit == nullptr || m_amountEdit->GetText().empty()) {
        return;
    }
    // A text that does not start with a number gives 0, which the purposes treat as an amount
    // below 1.
    int amount = std::atoi(m_amountEdit->GetText().c_str());
    int purpose = m_state;
    CGameMode* mode = RunningGameMode();
    if (IsReplayRecording()) {
        // Stored in the order in which the playback branch below reads them back: mark, amount,
        // purpose.
        RecordReplayCommand(CMD_OK, kReplayMark, amount, purpose);
    }
    // The mark tells a recorded command from a plain OK. The recorded amount and purpose replace
    // the field and m_state, which need not match the recording.
    if (IsReplayPlayingBack() && b == kReplayMark) {
        amount = static_cast<int>(c);
        purpose = static_cast<int>(d);
        if (mode != nullptr) {
            mode->m_keepDragInReplay = 0;
        }
    }
    if (mode != nullptr) {
        // The record is passed by reference, so the count written there is the one the target
        // finds.
        ApplyPurpose(purpose, amount, mode->m_drag);
    }
    // Must follow ApplyPurpose, because the target needs the record still filled. It also ends the
    // drag for the purposes that return without a move, and the prompt closes in those cases too.
    CancelDrag();
    g_windowMgr.SetWindowShow(WID_ITEMDROPCNTWND, 0);
}

// The move by purpose. "Cancel first" ends the drag before the target is told: the
// cleared record then holds no item, and the target moves nothing.
void UIItemDropCntWnd::ApplyPurpose(int purpose, int n, SDragInfo& drag) {
    // Copied before anything can cancel the drag, since drag refers to the live record and its
    // fields change when that is cleared. The lookups below still need the old id, name and count.
    const int k = drag.source;
    const std::int32_t i = drag.id;
    const std::string t = drag.name;
    const int dragged = drag.count;
    // Only an upper bound: 50 typed with 12 available gives 12, while 0 or less passes unchanged.
    // Callers deal with amounts below 1 themselves.
    auto limit = [&drag, n](int available) { drag.count = std::min(n, available); };
    // Purposes 9 to 11, 17 and 18: one source kind, a count from one list, at least 1.
    auto fromSource = [&](int kind, int available, int windowId) {
        // A mismatch sends nothing; the drag is then ended by Confirm.
        if (k != kind || available == 0) {
            return;
        }
        // Raised to 1 first and cut afterwards: with 5 available, 0 becomes 1 and 9 becomes 5.
        drag.count = std::min(std::max(n, 1), available);
        SendDropItem(windowId, 0);
    };
    // Purposes 2 to 4, 15, 16 and 22: nothing held refuses; an amount below 1 cancels first.
    auto fromList = [&](int available, int windowId, int a) {
        if (available == 0) {
            CancelDrag();
            return;
        }
        // No return here, unlike above: the target is still told, but finds a cleared record.
        if (n < 1) {
            CancelDrag();
        }
        limit(available);
        SendDropItem(windowId, a);
    };
    switch (purpose) {
    case 0:
        // An amount above the dragged count is refused, not cut down: with 10 dragged, 10 goes
        // through and 11 cancels.
        if (n >= 1 && n <= dragged) {
            SendGameModeRequest(MM_DROP_HELD_COUNT, n);
        } else {
            CancelDrag();
        }
        break;
    case 1:
    case 21:
        if (n < 1) {
            CancelDrag();
            break;
        }
        drag.count = std::min(n, kPurchaseLimit);
        // Also true when exactly the limit was typed. The line is only a notice, and the capped
        // count still goes to the purchase window.
        if (drag.count == kPurchaseLimit) {
            ShowLimitLine(kPurchaseLimit, purpose == 21);
        }
        SendDropItem(purpose == 1 ? WID_ITEMPURCHASEWND : WID_PARAITEMPURCHASEWND, purpose == 1 ? 0 : n);
        break;
    case 2: fromList(g_gameState.GetShopOfferItemCount(i), WID_ITEMSELLWND, 0); break;
    case 16: fromList(g_gameState.GetShopOfferItemCount(i), WID_ITEMSELLWND2, 0); break;
    // Purposes 3 and 4 reach the same shop window, told apart by the last argument: 0 for an item
    // from the purchase list, 1 for one from the sell list. Purchases are looked up by id text,
    // sell entries by index.
    case 3: fromList(g_gameState.GetPurchaseItemCount(t), WID_ITEMSHOPWND, 0); break;
    case 4: fromList(g_gameState.GetSellItemCount(i), WID_ITEMSHOPWND, 1); break;
    case 15: fromList(g_gameState.GetSellItemCount(i), WID_ITEMSHOPWND2, 1); break;
    case 22: fromList(g_gameState.GetPurchaseItemCount(t), WID_PARAITEMSHOPWND, 0); break;
    case 5:
    case 13: {
        // The index may have left the inventory while the prompt was open; without an entry there
        // is no count to cut to, so the drag ends.
        if (!g_gameState.HasInventoryIndex(i)) {
            CancelDrag();
            break;
        }
        const int available = InventoryCount(i);
        if (n < 1) {
            CancelDrag();
        }
        // With a count of 0 the record keeps the dragged count, and the target is told all the
        // same.
        if (available != 0) {
            limit(available);
        }
        SendDropItem(purpose == 5 ? WID_EXCHANGEWND : WID_TSDEXCOMPOSEWND, 0);
        break;
    }
    case 6: {
        if (n < 1) {
            CancelDrag();
        }
        int available = 0;
        if (k == kFromStorage) {
            available = g_gameState.GetStorageItemCount(i);
        } else if (k == kFromCart) {
            // While the shop set-up window exists, nothing may move out of the cart; the prompt
            // just closes.
            if (g_windowMgr.GetWindow(WID_MERCHANTSHOPMAKEWND) != nullptr) {
                break;
            }
            available = g_gameState.GetCartItemCount(i);
        } else if (k == kFromMail) {
            // Mail has no list to ask here, so the count noted at the start is the bound. The copy
            // still holds it if the drag was cancelled above.
            available = dragged;
        }
        if (available != 0) {
            limit(available);
        }
        SendDropItem(WID_ITEMWND, 0);
        break;
    }
    case 7: {
        // Stays 0 for a source other than cart or inventory, and then nothing is sent. An amount
        // below 1 is raised to 1 here and does not cancel.
        int available = 0;
        if (k == kFromCart) {
            available = g_gameState.GetCartItemCount(i);
        } else if (k == kFromInventory && g_gameState.HasInventoryIndex(i)) {
            available = InventoryCount(i);
        }
        if (available != 0) {
            drag.count = std::min(std::max(n, 1), available);
            SendDropItem(WID_ITEMSTOREWND, 0);
        }
        break;
    }
    case 8: {
        int available = 0;
        if (k == kFromInventory) {
            // Only inventory and storage feed the cart window; another source leaves 0 and sends
            // nothing.
            available = InventoryCount(i);
        } else if (k == kFromStorage) {
            available = g_gameState.GetStorageItemCount(i);
        }
        if (available != 0) {
            drag.count = std::min(std::max(n, 1), available);
            SendDropItem(WID_MERCHANTITEMWND, 0);
        }
        break;
    }
    case 9: fromSource(kFromVendingSource, g_gameState.GetCartMirrorItemCount(i), WID_MERCHANTSHOPMAKEWND); break;
    case 10: fromSource(kFromVendingSetup, g_gameState.GetMyVendingItemCount(i), WID_MERCHANTMIRRORITEMWND); break;
    case 11:
        // Looked up by id text, where the neighbouring purposes use the item's index.
        fromSource(kFromVendingSelection, g_gameState.GetVendingPurchaseCountByText(t), WID_MERCHANTITEMSHOPWND);
        break;
    case 17: fromSource(kFromBuyingSource, g_gameState.GetCartMirrorItemCount(i), WID_MERCHANTITEMPURCHASEWND2); break;
    case 18:
        fromSource(kFromBuyingSellList, g_gameState.GetVendingPurchaseItemCount(i), WID_MERCHANTMIRRORITEMWND3);
        break;
    case 12:
        if (n < 1) {
            CancelDrag();
        }
        // No list bounds this amount, so it goes on as typed.
        drag.count = n;
        SendDropItem(WID_MERCHANTITEMPURCHASEWND, 0);
        break;
    case 19:
        if (n < 1) {
            CancelDrag();
            break;
        }
        drag.count = std::min(n, kPurchaseLimit);
        // Here the limit refuses: a count that reaches kCashShopLimit shows the line and moves
        // nothing, whereas purposes 1 and 21 cap the count and go on.
        if (drag.count < kCashShopLimit) {
            SendDropItem(WID_NCASHWND, 0);
        } else {
            ShowLimitLine(kCashShopLimit, false);
        }
        break;
    case 20: {
        const int available = g_gameState.GetPurchaseItemCount(t);
        // With an entry in the purchase list 0 is a valid answer and goes on as the count; 5 typed
        // with 3 listed gives 3. Without an entry an amount below 1 cancels, and a larger one
        // leaves the dragged count in the record.
        if (available > 0) {
            limit(available);
        } else if (n < 1) {
            CancelDrag();
            break;
        }
        SendDropItem(WID_NCASHWND, 0);
        break;
    }
    default: break;
    }
}
