// The quest information page: which quest it shows and when, the objective lines for
// script quests and for quests only the display table names, the time line, the NPC
// views and the route guide an NPC click starts.
#include <gtest/gtest.h>

#include "gamedata/quest_mgr.h"
#include "state/game_state.h"
#include "support/child_windows.h"
#include "support/navi_tables.h"
#include "ui/controls/ui_static_text.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/windows/social/quest_window_fixture.h"
#include "ui/windows/social/ui_new_quest_wnd.h"
#include "ui/windows/social/ui_quest_info_wnd.h"

namespace {

// Checks the information page inside the quest window. ShowQuestInfo picks a quest by id, and the
// page fills its title, description, time line, rewards and NPC views from the scripts or, failing
// that, from the display table. The player's own record adds the progress counts. Asking for the
// quest already shown does nothing, so changed counts appear after a refresh message.
class QuestInfoTest : public questtest::QuestWindowTest {
protected:
    void SetUp() override {
        QuestWindowTest::SetUp();
        LoadMessages({{2191, "Goals"}, {2192, "Notes"}, {2193, "Reward"}, {2194, "Limit"}, {2195, "Ends"}});
        m_window = Open();
        ASSERT_NE(m_window, nullptr);
        m_info = m_window->GetInfoPage();
    }
    std::string Title() const { return m_info->GetTitleLabel()->GetText(); }
    std::string Time() const { return m_info->GetTimeLabel()->GetText(); }

    UINewQuestWnd* m_window = nullptr;
    UIQuestInfoWnd* m_info = nullptr;
};

TEST_F(QuestInfoTest, NothingShownBeforeAQuestAndAnUnknownQuestChangesNothing) {
    // A refresh with no current quest must leave the page hidden, since there is nothing to
    // rebuild.
    m_info->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
    EXPECT_FALSE(m_info->IsShown());
    m_window->ShowQuestInfo(206);
    EXPECT_EQ(Title(), "QUEST : Light the lamp");
    m_window->ShowQuestInfo(777);
    EXPECT_EQ(m_info->GetCurrentQuest(), 206) << "neither the scripts nor the table know 777";
    EXPECT_EQ(Title(), "QUEST : Light the lamp");
}

TEST_F(QuestInfoTest, AScriptQuestShowsCountsOnceThePlayerHasItAndARefreshRebuildsThem) {
    m_window->ShowQuestInfo(201);
    EXPECT_EQ(m_info->GetDescription(), "The rope is torn. \n[Goals] \nFind rope \nTie knots \n"
                                        " \n[Notes] \nAsk at the dock.");
    // The record is added while quest 201 is already on the page. Until now its objectives had no
    // counts, as the player did not have the quest.
    SQuestHuntEntry& quest = AddQuest(201, 1);
    AddHunt(quest, "Crab", 1001, 2, 5);
    AddHunt(quest, "Eel", 1002, 0, 3);
    m_window->ShowQuestInfo(201);
    EXPECT_EQ(m_info->GetDescription().find("(2)"), std::string::npos) << "the same quest again: nothing";
    m_info->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
    // Script objectives show the current count alone, so 2 of 5 reads (2); objectives of a table
    // quest show both numbers.
    EXPECT_EQ(m_info->GetDescription(), "The rope is torn. \n[Goals] \nFind rope(2) \nTie knots(0) \n"
                                        " \n[Notes] \nAsk at the dock.");
    EXPECT_GT(m_info->GetRewardViewer()->GetTextLength(), 0);
}

TEST_F(QuestInfoTest, ATableOnlyQuestListsMobAndConditionObjectivesWithBothCounts) {
    SQuestHuntEntry& quest = AddQuest(900, 1);
    AddHunt(quest, "Wolf", 2001, 3, 10);
    AddCondition(quest, 0, 10, 20, 1, 4);
    m_window->ShowQuestInfo(900);
    EXPECT_EQ(Title(), "QUEST : Old Map");
    // The expected wording comes from the same function the page uses, with the values 0, 10 and
    // 20 given to the condition, so the test fixes the counts and the layout and not the phrase.
    const std::string cond = CQuestMgr::GetQuestCondText(0, 10, 20);
    EXPECT_EQ(m_info->GetDescription(), "A torn map. \n[Goals] \nWolf(3/10) \n" + cond + "(1/4) \n");
    EXPECT_EQ(testsupport::ChildrenOfType<UIQuestInfoNpcWnd>(*m_info).at(0)->GetShow(), 0);
    EXPECT_EQ(m_info->GetRewardViewer()->GetTextLength(), 0);
}

TEST_F(QuestInfoTest, TheTimeLineShowsTheLimitAndALaterEndDateOnly) {
    // The limit is in milliseconds: 90000000 is 90000 seconds, or 25 hours. The hours run past 24
    // and are not turned into days.
    EXPECT_EQ(UIQuestInfoWnd::DurationText(90000000), "Limit[25:00:00] ");
    EXPECT_EQ(UIQuestInfoWnd::DurationText(0), "");
    SQuestHuntEntry record;
    record.questId = 201;
    // The year alone decides: 1970 and earlier mean no end date, although month, day and time are
    // filled in for every case.
    const struct {
        int year;
        const char* text;
    } cases[] = {{1970, ""}, {1969, ""}, {2026, "Ends[2026/03/04 05:06]"}};
    for (const auto& c : cases) {
        record.year = static_cast<std::uint16_t>(c.year);
        record.month = 3;
        record.day = 4;
        record.hour = 5;
        record.minute = 6;
        EXPECT_EQ(UIQuestInfoWnd::EndText(record), c.text) << c.year;
    }
    SQuestHuntEntry& owned = AddQuest(201, 1);
    // With this year the end text is empty, so the label holds the limit by itself and is still
    // shown.
    owned.year = 1970;
    m_window->ShowQuestInfo(201);
    EXPECT_EQ(Time(), "Limit[25:00:00] ");
    EXPECT_EQ(m_info->GetTimeLabel()->GetShow(), 1);
}

TEST_F(QuestInfoTest, NpcViewsKeepTheirLabelForTheSameSpriteAndStayHiddenWithoutNpcs) {
    m_window->ShowQuestInfo(201);
    UIQuestInfoNpcWnd* anna = testsupport::ChildrenOfType<UIQuestInfoNpcWnd>(*m_info).at(0);
    EXPECT_EQ(anna->GetShow(), 1);
    EXPECT_EQ(testsupport::ChildrenOfType<UIQuestInfoNpcWnd>(*m_info).at(1)->GetShow(), 1);
    EXPECT_EQ(std::string(anna->GetNameLabel()->GetText()), "Anna");
    // The view compares the sprite, not the name: for the same sprite it leaves early and the new
    // name is dropped.
    anna->SetNpc("Someone else", "4_F_ANNA");
    EXPECT_EQ(std::string(anna->GetNameLabel()->GetText()), "Anna");
    // Quest 206 has no NPCs, so both views have to be hidden again after the quest that filled
    // them.
    m_window->ShowQuestInfo(206);
    EXPECT_EQ(testsupport::ChildrenOfType<UIQuestInfoNpcWnd>(*m_info).at(0)->GetShow(), 0);
    EXPECT_EQ(testsupport::ChildrenOfType<UIQuestInfoNpcWnd>(*m_info).at(1)->GetShow(), 0);
    EXPECT_EQ(m_info->GetRewardViewer()->GetTextLength(), 0);
}

TEST_F(QuestInfoTest, AnNpcClickStartsTheRouteGuide) {
    // The map has to exist before FindMap can return it, and Anna has to be on it before the click
    // looks for a route.
    testsupport::ScopedNaviMaps maps{"lakeside"};
    CNavi_ObjectList* lakeside = g_naviMgr.FindMap("lakeside");
    lakeside->AddNpc(new CNavi_Object(100, 50, "Anna", "", 150, 160, lakeside));
    m_window->ShowQuestInfo(201);
    UIQuestInfoNpcWnd* anna = testsupport::ChildrenOfType<UIQuestInfoNpcWnd>(*m_info).at(0);
    EXPECT_EQ(anna->GetNaviName(), "lakeside");
    anna->OnLBtnUp(10, 10);
    // The script's numbers place the NPC; the options 5 allow both link kinds, no scrolls.
    EXPECT_EQ(testsupport::DescribeNaviStart(), "guide 2 lakeside Anna 101 0");
}

} // namespace
