// Handlers of the store packets: own store sales, the exchange with another player, vending
// and buying stores, non-player shops, the cash shop, the store search, the swap-equipment
// sets, refine materials and the store set-up notices.
#pragma once

#include <cstdint>

#include "packets/dispatch/packet_reader.h"
#include "platform/win32/win_types.h"

class CGameMode;
struct SPacketArgs;

// Set by the own-store window's check box: a trade with the player's store plays a sound.
extern int g_storeSaleSound;
// The player's cash points and free points as the cash shop packets last gave them.
extern std::uint32_t g_cashPoints;
extern std::uint32_t g_freePoints;

// Own store sales (own_store_sales.cpp). Times are seconds since 1970; an other player's
// id of 0 names nobody.
void OnVendingItemSold(std::uint32_t time, std::int32_t index, std::int32_t amount, std::int32_t price,
                       std::uint32_t buyerId);
void OnBuyingStoreItemBought(std::uint32_t time, std::int32_t itemId, std::int32_t amount, std::int32_t price,
                             std::uint32_t zellLeft, std::uint32_t sellerId);
void OnVendingSoldNotice(CGameMode& mode, CPacketReader& packet, int version);       // 0x137
void OnVendingSoldDetail(CGameMode& mode, CPacketReader& packet, int version);       // 0x9E5
void OnBuyingStoreBoughtNotice(CGameMode& mode, CPacketReader& packet, int version); // 0x81B
void OnBuyingStoreBoughtDetail(CGameMode& mode, CPacketReader& packet, int version); // 0x9E6

// Exchange with another player (exchange_packets.cpp).
void OnExchangeRequestResult(CGameMode& mode, CPacketReader& packet, int version); // 0xE7, 0x1F5
void OnExchangeAddResult(CGameMode& mode, CPacketReader& packet, int version);     // 0xEA
void OnExchangePartnerItem(CGameMode& mode, CPacketReader& packet, int version);   // 0x80F, 0xA09, 0xA96
void OnExchangeClosed(CGameMode& mode, CPacketReader& packet, int version);        // 0xEE

// Buying-store browsing, the older vending opening answer and special lists
// (store_browse_packets.cpp).
void OnBuyingStoreTitleShow(CGameMode& mode, CPacketReader& packet, int version);  // 0x814
void OnBuyingStoreItems(CGameMode& mode, CPacketReader& packet, int version);      // 0x818
void OnVendingOpenResult(CGameMode& mode, const SPacketArgs& args);                // 0xA28
void OnSpecialSellList(CGameMode& mode, CPacketReader& packet, int version);       // 0x7E3
void OnCashShopCategoryItems(CGameMode& mode, CPacketReader& packet, int version); // 0x8CA

// Non-player shops, the cash shop and the store search (shop_packets.cpp).
void OnShopChooseBuySell(CGameMode& mode, CPacketReader& packet, int version);  // 0xC4
void OnShopBuyItems(CGameMode& mode, CPacketReader& packet, int version);       // 0xC6
void OnShopSellItems(CGameMode& mode, CPacketReader& packet, int version);      // 0xC7
void OnShopBuyResult(CGameMode& mode, CPacketReader& packet, int version);      // 0xCA
void OnShopSellResult(CGameMode& mode, CPacketReader& packet, int version);     // 0xCB
void OnCashShopItems(CGameMode& mode, CPacketReader& packet, int version);      // 0x287
void OnCashPoints(CGameMode& mode, CPacketReader& packet, int version);         // 0x289
void OnCashShopOpen(CGameMode& mode, CPacketReader& packet, int version);       // 0x845, 0xA2B
void OnCashShopPoints(CGameMode& mode, CPacketReader& packet, int version);     // 0x8D3
void OnCashShopBuyResult(CGameMode& mode, CPacketReader& packet, int version);  // 0x849
void OnBuyingStoreSetup(CGameMode& mode, CPacketReader& packet, int version);   // 0x810
void OnStoreSearchOpen(CGameMode& mode, CPacketReader& packet, int version);    // 0x83A
void OnStoreSearchResults(CGameMode& mode, CPacketReader& packet, int version); // 0x836
void OnStoreSearchFail(CGameMode& mode, CPacketReader& packet, int version);    // 0x837

// Vending and buying stores (vending_packets.cpp).
void OnVendingSetup(CGameMode& mode, CPacketReader& packet, int version);        // 0x12D
void OnVendingTitleShow(CGameMode& mode, CPacketReader& packet, int version);    // 0x131
void OnVendingTitleHide(CGameMode& mode, CPacketReader& packet, int version);    // 0x132
void OnVendingItems(CGameMode& mode, CPacketReader& packet, int version);        // 0x133, 0x800
void OnVendingPurchaseFail(CGameMode& mode, CPacketReader& packet, int version); // 0x135
void OnVendingItemsOwn(CGameMode& mode, CPacketReader& packet, int version);     // 0x136
void OnStoreOpenResult(CGameMode& mode, const SPacketArgs& args);                // 0xA81
void OnMyVendingShopItems(CGameMode& mode, const SPacketArgs& args);             // 0xA8D
void OnMyBuyingStoreItems(CGameMode& mode, const SPacketArgs& args);             // 0xA91

// Swap-equipment sets, refine materials and store set-up notices (swap_setup_packets.cpp).
void OnSwapSetPutResult(CGameMode& mode, CPacketReader& packet, int version);    // 0xA98
void OnSwapSetRemoveResult(CGameMode& mode, CPacketReader& packet, int version); // 0xA9A
void OnSwapSetList(CGameMode& mode, CPacketReader& packet, int version);         // 0xA9B
void OnSwapSetApplyResult(CGameMode& mode, CPacketReader& packet, int version);  // 0xA9D
void OnSwapSetClear(CGameMode& mode, CPacketReader& packet, int version);        // 0xAC8
void OnRefineMaterialList(CGameMode& mode, const SPacketArgs& args);             // 0xAA2
void OnVendingSetupAtCell(CGameMode& mode, const SPacketArgs& args);             // 0xA7E
void OnBuyingStoreSetupAtCell(CGameMode& mode, const SPacketArgs& args);         // 0xA93
