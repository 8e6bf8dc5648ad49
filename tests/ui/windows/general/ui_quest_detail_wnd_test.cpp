// The quest detail window: targets and their drop-down, the time line, refreshes, the
// wrapped name and the server's target names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gamedata/item_text_tables.h"
#include "state/game_state.h"
#include "state/quest_hunt_slots.h"
#include "ui/controls/ui_static_text.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/general/ui_quest_detail_wnd.h"

namespace {

// Builds an entry that tests can tell apart by its numbers: target k gets id 1000 + k and count 10
// * (k + 1), so three targets carry 10, 20 and 30. The slots are indexed without a bound, so a
// caller must pass no more names than the entry has slots.
SQuestHuntEntry Quest(int id, const std::vector<std::string>& targets) {
    SQuestHuntEntry quest;
    quest.questId = id;
    quest.year = 2026;
    quest.month = 3;
    quest.day = 14;
    quest.hour = 9;
    quest.minute = 5;
    quest.huntCount = static_cast<std::uint8_t>(targets.size());
    for (std::size_t k = 0; k < targets.size(); ++k) {
        // Copying one byte less than the field keeps room for a terminator. A shorter name has the
        // rest of the copied range filled with zeros by strncpy.
        std::strncpy(quest.slots[k].monsterName, targets[k].c_str(), sizeof(quest.slots[k].monsterName) - 1);
        quest.slots[k].monsterId = 1000 + static_cast<std::uint32_t>(k);
        quest.slots[k].count = static_cast<std::int16_t>(10 * (k + 1));
    }
    return quest;
}

class QuestDetailWndTest : public windowtest::WindowMgrTest {
protected:
    // The display table is global, so an entry left in it would reach the tests that run later.
    void TearDown() override {
        g_questDisplayTable.clear();
        WindowMgrTest::TearDown();
    }

    // The show message carries only the quest's id, so a test puts the entry into m_questList
    // before calling this. A failed cast comes back as null, which is why callers assert on the
    // result first.
    static UIQuestDetailWnd* Show(int questId) {
        auto* window = dynamic_cast<UIQuestDetailWnd*>(g_windowMgr.MakeWindow(WID_QUESTDETAILWND));
        if (window != nullptr) {
            window->SendMsg(nullptr, UIQuestDetailWnd::UIM_SHOWDETAIL, questId, 0, 0, 0);
        }
        return window;
    }
};

TEST_F(QuestDetailWndTest, TheTargetsFillTheLabelAndTheDropDownSizesToThem) {
    struct Case {
        std::vector<std::string> targets;
        const char* label;
        int listHeight;
    };
    // Each row of the list is 16 pixels high: two targets give 32, three give 48, and a quest
    // without targets still opens a list, of height 0.
    const Case cases[] = {
        {{}, "", 0},
        {{"Puffball", "Hopper"}, "Puffball", 32},
        {{"Puffball", "Hopper", "Larva"}, "Puffball", 48},
    };
    for (const Case& c : cases) {
        // Every round reuses id 7001, so the earlier entry must go or two quests would share the
        // id.
        g_gameState.m_questList.clear();
        g_gameState.m_questList.push_back(Quest(7001, c.targets));
        UIQuestDetailWnd* window = Show(7001);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetTargetCount(), static_cast<int>(c.targets.size()));
        EXPECT_EQ(window->GetTargetNames(), c.targets);
        EXPECT_STREQ(window->GetTargetLabel()->GetText(), c.label);
        // Sends the command straight to the window in place of a mouse click on the drop-down
        // button.
        window->SendMsg(nullptr, UIM_COMMAND, UIQuestDetailWnd::CMD_TARGET_LIST, 0, 0, 0);
        UIWindow* list = g_windowMgr.GetWindow(WID_COMBOBOXWND);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetWidth(), 140);
        EXPECT_EQ(list->GetHeight(), c.listHeight) << c.targets.size() << " targets";
        g_windowMgr.DeleteWindow(WID_COMBOBOXWND);
        g_windowMgr.DeleteWindow(WID_QUESTDETAILWND);
        // Gives the manager a turn after the two deletions, before the next round makes windows
        // under the same ids.
        g_windowMgr.OnProcess();
    }
}

TEST_F(QuestDetailWndTest, AChoiceInTheDropDownShowsThatTargetsCount) {
    g_gameState.m_questList.push_back(Quest(7002, {"Puffball", "Hopper", "Larva"}));
    UIQuestDetailWnd* window = Show(7002);
    ASSERT_NE(window, nullptr);
    // Moving the window away from its first place shows that the list's position follows it: x is
    // 100 + 20 + 1 = 121 and y is 50 + 340 = 390.
    window->Move(100, 50);
    window->SendMsg(nullptr, UIM_COMMAND, UIQuestDetailWnd::CMD_TARGET_LIST, 0, 0, 0);
    UIWindow* list = g_windowMgr.GetWindow(WID_COMBOBOXWND);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetX(), 100 + 20 + 1);
    EXPECT_EQ(list->GetY(), 50 + 340);
    // Picking a row and confirming it are two messages. After the second the window has taken over
    // row 2, whose count is 10 * (2 + 1) = 30.
    list->SendMsg(nullptr, UIM_SETSELECTION, 2, 0, 0, 0);
    list->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
    EXPECT_EQ(window->GetChosenTarget(), 2);
    EXPECT_STREQ(window->GetTargetLabel()->GetText(), "Larva");
    EXPECT_EQ(window->CountText(), "30") << "the chosen target's count";
    // A row the window does not hold changes nothing.
    window->SendMsg(nullptr, UIM_COMBO_SELCHANGE, 5, 0, 0, 0);
    // The valid rows are 0 to 2, so 5 tries the upper bound and -1 the lower one.
    window->SendMsg(nullptr, UIM_COMBO_SELCHANGE, -1, 0, 0, 0);
    EXPECT_EQ(window->GetChosenTarget(), 2);
    EXPECT_STREQ(window->GetTargetLabel()->GetText(), "Larva");

    // Another quest shows its first target's name and count, not the old choice.
    g_gameState.m_questList.push_back(Quest(7007, {"Drops"}));
    // The same window is reused while row 2 is chosen. The new quest has one target, so a choice
    // that was kept would point past its end.
    window->SendMsg(nullptr, UIQuestDetailWnd::UIM_SHOWDETAIL, 7007, 0, 0, 0);
    EXPECT_EQ(window->GetChosenTarget(), 0);
    EXPECT_STREQ(window->GetTargetLabel()->GetText(), "Drops");
}

TEST_F(QuestDetailWndTest, TheTimeLineShowsOnlyWithAnHourOrMinute) {
    struct Case {
        int hour, minute;
        std::string line;
    };
    // Only hour and minute both at zero empty the line; one of them is enough to show it. Both are
    // padded with a space to two places, so 9 and 5 read " 9: 5", while month and day are not
    // padded.
    const Case cases[] = {{0, 0, ""}, {9, 5, "3/14  9: 5"}, {0, 30, "3/14  0:30"}, {23, 0, "3/14 23: 0"}};
    for (const Case& c : cases) {
        g_gameState.m_questList.clear();
        SQuestHuntEntry quest = Quest(7003, {"Puffball"});
        quest.hour = static_cast<std::uint16_t>(c.hour);
        quest.minute = static_cast<std::uint16_t>(c.minute);
        g_gameState.m_questList.push_back(quest);
        UIQuestDetailWnd* window = Show(7003);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->TimeText(), c.line) << c.hour << ":" << c.minute;
    }
}

TEST_F(QuestDetailWndTest, ARefreshCopiesCountsOfAListedQuestAndLeavesAGoneOneAlone) {
    g_gameState.m_questList.push_back(Quest(7004, {"Puffball", "Hopper"}));
    UIQuestDetailWnd* window = Show(7004);
    ASSERT_NE(window, nullptr);
    g_gameState.m_questList.front().slots[1].count = 44;
    // The name changes along with the count, so the checks below can tell that a refresh takes
    // over the one and not the other.
    std::strcpy(g_gameState.m_questList.front().slots[1].monsterName, "Renamed");
    g_gameState.RefreshQuestDetailWnd();
    // CountText follows the chosen target, so row 1 must be selected before its new 44, instead of
    // the 20 it began with, can be read.
    window->SendMsg(nullptr, UIM_COMBO_SELCHANGE, 1, 0, 0, 0);
    EXPECT_EQ(window->CountText(), "44");
    EXPECT_EQ(window->GetTargetNames()[1], "Hopper") << "names stay as they were";

    // The entry keeps its position but gets a new count and then another id. A refresh that went
    // by position instead of quest id would show 50 here.
    g_gameState.m_questList.front().slots[1].count = 50;
    g_gameState.m_questList.front().questId = 9999;
    g_gameState.RefreshQuestDetailWnd();
    EXPECT_EQ(window->CountText(), "44");
    EXPECT_EQ(window->GetTargetCount(), 2);
    // The 9 is the hour that Quest set, so the time also survives the refresh.
    EXPECT_EQ(window->GetTimeField(4), 9);
}

TEST_F(QuestDetailWndTest, TheNameWrapsAtTwoHundredPixelsAndTheTextsFillTheViewers) {
    QUEST_DISPLAY entry;
    entry.title = "^ff0000The long road^000000 to the old lighthouse by the sea and back again before dark";
    entry.description = "Walk to the lighthouse.";
    entry.summary = "Come back.";
    g_questDisplayTable[7005] = entry;
    g_gameState.m_questList.push_back(Quest(7005, {"Puffball"}));
    UIQuestDetailWnd* window = Show(7005);
    ASSERT_NE(window, nullptr);
    const std::vector<std::string> lines = window->NameLines();
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    for (const std::string& line : lines) {
        // The width is measured with the colour codes still in the line, by the function that
        // knows them, at font size 12.
        EXPECT_LE(UIWindow::GetColorTextWidth(line.c_str(), 0, 0, 12), 200) << line;
        joined += UIWindow::StripColorCodes(line);
    }
    std::string plain = UIWindow::StripColorCodes(*entry.title);
    // Spaces are dropped from both strings so that the result does not depend on what a line break
    // does with its space. What must match is every other character, in order.
    plain.erase(std::remove(plain.begin(), plain.end(), ' '), plain.end());
    joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
    EXPECT_EQ(joined, plain);
    EXPECT_EQ(window->GetDescriptionViewer()->GetRows(), std::vector<std::string>{"Walk to the lighthouse."});
    EXPECT_EQ(window->GetSummaryViewer()->GetRows(), std::vector<std::string>{"Come back."});
    // This asks only that something is drawn, not what it looks like.
    window->UpdateSurface(1);
    EXPECT_GT(CountDrawn(*window), 0);
}

TEST_F(QuestDetailWndTest, ATargetNameWithoutATerminatorIsCutAtItsField) {
    SQuestHuntEntry quest = Quest(7006, {"x"});
    // Filling the whole field leaves no zero byte in it, so a reader looking for a terminator
    // would run on into the next member.
    std::memset(quest.slots[0].monsterName, 'M', sizeof(quest.slots[0].monsterName));
    // Non-zero bytes here would turn up after the M's if the name were read past its field.
    quest.slots[0].condFlags = 0x41414141; // what follows the field in memory
    g_gameState.m_questList.push_back(quest);
    UIQuestDetailWnd* window = Show(7006);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetTargetNames().size(), 1u);
    EXPECT_EQ(window->GetTargetNames()[0], std::string(51, 'M'));
}

} // namespace
