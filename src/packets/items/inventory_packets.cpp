// Inventory lists and item changes.
#include <cstdint>
#include <string>

#include "gamedata/item_text_tables.h"
#include "modes/game/game_mode.h"
#include "packets/dispatch/game_packet_routes.h"
#include "packets/dispatch/server_message.h"
#include "packets/items/item_packet_support.h"
#include "packets/items/item_packets.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

using namespace itempackets;

namespace {

// Keeps the inventory in g_gameState in step with the server and tells the player about items
// gained, removed, expiring or damaged. Full lists first drop their own half of the inventory and
// then add their entries. The add notices, whether read from the packet or already decoded by the
// dispatch, end in ApplyInventoryAdd, where the result code decides between a new item, a changed
// total and a plain message. Removals change the count and clear the pending item use. Most lines
// go through the shared item helpers, while time notices go to both chat lists.
constexpr DWORD kWarningColour = 0x000000FF;
constexpr DWORD kItemColour = 0x00FFFF00;
constexpr DWORD kNoticeColour = 0x0064FFFF;
constexpr DWORD kItemNoticeColour = 0x006EFFFF;
constexpr DWORD kTimeColour = 0x0000FFFF;
constexpr int kItemLineKind = 5;
constexpr int kDamageLineKind = 12;
constexpr int kObtainedMsg = 153;
constexpr int kRemovedMsg = 1609;
// The item-obtained window's messages: the identified flag, the amount with the id text,
// the record.
constexpr int kObtainIdentified = 76;
constexpr int kObtainAmount = 36;
constexpr int kObtainRecord = 34;
constexpr int kMenuIconCommand = 275;
constexpr int kMenuIconItem = 183;
constexpr int kMailItemReturned = 294;

// The equipment lists for which OnInventoryEquipItems also clears and refills the costume slots.
// Other ids leave those slots untouched.
bool CostumeList(WORD id) { return id == 0x2D0 || id == 0x901 || id == 0x992 || id == 0xA0D; }

// Which column of the result table an add notice uses, and its record kind.
struct SAddVersion {
    WORD id;
    EItemAdd kind;
    int column; // 0: 0xA0 and 0x29A, 1: 0x2D4 and 0xA0C, 2: 0x990 and 0xA37
};
// OnInventoryAdd searches this table by packet id, and an id that is not listed is ignored. A new
// add packet needs a row with its record kind and its column.
constexpr SAddVersion kAddVersions[] = {
    {0xA0, EItemAdd::InventoryV1, 0},  {0x29A, EItemAdd::InventoryV2, 0}, {0x2D4, EItemAdd::InventoryV3, 1},
    {0x990, EItemAdd::InventoryV4, 2}, {0xA0C, EItemAdd::InventoryV5, 1}, {0xA37, EItemAdd::InventoryV6, 2},
};

// The message of a result that only tells the player; 0 for none.
int ResultMessage(int result, int column) {
    switch (result) {
    case 1:
    case 6: return 53;
    case 2: return 52;
    case 4: return 220;
    case 5: return 279;
    case 7: return column >= 1 ? 1418 : 0;
    case 8: return column == 2 ? 3022 : 0;
    default: return 0;
    }
}

void ShowObtained(const SItemRecord& item, std::int32_t amount) {
    AddMessageLine(kObtainedMsg, {item.GetDisplayName(), amount}, kItemColour, kItemLineKind);
    if (UIWindow* obtained = g_windowMgr.MakeWindow(WID_NOTIFYITEMOBTAINWND)) {
        obtained->SendMsg(nullptr, kObtainIdentified, item.identified, 0, 0, 0);
        // This message and the next pass pointers into the caller's record, so the item must
        // outlive both calls.
        obtained->SendMsg(nullptr, kObtainAmount, 0, amount, reinterpret_cast<std::intptr_t>(item.itemIdText.c_str()),
                          0);
        obtained->SendMsg(nullptr, kObtainRecord, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
    }
}

void MarkMenuIcon(int column) {
    // Add packets of column 0 do not touch the menu icon.
    if (column == 0) {
        return;
    }
    if (UIWindow* menu = g_windowMgr.GetWindow(WID_MENUICONWND)) {
        menu->SendMsg(nullptr, UIM_COMMAND, kMenuIconCommand, kMenuIconItem, 1, 0);
    }
}

bool KeepsLocation(std::int32_t type) {
    return type == 4 || type == 5 || type == 8 || type == 9 || (type >= 11 && type <= 15);
}

void ApplyInventoryAdd(CGameMode& mode, SItemRecord& item, int result, int column) {
    if (result == 0) {
        g_gameState.AddInventoryItem(item, true);
        ShowObtained(item, item.count);
        MarkMenuIcon(column);
        return;
    }
    // Here the packet's count is the new total for the index and not the amount gained, so the
    // record is updated and not added to.
    if (result == 3) {
        // For types outside the equipment group the location is cleared before the record is shown
        // or stored.
        if (!KeepsLocation(item.type)) {
            item.location = 0;
        }
        // Read before UpdateInventoryItem overwrites the entry, or the difference would be lost.
        // With 5 listed and a count of 8, the player is told of 3; an index that is not listed
        // shows the full 8.
        const SItemRecord listed = g_gameState.GetInventoryItem(item.index);
        const bool isListed = g_gameState.HasInventoryIndex(item.index);
        ShowObtained(item, isListed ? item.count - listed.count : item.count);
        EndTrade(mode);
        g_gameState.UpdateInventoryItem(item, 1);
        MarkMenuIcon(column);
        return;
    }
    const int message = ResultMessage(result, column);
    if (message != 0) {
        AddMessageLine(message, {}, kWarningColour, 0, true);
    }
}

// The item table's name of an item id.
std::string TableName(std::uint32_t itemId) {
    const ITEM_DESC& desc = GetItemDescById(static_cast<std::int32_t>(itemId));
    // An item without an identified name in the table gives an empty string.
    return desc.identifiedDisplayName.value_or(std::string());
}

// A time line into both chat lists.
void AddTimeLine(int messageId, std::initializer_list<MsgArg> args) {
    const std::string text = FormatServerMessage(static_cast<std::uint32_t>(messageId), args, kLineBytes);
    if (text.empty()) {
        return;
    }
    g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text.c_str()), kTimeColour, 0, 0);
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE2, reinterpret_cast<std::intptr_t>(text.c_str()), kTimeColour, 0, 0);
}

} // namespace

void OnInventoryNormalItems(CGameMode&, CPacketReader& packet, int) {
    // Equipment stays, as it comes in a list of its own through OnInventoryEquipItems.
    g_gameState.RemoveNonEquipInventory();
    ForEachListItem(packet, [](const SItemRecord& item) { g_gameState.UpdateInventoryItem(item, 1); });
}

void OnInventoryEquipItems(CGameMode&, CPacketReader& packet, int) {
    const WORD id = packet.Id();
    const bool costumes = CostumeList(id);
    // These two ids are also in CostumeList, so a list with this flag has the costume flag too.
    const bool autoFeed = id == 0x992 || id == 0xA0D;
    g_gameState.RemoveEquipInventory();
    // The slots are emptied before the entries are taken, so gear that the new list no longer
    // shows as worn does not linger in them.
    g_gameState.ClearEquipSlots();
    if (costumes) {
        g_gameState.ClearCostumeEquipSlots();
    }
    ForEachListItem(packet, [&](const SItemRecord& item) { TakeInventoryEquipEntry(item, costumes, autoFeed); });
}

void OnInventoryAdd(CGameMode& mode, CPacketReader& packet, int) {
    for (const SAddVersion& version : kAddVersions) {
        if (version.id == packet.Id()) {
            SItemRecord item;
            const int result = DecodeItemAdd(version.kind, packet, item);
            ApplyInventoryAdd(mode, item, result, version.column);
            return;
        }
    }
}

void OnInventoryAddDecoded(CGameMode& mode, const SPacketArgs& args) {
    // The dispatch's fields: index, amount, item id, identified, damaged, refine, cards,
    // location, type, result, expiry, bind state.
    SItemRecord item;
    item.Clear();
    item.index = static_cast<std::int32_t>(args[0].value);
    item.count = static_cast<std::int32_t>(args[1].value);
    item.SetItemId(static_cast<std::int32_t>(static_cast<std::uint32_t>(args[2].value)));
    item.identified = static_cast<std::uint8_t>(args[3].value);
    item.damaged = static_cast<std::uint8_t>(args[4].value);
    item.refine = static_cast<std::int32_t>(args[5].value);
    for (int slot = 0; slot < SItemRecord::kCardSlots; ++slot) {
        // Cards are 4 bytes each, so slot 2 is read at byte 8 of the block.
        item.cards[static_cast<std::size_t>(slot)] = args[6].block.I32(static_cast<std::size_t>(slot) * 4);
    }
    item.location = static_cast<std::uint32_t>(args[7].value);
    item.type = static_cast<std::int32_t>(args[8].value);
    item.expireTime = static_cast<std::uint32_t>(args[10].value);
    item.bindState = static_cast<std::int16_t>(args[11].value);
    // These types get the ammunition location here whatever the packet says; the type must be set
    // before this test.
    if (item.type == 10 || item.type == 16 || item.type == 17 || item.type == 19) {
        item.wearLocation = CGameState::kAmmoLocation;
    }
    // Column 2 lets results 7 and 8 show their messages too.
    ApplyInventoryAdd(mode, item, static_cast<int>(args[9].value), 2);
}

void OnInventoryRemove(CGameMode& mode, CPacketReader& packet, int) {
    const std::int32_t index = packet.U16(2);
    const std::int32_t amount = packet.I16(4);
    EndTrade(mode);
    if (g_gameState.HasInventoryIndex(index) && amount > 0) {
        // The name is taken before the count is reduced, since the entry may be gone afterwards.
        // An unknown index or an amount of 0 or less prints no line.
        const SItemRecord item = g_gameState.GetInventoryItem(index);
        AddMessageLine(kRemovedMsg, {item.GetDisplayName(), amount}, kItemColour, kItemLineKind);
    }
    g_gameState.RemoveInventoryCount(index, amount);
    mode.m_useItemPending = 0;
}

void OnInventoryRemoveNotify(CGameMode& mode, CPacketReader& packet, int) {
    const std::int32_t index = packet.U16(4);
    const std::int32_t amount = packet.I16(6);
    // A removal while this window is open also ends the composing: the player gets a notice, the
    // mode is told and the window closes.
    if (g_windowMgr.GetWindow(WID_TSDEXCOMPOSEWND) != nullptr) {
        AddMessageLine(2734, {}, kNoticeColour, 0);
        mode.SendMsg(kMailItemReturned, 0, 0, 0, 0);
        g_windowMgr.DeleteWindow(WID_TSDEXCOMPOSEWND);
    }
    EndTrade(mode);
    g_gameState.RemoveInventoryCount(index, amount);
    mode.m_useItemPending = 0;
    mode.m_itemMoveReady = 1;
    // A pet job of -1 stands for no pet, so an egg index left over from before is not compared.
    if (g_gameState.m_petJob != -1 && index == g_gameState.m_petEggIndex) {
        // The pet went back into its egg.
        g_gameState.m_petEggIndex = -1;
        g_gameState.m_petJob = -1;
    }
}

void OnInventoryTabFlag(CGameMode&, CPacketReader& packet, int) {
    const std::int32_t index = packet.U16(2);
    if (!g_gameState.HasInventoryIndex(index)) {
        return;
    }
    SItemRecord item = g_gameState.GetInventoryItem(index);
    // The packet's flag is the reverse of the stored one: 0 marks the item as placed in the tab
    // and anything else takes the mark away. The change is made on a copy, so it has to be written
    // back.
    item.placedInTab = packet.U8(4) == 0 ? 1 : 0;
    g_gameState.UpdateInventoryItem(item, 1);
}

void OnInventoryItemNotice(CGameMode&, CPacketReader& packet, int) {
    const std::int32_t index = packet.U16(2);
    if (g_gameState.HasInventoryIndex(index)) {
        AddMessageLine(1328, {g_gameState.GetInventoryItem(index).GetDisplayName()}, kItemNoticeColour, 0);
    }
}

void OnItemTimeNotice(CGameMode&, CPacketReader& packet, int) {
    const std::string name = TableName(packet.U32(2));
    const std::int32_t seconds = packet.I32(6);
    // Whole minutes, rounded down: 125 seconds are reported as 2 minutes, while 45 give 0 and are
    // reported in seconds.
    const std::int32_t minutes = seconds / 60;
    if (minutes != 0) {
        AddTimeLine(1256, {name, minutes});
    } else {
        AddTimeLine(1270, {name, seconds});
    }
    // True from 60 to 119 seconds; the player then gets this second line after the one with the
    // minutes.
    if (minutes == 1) {
        AddTimeLine(1257, {name});
    }
}

void OnItemTimeEnd(CGameMode&, CPacketReader& packet, int) {
    g_gameState.RemoveInventoryCount(packet.U16(2), 1);
    // The name comes from the item id in the packet and not from the inventory, so it can be read
    // after the removal.
    AddTimeLine(1258, {TableName(packet.U32(4))});
}

void OnEquipDamaged(CGameMode&, CPacketReader& packet, int) {
    const std::uint32_t location = packet.U16(2);
    const std::int32_t account = packet.I32(4);
    if (location == 0) {
        return;
    }
    std::string text;
    if (account == g_gameState.m_accountId) {
        int slots[3];
        CGameState::LocationToEquipSlots(location, slots);
        // A location can map to several slots; the item in the first one gives the name. An empty
        // slot has item id 0 and leaves the text empty, so no line is added.
        const SItemRecord item = g_gameState.GetEquipSlotItem(slots[0]);
        if (item.GetItemId() != 0) {
            text = FormatServerMessage(1300, {item.GetDisplayName()}, kLineBytes);
        }
    } else if (g_gameState.IsPartyMember(account, 0)) {
        const std::string member = g_gameState.GetPartyMemberById(account).name;
        // For party members only locations 2, 32 and 16 are reported, with the member's name and a
        // text for the kind of gear. Other locations, and accounts outside the party, add no line.
        if (location == 2 || location == 32) {
            text = FormatServerMessage(1301, {member, ServerMessageText(1302)}, kLineBytes);
        } else if (location == 16) {
            text = FormatServerMessage(1301, {member, ServerMessageText(1303)}, kLineBytes);
        }
    }
    if (!text.empty()) {
        AddLine(text, kWarningColour, kDamageLineKind, true);
    }
}
