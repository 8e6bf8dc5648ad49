// What the item packet handlers share: chat lines, the player's actor, list decoding and the
// per-entry step of the inventory's equipment lists.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "foundation/msg_format.h"
#include "gamedata/item_record.h"
#include "packets/dispatch/packet_reader.h"
#include "platform/win32/win_types.h"

class CGameMode;
class CPlayer;
class UIWindow;

namespace itempackets {

// Lines are cut to this many bytes.
constexpr std::size_t kLineBytes = 255;

// A chat line, after a request to show the chat window when `show` is set.
void AddLine(const std::string& text, DWORD colour, int kind, bool show = false);
// A message (formatted with `args`) as a chat line; nothing for an id without a text.
void AddMessageLine(int messageId, std::initializer_list<MsgArg> args, DWORD colour, int kind, bool show = false);

// The world's player, or null.
CPlayer* Player(CGameMode& mode);

// An exchange that is open ends: the own trade items go back.
void EndTrade(CGameMode& mode);

// Calls `take` with each entry of a list packet of the id's layout, decoded, in wire order.
template <typename Take> void ForEachListItem(const CPacketReader& packet, Take take);

// One entry of an inventory equipment list: the pet egg, the inventory or the worn sets, and
// the pet auto-feed check. `costumes` for the lists that know costume sets, `autoFeed` for
// those that check the pet's feeding.
void TakeInventoryEquipEntry(const SItemRecord& item, bool costumes, bool autoFeed);

} // namespace itempackets

#include "packets/items/item_entries.h"

template <typename Take> void itempackets::ForEachListItem(const CPacketReader& packet, Take take) {
    const SItemListLayout* layout = FindItemListLayout(packet.Id());
    if (layout == nullptr) {
        return;
    }
    SItemRecord record;
    for (CPacketReader entry : ItemListEntries(packet, *layout)) {
        DecodeItemEntry(layout->kind, entry, record);
        take(record);
    }
}
