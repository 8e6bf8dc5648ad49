// Buying-store browsing, the older answer to opening the own vending store, the special
// sell list built from the inventory and the cash shop's category lists.
#include <algorithm>
#include <cstdint>
#include <string>

#include "actors/game_actor.h"
#include "actors/game_object.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "packets/dispatch/game_packet_routes.h"
#include "packets/items/item_packet_support.h"
#include "packets/stores/store_packet_support.h"
#include "packets/stores/store_packets.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/ui_merchant_shop_make_wnd.h"
#include "world/world.h"

using namespace storepackets;

namespace {

// Feeds store packets into shared lists in the game state and then tells the store windows to
// redraw from them. The buying-store and special sell handlers clear their list before filling it,
// so it holds the rows of one packet, while the cash shop handler appends to its tab's list.
// Filling comes before the window messages, because the windows are sent UIM_REFRESHITEMS as soon
// as they are made. The vending answer carries only a result code, which decides whether the
// set-up ends in an open store or in a refusal.
constexpr std::size_t kBuyingHeader = 16;
constexpr std::size_t kCashEntryHeader = 8;
constexpr std::size_t kCashEntrySize = 8;
constexpr int kMsgOpenRefused = 2639;
constexpr int kMsgOpenFailed = 3229;
constexpr int kSpecialKindA = 1; // items 994 to 997 only
constexpr int kSpecialKindB = 2; // items 990 to 993 only

// The open-result steps of results 1 and 3: the browse windows and lists go.
void CloseStoreSetup(CGameMode& mode) {
    mode.SendMsg(MM_CLOSE_GAME_WINDOWS, 0, 0, 0, 0);
    g_windowMgr.DeleteWindow(WID_MERCHANTITEMSHOPWND);
    g_windowMgr.DeleteWindow(WID_MERCHANTITEMPURCHASEWND);
    g_gameState.ClearVendingLists();
    g_gameState.ClearMyShopList();
}

// The inventory index of the item being held, 0 when none.
std::int32_t HeldItemIndex(const CGameMode& mode) {
    // A drag counts only when it has a source and its kind is 0. The 0 returned otherwise hides no
    // extra row, since OffersItem already refuses index 0.
    return mode.m_drag.source != 0 && mode.m_drag.kind == 0 ? mode.m_drag.id : 0;
}

// Decides whether an inventory item gets a row: records with index 0 and the held item are left
// out, then the kind narrows the choice. With kind 1 item 995 passes and 991 does not, with kind 2
// it is the reverse, and with another kind, such as 3, both pass.
bool OffersItem(std::uint32_t kind, const SItemRecord& item, std::int32_t heldIndex) {
    if (item.index == 0 || item.index == heldIndex) {
        return false;
    }
    if (kind == kSpecialKindA) {
        return IsItemId994To997(item.GetItemId());
    }
    if (kind == kSpecialKindB) {
        return IsItemId990To993(item.GetItemId());
    }
    return true;
}

} // namespace

void OnBuyingStoreTitleShow(CGameMode& mode, CPacketReader& packet, int) {
    CWorld* world = mode.GetWorld();
    // A missing world and an unknown actor id both end as null, so a title for an actor that is
    // not present is dropped.
    CGameActor* owner = world != nullptr ? world->FindActor(packet.I32(2)) : nullptr;
    if (owner == nullptr) {
        return;
    }
    const std::string title = StoreTitle(packet, 6);
    // The message carries a bare pointer into the local string, which is valid only until this
    // handler returns.
    owner->SendMsg(nullptr, AM_SHOW_BUYING_TITLE, reinterpret_cast<std::int64_t>(title.c_str()), 0, 0, 0);
}

void OnBuyingStoreItems(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t ownerId = packet.U32(4);
    const std::uint32_t storeId = packet.U32(8);
    const std::uint32_t zellLimit = packet.U32(12);
    g_gameState.ClearVendingList();
    // The entries have no count field of their own; the count comes from the packet's length after
    // the 16-byte header.
    ForEachEntry(packet, kBuyingHeader, EntryCountByLength(packet, kBuyingHeader, GetItemEntrySize(EItemEntry::Buying)),
                 EItemEntry::Buying, [](const SItemRecord& item) { g_gameState.AddVendingItem(item); });
    MakeAndSend(WID_MERCHANTITEMSHOPWND2, {{UIM_REFRESHITEMS}, {kOwnerMsg, ownerId}, {kZellLimitMsg, zellLimit}});
    // The purchase window gets the store id as a second value beside the owner id, while the shop
    // window gets the owner id and the limit.
    MakeAndSend(WID_MERCHANTITEMPURCHASEWND2, {{UIM_REFRESHITEMS}, {kOwnerMsg, ownerId, storeId}});
    MakeAndSend(WID_MERCHANTMIRRORITEMWND3, {{UIM_REFRESHITEMS}});
    mode.m_clickBlocked = 1;
}

void OnVendingOpenResult(CGameMode& mode, const SPacketArgs& args) {
    // Result 0 opens the store, 1 refuses with a message box and 3 fails with a chat line. Other
    // results leave windows and lists as they are.
    switch (args[0].value) {
    case 0: {
        MakeAndSend(WID_MERCHANTITEMMYSHOPWND, {{UIM_REFRESHITEMS}, {kTitleLineMsg}});
        // The set-up window prints the sale list itself, so this has to come before the window is
        // deleted below.
        if (auto* setup = dynamic_cast<UIMerchantShopMakeWnd*>(g_windowMgr.MakeWindow(WID_MERCHANTSHOPMAKEWND))) {
            setup->PrintSaleList();
        }
        g_windowMgr.DeleteWindow(WID_MERCHANTSHOPMAKEWND);
        mode.m_clickBlocked = 1;
        break;
    }
    case 1:
        CloseStoreSetup(mode);
        g_windowMgr.ShowMessageBox(MsgStr(kMsgOpenRefused), 0, 1, 0, 0, "message", 280, 120, 0);
        // CloseStoreSetup leaves the set-up window alone, so results 1 and 3 each delete it
        // themselves.
        g_windowMgr.DeleteWindow(WID_MERCHANTSHOPMAKEWND);
        break;
    case 3:
        CloseStoreSetup(mode);
        g_windowMgr.DeleteWindow(WID_MERCHANTSHOPMAKEWND);
        itempackets::AddMessageLine(kMsgOpenFailed, {}, kWarningColour, 0);
        break;
    default: break;
    }
}

void OnSpecialSellList(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t kind = packet.U32(2);
    const std::int32_t heldIndex = HeldItemIndex(mode);
    // Without this a second packet would add its rows to those of the first.
    g_gameState.ClearShopLists();
    const int count = g_gameState.GetInventoryCount();
    for (int position = 0; position < count; ++position) {
        const SItemRecord item = g_gameState.GetInventoryItemAt(position);
        // The loop position is only a place in the inventory; the held item is compared by the
        // record's own index, which is also what the offer carries.
        if (!OffersItem(kind, item, heldIndex)) {
            continue;
        }
        ShopOfferEntry offer;
        offer.index = item.index;
        // The packet is read for its kind alone and brings no prices, so each row gets the same
        // fixed pair.
        offer.price = 1;
        offer.secondPrice = 2;
        offer.type = item.type;
        offer.identified = item.identified;
        offer.itemIdText = item.itemIdText;
        g_gameState.AddShopOfferItem(offer, true);
    }
    MakeAndSend(WID_ITEMSHOPWND2, {{kTitleLineMsg, 1}, {UIM_REFRESHITEMS}});
    MakeAndSend(WID_ITEMSELLWND2, {{UIM_REFRESHITEMS, static_cast<std::intptr_t>(kind)}});
}

void OnCashShopCategoryItems(CGameMode&, CPacketReader& packet, int) {
    const std::int16_t category = packet.I16(6);
    // The category indexes the tab lists below, so both ends are checked. It is read as signed:
    // the bytes FF FF give -1 and are refused.
    if (category < 0 || category >= CGameState::kCashShopTabCount) {
        return;
    }
    // The stated count, never more than the packet holds.
    const std::int16_t stated = packet.I16(4);
    // A negative count becomes 0 before the cast, as -1 turned into an unsigned size would be a
    // huge number. A stated 5 in a packet with room for 2 entries gives 2.
    const std::size_t count =
        packet.EntryCount(kCashEntryHeader, kCashEntrySize, stated > 0 ? static_cast<std::size_t>(stated) : 0);
    // Each entry is 8 bytes, the item id at 0 and the price at 4, so the second entry starts at
    // byte 16 of the packet.
    for (CPacketReader entry : packet.Entries(kCashEntryHeader, kCashEntrySize, count)) {
        SItemRecord item;
        item.Clear();
        item.type = 4;
        // These rows stand for goods on offer and not for inventory items, so they carry -1 as
        // index.
        item.index = -1;
        item.price = entry.I32(4);
        item.salePrice = item.price;
        item.identified = 1;
        item.refine = 0;
        item.bindState = category;
        // The id goes in before GetBaseName is called, so that the name is asked of a record that
        // already has its item.
        item.SetItemId(entry.I32(0));
        std::string baseName;
        item.GetBaseName(baseName);
        item.SetExtraText(baseName);
        // Nothing is cleared here: several packets for one category add up, and the same packet
        // received twice doubles its rows.
        g_gameState.m_cashShopTabLists[category].push_back(item);
    }
}
