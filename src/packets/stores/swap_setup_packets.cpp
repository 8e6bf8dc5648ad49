// Swap-equipment set results and lists, the refining window's materials and the newer
// store set-up notices.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "actors/player.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_social_ids.h"
#include "packets/dispatch/game_packet_routes.h"
#include "packets/dispatch/server_message.h"
#include "packets/items/item_packet_support.h"
#include "packets/stores/store_packet_support.h"
#include "packets/stores/store_packets.h"
#include "state/game_state.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/ui_merchant_shop_make_wnd.h"
#include "ui/windows/items/ui_refining_wnd.h"

using namespace storepackets;

namespace {

// Keeps the two swap-equipment sets in step with the server, hands refine materials to the
// refining window and starts the store set-ups. Items are looked up by index, and their location
// decides which set they enter or leave, while a list packet rebuilds both sets from nothing. The
// handlers that take SPacketArgs get fields already split up: where they read entries, the stated
// count is argument 1 and the data is the block of argument 2. Both set-up handlers give up first
// on a drag, then store the slot count and empty the set-up list, and only then check for windows
// that stand in the way.
constexpr DWORD kSwapColour = 0x00C8FF00;
constexpr int kChatKindItem = 6;
constexpr int kMsgSwapBusy = 3009;
constexpr int kMsgSwapPutFailed = 3033;
constexpr int kMsgSwapFailed = 3040;
constexpr int kMsgSwapPut = 3143;
constexpr int kMsgSwapRemoved = 3144;
constexpr std::size_t kSwapEntrySize = 6;
constexpr std::size_t kSwapHeader = 4;
constexpr std::size_t kMaterialSize = 9;
constexpr int kSwapAction = 3;

void AddWarning(int messageId) { itempackets::AddMessageLine(messageId, {}, kWarningColour, 0); }

// The item's name followed by the message text.
void AddNamedLine(const SItemRecord& item, int messageId) {
    // The cut is made on the joined text, so the limit holds for name and message together.
    const std::string text = CutLine(item.GetDisplayName() + ServerMessageText(messageId), itempackets::kLineBytes);
    itempackets::AddLine(text, kSwapColour, kChatKindItem);
}

// The item goes into the set its location names; it takes that location as worn there.
void PutIntoSwapSet(SItemRecord item, std::uint32_t location) {
    // The record is a by-value copy, so the new location does not reach the caller's item.
    item.wearLocation = location;
    // Costume and shadow locations belong to set 2, all others to set 1.
    if (CGameState::IsCostumeOrShadowLocation(location)) {
        g_gameState.PutSwapEquipSet2Item(item);
    } else {
        g_gameState.PutSwapEquipSet1Item(item);
    }
}

void RemoveFromSwapSet(SItemRecord item, std::uint32_t location) {
    item.wearLocation = location;
    // This has to be the same test as in PutIntoSwapSet; otherwise an item would be looked for in
    // the set it was never put into.
    if (CGameState::IsCostumeOrShadowLocation(location)) {
        g_gameState.TakeOffSwapSet2Item(item);
    } else {
        g_gameState.TakeOffSwapSet1Item(item);
    }
}

// The argument is signed, and a negative one cast straight to an unsigned size would become a huge
// count; -1 gives 0 here.
std::size_t ArgCount(const SPacketArgs& args, std::size_t index) {
    return args[index].value > 0 ? static_cast<std::size_t>(args[index].value) : 0;
}

} // namespace

void OnSwapSetPutResult(CGameMode&, CPacketReader& packet, int) {
    // The result is the last field, but it is checked first: on a failure neither set is touched.
    // Result 3 shows the busy message and every other failure the general one.
    const std::uint16_t result = packet.U16(8);
    if (result != 0) {
        AddWarning(result == 3 ? kMsgSwapBusy : kMsgSwapPutFailed);
        return;
    }
    const std::uint32_t location = packet.U32(4);
    const SItemRecord item = g_gameState.FindItemAnywhere(packet.U16(2), location);
    // The set gets its own copy with the location filled in; the chat line below uses the item as
    // it was found.
    PutIntoSwapSet(item, location);
    AddNamedLine(item, kMsgSwapPut);
}

void OnSwapSetRemoveResult(CGameMode&, CPacketReader& packet, int) {
    const SItemRecord item = g_gameState.GetInventoryItem(packet.U16(2));
    const std::uint32_t location = packet.U32(4);
    // Results 0 and 1 both take the item out of its set and differ in the line shown. Other
    // results change nothing.
    switch (packet.U16(8)) {
    case 0:
        RemoveFromSwapSet(item, location);
        AddNamedLine(item, kMsgSwapRemoved);
        break;
    case 1:
        AddWarning(kMsgSwapBusy);
        RemoveFromSwapSet(item, location);
        break;
    default: break;
    }
}

void OnSwapSetList(CGameMode&, CPacketReader& packet, int) {
    // The packet describes both sets in full, so the old contents go first; a packet without
    // entries leaves both sets empty.
    g_gameState.ClearSwapEquipSet1();
    g_gameState.ClearSwapEquipSet2();
    // An entry is a 2-byte index followed by a 4-byte location. A packet of 16 bytes thus has (16
    // - 4) / 6 = 2 entries.
    for (CPacketReader entry :
         packet.Entries(kSwapHeader, kSwapEntrySize, EntryCountByLength(packet, kSwapHeader, kSwapEntrySize))) {
        const std::uint32_t location = entry.U32(2);
        const SItemRecord item = g_gameState.FindItemAnywhere(entry.U16(0), location);
        // An item the player does not have ends the list: later entries are not read.
        if (item.GetItemId() == 0) {
            break;
        }
        PutIntoSwapSet(item, location);
    }
}

void OnSwapSetApplyResult(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint16_t result = packet.U16(2);
    if (result == 0) {
        CPlayer* player = itempackets::Player(mode);
        // Success prints nothing. The action request goes out only when the player exists and its
        // state is not 0, and it repeats the player's current action target.
        if (player != nullptr && player->m_state != 0) {
            mode.SendMsg(MM_REQ_ACTION, kSwapAction, player->m_actionTargetId, 0, 0);
        }
        return;
    }
    AddWarning(result == 1 ? kMsgSwapBusy : kMsgSwapFailed);
}

void OnSwapSetClear(CGameMode&, CPacketReader&, int) {
    g_gameState.ClearSwapEquipSet1();
    g_gameState.ClearSwapEquipSet2();
}

void OnRefineMaterialList(CGameMode&, const SPacketArgs& args) {
    // The materials are of use only to an open refining window, so without one the packet is
    // dropped and no window is made.
    auto* refining = dynamic_cast<UIRefiningWnd*>(g_windowMgr.GetWindow(WID_REFININGWND));
    if (refining == nullptr) {
        return;
    }
    // The entries the packet holds, whatever count its length claims.
    std::vector<SRefineMaterial> materials;
    for (CPacketReader entry : args[2].block.Entries(0, kMaterialSize, ArgCount(args, 1))) {
        // The 9-byte entry has its second number at offset 5, directly after the single byte at 4,
        // so the fields are read by offset and not laid over a padded structure.
        materials.push_back({entry.U32(0), entry.U8(4), entry.U32(5)});
    }
    const auto itemIndex = static_cast<std::int16_t>(args[0].value);
    refining->SetMaterialList(itemIndex, materials, static_cast<int>(args[3].value));
}

void OnVendingSetupAtCell(CGameMode& mode, const SPacketArgs& args) {
    // With a drag in progress the set-up ends before the slot count or the list is changed.
    if (mode.m_drag.source != 0) {
        mode.SendMsg(gamemsg::MM_SHOP_MAKE_REQ_A8C, 0, 0, 0, 0);
        return;
    }
    // A count of 0 becomes 3 and 20 becomes 13. It is stored before the chat-room check, so it
    // stays set, and the list stays empty, even when the set-up is refused below.
    g_gameState.m_vendingSlotCount = std::clamp<std::int32_t>(static_cast<std::int32_t>(args[0].value), 3, 13);
    g_gameState.ClearMyVendingList();
    if (IsChatRoomOpen()) {
        RefuseSetup(mode, gamemsg::MM_SHOP_MAKE_REQ_A8C);
        return;
    }
    auto* setup = dynamic_cast<UIMerchantShopMakeWnd*>(g_windowMgr.MakeWindow(WID_MERCHANTSHOPMAKEWND));
    if (setup == nullptr) {
        return;
    }
    std::vector<std::uint16_t> indexes;
    for (CPacketReader entry : args[2].block.Entries(0, sizeof(std::uint16_t), ArgCount(args, 1))) {
        indexes.push_back(entry.U16(0));
    }
    // The count passed is that of the indexes actually read, so it always agrees with the vector:
    // if 5 are stated and the block holds 3, it is 3.
    setup->EnterCellMode(static_cast<int>(indexes.size()), indexes);
}

void OnBuyingStoreSetupAtCell(CGameMode& mode, const SPacketArgs& args) {
    if (mode.m_drag.source != 0) {
        mode.SendMsg(gamemsg::MM_SHOP_MAKE_REQ_A94, 0, 0, 0, 0);
        return;
    }
    // The buying store has its own slot count and a narrower range: 9 becomes 5 and 0 becomes 2.
    g_gameState.m_buyingStoreSlotCount = std::clamp<std::int32_t>(static_cast<std::int32_t>(args[0].value), 2, 5);
    g_gameState.ClearMyVendingList();
    // Both kinds of set-up use the list that ClearMyVendingList empties, so a buying set-up does
    // not start beside an open vending one.
    if (IsChatRoomOpen() || g_windowMgr.GetWindow(WID_MERCHANTSHOPMAKEWND) != nullptr) {
        RefuseSetup(mode, gamemsg::MM_SHOP_MAKE_REQ_A94);
        return;
    }
    if (auto* setup = dynamic_cast<UIMerchantShopMakeWnd*>(g_windowMgr.MakeWindow(WID_MERCHANTSHOPMAKEWND2))) {
        // No item indexes are read for a buying store, so the window enters cell mode with a count
        // of 0 and an empty list.
        setup->EnterCellMode(0, {});
    }
}
