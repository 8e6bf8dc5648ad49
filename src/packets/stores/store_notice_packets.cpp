// The player's own buying store (its refusal, contents, closing and sales) and the end of
// an exchange with another player.
#include "packets/stores/store_notice_packets.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "actors/game_actor.h"
#include "actors/game_object.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/replay/replay_mgr.h"
#include "packets/dispatch/server_message.h"
#include "packets/items/item_packet_support.h"
#include "packets/stores/store_packet_support.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/ui_merchant_shop_make_wnd.h"
#include "world/world.h"

using namespace storepackets;

namespace {

// Reports the server's answers about the buying store through chat lines or boxes and brings
// windows and lists into line with them. The set-up window and its list stay until the server
// either sends the store's contents or refuses with code 1 or 10; CloseSetup then drops both
// together. Accepted contents replace the own-shop list before the own-store window is made and
// refreshed. Sales to another player's store take the sold amount out of the inventory, and the
// exchange handlers work on the exchange window alone, apart from the trade state.
constexpr std::size_t kOwnItemsHeader = 12;
constexpr DWORD kSoldColour = 0x00FFFF64;
constexpr int kExchangeLockedSide0 = 51;
constexpr int kExchangeLockedSide1 = 52;

void ShowWarning(int messageId, std::initializer_list<MsgArg> args = {}) {
    itempackets::AddMessageLine(messageId, args, kWarningColour, 0, true);
}

void CloseSetup() {
    g_gameState.ClearMyVendingList();
    g_windowMgr.DeleteWindow(WID_MERCHANTSHOPMAKEWND2);
    g_windowMgr.DeleteWindow(WID_MERCHANTMIRRORITEMWND2);
}

// The weight the store's buying would go over by: the store's value in tenths plus the
// carried weight, less nine tenths of the maximum, in single precision.
int OverWeight(std::int32_t value) {
    // For a value of 50000, a carried weight of 6000 and a maximum of 10000 this is 5000 + 6000 -
    // 9000 = 2000. The division by 10 is in integers and drops the remainder, and the final cut
    // goes toward zero. A load below the limit gives a negative number.
    const float sum = static_cast<float>(static_cast<std::int64_t>(value / 10) + g_gameState.m_weight);
    const float allowed = static_cast<float>(g_gameState.m_maxWeight) * 0.9f;
    return static_cast<int>(std::trunc(sum - allowed));
}

} // namespace

void OnBuyingStoreOpenFail(CGameMode&, CPacketReader& packet, int) {
    // Codes 1 and 10 end the set-up. Codes 2 and 9 only inform the player and leave the set-up
    // window and its list in place.
    switch (packet.I16(2)) {
    case 1:
        ShowWarning(1741);
        CloseSetup();
        break;
    case 2: {
        // The field at offset 4 is read for this code alone; the excess weight worked out from it
        // fills the message.
        const std::string text = FormatServerMessage(1742, {OverWeight(packet.I32(4))});
        g_windowMgr.ShowMessageBox(text.c_str(), 0, 1, 0, 0, "message", 280, 120, 0);
        break;
    }
    case 9: ShowWarning(1797); break;
    case 10:
        ShowWarning(3229);
        CloseSetup();
        break;
    default: break;
    }
}

void OnBuyingStoreOwnItems(CGameMode& mode, CPacketReader& packet, int) {
    // The list is not printed again while a replay is played back.
    if (g_isReplayPlayback == 0) {
        // GetWindow is used so that a missing set-up window is not made just to print from it.
        if (auto* setup = dynamic_cast<UIMerchantShopMakeWnd*>(g_windowMgr.GetWindow(WID_MERCHANTSHOPMAKEWND2))) {
            setup->PrintBuyList();
        }
    }
    // This has to follow PrintBuyList, because it deletes the window that setup points to and
    // clears the set-up list.
    CloseSetup();
    g_gameState.ClearMyShopList();
    ForEachEntry(packet, kOwnItemsHeader,
                 EntryCountByLength(packet, kOwnItemsHeader, GetItemEntrySize(EItemEntry::Buying)), EItemEntry::Buying,
                 [](const SItemRecord& item) { g_gameState.AddMyShopItem(item); });
    // The limit is the last field of the 12-byte header, at offset 8. The window is made only
    // after the own-shop list is full, so its refresh finds the new rows.
    MakeAndSend(WID_MERCHANTITEMMYSHOPWND2,
                {{UIM_REFRESHITEMS}, {kZellLimitMsg, static_cast<std::intptr_t>(packet.U32(8))}, {kTitleLineMsg}});
    mode.m_clickBlocked = 1;
}

void OnBuyingStoreTitleHide(CGameMode& mode, CPacketReader& packet, int) {
    CWorld* world = mode.GetWorld();
    // An owner that is not in the world has no title to hide, so the packet is then ignored.
    if (CGameActor* owner = world != nullptr ? world->FindActor(static_cast<int>(packet.U32(2))) : nullptr) {
        owner->SendMsg(nullptr, AM_HIDE_BUYING_TITLE, 0, 0, 0, 0);
    }
}

void OnBuyingStoreClose(CGameMode& mode, CPacketReader& packet, int) {
    // The code only chooses the chat line; the windows close for every code, including those
    // without a line.
    switch (packet.I16(2)) {
    case 3: ShowWarning(1743); break;
    case 4: ShowWarning(1744); break;
    default: break;
    }
    mode.SendMsg(MM_CLOSE_GAME_WINDOWS, 0, 0, 0, 0);
    g_windowMgr.DeleteWindow(WID_MERCHANTITEMMYSHOPWND2);
}

void OnBuyingStoreItemSold(CGameMode&, CPacketReader& packet, int) {
    const std::int16_t index = packet.I16(2);
    const std::int16_t amount = packet.I16(4);
    // The total in 64 bits: a large deal does not wrap.
    const std::int64_t total = static_cast<std::int64_t>(amount) * packet.I32(6);
    // The name is read before the count is lowered, since a sale of the whole stack may leave no
    // item at this index to ask.
    const std::string name = g_gameState.GetInventoryItem(index).GetDisplayName();
    itempackets::AddMessageLine(1746, {name, static_cast<int>(amount), total}, kSoldColour, 0, true);
    g_gameState.RemoveInventoryCount(index, amount);
}

void OnBuyingStoreSellResult(CGameMode&, CPacketReader& packet, int) {
    switch (packet.I16(2)) {
    case 5: ShowWarning(57); break;
    case 6: {
        // For this result the packet names the item by its id and not by an inventory index, so it
        // is searched for by id.
        const SItemRecord item = g_gameState.FindInventoryItemById(static_cast<std::int32_t>(packet.U32(4)), false);
        ShowWarning(1747, {item.GetDisplayName()});
        break;
    }
    case 7: ShowWarning(1745); break;
    default: break;
    }
    // Whatever the result, the three windows made by OnBuyingStoreItems go, so a further sale
    // needs the store opened anew.
    g_windowMgr.DeleteWindow(WID_MERCHANTITEMSHOPWND2);
    g_windowMgr.DeleteWindow(WID_MERCHANTITEMPURCHASEWND2);
    g_windowMgr.DeleteWindow(WID_MERCHANTMIRRORITEMWND3);
}

void OnExchangeLocked(CGameMode&, CPacketReader& packet, int) {
    // Side 0 sends message 51 and side 1 sends 52; a larger value is ignored. Send copes with an
    // exchange window that is already gone.
    const BYTE side = packet.U8(2);
    if (side > 1) {
        return;
    }
    Send(g_windowMgr.GetWindow(WID_EXCHANGEWND), side == 0 ? kExchangeLockedSide0 : kExchangeLockedSide1);
}

void OnExchangeDone(CGameMode& mode, CPacketReader& packet, int) {
    // The drag, the window and the chat are dealt with before the result is read, so these steps
    // hold for unknown results as well.
    mode.SendMsg(MM_CANCEL_DRAG, 0, 0, 0, 0);
    g_windowMgr.DeleteWindow(WID_EXCHANGEWND);
    g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    switch (packet.U8(2)) {
    case 0: itempackets::AddMessageLine(75, {}, kDealColour, 0); break;
    case 1:
        mode.m_isTrading = 0;
        g_gameState.CancelTradeItems();
        itempackets::AddMessageLine(76, {}, kWarningColour, 0);
        break;
    default: break;
    }
}
