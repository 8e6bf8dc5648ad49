// Cart, storage and guild storage notices, the storage count and the market lists.
#include <algorithm>
#include <cstdint>
#include <string>

#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "packets/dispatch/server_message.h"
#include "packets/items/item_packet_support.h"
#include "packets/items/item_packets.h"
#include "packets/services/storage_window_state.h"
#include "state/game_state.h"
#include "state/market_offers.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/ui_para_result_wnd.h"

using namespace itempackets;

namespace {

constexpr DWORD kWarningColour = 0x000000FF;
constexpr std::size_t kGuildLineBytes = 250;
constexpr std::size_t kLogEntrySize = 93;
constexpr std::size_t kLogHeader = 8;
constexpr int kStorageCountMsg = 55;
constexpr int kMarketModeMsg = 36;
constexpr std::size_t kMarketEntrySize = 15;
constexpr std::size_t kBoughtEntrySize = 10;

void AddGuildLine(int messageId) {
    const std::string text = FormatServerMessage(static_cast<std::uint32_t>(messageId), {}, kGuildLineBytes);
    if (!text.empty()) {
        AddLine(text, kWarningColour, 0);
    }
}

// Serves both the cart and the storage handler: 0xA0A and 0xA0B share one layout, and the ids
// 0x1C4 and 0x1C5 both fall to the default.
EItemAdd CartAddKind(WORD id) {
    switch (id) {
    case 0x124: return EItemAdd::CartStorageV1;
    case 0xA0B:
    case 0xA0A: return EItemAdd::CartStorageV3;
    default: return EItemAdd::CartStorageV2;
    }
}

SGuildStorageLogEntry ReadLogEntry(const CPacketReader& entry) {
    // A temporary record, filled only so that GetDisplayName can build the name. The id, refine
    // value and cards therefore have to be set before itemName is taken.
    SItemRecord item;
    item.Clear();
    item.SetItemId(entry.I32(4));
    item.identified = entry.U8(25);
    item.type = entry.I16(26);
    item.refine = entry.I32(13);
    for (int slot = 0; slot < SItemRecord::kCardSlots; ++slot) {
        item.cards[static_cast<std::size_t>(slot)] = entry.I32(28 + static_cast<std::size_t>(slot) * 4);
    }
    SGuildStorageLogEntry line;
    line.first = entry.U32(0);
    line.amount = entry.U32(8);
    line.action = entry.U8(12);
    // The texts are copied into strings of their own, because the log entry outlives the packet.
    line.name = std::string(entry.Text(44, 24));
    line.timeText = std::string(entry.Text(68, 24));
    line.itemName = item.GetDisplayName();
    line.identified = item.identified;
    line.type = item.type;
    line.refine = item.refine;
    line.cards = item.cards;
    line.last = entry.U8(92);
    return line;
}

// The lines newest first (the time texts compared byte by byte), then split by action.
void SortAndSplitLog() {
    SGuildStorageLog& log = g_guildStorageLog;
    // Entries with equal time texts keep the order in which they arrived, since the sort is
    // stable.
    std::stable_sort(
        log.all.begin(), log.all.end(),
        [](const SGuildStorageLogEntry& a, const SGuildStorageLogEntry& b) { return a.timeText > b.timeText; });
    // Both partial lists are rebuilt from the full one, so they are emptied first; otherwise a
    // second run would list the lines twice. They inherit the sorted order.
    log.action1.clear();
    log.others.clear();
    for (const SGuildStorageLogEntry& line : log.all) {
        (line.action == 1 ? log.action1 : log.others).push_back(line);
    }
}

// Builds an offer that has no inventory entry behind it, hence index -1. The single price fills
// both price fields, and the id is kept as decimal text: 501 becomes "501".
ShopOfferEntry MarketOffer(std::uint32_t itemId, std::int32_t type, std::int32_t price) {
    ShopOfferEntry offer;
    offer.index = -1;
    offer.price = price;
    offer.secondPrice = price;
    offer.type = type;
    offer.identified = 1;
    offer.itemIdText = std::to_string(itemId);
    return offer;
}

void RefreshMarketWindow(int windowId) {
    if (UIWindow* window = g_windowMgr.MakeWindow(windowId)) {
        // The mode message goes before the refresh, so the items are drawn with the mode already
        // set.
        window->SendMsg(nullptr, kMarketModeMsg, 0, 0, 0, 0);
        window->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
    }
}

} // namespace

void OnCartItemAdded(CGameMode&, CPacketReader& packet, int) {
    SItemRecord item;
    DecodeItemAdd(CartAddKind(packet.Id()), packet, item);
    g_gameState.AddCartItem(item);
}

void OnStorageItemAdded(CGameMode&, CPacketReader& packet, int) {
    SItemRecord item;
    DecodeItemAdd(CartAddKind(packet.Id()), packet, item);
    g_gameState.AddStorageItem(item, true);
}

void OnGuildStorageOpen(CGameMode&, CPacketReader& packet, int) {
    // Only 1 marks the storage as a guild storage and takes the right from offset 4; a right of 0
    // adds a line. 3 sets the locked flag, and 0 and 2 only report.
    switch (packet.I16(2)) {
    case 0: AddGuildLine(2496); break;
    case 2: AddGuildLine(2497); break;
    case 3:
        g_guildStorageLocked = 1;
        AddGuildLine(2498);
        break;
    case 1:
        g_isGuildStorage = 1;
        g_guildStorageRight = packet.I16(4);
        if (g_guildStorageRight == 0) {
            AddGuildLine(2501);
        }
        break;
    default: break;
    }
}

void OnStorageClosedReason(CGameMode&, CPacketReader& packet, int) {
    if (packet.U16(2) == 2) {
        g_windowMgr.ShowMessageBox(MsgStr(2549), 0, 1, 1, 0, "message", 280, 120, 0);
    }
    if (UIWindow* storage = g_windowMgr.GetWindow(WID_ITEMSTOREWND)) {
        // The window gets its close command while it still exists, and is deleted afterwards.
        storage->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
    }
    g_windowMgr.DeleteWindow(WID_ITEMSTOREWND);
    // The stored items and the three guild storage values are reset for every reason, so nothing
    // of this storage carries over to the next one opened.
    g_gameState.ClearStorage();
    g_isGuildStorage = 0;
    g_guildStorageRight = 0;
    g_guildStorageLocked = 0;
}

void OnGuildStorageLog(CGameMode&, CPacketReader& packet, int) {
    const int result = packet.I16(4);
    // The log may come in several packets. Result 0 only collects, and 1 also sorts and opens the
    // window: packets with results 0, 0 and 1 holding 5, 5 and 2 entries add 12 lines before the
    // one sort.
    if (result == 0 || result == 1) {
        // The stated count never reaches past the entries the packet holds.
        const std::int16_t stated = packet.I16(6);
        // A negative count becomes 0 before the cast; -1 cast directly would turn into the largest
        // size_t.
        const std::size_t count = stated > 0 ? static_cast<std::size_t>(stated) : 0;
        for (CPacketReader entry : packet.Entries(kLogHeader, kLogEntrySize, count)) {
            g_guildStorageLog.all.push_back(ReadLogEntry(entry));
        }
        if (result == 1) {
            SortAndSplitLog();
            g_windowMgr.MakeWindow(WID_GUILDSTORAGELOG);
        }
        return;
    }
    // Any other result ends the log: 2 has its own message, the rest share 1816, and lines
    // collected so far are dropped.
    AddGuildLine(result == 2 ? 2543 : 1816);
    g_guildStorageLog.Clear();
}

void OnStorageCount(CGameMode&, CPacketReader& packet, int) {
    if (UIWindow* storage = g_windowMgr.MakeWindow(WID_ITEMSTOREWND)) {
        storage->SendMsg(nullptr, kStorageCountMsg, packet.I16(2), packet.I16(4), 0, 0);
    }
}

void OnMarketItems(CGameMode&, CPacketReader& packet, int) {
    // The new list replaces the old one, so the shop lists are emptied before the first offer is
    // added.
    g_gameState.ClearShopLists();
    for (CPacketReader entry : packet.Entries(4, kMarketEntrySize)) {
        const ShopOfferEntry offer = MarketOffer(entry.U32(0), entry.U8(4), entry.I32(5));
        // The integer division drops the last digit: 255 is passed on as 25.
        AddMarketOfferItem(g_gameState, offer, entry.I32(9), static_cast<std::uint16_t>(entry.U16(13) / 10));
    }
    RefreshMarketWindow(WID_PARAITEMSHOPWND);
    RefreshMarketWindow(WID_PARAITEMPURCHASEWND);
}

void OnMarketResult(CGameMode&, CPacketReader& packet, int) {
    // The cast gives null both when no window was made and when it is of another type, so each use
    // below checks it.
    auto* result = dynamic_cast<UIParaResultWnd*>(g_windowMgr.MakeWindow(WID_PARARESULTWND));
    int rows = 0;
    for (CPacketReader entry : packet.Entries(5, kBoughtEntrySize)) {
        ++rows;
        if (result != nullptr) {
            const ShopOfferEntry offer = MarketOffer(entry.U32(0), 0, entry.I32(6));
            result->AddResultItem(offer, entry.I16(4));
        }
    }
    if (result != nullptr) {
        // The first value grows by 32 for each row beyond the second: up to two rows give 120,
        // five rows give 3 * 32 + 120 = 216.
        result->SendMsg(nullptr, kMarketModeMsg, std::max(rows - 2, 0) * 32 + 120, 0, 0, 0);
        result->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
    }
    // Checked apart from the rows, so the line appears even without a result window; it also asks
    // for the chat window to be shown.
    if (packet.U8(4) == 0) {
        AddMessageLine(2534, {}, kWarningColour, 0, true);
    }
}
