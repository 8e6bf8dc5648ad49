#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "state/item_fixtures.h"
#include "state/recording_links.h"
#include "state/recording_windows.h"
#include "support/fake_mode.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"

namespace {

using statetest::Item;
using statetest::RecordingLinks;
using statetest::RecordingWindows;
using statetest::Told;

// The recorder writes a window message as text. The first number differs between storage, cart and
// compose window, while 23 is the same message for the three.
const std::string kStorageRefresh = "window 33 23 0";
const std::string kCartRefresh = "window 40 23 0";
const std::string kComposeRefresh = "window 264 23 0";

class ItemListsTest : public statetest::GameStateTest {
protected:
    // Counts come out in list order, so comparing them also checks that stacking did not move an
    // entry.
    std::vector<std::int32_t> Counts(const CGameState::ItemList& list) {
        std::vector<std::int32_t> counts;
        for (const SItemRecord& record : list) {
            counts.push_back(record.count);
        }
        return counts;
    }

    RecordingWindows m_windows;
};

TEST_F(ItemListsTest, TheInventoryStacksByIndexAndKeepsTheOrderOfFirstArrival) {
    SItemRecord arrows = Item(2, 1750, 3);
    EXPECT_TRUE(State().AddInventoryItem(Item(1, 501, 1), true));
    EXPECT_TRUE(State().AddInventoryItem(arrows, true));
    arrows.count = 2;
    arrows.placedInTab = 1;
    // Index 2 already exists, so 3 + 2 = 5 is merged into it. The answer is true for a new entry
    // and false for a merge.
    EXPECT_FALSE(State().AddInventoryItem(arrows, false));
    EXPECT_EQ(Counts(State().m_inventory), (std::vector<std::int32_t>{1, 5}));
    EXPECT_EQ(State().GetInventoryItem(2).placedInTab, 1) << "the new amount brings its tab flag";
    EXPECT_EQ(m_windows.Take(), (Told{"items", "items"})) << "told only when asked";

    // Refusal is tried on an index that exists and on one that does not: the first must not shrink
    // a stack, the second must not create an entry.
    for (std::int32_t refused : {0, -3}) {
        EXPECT_FALSE(State().AddInventoryItem(Item(2, 1750, refused), false));
        EXPECT_FALSE(State().AddInventoryItem(Item(9, 1750, refused), false));
    }
    EXPECT_EQ(Counts(State().m_inventory), (std::vector<std::int32_t>{1, 5})) << "no count of 0 or below";

    // 5 + 0x7FFFFFFF does not fit a signed 32-bit count, so the sum has to be limited before it
    // overflows.
    SItemRecord huge = Item(2, 1750, 0x7FFFFFFF);
    State().AddInventoryItem(huge, false);
    EXPECT_EQ(State().GetInventoryItem(2).count, 0x7FFFFFFF) << "a sum past the range stays at its top";
}

TEST_F(ItemListsTest, StorageAndCartStackWithoutTheTabFlagAndTellTheirWindows) {
    SItemRecord stone = Item(4, 7049, 10);
    EXPECT_TRUE(State().AddStorageItem(stone, true));
    stone.placedInTab = 1;
    // 10 + 10 = 20, but the tab flag of the new amount is ignored, unlike in the inventory. The
    // notice is off for this call, while the cart has no such switch and tells its window both
    // times.
    EXPECT_FALSE(State().AddStorageItem(stone, false));
    EXPECT_EQ(State().GetStorageItemCount(4), 20);
    EXPECT_EQ(State().GetStorageItem(4).placedInTab, 0);
    EXPECT_TRUE(State().AddCartItem(stone));
    EXPECT_FALSE(State().AddCartItem(stone));
    EXPECT_EQ(State().GetCartItemCount(4), 20);
    EXPECT_EQ(m_windows.Take(), (Told{kStorageRefresh, kCartRefresh, kCartRefresh}));
    EXPECT_EQ(State().GetStorageCount(), 1);
    State().ClearStorage();
    State().ClearCart();
    EXPECT_EQ(State().GetStorageCount() + State().GetCartCount(), 0);
    EXPECT_TRUE(m_windows.Take().empty()) << "clearing tells no window";
}

TEST_F(ItemListsTest, APlayedBackReplayKeepsItsStorageUnlessAskedForTheLiveOne) {
    ReplayUILink link;
    link.state = [] { return 7; };
    SetReplayUILink(link);
    // The call answers true although nothing was stored, so the result alone does not tell whether
    // the storage changed.
    EXPECT_TRUE(State().AddStorageItem(Item(1, 501, 1), true));
    EXPECT_EQ(State().GetStorageCount(), 0);
    RecordingLinks links;
    links.replayStorage = true;
    EXPECT_TRUE(State().AddStorageItem(Item(1, 501, 1), true));
    EXPECT_EQ(State().GetStorageCount(), 1);
    // The link is global, so the default one is put back for later tests. The checks above are
    // EXPECT and not ASSERT, so this line runs even when one of them fails.
    SetReplayUILink(ReplayUILink());
}

struct RemoveCase {
    std::int32_t remove;
    std::vector<std::int32_t> left; // counts of the inventory afterwards
};

TEST_F(ItemListsTest, RemovingFromTheInventoryTakesTheCountOrTheEntryAndEndsItsBusyMark) {
    // From a stack of 5, removing 2 leaves 3, removing 5 or 9 drops the entry, and 0 or -4 changes
    // no count.
    const RemoveCase cases[] = {{2, {1, 3}}, {5, {1}}, {9, {1}}, {0, {1, 5}}, {-4, {1, 5}}};
    for (const RemoveCase& c : cases) {
        State().ClearInventory();
        State().AddInventoryItem(Item(1, 501, 1), false);
        SItemRecord busy = Item(2, 1750, 5);
        busy.dragLocked = 1;
        State().AddInventoryItem(busy, false);
        // Empties the recorder, so the check below sees the removal alone.
        m_windows.Take();
        State().RemoveInventoryCount(2, c.remove);
        EXPECT_EQ(Counts(State().m_inventory), c.left) << "removing " << c.remove;
        // The busy mark ends even when the count stays at 5. Where the entry is gone, the lookup
        // gives a cleared record, whose mark is 0 as well.
        EXPECT_EQ(State().GetInventoryItem(2).dragLocked, 0) << "removing " << c.remove;
        EXPECT_EQ(m_windows.Take(), Told{"items"});
    }
    State().RemoveInventoryCount(77, 1);
    EXPECT_EQ(m_windows.Take(), Told{"items"}) << "told even when nothing was there";
}

TEST_F(ItemListsTest, CartAndStorageEntriesGoWhenLessThanOneIsLeft) {
    struct Case {
        std::int32_t remove;
        std::int32_t left; // -1: gone
    };
    // Out of 5, taking 4 leaves 1, taking 5 or 6 removes the entry, and taking 0 keeps it at 5.
    for (const Case& c : {Case{4, 1}, Case{5, -1}, Case{6, -1}, Case{0, 5}}) {
        State().ClearCart();
        State().ClearStorage();
        State().AddCartItem(Item(3, 909, 5));
        State().AddStorageItem(Item(3, 909, 5), false);
        m_windows.Take();
        EXPECT_TRUE(State().RemoveCartCount(Item(3, 909, c.remove)));
        EXPECT_TRUE(State().RemoveStorageCount(Item(3, 909, c.remove)));
        for (const SItemRecord& left : {State().GetCartItem(3), State().GetStorageItem(3)}) {
            // A cleared record has index 0, which is how a missing entry is told apart from index
            // 3.
            EXPECT_EQ(left.index == 0 ? -1 : left.count, c.left) << "removing " << c.remove;
        }
        EXPECT_EQ(m_windows.Take(), (Told{kCartRefresh, kStorageRefresh}));
    }
    // An unknown index answers false, yet both windows are still told to refresh.
    EXPECT_FALSE(State().RemoveCartCount(Item(8, 909, 1)));
    EXPECT_FALSE(State().RemoveStorageCount(Item(8, 909, 1)));
    EXPECT_EQ(m_windows.Take(), (Told{kCartRefresh, kStorageRefresh}));
}

TEST_F(ItemListsTest, LookupsAnswerCopiesOrClearedRecords) {
    SItemRecord rough = Item(1, 501, 1);
    rough.identified = 0;
    State().AddInventoryItem(rough, false);
    SItemRecord plain = Item(2, 501, 4);
    // The text "0501" has a leading zero, and the entry must still be found by the number 501.
    plain.itemIdText = "0501";
    State().AddInventoryItem(plain, false);
    EXPECT_EQ(State().FindInventoryItemById(501, false).index, 1);
    EXPECT_EQ(State().FindInventoryItemById(501, true).index, 2) << "an unidentified entry is skipped";
    EXPECT_EQ(State().FindInventoryItemById(502, false).index, 0);
    // The functions ending in At take a position in the list, the others an item index. Position 1
    // is the second entry, and position 2 is already one past the end.
    EXPECT_EQ(State().GetInventoryItemAt(1).count, 4);
    for (const SItemRecord& none :
         {State().GetInventoryItemAt(2), State().GetInventoryItemAt(-1), State().GetInventoryItem(3),
          State().GetCartItemAt(0), State().GetStorageItemAt(0)}) {
        EXPECT_EQ(none, SItemRecord());
    }
    EXPECT_EQ(State().GetInventoryCount(), 2);
}

TEST_F(ItemListsTest, EquipmentTypesAndTheRestAreRemovedApart) {
    for (std::int32_t type = 0; type <= 20; ++type) {
        // The index is type + 1, so every type gets its own entry and none uses 0, the index of a
        // cleared record.
        State().AddInventoryItem(Item(type + 1, 500 + type, 1, type), false);
    }
    State().RemoveEquipInventory();
    std::vector<std::int32_t> kept;
    for (const SItemRecord& record : State().m_inventory) {
        kept.push_back(record.type);
    }
    EXPECT_EQ(kept, (std::vector<std::int32_t>{0, 1, 2, 3, 6, 7, 10, 16, 17, 18, 19, 20}));
    State().ClearInventory();
    // The first removal dropped nine types, so the list is refilled to let the opposite removal
    // start from all 21. The two results share no type and together cover 0 to 20.
    for (std::int32_t type = 0; type <= 20; ++type) {
        State().AddInventoryItem(Item(type + 1, 500 + type, 1, type), false);
    }
    State().RemoveNonEquipInventory();
    kept.clear();
    for (const SItemRecord& record : State().m_inventory) {
        kept.push_back(record.type);
    }
    EXPECT_EQ(kept, (std::vector<std::int32_t>{4, 5, 8, 9, 11, 12, 13, 14, 15}));
}

// The mapping is static and needs no game state, hence a plain TEST. Slots come out in ascending
// order and unused places hold -1: 0x301 is 0x200 + 0x100 + 0x1, giving 0, 8 and 9. With ten bits
// set, 0x3FF keeps only the first three slots. The ammunition bit 0x8000 gives 15 when alone, but
// 0x8001 gives only slot 0, and 0x400 with 0x2000 gives none although each works alone.
TEST(EquipSlots, LocationsMapToUpToThreeSlots) {
    struct Case {
        std::uint32_t location;
        std::vector<int> slots;
    };
    const Case cases[] = {
        {0x301, {0, 8, 9}},
        {0x1C00, {0, 8, 9}},
        {0x22, {1, 5, -1}},
        {0x8000, {15, -1, -1}},
        {0, {-1, -1, -1}},
        {0x400, {8, -1, -1}},
        {0x2000, {2, -1, -1}},
        {0x200000, {7, -1, -1}},
        {0x10000, {4, -1, -1}},
        {0x3FF, {0, 1, 2}},
        {0x8001, {0, -1, -1}},
        {0xFFFFFC00, {-1, -1, -1}},
        {0x400 | 0x2000, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        // The array starts with a value other than -1, so a place the function fails to fill is
        // noticed.
        int slots[3] = {7, 7, 7};
        CGameState::LocationToEquipSlots(c.location, slots);
        EXPECT_EQ(std::vector<int>(std::begin(slots), std::end(slots)), c.slots) << std::hex << c.location;
    }
}

TEST_F(ItemListsTest, AnItemFillsEverySlotOfItsLocationWithACountOfOne) {
    // 0x22 is 0x2 + 0x20, so slots 1 and 5 both get the record. The count of 3 becomes 1 in each.
    SItemRecord bow = Item(7, 1701, 3, 4, 0x22);
    EXPECT_TRUE(State().SetEquipSlots(bow));
    EXPECT_EQ(m_windows.Take(), Told{"dynamic"});
    for (int slot : {1, 5}) {
        EXPECT_EQ(State().GetEquipSlotItem(slot).index, 7) << slot;
        EXPECT_EQ(State().GetEquipSlotItem(slot).count, 1) << slot;
    }
    EXPECT_EQ(State().GetEquipSlotItem(0), SItemRecord());
    // 99 is no slot number, so it shows whether the output was written. A failed search must leave
    // it untouched.
    int slot = 99;
    EXPECT_EQ(State().FindEquipSlotByIndex(7, slot).index, 7);
    EXPECT_EQ(slot, 1) << "the first slot holding it";
    slot = 99;
    EXPECT_EQ(State().FindEquipSlotByIndex(8, slot), SItemRecord());
    EXPECT_EQ(slot, 99);

    EXPECT_TRUE(State().SetViewedEquipSlots(bow));
    EXPECT_TRUE(m_windows.Take().empty()) << "another player's set tells no window";
    EXPECT_EQ(State().GetViewedEquipSlotItem(5).index, 7);
    State().ClearEquipSlots();
    State().ClearViewedEquipSlots();
    EXPECT_EQ(State().GetEquipSlotItem(1), SItemRecord());
    EXPECT_EQ(State().GetViewedEquipSlotItem(5), SItemRecord());
    // Two sets were cleared but one notice came, so clearing the viewed set is silent like filling
    // it.
    EXPECT_EQ(m_windows.Take(), Told{"dynamic"});
}

TEST_F(ItemListsTest, SlotFifteenIsTheAmmunitionInTheInventory) {
    EXPECT_EQ(State().GetEquipSlotItem(15), SItemRecord()) << "no ammunition entry";
    State().AddInventoryItem(Item(12, 1750, 300), false);
    // Slot 15 holds no record of its own: the ammunition index is looked up in the inventory,
    // which is why the full 300 appear and not a count of 1.
    State().m_ammoIndex = 12;
    EXPECT_EQ(State().GetEquipSlotItem(15).count, 300);
    for (int slot : {10, 14, 16, -1}) {
        EXPECT_EQ(State().GetEquipSlotItem(slot), SItemRecord()) << slot;
    }
    EXPECT_EQ(State().GetViewedEquipSlotItem(15), SItemRecord());
}

TEST_F(ItemListsTest, CostumeSetsHaveNoAmmunitionSlot) {
    // 0x1C00 covers slots 0, 8 and 9, so a search by index reports 0, the lowest of them.
    SItemRecord wings = Item(20, 19500, 1, 4, 0x1C00);
    State().SetCostumeEquipSlots(wings);
    EXPECT_EQ(m_windows.Take(), Told{"dynamic"});
    EXPECT_EQ(State().GetCostumeEquipSlotItem(9).index, 20);
    EXPECT_EQ(State().GetCostumeEquipSlotItem(8).wearLocation, 0x1C00u) << "the whole record";
    EXPECT_EQ(State().GetCostumeEquipSlotItem(15), SItemRecord());
    EXPECT_EQ(State().GetCostumeEquipSlotItem(10), SItemRecord());
    int slot = -5;
    EXPECT_EQ(State().FindCostumeSlotByIndex(20, slot).index, 20);
    EXPECT_EQ(slot, 0);

    // A copy of the whole set is kept, so a change in any slot would show after the ammunition is
    // refused.
    const auto before = State().m_costumeEquipSlots;
    State().SetCostumeEquipSlots(Item(21, 1750, 1, 10, 0x8000));
    EXPECT_EQ(State().m_costumeEquipSlots, before) << "no slot for the ammunition";
    EXPECT_EQ(m_windows.Take(), Told{"dynamic"}) << "the refresh happens all the same";

    State().SetViewedCostumeEquipSlots(wings);
    EXPECT_TRUE(m_windows.Take().empty());
    EXPECT_EQ(State().GetViewedCostumeEquipSlotItem(0).index, 20);
    State().ClearCostumeEquipSlots();
    State().ClearViewedCostumeEquipSlots();
    EXPECT_EQ(State().GetCostumeEquipSlotItem(9), SItemRecord());
    EXPECT_EQ(State().GetViewedCostumeEquipSlotItem(0), SItemRecord());
}

TEST_F(ItemListsTest, PendingSlotsStackByIndexAndDropTheSixthItem) {
    State().AddPendingItem(Item(1, 501, 2));
    State().AddPendingItem(Item(2, 502, 1));
    // Index 1 is already in slot 0, so the counts add to 2 + 3 = 5 and no further slot is used.
    State().AddPendingItem(Item(1, 501, 3));
    EXPECT_EQ(State().GetPendingItem(0).count, 5);
    EXPECT_EQ(State().GetPendingItem(1).count, 1);
    // Indices 3, 4 and 5 fill slots 2 to 4, and 6 finds no room. The seven refreshes are three
    // calls from above plus these four, the dropped one included.
    for (std::int32_t index = 3; index <= 6; ++index) {
        State().AddPendingItem(Item(index, 600 + index, 1));
    }
    EXPECT_EQ(State().CountPendingItems(), 5);
    EXPECT_EQ(State().GetPendingItem(4).index, 5) << "the sixth different item is dropped";
    EXPECT_EQ(m_windows.Take(), Told(7, kComposeRefresh));

    State().PutPendingItem(Item(9, 900, 1));
    EXPECT_EQ(State().GetPendingItem(4).index, 5) << "no free slot";
    EXPECT_EQ(State().GetPendingItem(7), SItemRecord());
    EXPECT_TRUE(m_windows.Take().empty()) << "putting refreshes nothing";
    State().AddPendingItem(Item(9, 900, 0));
    // Without the refusal, -4 would turn the 5 in slot 0 into 1.
    State().AddPendingItem(Item(1, 501, -4));
    EXPECT_EQ(State().GetPendingItem(0).count, 5) << "counts of 0 or below are refused";
}

TEST_F(ItemListsTest, ReturningPendingItemsMergesThemIntoTheInventoryAndKeepsTheSlots) {
    State().ReturnPendingItems();
    EXPECT_TRUE(m_windows.Take().empty()) << "empty slots return nothing";

    State().AddInventoryItem(Item(1, 501, 10), false);
    State().PutPendingItem(Item(1, 501, 30)); // one slot of 30 counts one
    State().PutPendingItem(Item(2, 502, 1));
    EXPECT_EQ(State().CountPendingItems(), 2);
    State().ReturnPendingItems();
    // 10 + 30 = 40 is merged into the existing entry and index 2 is added as a new one, with one
    // notice per slot.
    EXPECT_EQ(State().GetInventoryItem(1).count, 40);
    EXPECT_EQ(State().GetInventoryItem(2).count, 1);
    EXPECT_EQ(m_windows.Take(), (Told{"items", "items"}));
    EXPECT_EQ(State().CountPendingItems(), 2) << "the slots keep their records";
    // Returning does not empty the slots, so the caller has to clear them. Otherwise they would
    // still offer records that are already back in the inventory.
    State().ClearPendingItems();
    EXPECT_EQ(State().CountPendingItems(), 0);
}

TEST_F(ItemListsTest, ReturningPartOfAPendingSlotNeverTakesItBelowZero) {
    State().PutPendingItem(Item(1, 501, 5));
    State().ReturnPendingItemCount(1, 2);
    EXPECT_EQ(State().GetPendingItem(0).count, 3);
    EXPECT_EQ(State().GetInventoryItem(1).count, 2);
    // The slot holds only 3 of the 9 asked for, so 2 + 3 = 5 reach the inventory. More would
    // create items from nothing.
    State().ReturnPendingItemCount(1, 9);
    EXPECT_EQ(State().GetPendingItem(0).count, 0) << "only what the slot holds goes back";
    EXPECT_EQ(State().GetInventoryItem(1).count, 5);
    // A slot whose count fell to 0 is free again, so this record goes into slot 0.
    State().PutPendingItem(Item(2, 502, 4));
    State().ReturnPendingItemCount(2, -3);
    State().ReturnPendingItemCount(8, 1);
    EXPECT_EQ(State().GetPendingItem(0).count, 4);
    // The two real returns tell the inventory and the compose window. The negative count and the
    // unknown index move nothing and refresh only the compose window.
    EXPECT_EQ(m_windows.Take(),
              (Told{"items", kComposeRefresh, "items", kComposeRefresh, kComposeRefresh, kComposeRefresh}));
}

TEST_F(ItemListsTest, TheAmmunitionIconFollowsTheIndexOnlyInTheGameMode) {
    RecordingLinks links;
    State().SetAmmoIndex(5);
    EXPECT_EQ(State().m_ammoIndex, 5);
    EXPECT_TRUE(g_statusIconList.empty()) << "no game mode";
    EXPECT_TRUE(links.calls.empty());
    // Changing from 5 to 6 keeps a single icon, and index 0 removes it. The index itself is also
    // stored outside the game mode, as checked above, where neither icon nor effect follows.
    testsupport::RunInFakeMode(MODE_GAME, [&](testsupport::FakeMode&) {
        State().SetAmmoIndex(5);
        State().SetAmmoIndex(6);
        EXPECT_EQ(g_statusIconList.size(), 1u);
        EXPECT_TRUE(State().HasStatus(695));
        State().SetAmmoIndex(0);
        EXPECT_FALSE(State().HasStatus(695));
    });
    testsupport::ClearFakeModes();
    EXPECT_EQ(links.calls, (std::vector<std::string>{"effect 44 0 1", "effect 44 0 1", "effect 44 0 1"}));
    // Four notices for four calls: the one outside the game mode counts too.
    EXPECT_EQ(m_windows.Take(), Told(4, "dynamic"));
}

} // namespace
