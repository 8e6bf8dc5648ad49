// Handlers of the buying-store notices of the player's own store and sales, and the two
// closing steps of an exchange.
#pragma once

#include "packets/dispatch/packet_reader.h"

class CGameMode;

void OnBuyingStoreOpenFail(CGameMode& mode, CPacketReader& packet, int version);   // 0x812
void OnBuyingStoreOwnItems(CGameMode& mode, CPacketReader& packet, int version);   // 0x813
void OnBuyingStoreTitleHide(CGameMode& mode, CPacketReader& packet, int version);  // 0x816
void OnBuyingStoreClose(CGameMode& mode, CPacketReader& packet, int version);      // 0x81A
void OnBuyingStoreItemSold(CGameMode& mode, CPacketReader& packet, int version);   // 0x81C
void OnBuyingStoreSellResult(CGameMode& mode, CPacketReader& packet, int version); // 0x824
void OnExchangeLocked(CGameMode& mode, CPacketReader& packet, int version);        // 0xEC
void OnExchangeDone(CGameMode& mode, CPacketReader& packet, int version);          // 0xF0
