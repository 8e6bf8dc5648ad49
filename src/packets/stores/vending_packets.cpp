// Vending and buying stores: the set-up permission, the signs above store owners, the
// contents of browsed and own stores, purchase failures and the store opening results.
#include <algorithm>
#include <cstdint>
#include <string>

#include "actors/game_actor.h"
#include "actors/game_object.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/replay/replay_mgr.h"
#include "packets/dispatch/game_packet_routes.h"
#include "packets/items/item_packet_support.h"
#include "packets/stores/store_packet_support.h"
#include "packets/stores/store_packets.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/ui_merchant_item_my_shop_wnd.h"
#include "ui/windows/items/ui_merchant_item_shop_wnd.h"
#include "ui/windows/items/ui_merchant_shop_make_wnd.h"
#include "world/world.h"

using namespace storepackets;

namespace {

// Turns the server's store messages into game state, window messages and chat lines. A listing is
// first copied into the browsed or the own item list of the global game state, and only then are
// the store windows made and told to refresh. Vending and buying stores run through the same
// helpers and differ in entry kind, window ids and the limit that a buying store adds. Some
// handlers read raw packets at fixed offsets, while others receive arguments that are already
// split, with the entries in a block of their own.
constexpr std::size_t kStoreHeader = 12;
// Entries of the own listing begin at byte 8, four bytes earlier than in a browsed listing, where
// bytes 8 to 11 hold the store id.
constexpr std::size_t kOwnStoreHeader = 8;
constexpr DWORD kPurchaseColour = 0x006464FF;
constexpr int kMsgPurchaseFailed = 229;
// The result message carries its kind as a character code, so a vending store arrives as 100 and a
// buying store as 101.
constexpr char kStoreVending = 'd';
constexpr char kStoreBuying = 'e';

// Null when there is no world or the id matches no actor in it; both title handlers test for that
// and then drop the message.
CGameActor* FindOwner(CGameMode& mode, std::uint32_t actorId) {
    CWorld* world = mode.GetWorld();
    return world != nullptr ? world->FindActor(static_cast<int>(actorId)) : nullptr;
}

void FillBrowsedList(const CPacketReader& packet, std::size_t offset, std::size_t count, EItemEntry kind) {
    // Clearing first makes a listing replace the one before it; without this, items of an earlier
    // store would stay in the list.
    g_gameState.ClearVendingList();
    ForEachEntry(packet, offset, count, kind, [](const SItemRecord& item) { g_gameState.AddVendingItem(item); });
}

// All three entry kinds used for own stores (OwnStore, Store and Buying) end up in this one list,
// so a later listing replaces an earlier one whatever its kind.
void FillOwnList(const CPacketReader& packet, std::size_t offset, std::size_t count, EItemEntry kind) {
    g_gameState.ClearMyShopList();
    ForEachEntry(packet, offset, count, kind, [](const SItemRecord& item) { g_gameState.AddMyShopItem(item); });
}

// The own-store window of the id, when the made window is one, switched to a shop the
// server listed.
UIMerchantItemMyShopWnd* MakeOwnStoreWindow(int windowId) {
    // The cast yields null both for a missing window and for one of another class, so callers need
    // a single null test before they send anything.
    auto* window = dynamic_cast<UIMerchantItemMyShopWnd*>(g_windowMgr.MakeWindow(windowId));
    if (window != nullptr) {
        window->AddCloseShopButton();
    }
    return window;
}

// The browsed shop's window starts its countdown.
void StartShopTimer(UIWindow* shop, std::uint32_t timeValue) {
    // Casting null gives null, which lets callers pass the result of MakeAndSend straight in
    // without testing it.
    if (auto* window = dynamic_cast<UIMerchantItemShopWnd*>(shop)) {
        window->StartTimer(timeValue);
    }
}

std::size_t ArgCount(const SPacketArgs& args, std::size_t index) {
    // A negative value cast directly to an unsigned size would become an enormous count, so -1 and
    // 0 both give 0 here.
    return args[index].value > 0 ? static_cast<std::size_t>(args[index].value) : 0;
}

// The purchase failure's line about the item the last purchase request named.
void AddPurchaseFailLine(int result, const SItemRecord& item, std::int16_t amount) {
    const std::string name = item.GetDisplayName();
    // Results 1, 2 and 8 share one message and differ in the reason text put into it, while 4 and
    // 5 have messages of their own that take the amount. Results 6, 7 and 15 never get here
    // because the caller answers them first; other codes print nothing.
    switch (result) {
    case 1: itempackets::AddMessageLine(kMsgPurchaseFailed, {name, MsgStr(55)}, kPurchaseColour, 0); break;
    case 2: itempackets::AddMessageLine(kMsgPurchaseFailed, {name, MsgStr(56)}, kPurchaseColour, 0); break;
    case 4: itempackets::AddMessageLine(240, {name, static_cast<int>(amount)}, kPurchaseColour, 0); break;
    case 5: itempackets::AddMessageLine(281, {name, static_cast<int>(amount)}, kPurchaseColour, 0); break;
    case 8: itempackets::AddMessageLine(kMsgPurchaseFailed, {name, MsgStr(1878)}, kPurchaseColour, 0); break;
    default: break;
    }
}

// Anything that is not the vending kind selects the buying window, so the kind has to be checked
// before this is called, as OnStoreOpenResult does.
int SetupWindow(char kind) { return kind == kStoreVending ? WID_MERCHANTSHOPMAKEWND : WID_MERCHANTSHOPMAKEWND2; }

// The set-up window and, of a buying store, its item-list companion.
void DeleteSetupWindows(char kind) {
    g_windowMgr.DeleteWindow(SetupWindow(kind));
    if (kind == kStoreBuying) {
        g_windowMgr.DeleteWindow(WID_MERCHANTMIRRORITEMWND2);
    }
}

// Leaves the window and the prepared item list in place, in contrast to the deleting path, and
// only puts the open mark back to 0. Nothing happens when the window does not exist.
void ReopenSetup(char kind) {
    if (auto* setup = dynamic_cast<UIMerchantShopMakeWnd*>(g_windowMgr.GetWindow(SetupWindow(kind)))) {
        setup->SetShopOpen(0);
    }
}

} // namespace

void OnVendingSetup(CGameMode& mode, CPacketReader& packet, int) {
    // With a drag source set, the set-up is turned down before the slot count or the prepared list
    // is touched.
    if (mode.m_drag.source != 0) {
        mode.SendMsg(MM_CLOSE_VENDING, 0, 0, 0, 0);
        return;
    }
    // The slot count is kept within 3 to 13: a packet value of 0 or -5 gives 3, 8 stays 8, and 20
    // gives 13.
    g_gameState.m_vendingSlotCount = std::clamp<std::int32_t>(packet.I16(2), 3, 13);
    g_gameState.ClearMyVendingList();
    // This test comes after the reset, so a set-up refused because of an open chat room still
    // leaves the new slot count and an empty prepared list.
    if (IsChatRoomOpen()) {
        RefuseSetup(mode, MM_CLOSE_VENDING);
        return;
    }
    g_windowMgr.MakeWindow(WID_MERCHANTSHOPMAKEWND);
}

void OnVendingTitleShow(CGameMode& mode, CPacketReader& packet, int) {
    if (CGameActor* owner = FindOwner(mode, packet.U32(2))) {
        // The title needs a named local because the message carries only the address of its
        // characters. That address is valid until the end of this block, so it must not be kept
        // beyond the call.
        const std::string title = StoreTitle(packet, 6);
        owner->SendMsg(nullptr, AM_SHOW_SHOP_TITLE, reinterpret_cast<std::int64_t>(title.c_str()), 0, 0, 0);
    }
}

void OnVendingTitleHide(CGameMode& mode, CPacketReader& packet, int) {
    if (CGameActor* owner = FindOwner(mode, packet.U32(2))) {
        owner->SendMsg(nullptr, AM_HIDE_SHOP_TITLE, 0, 0, 0, 0);
    }
}

void OnVendingItems(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t ownerId = packet.U32(4);
    const std::uint32_t storeId = packet.U32(8);
    // No count is read from the packet: it is worked out from the packet length, the 12 header
    // bytes and the size of one entry.
    FillBrowsedList(packet, kStoreHeader, EntryCountByLength(packet, kStoreHeader, GetItemEntrySize(EItemEntry::Store)),
                    EItemEntry::Store);
    MakeAndSend(WID_MERCHANTITEMSHOPWND, {{UIM_REFRESHITEMS}, {kOwnerMsg, ownerId}});
    // The purchase window gets the store id along with the owner, whereas the shop window above is
    // told the owner only.
    MakeAndSend(WID_MERCHANTITEMPURCHASEWND, {{UIM_REFRESHITEMS}, {kOwnerMsg, ownerId, storeId}});
    mode.m_clickBlocked = 1;
}

void OnVendingPurchaseFail(CGameMode&, CPacketReader& packet, int) {
    // Sent before the result is looked at, so the chat is asked to show even when no line follows.
    g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    const int result = packet.U8(6);
    // These three results have lines that name no item, so they return before the sent item is
    // looked up.
    switch (result) {
    case 6: itempackets::AddMessageLine(1695, {}, kPurchaseColour, 0); return;
    case 7: itempackets::AddMessageLine(1797, {}, kWarningColour, 0); return;
    case 15: itempackets::AddMessageLine(3701, {}, kWarningColour, 0); return;
    default: break;
    }
    const SItemRecord item = g_gameState.GetVendingPurchaseSentItem(packet.I16(2));
    // An item without an id text means there is nothing to name, so no line is added. Otherwise
    // result 4 with an amount of 3, for example, prints message 240 with the item's name and 3.
    if (!item.itemIdText.empty()) {
        AddPurchaseFailLine(result, item, packet.I16(4));
    }
}

void OnVendingItemsOwn(CGameMode& mode, CPacketReader& packet, int) {
    // During replay playback the open message is sent from here, ahead of filling the list.
    if (g_isReplayPlayback != 0) {
        mode.SendMsg(MM_OPEN_VENDING, 0, 0, 0, 0);
    }
    const std::size_t count = EntryCountByLength(packet, kOwnStoreHeader, GetItemEntrySize(EItemEntry::OwnStore));
    FillOwnList(packet, kOwnStoreHeader, count, EItemEntry::OwnStore);
    // An empty own listing ends the store display: the browsing windows are deleted and the
    // vending lists cleared, after FillOwnList has already emptied the own list.
    if (count == 0) {
        mode.SendMsg(MM_CLOSE_GAME_WINDOWS, 0, 0, 0, 0);
        g_windowMgr.DeleteWindow(WID_MERCHANTITEMSHOPWND);
        g_windowMgr.DeleteWindow(WID_MERCHANTITEMPURCHASEWND);
        g_gameState.ClearVendingLists();
    }
}

void OnStoreOpenResult(CGameMode&, const SPacketArgs& args) {
    const char kind = static_cast<char>(args[0].value);
    const int result = static_cast<int>(args[1].value);
    // Only the two known kinds touch windows or the prepared list. An unknown kind skips to the
    // message switch below, which looks at the result alone.
    if (kind == kStoreVending || kind == kStoreBuying) {
        switch (result) {
        case 0:
            // Result 0 removes just the set-up window, while results 4, 6 and 7 also remove the
            // companion window of a buying store.
            g_windowMgr.DeleteWindow(SetupWindow(kind));
            g_gameState.ClearMyVendingList();
            break;
        case 1:
        case 2:
        case 3: ReopenSetup(kind); break;
        case 4:
        case 6:
        case 7:
            g_gameState.ClearMyVendingList();
            DeleteSetupWindows(kind);
            break;
        case 8:
            // For a vending store result 8 changes no window, yet its line is still printed below.
            if (kind == kStoreBuying) {
                ReopenSetup(kind);
            }
            break;
        default: break;
        }
    }
    // Runs in addition to the window work: kind 'd' with result 2 first reopens the set-up and
    // then prints message 2983.
    switch (result) {
    case 2: itempackets::AddMessageLine(2983, {}, kWarningColour, 0); break;
    case 3: itempackets::AddMessageLine(1954, {}, kWarningColour, 0); break;
    case 8: itempackets::AddMessageLine(56, {}, kWarningColour, 0); break;
    default: break;
    }
}

void OnMyVendingShopItems(CGameMode& mode, const SPacketArgs& args) {
    const auto ownerId = static_cast<std::intptr_t>(args[0].value);
    const auto storeId = static_cast<std::intptr_t>(args[1].value);
    const auto timeValue = static_cast<std::uint32_t>(args[4].value);
    const CPacketReader& entries = args[5].block;
    if (args[2].value == 1) {
        // The block holds nothing but entries, so reading starts at offset 0 and the count comes
        // from the message's own argument instead of the length.
        FillOwnList(entries, 0, ArgCount(args, 3), EItemEntry::Store);
        if (UIMerchantItemMyShopWnd* store = MakeOwnStoreWindow(WID_MERCHANTITEMMYSHOPWND)) {
            Send(store, UIM_REFRESHITEMS);
            Send(store, kOwnerMsg, ownerId);
            store->StartTimer(timeValue);
            Send(store, kTitleLineMsg);
        }
    } else {
        FillBrowsedList(entries, 0, ArgCount(args, 3), EItemEntry::Store);
        // The time goes to the shop window only; the purchase window made next gets no countdown.
        StartShopTimer(MakeAndSend(WID_MERCHANTITEMSHOPWND, {{UIM_REFRESHITEMS}, {kOwnerMsg, ownerId}}), timeValue);
        MakeAndSend(WID_MERCHANTITEMPURCHASEWND, {{UIM_REFRESHITEMS}, {kOwnerMsg, ownerId, storeId}});
    }
    mode.m_clickBlocked = 1;
}

void OnMyBuyingStoreItems(CGameMode& mode, const SPacketArgs& args) {
    const auto ownerId = static_cast<std::intptr_t>(args[0].value);
    const auto storeId = static_cast<std::intptr_t>(args[1].value);
    const auto timeValue = static_cast<std::uint32_t>(args[4].value);
    const CPacketReader& entries = args[5].block;
    const auto zellLimit = static_cast<std::intptr_t>(args[6].value);
    if (args[2].value == 1) {
        FillOwnList(entries, 0, ArgCount(args, 3), EItemEntry::Buying);
        // The own list is filled even if this window cannot be had; then only the messages and the
        // timer are skipped.
        if (UIMerchantItemMyShopWnd* store = MakeOwnStoreWindow(WID_MERCHANTITEMMYSHOPWND2)) {
            Send(store, UIM_REFRESHITEMS);
            Send(store, kZellLimitMsg, zellLimit);
            Send(store, kOwnerMsg, ownerId);
            store->StartTimer(timeValue);
            Send(store, kTitleLineMsg);
        }
    } else {
        FillBrowsedList(entries, 0, ArgCount(args, 3), EItemEntry::Buying);
        StartShopTimer(MakeAndSend(WID_MERCHANTITEMSHOPWND2,
                                   {{UIM_REFRESHITEMS}, {kOwnerMsg, ownerId}, {kZellLimitMsg, zellLimit}}),
                       timeValue);
        MakeAndSend(WID_MERCHANTITEMPURCHASEWND2, {{UIM_REFRESHITEMS}, {kOwnerMsg, ownerId, storeId}});
        // This third window exists for browsed buying stores only and is refreshed from the list
        // filled above, without being told an owner.
        MakeAndSend(WID_MERCHANTMIRRORITEMWND3, {{UIM_REFRESHITEMS}});
    }
    mode.m_clickBlocked = 1;
}
