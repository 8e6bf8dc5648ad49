// Items lying on the ground: placed (or placed again) and taken away.
#include <algorithm>
#include <cstdio>

#include "actors/item.h"
#include "modes/game/game_mode.h"
#include "packets/world/world_packets.h"
#include "world/world.h"

namespace {

// Keeps the world's ground items in step with the appear and vanish packets. An appear packet is
// read through the layout chosen by its id into one common record, which goes to the item already
// known under that object id or to a new one, so a repeated packet updates instead of adding. A
// vanish packet removes the item and its pending id.
constexpr WORD kItemLying = 0x9D;
constexpr WORD kItemDroppedWithExtra = 0x84B;

// Offsets of the fields that move between the three layouts.
struct SGroundItemLayout {
    std::size_t identified, cellX, cellY, subX, subY, amount;
};
constexpr SGroundItemLayout kLying{10, 11, 13, 17, 18, 15};
constexpr SGroundItemLayout kDropped{10, 11, 13, 15, 16, 17};
// Equals kDropped moved by two bytes, as a 16-bit field sits at byte 10: cellX goes from 11 to 13,
// amount from 17 to 19.
constexpr SGroundItemLayout kDroppedWithExtra{12, 13, 15, 17, 18, 19};

SGroundItemEntryRecord MakeRecord(const CPacketReader& packet) {
    const WORD id = packet.Id();
    // Any id other than the two named ones is read with kDropped.
    const SGroundItemLayout& at = id == kItemLying              ? kLying
                                  : id == kItemDroppedWithExtra ? kDroppedWithExtra
                                                                : kDropped;
    SGroundItemEntryRecord record{};
    std::snprintf(record.itemIdText, sizeof(record.itemIdText), "%u", packet.U32(6));
    record.objectId = static_cast<std::int32_t>(packet.U32(2));
    record.cellX = packet.I16(at.cellX);
    record.cellY = packet.I16(at.cellY);
    record.subX = packet.U8(at.subX);
    record.subY = packet.U8(at.subY);
    record.dropFlag = id == kItemLying ? 0 : 1;
    record.amount = packet.I16(at.amount);
    record.identified = packet.U8(at.identified);
    record.extra = id == kItemDroppedWithExtra ? packet.U16(10) : 0;
    return record;
}

} // namespace

void OnGroundItemAppear(CGameMode& mode, CPacketReader& packet, int) {
    CWorld* world = mode.GetWorld();
    if (world == nullptr) {
        return;
    }
    SGroundItemEntryRecord record = MakeRecord(packet);
    CItem* item = world->FindItem(record.objectId);
    if (item == nullptr) {
        item = new CItem;
        // The item enters the world's item list only after the mode has accepted it.
        if (!mode.AddToWorld(item)) {
            return;
        }
        world->items.push_back(item);
    }
    item->SendMsg(nullptr, AM_ENTRY_SPAWN, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&record)), 0, 0,
                  0);
}

void OnGroundItemVanish(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t id = packet.U32(2);
    if (CWorld* world = mode.GetWorld()) {
        world->RemoveItem(static_cast<int>(id));
    }
    // Done even without a world, so the pending id doesn't outlive the item.
    mode.RemovePendingId(id);
}
