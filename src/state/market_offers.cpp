/*
 * Keeps the stock of the limited-stock shop in step with the purchase list and adds up the weight
 * of what is being bought. Appending and the two lookups go through the game state, while taking
 * and restocking change the count in its offer list directly. An offer is never erased here, even
 * at stock 0, so a later restock can still find it.
 */
#include "state/market_offers.h"

#include <algorithm>

#include "state/game_state.h"
#include "state/item_list_rules.h"

namespace {

constexpr std::int32_t kUnlimited = -1;

} // namespace

void AddMarketOfferItem(CGameState& state, const ShopOfferEntry& entry, std::int32_t stock, std::uint16_t pieceWeight) {
    state.AddShopOfferEntry(entry, stock, pieceWeight);
}

std::int32_t GetShopOfferStockById(const CGameState& state, const SItemRecord& record) {
    return state.GetShopOfferCountById(record);
}

std::uint16_t GetShopOfferWeightById(const CGameState& state, const SItemRecord& record) {
    // The offer's price field carries the piece weight in this shop, hence the price lookup.
    return state.GetShopOfferPriceById(record);
}

void TakeShopOfferStockById(CGameState& state, const SItemRecord& record) {
    auto it = itemlist::FindItemId(state.m_shopOfferList, record.GetItemId());
    // Unlimited stock is left out of the arithmetic: the clamp below would turn -1 into 0, which
    // is an empty offer.
    if (it != state.m_shopOfferList.end() && it->count != kUnlimited) {
        // A negative count takes nothing instead of raising the stock. Taking 8 from a stock of 5
        // gives -3, held to 0.
        it->count = std::max(it->count - std::max(record.count, 0), 0);
    }
}

void RestockShopOfferById(CGameState& state, const SItemRecord& record) {
    auto it = itemlist::FindText(state.m_shopOfferList, record.itemIdText);
    // Adding 3 to an unlimited -1 would leave a limited stock of 2, so such offers are skipped.
    if (it != state.m_shopOfferList.end() && it->count != kUnlimited && record.count > 0) {
        it->count = itemlist::AddCounts(it->count, record.count);
    }
}

std::int64_t GetPurchaseListWeight(const CGameState& state) {
    std::int64_t total = 0;
    for (const SItemRecord& record : state.m_purchaseList) {
        // Widened before multiplying, since a weight of 65535 times 40000 pieces already exceeds
        // 32 bits.
        total += static_cast<std::int64_t>(GetShopOfferWeightById(state, record)) * record.count;
    }
    return total;
}
