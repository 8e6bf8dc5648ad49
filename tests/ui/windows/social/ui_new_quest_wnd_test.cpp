// The quest window through the window manager: tabs and the pages they show, the page
// refresh message, the drag band, minimising, the saved place, the quest display switch
// and the start page; then the list pages and the quest tree on the scripts' catalogue.
#include <gtest/gtest.h>

#include "gamedata/quest_mgr.h"
#include "state/game_state.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/controls/ui_text_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/quest_window_fixture.h"
#include "ui/windows/social/ui_new_quest_wnd.h"
#include "ui/windows/social/ui_quest_fild_main.h"
#include "ui/windows/social/ui_quest_info_wnd.h"
#include "ui/windows/social/ui_quest_item.h"
#include "ui/windows/social/ui_quest_list_wnd.h"

namespace {

using questtest::QuestWindowTest;

// The sender is null and the tab goes out as given, so limiting it to the valid range is left to
// the window.
void ShowTab(UINewQuestWnd& window, int tab) { window.SendMsg(nullptr, UIM_TAB_CHANGED, tab, 0, 0, 0); }

// Draws the window the way the manager does, so that it lays its pages out.
void Draw(UIWindow& window) {
    // The window draws first because its layout may show or hide pages; the children's show flags
    // are read only after that.
    window.OnDraw();
    for (UIWindow* child : window.GetChildren()) {
        if (child->GetShow() != 0) {
            child->OnDraw();
        }
    }
}

// Each request is followed by a draw before anything is checked. A request below 0 ends on tab 0
// and one above 6 ends on tab 6, so -3 gives 0 and 9 gives 6.
TEST_F(QuestWindowTest, TabsAreClampedAndShowTheirPages) {
    UINewQuestWnd* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetWidth(), 600);
    EXPECT_EQ(window->GetHeight(), 422);
    EXPECT_EQ(window->GetCurrentTab(), 0);
    const struct { int asked, tab; } cases[] = {{-3, 0}, {3, 3}, {9, 6}, {6, 6}, {1, 1}};
    for (const auto& c : cases) {
        ShowTab(*window, c.asked);
        Draw(*window);
        EXPECT_EQ(window->GetCurrentTab(), c.tab) << c.asked;
        for (int page = 0; page < UINewQuestWnd::kListPages; ++page) {
            EXPECT_EQ(window->GetListPage(page)->GetShow(), page == c.tab ? 1 : 0) << c.asked << " page " << page;
        }
        // The info page stands beside the lists on the tabs tried below 6, while tab 6 hands the
        // whole area to the start page; the two are never shown together.
        EXPECT_EQ(window->GetInfoPage()->GetShow(), c.tab == 6 ? 0 : 1) << c.asked;
        EXPECT_EQ(window->GetStartPage()->GetShow(), c.tab == 6 ? 1 : 0) << c.asked;
    }
    // The loop ends on tab 1, so list page 0 and the start page are hidden here and still have
    // their places: position does not depend on being shown.
    EXPECT_EQ(window->GetListPage(0)->GetX(), 21);
    EXPECT_EQ(window->GetInfoPage()->GetX(), 213);
    EXPECT_EQ(window->GetStartPage()->GetX(), 22);
    EXPECT_EQ(window->GetDisplayCheck()->GetY(), 394);
}

// The window opens before any quest is added, so the rows must come from the refresh messages.
// Flag 1 puts 201 on page 0 and flag 0 puts 203 on page 1.
TEST_F(QuestWindowTest, ThePageRefreshMessageRefillsOnlyTheActiveAndInactivePages) {
    UINewQuestWnd* window = Open();
    ASSERT_NE(window, nullptr);
    AddQuest(201, 1);
    AddQuest(203, 0);
    AddQuest(302, 2);
    for (int page : {0, 1, 2}) {
        window->SendMsg(nullptr, UINewQuestWnd::UIM_REFRESHQUESTPAGE, page, 0, 0, 0);
    }
    EXPECT_EQ(RowTexts(*Page(0)), (std::vector<std::string>{"Mend the rope"}));
    EXPECT_EQ(RowTexts(*Page(1)), (std::vector<std::string>{"Count the nets"})) << "a flag of 2 is neither";
    EXPECT_EQ(Page(2)->GetRows().size(), 1u) << "the tree keeps its one closed episode";
}

TEST_F(QuestWindowTest, OnlyTheTopSeventeenPixelsStartADrag) {
    UINewQuestWnd* window = Open();
    ASSERT_NE(window, nullptr);
    // Rows 0 to 16 make up the band of seventeen, so y 17 is the first row outside it and y 16 the
    // last one inside.
    window->OnLBtnDown(300, 17);
    EXPECT_FALSE(window->IsDragging());
    // A press that starts no drag must not take the mouse capture either, or later mouse input
    // would go to this window.
    EXPECT_NE(g_windowMgr.GetCapture(), window);
    window->OnLBtnDown(300, 16);
    EXPECT_TRUE(window->IsDragging());
    EXPECT_EQ(g_windowMgr.GetCapture(), window);
}

TEST_F(QuestWindowTest, MinimisingTwiceBringsTheHeightBackAndTheSavedSizeIsNeverApplied) {
    SetScreen(1024, 768); // room to place the window away from the snapping edges
    // This is a reference into the manager's own table, filled before opening because the window
    // reads its place then. It outlives the window, so the values written back on closing can be
    // read through it.
    UIWindowRect& saved = g_windowMgr.GetRectInfo()[RECT_QUEST];
    saved.x = 40;
    saved.y = 30;
    saved.w = 280;
    saved.h = 200;
    saved.orgHeight = 200;
    saved.curTab = 2;
    UINewQuestWnd* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetX(), 40);
    EXPECT_EQ(window->GetHeight(), 422) << "the saved height is not applied";
    window->SendMsg(nullptr, UIM_COMMAND, UINewQuestWnd::CMD_MINIMIZE_TOGGLE, 0, 0, 0);
    // The minimised height of 17 equals the drag band, so what remains on screen can still be
    // dragged.
    EXPECT_EQ(window->GetHeight(), 17);
    window->SendMsg(nullptr, UIM_COMMAND, UINewQuestWnd::CMD_MINIMIZE_TOGGLE, 0, 0, 0);
    EXPECT_EQ(window->GetHeight(), 422);
    window->Move(200, 150);
    g_windowMgr.DeleteWindow(WID_NEWQUESTWND);
    // The pending deletion is carried out here, before the record is read back and before a second
    // window with the same id is opened.
    g_windowMgr.DeletePendingWindows();
    EXPECT_EQ(saved.show, 0);
    EXPECT_EQ(saved.curTab, 2) << "the carried tab value goes back unchanged";
    window = Open();
    ASSERT_NE(window, nullptr);
    // Only the place survives reopening: x 200 and y 150 come from the move, while the size is the
    // fixed 600 by 422 and the tab starts at 0 although the record still holds 2.
    EXPECT_EQ(window->GetX(), 200);
    EXPECT_EQ(window->GetY(), 150);
    EXPECT_EQ(window->GetWidth(), 600);
    EXPECT_EQ(window->GetHeight(), 422);
    EXPECT_EQ(window->GetCurrentTab(), 0);
}

TEST_F(QuestWindowTest, TheCheckBoxMakesAndDeletesTheQuestDisplayWithItsRecordValue) {
    // The game state flag and the display's record both have to be 1 before opening, as the check
    // box, the display window and these two values are expected to agree from the start.
    g_gameState.m_showQuestDisplay = 1;
    UIWindowRect& display = g_windowMgr.GetRectInfo()[RECT_QUESTDISP];
    display.questDisplay = 1; // the display's own record holds the same state
    UINewQuestWnd* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(g_windowMgr.GetWindow(WID_QUESTDISPLAY), nullptr) << "the flag opens the display with the window";
    UICheckBox* check = window->GetDisplayCheck();
    EXPECT_EQ(check->GetCheck(), 1);
    check->OnLBtnDown(5, 5);
    EXPECT_EQ(check->GetCheck(), 0);
    // The lookup finds nothing straight after the press, without a call to delete pending windows.
    EXPECT_EQ(g_windowMgr.GetWindow(WID_QUESTDISPLAY), nullptr);
    EXPECT_EQ(g_gameState.m_showQuestDisplay, 0);
    EXPECT_EQ(display.questDisplay, 0);
    check->OnLBtnDown(5, 5);
    EXPECT_NE(g_windowMgr.GetWindow(WID_QUESTDISPLAY), nullptr);
    EXPECT_EQ(g_gameState.m_showQuestDisplay, 1);
    EXPECT_EQ(display.questDisplay, 1);
}

TEST_F(QuestWindowTest, TheStartPageBouncesOnlyOnTabSixAndItsButtonGoesToTheRecommendedQuests) {
    UINewQuestWnd* window = Open();
    ASSERT_NE(window, nullptr);
    UIQuestFildMain* start = window->GetStartPage();
    // The bounce table has 21 entries, climbing from 0 to 10 and back to 0, so it can repeat
    // without a jump.
    EXPECT_EQ(start->GetOffsets(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    Draw(*window);
    for (int i = 0; i < 3; ++i) {
        // Each wait of 150 ms is longer than the 100 ms step, so only the page being hidden can
        // keep the index at 0.
        Advance(150);
        window->OnProcess();
    }
    EXPECT_EQ(start->GetOffsetIndex(), 0) << "hidden on tab 0";
    ShowTab(*window, 6);
    Draw(*window);
    const int steps[] = {0, 1, 2};
    for (int offset : steps) {
        // 101 ms is just over one step. The offset is applied before the index moves on, so the
        // button is at 300, 299 and 298 while the index goes to 1, 2 and 3.
        Advance(101);
        window->OnProcess();
        EXPECT_EQ(start->GetButton()->GetY(), 300 - offset);
    }
    Advance(50);
    window->OnProcess();
    EXPECT_EQ(start->GetOffsetIndex(), 3) << "not yet 100 ms";
    // The command goes to the start page, not to the window, so this also covers the page passing
    // the change of tab on to its owner.
    start->SendMsg(start->GetButton(), UIM_COMMAND, UIQuestFildMain::CMD_GO, 0, 0, 0);
    EXPECT_EQ(window->GetCurrentTab(), 2);
}

// ---- lists and tree ----

TEST_F(QuestWindowTest, PlayerPagesListNamedQuestsOnlyAndTheTreeCountsWhatThePlayerHas) {
    // The quests are added before opening, so the pages are filled by the opening itself and no
    // refresh message is needed.
    AddQuest(201, 1);
    AddQuest(777, 1); // neither the scripts nor the table name it
    AddQuest(900, 1); // the table names it
    AddQuest(206, 0);
    UINewQuestWnd* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(RowTexts(*Page(0)), (std::vector<std::string>{"Mend the rope", "Old Map"}));
    EXPECT_EQ(RowTexts(*Page(1)), (std::vector<std::string>{"Light the lamp"}));
    UIQuestListWnd* tree = Page(2);
    ASSERT_EQ(tree->GetEpisodes().size(), 1u);
    UIQuestFild* harbor = tree->GetEpisodes()[0];
    // The episode's number is the sum of its chapters' known counts, 1 + 0 + 0 + 1. Quest 206 is
    // inactive and still counts, while 777 and 900 do not belong to the tree. A count of zero
    // leaves the brackets off a chapter's caption.
    EXPECT_EQ(std::string(harbor->GetLabel()->GetText()), "Harbor(2)");
    const auto& chapters = harbor->GetChapters();
    ASSERT_EQ(chapters.size(), 4u);
    const struct {
        const char* caption;
        std::size_t buttons;
        int known;
    } cases[] = {{"Docks(1)", 3, 1}, {"Quiet", 0, 0}, {"Lone", 1, 0}, {"Far(1)", 2, 1}};
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        EXPECT_EQ(chapters[i]->GetCaption()->GetText(), cases[i].caption);
        EXPECT_EQ(chapters[i]->GetQuestButtons().size(), cases[i].buttons) << cases[i].caption;
        EXPECT_EQ(chapters[i]->GetKnownCount(), cases[i].known) << cases[i].caption;
    }
    // Button positions follow the quests that were kept, not the places in the script's list, so
    // code must go by a button's id and not by its index.
    EXPECT_EQ(chapters[0]->GetQuestButtons()[1]->GetId(), 203) << "the quest named Error leaves no button";
}

TEST_F(QuestWindowTest, AnOpenedChapterMasksUnknownQuestsAfterTheFirstAndRightClicksAskOnlyForOwnedOnes) {
    // A connection is needed because the right clicks below are judged by the bytes that reach the
    // server.
    ConnectServer();
    AddQuest(204, 0);
    UINewQuestWnd* window = Open();
    ASSERT_NE(window, nullptr);
    ShowTab(*window, 2);
    UIQuestListWnd* tree = Page(2);
    UIQuestFild* harbor = tree->GetEpisodes()[0];
    // The episode has to be open before its chapters take rows in the tree; until then the tree
    // holds only the episode's row.
    harbor->SendMsg(harbor->GetBanner(), UIM_COMMAND, UIQuestFild::CMD_TOGGLE, 0, 0, 0);
    UIQuestItem* docks = harbor->GetChapters()[0];
    // The arrow sends its new check state as the value, here 1 for open. The caption goes through
    // a different command, used in the next test.
    docks->SendMsg(docks->GetArrowBox(), UIM_COMMAND, UIQuestItem::CMD_ARROW, 1, 0, 0);
    EXPECT_TRUE(docks->IsExpanded());
    EXPECT_EQ(docks->GetArrowBox()->GetCheck(), 1);
    const auto& buttons = docks->GetQuestButtons();
    // The player owns only 204. Quest 201 is named because it comes first, 203 is masked, and 204
    // is named because it is owned.
    EXPECT_EQ(buttons[0]->GetText(), "Mend the rope") << "the first quest always shows its name";
    EXPECT_EQ(buttons[1]->GetText(), UIQuestItem::kMaskedText);
    EXPECT_EQ(buttons[2]->GetText(), "Paint the hull");
    EXPECT_EQ(buttons[1]->m_userValue, 0);
    // The rows: episode, four chapters, then the open chapter's three quests after it.
    ASSERT_EQ(tree->GetRows().size(), 8u);
    // Row 0 is the episode and row 1 the chapter Docks, so the first quest is row 2. Quests sit at
    // level 3, below episode and chapter.
    EXPECT_EQ(tree->GetRows()[2].window, buttons[0]);
    EXPECT_EQ(tree->GetRows()[2].level, 3);
    // A masked row neither opens nor asks.
    tree->SendMsg(buttons[1], UIM_LINKCLICK, 203, 0, 0, 0);
    EXPECT_FALSE(window->GetInfoPage()->IsShown());
    buttons[1]->OnRBtnDown(2, 2);
    EXPECT_EQ(Received(), "");
    buttons[2]->OnRBtnDown(2, 2);
    // The bytes are the packet id 0x02B6, the quest id 204 as four bytes (cc000000) and the new
    // state 1, with the low byte first in each number.
    EXPECT_EQ(Received(), "b602cc00000001") << "quest 204 is inactive: make it active";
}

TEST_F(QuestWindowTest, ClosingAnEpisodeClosesItsChapters) {
    AddQuest(201, 1);
    UINewQuestWnd* window = Open();
    ASSERT_NE(window, nullptr);
    ShowTab(*window, 2);
    UIQuestListWnd* tree = Page(2);
    UIQuestFild* harbor = tree->GetEpisodes()[0];
    harbor->SendMsg(harbor->GetBanner(), UIM_COMMAND, UIQuestFild::CMD_TOGGLE, 0, 0, 0);
    UIQuestItem* far = harbor->GetChapters()[3];
    far->SendMsg(far->GetCaption(), UIM_LINKCLICK, UIQuestItem::CMD_TOGGLE, 1, 0, 0);
    // One episode, four chapters and the two quests of the opened one make 7 rows.
    EXPECT_EQ(tree->GetRows().size(), 7u);
    harbor->SendMsg(harbor->GetBanner(), UIM_COMMAND, UIQuestFild::CMD_TOGGLE, 0, 0, 0);
    EXPECT_EQ(tree->GetRows().size(), 1u);
    // Closing has to reset the chapter's own state, its arrow and its buttons as well as drop the
    // rows; otherwise the chapter would come back open, or its buttons would stay visible over the
    // list.
    EXPECT_FALSE(far->IsExpanded());
    EXPECT_EQ(far->GetArrowBox()->GetCheck(), 0);
    EXPECT_EQ(far->GetShow(), 0);
    for (UITextButton* button : far->GetQuestButtons()) {
        EXPECT_EQ(button->GetShow(), 0);
    }
    harbor->SendMsg(harbor->GetBanner(), UIM_COMMAND, UIQuestFild::CMD_TOGGLE, 0, 0, 0);
    EXPECT_EQ(tree->GetRows().size(), 5u) << "the chapters come back closed";
}

TEST_F(QuestWindowTest, FewRowsDoNotScrollAndPageDownMovesBySeventeen) {
    // The same id is added forty times and each entry keeps its own row, which is a cheap way to a
    // list longer than one page.
    for (int i = 0; i < 40; ++i) {
        AddQuest(900, 1);
    }
    AddQuest(901, 0);
    UINewQuestWnd* window = Open();
    ASSERT_NE(window, nullptr);
    UIQuestListWnd* few = Page(1);
    few->LayoutRows();
    EXPECT_FALSE(few->IsScrollNeeded());
    // The scroll messages return the number of rows moved, so 0 means that the list stayed where
    // it was.
    EXPECT_EQ(few->SendMsg(nullptr, UIM_SELECTNEXT, 0, 0, 0, 0), 0);
    few->OnWheel(-120);
    EXPECT_EQ(few->GetFirstRow(), 0);
    EXPECT_EQ(few->GetRows()[0].window->GetY(), 0);
    UIQuestListWnd* many = Page(0);
    many->LayoutRows();
    EXPECT_EQ(many->RowsPerPage(), 18);
    EXPECT_TRUE(many->IsScrollNeeded());
    EXPECT_EQ(many->GetScrollBar()->GetRange(), 40 - 18);
    // A page step is one row less than the 18 that fit, so one row stays in view. With 40 rows the
    // last first row is 22, hence 17 and then only 5.
    EXPECT_EQ(many->SendMsg(nullptr, UIM_PAGEDOWN, 0, 0, 0, 0), 17);
    EXPECT_EQ(many->SendMsg(nullptr, UIM_PAGEDOWN, 0, 0, 0, 0), 5) << "stops at rows - rows per page";
    many->OnWheel(120);
    // One wheel notch upwards moves three rows, from 22 to 19.
    EXPECT_EQ(many->GetFirstRow(), 19);
    // Scrolling changes the first row, and the rows get their places in the layout. Row 19 then
    // lies at 0, row 20 one row height of 20 pixels below it, and row 18 is hidden.
    many->LayoutRows();
    EXPECT_EQ(many->GetRows()[19].window->GetY(), 0);
    EXPECT_EQ(many->GetRows()[20].window->GetY(), 20);
    EXPECT_EQ(many->GetRows()[18].window->GetShow(), 0);
}

TEST_F(QuestWindowTest, TheGameStateRefreshReachesTheActiveList) {
    UINewQuestWnd* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Page(0)->GetRows().empty());
    // The quest arrives after the window has opened with an empty list, so its row cannot come
    // from the first fill.
    AddQuest(201, 1);
    g_gameState.RefreshQuestWnds();
    EXPECT_EQ(RowTexts(*Page(0)), (std::vector<std::string>{"Mend the rope"}));
}

} // namespace
