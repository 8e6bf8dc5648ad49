// The player's achievement states, owned and new titles, followed achievements with their
// display lines, and quest flags.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "gamedata/achievement_mgr.h"
#include "locale/msg_str.h"
#include "platform/io/byte_writer.h"
#include "state/recording_links.h"
#include "state/recording_windows.h"
#include "support/client_env.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"

namespace {

using statetest::RecordingWindows;
using statetest::ScriptedGameStateTest;
using statetest::Told;

// Fills a record from plain ints so that tests stay short. Counters past the tenth are dropped,
// because the record holds ten objectives; with fewer, the remaining objectives keep the record's
// default. Both flags are narrowed to one byte.
SAchievementRecord Record(int id, int completed, int time, int reward, std::vector<int> counters = {}) {
    SAchievementRecord record;
    record.id = id;
    record.completed = static_cast<std::uint8_t>(completed);
    record.completionTime = time;
    record.rewardTaken = static_cast<std::uint8_t>(reward);
    for (std::size_t i = 0; i < counters.size() && i < 10; ++i) {
        record.objectives[i] = counters[i];
    }
    return record;
}

// Gives each test an achievement manager of its own, filled through Define, and a recorder of what
// the game state tells the windows. Take hands over the messages gathered since the previous Take,
// so a test that checks messages has to collect them step by step.
class Achievements : public ScriptedGameStateTest {
protected:
    // The manager is a singleton and would outlive a test, so an instance left over from earlier
    // is dropped before the new one is made. A failed assertion here keeps the test body from
    // running, so the tests can use Mgr() without checking it.
    void SetUp() override {
        ScriptedGameStateTest::SetUp();
        CAchievementMgr::DestroyInstance();
        CAchievementMgr::CreateInstance(); // no data file: an empty manager
        ASSERT_NE(Mgr(), nullptr);
    }
    // Undoes SetUp in reverse: the manager goes first, the base fixture last.
    void TearDown() override {
        CAchievementMgr::DestroyInstance();
        ScriptedGameStateTest::TearDown();
    }

    CAchievementMgr* Mgr() { return CAchievementMgr::GetInstance(); }

    // An achievement of the display kind with objectives of the texts and goals.
    void Define(int id, int uiType, const std::vector<std::pair<std::string, int>>& objectives) {
        // The name becomes "Ach" plus the id, so achievement 1 is followed under the name "Ach1".
        Mgr()->InsertAchieveInfo(id, "Ach" + std::to_string(id), "", "", 10);
        // Kind 0 shows plain check lines and kind 1 adds a counter such as (3/10); kind 2 produces
        // no lines.
        Mgr()->InsertAchieveUIType(id, uiType, "icon");
        for (const auto& [text, goal] : objectives) {
            // Insertion order matters: the first objective is measured against counter 0 of the
            // state, the second against counter 1, and so on.
            Mgr()->InsertAchieveResource(id, text, goal, -1);
        }
    }

    // Flattens the display lines of one followed achievement into strings that compare easily,
    // ending in " +" for a reached objective and " -" for an open one. An achievement that is not
    // followed yields an empty list.
    std::vector<std::string> Lines(int id) {
        std::vector<std::string> lines;
        for (const STrackedAchievement& tracked : State().m_trackedAchievements) {
            if (tracked.id == id) {
                for (const auto& [text, done] : tracked.lines) {
                    lines.push_back(text + (done != 0 ? " +" : " -"));
                }
            }
        }
        return lines;
    }

    // Members are constructed before SetUp runs and destroyed after TearDown, so the environment
    // and the recorder cover both.
    testsupport::ClientEnv m_env;
    RecordingWindows m_windows;
};

TEST_F(Achievements, PacketRecordsAreReadFieldByField) {
    CByteWriter writer;
    writer.U32(77);
    writer.U8(1);
    for (int i = 0; i < 10; ++i) {
        // Multiples of three make each counter distinct, so a shifted or swapped field would show:
        // the last one, index 9, must read 27.
        writer.I32(i * 3);
    }
    writer.I32(1500000000);
    writer.U8(1);
    // The layout adds up to 4 + 1 + 10 * 4 + 4 + 1 = 50 bytes, with no padding between the fields.
    ASSERT_EQ(writer.Data().size(), SAchievementRecord::kSize);
    SAchievementRecord record;
    ASSERT_TRUE(CGameState::ReadAchievementRecord(writer.Data().data(), writer.Data().size(), record));
    EXPECT_EQ(record.id, 77);
    EXPECT_EQ(record.completed, 1);
    EXPECT_EQ(record.objectives[9], 27);
    EXPECT_EQ(record.completionTime, 1500000000);
    EXPECT_EQ(record.rewardTaken, 1);
    SAchievementRecord untouched;
    untouched.id = 5;
    // With 49 bytes, one short of a record, the read is refused and the caller's record keeps its
    // old content.
    EXPECT_FALSE(CGameState::ReadAchievementRecord(writer.Data().data(), 49, untouched));
    EXPECT_EQ(untouched.id, 5);
}

TEST_F(Achievements, StatesAreStoredWithTheirLocalDateAndUpdatesKeepThePresentByte) {
    std::uint16_t year = 0, month = 0, day = 0;
    CGameState::TimeToDate(-50, year, month, day);
    std::uint16_t zeroYear = 0, zeroMonth = 0, zeroDay = 0;
    CGameState::TimeToDate(0, zeroYear, zeroMonth, zeroDay);
    EXPECT_EQ(year, zeroYear) << "a negative time counts as 0";
    EXPECT_EQ(day, zeroDay);
    // The date is local, so a time zone west of UTC still has 31 December 1969 at time 0.
    EXPECT_TRUE(zeroYear == 1970 || (zeroYear == 1969 && zeroMonth == 12 && zeroDay == 31));

    const int time = 1500000000;
    std::time_t seconds = time;
    std::tm local{};
    // The expected date comes from the same local conversion, which lets the test pass in whatever
    // time zone it runs.
    localtime_r(&seconds, &local);
    State().SetAchievementState(Record(5, 1, time, 0, {4, 2}));
    SAchievementState state = State().GetIdRecord(5);
    EXPECT_EQ(state.present, 1);
    EXPECT_EQ(state.objectives[1], 2);
    EXPECT_EQ(state.year, local.tm_year + 1900);
    EXPECT_EQ(state.month, local.tm_mon + 1);
    EXPECT_EQ(state.day, local.tm_mday);

    // A new state gets 1 here, so 9 serves as a mark that shows whether the update overwrites the
    // byte.
    State().m_achievements[5].present = 9;
    // Only one counter is given, so objective 1 must fall from 2 to 0: an update replaces the
    // whole set of counters and does not merge them.
    State().SetAchievementState(Record(5, 0, 0, 1, {7}));
    state = State().GetIdRecord(5);
    EXPECT_EQ(state.present, 9);
    EXPECT_EQ(state.completed, 0);
    EXPECT_EQ(state.objectives[0], 7);
    EXPECT_EQ(state.objectives[1], 0);
    EXPECT_EQ(state.rewardTaken, 1);

    SAchievementState& added = State().GetOrAddAchievementState(6);
    // This returns a reference into the stored states, so a write through it is seen by the next
    // call. GetIdRecord returns a copy, and an id without a state comes back with present 0.
    EXPECT_EQ(added.present, 1);
    added.objectives[0] = 3;
    EXPECT_EQ(State().GetOrAddAchievementState(6).objectives[0], 3) << "the same state again";
    EXPECT_EQ(State().GetIdRecord(8).present, 0) << "a copy of nothing inserts nothing";
    EXPECT_EQ(State().m_achievements.count(8), 0u);
}

TEST_F(Achievements, TheTwoLatestCompletionsAreFoundAndTiesKeepTheFirst) {
    // Both outputs start at -7, which is no id used here, so an output that was never written can
    // be told apart.
    int second = -7;
    int latest = -7;
    State().GetRecentAchievements(second, latest);
    EXPECT_EQ(second, -7);
    EXPECT_EQ(latest, -7);

    // Open achievements carry a time of 0 and are no completions.
    State().SetAchievementState(Record(7, 0, 0, 0));
    State().SetAchievementState(Record(8, 0, 0, 0));
    State().GetRecentAchievements(second, latest);
    EXPECT_EQ(second, -7);
    EXPECT_EQ(latest, -7);

    State().SetAchievementState(Record(1, 1, 100, 0));
    State().GetRecentAchievements(second, latest);
    EXPECT_EQ(latest, 1);
    EXPECT_EQ(second, -7) << "one completion leaves the second output alone";

    // Achievements 2 and 3 tie at 300, while 4 has 200 and 1 has 100. The tie fills both places, 2
    // as latest and 3 as second, and 4 reaches neither.
    State().SetAchievementState(Record(2, 1, 300, 0));
    State().SetAchievementState(Record(3, 1, 300, 0));
    State().SetAchievementState(Record(4, 1, 200, 0));
    State().GetRecentAchievements(second, latest);
    EXPECT_EQ(latest, 2) << "an equal time does not displace the best";
    EXPECT_EQ(second, 3);
}

TEST_F(Achievements, OwnedTitlesAreSortedByTextAndTheEquipmentWindowIsTold) {
    // By text the order is A, AB, B, thus titles 12, 11, 10. They are added as 10, 11, 12, so
    // merely appending them would fail the test.
    UseScript("titles = { [10] = 'B', [11] = 'AB', [12] = 'A' }\n"
              "function GetTitleString(id) return titles[id] end\n");
    for (int id = 1; id <= 3; ++id) {
        Define(id, 0, {});
    }
    Mgr()->InsertAchieveRewardTitle(1, 10);
    Mgr()->InsertAchieveRewardTitle(2, 11);
    Mgr()->InsertAchieveRewardTitle(3, 12);
    // The argument is an achievement id, but the result is the id of its reward title, or -1 when
    // nothing was added.
    EXPECT_EQ(State().AddOwnedTitle(1), 10);
    EXPECT_EQ(State().AddOwnedTitle(2), 11);
    EXPECT_EQ(State().AddOwnedTitle(3), 12);
    EXPECT_EQ(State().m_ownedTitles, (std::vector<std::int32_t>{12, 11, 10}));
    // Parentheses make three copies of the same message, one for each title added.
    EXPECT_EQ(m_windows.Take(), Told(3, "window 10 60 0"));
    EXPECT_TRUE(State().TitleLess(12, 11));
    EXPECT_FALSE(State().TitleLess(10, 11));

    EXPECT_EQ(State().AddOwnedTitle(1), -1) << "owned already";
    EXPECT_EQ(State().AddOwnedTitle(99), -1) << "no such achievement";
    EXPECT_TRUE(m_windows.Take().empty());

    State().AddNewTitle(11);
    State().AddNewTitle(10);
    // Adding 11 again leaves the list as it is, so a new title is listed once.
    State().AddNewTitle(11);
    EXPECT_EQ(State().m_newTitles, (std::vector<std::int32_t>{11, 10}));
}

TEST_F(Achievements, AtMostThreeAchievementsAreFollowed) {
    for (int id = 1; id <= 4; ++id) {
        Define(id, 0, {{"Do it", 1}});
    }
    EXPECT_TRUE(State().ToggleTrackedAchievement(1));
    EXPECT_TRUE(State().ToggleTrackedAchievement(2));
    EXPECT_TRUE(State().ToggleTrackedAchievement(3));
    EXPECT_EQ(State().GetIdRecord(1).present, 1) << "following makes a state";
    EXPECT_FALSE(State().ToggleTrackedAchievement(4));
    const Told told = m_windows.Take();
    // Only the refused fourth request produced a message; the three accepted ones told the windows
    // nothing.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], std::string("chat ") + MsgStr(2680) + " " + std::to_string(0x64FFFF) + " 0");
    EXPECT_TRUE(State().ToggleTrackedAchievement(2)) << "untracking always works";
    EXPECT_FALSE(State().IsTrackedAchievement(2));
    // Dropping 2 freed a place, so achievement 4, refused before, now fits and the count is back
    // at three.
    EXPECT_TRUE(State().ToggleTrackedAchievement(4));
    EXPECT_EQ(State().m_trackedAchievements.size(), 3u);
}

TEST_F(Achievements, CheckLinesAreCutAtFortyBytes) {
    const std::string forty(40, 'a');
    const std::string fortyOne(41, 'b');
    Define(1, 0, {{forty, 1}, {fortyOne, 1}});
    // Counter 0 is below its goal of 1 and stays open. Counter 2 exceeds its goal and still counts
    // as done.
    State().SetAchievementState(Record(1, 0, 0, 0, {0, 2}));
    ASSERT_TRUE(State().ToggleTrackedAchievement(1));
    // The limit applies to the objective text alone: 40 bytes stay whole, 41 are cut to 40 and get
    // "...". The leading "- " is not counted.
    EXPECT_EQ(Lines(1), (std::vector<std::string>{"- " + forty + " -", "- " + std::string(40, 'b') + "... +"}));
    EXPECT_EQ(State().m_trackedAchievements[0].name, "Ach1");
}

TEST_F(Achievements, CounterLinesKeepTextAndCounterWithinFortyBytes) {
    // The counter "(3/10)" takes 6 bytes, leaving 34 for the text. The 34 bytes of x fit exactly,
    // while the 35 of y are cut to 34 and the space before the counter gives way to "...".
    Define(1, 1, {{std::string(34, 'x'), 10}, {std::string(35, 'y'), 10}, {"short", 3}});
    State().SetAchievementState(Record(1, 0, 0, 0, {3, 3, 3}));
    ASSERT_TRUE(State().ToggleTrackedAchievement(1));
    EXPECT_EQ(Lines(1), (std::vector<std::string>{"- " + std::string(34, 'x') + " (3/10) -",
                                                  "- " + std::string(34, 'y') + "...(3/10) -", "- short (3/3) +"}));
}

TEST_F(Achievements, CutsNeverSplitADoubleByteCharacter) {
    // The code page decides which bytes start a two-byte character, so it has to be set before the
    // lines are built.
    g_clientInfo.CodePage = 949;
    // 39 single bytes and then a two-byte character across the 40-byte mark.
    const std::string text = std::string(39, 'k') + "\xB0\xA1" + "tail";
    Define(1, 0, {{text, 1}});
    ASSERT_TRUE(State().ToggleTrackedAchievement(1));
    // A cut at 40 would keep the first half of the character, so it moves back to 39.
    EXPECT_EQ(Lines(1), (std::vector<std::string>{"- " + std::string(39, 'k') + "... -"}));
}

TEST_F(Achievements, UpdatesRebuildTheLinesOfFollowedAchievementsOnly) {
    Define(1, 1, {{"Hunt", 5}, {"Gather", 2}});
    Define(2, 0, {{"Talk", 1}});
    ASSERT_TRUE(State().ToggleTrackedAchievement(1));
    // The new counters are stored first, because the refresh builds the lines from the stored
    // state.
    State().SetAchievementState(Record(1, 1, 100, 0, {5, 1}));
    State().RefreshTrackedAchievement(1);
    EXPECT_EQ(Lines(1), (std::vector<std::string>{"- Hunt (5/5) +", "- Gather (1/2) -"}));
    EXPECT_EQ(State().m_trackedAchievements[0].completed, 1);

    // A copy, not a reference, so that it still holds the old lines after the refresh.
    const auto before = State().m_trackedAchievements;
    State().SetAchievementState(Record(2, 1, 100, 0, {1}));
    State().RefreshTrackedAchievement(2);
    ASSERT_EQ(State().m_trackedAchievements.size(), 1u) << "not followed: nothing changes";
    EXPECT_EQ(State().m_trackedAchievements[0].lines, before[0].lines);

    // Objectives whose display kind has no lines keep the old ones.
    Mgr()->InsertAchieveUIType(1, 2, "icon");
    // Rebuilt lines would now read (0/5) and (0/2), so the unchanged text proves that the old ones
    // were kept.
    State().SetAchievementState(Record(1, 1, 100, 0, {0, 0}));
    State().RefreshTrackedAchievement(1);
    EXPECT_EQ(Lines(1), (std::vector<std::string>{"- Hunt (5/5) +", "- Gather (1/2) -"}));
}

TEST_F(Achievements, QuestFlagsAreSetOrAppendedAndOnlyANewQuestRedrawsTheQuestWindow) {
    EXPECT_TRUE(State().SetIdValue(SQuestActive{7, 1}));
    EXPECT_EQ(m_windows.Take(), Told{"invalidate " + std::to_string(WID_QUESTWND)});
    // The quest is already listed, so its flag changes in place, the result is false and no window
    // is redrawn.
    EXPECT_FALSE(State().SetIdValue(SQuestActive{7, 0}));
    EXPECT_TRUE(m_windows.Take().empty());
    ASSERT_EQ(State().m_questList.size(), 1u) << "the flags live in the quest list the windows read";
    EXPECT_EQ(State().m_questList.front().questId, 7);
    EXPECT_EQ(State().m_questList.front().active, 0);
}

// The detail refresh reaches one window. The other sends the quest window its message, then asks
// for the new quest window and finally redraws the quest display, in that order.
TEST_F(Achievements, QuestRefreshesReachTheQuestWindows) {
    State().RefreshQuestDetailWnd();
    EXPECT_EQ(m_windows.Take(), Told{"window " + std::to_string(WID_QUESTDETAILWND) + " 23 0"});
    State().RefreshQuestWnds();
    EXPECT_EQ(m_windows.Take(), (Told{"window " + std::to_string(WID_QUESTWND) + " 23 0", "new quest window",
                                      "invalidate " + std::to_string(WID_QUESTDISPLAY)}));
}

} // namespace
