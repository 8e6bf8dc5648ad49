// Handlers of the item packets: inventory, cart and storage lists and notices, the store
// password, market lists, viewed equipment, item services, status values and equip results.
#pragma once

#include "packets/dispatch/packet_reader.h"

class CGameMode;
struct SPacketArgs;

// Inventory lists and item changes (inventory_packets.cpp).
void OnInventoryNormalItems(CGameMode& mode, CPacketReader& packet, int version);  // 0xA3 ... 0x991
void OnInventoryEquipItems(CGameMode& mode, CPacketReader& packet, int version);   // 0xA4 ... 0xA0D
void OnInventoryAdd(CGameMode& mode, CPacketReader& packet, int version);          // 0xA0 ... 0xA37 but 0x990
void OnInventoryAddDecoded(CGameMode& mode, const SPacketArgs& args);              // 0x990
void OnInventoryRemove(CGameMode& mode, CPacketReader& packet, int version);       // 0xAF
void OnInventoryRemoveNotify(CGameMode& mode, CPacketReader& packet, int version); // 0x7FA
void OnInventoryTabFlag(CGameMode& mode, CPacketReader& packet, int version);      // 0x908
void OnInventoryItemNotice(CGameMode& mode, CPacketReader& packet, int version);   // 0x2D3
void OnItemTimeNotice(CGameMode& mode, CPacketReader& packet, int version);        // 0x298
void OnItemTimeEnd(CGameMode& mode, CPacketReader& packet, int version);           // 0x299
void OnEquipDamaged(CGameMode& mode, CPacketReader& packet, int version);          // 0x2BB

// Cart lists, storage lists, the store password and the typed lists (cart_storage_packets.cpp).
void OnCartNormalItems(CGameMode& mode, CPacketReader& packet, int version); // 0x123 ... 0x993
void OnCartEquipItems(CGameMode& mode, CPacketReader& packet, int version);  // 0x122 ... 0xA0F
void OnCartInfo(CGameMode& mode, CPacketReader& packet, int version);        // 0x121
void OnCartRemove(CGameMode& mode, CPacketReader& packet, int version);      // 0x125
void OnStorageRemove(CGameMode& mode, CPacketReader& packet, int version);   // 0xF6
void OnCartOff(CGameMode& mode, CPacketReader& packet, int version);         // 0x12B
void OnStorageClosed(CGameMode& mode, CPacketReader& packet, int version);   // 0xF8
void OnStorageItems(CGameMode& mode, CPacketReader& packet, int version);    // 0xA5 ... 0xA11
// `version` is the password family (0 or 1) the route gives.
void OnStorePasswordRequest(CGameMode& mode, CPacketReader& packet, int version); // 0x23A, 0x2AA
void OnStorePasswordResult(CGameMode& mode, CPacketReader& packet, int version);  // 0x23C, 0x2AC
void OnTypedItemsStart(CGameMode& mode, CPacketReader& packet, int version);      // 0xB08
void OnTypedNormalItems(CGameMode& mode, const SPacketArgs& args);                // 0xB09
void OnTypedEquipItems(CGameMode& mode, const SPacketArgs& args);                 // 0xB0A
void OnTypedItemsEnd(CGameMode& mode, const SPacketArgs& args);                   // 0xB0B

// Cart, storage and guild storage notices, storage count and markets (storage_notice_packets.cpp).
void OnCartItemAdded(CGameMode& mode, CPacketReader& packet, int version);       // 0x124, 0x1C5, 0xA0B
void OnStorageItemAdded(CGameMode& mode, CPacketReader& packet, int version);    // 0x1C4, 0xA0A
void OnGuildStorageOpen(CGameMode& mode, CPacketReader& packet, int version);    // 0x9BB
void OnStorageClosedReason(CGameMode& mode, CPacketReader& packet, int version); // 0x9BF
void OnGuildStorageLog(CGameMode& mode, CPacketReader& packet, int version);     // 0x9DA
void OnStorageCount(CGameMode& mode, CPacketReader& packet, int version);        // 0xF2
void OnMarketItems(CGameMode& mode, CPacketReader& packet, int version);         // 0x9D5
void OnMarketResult(CGameMode& mode, CPacketReader& packet, int version);        // 0x9D7

// Viewed equipment and equipment options (viewed_equip_packets.cpp).
void OnEquipWndItems(CGameMode& mode, CPacketReader& packet, int version);   // 0x2D7 ... 0xB03
void OnConfigOption(CGameMode& mode, CPacketReader& packet, int version);    // 0x2D9
void OnEquipOpenOption(CGameMode& mode, CPacketReader& packet, int version); // 0x2DA

// Item service lists and results (item_service_packets.cpp).
void OnIdentifyList(CGameMode& mode, CPacketReader& packet, int version);      // 0x177
void OnIdentifyResult(CGameMode& mode, CPacketReader& packet, int version);    // 0x179
void OnCardTargetList(CGameMode& mode, CPacketReader& packet, int version);    // 0x17B
void OnCardComposeResult(CGameMode& mode, CPacketReader& packet, int version); // 0x17D
void OnMakeList(CGameMode& mode, CPacketReader& packet, int version);          // 0x18D
void OnRepairList(CGameMode& mode, CPacketReader& packet, int version);        // 0x1FC
void OnRepairResult(CGameMode& mode, CPacketReader& packet, int version);      // 0x1FE
void OnRefineList(CGameMode& mode, CPacketReader& packet, int version);        // 0x221
void OnRefineResult(CGameMode& mode, CPacketReader& packet, int version);      // 0x188
void OnItemResultEffect(CGameMode& mode, CPacketReader& packet, int version);  // 0x18F
void OnItemResultNotice(CGameMode& mode, CPacketReader& packet, int version);  // 0x223
void OnEquipCardSlot(CGameMode& mode, CPacketReader& packet, int version);     // 0xA3F
void OnItemCollection(CGameMode& mode, const SPacketArgs& args);               // 0xB13

// Status values, item use and equip results, hot keys (status_value_packets.cpp).
void OnStatusInfo(CGameMode& mode, CPacketReader& packet, int version);     // 0xBD
void OnStatusCost(CGameMode& mode, CPacketReader& packet, int version);     // 0xBE
void OnStatusUpResult(CGameMode& mode, CPacketReader& packet, int version); // 0xBC
void OnUseItemResult(CGameMode& mode, CPacketReader& packet, int version);  // 0xA8, 0x1C8
void OnEquipResult(CGameMode& mode, CPacketReader& packet, int version);    // 0xAA, 0x8D0
void OnUnequipResult(CGameMode& mode, CPacketReader& packet, int version);  // 0xAC, 0x8D1
void OnHotKeyList(CGameMode& mode, CPacketReader& packet, int version);     // 0x2B9, 0x7D9
