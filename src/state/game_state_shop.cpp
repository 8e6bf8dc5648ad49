// The shop, purchase and sell lists, another player's vending shop, the own vending shop
// and its cart mirror, the open shop's items, the cash shop's tabs and the direct trade.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>

#include "state/game_state.h"
#include "state/game_state_windows.h"
#include "state/item_list_rules.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"

namespace {

using itemlist::List;

// Edits the game state's working item lists through shared list helpers: a keyed operation looks
// its entry up by index, item id or id text, then hands the iterator on to be stacked, reduced or
// copied out. Reads return records by value, so changing a result does not change the list. Edits
// of the own vending list, the cart mirror and the own trade slots also message their windows to
// redraw, while the shop, purchase and sell lists send nothing. The sell list grows only within
// what the inventory holds, and cancelling a trade puts offered items and zell back.
constexpr std::int32_t kUnlimited = -1;

// With first left at 0 this is a plain redraw; RemoveMyVendingItem passes a one-based row number
// instead when a row has gone.
void RefreshItems(int windowId, std::intptr_t first = 0) {
    GetGameStateWindows().SendToWindow(windowId, UIM_REFRESHITEMS, first);
}

// The shop offer's counts: -1 is an unlimited stock that adding and taking leave alone.
void StackOffer(List& list, const SItemRecord& record, List::iterator found) {
    // Zero and negative counts other than -1 are dropped before they can create an entry or lower
    // one.
    if (record.count <= 0 && record.count != kUnlimited) {
        return;
    }
    if (found == list.end()) {
        list.push_back(record);
    } else if (found->count != kUnlimited) {
        // An unlimited record makes the whole entry unlimited: a stock of 5 stacked with -1
        // becomes -1, not 4. Once at -1 the entry skips this branch, so later additions cannot
        // make it finite again.
        found->count = record.count == kUnlimited ? kUnlimited : itemlist::AddCounts(found->count, record.count);
    }
}

void TakeFromOffer(List& list, List::iterator found, std::int32_t count) {
    // The unlimited test has to come before Subtract, because -1 is a marker here and not an
    // amount that can be reduced.
    if (found != list.end() && found->count != kUnlimited) {
        itemlist::Subtract(list, found, count);
    }
}

// A new offer entry from a shop-list entry: no refine level, not damaged.
SItemRecord OfferFromEntry(const ShopOfferEntry& entry) {
    SItemRecord record;
    record.SetFromBrief(entry);
    record.refine = 0;
    record.damaged = 0;
    record.SetItemId(record.GetItemId());
    return record;
}

std::int64_t PriceTimesCount(const List& list) {
    // Each product is widened before multiplying, since a list can pass the 32-bit range: 3000
    // pieces at 1,000,000 make 3,000,000,000, above the limit of 2,147,483,647.
    std::int64_t total = 0;
    for (const SItemRecord& record : list) {
        total += static_cast<std::int64_t>(record.price) * record.count;
    }
    return total;
}

SItemRecord TradeSlot(const CGameState::SlotSet& set, int slot) {
    // A slot number outside 0 to kSlotCount - 1 gives a default record instead of reading past the
    // set.
    return slot >= 0 && slot < CGameState::kSlotCount ? set[slot] : SItemRecord();
}

int CountUsedSlots(const CGameState::SlotSet& set) {
    // A slot is in use exactly when its count is not 0; the other fields may still hold an earlier
    // item, because clearing a trade resets only the counts.
    return static_cast<int>(std::count_if(set.begin(), set.end(), [](const SItemRecord& r) { return r.count != 0; }));
}

// The mirror window of each kind: 0, 1 and 2; any other kind is taken as 0.
int MirrorWindow(int kind) {
    switch (kind) {
    case 1: return WID_MERCHANTMIRRORITEMWND2;
    case 2: return WID_MERCHANTMIRRORITEMWND3;
    default: return WID_MERCHANTMIRRORITEMWND;
    }
}

} // namespace

// Appends without looking for an equal entry. When the entry names an inventory item, the owned
// record is the starting point and the entry is laid over it, so refine and damage are not reset
// here as they are in OfferFromEntry.
void CGameState::AddShopOfferItem(const ShopOfferEntry& entry, bool namesInventoryItem) {
    if (!namesInventoryItem) {
        m_shopOfferList.push_back(OfferFromEntry(entry));
        return;
    }
    SItemRecord record = GetInventoryItem(entry.index);
    // Index 0 means the inventory has no such item, and the offer list then stays as it was.
    if (record.index == 0) {
        return;
    }
    record.SetFromBrief(entry);
    record.SetItemId(record.GetItemId());
    m_shopOfferList.push_back(record);
}

// The count is stored as given, so -1 puts an unlimited entry in the list, which StackOffer and
// TakeFromOffer then respect. Calling this twice for one item makes two entries;
// AddShopOfferByIndex is the one that merges.
void CGameState::AddShopOfferEntry(const ShopOfferEntry& entry, std::int32_t count, std::uint16_t specialPrice) {
    SItemRecord record = OfferFromEntry(entry);
    record.count = count;
    record.listValues.specialPrice = specialPrice;
    m_shopOfferList.push_back(record);
}

void CGameState::AddShopOfferByIndex(const SItemRecord& record) {
    StackOffer(m_shopOfferList, record, itemlist::FindIndex(m_shopOfferList, record.index));
}

void CGameState::RemoveShopOfferCount(const SItemRecord& record) {
    TakeFromOffer(m_shopOfferList, itemlist::FindIndex(m_shopOfferList, record.index), record.count);
}

SItemRecord CGameState::GetShopOfferItemAt(int position) const { return itemlist::At(m_shopOfferList, position); }

std::int32_t CGameState::GetShopOfferItemCount(std::int32_t index) const {
    return itemlist::CountOf(m_shopOfferList, itemlist::FindIndex(m_shopOfferList, index));
}

std::int32_t CGameState::GetShopOfferCountById(const SItemRecord& record) const {
    return itemlist::CountOf(m_shopOfferList, itemlist::FindItemId(m_shopOfferList, record.GetItemId()));
}

std::uint16_t CGameState::GetShopOfferPriceById(const SItemRecord& record) const {
    auto it = itemlist::FindItemId(m_shopOfferList, record.GetItemId());
    // The result 0 covers both a missing item and an entry whose special price is 0, so a caller
    // cannot tell them apart from this alone.
    return it != m_shopOfferList.end() ? it->listValues.specialPrice : 0;
}

// Purchase entries are matched by id text and not by index, so removal and lookup must use the
// same text to reach the entry that was stacked here.
void CGameState::AddPurchaseItem(const SItemRecord& record) {
    itemlist::StackOrAppend(m_purchaseList, record, itemlist::FindText(m_purchaseList, record.itemIdText));
}

void CGameState::RemovePurchaseItem(const SItemRecord& record) {
    itemlist::Subtract(m_purchaseList, itemlist::FindText(m_purchaseList, record.itemIdText), record.count);
}

SItemRecord CGameState::GetPurchaseItemAt(int position) const { return itemlist::At(m_purchaseList, position); }

SItemRecord CGameState::GetPurchaseItemByText(const std::string& itemIdText) const {
    return itemlist::CopyOrCleared(m_purchaseList, itemlist::FindText(m_purchaseList, itemIdText));
}

std::int32_t CGameState::GetPurchaseItemCount(const std::string& itemIdText) const {
    return itemlist::CountOf(m_purchaseList, itemlist::FindText(m_purchaseList, itemIdText));
}

std::int64_t CGameState::GetPurchaseTotal() const { return PriceTimesCount(m_purchaseList); }

// Keeps each listed count within the owned count at the time of adding. A request that does not
// fit is refused whole and not trimmed to the remainder.
void CGameState::AddSellItem(const SItemRecord& record) {
    const SItemRecord owned = GetInventoryItem(record.index);
    if (owned.index == 0 || record.count <= 0) {
        return;
    }
    auto it = itemlist::FindIndex(m_sellList, record.index);
    if (it != m_sellList.end()) {
        // The sum is made in 64 bits so that it cannot overflow before the check. With 10 owned
        // and 7 listed, adding 3 gives 10 and is taken, while adding 5 gives 12 and leaves 7.
        // Casting back is lossless because wanted is at most owned.count.
        const std::int64_t wanted = static_cast<std::int64_t>(it->count) + record.count;
        if (owned.count >= wanted) {
            it->count = static_cast<std::int32_t>(wanted);
        }
    } else if (owned.count >= record.count) {
        m_sellList.push_back(record);
    }
}

void CGameState::RemoveSellCount(const SItemRecord& record) {
    itemlist::Subtract(m_sellList, itemlist::FindIndex(m_sellList, record.index), record.count);
}

SItemRecord CGameState::GetSellItem(std::int32_t index) const {
    return itemlist::CopyOrCleared(m_sellList, itemlist::FindIndex(m_sellList, index));
}

SItemRecord CGameState::GetSellItemAt(int position) const { return itemlist::At(m_sellList, position); }

std::int32_t CGameState::GetSellItemCount(std::int32_t index) const {
    return itemlist::CountOf(m_sellList, itemlist::FindIndex(m_sellList, index));
}

void CGameState::ClearShopLists() {
    m_purchaseList.clear();
    m_sellList.clear();
    m_shopOfferList.clear();
}

void CGameState::AddVendingItem(const SItemRecord& record) {
    itemlist::StackOrAppend(m_vendingList, record, itemlist::FindIndex(m_vendingList, record.index));
}

SItemRecord CGameState::GetVendingItemAt(int position) const { return itemlist::At(m_vendingList, position); }

void CGameState::AddVendingPurchaseItem(const SItemRecord& record) {
    itemlist::StackOrAppend(m_vendingPurchaseList, record, itemlist::FindIndex(m_vendingPurchaseList, record.index));
}

void CGameState::RemoveVendingPurchaseCount(const SItemRecord& record) {
    itemlist::Subtract(m_vendingPurchaseList, itemlist::FindIndex(m_vendingPurchaseList, record.index), record.count);
}

SItemRecord CGameState::FindVendingPurchaseItemByText(const std::string& itemIdText) const {
    return itemlist::CopyOrCleared(m_vendingPurchaseList, itemlist::FindText(m_vendingPurchaseList, itemIdText));
}

SItemRecord CGameState::GetVendingPurchaseItemAt(int position) const {
    return itemlist::At(m_vendingPurchaseList, position);
}

std::int32_t CGameState::GetVendingPurchaseItemCount(std::int32_t index) const {
    return itemlist::CountOf(m_vendingPurchaseList, itemlist::FindIndex(m_vendingPurchaseList, index));
}

std::int32_t CGameState::GetVendingPurchaseCountByText(const std::string& itemIdText) const {
    return itemlist::CountOf(m_vendingPurchaseList, itemlist::FindText(m_vendingPurchaseList, itemIdText));
}

std::int64_t CGameState::GetVendingPurchaseTotal() const { return PriceTimesCount(m_vendingPurchaseList); }

// The copy is separate from the live list, and ClearVendingLists does not touch it, so
// GetVendingPurchaseSentItem can still answer after the purchase list was emptied.
void CGameState::SnapshotVendingPurchase() { m_vendingPurchaseSent = m_vendingPurchaseList; }

SItemRecord CGameState::GetVendingPurchaseSentItem(std::int32_t index) const {
    return itemlist::CopyOrCleared(m_vendingPurchaseSent, itemlist::FindIndex(m_vendingPurchaseSent, index));
}

void CGameState::ClearVendingLists() {
    m_vendingPurchaseList.clear();
    m_vendingList.clear();
}

// Returns true only when a new entry was appended; stacking onto an existing one succeeds but
// still returns false. With secondKind an index that is already listed changes nothing and sends
// no redraw.
bool CGameState::AddMyVendingItem(const SItemRecord& record, bool secondKind) {
    if (record.count <= 0) {
        return false;
    }
    auto it = itemlist::FindIndex(m_myVendingList, record.index);
    if (it != m_myVendingList.end()) {
        if (!secondKind) {
            it->count = itemlist::AddCounts(it->count, record.count);
            RefreshItems(WID_MERCHANTSHOPMAKEWND);
        }
        return false;
    }
    m_myVendingList.push_back(record);
    RefreshItems(secondKind ? WID_MERCHANTSHOPMAKEWND2 : WID_MERCHANTSHOPMAKEWND);
    return true;
}

// Two ways to remove: wholeEntry drops the entry whatever its count, otherwise record.count is
// taken off and the entry goes when less than 1 is left. The result says whether the index was
// found, not whether the entry disappeared.
bool CGameState::RemoveMyVendingItem(const SItemRecord& record, bool wholeEntry) {
    auto it = itemlist::FindIndex(m_myVendingList, record.index);
    if (it == m_myVendingList.end()) {
        RefreshItems(wholeEntry ? WID_MERCHANTSHOPMAKEWND2 : WID_MERCHANTSHOPMAKEWND);
        return false;
    }
    if (wholeEntry) {
        m_myVendingList.erase(it);
        RefreshItems(WID_MERCHANTSHOPMAKEWND2);
        return true;
    }
    // The place must be taken before erase makes the iterator invalid. It is sent one-based to
    // keep 0 free for the plain redraw: losing the third entry, position 2, sends 3.
    const auto position = std::distance(m_myVendingList.begin(), it);
    if (record.count > 0) {
        it->count = itemlist::AddCounts(it->count, -record.count);
    }
    if (it->count < 1) {
        m_myVendingList.erase(it);
        // The window drops the row of that place.
        RefreshItems(WID_MERCHANTSHOPMAKEWND, position + 1);
    } else {
        RefreshItems(WID_MERCHANTSHOPMAKEWND);
    }
    return true;
}

SItemRecord CGameState::GetMyVendingItem(std::int32_t index) const {
    return itemlist::CopyOrCleared(m_myVendingList, itemlist::FindIndex(m_myVendingList, index));
}

SItemRecord CGameState::GetMyVendingItemAt(int position) const { return itemlist::At(m_myVendingList, position); }

std::int32_t CGameState::GetMyVendingItemCount(std::int32_t index) const {
    return itemlist::CountOf(m_myVendingList, itemlist::FindIndex(m_myVendingList, index));
}

// The mirror is a full copy, so adding to it or removing from it leaves the cart itself unchanged
// until the next copy overwrites those edits.
void CGameState::CopyCartToMirror() { m_cartMirrorList = m_cart; }

// As with the own vending list, true means a new entry. Kind 1 does not stack: an index that is
// already present is left alone, without a redraw.
bool CGameState::AddCartMirrorItem(const SItemRecord& record, int kind) {
    if (record.count <= 0) {
        return false;
    }
    auto it = itemlist::FindIndex(m_cartMirrorList, record.index);
    if (it != m_cartMirrorList.end()) {
        if (kind != 1) {
            it->count = itemlist::AddCounts(it->count, record.count);
            RefreshItems(MirrorWindow(kind == 2 ? 2 : 0));
        }
        return false;
    }
    m_cartMirrorList.push_back(record);
    RefreshItems(MirrorWindow(kind));
    return true;
}

bool CGameState::RemoveCartMirrorItem(const SItemRecord& record, int kind) {
    auto it = itemlist::FindIndex(m_cartMirrorList, record.index);
    if (it == m_cartMirrorList.end()) {
        RefreshItems(MirrorWindow(kind));
        return false;
    }
    // Kind 1 treats an entry as a whole and ignores record.count; the other kinds take the count
    // off.
    if (kind == 1) {
        m_cartMirrorList.erase(it);
        RefreshItems(MirrorWindow(1));
    } else {
        itemlist::Subtract(m_cartMirrorList, it, record.count);
        RefreshItems(MirrorWindow(0));
    }
    return true;
}

SItemRecord CGameState::GetCartMirrorItem(std::int32_t index) const {
    return itemlist::CopyOrCleared(m_cartMirrorList, itemlist::FindIndex(m_cartMirrorList, index));
}

SItemRecord CGameState::GetCartMirrorItemAt(int position) const { return itemlist::At(m_cartMirrorList, position); }

std::int32_t CGameState::GetCartMirrorItemCount(std::int32_t index) const {
    return itemlist::CountOf(m_cartMirrorList, itemlist::FindIndex(m_cartMirrorList, index));
}

void CGameState::AddMyShopItem(const SItemRecord& record) {
    itemlist::StackOrAppend(m_myShopItemList, record, itemlist::FindIndex(m_myShopItemList, record.index));
}

// The record is also an output: on a match it receives the entry's id text, and without a match it
// comes back unchanged.
void CGameState::RemoveMyShopItemCount(SItemRecord& record) {
    auto it = itemlist::FindIndex(m_myShopItemList, record.index);
    if (it != m_myShopItemList.end()) {
        // The text is copied before Subtract, because reducing the count may remove the entry that
        // it points to.
        record.itemIdText = it->itemIdText;
        itemlist::Subtract(m_myShopItemList, it, record.count);
    }
}

// Differs from RemoveMyShopItemCount only in the key: the entry is found by item id, and the
// record's own index plays no part.
void CGameState::RemoveMyShopItemById(SItemRecord& record) {
    auto it = itemlist::FindItemId(m_myShopItemList, record.GetItemId());
    if (it != m_myShopItemList.end()) {
        record.itemIdText = it->itemIdText;
        itemlist::Subtract(m_myShopItemList, it, record.count);
    }
}

SItemRecord CGameState::GetMyShopItem(std::int32_t index) const {
    return itemlist::CopyOrCleared(m_myShopItemList, itemlist::FindIndex(m_myShopItemList, index));
}

SItemRecord CGameState::FindMyShopItemById(std::int32_t itemId) const {
    return itemlist::CopyOrCleared(m_myShopItemList, itemlist::FindItemId(m_myShopItemList, itemId));
}

SItemRecord CGameState::GetMyShopItemAt(int position) const { return itemlist::At(m_myShopItemList, position); }

SItemRecord CGameState::GetCashShopItem(int tab, int position) const {
    return tab >= 0 && tab < kCashShopTabCount ? itemlist::At(m_cashShopTabLists[tab], position) : SItemRecord();
}

int CGameState::GetCashShopTabCount(int tab) const {
    return tab >= 0 && tab < kCashShopTabCount ? static_cast<int>(m_cashShopTabLists[tab].size()) : 0;
}

// An unknown tab number is ignored, in line with the reads above, which answer it with a default
// record or a size of 0.
void CGameState::ClearCashShopTab(int tab) {
    if (tab >= 0 && tab < kCashShopTabCount) {
        m_cashShopTabLists[tab].clear();
    }
}

void CGameState::ClearCashShopTabs() {
    for (List& tab : m_cashShopTabLists) {
        tab.clear();
    }
}

// Stacks onto a used slot with the same index, otherwise fills the first free one. With no free
// slot the record is not stored. The window is redrawn in each case, even for a count of 0 or
// less.
void CGameState::AddMyTradeItem(const SItemRecord& record) {
    // The count test matters because a cleared slot keeps its old index and would otherwise match
    // as if it were still in use.
    auto same = std::find_if(m_myTradeSlots.begin(), m_myTradeSlots.end(),
                             [&record](const SItemRecord& r) { return r.count != 0 && r.index == record.index; });
    if (record.count > 0) {
        if (same != m_myTradeSlots.end()) {
            same->count = itemlist::AddCounts(same->count, record.count);
        } else {
            auto free = std::find_if(m_myTradeSlots.begin(), m_myTradeSlots.end(),
                                     [](const SItemRecord& r) { return r.count == 0; });
            if (free != m_myTradeSlots.end()) {
                free->AssignCore(record);
            }
        }
    }
    RefreshItems(WID_EXCHANGEWND);
}

SItemRecord CGameState::GetMyTradeSlot(int slot) const { return TradeSlot(m_myTradeSlots, slot); }

SItemRecord CGameState::GetPartnerTradeSlot(int slot) const { return TradeSlot(m_partnerTradeSlots, slot); }

int CGameState::CountMyTradeItems() const { return CountUsedSlots(m_myTradeSlots); }

int CGameState::CountPartnerTradeItems() const { return CountUsedSlots(m_partnerTradeSlots); }

void CGameState::ClearMyTrade() {
    // Resetting the count alone is enough to free a slot, since the readers and AddMyTradeItem
    // judge use by the count.
    m_myTradeZell = 0;
    for (SItemRecord& slot : m_myTradeSlots) {
        slot.count = 0;
    }
}

void CGameState::ClearPartnerTrade() {
    m_partnerTradeZell = 0;
    for (SItemRecord& slot : m_partnerTradeSlots) {
        slot.count = 0;
    }
}

// Items go back first, because ClearMyTrade zeroes the counts that the return relies on. It also
// zeroes the offered zell, so a second cancel adds nothing.
void CGameState::CancelTradeItems() {
    ReturnMyTradeItems();
    if (m_myTradeZell != 0) {
        const std::int64_t zell = static_cast<std::int64_t>(m_zell) + m_myTradeZell;
        // The sum is built in 64 bits and held to the 32-bit range: 2,147,483,000 plus 1,000
        // stores 2,147,483,647 instead of wrapping to a negative amount.
        m_zell = static_cast<std::int32_t>(std::clamp<std::int64_t>(zell, std::numeric_limits<std::int32_t>::min(),
                                                                    std::numeric_limits<std::int32_t>::max()));
        RefreshVitalsDisplay();
    }
    ClearMyTrade();
}

void CGameState::ReturnMyTradeItems() {
    for (const SItemRecord& slot : m_myTradeSlots) {
        if (slot.count > 0) {
            AddInventoryItem(slot, true);
        }
    }
    // Zeroing the counts after the hand-back keeps a repeated call from adding the same items
    // twice. The offered zell is untouched here; CancelTradeItems deals with it.
    for (SItemRecord& slot : m_myTradeSlots) {
        slot.count = 0;
    }
}
