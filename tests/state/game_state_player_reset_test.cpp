/*
 * Checks how the game state resets and clears its player data, and how smaller setters keep their
 * related fields in step. The tests run on a fixture built on GameStateTest: they put values
 * straight into the fields of State(), call one method and read the fields back. Messages meant
 * for windows land in a recorder, whose Take() hands over what has gathered since the last call,
 * so a test drains it before the step it wants to judge. Time comes from a replaceable millisecond
 * clock, which makes the server tick arithmetic exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "platform/win32/win_time.h"
#include "state/recording_links.h"
#include "state/recording_windows.h"
#include "support/client_env.h"
#include "support/fake_mode.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"

namespace {

using statetest::GameStateTest;

// Replaces the platform's millisecond clock for as long as the object lives. The installed lambda
// captures this, so the clock reads m_now at each call and Set takes effect at once; the
// destructor must take the lambda out again, or the clock would read a dead object.
class FixedClock {
public:
    explicit FixedClock(DWORD now) : m_now(now) {
        platform::SetMillisecondClock([this] { return m_now; });
    }
    ~FixedClock() { platform::SetMillisecondClock(nullptr); }
    void Set(DWORD now) { m_now = now; }

private:
    DWORD m_now;
};

// Records window messages next to the game state. m_windows is a member, so it still exists while
// TearDown runs.
class PlayerReset : public GameStateTest {
protected:
    void TearDown() override {
        testsupport::ClearFakeModes();
        GameStateTest::TearDown();
    }
    statetest::RecordingWindows m_windows;
};

TEST_F(PlayerReset, TheStatusResetSetsItsStartValues) {
    // These three fields get values other than the reset's, so the zeros expected below can only
    // come from the reset.
    State().m_isItemSnap = 1;
    State().m_isNoCtrl = 1;
    State().m_equipWndValue = 9;
    State().ResetPlayerState();
    // The start value is not a constant: the test accepts 1 to 1024, reads it once from the
    // maximum HP and then requires the same number in the HP, the zell and both levels.
    const std::int32_t start = State().GetMaxHp();
    EXPECT_GE(start, 1);
    EXPECT_LE(start, 1024);
    EXPECT_EQ(State().GetHp(), start);
    EXPECT_EQ(State().m_zell, start);
    EXPECT_EQ(State().m_baseLevel, start);
    EXPECT_EQ(State().m_jobLevel, start);
    EXPECT_EQ(State().GetPlayerName(), "<no name yet>") << "the windows read the name through its mask";
    EXPECT_EQ(State().m_nextExp, 999999);
    for (int cost = 32; cost <= 37; ++cost) {
        EXPECT_EQ(*State().FindParam(cost), 2) << "the cost of raising a base stat, parameter " << cost;
    }
    EXPECT_EQ(State().m_vendingSlotCount, 13);
    EXPECT_EQ(State().m_buyingStoreSlotCount, 5);
    EXPECT_EQ(State().m_isItemSnap, 0);
    EXPECT_EQ(State().m_isMonsterSnap, 1);
    EXPECT_EQ(State().m_isNoCtrl, 0);
    EXPECT_EQ(State().m_friendStateNotice, 1);
    EXPECT_EQ(State().m_equipWndValue, 0);
    EXPECT_EQ(State().m_isLowMemory, 0) << "this machine has more than 163 MB";
}

TEST_F(PlayerReset, TheListsAreEmptiedForTheLoginModeAndAMapServerMove) {
    SItemRecord item;
    item.index = 2;
    item.count = 1;
    // The same record goes into the inventory and the storage, which shows below that the two are
    // emptied by different calls: ClearGameLists takes the storage and the party,
    // ClearInventoryAndEquipment the inventory and the equipment slots.
    State().AddInventoryItem(item, false);
    State().AddStorageItem(item, false);
    State().m_partyName = "Party";
    State().m_partyFlags = 1;
    State().AddPingSample(30);
    State().m_equipSlots[3].count = 1;
    State().ClearGameLists();
    EXPECT_EQ(State().GetStorageCount(), 0);
    EXPECT_EQ(State().m_partyName, "");
    EXPECT_EQ(State().m_partyFlags, 0);
    EXPECT_EQ(State().GetInventoryCount(), 1) << "the inventory goes with the map-server move";
    State().ClearInventoryAndEquipment();
    EXPECT_EQ(State().GetInventoryCount(), 0);
    // The ping samples are looked at only after both calls, so this line does not tell which of
    // the two empties them.
    EXPECT_TRUE(State().m_pingSamples.empty());
    EXPECT_EQ(State().m_equipSlots[3].count, 0);
}

TEST_F(PlayerReset, TheServerClockFollowsTicksWithin144MsAndDropsAfterFourLateOnes) {
    FixedClock clock(100000);
    // The base is the local time minus the server tick: 100000 - 40000 = 60000.
    State().SetServerTick(40000); // base 60000, estimate u = now - base
    EXPECT_EQ(State().m_serverTickBase, 60000);
    // The sum is 100144, so the estimate is 100144 - 60000 = 40144, exactly 144 past the tick.
    // That is still within tolerance and adds no strike.
    clock.Set(100144 + 60000 - 100000 + 40000); // u = s + 144 for s = 40000
    State().AdjustServerTick(40000);
    EXPECT_EQ(State().m_serverTickBase, 60000);
    EXPECT_EQ(State().m_serverTickStrikes, 0);
    clock.Set(60000 + 40145); // u = s + 145
    // One millisecond more makes the tick late. The first three late ticks leave the base alone;
    // only the fourth in a row moves it and sets the strikes back to 0.
    for (int i = 0; i < 3; ++i) {
        State().AdjustServerTick(40000);
        EXPECT_EQ(State().m_serverTickBase, 60000);
    }
    State().AdjustServerTick(40000);
    EXPECT_EQ(State().m_serverTickBase, 60144) << "the fourth late tick moves the estimate down by 144";
    EXPECT_EQ(State().m_serverTickStrikes, 0);
    // With the base at 60144 the estimate is now 100145 - 60144 = 40001. A tick within tolerance
    // wipes the strikes gathered before it, so late ticks count only when they follow each other.
    State().m_serverTickStrikes = 2;
    State().AdjustServerTick(40000); // u = 40001: within tolerance
    EXPECT_EQ(State().m_serverTickStrikes, 0);
    State().m_serverTickStrikes = 3;
    // A tick ahead of the estimate needs no strikes: the base is set at once to now minus tick,
    // 100145 - 40002 = 60143.
    State().AdjustServerTick(40002); // u = 40001 < s: the server is ahead
    EXPECT_EQ(State().m_serverTickBase, 60000 + 40145 - 40002);
    EXPECT_EQ(State().m_serverTickStrikes, 0);
}

TEST_F(PlayerReset, TheAveragePingCoversTheLastThreeSamples) {
    State().AddPingSample(7);
    EXPECT_EQ(State().m_averagePing, 7u);
    // Five samples have come in by the end of the loop. 7 and 100 fall out, and (200 + 300 + 400)
    // / 3 gives 300.
    for (DWORD sample : {100u, 200u, 300u, 400u}) {
        State().AddPingSample(sample);
    }
    EXPECT_EQ(State().m_pingSamples, (std::vector<std::uint32_t>{200, 300, 400}));
    EXPECT_EQ(State().m_averagePing, 300u);
}

TEST_F(PlayerReset, AShortCutTextMovesWithinTheShownPageOnly) {
    // Slots 5 and 12 hold the same text on different pages. Giving it to slot 3 while the first
    // page is shown removes the copy in slot 5 only, and a slot that loses its text reads
    // "nothing".
    State().m_shortCutSlotNames[5] = "x";
    State().m_shortCutSlotNames[12] = "x";
    State().SetShortCutText("x", 3);
    EXPECT_EQ(State().m_shortCutSlotNames[5], "nothing");
    EXPECT_EQ(State().m_shortCutSlotNames[3], "x");
    EXPECT_EQ(State().m_shortCutSlotNames[12], "x") << "another page keeps its copy";
    State().SetShortCutText("", 7);
    EXPECT_EQ(State().m_shortCutSlotNames[7], "nothing");
    State().SetShortCutText("y", 36); // no such slot
    // The page searched for old copies is the one in m_shortCutPage, so with page 1 shown the copy
    // in slot 12 goes.
    State().m_shortCutPage = 1;
    State().SetShortCutText("x", 30);
    EXPECT_EQ(State().m_shortCutSlotNames[12], "nothing");
    EXPECT_EQ(State().m_shortCutSlotNames[30], "x");
}

TEST_F(PlayerReset, MonsterSnapFollowsTheSwitchOfTheInputState) {
    // The argument picks which of the two settings is copied: 1 takes the skill one, 0 the other.
    // Both are stored opposite to the argument, so copying the argument itself would fail here.
    State().m_monsterSnapOn_Skill = 0;
    State().m_monsterSnapOn_NoSkill = 1;
    State().SetMonsterSnap(1);
    EXPECT_EQ(State().m_isMonsterSnap, 0);
    State().SetMonsterSnap(0);
    EXPECT_EQ(State().m_isMonsterSnap, 1);
}

TEST_F(PlayerReset, ARisingSkillKeepsShowingItsTargetLevel) {
    struct Case {
        int level;
        int shownLevel;
        bool changeKept;
        // The stored change runs from 3 to 5. Level 4 lies between, so 5 is shown and the start
        // moves up to 4; level 5 reaches the target and level 3 equals the start, which both end
        // the change; level 2 is below the start and passes through with the change untouched.
        int before;
    } cases[] = {{4, 5, true, 4}, {5, 5, false, 0}, {3, 3, false, 0}, {2, 2, true, 3}};
    for (const Case& c : cases) {
        State().m_skillLevelChanges[28] = {3, 5};
        State().m_skillLevelMarks[28] = 1;
        SSkillRecord record;
        record.skillId = 28;
        record.level = c.level;
        State().ApplySkillLevelUpdate(record);
        EXPECT_EQ(record.level, c.shownLevel) << c.level;
        EXPECT_EQ(State().m_skillLevelChanges.count(28) != 0, c.changeKept) << c.level;
        // The entry is indexed only when it is expected to exist, because operator[] would insert
        // a missing one.
        if (c.changeKept) {
            EXPECT_EQ(State().m_skillLevelChanges[28].first, c.before) << c.level;
        } else {
            EXPECT_EQ(State().m_skillLevelMarks.count(28), 0u) << "the mark goes with the change";
        }
        State().m_skillLevelChanges.clear();
        State().m_skillLevelMarks.clear();
    }
}

TEST_F(PlayerReset, TheLevelBeforeIsReadOnceThroughTheMark) {
    State().m_skillLevelChanges[10] = {2, 4};
    State().m_skillLevelChanges[20] = {1, 3};
    std::int32_t level = -1;
    // Without a mark the output argument is left as it was, which the -1 makes visible. With a
    // mark the level is delivered and the mark drops to 0.
    State().GetLevelBeforeChange(level, 10, 10);
    EXPECT_EQ(level, -1) << "no mark yet";
    State().m_skillLevelMarks[10] = 1;
    State().GetLevelBeforeChange(level, 10, 10);
    EXPECT_EQ(level, 2);
    EXPECT_EQ(State().m_skillLevelMarks[10], 0);
    // With two different ids the level comes from the change of the second one, here 20, although
    // neither 5 nor 20 carries a mark.
    State().GetLevelBeforeChange(level, 5, 20);
    EXPECT_EQ(level, 1);
    State().ClearFirstLevelBefore();
    EXPECT_EQ(State().m_skillLevelChanges[10].first, 0);
    EXPECT_EQ(State().m_skillLevelChanges[20].first, 1);
}

TEST_F(PlayerReset, AFriendsOnlineStateIsAnnouncedWhenTheNoticeIsOn) {
    testsupport::ClientEnv env;
    std::string table;
    // The table needs 1043 lines so that entries 1041 and 1042, counted from 0, exist; they are
    // the texts for going and coming. It must be written before LoadMsgStringTable reads it.
    for (int i = 0; i < 1043; ++i) {
        table += i == 1041 ? "%s left#\r\n" : i == 1042 ? "%s is here#\r\n" : "-#\r\n";
    }
    env.WriteData("msgStringTable.txt", table);
    LoadMsgStringTable();
    SPartyMemberRecord friendRecord;
    friendRecord.accountId = 5;
    friendRecord.charId = 6;
    friendRecord.name = "Pal";
    State().AddFriend(friendRecord);
    // Drops whatever adding the friend has recorded, so the later comparison sees the announcement
    // alone.
    m_windows.Take();
    EXPECT_EQ(State().SetFriendOnlineState(5, 7, 1), 0) << "the character id must match too";
    EXPECT_EQ(State().SetFriendOnlineState(5, 6, 1), 1);
    EXPECT_EQ(State().GetFriendAt(0).state, 1);
    EXPECT_EQ(m_windows.Take(), (std::vector<std::string>{"chat Pal is here 16776960 0"}));
    // Switching the notice off silences the chat line only: the friend is still found and the call
    // still returns 1.
    State().m_friendStateNotice = 0;
    EXPECT_EQ(State().SetFriendOnlineState(5, 6, 0), 1);
    EXPECT_TRUE(m_windows.Take().empty());
}

TEST_F(PlayerReset, RefreshesAndSettersTellTheirWindows) {
    State().SetMyTradeZell(500);
    State().SetEquipWndValue(3);
    State().RefreshCartWnd();
    // The whole list is compared, so each call must send exactly one message, in the order of the
    // calls.
    const std::vector<std::string> expected = {
        "window " + std::to_string(WID_EXCHANGEWND) + " " + std::to_string(UIM_REFRESHITEMS) + " 0",
        "window " + std::to_string(WID_EQUIPWND) + " " + std::to_string(UIM_UPDATE) + " 0",
        "window " + std::to_string(WID_MERCHANTITEMWND) + " " + std::to_string(UIM_REFRESHITEMS) + " 0"};
    EXPECT_EQ(m_windows.Take(), expected);
    EXPECT_EQ(State().m_myTradeZell, 500);
    EXPECT_EQ(State().m_equipWndValue, 3);
}

TEST_F(PlayerReset, VendingEntriesAndMercenaryCommandsChangeInPlace) {
    SItemRecord item;
    item.index = 4;
    item.count = 3;
    State().m_myVendingList.push_back(item);
    State().SetMyVendingItemCount(0, 2);
    State().SetMyVendingItemPrice(0, 900);
    // The list has one entry, so position 1 is ignored. Setting a price at a valid position writes
    // both price and salePrice.
    State().SetMyVendingItemPrice(1, 5); // no such position
    EXPECT_EQ(State().GetMyVendingItemAt(0).count, 2);
    EXPECT_EQ(State().GetMyVendingItemAt(0).price, 900);
    EXPECT_EQ(State().GetMyVendingItemAt(0).salePrice, 900);
    State().m_mercCommand.moveFlag = 1;
    State().m_onMerUserAI = 1;
    State().ClearMercenaryCommand();
    EXPECT_EQ(State().m_mercCommand.moveFlag, 0);
    EXPECT_EQ(State().m_onMerUserAI, 1);
}

} // namespace
