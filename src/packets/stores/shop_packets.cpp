// Non-player shops, the cash shop and the store search: the shop lists, the deal results
// as chat lines, the point values and the store search window's results.
#include <algorithm>
#include <cstdint>
#include <string>

#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "net/tes_connection.h"
#include "packets/items/item_entries.h"
#include "packets/items/item_packet_support.h"
#include "packets/stores/store_packet_support.h"
#include "packets/stores/store_packets.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

using namespace storepackets;

// Feeds the shop, cash shop and store search windows from the server's packets. A shop list packet
// empties the shop lists, refills them from its entries and only then makes the windows, so that
// their refresh finds the new offers. Deal results become chat lines, by table or by range. Point
// totals are either kept in the two globals here or sent straight to the WID_NCASHWND window.
// Store search results gather in the game state page by page until a first page clears them.
std::uint32_t g_cashPoints = 0;
std::uint32_t g_freePoints = 0;

namespace {

constexpr std::size_t kListHeader = 4;
constexpr std::size_t kCashListHeader = 12;
constexpr std::size_t kSearchHeader = 7;
constexpr std::size_t kSearchEntrySize = 141;
constexpr int kShopModeMsg = 36;
constexpr int kCashOpenMsg = 120;
constexpr int kCashPointsMsg = 122;
constexpr int kSearchFirstPage = 376;
constexpr int kSearchResults = 173;
constexpr WORD kCashShopOpenRequest = 0x844;
constexpr int kPortalLogin = 1;
// Built in: accounts of the web portal login may not buy paid items.
constexpr const char* kPortalNotice = "Accounts that logged in through the web portal can no longer buy paid items.";

struct SResultLine {
    int result;
    int messageId;
    DWORD colour;
};

void AddResultLine(std::initializer_list<SResultLine> table, int result) {
    // The first row with the result is shown and ends the search; a result that has no row adds
    // nothing.
    for (const SResultLine& line : table) {
        if (line.result == result) {
            itempackets::AddMessageLine(line.messageId, {}, line.colour, 0, true);
            return;
        }
    }
}

void AddBuyOffers(const CPacketReader& packet, std::size_t header) {
    // The number of entries follows from the packet's length, so the header size must be right: 4
    // bytes for a shop list, 12 for the cash shop with its two point values.
    for (CPacketReader entry :
         packet.Entries(header, kShopBuyEntrySize, EntryCountByLength(packet, header, kShopBuyEntrySize))) {
        g_gameState.AddShopOfferItem(DecodeShopBuyEntry(entry), false);
    }
}

void StorePoints(std::uint32_t cash, std::uint32_t free) {
    g_cashPoints = cash;
    g_freePoints = free;
}

void SendCashPoints(std::uint32_t cash, std::uint32_t free) {
    // Only an open window is told. Nothing is stored here, so points that arrive while it is
    // closed are dropped.
    if (UIWindow* shop = g_windowMgr.GetWindow(WID_NCASHWND)) {
        shop->SendMsg(nullptr, kCashPointsMsg, cash, free, 0, 0);
    }
}

CGameState::SStoreSearchResult ReadSearchEntry(const CPacketReader& entry) {
    CGameState::SStoreSearchResult result;
    result.storeId = entry.U32(0);
    result.sellerId = entry.U32(4);
    result.storeName = StoreTitle(entry, 8);
    SItemRecord& item = result.item;
    // Clearing has to come before the fields are set, as it would wipe them otherwise.
    item.Clear();
    item.SetItemId(entry.I32(88));
    item.type = entry.U8(92);
    item.refine = entry.U8(99);
    for (int slot = 0; slot < SItemRecord::kCardSlots; ++slot) {
        // Cards stand four bytes apart from 100, so slot 2 is read at 108. The options at 116
        // leave room for four of them.
        item.cards[static_cast<std::size_t>(slot)] = entry.I32(100 + static_cast<std::size_t>(slot) * 4);
    }
    ReadItemOptions(entry, 116, item);
    // The price and the count lie between the type at 92 and the refine at 99: four bytes at 93,
    // then two at 97.
    result.price = entry.U32(93);
    result.count = entry.U16(97);
    return result;
}

} // namespace

void OnShopChooseBuySell(CGameMode& mode, CPacketReader& packet, int) {
    mode.m_clickBlocked = 1;
    MakeAndSend(WID_CHOOSESELLBUYWND, {{kOwnerMsg, static_cast<std::intptr_t>(packet.U32(2))}});
    // Windows left from an earlier buy or sell list are removed, so the choice starts with none of
    // them open.
    g_windowMgr.DeleteWindow(WID_ITEMSHOPWND);
    g_windowMgr.DeleteWindow(WID_ITEMPURCHASEWND);
    g_windowMgr.DeleteWindow(WID_ITEMSELLWND);
}

void OnShopBuyItems(CGameMode&, CPacketReader& packet, int) {
    // Offers are added one by one, so without this the last shop's offers would stay in the list.
    g_gameState.ClearShopLists();
    AddBuyOffers(packet, kListHeader);
    // The mode goes out before the refresh, so the window fills itself for the right kind of deal.
    // The first value is 0 for buying; OnShopSellItems sends 1.
    MakeAndSend(WID_ITEMSHOPWND, {{kShopModeMsg, 0, 0}, {UIM_REFRESHITEMS}});
    MakeAndSend(WID_ITEMPURCHASEWND, {{kShopModeMsg, 0, 0}, {UIM_REFRESHITEMS}});
}

void OnShopSellItems(CGameMode&, CPacketReader& packet, int) {
    g_gameState.ClearShopLists();
    for (CPacketReader entry :
         packet.Entries(kListHeader, kShopSellEntrySize, EntryCountByLength(packet, kListHeader, kShopSellEntrySize))) {
        const SShopSellEntry sell = DecodeShopSellEntry(entry);
        const SItemRecord item = g_gameState.GetInventoryItem(sell.inventoryIndex);
        // A record with index 0 means the inventory does not hold the item, so the entry is left
        // out of the sell list.
        if (item.index == 0) {
            continue;
        }
        // The packet's entry supplies the index and both prices; type, identified state and item
        // id come from the inventory record.
        ShopOfferEntry offer;
        offer.index = sell.inventoryIndex;
        offer.price = sell.price;
        offer.secondPrice = sell.raisedPrice;
        offer.type = item.type;
        offer.identified = item.identified;
        offer.itemIdText = item.itemIdText;
        // The flag is true for goods the player can sell; AddBuyOffers passes false.
        g_gameState.AddShopOfferItem(offer, true);
    }
    MakeAndSend(WID_ITEMSHOPWND, {{kShopModeMsg, 1, 0}, {UIM_REFRESHITEMS}});
    MakeAndSend(WID_ITEMSELLWND, {{UIM_REFRESHITEMS}});
}

void OnShopBuyResult(CGameMode&, CPacketReader& packet, int) {
    // Results without a row, such as 4 to 8, add no line, yet both windows are deleted whatever
    // the result.
    AddResultLine({{0, 54, kDealColour},
                   {1, 55, kWarningColour},
                   {2, 56, kWarningColour},
                   {3, 221, kWarningColour},
                   {9, 1940, kWarningColour},
                   {10, 2917, kDealColour}},
                  packet.U8(2));
    g_windowMgr.DeleteWindow(WID_ITEMSHOPWND);
    g_windowMgr.DeleteWindow(WID_ITEMPURCHASEWND);
}

void OnShopSellResult(CGameMode&, CPacketReader& packet, int) {
    AddResultLine({{0, 54, kDealColour}, {1, 57, kWarningColour}}, packet.U8(2));
    // The lists are emptied after a refused sale too, so the next one needs a new list from the
    // server.
    g_gameState.ClearShopLists();
    g_windowMgr.DeleteWindow(WID_ITEMSHOPWND);
    g_windowMgr.DeleteWindow(WID_ITEMSELLWND);
}

void OnCashShopItems(CGameMode& mode, CPacketReader& packet, int) {
    // With this window open the packet is ignored before the shop lists are touched.
    if (g_windowMgr.GetWindow(WID_NCASHWND) != nullptr) {
        return;
    }
    g_gameState.ClearShopLists();
    // A portal login gets the notice in place of the shop. It leaves with the lists already
    // emptied, but before any points are stored or clicks are blocked.
    if (g_gameState.m_loginSession.loginKind == kPortalLogin) {
        itempackets::AddLine(kPortalNotice, kWarningColour, 0, true);
        return;
    }
    AddBuyOffers(packet, kCashListHeader);
    // The two totals stand at 4 and 8, ahead of the entries at 12. They are stored before the
    // windows are made, so the windows can show them from the start.
    StorePoints(packet.U32(4), packet.U32(8));
    mode.m_clickBlocked = 1;
    // The last value is 1 here and 0 for an ordinary shop, which is how this window learns that it
    // shows cash goods. The purchase window gets its 1 in the place before.
    MakeAndSend(WID_ITEMSHOPWND, {{kShopModeMsg, 0, 1}, {UIM_REFRESHITEMS}});
    MakeAndSend(WID_ITEMPURCHASEWND, {{kShopModeMsg, 1, 0}, {UIM_REFRESHITEMS}});
}

void OnCashPoints(CGameMode&, CPacketReader& packet, int) {
    const std::int16_t result = packet.I16(10);
    // Results 0 and 8 both bring new totals, although 8 is shown as a warning; any other result
    // leaves the stored points as they were.
    if (result == 0 || result == 8) {
        StorePoints(packet.U32(2), packet.U32(6));
        if (UIWindow* shop = g_windowMgr.GetWindow(WID_ITEMSHOPWND)) {
            shop->Invalidate();
        }
    }
    AddResultLine({{0, 54, kDealColour},
                   {8, 1814, kWarningColour},
                   {1, 1227, kWarningColour},
                   {2, 1228, kWarningColour},
                   {3, 56, kWarningColour},
                   {4, 1229, kWarningColour},
                   {5, 1230, kWarningColour},
                   {6, 1254, kWarningColour},
                   {7, 1813, kWarningColour},
                   {9, 1572, kWarningColour}},
                  result);
}

void OnCashShopOpen(CGameMode&, CPacketReader& packet, int) {
    // The packet closes an open cash shop.
    if (g_windowMgr.DeleteWindow(WID_NCASHWND)) {
        return;
    }
    if (UIWindow* shop = g_windowMgr.MakeWindow(WID_NCASHWND)) {
        shop->SendMsg(nullptr, kCashOpenMsg, packet.U32(2), packet.U32(6), 0, 0);
        return;
    }
    // When the window cannot be made, a request with no body is sent instead. Its id goes low byte
    // first, so 0x844 leaves as 0x44, 0x08.
    BYTE request[2] = {static_cast<BYTE>(kCashShopOpenRequest & 0xFF), static_cast<BYTE>(kCashShopOpenRequest >> 8)};
    GetConnection().Send(sizeof(request), request);
}

void OnCashShopPoints(CGameMode&, CPacketReader& packet, int) { SendCashPoints(packet.U32(2), packet.U32(6)); }

void OnCashShopBuyResult(CGameMode&, CPacketReader& packet, int) {
    const std::int16_t result = packet.I16(6);
    if (result == 0 || result == 8) {
        SendCashPoints(packet.U32(8), packet.U32(12));
    }
    // A plain success adds no chat line; the new totals are its only sign. Result 8 updates them
    // too but goes on to its warning.
    if (result == 0) {
        return;
    }
    // Message 57 serves every failure without a text of its own. Results 9 to 12 map to
    // consecutive ids, so 11 gives 1944 + 2 = 1946.
    int messageId = 57;
    if (result == 8) {
        messageId = 1814;
    } else if (result >= 9 && result <= 12) {
        messageId = 1944 + (result - 9);
    }
    itempackets::AddMessageLine(messageId, {}, kWarningColour, 0, true);
}

void OnBuyingStoreSetup(CGameMode& mode, CPacketReader& packet, int) {
    if (mode.m_drag.source != 0) {
        mode.SendMsg(MM_CLOSE_VENDING, 0, 0, 0, 0);
        return;
    }
    // The slot count is held between 2 and 5: a packet value of 0 becomes 2 and 9 becomes 5.
    g_gameState.m_buyingStoreSlotCount = std::clamp<std::int32_t>(packet.U8(2), 2, 5);
    g_gameState.ClearMyVendingList();
    // An open chat room refuses the set-up, but only after the slot count was stored and the
    // vending list emptied.
    if (IsChatRoomOpen()) {
        RefuseSetup(mode, MM_CLOSE_BUYING_STORE);
        return;
    }
    g_windowMgr.MakeWindow(WID_MERCHANTSHOPMAKEWND2);
}

void OnStoreSearchOpen(CGameMode&, CPacketReader& packet, int) {
    g_gameState.m_storeSearchRemaining = packet.U16(2);
    g_gameState.m_storeSearchKind = packet.U8(4);
    g_windowMgr.MakeWindow(WID_SERACHSTOREINFOWND);
}

void OnStoreSearchResults(CGameMode&, CPacketReader& packet, int) {
    UIWindow* search = g_windowMgr.GetWindow(WID_SERACHSTOREINFOWND);
    // A byte other than 0 starts a new search result, so the window is told and the old entries
    // go. With 0 the entries below are appended to those of earlier pages.
    if (packet.U8(4) != 0) {
        Send(search, UIM_UPDATE, 1, kSearchFirstPage);
        g_gameState.m_storeSearchResults.clear();
    }
    g_gameState.m_storeSearchMorePages = packet.U8(5);
    // The remaining count is a single byte in this packet, while OnStoreSearchOpen reads two.
    g_gameState.m_storeSearchRemaining = packet.U8(6);
    // The count again follows from the length: a packet of 289 bytes holds (289 - 7) / 141 = 2
    // entries.
    for (CPacketReader entry :
         packet.Entries(kSearchHeader, kSearchEntrySize, EntryCountByLength(packet, kSearchHeader, kSearchEntrySize))) {
        g_gameState.m_storeSearchResults.push_back(ReadSearchEntry(entry));
    }
    // The window is told last, when the entries, the page flag and the remaining count are all in
    // place.
    Send(search, UIM_UPDATE, 1, kSearchResults);
}

void OnStoreSearchFail(CGameMode&, CPacketReader& packet, int) {
    // The packet's own code goes where the result handler puts kSearchFirstPage or kSearchResults,
    // so the window tells these cases apart by that value alone.
    Send(g_windowMgr.GetWindow(WID_SERACHSTOREINFOWND), UIM_UPDATE, 1, packet.U8(2));
}
