// The old quest list through the window manager: picking rows on the three tabs, the
// one active/inactive rule for counting, listing and picking, the toggle packet a right
// click sends, the row texts, the snapped sizes and the quest display switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/item_text_tables.h"
#include "state/game_state.h"
#include "state/quest_hunt_slots.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/item_windows_fixture.h"
#include "ui/windows/items/ui_quest_wnd.h"

namespace {

// One of the tests loads the display table into global storage, so the teardown clears it for the
// tests that expect the id and flag as row text.
class QuestWndTest : public itemtest::ItemWindowTest {
protected:
    void TearDown() override {
        ResetItemTextTables();
        ItemWindowTest::TearDown();
    }
    static UIQuestWnd* Open() { return dynamic_cast<UIQuestWnd*>(g_windowMgr.MakeWindow(WID_QUESTWND)); }
    // Appends to the global quest list without telling an open window. A test that adds quests
    // later has to send a refresh before it checks the scroll range.
    static void AddQuest(int id, int flag) {
        SQuestHuntEntry quest;
        quest.questId = id;
        quest.active = static_cast<std::uint8_t>(flag);
        g_gameState.m_questList.push_back(quest);
    }
    // Reduces the tab's quests to their ids and keeps their order, so a comparison checks both
    // which quests are listed and in what order.
    static std::vector<int> Listed(int tab) {
        std::vector<int> ids;
        for (const SQuestHuntEntry* quest : UIQuestWnd::TabQuests(tab)) {
            ids.push_back(quest->questId);
        }
        return ids;
    }
    static void ShowTab(UIQuestWnd& window, int tab) { window.SendMsg(nullptr, UIM_TAB_CHANGED, tab, 0, 0, 0); }
};

TEST_F(QuestWndTest, AnEmptyListTakesNoClickAndHasNoScrollRange) {
    ConnectServer();
    UIQuestWnd* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetWidth(), 280);
    EXPECT_EQ(window->GetHeight(), 206) << "the default saved rectangle, snapped";
    // This point lies in row 0 as soon as a quest exists, so it is the empty list that makes the
    // clicks do nothing, not a missed row.
    window->OnLBtnDown(120, 30);
    window->OnRBtnDown(120, 30);
    window->OnLBtnDblClk(120, 30);
    EXPECT_EQ(window->GetSelectedQuest(), 0);
    EXPECT_EQ(Received(), "");
    EXPECT_EQ(window->GetScrollBar()->GetRange(), 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_QUESTDETAILWND), nullptr);
}

// Only a flag of exactly 1 counts as active. Tab 0 lists the active quests, tab 1 the others and
// tab 2 both, so 101 with its flag of 2 shows up on tabs 1 and 2.
TEST_F(QuestWndTest, OneRuleListsAndPicksActiveAndInactiveQuestsAFlagOfTwoIsInactive) {
    AddQuest(100, 1);
    AddQuest(101, 2);
    AddQuest(102, 0);
    AddQuest(103, 1);
    EXPECT_EQ(Listed(0), (std::vector<int>{100, 103}));
    EXPECT_EQ(Listed(1), (std::vector<int>{101, 102}));
    EXPECT_EQ(Listed(2), (std::vector<int>{100, 101, 102, 103}));
    UIQuestWnd* window = Open();
    ASSERT_NE(window, nullptr);
    // Rows are 40 high and start at y 20, so y 60 is row 1. The cases run in order on one window,
    // and the third depends on that: y 100 on tab 0 would be row 2 of two quests, so the selection
    // stays at 103 from the case before.
    const struct {
        int tab, y, selected;
    } cases[] = {
        {0, 10, 100},                         // the title bar gives row 0
        {0, 20 + 40, 103}, {0, 20 + 80, 103}, // below the last listed quest: nothing new
        {1, 20, 101},      {1, 20 + 40, 102}, {2, 20 + 40, 101},
    };
    for (const auto& c : cases) {
        ShowTab(*window, c.tab);
        window->OnLBtnDown(120, c.y);
        EXPECT_EQ(window->GetSelectedQuest(), c.selected) << "tab " << c.tab << " y " << c.y;
    }
    EXPECT_EQ(UIQuestWnd::GetRowText(g_gameState.m_questList.back()), "ID=103 , active=1");
}

TEST_F(QuestWndTest, ARightClickAsksForTheOtherStateAndSelectsTheQuest) {
    ConnectServer();
    AddQuest(0x1234, 1);
    AddQuest(0x2345, 0);
    AddQuest(0x3456, 2);
    UIQuestWnd* window = Open();
    ASSERT_NE(window, nullptr);
    ShowTab(*window, 2);
    // Each packet is b602, the quest id as four bytes with the lowest first, and one byte for the
    // wanted state. 0x1234 thus appears as 34120000. An active quest asks for 00, while flags 0
    // and 2 both ask for 01.
    const struct {
        int row, quest;
        const char* packet;
    } cases[] = {
        {0, 0x1234, "b6023412000000"},
        {1, 0x2345, "b6024523000001"},
        {2, 0x3456, "b6025634000001"},
    };
    // Tab 2 lists both kinds of quest in list order, so the row number equals the position at
    // which the quest was added.
    for (const auto& c : cases) {
        window->OnRBtnDown(120, 20 + 40 * c.row);
        EXPECT_EQ(Received(), c.packet) << c.quest;
        EXPECT_EQ(window->GetSelectedQuest(), c.quest);
    }
}

TEST_F(QuestWndTest, RowTextsComeFromTheDisplayTableOrShowTheIdAndFlag) {
    // The fields are separated by #, and the row text is the one after the id. The file must be
    // written before the tables are loaded.
    m_env.WriteData("questID2display.txt", "7001#Lost Lantern#lantern#lantern_img#Find it.#Found?#\r\n");
    LoadItemTextTables();
    SQuestHuntEntry known;
    known.questId = 7001;
    known.active = 1;
    SQuestHuntEntry unknown;
    unknown.questId = 7002;
    unknown.active = 2;
    EXPECT_EQ(UIQuestWnd::GetRowText(known), "Lost Lantern");
    EXPECT_EQ(UIQuestWnd::GetRowText(unknown), "ID=7002 , active=2");
}

TEST_F(QuestWndTest, ResizesSnapToWidthStepsAndFortyPixelRows) {
    for (int i = 0; i < 9; ++i) {
        AddQuest(200 + i, 1);
    }
    UIQuestWnd* window = Open();
    ASSERT_NE(window, nullptr);
    // A height is 46 plus 40 for each row, so 260 leaves 214, which is 5 whole rows and gives 246.
    // Widths move in steps of 32; 500 ends at 312 and 100 at 248, with 8 and 3 rows as the
    // matching heights.
    const struct {
        int w, h, width, height, rows;
    } cases[] = {
        {500, 500, 312, 366, 8},
        {100, 100, 248, 166, 3},
        {280, 260, 280, 246, 5},
    };
    for (const auto& c : cases) {
        window->SendMsg(nullptr, UIM_RESIZE_DRAG, UIItemBaseWnd::kResizeMode, c.w, c.h, 0);
        EXPECT_EQ(window->GetWidth(), c.width) << c.w << " x " << c.h;
        EXPECT_EQ(window->GetHeight(), c.height) << c.w << " x " << c.h;
        EXPECT_EQ(window->GetRowCount(), c.rows);
        // The range is the number of quests that do not fit: 1, 6 and 4 for the three sizes.
        EXPECT_EQ(window->GetScrollBar()->GetRange(), 9 - c.rows) << "nine quests";
        EXPECT_EQ(window->GetQuestDisplayCheck()->GetY(), c.height - 38);
    }
    // Exactly as many quests as rows: no scrolling; one more: one row.
    g_gameState.m_questList.resize(8);
    // The list was shortened behind the window's back, and the resize makes it work out the range
    // again. The window is left at 8 rows for the next check.
    window->SendMsg(nullptr, UIM_RESIZE_DRAG, UIItemBaseWnd::kResizeMode, 500, 500, 0);
    EXPECT_EQ(window->GetScrollBar()->GetRange(), 0);
    AddQuest(300, 1);
    window->SendMsg(nullptr, UIItemBaseWnd::UIM_REFRESHITEMS, 0, 0, 0, 0);
    EXPECT_GT(window->GetScrollBar()->GetRange(), 0);
    EXPECT_EQ(window->GetScrollBar()->GetRange(), 1);
}

// Each click on the check box turns the tracker on or off, and the tracker that comes up
// shows: making it binds the saved layout value, which follows the flag, so a value saved
// when the tracker was last closed does not turn it off again.
TEST_F(QuestWndTest, TheCheckBoxTurnsTheQuestDisplayOnAndOffAndTheFlagFollows) {
    UIQuestWnd* window = Open();
    ASSERT_NE(window, nullptr);
    UICheckBox* check = window->GetQuestDisplayCheck();
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->GetCheck(), 1);
    ASSERT_EQ(g_windowMgr.GetWindow(WID_QUESTDISPLAY), nullptr);
    // Four clicks open and close the tracker twice, so the second opening runs with the value that
    // the first closing saved.
    for (int click = 1; click <= 4; ++click) {
        check->OnLBtnDown(5, 5);
        UIWindow* display = g_windowMgr.GetWindow(WID_QUESTDISPLAY);
        const bool on = click % 2 == 1;
        EXPECT_EQ(display != nullptr, on) << click;
        if (display != nullptr) {
            EXPECT_NE(display->GetShow(), 0) << click;
        }
        EXPECT_EQ(g_gameState.m_showQuestDisplay, on ? 1 : 0) << click;
        EXPECT_EQ(g_windowMgr.GetRectInfo()[RECT_QUESTDISP].questDisplay, on ? 1 : 0) << click;
    }
}

TEST_F(QuestWndTest, ADoubleClickOpensTheDetailOfTheSelectedQuest) {
    AddQuest(4321, 1);
    UIQuestWnd* window = Open();
    ASSERT_NE(window, nullptr);
    // The double click opens the quest already selected, so a single click comes first, as it does
    // with a real mouse.
    window->OnLBtnDown(120, 30);
    window->OnLBtnDblClk(120, 30);
    EXPECT_NE(g_windowMgr.GetWindow(WID_QUESTDETAILWND), nullptr);
}

} // namespace
