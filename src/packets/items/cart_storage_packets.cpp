// Cart lists, storage lists, the store password and the typed item lists.
#include <cstdint>
#include <cstring>
#include <string>

#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "packets/dispatch/game_packet_routes.h"
#include "packets/items/item_packet_support.h"
#include "packets/items/item_packets.h"
#include "packets/services/storage_window_state.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/ui_item_store_wnd.h"

using namespace itempackets;

namespace {

// Applies cart and storage packets to g_gameState and keeps their windows in step, and runs the
// store password dialogue. Older lists arrive whole: a cart list replaces its half of the cart,
// and a storage list opens the window before its items are added. Typed lists come in steps: the
// start packet clears the inventory or the cart or opens the storage window, the item packets add
// entries, and the end packet refreshes the window. In them type 0 is the inventory, 1 the cart,
// and 2 and 3 the storage. The password handlers share g_storePasswordFamily, g_storePasswordMode
// and g_storePasswordIsNew.
constexpr int kCartFillMsg = 55;
constexpr std::size_t kTitleBytes = 24;
// The 4 bytes before the title plus the 24 title bytes; OnStorageItems knows a titled list by this
// header size.
constexpr std::size_t kTitledHeader = 28;

// Splits the cart into its two halves, so a type added here moves from the normal list's half to
// the equipment list's half.
bool IsEquipmentType(std::int32_t type) {
    return type == 4 || type == 5 || type == 8 || type == 9 || (type >= 11 && type <= 15);
}

// A cart list replaces its half of the cart: entries of one list that repeat an index still
// add up, but a list sent again does not double what the cart holds.
void RemoveCartHalf(bool equipment) {
    g_gameState.m_cart.remove_if(
        [equipment](const SItemRecord& item) { return IsEquipmentType(item.type) == equipment; });
}

void TakeCartList(const CPacketReader& packet, bool equipment) {
    // Must run before the entries are added, because AddCartItem adds to the count of an index
    // that is already there.
    RemoveCartHalf(equipment);
    ForEachListItem(packet, [](const SItemRecord& item) { g_gameState.AddCartItem(item); });
    g_gameState.RefreshCartWnd();
}

// Cart and storage removals share this layout: a signed 16-bit index at byte 2 and a 32-bit count
// at byte 4. The other fields stay as Clear leaves them.
SItemRecord IndexAndCount(const CPacketReader& packet) {
    SItemRecord item;
    item.Clear();
    item.index = packet.I16(2);
    item.count = packet.I32(4);
    return item;
}

// The storage window (made when missing) shows the title unless it is empty.
UIWindow* MakeStorageWindow(std::string_view title) {
    UIWindow* storage = g_windowMgr.MakeWindow(WID_ITEMSTOREWND);
    if (storage != nullptr && !title.empty()) {
        if (auto* window = dynamic_cast<UIItemStoreWnd*>(storage)) {
            window->SetTitle(std::string(title));
        }
    }
    return storage;
}

int ShowBox(int messageId, int kind) {
    return g_windowMgr.ShowMessageBox(MsgStr(messageId), kind, 1, 0, 0, "message", 280, 120, 0);
}

void AskForPassword(int passwordMode, std::uint8_t isNew) {
    g_storePasswordMode = passwordMode;
    g_storePasswordIsNew = isNew;
}

bool IsKnownListType(int type) { return type >= 0 && type <= 3; }

// The decoded entries of a typed list: the list type, the count the dispatch computed and the
// entries' block.
template <typename Take> void ForEachTypedEntry(const SPacketArgs& args, EItemEntry kind, Take take) {
    const std::size_t size = GetItemEntrySize(kind);
    const CPacketReader& block = args[2].block;
    // One record is reused for the whole list, so take must copy what it wants to keep; the next
    // entry is decoded over it.
    SItemRecord record;
    for (CPacketReader entry : block.Entries(0, size, static_cast<std::size_t>(args[1].value))) {
        DecodeItemEntry(kind, entry, record);
        take(record);
    }
}

} // namespace

void OnCartNormalItems(CGameMode&, CPacketReader& packet, int) { TakeCartList(packet, false); }

void OnCartEquipItems(CGameMode&, CPacketReader& packet, int) { TakeCartList(packet, true); }

void OnCartInfo(CGameMode&, CPacketReader& packet, int) {
    g_gameState.m_cartCount = packet.I16(2);
    g_gameState.m_cartMaxCount = packet.I16(4);
    // Both weights arrive in tenths and the remainder is dropped: 24005 is stored as 2400.
    g_gameState.m_cartWeight = packet.I32(6) / 10;
    g_gameState.m_cartMaxWeight = packet.I32(10) / 10;
    if (UIWindow* cart = g_windowMgr.GetWindow(WID_MERCHANTITEMWND)) {
        cart->SendMsg(nullptr, kCartFillMsg, 0, 0, 0, 0);
    }
}

void OnCartRemove(CGameMode& mode, CPacketReader& packet, int) {
    g_gameState.RemoveCartCount(IndexAndCount(packet));
    mode.m_itemMoveReady = 1;
}

void OnStorageRemove(CGameMode& mode, CPacketReader& packet, int) {
    g_gameState.RemoveStorageCount(IndexAndCount(packet));
    mode.m_itemMoveReady = 1;
}

void OnCartOff(CGameMode&, CPacketReader&, int) {
    g_gameState.ClearCart();
    g_windowMgr.DeleteWindow(WID_MERCHANTITEMWND);
}

void OnStorageClosed(CGameMode&, CPacketReader&, int) {
    g_windowMgr.DeleteWindow(WID_ITEMSTOREWND);
    // This is where the stored items are dropped; the list handlers only add to them.
    g_gameState.ClearStorage();
}

void OnStorageItems(CGameMode&, CPacketReader& packet, int) {
    const SItemListLayout* layout = FindItemListLayout(packet.Id());
    const bool titled = layout != nullptr && layout->header == kTitledHeader;
    // A list without a title passes an empty one, which leaves the window's present title as it
    // is.
    MakeStorageWindow(titled ? packet.Text(4, kTitleBytes) : std::string_view());
    ForEachListItem(packet, [](const SItemRecord& item) { g_gameState.AddStorageItem(item, true); });
    g_gameState.RefreshStorageWnd();
}

void OnStorePasswordRequest(CGameMode&, CPacketReader& packet, int version) {
    g_storePasswordFamily = static_cast<std::uint8_t>(version);
    switch (packet.U16(2)) {
    case 0:
        AskForPassword(2, 1);
        // The input window opens only if the player answers yes. The mode and the new-password
        // flag are already set by then, and stay set after a no.
        if (ShowBox(1008, 2) == CMD_YES) {
            g_windowMgr.MakeWindow(WID_STOREPASSWORDINPUTWND);
        }
        break;
    case 1:
        AskForPassword(3, 0);
        g_windowMgr.MakeWindow(WID_STOREPASSWORDINPUTWND);
        break;
    case 8: ShowBox(1009, 2); break;
    default: break;
    }
}

void OnStorePasswordResult(CGameMode&, CPacketReader& packet, int version) {
    g_storePasswordFamily = static_cast<std::uint8_t>(version);
    switch (packet.U16(2)) {
    case 4:
        // The old input window is removed before the box appears, and a new one is made afterwards
        // in mode 3, the same mode that request 1 uses.
        g_windowMgr.DeleteWindow(WID_STOREPASSWORDINPUTWND);
        ShowBox(1015, 0);
        AskForPassword(3, 0);
        g_windowMgr.MakeWindow(WID_STOREPASSWORDINPUTWND);
        break;
    case 5:
        ShowBox(1010, 0);
        AskForPassword(3, 0);
        g_windowMgr.MakeWindow(WID_STOREPASSWORDINPUTWND);
        break;
    case 6:
        g_windowMgr.DeleteWindow(WID_STOREPASSWORDINPUTWND);
        // Results 6 and 8 and unknown ones end the exchange by setting the family back to 0; 4, 5
        // and 7 keep it because the input window is made again.
        g_storePasswordFamily = 0;
        break;
    case 7:
        ShowBox(7, 0);
        g_windowMgr.MakeWindow(WID_STOREPASSWORDINPUTWND);
        break;
    case 8:
        ShowBox(1009, 0);
        g_storePasswordFamily = 0;
        break;
    default: g_storePasswordFamily = 0; break;
    }
}

void OnTypedItemsStart(CGameMode&, CPacketReader& packet, int) {
    const std::size_t length = packet.TotalLength();
    const int type = packet.U8(4);
    // The title fills what follows the first 5 bytes, so lengths 5 to 29 pass; a length of 17
    // gives a 12-byte title. The lower bound also keeps length - 5 from wrapping.
    if (length < 5 || length - 5 > kTitleBytes || !IsKnownListType(type)) {
        return;
    }
    if (type == 0) {
        g_gameState.ClearInventory();
        g_gameState.ClearEquipSlots();
        g_gameState.ClearCostumeEquipSlots();
    } else if (type == 1) {
        // Without this, a list sent again would add to the counts already in the cart.
        g_gameState.ClearCart();
    } else {
        MakeStorageWindow(packet.Text(5, length - 5));
    }
}

void OnTypedNormalItems(CGameMode&, const SPacketArgs& args) {
    const int type = static_cast<int>(args[0].value);
    if (!IsKnownListType(type)) {
        return;
    }
    ForEachTypedEntry(args, EItemEntry::NormalV5, [type](const SItemRecord& item) {
        if (type == 0) {
            g_gameState.UpdateInventoryItem(item, 1);
        } else if (type == 1) {
            g_gameState.AddCartItem(item);
        } else {
            g_gameState.AddStorageItem(item, false);
        }
    });
}

void OnTypedEquipItems(CGameMode&, const SPacketArgs& args) {
    const int type = static_cast<int>(args[0].value);
    if (!IsKnownListType(type)) {
        return;
    }
    ForEachTypedEntry(args, EItemEntry::EquipV6, [type](const SItemRecord& item) {
        if (type == 0) {
            TakeInventoryEquipEntry(item, true, true);
        } else if (type == 1) {
            g_gameState.AddCartItem(item);
        } else {
            g_gameState.AddStorageItem(item, true);
        }
    });
}

void OnTypedItemsEnd(CGameMode&, const SPacketArgs& args) {
    const int type = static_cast<int>(args[0].value);
    // Only a zero here finishes the list; other values leave the windows untouched.
    if (args[1].value != 0) {
        return;
    }
    if (type == 1) {
        g_gameState.RefreshCartWnd();
    } else if (type == 2 || type == 3) {
        // A storage window that is not open is not made here. An open one is refreshed first and
        // only then told that its contents are ready.
        if (UIWindow* storage = g_windowMgr.GetWindow(WID_ITEMSTOREWND)) {
            storage->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
            if (auto* window = dynamic_cast<UIItemStoreWnd*>(storage)) {
                window->SetContentsReady();
            }
        }
    }
}
