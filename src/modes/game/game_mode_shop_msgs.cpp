// The game-mode messages of the NPC shops, the trade, the storage and the cart, and of
// the players' own shops (vending shops that sell and buying stores that buy).
#include <cstdlib>
#include <string>

#include "locale/client_info.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_requests.h"
#include "modes/replay/replay_mgr.h"
#include "packets/services/storage_window_state.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/ui_merchant_shop_make_wnd.h"

namespace {

using gamereq::ChatLine;
using gamereq::HasWindow;
using gamereq::kRefusalColor;
using gamereq::Request;
using gamereq::SendFixed;
using gamereq::SendList;

// Milliseconds that must pass between two visits to players' shops; vending shops and buying
// stores share the one timer.
constexpr DWORD kShopVisitInterval = 1000;
constexpr int kTradeOfferOpenMsg = 72;
constexpr int kAlreadyInTradeMsg = 51;
constexpr int kTradeFullMsg = 297;
constexpr std::size_t kShopTitleField = 80;
constexpr int kNoFrenzyService = 6;

// The windows MM_CLOSE_SHOP_WINDOWS deletes, in this order.
constexpr int kShopWindows[] = {43, 44, 12, 177, 178, 179};

// A list request with its length still open at offset 2.
CByteWriter ListRequest(std::uint16_t id) {
    // The zero word holds bytes 2 and 3, which SendList later fills with the length. Requests made
    // here must therefore go through SendList, not SendFixed.
    CByteWriter w = Request(id);
    w.U16(0);
    return w;
}

// The request of an index and a count; `alternate` picks the id used while the
// alternate storage is open.
void SendMove(std::uint16_t id, std::uint16_t alternate, std::intptr_t index, std::intptr_t count) {
    // Moves that do not depend on the storage in use pass the same id twice, as the two between
    // inventory and cart do.
    CByteWriter w = Request(g_isGuildStorage != 0 ? alternate : id);
    w.U16(static_cast<std::uint16_t>(index));
    w.U32(static_cast<std::uint32_t>(count));
    SendFixed(w);
}

void SendIdOnly(std::uint16_t id) { SendFixed(Request(id)); }

void SendAccount(std::uint16_t id, std::uint32_t account) {
    CByteWriter w = Request(id);
    w.U32(account);
    SendFixed(w);
}

void DeleteWindows(std::initializer_list<int> ids) {
    for (const int id : ids) {
        g_windowMgr.DeleteWindow(id);
    }
}

// The own shop title keeps the title of every shop opened, except during playback.
// The cell the set-up window of the id was given in cell mode (0, 0 without one).
void WriteShopCell(CByteWriter& w, int setupWindow) {
    const auto* setup = dynamic_cast<const UIMerchantShopMakeWnd*>(g_windowMgr.GetWindow(setupWindow));
    // A missing window, a window of another type and a set-up without a cell all end as 0, 0, so
    // the four bytes are written in each case.
    const bool hasCell = setup != nullptr && setup->HasCell();
    w.U16(static_cast<std::uint16_t>(hasCell ? setup->GetCellX() : 0));
    w.U16(static_cast<std::uint16_t>(hasCell ? setup->GetCellY() : 0));
}

void KeepShopTitle(const char* title) {
    if (g_isReplayPlayback == 0) {
        g_gameState.m_myShopTitle = title != nullptr ? title : "";
    }
}

// The own shop's entries with an inventory index; `itemIds` writes {item id, count,
// price}, else {index, count, price}. The space of entries without an index stays zero.
void WriteMyShopEntries(CByteWriter& w, bool itemIds, std::size_t length) {
    const int n = g_gameState.GetMyVendingCount();
    for (int i = 0; i < n; ++i) {
        const SItemRecord item = g_gameState.GetMyVendingItemAt(i);
        // Index 0 marks an entry without an inventory item. It is left out here, although the
        // caller's length still counts it.
        if (item.index == 0) {
            continue;
        }
        if (itemIds) {
            w.U32(static_cast<std::uint32_t>(item.GetItemId()));
        } else {
            w.U16(static_cast<std::uint16_t>(item.index));
        }
        w.U16(static_cast<std::uint16_t>(item.count));
        w.U32(static_cast<std::uint32_t>(item.price));
    }
    // The length was worked out from the full count, so skipped entries become zeros at the end.
    // With three entries in the first vending form, one of them without an index, the length is 85
    // + 3 * 8 = 109 and the last 8 bytes are zero.
    w.Data().resize(length, '\0');
}

} // namespace

// Turns a message into a request or a window change. Short requests are built in their case and
// longer ones in the methods below. `a`, `b` and `c` change meaning with the message, and some
// carry a text pointer that must stay valid during the call.
int CGameMode::SendShopMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, bool& handled) {
    handled = true;
    switch (message) {
    case MM_BUY_ITEMS: BuyOrSell(true); return 0;
    case MM_SELL_ITEMS: BuyOrSell(false); return 0;
    case MM_NPC_SELL:
    case MM_NPC_BUY:
        // While input is locked the choice is dropped, yet the message still counts as handled.
        if (m_inputLocked == 0) {
            CByteWriter w = Request(0xC5);
            w.U32(static_cast<std::uint32_t>(a));
            w.U8(message == MM_NPC_SELL ? 1 : 0);
            SendFixed(w);
        }
        return 0;
    case MM_REQ_EXCHANGE: RequestExchange(static_cast<int>(a)); return 0;
    case MM_EXCHANGE_REPLY: {
        // The game windows are closed and the shop lists emptied before the answer goes out,
        // whatever the answer is.
        SendMsg(MM_CLOSE_GAME_WINDOWS, 0, 0, 0, 0);
        g_gameState.ClearShopLists();
        CByteWriter w = Request(0xE6);
        w.U8(static_cast<std::uint8_t>(a));
        SendFixed(w);
        return 0;
    }
    case MM_EXCHANGE_ADD: AddToExchange(static_cast<std::int32_t>(a), static_cast<std::int32_t>(b)); return 0;
    case MM_EXCHANGE_LOCK: SendIdOnly(0xEB); return 0;
    case MM_EXCHANGE_CANCEL: SendIdOnly(0xED); return 0;
    case MM_EXCHANGE_COMMIT: SendIdOnly(0xEF); return 0;
    case MM_STORE_PUT:
        // The item is marked busy before its move is requested; the storage and cart cases below
        // keep the same order.
        g_gameState.MarkInventoryItemBusy(static_cast<std::int32_t>(a));
        SendMove(0x364, 0x9E1, a, b);
        return 0;
    case MM_STORE_TAKE:
        g_gameState.MarkStorageItemBusy(static_cast<std::int32_t>(a));
        SendMove(0x365, 0x9E2, a, b);
        return 0;
    case MM_STORE_CLOSE: SendIdOnly(g_isGuildStorage != 0 ? 0x9BE : 0xF7); return 0;
    case MM_CART_PUT:
    case MM_CART_TAKE:
    case MM_STORE_TO_CART:
    case MM_CART_TO_STORE: {
        // A blocking window stops all four cart moves before an item is marked, so no item stays
        // busy without a request.
        if (IsBlockingWindowOpen()) {
            return 0;
        }
        const auto index = static_cast<std::int32_t>(a);
        if (message == MM_CART_PUT) {
            g_gameState.MarkInventoryItemBusy(index);
            SendMove(0x126, 0x126, a, b);
        } else if (message == MM_CART_TAKE) {
            g_gameState.MarkCartItemBusy(index);
            SendMove(0x127, 0x127, a, b);
        } else if (message == MM_STORE_TO_CART) {
            g_gameState.MarkStorageItemBusy(index);
            SendMove(0x128, 0x9E4, a, b);
        } else {
            g_gameState.MarkCartItemBusy(index);
            SendMove(0x129, 0x9E3, a, b);
        }
        return 0;
    }
    case MM_REMOVE_OPTION_A:
    case MM_REMOVE_OPTION_B:
    case MM_REMOVE_OPTION_C: SendIdOnly(0x12A); return 0;
    case MM_CLOSE_VENDING: SendIdOnly(0x12E); return 0;
    case MM_OPEN_VENDING: OpenVending(reinterpret_cast<const char*>(a), b == 1, false); return 0;
    case MM_VENDING_BUY:
        SendVendingTrade(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), false);
        return 0;
    case MM_VISIT_VENDING_SHOP: VisitShop(static_cast<std::uint32_t>(a), false); return 0;
    case MM_CHANGE_CART:
        // A value in `b` picks the longer request, which carries it in 32 bits and narrows `a` to
        // 8 bits; without it `a` goes alone in 16 bits.
        if (b != 0) {
            CByteWriter w = Request(0x980);
            w.U32(static_cast<std::uint32_t>(b));
            w.U8(static_cast<std::uint8_t>(a));
            SendFixed(w);
        } else {
            CByteWriter w = Request(0x1AF);
            w.U16(static_cast<std::uint16_t>(a));
            SendFixed(w);
        }
        return 0;
    case MM_CLOSE_SHOP_WINDOWS:
        m_clickBlocked = 0;
        for (const int id : kShopWindows) {
            g_windowMgr.DeleteWindow(id);
        }
        return 0;
    case MM_CASH_BUY_ONE:
        // Only the first item of the selection is sent, with `a` as the last field. The lists are
        // emptied below even when nothing was sent.
        if (g_gameState.GetPurchaseCount() != 0 && m_inputLocked == 0) {
            const SItemRecord first = g_gameState.GetPurchaseItemAt(0);
            CByteWriter w = Request(0x288);
            w.U32(static_cast<std::uint32_t>(first.GetItemId()));
            w.U16(static_cast<std::uint16_t>(first.count));
            w.U32(static_cast<std::uint32_t>(a));
            SendFixed(w);
        }
        g_gameState.ClearShopLists();
        return 0;
    case MM_SPECIAL_BUY: SpecialBuy(); return 0;
    case MM_SPECIAL_SELL: {
        const int n = g_gameState.GetSellCount();
        CByteWriter w = ListRequest(0x7E4);
        w.U32(static_cast<std::uint32_t>(a));
        // The 1 stands for a sale with entries; MM_SPECIAL_SELL_NONE sends the same request with 0
        // here and no entries.
        w.U32(1);
        for (int i = 0; i < n; ++i) {
            const SItemRecord item = g_gameState.GetSellItemAt(i);
            w.U16(static_cast<std::uint16_t>(item.index));
            w.U16(static_cast<std::uint16_t>(item.count));
        }
        // Checked before the lists are emptied, so a selection that is too long stays for the
        // player to shorten. The head takes 12 bytes and an entry 4, so 509 entries still fit in
        // 2048.
        if (w.Size() > gamereq::kMaxListRequest) {
            return 0;
        }
        // An empty selection sends nothing from this case, but the lists are still emptied.
        if (n != 0) {
            SendList(w);
        }
        g_gameState.ClearShopLists();
        return 0;
    }
    case MM_SPECIAL_SELL_NONE: {
        CByteWriter w = ListRequest(0x7E4);
        w.U32(static_cast<std::uint32_t>(a));
        w.U32(0);
        SendList(w);
        g_gameState.ClearShopLists();
        return 0;
    }
    case MM_CLOSE_BUYING_STORE: SendIdOnly(0x815); return 0;
    case MM_OPEN_BUYING_STORE:
        OpenBuyingStore(reinterpret_cast<const char*>(a), b == 1, static_cast<std::uint32_t>(c), false);
        return 0;
    case MM_VISIT_BUYING_STORE: VisitShop(static_cast<std::uint32_t>(a), true); return 0;
    case MM_BUYING_STORE_SELL:
        SendVendingTrade(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), true);
        return 0;
    // This form has no closing variant, so `open` is fixed to true and `b` is not read.
    case MM_OPEN_VENDING2: OpenVending(reinterpret_cast<const char*>(a), true, true); return 0;
    case MM_OPEN_BUYING_STORE2:
        // The limit arrives in `b` here, while MM_OPEN_BUYING_STORE has it in `c` because its `b`
        // says whether to open.
        OpenBuyingStore(reinterpret_cast<const char*>(a), true, static_cast<std::uint32_t>(b), true);
        return 0;
    default: handled = false; return 0;
    }
}

void CGameMode::BuyOrSell(bool buy) {
    const int n = buy ? g_gameState.GetPurchaseCount() : g_gameState.GetSellCount();
    CByteWriter w = ListRequest(buy ? 0xC8 : 0xC9);
    for (int i = 0; i < n; ++i) {
        const SItemRecord item = buy ? g_gameState.GetPurchaseItemAt(i) : g_gameState.GetSellItemAt(i);
        // The two lists differ in layout as well as in id: a purchase names the item by its id
        // after the count, a sale names it by its inventory index before the count.
        if (buy) {
            w.U16(static_cast<std::uint16_t>(item.count));
            w.U32(static_cast<std::uint32_t>(item.GetItemId()));
        } else {
            w.U16(static_cast<std::uint16_t>(item.index));
            w.U16(static_cast<std::uint16_t>(item.count));
        }
    }
    // A purchase entry takes 6 bytes and a sale entry 4, so after the 4-byte head 340 purchases or
    // 511 sales fit.
    if (w.Size() > gamereq::kMaxListRequest) {
        return; // too long: the selection stays
    }
    // With nothing chosen or input locked no request goes out, but the lists are still emptied and
    // the windows closed.
    if (n != 0 && m_inputLocked == 0) {
        SendList(w);
    }
    g_gameState.ClearShopLists();
    DeleteWindows({WID_CHOOSESELLBUYWND, WID_ITEMSHOPWND, buy ? WID_ITEMPURCHASEWND : WID_ITEMSELLWND});
}

void CGameMode::RequestExchange(int actorId) {
    if (IsBlockingWindowOpen()) {
        return;
    }
    // Only service type 6 refuses a new trade with a chat line while an offer is open; other
    // services go on to close the game windows.
    if (g_clientInfo.ServiceType == kNoFrenzyService && HasWindow(WID_EXCHANGEACCEPTWND)) {
        ChatLine(kTradeOfferOpenMsg, kRefusalColor, 0, true);
        return;
    }
    SendMsg(MM_CLOSE_GAME_WINDOWS, 0, 0, 0, 0);
    g_gameState.ClearShopLists();
    const std::string name = GetActorName(actorId);
    // An actor without a known name gets no request. By now the windows are closed and the lists
    // emptied, and that is not undone.
    if (name.empty()) {
        return;
    }
    // The partner's name is kept here because the request carries only the actor's id.
    m_commandTexts[2] = name;
    SendAccount(0xE4, static_cast<std::uint32_t>(actorId));
}

void CGameMode::AddToExchange(std::int32_t index, std::int32_t amount) {
    if (g_gameState.IsInMyTradeSlots(index)) {
        ChatLine(kAlreadyInTradeMsg, kRefusalColor, 0, true);
        return;
    }
    // Index 0 passes even when the trade slots are full, since it takes none of them.
    if (g_gameState.IsMyTradeFull() && index != 0) {
        ChatLine(kTradeFullMsg, kRefusalColor, 0, true);
        return;
    }
    // One add may be under way at a time; a further one is dropped without a chat line. The flag
    // is set before the request goes out.
    if (m_exchangeAddPending != 0) {
        return;
    }
    m_exchangeAddPending = 1;
    CByteWriter w = Request(0xE8);
    w.U16(static_cast<std::uint16_t>(index));
    w.U32(static_cast<std::uint32_t>(amount));
    SendFixed(w);
    // The request is gone by now, so the amount is kept for later use and also written to a
    // running recording.
    m_exchangeAddAmount = amount;
    RecordExchangeAmountEvent(amount);
}

void CGameMode::OpenVending(const char* title, bool open, bool secondForm) {
    const int n = g_gameState.GetMyVendingCount();
    // The head is 2 + 2 + 80 + 1 = 85 bytes in the first form; the second has a 4-byte cell
    // instead of the flag, which makes 88. An entry adds 8. The total is checked first, so a list
    // that is too long changes neither the kept title nor the shop list.
    const std::size_t length = (secondForm ? 88u : 85u) + 8u * static_cast<std::size_t>(n);
    if (length > gamereq::kMaxListRequest) {
        return;
    }
    CByteWriter w = ListRequest(secondForm ? 0xA7F : 0x1B2);
    const char* shown = open ? title : "";
    gamereq::TextField(w, shown, kShopTitleField);
    if (secondForm) {
        // The cell the set-up window holds; 0 without one.
        WriteShopCell(w, WID_MERCHANTSHOPMAKEWND);
    } else {
        // The flag is 1 only for an opening with at least one entry, so an opening with an empty
        // list goes out like a closing.
        w.U8(open && n != 0 ? 1 : 0);
    }
    KeepShopTitle(shown);
    WriteMyShopEntries(w, false, length);
    SendList(w);
    // The first form empties the shop's list once the request is sent; the second keeps it.
    if (!secondForm) {
        g_gameState.ClearMyVendingList();
    }
}

void CGameMode::OpenBuyingStore(const char* title, bool open, std::uint32_t limit, bool secondForm) {
    const int n = g_gameState.GetMyVendingCount();
    // The head is 2 + 2 + 4 + 1 + 80 = 89 bytes in the first form and 2 + 2 + 4 + 4 + 80 + 4 = 96
    // in the second. An entry adds 10, because it names the item by a 32-bit id, so 195 entries
    // fit in either form.
    const std::size_t length = (secondForm ? 96u : 89u) + 10u * static_cast<std::size_t>(n);
    if (length > gamereq::kMaxListRequest) {
        return;
    }
    CByteWriter w = ListRequest(secondForm ? 0xA92 : 0x811);
    const char* shown = open ? title : "";
    w.U32(open ? limit : 0u);
    // The forms order their fields differently: the first puts the flag before the title, the
    // second a zero value before the title and the cell after it.
    if (secondForm) {
        w.U32(0);
        gamereq::TextField(w, shown, kShopTitleField);
        WriteShopCell(w, WID_MERCHANTSHOPMAKEWND2);
    } else {
        w.U8(open && n != 0 ? 1 : 0);
        gamereq::TextField(w, shown, kShopTitleField);
    }
    KeepShopTitle(shown);
    WriteMyShopEntries(w, true, length);
    // Unlike OpenVending, the list is kept after sending in both forms.
    SendList(w);
}

void CGameMode::VisitShop(std::uint32_t ownerId, bool buyingStore) {
    // The player's own shop is not visited.
    if (ownerId == static_cast<std::uint32_t>(g_gameState.m_accountId)) {
        return;
    }
    if (HasWindow(buyingStore ? WID_MERCHANTITEMSHOPWND2 : WID_MERCHANTITEMSHOPWND)) {
        return;
    }
    const DWORD now = timeGetTime();
    // The signed difference keeps the test right when the clock wraps. After a visit at 5000, a
    // click at 6000 gives 0 and is still refused, while 6001 passes. A refused click does not
    // restart the interval.
    if (static_cast<std::int32_t>(now - (m_lastShopOpenTime + kShopVisitInterval)) <= 0) {
        return;
    }
    m_lastShopOpenTime = now;
    SendAccount(buyingStore ? 0x817 : 0x130, ownerId);
}

void CGameMode::SendVendingTrade(std::uint32_t ownerId, std::uint32_t shopId, bool buyingStore) {
    // The selection has to be taken over first, because the count and the entries below are read
    // from what it keeps.
    g_gameState.KeepVendingSelection();
    const int n = g_gameState.GetVendingPurchaseCount();
    if (n == 0) {
        return;
    }
    CByteWriter w = ListRequest(buyingStore ? 0x819 : 0x801);
    w.U32(ownerId);
    w.U32(shopId);
    for (int i = 0; i < n; ++i) {
        const SItemRecord item = g_gameState.GetVendingPurchaseItemAt(i);
        // A buying store gets 8 bytes per entry, index, item id and count; a vending shop gets 4,
        // the count before the index.
        if (buyingStore) {
            w.U16(static_cast<std::uint16_t>(item.index));
            w.U32(static_cast<std::uint32_t>(item.GetItemId()));
            w.U16(static_cast<std::uint16_t>(item.count));
        } else {
            w.U16(static_cast<std::uint16_t>(item.count));
            w.U16(static_cast<std::uint16_t>(item.index));
        }
    }
    // The length limit is left to SendList, which sends nothing when the list is too long; the
    // kept selection is not emptied here in either case.
    SendList(w);
}

void CGameMode::SpecialBuy() {
    const int n = g_gameState.GetPurchaseCount();
    CByteWriter w = ListRequest(0x9D6);
    for (int i = 0; i < n; ++i) {
        const SItemRecord item = g_gameState.GetPurchaseItemAt(i);
        w.U32(static_cast<std::uint32_t>(item.GetItemId()));
        // The count goes out in 32 bits here, against 16 in BuyOrSell, so an entry takes 8 bytes
        // and 255 of them fit after the 4-byte head.
        w.U32(static_cast<std::uint32_t>(item.count));
    }
    // Returning here leaves both the selection and the windows as they are.
    if (w.Size() > gamereq::kMaxListRequest) {
        return;
    }
    if (n > 0) {
        if (m_inputLocked == 0) {
            SendList(w);
        }
        // After a purchase the purchase window is only hidden, even when locked input kept the
        // request back. An empty selection deletes it and closes the game windows as well.
        g_windowMgr.SetWindowShow(WID_PARAITEMPURCHASEWND, 0);
        g_windowMgr.DeleteWindow(WID_ITEMCOLLECTIONWND);
    } else {
        g_windowMgr.DeleteWindow(WID_PARAITEMPURCHASEWND);
        SendMsg(MM_CLOSE_GAME_WINDOWS, 0, 0, 0, 0);
    }
    g_gameState.ClearShopLists();
    g_windowMgr.DeleteWindow(WID_PARAITEMSHOPWND);
}
