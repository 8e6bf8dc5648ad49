// Item service lists (identify, cards, making, repair, refine) and their results.
#include <cstdint>
#include <string>

#include "actors/player.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "packets/dispatch/game_packet_routes.h"
#include "packets/items/item_packet_support.h"
#include "packets/items/item_packets.h"
#include "packets/services/actor_effects.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/ui_refining_wnd.h"

using namespace itempackets;

namespace {

constexpr DWORD kGoodColour = 0x00FFFF00;
constexpr DWORD kBadColour = 0x000000FF;
// The service windows' messages.
constexpr int kClearList = 75;
constexpr int kCardIndex = 77;
constexpr int kAddEntry = 31;
constexpr int kNoEntriesMsg = 424;
constexpr std::size_t kMakeEntrySize = 16;
constexpr std::size_t kRepairEntrySize = 23;
constexpr int kSuccessEffect = 154;
constexpr int kFailureEffect = 155;
constexpr int kResultEffectA = 305;
constexpr int kResultEffectB = 306;

void ShowNoEntriesBox() { g_windowMgr.ShowMessageBox(MsgStr(kNoEntriesMsg), 0, 1, 0, 0, "message", 280, 120, 0); }

// The inventory indexes of a list (s16 each from offset 4) that the inventory holds, to the
// window as rows.
void SendInventoryRows(UIWindow& window, const CPacketReader& packet) {
    // Indexes the inventory does not hold are skipped, so the window may get fewer rows than the
    // packet has entries. The text pointer belongs to the local record and is valid only during
    // the SendMsg call.
    for (CPacketReader entry : packet.Entries(4, 2)) {
        const std::int32_t index = entry.I16(0);
        if (g_gameState.HasInventoryIndex(index)) {
            const SItemRecord item = g_gameState.GetInventoryItem(index);
            window.SendMsg(nullptr, kAddEntry, reinterpret_cast<std::intptr_t>(item.itemIdText.c_str()), index, 0, 0);
        }
    }
}

// A window made anew.
UIWindow* RemakeWindow(int windowId) {
    // Deleting first means that rows of an earlier list do not stay, which is why callers send no
    // kClearList.
    g_windowMgr.DeleteWindow(windowId);
    return g_windowMgr.MakeWindow(windowId);
}

void LaunchOnPlayer(CGameMode& mode, int effectId) {
    if (CPlayer* player = Player(mode)) {
        LaunchActorEffect(*player, effectId);
    }
}

// A cleared record that carries just the id, enough to ask for a display name without an inventory
// entry.
SItemRecord NamedOnly(std::uint32_t itemId) {
    SItemRecord item;
    item.Clear();
    item.SetItemId(static_cast<std::int32_t>(itemId));
    return item;
}

} // namespace

void OnIdentifyList(CGameMode&, CPacketReader& packet, int) {
    UIWindow* window = g_windowMgr.MakeWindow(WID_ITEMIDENTIFYWND);
    if (window == nullptr) {
        return;
    }
    // MakeWindow may return a window that already has rows, so the list is cleared before the new
    // rows go in, and the update comes once they are all there.
    window->SendMsg(nullptr, kClearList, 0, 0, 0, 0);
    SendInventoryRows(*window, packet);
    window->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
}

void OnCardTargetList(CGameMode& mode, CPacketReader& packet, int) {
    UIWindow* window = g_windowMgr.MakeWindow(WID_ITEMCOMPOSITIONWND);
    if (window == nullptr) {
        return;
    }
    window->SendMsg(nullptr, kClearList, 0, 0, 0, 0);
    // The packet lists only the possible targets. The card comes from the mode, as it stands when
    // the list arrives.
    window->SendMsg(nullptr, kCardIndex, mode.m_insertCardIndex, 0, 0, 0);
    SendInventoryRows(*window, packet);
    window->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
}

void OnMakeList(CGameMode&, CPacketReader& packet, int) {
    // Counted before the window is touched: an empty list shows the box and leaves a window that
    // is already open as it was.
    CPacketEntries entries = packet.Entries(4, kMakeEntrySize);
    if (entries.Count() == 0) {
        ShowNoEntriesBox();
        return;
    }
    UIWindow* window = RemakeWindow(WID_MAKETARGETLISTWND);
    for (CPacketReader entry : entries) {
        if (window != nullptr) {
            // Only the first four bytes of each 16-byte entry are used.
            window->SendMsg(nullptr, kAddEntry, entry.U32(0), 0, 0, 0);
        }
    }
}

void OnRepairList(CGameMode&, CPacketReader& packet, int) {
    CPacketEntries entries = packet.Entries(4, kRepairEntrySize);
    if (entries.Count() == 0) {
        ShowNoEntriesBox();
        return;
    }
    UIWindow* window = RemakeWindow(WID_ITEMREPAIRWND);
    for (CPacketReader entry : entries) {
        if (window != nullptr) {
            // The window gets a pointer to the raw 23-byte entry inside the packet, not a decoded
            // record, so it is valid only as long as the packet's bytes are.
            window->SendMsg(nullptr, kAddEntry, reinterpret_cast<std::intptr_t>(entry.Data()), 0, 0, 0);
        }
    }
}

void OnRefineList(CGameMode&, CPacketReader& packet, int) {
    CPacketEntries entries = packet.Entries(4, kRepairEntrySize);
    if (entries.Count() == 0) {
        ShowNoEntriesBox();
        return;
    }
    UIWindow* window = g_windowMgr.MakeWindow(WID_WEAPONREFINEWND);
    for (CPacketReader entry : entries) {
        if (window != nullptr) {
            // Entries have the size of the repair list's, but here two fields are passed by value:
            // the U32 at offset 2 first, then the I16 at offset 0.
            window->SendMsg(nullptr, kAddEntry, entry.U32(2), entry.I16(0), 0, 0);
        }
    }
}

void OnIdentifyResult(CGameMode&, CPacketReader& packet, int) {
    const std::int32_t index = packet.I16(2);
    switch (packet.U8(4)) {
    case 0: {
        AddMessageLine(491, {}, kGoodColour, 0);
        if (g_gameState.HasInventoryIndex(index)) {
            // The record is a local copy, so the change reaches the inventory only through
            // UpdateInventoryItem.
            SItemRecord item = g_gameState.GetInventoryItem(index);
            item.identified = 1;
            g_gameState.UpdateInventoryItem(item, 1);
        }
        // Sent on success even when the index was not held.
        g_windowMgr.NotifyItemsChanged();
        break;
    }
    case 1: AddMessageLine(492, {}, kBadColour, 0); break;
    default: break;
    }
}

void OnCardComposeResult(CGameMode&, CPacketReader& packet, int) {
    // 0 is success and 1 is failure; other values end the handler without a line.
    const int result = packet.U8(6);
    if (result == 1) {
        AddMessageLine(494, {}, kBadColour, 0);
        return;
    }
    if (result != 0) {
        return;
    }
    AddMessageLine(493, {}, kGoodColour, 0);
    const std::int32_t equipIndex = packet.I16(2);
    const std::int32_t cardIndex = packet.I16(4);
    // Both indexes are checked before anything changes, so a missing one leaves the equipment and
    // the card as they are. The success line has been shown by then.
    if (!g_gameState.HasInventoryIndex(equipIndex) || !g_gameState.HasInventoryIndex(cardIndex)) {
        return;
    }
    SItemRecord equipment = g_gameState.GetInventoryItem(equipIndex);
    const SItemRecord card = g_gameState.GetInventoryItem(cardIndex);
    // The card's id goes into the first slot that holds 0. With slots 4001, 0, 0, 0 and card 4002
    // the result is 4001, 4002, 0, 0; the break keeps the card out of the later slots.
    for (std::int32_t& slot : equipment.cards) {
        if (slot == 0) {
            slot = card.GetItemId();
            break;
        }
    }
    // Both records were copied before this, so removing the card, even the last one of its stack,
    // does not disturb the equipment record stored next.
    g_gameState.RemoveInventoryCount(cardIndex, 1);
    g_gameState.UpdateInventoryItem(equipment, 1);
}

void OnRepairResult(CGameMode&, CPacketReader& packet, int) {
    switch (packet.U8(4)) {
    case 0: AddMessageLine(813, {}, kGoodColour, 0); break;
    case 1: AddMessageLine(814, {}, kBadColour, 0); break;
    default: break;
    }
}

void OnRefineResult(CGameMode& mode, CPacketReader& packet, int) {
    const int result = packet.I16(2);
    const std::int32_t index = packet.I16(4);
    // The new refine value is stored whatever the result is, and before the choice between window
    // and chat line, so both ways show a state that is already current.
    if (g_gameState.HasInventoryIndex(index)) {
        SItemRecord item = g_gameState.GetInventoryItem(index);
        item.refine = packet.I16(6);
        g_gameState.UpdateInventoryItem(item, 1);
    }
    // An existing refining window takes over the result: the effect and the chat line below are
    // then skipped, also when the result is out of range.
    if (UIWindow* window = g_windowMgr.GetWindow(WID_REFININGWND)) {
        auto* refining = dynamic_cast<UIRefiningWnd*>(window);
        if (refining != nullptr && result >= 0 && result <= 3) {
            // The result is added to STATE_SUCCESS, so the three states after it must keep the
            // order of results 1 to 3.
            refining->SetState(UIRefiningWnd::STATE_PROCESS, UIRefiningWnd::STATE_SUCCESS + result);
        }
        return;
    }
    struct SOutcome {
        int effect;
        int message;
    };
    // Indexed by the result: 0 gives effect 154 with message 498, 1 gives 155 with 499, and 2
    // gives 155 with 1537. The range check below has to match the number of rows.
    constexpr SOutcome kOutcomes[] = {{kSuccessEffect, 498}, {kFailureEffect, 499}, {kFailureEffect, 1537}};
    if (result >= 0 && result <= 2) {
        LaunchOnPlayer(mode, kOutcomes[result].effect);
        AddMessageLine(kOutcomes[result].message, {}, kGoodColour, 0);
    }
}

void OnItemResultEffect(CGameMode& mode, CPacketReader& packet, int) {
    const int result = packet.U16(2);
    if (result == 0 || result == 1) {
        LaunchOnPlayer(mode, result == 0 ? kSuccessEffect : kFailureEffect);
        return;
    }
    // Reached only for results of 2 and above: 2 takes effect 305, and every higher value takes
    // 306.
    const int effect = result == 2 ? kResultEffectA : kResultEffectB;
    if (CPlayer* player = Player(mode)) {
        // An effect that is still running is removed first, so that the launch starts it again
        // instead of adding a second one.
        if (player->HasEffect(effect)) {
            RemoveActorEffect(*player, effect);
        }
        LaunchActorEffect(*player, effect);
    }
}

void OnItemResultNotice(CGameMode&, CPacketReader& packet, int) {
    struct SNotice {
        int message;
        DWORD colour;
    };
    constexpr SNotice kNotices[] = {{911, 0x00FFFF00}, {912, 0x00CDCD00}, {913, 0x00C8C8FF}, {914, 0x00C8C8FF}};
    const std::uint32_t result = packet.U32(2);
    // The result is unsigned, so this one comparison keeps the index inside the four rows.
    if (result < 4) {
        AddMessageLine(kNotices[result].message, {NamedOnly(packet.U32(6)).GetDisplayName()}, kNotices[result].colour,
                       0);
    }
}

void OnEquipCardSlot(CGameMode&, CPacketReader& packet, int) {
    const int cardSlot = packet.I16(4);
    // The value comes from the packet and later indexes the card array, so it is checked before
    // anything is looked up.
    if (cardSlot < 0 || cardSlot >= SItemRecord::kCardSlots) {
        return;
    }
    int slots[3];
    // The cast undoes the sign extension of the 16-bit read: location 0x8000 is read as -32768 and
    // becomes 32768 again. Of the three slots filled in, only the first is used, after its own
    // range check.
    CGameState::LocationToEquipSlots(static_cast<std::uint16_t>(packet.I16(2)), slots);
    if (slots[0] < 0 || slots[0] >= CGameState::kSlotCount) {
        return;
    }
    SItemRecord item = g_gameState.GetEquipSlotItem(slots[0]);
    if (item.itemIdText.empty()) {
        return;
    }
    // 1 writes the id from offset 6 into the card slot, 2 and 3 empty it. For other values the
    // record is written back unchanged.
    switch (packet.U8(10)) {
    case 1: item.cards[static_cast<std::size_t>(cardSlot)] = packet.I32(6); break;
    case 2:
    case 3: item.cards[static_cast<std::size_t>(cardSlot)] = 0; break;
    default: break;
    }
    g_gameState.SetEquipSlot(static_cast<unsigned>(slots[0]), item);
}

void OnItemCollection(CGameMode&, const SPacketArgs& args) {
    const std::int32_t index = static_cast<std::int32_t>(args[0].value);
    enum class EWhere { Nowhere, Inventory, Equip, Costume } where = EWhere::Nowhere;
    int slot = -1;
    SItemRecord item;
    // An empty slot (index 0, no item) is no match.
    const auto found = [&slot](const SItemRecord& record) { return slot >= 0 && !record.itemIdText.empty(); };
    // The index is searched in the inventory, then in the equipment slots, then in the costume
    // slots. The place found decides which setter stores the record at the end, so a match must
    // also leave its slot number behind.
    if (g_gameState.HasInventoryIndex(index)) {
        item = g_gameState.GetInventoryItem(index);
        where = EWhere::Inventory;
    } else {
        item = g_gameState.FindEquipSlotByIndex(index, slot);
        if (found(item)) {
            where = EWhere::Equip;
        } else {
            // The equipment search may have left a slot number without an item; it is reset so
            // that it cannot count for the costume search.
            slot = -1;
            item = g_gameState.FindCostumeSlotByIndex(index, slot);
            where = found(item) ? EWhere::Costume : EWhere::Nowhere;
        }
    }
    if (where == EWhere::Nowhere) {
        // The failed searches may have left something in the record. It is cleared and given the
        // index, so the info window can still show the packet's values although nothing is stored.
        item.Clear();
        item.index = index;
    }
    item.damaged = static_cast<std::uint8_t>(args[1].value);
    item.refine = static_cast<std::int32_t>(args[2].value);
    for (int card = 0; card < SItemRecord::kCardSlots; ++card) {
        // The block holds one 32-bit id per card slot; card 2 is read at offset 8.
        item.cards[static_cast<std::size_t>(card)] = args[3].block.I32(static_cast<std::size_t>(card) * 4);
    }
    // The options with an id, in wire order (blocks with id 0 between them are skipped).
    ReadItemOptions(args[4].block, 0, item);
    switch (where) {
    case EWhere::Inventory: g_gameState.UpdateInventoryItem(item, 1); break;
    case EWhere::Equip: g_gameState.SetEquipSlot(static_cast<unsigned>(slot), item); break;
    case EWhere::Costume: g_gameState.SetCostumeEquipSlot(static_cast<unsigned>(slot), item); break;
    case EWhere::Nowhere: break;
    }
    if (UIWindow* info = g_windowMgr.GetWindow(WID_ITEMCOLLECTIONWND)) {
        // The window gets the address of a local record, which is valid only during this call.
        info->SendMsg(nullptr, UIM_SHOWITEMINFO, reinterpret_cast<std::intptr_t>(&item), 1, 0, 0);
    }
}
