// Status values, item use and equip results, and the hot-key list.
#include <cstdint>

#include "actors/player.h"
#include "modes/game/game_mode.h"
#include "packets/items/item_packet_support.h"
#include "packets/items/item_packets.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "state/game_state_windows.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

using namespace itempackets;

namespace {

constexpr DWORD kFailureColour = 0x000000FF;
constexpr int kEquipLineKind = 6;
constexpr int kStatusRedrawMsg = 35;
// A result lets the next equip or take-off request go at once.
constexpr DWORD kRequestInterval = 2000;
constexpr std::size_t kHotKeySlotSize = 7;

// A number without a parameter slot stores nothing, but the dynamic windows are refreshed all the
// same. The refresh runs on each call, so a handler that stores many values triggers it many
// times.
void Store(int number, std::int32_t value) {
    if (std::int32_t* slot = g_gameState.FindParam(number)) {
        *slot = value;
    }
    GetGameStateWindows().RefreshDynamicWindows();
}

void RedrawStatusWindow() {
    if (UIWindow* status = g_windowMgr.GetWindow(WID_STATUSWND)) {
        status->SendMsg(nullptr, kStatusRedrawMsg, 0, 0, 0, 0);
    }
}

// Lowers the inventory entry of the index to the remaining count; the item, or a cleared
// record when the inventory does not hold the index.
SItemRecord LowerToRemaining(std::int32_t index, std::int32_t remaining) {
    if (!g_gameState.HasInventoryIndex(index)) {
        return SItemRecord();
    }
    const SItemRecord item = g_gameState.GetInventoryItem(index);
    // The packets give the count that is left, while the removal takes a difference: with 10 held
    // and 7 remaining, 3 are removed.
    g_gameState.RemoveInventoryCount(index, item.count - remaining);
    // This is the copy taken before the removal, so its count is the old one and its id is usable
    // even when the last unit is gone.
    return item;
}

void AddFailureLine(int messageId) { AddMessageLine(messageId, {}, kFailureColour, kEquipLineKind); }

} // namespace

void OnStatusInfo(CGameMode&, CPacketReader& packet, int) {
    Store(9, packet.I16(2));
    // Two byte values alternate from offset 4: the even offsets fill parameters 13 to 18, the odd
    // ones 32 to 37. For stat 2, offset 8 goes to parameter 15 and offset 9 to parameter 34.
    for (int stat = 0; stat < 6; ++stat) {
        Store(13 + stat, packet.U8(4 + static_cast<std::size_t>(stat) * 2));
    }
    for (int stat = 0; stat < 6; ++stat) {
        Store(32 + stat, packet.U8(5 + static_cast<std::size_t>(stat) * 2));
    }
    // Parameters 41 to 54, as signed 16-bit values from offset 16; the last one is read at offset
    // 42.
    for (int value = 0; value < 14; ++value) {
        Store(41 + value, packet.I16(16 + static_cast<std::size_t>(value) * 2));
    }
    RedrawStatusWindow();
}

void OnStatusCost(CGameMode&, CPacketReader& packet, int) {
    const int number = packet.U16(2);
    if (number >= 32 && number <= 37) {
        Store(number, packet.U8(4));
    }
    RedrawStatusWindow();
}

void OnStatusUpResult(CGameMode& mode, CPacketReader& packet, int) {
    // Cleared before the result is looked at, so a refusal ends the pending state too.
    mode.m_statusRequestPending = 0;
    if (packet.U8(4) == 0) {
        return;
    }
    const int number = packet.U16(2);
    const std::int32_t value = packet.U8(5);
    // Only numbers 13 to 18 redraw the status window here. 41 to 54 rely on the refresh in Store,
    // and 55 also opens the level-up window. Other numbers are ignored.
    if (number >= 13 && number <= 18) {
        Store(number, value);
        RedrawStatusWindow();
    } else if (number >= 41 && number <= 54) {
        Store(number, value);
    } else if (number == 55) {
        Store(number, value);
        g_windowMgr.MakeWindow(WID_NOTIFYJOBLEVELUPWND);
    }
}

void OnUseItemResult(CGameMode& mode, CPacketReader& packet, int) {
    const std::int32_t index = packet.U16(2);
    // This id carries no user, so it is taken as the own player's result. The other layout names
    // the user and has its fields at other offsets.
    if (packet.Id() == 0xA8) {
        if (packet.U8(6) != 0) {
            const SItemRecord item = LowerToRemaining(index, packet.I16(4));
            CPlayer* player = Player(mode);
            if (item.IsUseEffectItem() && player != nullptr) {
                player->SendMsg(nullptr, AM_USE_ITEM_EFFECT, 0, 0, 0, 0);
            }
        }
        mode.m_useItemPending = 0;
        return;
    }
    const std::uint32_t itemId = packet.U32(4);
    const std::int32_t user = packet.I32(8);
    const bool success = packet.U8(14) != 0;
    // Results for other users arrive here too. They must neither end the own pending request nor
    // lower the own inventory, but their effect is played below.
    if (user == g_gameState.m_accountId) {
        mode.m_useItemPending = 0;
        if (success) {
            LowerToRemaining(index, packet.I16(12));
        }
    }
    if (success) {
        mode.PlayItemUseEffect(static_cast<int>(itemId), user);
    }
}

void OnEquipResult(CGameMode& mode, CPacketReader& packet, int) {
    // DWORD subtraction wraps instead of going negative: at time 500 the result is 4294965796, and
    // 500 minus that is again 2000.
    mode.m_lastEquipTime = timeGetTime() - kRequestInterval;
    const bool newer = packet.Id() == 0x8D0;
    const int result = packet.U8(8);
    // The two ids count in opposite ways: 0 is success for 0x8D0, while 1 is success for the older
    // id.
    if (result == (newer ? 0 : 1)) {
        const std::int32_t index = packet.U16(2);
        if (g_gameState.HasInventoryIndex(index)) {
            SItemRecord item = g_gameState.GetInventoryItem(index);
            // The look and the location come from the packet and are set on a copy; EquipItem then
            // takes the finished record. An index that is not held changes nothing.
            item.lookId = packet.U16(6);
            item.wearLocation = packet.U16(4);
            g_gameState.EquipItem(item);
        }
    } else if (newer ? result == 1 : (result == 0 || result == 2)) {
        // The newer id reports only result 1, the older one 0 and 2; other values pass without a
        // line.
        AddFailureLine(newer ? 1953 : 372);
    }
}

void OnUnequipResult(CGameMode& mode, CPacketReader& packet, int) {
    mode.m_lastTakeOffTime = timeGetTime() - kRequestInterval;
    const bool newer = packet.Id() == 0x8D1;
    const int result = packet.U8(6);
    const std::uint32_t location = packet.U16(4);
    // Here too the meaning is reversed: 0 is success for 0x8D1, any non-zero value for the older
    // id.
    const bool done = newer ? result == 0 : result != 0;
    if (done && location != 0) {
        if (CGameState::IsCostumeOrShadowLocation(location)) {
            // The packet gives only a location, so a record with nothing but that set stands in
            // for the worn item.
            SItemRecord worn;
            worn.wearLocation = location;
            g_gameState.TakeOffCostumeItem(worn);
        } else {
            g_gameState.TakeOffItem(location, 0);
        }
    } else if (newer && result == 1) {
        AddFailureLine(1953);
    }
}

void OnHotKeyList(CGameMode&, CPacketReader& packet, int) {
    // The shorter list fills only 27 slots, so without this reset the slots behind them would keep
    // their old contents.
    for (SShortCutSlot& slot : g_gameState.m_shortCutSlots) {
        slot = SShortCutSlot();
    }
    const std::size_t count = packet.Id() == 0x7D9 ? CGameState::kShortCutSlotCount : 27;
    for (std::size_t i = 0; i < count; ++i) {
        // Each slot takes 7 bytes after the 2-byte id: slot 3 starts at offset 23, with its kind
        // there, its id at 24 and its count at 28.
        const std::size_t at = 2 + i * kHotKeySlotSize;
        SShortCutSlot& slot = g_gameState.m_shortCutSlots[i];
        slot.kind = packet.U8(at);
        slot.id = packet.U32(at + 1);
        slot.count = packet.U16(at + 5);
    }
    // The bar and the quick slots use their own copies of the table: made before the list
    // came (at the map entry), they take it now, so that F1-F9 use what the list holds.
    g_windowMgr.NotifyItemsChanged();
}
