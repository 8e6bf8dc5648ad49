// The inventory, storage and cart, the equipment and costume slot sets, the ammunition
// and the pending item slots.
#include <algorithm>
#include <iterator>

#include "app/mode_mgr.h"
#include "state/game_state.h"
#include "state/game_state_links.h"
#include "state/game_state_windows.h"
#include "state/item_list_rules.h"
#include "state/status_icon_list.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"

namespace {

using itemlist::List;

// The status icon of equipped ammunition.
constexpr std::int32_t kAmmoStatus = 695;
// What the player's status effect takes when the ammunition changes.
constexpr int kEffectMsgHitCount = 44;

// Costume and shadow positions land on the slot of the position they mirror.
struct LocationBase {
    // The whole mask to match, which may combine several positions.
    std::uint32_t location;
    std::uint32_t base;
};
// Rows are compared by equality, not bit by bit, so combinations need rows of their own: 0xC00 is
// 0x400 with 0x800 and maps to 0x300, slots 8 and 9.
constexpr LocationBase kLocationBases[] = {
    {0x400, 0x100},  {0x800, 0x200},  {0xC00, 0x300},  {0x1000, 0x1},    {0x1400, 0x101},
    {0x1800, 0x201}, {0x1C00, 0x301}, {0x2000, 0x4},   {0x10000, 0x10},  {0x20000, 0x2},
    {0x40000, 0x20}, {0x80000, 0x40}, {0x100000, 0x8}, {0x200000, 0x80},
};
constexpr int kSlotBits = 10; // 0x1 slot 0 ... 0x200 slot 9

// Splits the inventory for RemoveEquipInventory and RemoveNonEquipInventory. Type 10 is not in the
// set and so goes with the non-equipment.
bool IsEquipmentType(std::int32_t type) {
    return type == 4 || type == 5 || type == 8 || type == 9 || (type >= 11 && type <= 15);
}

// Stack or append by inventory index; true when appended. A count of 0 or less is refused.
bool StackOrAppend(List& list, const SItemRecord& record, bool takeTabFlag) {
    if (record.count <= 0) {
        return false;
    }
    auto it = itemlist::FindIndex(list, record.index);
    if (it != list.end()) {
        // A stacked entry keeps its other fields. The result is false here as well as for a
        // refused record, so false does not mean that nothing changed.
        it->count = itemlist::AddCounts(it->count, record.count);
        // Only the inventory asks for this; storage and cart entries keep the tab they had.
        if (takeTabFlag) {
            it->placedInTab = record.placedInTab;
        }
        return false;
    }
    list.push_back(record);
    return true;
}

// Takes `count` from the entry of the index: it goes when nothing is left. The entry that
// stays is no longer busy. False when no entry has the index.
bool ReduceOrRemove(List& list, std::int32_t index, std::int32_t count) {
    auto it = itemlist::FindIndex(list, index);
    if (it == list.end()) {
        return false;
    }
    // With 5 in the entry, taking 3 leaves 2, and taking 5 or 9 erases it. A count of 0 or less
    // takes nothing but still releases the busy mark below.
    if (count > 0) {
        if (count < it->count) {
            it->count -= count;
        } else {
            list.erase(it);
        }
    }
    // The erase above invalidates the iterator, so the entry is looked up again instead of reused.
    it = itemlist::FindIndex(list, index);
    if (it != list.end()) {
        it->dragLocked = 0;
    }
    return true;
}

// Each slot of the mask gets the record with a count of 1.
void PutIntoSlots(CGameState::SlotSet& set, const SItemRecord& record) {
    int slots[3];
    CGameState::LocationToEquipSlots(record.wearLocation, slots);
    for (int slot : slots) {
        // Skips the -1 of unused places.
        if (slot >= 0 && slot < CGameState::kSlotCount) {
            set[slot].AssignCore(record);
            set[slot].count = 1;
        }
    }
}

// The wide slot type serves both int and unsigned callers: a huge unsigned value stays positive
// and fails the upper bound instead of wrapping to a negative number.
SItemRecord SlotOrCleared(const CGameState::SlotSet& set, long long slot) {
    return slot >= 0 && slot < CGameState::kSlotCount ? set[static_cast<std::size_t>(slot)] : SItemRecord();
}

// The lowest matching slot wins, so an item in slots 1 and 5 reports 1. When nothing matches, slot
// keeps the value the caller gave it.
SItemRecord FindSlotByIndex(const CGameState::SlotSet& set, std::int32_t index, int& slot) {
    for (int i = 0; i < CGameState::kSlotCount; ++i) {
        if (set[i].index == index) {
            slot = i;
            return set[i];
        }
    }
    return SItemRecord();
}

void ClearSlots(CGameState::SlotSet& set) {
    for (SItemRecord& record : set) {
        record.Clear();
    }
}

} // namespace

// True means a new entry was made, not that the record was accepted: stacking returns false too.
// With notify set the windows are told in every case.
bool CGameState::AddInventoryItem(const SItemRecord& record, bool notify) {
    const bool appended = StackOrAppend(m_inventory, record, true);
    if (notify) {
        GetGameStateWindows().NotifyItemsChanged();
    }
    return appended;
}

void CGameState::RemoveInventoryCount(std::int32_t index, std::int32_t count) {
    ReduceOrRemove(m_inventory, index, count);
    GetGameStateWindows().NotifyItemsChanged();
}

namespace {
// ReduceOrRemove clears this mark again, even when asked to take 0. An unknown index changes
// nothing and sends no notice.
void MarkBusy(CGameState::ItemList& list, std::int32_t index) {
    auto it = itemlist::FindIndex(list, index);
    if (it != list.end()) {
        it->dragLocked = 1;
        GetGameStateWindows().NotifyItemsChanged();
    }
}
} // namespace

void CGameState::MarkInventoryItemBusy(std::int32_t index) { MarkBusy(m_inventory, index); }
void CGameState::MarkCartItemBusy(std::int32_t index) { MarkBusy(m_cart, index); }
void CGameState::MarkStorageItemBusy(std::int32_t index) { MarkBusy(m_storage, index); }

// Returns a copy, so edits to it do not reach the inventory. An unknown index gives a cleared
// record.
SItemRecord CGameState::GetInventoryItem(std::int32_t index) const {
    return itemlist::CopyOrCleared(m_inventory, itemlist::FindIndex(m_inventory, index));
}

// Several entries can share an item id; the first in list order is returned. With identifiedOnly
// set, unidentified entries are passed over.
SItemRecord CGameState::FindInventoryItemById(std::int32_t itemId, bool identifiedOnly) const {
    auto it = std::find_if(m_inventory.begin(), m_inventory.end(), [itemId, identifiedOnly](const SItemRecord& r) {
        return r.GetItemId() == itemId && (!identifiedOnly || r.identified != 0);
    });
    return itemlist::CopyOrCleared(m_inventory, it);
}

SItemRecord CGameState::GetInventoryItemAt(int position) const { return itemlist::At(m_inventory, position); }

void CGameState::ClearInventory() {
    m_inventory.clear();
    GetGameStateWindows().NotifyItemsChanged();
}

void CGameState::RemoveEquipInventory() {
    m_inventory.remove_if([](const SItemRecord& r) { return IsEquipmentType(r.type); });
    GetGameStateWindows().NotifyItemsChanged();
}

void CGameState::RemoveNonEquipInventory() {
    m_inventory.remove_if([](const SItemRecord& r) { return !IsEquipmentType(r.type); });
    GetGameStateWindows().NotifyItemsChanged();
}

bool CGameState::AddStorageItem(const SItemRecord& record, bool notify) {
    // A replay shows the storage it recorded, unless it asks for the live one.
    if (IsReplayPlayingBack() && !GetGameStateLinks().IsReplayStorageOn()) {
        // The true returned here does not mean an entry was appended; the list is untouched.
        return true;
    }
    const bool appended = StackOrAppend(m_storage, record, false);
    if (notify) {
        GetGameStateWindows().SendToWindow(WID_ITEMSTOREWND, UIM_REFRESHITEMS, 0);
    }
    return appended;
}

// Of the record only the index and the count are used. The window is refreshed even when the index
// is not found.
bool CGameState::RemoveStorageCount(const SItemRecord& record) {
    const bool found = ReduceOrRemove(m_storage, record.index, record.count);
    GetGameStateWindows().SendToWindow(WID_ITEMSTOREWND, UIM_REFRESHITEMS, 0);
    return found;
}

SItemRecord CGameState::GetStorageItem(std::int32_t index) const {
    return itemlist::CopyOrCleared(m_storage, itemlist::FindIndex(m_storage, index));
}

SItemRecord CGameState::GetStorageItemAt(int position) const { return itemlist::At(m_storage, position); }

std::int32_t CGameState::GetStorageItemCount(std::int32_t index) const {
    return itemlist::CountOf(m_storage, itemlist::FindIndex(m_storage, index));
}

// Refreshes the cart window on every call, where AddStorageItem leaves that to its notify
// parameter.
bool CGameState::AddCartItem(const SItemRecord& record) {
    const bool appended = StackOrAppend(m_cart, record, false);
    GetGameStateWindows().SendToWindow(WID_MERCHANTITEMWND, UIM_REFRESHITEMS, 0);
    return appended;
}

bool CGameState::RemoveCartCount(const SItemRecord& record) {
    const bool found = ReduceOrRemove(m_cart, record.index, record.count);
    GetGameStateWindows().SendToWindow(WID_MERCHANTITEMWND, UIM_REFRESHITEMS, 0);
    return found;
}

SItemRecord CGameState::GetCartItem(std::int32_t index) const {
    return itemlist::CopyOrCleared(m_cart, itemlist::FindIndex(m_cart, index));
}

SItemRecord CGameState::GetCartItemAt(int position) const { return itemlist::At(m_cart, position); }

std::int32_t CGameState::GetCartItemCount(std::int32_t index) const {
    return itemlist::CountOf(m_cart, itemlist::FindIndex(m_cart, index));
}

// Turns a wear mask into at most three slot numbers, lowest first, with -1 in the rest. For
// example 0x1C00 is replaced by 0x301, whose bits 0, 8 and 9 give {0, 8, 9}. A mask that has no
// row and no bit from 0 to 9 leaves all three at -1, so callers must test each number before
// indexing.
void CGameState::LocationToEquipSlots(std::uint32_t location, int (&slots)[3]) {
    std::fill(std::begin(slots), std::end(slots), -1);
    // Ammunition has a slot number of its own and does not go through the bit scan.
    if (location == kAmmoLocation) {
        slots[0] = kAmmoSlot;
        return;
    }
    for (const LocationBase& row : kLocationBases) {
        if (row.location == location) {
            location = row.base;
            // The mask has just been replaced, so going on would compare later rows with the new
            // value.
            break;
        }
    }
    int next = 0;
    // A mask with more than three usable bits keeps the lowest three.
    for (int bit = 0; bit < kSlotBits && next < 3; ++bit) {
        if ((location & (1u << bit)) != 0) {
            slots[next++] = bit;
        }
    }
}

// Writes the slots only; taking the item out of the inventory is left to EquipItem.
bool CGameState::SetEquipSlots(const SItemRecord& record) {
    PutIntoSlots(m_equipSlots, record);
    GetGameStateWindows().RefreshDynamicWindows();
    return true;
}

bool CGameState::SetViewedEquipSlots(const SItemRecord& record) {
    PutIntoSlots(m_viewedEquipSlots, record);
    return true;
}

// Ammunition is not read from the slot set but looked up in the inventory by m_ammoIndex, so the
// returned count is that of the current stack.
SItemRecord CGameState::GetEquipSlotItem(int slot) const {
    if (slot == kAmmoSlot) {
        return GetInventoryItem(m_ammoIndex);
    }
    return SlotOrCleared(m_equipSlots, slot);
}

SItemRecord CGameState::GetViewedEquipSlotItem(int slot) const { return SlotOrCleared(m_viewedEquipSlots, slot); }

SItemRecord CGameState::FindEquipSlotByIndex(std::int32_t index, int& slot) const {
    return FindSlotByIndex(m_equipSlots, index, slot);
}

SItemRecord CGameState::FindCostumeSlotByIndex(std::int32_t index, int& slot) const {
    return FindSlotByIndex(m_costumeEquipSlots, index, slot);
}

void CGameState::ClearEquipSlots() {
    ClearSlots(m_equipSlots);
    GetGameStateWindows().RefreshDynamicWindows();
}

void CGameState::ClearViewedEquipSlots() { ClearSlots(m_viewedEquipSlots); }

// Costume slots take the whole record.
bool CGameState::SetCostumeEquipSlots(const SItemRecord& record) {
    int slots[3];
    LocationToEquipSlots(record.wearLocation, slots);
    for (int slot : slots) {
        if (slot >= 0 && slot < kSlotCount) {
            m_costumeEquipSlots[slot] = record;
            m_costumeEquipSlots[slot].count = 1;
        }
    }
    RefreshEquipWnd();
    return true;
}

bool CGameState::SetViewedCostumeEquipSlots(const SItemRecord& record) {
    int slots[3];
    LocationToEquipSlots(record.wearLocation, slots);
    for (int slot : slots) {
        if (slot >= 0 && slot < kSlotCount) {
            m_viewedCostumeEquipSlots[slot] = record;
            m_viewedCostumeEquipSlots[slot].count = 1;
        }
    }
    return true;
}

SItemRecord CGameState::GetCostumeEquipSlotItem(unsigned slot) const {
    return SlotOrCleared(m_costumeEquipSlots, slot);
}

SItemRecord CGameState::GetViewedCostumeEquipSlotItem(unsigned slot) const {
    return SlotOrCleared(m_viewedCostumeEquipSlots, slot);
}

// Unlike ClearEquipSlots, this does not refresh the windows; RefreshEquipWnd does that.
void CGameState::ClearCostumeEquipSlots() { ClearSlots(m_costumeEquipSlots); }

void CGameState::ClearViewedCostumeEquipSlots() { ClearSlots(m_viewedCostumeEquipSlots); }

void CGameState::RefreshEquipWnd() { GetGameStateWindows().RefreshDynamicWindows(); }

void CGameState::SetAmmoIndex(std::int32_t index) {
    // Stored before the refresh because GetEquipSlotItem reads it for the ammunition slot.
    m_ammoIndex = index;
    GetGameStateWindows().RefreshDynamicWindows();
    // Without a game mode the index is still stored, but the icon list and the status effect are
    // left alone.
    if (g_modeMgr.GetGameMode() == nullptr) {
        return;
    }
    auto icon = std::find_if(g_statusIconList.begin(), g_statusIconList.end(),
                             [](const SStatusIconEntry& entry) { return entry.statusId == kAmmoStatus; });
    // Keeps at most one ammunition icon. Changing from index 7 to 9 finds the icon present and
    // leaves the list as it is; index 0 means no ammunition and removes it.
    if (index != 0 && icon == g_statusIconList.end()) {
        g_statusIconList.push_back({kAmmoStatus, {}});
    } else if (index == 0 && icon != g_statusIconList.end()) {
        g_statusIconList.erase(icon);
    }
    GetGameStateLinks().SendPlayerStatusEffectMsg(kEffectMsgHitCount, 0, 1);
}

void CGameState::AddPendingItem(const SItemRecord& record) {
    if (record.count > 0) {
        // The count test is needed because ClearPendingItems leaves the old index in an emptied
        // slot, and such a slot must not match.
        auto same = std::find_if(std::begin(m_pendingItemSlots), std::end(m_pendingItemSlots),
                                 [&record](const SItemRecord& r) { return r.count != 0 && r.index == record.index; });
        if (same != std::end(m_pendingItemSlots)) {
            same->count = itemlist::AddCounts(same->count, record.count);
        } else {
            PutPendingItem(record);
        }
    }
    GetGameStateWindows().SendToWindow(WID_TSDEXCOMPOSEWND, UIM_REFRESHITEMS, 0);
}

// When no slot is free the record is dropped without a result, so a caller that must know has to
// check CountPendingItems first.
void CGameState::PutPendingItem(const SItemRecord& record) {
    if (record.count <= 0) {
        return;
    }
    auto free = std::find_if(std::begin(m_pendingItemSlots), std::end(m_pendingItemSlots),
                             [](const SItemRecord& r) { return r.count == 0; });
    if (free != std::end(m_pendingItemSlots)) {
        *free = record;
    }
}

SItemRecord CGameState::GetPendingItem(int slot) const {
    return slot >= 0 && slot < kPendingItemSlotCount ? m_pendingItemSlots[slot] : SItemRecord();
}

int CGameState::CountPendingItems() const {
    return static_cast<int>(std::count_if(std::begin(m_pendingItemSlots), std::end(m_pendingItemSlots),
                                          [](const SItemRecord& r) { return r.count != 0; }));
}

// Only copies the items back; the slots stay filled. ClearPendingItems has to follow, or a second
// call would add the same items again.
void CGameState::ReturnPendingItems() {
    for (const SItemRecord& slot : m_pendingItemSlots) {
        if (slot.count != 0) {
            AddInventoryItem(slot, true);
        }
    }
}

void CGameState::ClearPendingItems() {
    for (SItemRecord& slot : m_pendingItemSlots) {
        // Zeroing the count is enough to free a slot. The other fields keep their old values, so a
        // reader must check the count before using them.
        slot.count = 0;
    }
    // The weight the mail replies gave belongs to the attachments just cleared.
    m_mailAttachWeight = 0;
}

void CGameState::ReturnPendingItemCount(std::int32_t index, std::int32_t count) {
    auto slot = std::find_if(std::begin(m_pendingItemSlots), std::end(m_pendingItemSlots),
                             [index](const SItemRecord& r) { return r.count != 0 && r.index == index; });
    if (slot != std::end(m_pendingItemSlots) && count > 0) {
        // No more than the slot holds goes back.
        SItemRecord returned = *slot;
        // With 5 in the slot, a request for 3 returns 3 and leaves 2; a request for 8 returns 5
        // and leaves 0, which frees the slot.
        returned.count = std::min(count, slot->count);
        slot->count -= returned.count;
        AddInventoryItem(returned, true);
    }
    GetGameStateWindows().SendToWindow(WID_TSDEXCOMPOSEWND, UIM_REFRESHITEMS, 0);
}
