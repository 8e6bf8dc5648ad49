// Item entries on the wire: the fixed-size records that item lists, one-item notices, store
// and mail packets carry, each decoded into one cleared SItemRecord. The decoders are pure:
// they read only the bytes of their reader and write only the record.
//
// Usage:
//
//     const SItemListLayout* layout = FindItemListLayout(packet.Id());
//     SItemRecord record;
//     for (CPacketReader entry : ItemListEntries(packet, *layout)) {
//         DecodeItemEntry(layout->kind, entry, record);
//         ... hand `record` to its list ...
//     }
#pragma once

#include <cstddef>
#include <cstdint>

#include "gamedata/item_record.h"
#include "packets/dispatch/packet_reader.h"
#include "platform/win32/win_types.h"

// Entries of item lists, in the order the protocol added them.
enum class EItemEntry : std::uint8_t {
    NormalV1,
    NormalV2,
    NormalV3,
    NormalV4,
    NormalV5,
    EquipV1,
    EquipV2,
    EquipV3,
    EquipV4,
    EquipV5,
    EquipV6,
    Store,    // vending lists: price, amount, index, ...
    OwnStore, // the own vending list: price, index, amount, ...
    Buying,   // buying-store lists: the index is the entry's 1-based position
    Mail,
    Count
};

// One-item notices: the fields lie at fixed offsets of the whole packet.
enum class EItemAdd : std::uint8_t {
    InventoryV1,   // 0xA0
    InventoryV2,   // 0x29A
    InventoryV3,   // 0x2D4
    InventoryV4,   // 0x990
    InventoryV5,   // 0xA0C
    InventoryV6,   // 0xA37
    CartStorageV1, // 0x124
    CartStorageV2, // 0x1C4, 0x1C5
    CartStorageV3, // 0xA0A, 0xA0B
    TradeV1,       // 0x80F
    TradeV2,       // 0xA09
    Count
};

std::size_t GetItemEntrySize(EItemEntry kind);

// Decodes one entry (a reader bounded to it) into `out`, cleared first. `position` is the
// entry's 1-based position in its packet (the buying-store entries take it as index).
void DecodeItemEntry(EItemEntry kind, const CPacketReader& entry, SItemRecord& out, int position = 0);
// Decodes a one-item notice into `out`, cleared first; returns the notice's result byte
// (inventory notices; 0 for the others).
int DecodeItemAdd(EItemAdd kind, const CPacketReader& packet, SItemRecord& out);

// Five option slots of 5 bytes from `offset`: the slots whose id is not 0 are copied into
// `out`, in wire order, and counted.
void ReadItemOptions(const CPacketReader& reader, std::size_t offset, SItemRecord& out);

// The non-player shop lists: a buy offer becomes a shop-offer entry; a sell offer names an
// inventory index whose item the handler looks up.
ShopOfferEntry DecodeShopBuyEntry(const CPacketReader& entry);
struct SShopSellEntry {
    std::int32_t inventoryIndex = 0;
    std::int32_t price = 0;
    std::int32_t raisedPrice = 0;
};
SShopSellEntry DecodeShopSellEntry(const CPacketReader& entry);
constexpr std::size_t kShopBuyEntrySize = 13;
constexpr std::size_t kShopSellEntrySize = 10;

// Which entry kind a list packet carries and where its first entry starts.
struct SItemListLayout {
    WORD id;
    std::uint16_t header;
    EItemEntry kind;
};
// The layout of a list packet id, or null for an id that is no item list.
const SItemListLayout* FindItemListLayout(WORD id);

// The entries of a list packet: (total length - header) / size, the total length read
// unsigned, never more than the bytes there are nor than `capacity`.
CPacketEntries ItemListEntries(const CPacketReader& packet, const SItemListLayout& layout,
                               std::size_t capacity = CPacketReader::kNoLimit);
