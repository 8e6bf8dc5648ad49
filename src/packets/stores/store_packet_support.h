// What the store packet handlers share: window steps, the store lists filled from entries,
// the set-up refusal and the clock.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "packets/dispatch/packet_reader.h"
#include "packets/items/item_entries.h"
#include "platform/win32/win_types.h"

class CGameMode;
class UIWindow;

namespace storepackets {

constexpr DWORD kWarningColour = 0x000000FF;
constexpr DWORD kDealColour = 0x00FFFF00;
constexpr int kMsgChatRoomOpen = 587;
constexpr int kOwnerMsg = 28;
constexpr int kTitleLineMsg = 36;
constexpr int kZellLimitMsg = 119;

// The client's clock in seconds since 1970.
std::uint32_t Now32();

// Sends a made or open window a message; nothing for null.
void Send(UIWindow* window, int message, std::intptr_t a = 0, std::intptr_t b = 0);
// Makes the window and sends it the messages in order ({message, a, b}).
struct SWndMsg {
    int message;
    std::intptr_t a = 0;
    std::intptr_t b = 0;
};
UIWindow* MakeAndSend(int windowId, std::initializer_list<SWndMsg> messages);
// The window when it is open, refreshed (UIM_REFRESHITEMS).
UIWindow* RefreshIfOpen(int windowId);

// A store title field of 80 bytes: its text up to the first zero, cut on a whole character
// of the service code page.
constexpr std::size_t kTitleBytes = 80;
std::string StoreTitle(const CPacketReader& packet, std::size_t offset);

// Whether the chat room or its set-up window is open.
bool IsChatRoomOpen();
// The set-up that cannot go on: message 587 in a box, then the game-mode message.
void RefuseSetup(CGameMode& mode, int modeMessage);

// `count` entries of a packet from `offset`, decoded one by one (the buying entries take
// their 1-based position as index) and handed to `add`.
template <typename Add>
void ForEachEntry(const CPacketReader& packet, std::size_t offset, std::size_t count, EItemEntry kind, Add add) {
    SItemRecord record;
    int position = 0;
    for (CPacketReader entry : packet.Entries(offset, GetItemEntrySize(kind), count)) {
        ++position;
        DecodeItemEntry(kind, entry, record, position);
        add(record);
    }
}
// Whole entries of `entrySize` bytes from `header` to the packet's total length (read
// unsigned), never more than the packet holds.
std::size_t EntryCountByLength(const CPacketReader& packet, std::size_t header, std::size_t entrySize);

} // namespace storepackets
