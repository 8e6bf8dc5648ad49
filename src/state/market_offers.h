// The limited-stock shop's offers in the game state's offer list: each offer's count is its
// stock (-1 unlimited) and its 16-bit list value holds the weight of one piece. An offer
// whose stock all went into the purchase list stays at 0, so that pieces handed back
// restock it; the offer window does not show it meanwhile.
#pragma once

#include <cstdint>

#include "gamedata/item_record.h"

class CGameState;

// Appends an offer with its stock and piece weight.
void AddMarketOfferItem(CGameState& state, const ShopOfferEntry& entry, std::int32_t stock, std::uint16_t pieceWeight);
// The stock of the offer with the record's item id; 0 without one.
std::int32_t GetShopOfferStockById(const CGameState& state, const SItemRecord& record);
// Its piece weight; 0 without one.
std::uint16_t GetShopOfferWeightById(const CGameState& state, const SItemRecord& record);
// Takes the record's count from the stock (not below 0; -1 stays).
void TakeShopOfferStockById(CGameState& state, const SItemRecord& record);
// Adds the record's count back to the offer with the same item-id text (-1 stays).
void RestockShopOfferById(CGameState& state, const SItemRecord& record);
// Piece weight times count over the purchase list, in full width.
std::int64_t GetPurchaseListWeight(const CGameState& state);
