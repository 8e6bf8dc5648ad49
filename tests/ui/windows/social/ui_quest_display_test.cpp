// The on-screen quest tracker: row heights by objective count, the summary cut, the
// objective texts, the title-line hit test with its menu, and the menu's two entries.
#include <gtest/gtest.h>

#include "gamedata/item_text_tables.h"
#include "gamedata/quest_mgr.h"
#include "state/game_state.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/quest_window_fixture.h"
#include "ui/windows/social/ui_new_quest_wnd.h"
#include "ui/windows/social/ui_quest_display.h"
#include "ui/windows/social/ui_quest_info_wnd.h"

namespace {

// Checks the quest tracker, which draws the active quests of the shared game state as stacked rows
// and answers a right click on a title with a menu. Row heights decide where the next title lies,
// so drawing and hit testing depend on the same objective counts. The right click stores the
// selected quest, and the later menu message acts on that selection. SetUp switches the display
// record on before making the window, because a new window takes its visibility from that record.
class QuestDisplayTest : public questtest::QuestWindowTest {
protected:
    void SetUp() override {
        QuestWindowTest::SetUp();
        LoadMessages({{351, "Put aside"}, {1622, "Show"}, {2030, "done"}});
        g_windowMgr.GetRectInfo()[RECT_QUESTDISP].questDisplay = 1;
        m_display = dynamic_cast<UIQuestDisplay*>(g_windowMgr.MakeWindow(WID_QUESTDISPLAY));
        ASSERT_NE(m_display, nullptr);
    }
    UIQuestDisplay* m_display = nullptr;
};

TEST_F(QuestDisplayTest, RowsGrowWithObjectivesAndACountAboveThreeDrawsNone) {
    // One objective adds 10 pixels to the bare 40, while two and three share a height of 80. A
    // count of 4 is out of range and is treated as no objectives at all.
    const struct { int count, height, drawn; } cases[] = {{0, 40, 0}, {1, 50, 1}, {2, 80, 2}, {3, 80, 3}, {4, 40, 0}};
    for (const auto& c : cases) {
        SQuestHuntEntry quest;
        quest.huntCount = static_cast<std::uint8_t>(c.count);
        EXPECT_EQ(UIQuestDisplay::RowHeight(quest), c.height) << c.count;
        EXPECT_EQ(UIQuestDisplay::ObjectiveCount(quest), c.drawn) << c.count;
    }
}

TEST_F(QuestDisplayTest, SummariesAreCutAtThirtyBytesOnAWholeCharacter) {
    const std::string thirty(30, 'a');
    EXPECT_EQ(UIQuestDisplay::CutSummary(thirty), thirty);
    // The limit applies to the kept text without the dots: 31 bytes become 30 plus three dots.
    EXPECT_EQ(UIQuestDisplay::CutSummary(thirty + "b"), thirty + "...");
    // A two-byte character at bytes 29 and 30 does not fit: the cut comes before it.
    const std::string wide = std::string(29, 'a') + "\xB0\xA1" + "c";
    EXPECT_EQ(UIQuestDisplay::CutSummary(wide), std::string(29, 'a') + "...");
}

TEST_F(QuestDisplayTest, ObjectiveTextsShowCountsOnlyWithARequiredCount) {
    SQuestHuntEntry& quest = AddQuest(900, 1);
    AddHunt(quest, "Wolf%s", 2001, 3, 10);
    AddHunt(quest, "Crab", 2002, 0, 0);
    AddHunt(quest, "Eel", 2003, 4, 4);
    // A required count of 0 gives the bare name, and 4 of 4 replaces the numbers with message
    // 2030.
    EXPECT_EQ(UIQuestDisplay::ObjectiveText(quest, 0), "Wolf%s ( 3 / 10 )") << "a name is text, not a format";
    EXPECT_EQ(UIQuestDisplay::ObjectiveText(quest, 1), "Crab");
    EXPECT_EQ(UIQuestDisplay::ObjectiveText(quest, 2), "Eel ( done )");
    SQuestHuntEntry unknown;
    unknown.questId = 4242;
    EXPECT_EQ(UIQuestDisplay::TitleText(unknown),
              "\xBE\xCB \xBC\xF6 \xBE\xF8\xB4\xC2 \xC4\xF9\xBD\xBA\xC6\xAE, ID=4242");
}

TEST_F(QuestDisplayTest, OnlyTheTitleLineOfAnActiveQuestSelectsAndOpensTheMenu) {
    // The first quest is inactive and takes no row, so the quest at index 1 starts at 0 and, with
    // no objectives, ends at 39. The next starts at 40. A title answers on its first 11 lines, 0
    // to 10 and 40 to 50, and the selection is the index in the quest list, not the row.
    AddQuest(901, 0);
    AddQuest(900, 1);
    AddHunt(AddQuest(901, 1), "Wolf", 2001, 1, 2);
    const struct {
        int y, selected;
    } cases[] = {{0, 1}, {10, 1}, {11, -1}, {39, -1}, {40, 2}, {50, 2}, {51, -1}, {200, -1}};
    for (const auto& c : cases) {
        // The menu of the previous round has to be gone, or a click that opens nothing would still
        // find one.
        g_windowMgr.DeleteWindow(WID_MENUWND);
        g_windowMgr.DeletePendingWindows();
        m_display->OnRBtnUp(5, c.y);
        EXPECT_EQ(m_display->GetSelected(), c.selected) << c.y;
        EXPECT_EQ(g_windowMgr.GetWindow(WID_MENUWND) != nullptr, c.selected >= 0) << c.y;
    }
}

TEST_F(QuestDisplayTest, TheMenuShowsTheQuestOrAsksToPutItAside) {
    ConnectServer();
    AddQuest(206, 1);
    m_display->OnRBtnUp(5, 3);
    ASSERT_EQ(m_display->GetMenuEntries().size(), 2u);
    EXPECT_EQ(m_display->GetMenuEntries()[0].text, "Show");
    EXPECT_EQ(m_display->GetMenuEntries()[1].text, "Put aside");
    m_display->SendMsg(nullptr, UIQuestDisplay::UIM_MENU_CHOSEN, 1, 0, 0, 0);
    // After two leading bytes the quest id follows low byte first, ce 00 00 00 for 206, and then a
    // single 0.
    EXPECT_EQ(Received(), "b602ce00000000");
    m_display->SendMsg(nullptr, UIQuestDisplay::UIM_MENU_CHOSEN, 0, 0, 0, 0);
    auto* quests = dynamic_cast<UINewQuestWnd*>(g_windowMgr.GetWindow(WID_NEWQUESTWND));
    ASSERT_NE(quests, nullptr);
    EXPECT_EQ(quests->GetInfoPage()->GetCurrentQuest(), 206);
    // The selection outlives the quest it points to, so the menu choice has to check the list
    // again before it sends.
    g_gameState.m_questList.clear();
    m_display->SendMsg(nullptr, UIQuestDisplay::UIM_MENU_CHOSEN, 1, 0, 0, 0);
    EXPECT_EQ(Received(), "") << "the selected quest is gone";
}

TEST_F(QuestDisplayTest, OnlyTheFirstFiveActiveQuestsAreDrawn) {
    for (int i = 0; i < 6; ++i) {
        AddQuest(900, 1); // no objectives: 40-pixel rows
    }
    m_display->InvalidateAll();
    m_display->UpdateSurface(1);
    // Pixels other than the transparent key in the title band of a row.
    const auto inked = [&](int top) {
        int count = 0;
        for (int y = top; y < top + 14; ++y) {
            for (int x = 0; x < 120; ++x) {
                count += (PixelAt(*m_display, x, y) & 0xFFFFFF) != 0xFF00FF ? 1 : 0;
            }
        }
        return count;
    };
    // Rows of 40 pixels put the fifth title at 160 and the sixth at 200.
    EXPECT_GT(inked(4 * 40), 0) << "the fifth quest";
    EXPECT_EQ(inked(5 * 40), 0) << "the sixth quest";
}

TEST_F(QuestDisplayTest, BindingFollowsItsRecordAndStoringWritesTheFlagBack) {
    UIWindowRect& record = g_windowMgr.GetRectInfo()[RECT_QUESTDISP];
    EXPECT_EQ(m_display->GetShow(), 1);
    g_windowMgr.DeleteWindow(WID_QUESTDISPLAY);
    g_windowMgr.DeletePendingWindows();
    record.questDisplay = 0;
    // The two flags are set against each other to show which one wins: binding a new window copies
    // the record's 0 over the game state's 1. StoreInfo later copies the other way.
    g_gameState.m_showQuestDisplay = 1;
    m_display = dynamic_cast<UIQuestDisplay*>(g_windowMgr.MakeWindow(WID_QUESTDISPLAY));
    ASSERT_NE(m_display, nullptr);
    EXPECT_EQ(m_display->GetShow(), 0);
    EXPECT_EQ(g_gameState.m_showQuestDisplay, 0);
    EXPECT_TRUE(m_display->IsMouseTransparent());
    g_gameState.m_showQuestDisplay = 1;
    m_display->StoreInfo();
    EXPECT_EQ(record.questDisplay, 1);
}

} // namespace
