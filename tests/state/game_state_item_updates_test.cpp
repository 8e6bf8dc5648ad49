/*
 * Drives the game state through the item changes a session brings, such as updates, wearing and
 * taking off, trading and buying-store offers, and compares the resulting lists and slots with
 * expected ones. Tests write the public lists directly to set a scene, call one operation, then
 * look at both the data and the notices collected by the window recorder. Notices pile up until
 * they are taken, so several tests empty the recorder just before the step they measure. One test
 * also works on real emblem files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "locale/msg_str.h"
#include "state/item_fixtures.h"
#include "state/recording_links.h"
#include "state/recording_windows.h"
#include "support/temp_dir.h"

namespace {

using statetest::Item;
using statetest::RecordingWindows;

class ItemUpdatesTest : public statetest::GameStateTest {
protected:
    RecordingWindows m_windows;
};

TEST_F(ItemUpdatesTest, AnUpdateOverwritesRemovesOrAppendsButNeverAGhostOfCountZero) {
    // Filling the list directly sends no notice, so the count at the end covers the updates alone.
    g_gameState.m_inventory.push_back(Item(3, 501, 4));
    g_gameState.m_inventory.push_back(Item(5, 502, 1));
    g_gameState.UpdateInventoryItem(Item(3, 501, 9), 1);
    g_gameState.UpdateInventoryItem(Item(5, 502, 0), 0);
    g_gameState.UpdateInventoryItem(Item(8, 503, 0), 1); // not there, count 0: nothing
    g_gameState.UpdateInventoryItem(Item(9, 504, 2), 1);
    std::vector<std::pair<int, int>> entries;
    for (const SItemRecord& record : g_gameState.m_inventory) {
        entries.emplace_back(record.index, record.count);
    }
    // Index 3 goes from 4 to 9, index 5 is removed, index 8 never appears and index 9 is appended
    // with 2. Four calls give three "items" notices, matching the three that changed the list.
    EXPECT_EQ(entries, (std::vector<std::pair<int, int>>{{3, 9}, {9, 2}}));
    EXPECT_EQ(std::count(m_windows.told.begin(), m_windows.told.end(), "items"), 3);
}

TEST_F(ItemUpdatesTest, AnEmblemReplacesTheGuildsOlderFilesOnlyAndOversizedOnesAreNotWritten) {
    testsupport::TempDir dir;
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(dir.Path()) / "_tmpEmblem";
    fs::create_directories(folder);
    g_gameState.m_emblemFolder = "velmora";
    // Guild 17 is the trap: "velmora_17_1.ebm" contains "7_1.ebm", so a loose match on guild 7
    // would delete a file of another guild. The temporary stream closes at the end of its
    // statement, so the files are complete before the save runs.
    for (const char* name : {"velmora_7_1.ebm", "velmora_7_2.ebm", "velmora_17_1.ebm"}) {
        std::ofstream(folder / name) << "old";
    }
    g_gameState.m_guildId = 7;
    const std::string bytes = "BM-emblem";
    EXPECT_TRUE(g_gameState.SaveGuildEmblem(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 7, 3, dir.Path()));
    EXPECT_EQ(g_gameState.m_guildEmblemVersion, 3);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives no fixed order, so the names are sorted before the comparison.
    // Guild 17 then comes first because '1' sorts before '7'.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"velmora_17_1.ebm", "velmora_7_3.ebm"}));
    // Binary mode keeps the bytes as stored, without line-end translation on Windows.
    std::ifstream in(folder / "velmora_7_3.ebm", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);

    // One byte over the limit is enough to be refused. The refusal must also leave the version 3
    // file in place, since deleting older files first would leave the guild with no emblem.
    const std::string big(CGameState::kMaxEmblemBytes + 1, 'x');
    EXPECT_FALSE(g_gameState.SaveGuildEmblem(big.data(), static_cast<std::uint32_t>(big.size()), 7, 4, dir.Path()));
    EXPECT_TRUE(fs::exists(folder / "velmora_7_3.ebm"));
    EXPECT_FALSE(fs::exists(folder / "velmora_7_4.ebm"));
}

TEST_F(ItemUpdatesTest, ABusyMarkGoesOnTheFirstEntryOfTheIndex) {
    g_gameState.m_inventory.push_back(Item(3, 501, 4));
    // Index 4 has no entry, so nothing is marked and no window is told.
    g_gameState.MarkInventoryItemBusy(4);
    EXPECT_TRUE(m_windows.told.empty());
    g_gameState.MarkInventoryItemBusy(3);
    EXPECT_EQ(g_gameState.m_inventory.front().dragLocked, 1);
    EXPECT_EQ(m_windows.told, (std::vector<std::string>{"items"}));
}

// Builds the text the recorder notes for a chat line about an item: the display name runs straight
// into the message text, followed by the colour as a decimal number and a fixed 6.
std::string Chat(const SItemRecord& item, int message, DWORD colour) {
    return "chat " + item.GetDisplayName() + MsgStr(message) + " " + std::to_string(colour) + " 6";
}

// Reduces a list to index and count pairs in list order, so one comparison checks content, amounts
// and order together.
std::vector<std::pair<int, int>> Entries(const CGameState::ItemList& list) {
    std::vector<std::pair<int, int>> entries;
    for (const SItemRecord& record : list) {
        entries.emplace_back(record.index, record.count);
    }
    return entries;
}

TEST_F(ItemUpdatesTest, TakingOffReturnsTheItemAndClearsEverySlotItHeld) {
    // A two-slot item (slots 0 and 1) goes back to the inventory unworn.
    const SItemRecord worn = Item(6, 1301, 1, 4, 0x3);
    g_gameState.m_equipSlots[0] = worn;
    g_gameState.m_equipSlots[1] = worn;
    // Bit n of the location stands for slot n here: 0x3 covers slots 0 and 1, while 0x4 is slot 2
    // and must survive the call.
    g_gameState.m_equipSlots[2] = Item(7, 2101, 1, 4, 0x4);
    EXPECT_TRUE(g_gameState.TakeOffItem(0x3, 6));
    // The same record sat in two slots but comes back as one entry, not two. The ASSERT protects
    // the front() calls below from an empty list.
    ASSERT_EQ(g_gameState.m_inventory.size(), 1u);
    EXPECT_EQ(g_gameState.m_inventory.front().index, 6);
    EXPECT_EQ(g_gameState.m_inventory.front().wearLocation, 0u);
    EXPECT_EQ(g_gameState.m_equipSlots[0].count, 0);
    EXPECT_EQ(g_gameState.m_equipSlots[1].count, 0);
    EXPECT_EQ(g_gameState.m_equipSlots[2].index, 7) << "other slots stay";
    const auto told = m_windows.Take();
    ASSERT_FALSE(told.empty());
    // The chat line has to be the first notice and the window message the last, while "dynamic"
    // may come anywhere between.
    EXPECT_EQ(told.front(), Chat(worn, 171, 0xFF));
    EXPECT_EQ(told.back(), "window 50 60 0");
    EXPECT_NE(std::find(told.begin(), told.end(), "dynamic"), told.end());

    // A location that names no slot takes nothing off and still answers true.
    EXPECT_TRUE(g_gameState.TakeOffItem(0, 6));
    EXPECT_EQ(g_gameState.m_inventory.size(), 1u);
}

TEST_F(ItemUpdatesTest, TakingOffAmmunitionClearsTheIndexWithALineOnlyForAnEntryThatExists) {
    // Ammunition is worn through m_ammoIndex and keeps its entry in the inventory, so taking it
    // off moves no record. Index 12 has no entry: the index is still cleared to 0, but there is no
    // item to name in a chat line.
    const SItemRecord arrows = Item(9, 1750, 200, 10, 0x8000);
    g_gameState.m_inventory.push_back(arrows);
    struct Case {
        std::int32_t index;
        bool line;
    };
    for (const Case& c : {Case{9, true}, Case{12, false}}) {
        g_gameState.m_ammoIndex = c.index;
        // Drops the notices of the previous case, so each count starts from zero.
        m_windows.Take();
        EXPECT_TRUE(g_gameState.TakeOffItem(0x8000, c.index));
        EXPECT_EQ(g_gameState.m_ammoIndex, 0);
        const auto told = m_windows.Take();
        EXPECT_EQ(std::count(told.begin(), told.end(), Chat(arrows, 171, 0xFF)), c.line ? 1 : 0) << c.index;
        EXPECT_EQ(g_gameState.m_inventory.size(), 1u) << "ammunition stays in the inventory";
    }
}

TEST_F(ItemUpdatesTest, EquippingPutsTheRecordIntoItsSetAndTakesOneFromTheInventory) {
    struct Case {
        const char* what;
        std::uint32_t location;
        bool costume;
        int inventoryLeft;
    };
    for (const Case& c : {Case{"a helmet", 0x100, false, 1}, Case{"a costume hat", 0x400, true, 1},
                          Case{"ammunition stays listed", 0x8000, false, 2}}) {
        // Both sets and the inventory are emptied for each case, otherwise a record with index 4
        // left by the previous case could satisfy the checks below.
        g_gameState.m_inventory.clear();
        g_gameState.ClearCostumeEquipSlots();
        for (SItemRecord& slot : g_gameState.m_equipSlots) {
            slot.Clear();
        }
        // The stack holds 2 and one is worn, so 2 - 1 = 1 is left. For ammunition the full 2 stay
        // listed.
        g_gameState.m_inventory.push_back(Item(4, 2201, 2, 4, 0));
        SItemRecord record = Item(4, 2201, 1, 4, c.location);
        record.bindState = 1;
        m_windows.Take();
        EXPECT_TRUE(g_gameState.EquipItem(record)) << c.what;
        const auto told = m_windows.Take();
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.front(), Chat(record, 170, 0xC8FF00)) << c.what;
        EXPECT_EQ(told.back(), "window 50 60 0") << c.what;
        ASSERT_EQ(g_gameState.m_inventory.size(), 1u) << c.what;
        EXPECT_EQ(g_gameState.m_inventory.front().count, c.inventoryLeft) << c.what;
        // The costume set is searched as a whole, so the check also proves that the helmet and the
        // ammunition did not land in it.
        const auto& costume = g_gameState.m_costumeEquipSlots;
        const bool inCostume =
            std::any_of(costume.begin(), costume.end(), [](const SItemRecord& r) { return r.index == 4; });
        EXPECT_EQ(inCostume, c.costume) << c.what;
        if (c.location == 0x100) {
            // 0x100 is bit 8, hence slot 8. The record went in with bind state 1 and must come out
            // with 2.
            EXPECT_EQ(g_gameState.m_equipSlots[8].index, 4);
            EXPECT_EQ(g_gameState.m_equipSlots[8].bindState, 2) << "bound on wear";
        }
    }
}

TEST_F(ItemUpdatesTest, TradeSlotsTakeItemsUntilAllTenAreUsed) {
    g_gameState.m_inventory.push_back(Item(3, 501, 5));
    EXPECT_TRUE(g_gameState.AddItemToMyTrade(Item(3, 501, 2)));
    // 5 - 2 = 3 are left, and the offered 2 take one trade slot. Nine more records, 10 to 18,
    // bring the slots to ten.
    EXPECT_EQ(Entries(g_gameState.m_inventory), (std::vector<std::pair<int, int>>{{3, 3}}));
    EXPECT_EQ(g_gameState.CountMyTradeItems(), 1);
    for (int index = 10; index < 19; ++index) {
        g_gameState.AddMyTradeItem(Item(index, 600 + index, 1));
    }
    ASSERT_EQ(g_gameState.CountMyTradeItems(), 10);
    // The full trade must be noticed before the inventory is touched, or the refused item would be
    // lost from the list.
    EXPECT_FALSE(g_gameState.AddItemToMyTrade(Item(3, 501, 1)));
    EXPECT_EQ(Entries(g_gameState.m_inventory), (std::vector<std::pair<int, int>>{{3, 3}})) << "nothing taken";

    m_windows.Take();
    // Eleven records, 20 to 30, meet ten slots: 20 to 29 are kept and 30 is dropped, yet eleven
    // refreshes are told.
    for (int i = 0; i < 11; ++i) {
        g_gameState.AddPartnerTradeItem(Item(20 + i, 700 + i, 1));
    }
    const auto& partner = g_gameState.m_partnerTradeSlots;
    EXPECT_EQ(partner.front().index, 20);
    EXPECT_EQ(partner.back().index, 29);
    EXPECT_EQ(std::count(m_windows.told.begin(), m_windows.told.end(), "window 31 23 0"), 11)
        << "the trade window refreshes even for a dropped record";
}

TEST_F(ItemUpdatesTest, OneSlotOfEitherSetIsSetAndSlotsPastNineAreIgnored) {
    g_gameState.SetEquipSlot(9, Item(5, 2301, 1));
    g_gameState.SetCostumeEquipSlot(0, Item(6, 2302, 1));
    // Slot 10 is the first number past the sets, whose valid slots run from 0 to 9. Records 7 and
    // 8 must turn up in neither set.
    g_gameState.SetEquipSlot(10, Item(7, 2303, 1));
    g_gameState.SetCostumeEquipSlot(10, Item(8, 2304, 1));
    EXPECT_EQ(g_gameState.m_equipSlots[9].index, 5);
    EXPECT_EQ(g_gameState.m_costumeEquipSlots[0].index, 6);
    for (const auto* set : {&g_gameState.m_equipSlots, &g_gameState.m_costumeEquipSlots}) {
        EXPECT_TRUE(
            std::none_of(set->begin(), set->end(), [](const SItemRecord& r) { return r.index == 7 || r.index == 8; }));
    }
}

TEST_F(ItemUpdatesTest, TheBuyingStoreOfferKeepsWantedPricedItemsOutsideTheSwapSets) {
    g_gameState.m_buyingStoreItemIds = {501, 502, 503, 504};
    g_gameState.m_inventory = {Item(0, 501, 1), Item(2, 501, 3), Item(3, 502, 1),
                               Item(4, 503, 1), Item(5, 504, 1), Item(6, 999, 1)};
    SItemRecord swapped = Item(5, 504, 1, 4, 0x100);
    // The swap set is filled before the first list is built, and index 5 still appears there. Only
    // the offer further down leaves swap items out.
    g_gameState.PutSwapEquipSet1Item(swapped);
    g_gameState.BuildBuyingStoreSellList();
    EXPECT_EQ(Entries(g_gameState.m_cartMirrorList), (std::vector<std::pair<int, int>>{{2, 3}, {3, 1}, {4, 1}, {5, 1}}))
        << "index 0 and unwanted ids left out";

    // Store records carry their own indices, 40 to 42, so they can match the inventory by item id
    // only.
    SItemRecord buys501 = Item(40, 501, 10);
    buys501.price = 1200;
    SItemRecord buys502 = Item(41, 502, 10);
    buys502.price = -1;
    SItemRecord buys504 = Item(42, 504, 10);
    buys504.price = 80;
    g_gameState.m_vendingList = {buys501, buys502, buys504};
    // Both builders leave their result in m_cartMirrorList, so the first result has to be checked
    // before this call replaces it. The asked price of 1200 ends up in both price and salePrice of
    // the matching entry.
    g_gameState.BuildBuyingStoreOffer();
    ASSERT_EQ(Entries(g_gameState.m_cartMirrorList), (std::vector<std::pair<int, int>>{{2, 3}}))
        << "503 not bought, 502 at no price, 504 in a swap set";
    EXPECT_EQ(g_gameState.m_cartMirrorList.front().price, 1200);
    EXPECT_EQ(g_gameState.m_cartMirrorList.front().salePrice, 1200);
}

} // namespace
