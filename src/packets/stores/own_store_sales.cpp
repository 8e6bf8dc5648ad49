// Own store sales: a trade with the player's vending or buying store lowers the own-store
// list, logs the trade and closes the store window when nothing is left.
#include <cstdint>

#include "packets/items/item_packet_support.h"
#include "packets/services/effect_notice_services.h"
#include "packets/stores/store_packet_support.h"
#include "packets/stores/store_packets.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

using namespace storepackets;

// Books each trade made with the player's own vending or buying store. Both kinds come in a short
// and a detailed packet, which feed one function per kind; the short forms pass Now32() as the
// time and 0 for the values they do not carry. That function copies the item from the own-store
// list, logs it, and only then lowers the list and updates the windows. The sale sound stays off
// until g_storeSaleSound is set to something other than 0.
int g_storeSaleSound = 0;

namespace {

constexpr int kMsgItemSold = 231;
constexpr int kMsgStoreEmpty = 311;
constexpr DWORD kSoldColour = 0x00FFFF64;
constexpr DWORD kEmptyColour = 0x0000FF00;
constexpr const char* kSaleSound = "effect\\ef_steal.wav";

// The log window (made when missing) gets the traded item, the other player and the time.
void LogTrade(int windowId, const SItemRecord& item, std::uint32_t otherId, std::uint32_t time) {
    if (UIWindow* log = g_windowMgr.MakeWindow(windowId)) {
        // The log receives a pointer to the caller's local record, which is valid only during the
        // trade being handled.
        log->SendMsg(nullptr, UIM_REFRESHITEMS, reinterpret_cast<std::intptr_t>(&item), otherId, time, 0);
    }
}

void CloseStoreWindow(UIWindow* store) { Send(store, UIM_COMMAND, CMD_CLOSE); }

void PlaySaleSound() {
    if (g_storeSaleSound != 0) {
        PlayNoticeSound(kSaleSound, 0.0f, 0.0f, 0.0f);
    }
}

} // namespace

void OnVendingItemSold(std::uint32_t time, std::int32_t index, std::int32_t amount, std::int32_t price,
                       std::uint32_t buyerId) {
    // The record is copied before the list is lowered, so the log and the sold line still have the
    // item's name when its last piece goes.
    SItemRecord item = g_gameState.GetMyShopItem(index);
    item.count = amount;
    item.index = index;
    item.price = price;
    LogTrade(WID_MERCHANTITEMLOGWND, item, buyerId, time);

    // The removal gets a copy of its own, so nothing it does to its argument can reach the item
    // that the next line names.
    SItemRecord sold = item;
    g_gameState.RemoveMyShopItemCount(sold);
    itempackets::AddMessageLine(kMsgItemSold, {item.GetDisplayName(), amount}, kSoldColour, 0, true);
    RefreshIfOpen(WID_MERCHANTITEMWND);

    UIWindow* store = g_windowMgr.GetWindow(WID_MERCHANTITEMMYSHOPWND);
    // The count is taken after the removal, so the sale of the last entry counts as empty. The
    // window is refreshed before it is told to close.
    if (g_gameState.GetMyShopCount() == 0) {
        itempackets::AddMessageLine(kMsgStoreEmpty, {}, kEmptyColour, 0);
        Send(store, UIM_REFRESHITEMS);
        CloseStoreWindow(store);
    } else {
        Send(store, UIM_REFRESHITEMS);
    }
    if (store != nullptr) {
        PlaySaleSound();
    }
}

void OnBuyingStoreItemBought(std::uint32_t time, std::int32_t itemId, std::int32_t amount, std::int32_t price,
                             std::uint32_t zellLeft, std::uint32_t sellerId) {
    SItemRecord item = g_gameState.FindMyShopItemById(itemId);
    // The id is set again so that the log names the right item even when the look-up finds no
    // entry for it.
    item.SetItemId(itemId);
    item.count = amount;
    item.price = price;
    LogTrade(WID_MERCHANTITEMLOGWND2, item, sellerId, time);

    SItemRecord bought = item;
    g_gameState.RemoveMyShopItemById(bought);
    RefreshIfOpen(WID_ITEMWND);

    UIWindow* store = g_windowMgr.GetWindow(WID_MERCHANTITEMMYSHOPWND2);
    // The log, the own-store list and the item window are up to date by now; without a store
    // window only its refresh, the sound and the closing are left out.
    if (store == nullptr) {
        return;
    }
    Send(store, kZellLimitMsg, zellLeft);
    Send(store, UIM_REFRESHITEMS);
    PlaySaleSound();
    if (g_gameState.GetMyShopCount() == 0) {
        CloseStoreWindow(store);
    }
}

void OnVendingSoldNotice(CGameMode&, CPacketReader& packet, int) {
    OnVendingItemSold(Now32(), packet.U16(2), packet.U16(4), 0, 0);
}

void OnVendingSoldDetail(CGameMode&, CPacketReader& packet, int) {
    // The buyer's id at 6 stands before the time at 10 in the packet, while the call takes the
    // time first and the buyer last.
    OnVendingItemSold(packet.U32(10), packet.U16(2), packet.U16(4), packet.I32(14), packet.U32(6));
}

void OnBuyingStoreBoughtNotice(CGameMode&, CPacketReader& packet, int) {
    OnBuyingStoreItemBought(Now32(), packet.I32(2), packet.I16(6), packet.I32(8), 0, 0);
}

void OnBuyingStoreBoughtDetail(CGameMode&, CPacketReader& packet, int) {
    OnBuyingStoreItemBought(packet.U32(20), packet.I32(2), packet.I16(6), packet.I32(8), packet.U32(12),
                            packet.U32(16));
}
