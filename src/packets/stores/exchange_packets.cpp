// The server's side of an exchange with another player: the answer to the request, the
// result of an offer, the partner's offers and the closing.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/mode.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "packets/items/item_packet_support.h"
#include "packets/stores/store_packet_support.h"
#include "packets/stores/store_packets.h"
#include "state/game_state.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

using namespace storepackets;

namespace {

// Follows an exchange with another player from the accepted request to its closing. OpenExchange
// clears both sides of the trade before it makes the window. The player's own offer enters the
// trade only when OnExchangeAddResult confirms it, while the partner's offers arrive through
// OnExchangePartnerItem. The confirmation names an index and a result but no amount, so
// m_exchangeAddAmount must keep the offered amount until then. OnExchangeClosed takes the windows
// and the trade state down again.
constexpr int kResultAccepted = 3;
constexpr int kResultPartnerBusy = 5;
constexpr int kMsgPartnerBusy = 1708;
constexpr int kMsgExchangeClosed = 74;
constexpr int kPartnerMsg = 50;
// The exchange request's partner name, kept by the request.
constexpr int kPartnerNameText = 2;

void AddWarning(int messageId, std::initializer_list<MsgArg> args = {}) {
    itempackets::AddMessageLine(messageId, args, kWarningColour, 0, true);
}

const std::string& PartnerName(const CGameMode& mode) { return mode.m_commandTexts[kPartnerNameText]; }

void OpenExchange(CGameMode& mode, std::uint32_t partnerId, std::int16_t partnerLevel) {
    mode.SendMsg(MM_CLOSE_GAME_WINDOWS, 0, 0, 0, 0);
    mode.m_isTrading = 1;
    g_gameState.ClearMyTrade();
    g_gameState.ClearPartnerTrade();
    // A leftover window is deleted first, so that the exchange starts in a new one and not in one
    // that still shows the last partner.
    g_windowMgr.DeleteWindow(WID_EXCHANGEWND);
    if (UIWindow* exchange = g_windowMgr.MakeWindow(WID_EXCHANGEWND)) {
        exchange->SendMsg(nullptr, kPartnerMsg, reinterpret_cast<std::intptr_t>(PartnerName(mode).c_str()), partnerId,
                          partnerLevel, 0);
    }
}

std::int32_t ClampZell(std::int64_t value) {
    // Sums are made in 64 bits and held to the 32-bit range, so 2147483647 plus 1 stays 2147483647
    // and does not wrap to a negative amount.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace

void OnExchangeRequestResult(CGameMode& mode, CPacketReader& packet, int) {
    const bool detailed = packet.Id() == 0x1F5;
    switch (packet.U8(2)) {
    case 0: AddWarning(70); break;
    case 1: AddWarning(71); break;
    case 2: AddWarning(72); break;
    case 4: AddWarning(69); break;
    // The partner's id and level are read only from the detailed form, 0x1F5; the other form
    // passes 0 for both.
    case kResultAccepted: OpenExchange(mode, detailed ? packet.U32(3) : 0, detailed ? packet.I16(7) : 0); break;
    case kResultPartnerBusy:
        if (detailed) {
            AddWarning(kMsgPartnerBusy, {PartnerName(mode)});
        }
        break;
    default: break;
    }
}

void OnExchangeAddResult(CGameMode& mode, CPacketReader& packet, int) {
    // This is cleared before the result is looked at, so a refusal ends the wait as well.
    mode.m_exchangeAddPending = 0;
    const std::int32_t index = packet.U16(2);
    switch (packet.U8(4)) {
    case 0:
        // Index 0 stands for zell, any other index for an inventory item.
        if (index != 0) {
            // This is a copy, so setting the offered count on it leaves the inventory's own record
            // unchanged.
            SItemRecord item = g_gameState.GetInventoryItem(index);
            // An index the inventory no longer holds puts nothing on the table.
            if (item.index != 0) {
                item.count = mode.m_exchangeAddAmount;
                g_gameState.AddItemToMyTrade(item);
            }
            mode.m_itemMoveReady = 1;
        } else {
            const std::int32_t amount = mode.m_exchangeAddAmount;
            // Accepted zell moves from the purse to the trade and adds to earlier offers: with
            // 1000 held, 200 already offered and 300 more accepted, m_zell becomes 700 and the
            // offer 500.
            g_gameState.m_zell = ClampZell(static_cast<std::int64_t>(g_gameState.m_zell) - amount);
            g_gameState.RefreshVitalsDisplay();
            g_gameState.SetMyTradeZell(ClampZell(static_cast<std::int64_t>(g_gameState.m_myTradeZell) + amount));
        }
        break;
    case 1: AddWarning(73); break;
    case 3: AddWarning(1938); break;
    case 4: AddWarning(1939); break;
    default: break;
    }
}

void OnExchangePartnerItem(CGameMode& mode, CPacketReader& packet, int) {
    const std::int32_t amount = packet.I32(7);
    if (amount < 0) {
        mode.SendMsg(MM_EXCHANGE_CANCEL, 0, 0, 0, 0);
    }
    // An item id of 0 marks a zell offer. Its amount replaces the partner's earlier figure,
    // whereas the player's own offers are added up.
    if (packet.U32(2) == 0) {
        g_gameState.SetPartnerTradeZell(amount);
        return;
    }
    const bool newest = packet.Id() == 0xA96;
    SItemRecord item;
    DecodeItemAdd(packet.Id() == 0xA09 || newest ? EItemAdd::TradeV2 : EItemAdd::TradeV1, packet, item);
    // The item is not in the player's inventory, so it gets no valid index. This and the count are
    // set after decoding so that they override whatever DecodeItemAdd wrote.
    item.index = -1;
    item.count = amount;
    if (newest) {
        // The newest layout adds the item's place and its view id after the entry.
        item.location = packet.U32(55);
        item.lookId = packet.U16(59);
    }
    g_gameState.AddPartnerTradeItem(item);
}

void OnExchangeClosed(CGameMode& mode, CPacketReader&, int) {
    mode.m_exchangeAddPending = 0;
    // A drag under way is dropped before the windows it may belong to are deleted.
    mode.SendMsg(MM_CANCEL_DRAG, 0, 0, 0, 0);
    g_windowMgr.DeleteWindow(WID_EXCHANGEWND);
    g_windowMgr.DeleteWindow(WID_EXCHANGEACCEPTWND);
    mode.m_isTrading = 0;
    g_gameState.CancelTradeItems();
    AddWarning(kMsgExchangeClosed);
}
