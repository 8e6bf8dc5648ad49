/*
 * Covers the two swap equipment sets, the swap ammunition, costume items, the search for an item
 * by index and location, and the short-cut bar. An item's location is a set of bits, and the state
 * turns them into slots. Swap ammunition is the exception: the state keeps its inventory index
 * alone and finds the record in the inventory when asked. The tests compare the stored slots and
 * the exact order of the messages told to windows, calling Take in between to discard those of the
 * preparation. Icons and short-cut saves need the game mode, so those tests run inside a fake one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "gamedata/item_text_tables.h"
#include "locale/msg_str.h"
#include "state/item_fixtures.h"
#include "state/recording_links.h"
#include "state/recording_windows.h"
#include "support/client_env.h"
#include "support/fake_mode.h"

namespace {

using statetest::Item;
using statetest::RecordingLinks;
using statetest::RecordingWindows;
using statetest::Told;

// Message 171 reads " is taken off."; item 1750 is called "Arrow", 2301 "Coat".
class SwapSetsTest : public statetest::GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        std::string table;
        for (int id = 0; id < kMsgStrCount; ++id) {
            // Message 171 gets a readable text because the chat lines are checked word for word;
            // the others just name their id.
            table += (id == 171 ? std::string(" is taken off.") : "M" + std::to_string(id)) + "#\r\n";
        }
        m_env.WriteData("msgStringTable.txt", table);
        LoadMsgStringTable();
        // The item text tables are global, so they are cleared before the two names are set and
        // again in TearDown, to keep tests from affecting each other.
        ResetItemTextTables();
        g_itemDescTable[1750].identifiedDisplayName = "Arrow";
        g_itemDescTable[2301].identifiedDisplayName = "Coat";
    }
    void TearDown() override {
        ResetItemTextTables();
        testsupport::ClearFakeModes();
        GameStateTest::TearDown();
    }

    // Builds the expected chat line from the item's display name, the text of message 171 and the
    // two numbers recorded with it.
    static std::string TakenOff(const SItemRecord& record) {
        return "chat " + record.GetDisplayName() + " is taken off. 255 6";
    }

    testsupport::ClientEnv m_env;
    RecordingWindows m_windows;
};

TEST_F(SwapSetsTest, SlotFifteenOfTheFirstSetIsTheSwapAmmunition) {
    State().AddInventoryItem(Item(4, 1750, 99, 10), false);
    EXPECT_EQ(State().GetSwapEquipSet1Item(15), SItemRecord()) << "index 0 finds no inventory entry";
    // 0x8000 is bit 15, the ammunition location. The index 4 is stored, and the count of 99 read
    // below comes from the inventory entry added at the start.
    State().PutSwapEquipSet1Item(Item(4, 1750, 99, 10, 0x8000));
    EXPECT_EQ(State().GetSwapAmmoIndex(), 4);
    EXPECT_EQ(State().GetSwapEquipSet1Item(15).count, 99);
    // The ammunition answers for the first set alone; slot 15 of the second set stays empty.
    EXPECT_EQ(State().GetSwapEquipSet2Item(15), SItemRecord());
    for (const auto& set :
         {State().m_swapEquipSets[CGameState::kSwapSet1], State().m_swapEquipSets[CGameState::kSwapSet2]}) {
        for (const SItemRecord& slot : set) {
            EXPECT_EQ(slot, SItemRecord()) << "the ammunition takes no slot";
        }
    }
    EXPECT_EQ(State().GetSwapEquipSet1Item(10), SItemRecord());
    EXPECT_EQ(m_windows.Take(), (Told{"dynamic", "swap view", "items"}));
}

TEST_F(SwapSetsTest, BothSetsTakeAnItemAtEverySlotOfItsLocation) {
    // 0x301 has bits 0, 8 and 9 set, so the one item fills slots 0, 8 and 9.
    const SItemRecord robe = Item(9, 2301, 1, 5, 0x301);
    State().PutSwapEquipSet1Item(robe);
    State().PutSwapEquipSet2Item(robe);
    for (unsigned slot : {0u, 8u, 9u}) {
        EXPECT_EQ(State().GetSwapEquipSet1Item(slot).index, 9) << slot;
        EXPECT_EQ(State().GetSwapEquipSet2Item(slot).count, 1) << slot;
    }
    EXPECT_TRUE(State().IsInSwapSets(9));
    // 0 is the index of an empty slot, so it must not count as found although most slots hold it.
    EXPECT_FALSE(State().IsInSwapSets(0));
    EXPECT_FALSE(State().IsInSwapSets(10));

    State().TakeOffSwapSet2Item(robe);
    EXPECT_EQ(State().GetSwapEquipSet2Item(8), SItemRecord());
    EXPECT_TRUE(State().IsInSwapSets(9)) << "still in the first set";
    State().ClearSwapEquipSet1();
    EXPECT_FALSE(State().IsInSwapSets(9));
    // Both puts and the take-off tell the swap view and then the items; clearing the set tells the
    // items alone, which makes seven messages.
    EXPECT_EQ(m_windows.Take(), (Told{"swap view", "items", "swap view", "items", "swap view", "items", "items"}));
}

TEST_F(SwapSetsTest, TakingTheSwapAmmunitionOffNamesItOnlyForTheFirstSet) {
    const SItemRecord arrows = Item(4, 1750, 50, 10, 0x8000);
    State().AddInventoryItem(arrows, false);
    State().PutSwapEquipSet1Item(arrows);
    m_windows.Take();
    State().TakeOffSwapSet1Item(arrows);
    EXPECT_EQ(State().GetSwapAmmoIndex(), 0);
    // The chat line comes first and takes its name from the inventory entry, which is still there
    // after the take-off.
    EXPECT_EQ(m_windows.Take(), (Told{TakenOff(State().GetInventoryItem(4)), "dynamic", "swap view", "items"}));
    EXPECT_NE(TakenOff(State().GetInventoryItem(4)).find("Arrow"), std::string::npos);

    State().PutSwapEquipSet1Item(arrows);
    m_windows.Take();
    // The ammunition is shared, so taking it off through the second set clears it too, but without
    // a chat line.
    State().TakeOffSwapSet2Item(arrows);
    EXPECT_EQ(State().GetSwapAmmoIndex(), 0);
    EXPECT_EQ(m_windows.Take(), (Told{"dynamic", "swap view", "items"}));

    // With the inventory empty, the index leads to no record: the ammunition is still taken off,
    // but no chat line can be built.
    State().ClearInventory();
    State().PutSwapEquipSet1Item(arrows);
    m_windows.Take();
    State().TakeOffSwapSet1Item(arrows);
    EXPECT_EQ(m_windows.Take(), (Told{"dynamic", "swap view", "items"})) << "nothing to name";
}

TEST_F(SwapSetsTest, TheSwapAmmunitionIconIsAddedOnceAndRemovedInTheGameMode) {
    RecordingLinks links;
    testsupport::RunInFakeMode(MODE_GAME, [&](testsupport::FakeMode&) {
        // The effect link is called for each of the three changes, but the icon list holds one
        // entry after the second call and none after index 0.
        State().SetSwapAmmoIndex(5);
        State().SetSwapAmmoIndex(5);
        EXPECT_EQ(g_statusIconList.size(), 1u);
        State().SetSwapAmmoIndex(0);
        EXPECT_TRUE(g_statusIconList.empty());
    });
    EXPECT_EQ(links.calls, std::vector<std::string>(3, "effect 44 1 0"));
    links.calls.clear();
    // Outside the game mode the index is still stored; just the icon and the effect are left out.
    State().SetSwapAmmoIndex(5);
    EXPECT_TRUE(g_statusIconList.empty()) << "no game mode";
    EXPECT_TRUE(links.calls.empty());
    EXPECT_EQ(State().GetSwapAmmoIndex(), 5);
}

TEST_F(SwapSetsTest, ACostumeItemTakenOffGoesBackToTheInventory) {
    // 0xC00 is bits 10 and 11. Costume slots do not follow the bit numbers: these two bits stand
    // for slots 8 and 9.
    SItemRecord hat = Item(11, 2301, 1, 4, 0xC00); // costume upper and middle headgear: slots 8 and 9
    State().SetCostumeEquipSlots(hat);
    EXPECT_EQ(State().CountCostumeItems(), 1) << "two slots, one item";
    m_windows.Take();
    EXPECT_TRUE(State().TakeOffCostumeItem(hat));
    EXPECT_EQ(State().GetCostumeEquipSlotItem(8), SItemRecord());
    EXPECT_EQ(State().GetCostumeEquipSlotItem(9), SItemRecord());
    // The item returns under its old index with its location cleared, so it no longer counts as
    // worn.
    const SItemRecord back = State().GetInventoryItem(11);
    EXPECT_EQ(back.count, 1);
    EXPECT_EQ(back.wearLocation, 0u);
    SItemRecord named = hat;
    named.count = 1;
    EXPECT_EQ(m_windows.Take(), (Told{TakenOff(named), "items", "dynamic", "window 50 60 0"}));

    // Location 0 matches no slot, yet the call answers true and still refreshes the windows; just
    // the chat line and the item message are left out.
    EXPECT_TRUE(State().TakeOffCostumeItem(Item(0, 0, 0, 0, 0)));
    EXPECT_EQ(m_windows.Take(), (Told{"dynamic", "window 50 60 0"})) << "a location of no slot";
    State().m_ammoIndex = 4;
    // Through the ammunition location the call clears the worn ammunition index, not a costume
    // slot.
    EXPECT_TRUE(State().TakeOffCostumeItem(Item(4, 1750, 1, 10, 0x8000)));
    EXPECT_EQ(State().m_ammoIndex, 0);
}

TEST_F(SwapSetsTest, AnItemIsFoundInTheInventoryOrWornAtItsLocation) {
    EXPECT_EQ(State().FindItemAnywhere(0, 0x301), SItemRecord());
    State().AddInventoryItem(Item(3, 501, 2), false);
    // The inventory is searched first, so the location plays no part once the index is found
    // there.
    EXPECT_EQ(State().FindItemAnywhere(3, 0x301).count, 2);

    // Indexes 21, 22 and 23 are worn at slots 0, 8 and 9, the three bits of 0x301. A search walks
    // them in that order and keeps the last item seen, so an index that is not worn, such as 99,
    // ends at 23. Callers who need an exact match must compare the index of the result.
    State().SetEquipSlots(Item(21, 2301, 1, 4, 0x1));
    State().SetEquipSlots(Item(22, 2302, 1, 4, 0x100));
    State().SetEquipSlots(Item(23, 2303, 1, 4, 0x200));
    EXPECT_EQ(State().FindItemAnywhere(22, 0x301).index, 22) << "the wanted index stops the walk";
    EXPECT_EQ(State().FindItemAnywhere(99, 0x301).index, 23) << "the item worn at the last slot";
    EXPECT_EQ(State().FindItemAnywhere(99, 0x8000), SItemRecord()) << "no ammunition";
    EXPECT_EQ(State().CountEquippedItems(), 3);

    State().SetCostumeEquipSlots(Item(31, 19500, 1, 4, 0x400));
    EXPECT_EQ(State().FindItemAnywhere(99, 0x400).index, 31) << "a costume location reads the costume set";
    EXPECT_EQ(State().FindItemAnywhere(99, 0x100).index, 22);
}

class ShortCutBar : public SwapSetsTest {
protected:
    // Runs the body in the game mode and answers the short-cut slots it was asked to save.
    std::vector<std::intptr_t> Saved(const std::function<void()>& body) {
        std::vector<std::intptr_t> slots;
        // The fake mode returns the messages sent while the body ran. Anything but a save request
        // fails the test, and the slot numbers are kept in sending order.
        for (const auto& message : testsupport::RunInFakeMode(MODE_GAME, [&](testsupport::FakeMode&) { body(); })) {
            EXPECT_EQ(message.message, MM_SAVE_SHORTCUT);
            slots.push_back(message.a);
        }
        return slots;
    }
};

TEST_F(ShortCutBar, MovingAnEntryWithinThePageClearsItsOldSlotFirst) {
    State().m_shortCutPage = 1;
    EXPECT_EQ(Saved([&] { State().SetShortCutSlot(1, 28, 10, 11); }), (std::vector<std::intptr_t>{11}));
    // The entry already sits at 11 on the same page, so that slot is emptied and saved before 14
    // is filled. Both need saving, or the stored bar would keep the entry twice.
    EXPECT_EQ(Saved([&] { State().SetShortCutSlot(1, 28, 10, 14); }), (std::vector<std::intptr_t>{11, 14}));
    EXPECT_EQ(State().m_shortCutSlots[11], SShortCutSlot());
    EXPECT_EQ(State().m_shortCutSlots[14], (SShortCutSlot{1, 28, 10}));

    // Slot 2 lies outside page 1, and the search for duplicates stays within the current page.
    State().m_shortCutSlots[2] = {1, 28, 10}; // the same entry on another page stays
    EXPECT_EQ(Saved([&] { State().SetShortCutSlot(1, 28, 10, 15); }), (std::vector<std::intptr_t>{14, 15}));
    EXPECT_EQ(State().m_shortCutSlots[2], (SShortCutSlot{1, 28, 10}));
    EXPECT_EQ(Saved([&] { State().SetShortCutSlot(0, 0, 7, 15); }), (std::vector<std::intptr_t>{15}));
    EXPECT_EQ(State().m_shortCutSlots[15], SShortCutSlot()) << "id 0 empties the slot";
    EXPECT_TRUE(Saved([&] { State().SetShortCutSlot(1, 5, 1, 36); }).empty()) << "36 is not a slot of the bar";

    // The two extra slots follow the 36 of the bar: extra 0 is slot 36 and extra 1 is slot 37.
    // They also clear each other, so moving the entry saves 37 and then 36. Extra 2 is refused.
    EXPECT_EQ(Saved([&] { State().SetExtraShortCutSlot(0, 501, 3, 1); }), (std::vector<std::intptr_t>{37}));
    EXPECT_EQ(Saved([&] { State().SetExtraShortCutSlot(0, 501, 3, 0); }), (std::vector<std::intptr_t>{37, 36}));
    EXPECT_EQ(State().m_shortCutSlots[36], (SShortCutSlot{0, 501, 3}));
    EXPECT_TRUE(Saved([&] { State().SetExtraShortCutSlot(0, 501, 3, 2); }).empty());
}

TEST_F(ShortCutBar, ANameMovesWithinThePageOnlyWithItsUseLevel) {
    State().m_shortCutPage = 0;
    State().SetShortCutSlotName("Heal", 3, 1);
    // The name matches slot 1 but the use level is 5 instead of 3, so it counts as another entry.
    // The next call matches both and moves it from slot 1 to slot 4.
    State().SetShortCutSlotName("Heal", 5, 2);
    EXPECT_EQ(State().m_shortCutSlotNames[1], "Heal") << "another use level is left in place";
    State().SetShortCutSlotName("Heal", 3, 4);
    // An emptied slot holds the word "nothing" and use level 0, so code looking for free slots
    // must compare with that word.
    EXPECT_EQ(State().m_shortCutSlotNames[1], "nothing");
    EXPECT_EQ(State().m_shortCutUseLevels[1], 0);
    EXPECT_EQ(State().m_shortCutSlotNames[4], "Heal");
    EXPECT_EQ(State().m_shortCutUseLevels[4], 3);
    State().SetShortCutSlotName("", 9, 2);
    EXPECT_EQ(State().m_shortCutSlotNames[2], "nothing");
    EXPECT_EQ(State().m_shortCutUseLevels[2], 0);
    State().SetShortCutUseLevel(7, 35);
    // 35 is the last slot of the bar; the call for 36 is out of range and must not write past it.
    State().SetShortCutUseLevel(7, 36);
    EXPECT_EQ(State().m_shortCutUseLevels[35], 7);
}

} // namespace
