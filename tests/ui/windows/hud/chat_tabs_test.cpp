// Chat tabs and separate chat windows: new tabs up to the limit, closing, tearing off and
// docking back with their lines, the filter window, retitling and the mini window.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "chat_window_fixture.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_tab_control.h"
#include "ui/windows/hud/ui_battle_msg_option_wnd.h"
#include "ui/windows/hud/ui_sub_chat_mini_wnd.h"

namespace {

using chattest::ChatWindowTest;

// Drives the tabs of the chat window by sending it window messages and checks that three views
// stay in step: the entries in g_gameState.m_chatTabs, the chat window's boxes and the separate
// windows held by g_windowMgr. The table has a docked half (true) and a separate half (false),
// each keyed from 0 without gaps. Entries added before MakeChat come up as boxes or separate
// windows, and commands then move, close or retitle them. Command 363 adds a tab, 347 tears one
// off, 346 docks it, 191 closes it and 182 toggles the filter window, which edits an entry's
// options directly.
std::set<std::string> AllTabNames() {
    std::set<std::string> names;
    for (bool docked : {true, false}) {
        for (const auto& entry : g_gameState.m_chatTabs.Get(docked)) {
            names.insert(entry.second.TabName);
        }
    }
    return names;
}

// Sends a white chat line to the chat window, which passes it on to the tabs and separate windows
// whose options[kind] is set. The text travels as an integer, so it must be a valid pointer for
// the whole call.
void Line(UIWindow* chat, const char* text, int kind) {
    chat->SendMsg(nullptr, UIM_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text), 0xFFFFFF, kind, 0);
}

// Adds tabs until the limit of ten, counting docked and separate ones together, then checks that
// one more changes nothing but shows a message.
TEST_F(ChatWindowTest, NewTabsGoUpToTheTenthAndTheEleventhIsRefused) {
    AddTab(true, Tab("Main", {0}));
    UINewChatWnd* chat = MakeChat();
    ASSERT_NE(chat, nullptr);
    // Running the clicks through the box recorder proves that no message appears below the limit,
    // since a box would be answered and its text returned.
    std::vector<std::string> boxes = RunAnsweringBoxes([&] {
        // One tab exists already, so nine more make ten. The new names start at NewTab_2 because
        // the number counts the tab being added.
        for (int i = 0; i < 9; ++i) {
            chat->SendMsg(nullptr, UIM_COMMAND, 363, 0, 0, 0);
        }
    });
    EXPECT_TRUE(boxes.empty());
    std::set<std::string> expected = {"Main"};
    for (int n = 2; n <= 10; ++n) {
        expected.insert("NewTab_" + std::to_string(n));
    }
    EXPECT_EQ(AllTabNames(), expected);
    // The set of names would hide a duplicate, so the total is checked as well: ten entries and
    // ten different names.
    EXPECT_EQ(g_gameState.m_chatTabs.Total(), 10);
    EXPECT_EQ(static_cast<int>(chat->GetBoxes().size()), g_gameState.m_chatTabs.Count(true));
    EXPECT_EQ(static_cast<int>(g_windowMgr.GetSubChatWindows().size()), g_gameState.m_chatTabs.Count(false))
        << "tabs that do not fit the strip open as separate windows";
    EXPECT_GT(g_gameState.m_chatTabs.Count(false), 0);

    // The refusal is a modal box that needs an answer, so this click too runs inside the fake game
    // mode, which replies with OK.
    boxes = RunAnsweringBoxes([&] { chat->SendMsg(nullptr, UIM_COMMAND, 363, 0, 0, 0); });
    EXPECT_EQ(boxes, (std::vector<std::string>{"Too many tabs"}));
    EXPECT_EQ(g_gameState.m_chatTabs.Total(), 10);
}

TEST_F(ChatWindowTest, TheLastTabCanNeitherBeClosedNorTornOff) {
    AddTab(true, Tab("Main", {0}));
    UINewChatWnd* chat = MakeChat();
    ASSERT_NE(chat, nullptr);
    // 191 asks to close the current tab and 347 to tear it off. With a single docked tab both must
    // leave it in place.
    for (int command : {191, 347}) {
        chat->SendMsg(nullptr, UIM_COMMAND, command, 0, 0, 0);
    }
    // Dragging a tab is another way to tear it off and is reported by the tab control as sender,
    // so it has to respect the last tab as well.
    chat->SendMsg(chat->GetTabControl(), UIM_TAB_DRAG, 0, 0, 0, 0);
    EXPECT_EQ(chat->GetBoxes().size(), 1u);
    EXPECT_EQ(g_gameState.m_chatTabs.Count(true), 1);
    EXPECT_TRUE(g_windowMgr.GetSubChatWindows().empty());
}

TEST_F(ChatWindowTest, ClosingATabRemovesItsEntryAndBoxAndSelectsThePreviousOne) {
    AddTab(true, Tab("Main", {0}));
    AddTab(true, Tab("Party", {1}));
    AddTab(true, Tab("Guild", {2}));
    UINewChatWnd* chat = MakeChat();
    ASSERT_NE(chat, nullptr);
    // Command 191 acts on the current tab, so Party (key 1) is selected first.
    chat->SendMsg(nullptr, UIM_TAB_CHANGED, 1, 0, 0, 0);
    chat->SendMsg(nullptr, UIM_COMMAND, 191, 0, 0, 0);
    EXPECT_EQ(chat->GetBoxes().size(), 2u);
    EXPECT_EQ(chat->GetCurrentTab(), 0);
    ASSERT_EQ(g_gameState.m_chatTabs.Count(true), 2);
    // Guild had key 2 and moves down to 1 when Party goes, which keeps the docked keys matching
    // the box positions.
    EXPECT_EQ(g_gameState.m_chatTabs.Find(true, 1)->TabName, "Guild") << "the keys are renumbered";
    EXPECT_EQ(chat->GetTabControl()->GetTabCount(), 2);
}

// Starts from two docked tabs with Party selected and two lines of kind 1 in it. The lines are
// sent while Main is still current, so they also show that a tab in the background collects its
// lines.
class TearOffTest : public ChatWindowTest {
protected:
    void SetUp() override {
        ChatWindowTest::SetUp();
        AddTab(true, Tab("Main", {0}));
        AddTab(true, Tab("Party", {1}));
        m_chat = MakeChat();
        ASSERT_NE(m_chat, nullptr);
        Line(m_chat, "party one", 1);
        Line(m_chat, "party two", 1);
        m_chat->SendMsg(nullptr, UIM_TAB_CHANGED, 1, 0, 0, 0);
    }
    // Set in SetUp. Its ASSERT keeps the test bodies from running with a null pointer, so they use
    // it unchecked.
    UINewChatWnd* m_chat = nullptr;
};

TEST_F(TearOffTest, TearingOffMovesTheTabAndItsLinesIntoASeparateWindowAndDockingBringsThemBack) {
    // The command carries no tab number and tears off the current tab, here Party. Its entry moves
    // from docked key 1 to separate key 0.
    m_chat->SendMsg(nullptr, UIM_COMMAND, 347, 0, 0, 0);
    ASSERT_EQ(m_chat->GetBoxes().size(), 1u);
    EXPECT_EQ(g_gameState.m_chatTabs.Count(true), 1);
    ASSERT_EQ(g_gameState.m_chatTabs.Count(false), 1);
    EXPECT_EQ(g_gameState.m_chatTabs.Find(false, 0)->TabName, "Party");
    UISubChatHisWnd* party = Sub(0);
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(party->GetTitle(), "Party");
    EXPECT_EQ(party->GetHistoryBox()->GetMessages(), (std::vector<std::string>{"party one", "party two"}));
    // The line goes to the chat window, not to the separate one, and still arrives there because
    // the entry's options moved with it.
    Line(m_chat, "party three", 1);
    EXPECT_EQ(party->GetHistoryBox()->GetMessages().back(), "party three") << "its filter came along";

    // Docking is asked of the separate window itself. The tab returns at the end of the strip with
    // the line received meanwhile and becomes the current one.
    party->SendMsg(nullptr, UIM_COMMAND, 346, 0, 0, 0);
    ASSERT_EQ(m_chat->GetBoxes().size(), 2u);
    EXPECT_EQ(g_gameState.m_chatTabs.Count(false), 0);
    EXPECT_EQ(g_gameState.m_chatTabs.Find(true, 1)->TabName, "Party");
    EXPECT_EQ(m_chat->GetBoxes()[1]->GetMessages(),
              (std::vector<std::string>{"party one", "party two", "party three"}));
    EXPECT_EQ(m_chat->GetCurrentTab(), 1);
    EXPECT_TRUE(g_windowMgr.GetSubChatWindows().empty());
    // The serial is read before ProcessInput, because the window no longer exists after it and the
    // pointer must not be used then.
    const int serial = party->GetSerial();
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.FindWindowBySerial(serial), nullptr) << "the separate window is gone";
}

// Covers both directions of the lock. It is lifted in between only to get a separate window whose
// docking can then be refused.
TEST_F(TearOffTest, WithTheDragLockOnNothingIsTornOffOrDocked) {
    g_gameState.m_canDragWnd = 0;
    m_chat->SendMsg(nullptr, UIM_COMMAND, 347, 0, 0, 0);
    EXPECT_EQ(m_chat->GetBoxes().size(), 2u);
    g_gameState.m_canDragWnd = 1;
    m_chat->SendMsg(nullptr, UIM_COMMAND, 347, 0, 0, 0);
    ASSERT_NE(Sub(0), nullptr);
    g_gameState.m_canDragWnd = 0;
    Sub(0)->SendMsg(nullptr, UIM_COMMAND, 346, 0, 0, 0);
    EXPECT_EQ(m_chat->GetBoxes().size(), 1u);
    EXPECT_NE(Sub(0), nullptr);
}

TEST_F(TearOffTest, ASeparateWindowWhoseNameDoesNotFitIsNotDocked) {
    m_chat->SendMsg(nullptr, UIM_COMMAND, 347, 0, 0, 0);
    ASSERT_NE(Sub(0), nullptr);
    // The name is written straight into the entry, which gets round the width check made when
    // retitling. Sixty wide letters leave no room in the tab strip.
    g_gameState.m_chatTabs.Find(false, 0)->TabName = std::string(60, 'W');
    Sub(0)->SendMsg(nullptr, UIM_COMMAND, 346, 0, 0, 0);
    EXPECT_EQ(m_chat->GetBoxes().size(), 1u);
    EXPECT_EQ(g_gameState.m_chatTabs.Count(false), 1);
    // This refusal is a chat line in the first tab and not a message box, so no game mode is
    // needed to answer it. The colour 0xFF is red, as the low byte holds red.
    EXPECT_EQ(ChatLines(m_chat).back(), "No room");
    EXPECT_EQ(m_chat->GetBoxes()[0]->GetRowColors().back(), 0xFFu);
}

// Releasing the mouse button ends a drag, and the position of the window at that moment decides
// whether it docks.
TEST_F(TearOffTest, DroppingAWindowDocksItOnlyWithItsBottomEdgeInsideTheChatWindow) {
    m_chat->SendMsg(nullptr, UIM_COMMAND, 347, 0, 0, 0);
    UISubChatHisWnd* party = Sub(0);
    ASSERT_NE(party, nullptr);
    m_chat->SetLines(4);
    m_chat->Move(0, 300);
    // Puts the bottom edge at 300 - 20 = 280, which is 20 pixels above the top of the chat window
    // at 300.
    party->Move(100, 300 - party->GetHeight() - 20);
    party->OnLBtnUp(10, 10);
    EXPECT_EQ(g_gameState.m_chatTabs.Count(false), 1) << "left edge inside, bottom edge above";
    // Now the bottom edge lies at 320, 20 pixels inside the chat window, while the top edge may
    // still be above it.
    party->Move(100, 300 + 20 - party->GetHeight());
    party->OnLBtnUp(10, 10);
    EXPECT_EQ(g_gameState.m_chatTabs.Count(false), 0);
    EXPECT_EQ(m_chat->GetBoxes().size(), 2u);
}

TEST_F(ChatWindowTest, ClosingASeparateWindowRenumbersTheOthers) {
    AddTab(true, Tab("Main", {0}));
    AddTab(false, Tab("A", {1}, 10, 10, 300, 95));
    AddTab(false, Tab("B", {1}, 20, 20, 300, 95));
    AddTab(false, Tab("C", {1}, 30, 30, 300, 95));
    UINewChatWnd* chat = MakeChat();
    ASSERT_NE(chat, nullptr);
    // The pointer to C is kept from before the closing, to show later that the same window was
    // given index 1 and not a new one opened in its place.
    UISubChatHisWnd* c = Sub(2);
    ASSERT_NE(c, nullptr);
    // Closing B (key 1) moves C from 2 to 1 in the table, in the manager's map and in the window's
    // own index. All three must agree, or lines and commands would reach the wrong window.
    Sub(1)->SendMsg(nullptr, UIM_COMMAND, 191, 0, 0, 0);
    ASSERT_EQ(g_gameState.m_chatTabs.Count(false), 2);
    EXPECT_EQ(g_gameState.m_chatTabs.Find(false, 1)->TabName, "C");
    EXPECT_EQ(Sub(1), c);
    EXPECT_EQ(c->GetIndex(), 1);
    EXPECT_EQ(Sub(2), nullptr);
    Line(chat, "to all", 1);
    EXPECT_EQ(c->GetHistoryBox()->GetMessages().back(), "to all") << "lines find the renumbered window";
}

TEST_F(ChatWindowTest, ASeparateWindowResizesInStepsAndKeepsItsSizeInItsEntry) {
    AddTab(true, Tab("Main", {0}));
    AddTab(false, Tab("Trade", {1}, 10, 10, 300, 95));
    ASSERT_NE(MakeChat(), nullptr);
    UISubChatHisWnd* trade = Sub(0);
    ASSERT_NE(trade, nullptr);
    // The expected sizes are 280 + 32n by 74 + 32n, rounded down and kept between 280 x 74 and 504
    // x 362. So 400 gives 280 + 3 * 32 = 376, since the next step, 408, is too wide, and 200 gives
    // 74 + 3 * 32 = 170.
    const struct {
        int width, height, expectedWidth, expectedHeight;
    } cases[] = {{400, 200, 376, 170}, {100, 10, 280, 74}, {900, 900, 504, 362}, {312, 106, 312, 106}};
    for (const auto& c : cases) {
        trade->SendMsg(trade->GetCornerGrip(), UIM_RESIZE_DRAG, 7, c.width, c.height, 0);
        EXPECT_EQ(trade->GetWidth(), c.expectedWidth) << c.width;
        EXPECT_EQ(trade->GetHeight(), c.expectedHeight) << c.height;
        EXPECT_EQ(g_gameState.m_chatTabs.Find(false, 0)->Width, c.expectedWidth);
        EXPECT_EQ(g_gameState.m_chatTabs.Find(false, 0)->Height, c.expectedHeight);
    }
    // Moving the window writes its new position to the entry at once, just as resizing does with
    // the size.
    trade->Move(150, 200);
    EXPECT_EQ(g_gameState.m_chatTabs.Find(false, 0)->XPos, 150);
    EXPECT_EQ(g_gameState.m_chatTabs.Find(false, 0)->YPos, 200);
    g_gameState.m_canDragWnd = 0;
    // The same drag gave a width of 376 in the first case, so staying at 312 is due to the lock
    // alone.
    trade->SendMsg(trade->GetCornerGrip(), UIM_RESIZE_DRAG, 7, 400, 200, 0);
    EXPECT_EQ(trade->GetWidth(), 312) << "the drag lock keeps the size";
}

// ---- retitling ----

TEST_F(ChatWindowTest, ADoubleClickOnTheTitleRetitlesASeparateWindowUnlessTheTitleIsTooWide) {
    AddTab(true, Tab("Main", {0}));
    AddTab(false, Tab("Trade", {1}, 10, 10, 300, 95));
    ASSERT_NE(MakeChat(), nullptr);
    UISubChatHisWnd* trade = Sub(0);
    ASSERT_NE(trade, nullptr);
    // One edit control serves every retitling. While it is not in use it is parked at a negative
    // x, which is what the checks below read as closed.
    UIEditCtrl2* edit = trade->GetRetitleEdit();

    g_gameState.m_canDragWnd = 0;
    trade->OnLBtnDblClk(10, 8);
    EXPECT_LT(edit->GetX(), 0) << "locked windows keep their title";

    g_gameState.m_canDragWnd = 1;
    trade->OnLBtnDblClk(10, 8);
    EXPECT_EQ(edit->GetX(), 5);
    edit->SetText("Shop");
    // The edit reports its end with UIM_DEFAULT: 0 accepts the text and 1 is Escape. The sender
    // has to be the edit itself.
    trade->SendMsg(edit, UIM_DEFAULT, 0, 0, 0, 0);
    EXPECT_EQ(trade->GetTitle(), "Shop");
    EXPECT_EQ(g_gameState.m_chatTabs.Find(false, 0)->TabName, "Shop");
    EXPECT_LT(edit->GetX(), 0);
    // The tab is the text width plus 10 pixels, but at least 25.
    EXPECT_EQ(trade->GetTitleTabWidth(), std::max(UIWindow::GetTextWidth("Shop", 4, 0, 12) + 10, 25));

    trade->OnLBtnDblClk(10, 8);
    edit->SetText("Escaped");
    trade->SendMsg(edit, UIM_DEFAULT, 1, 0, 0, 0);
    EXPECT_EQ(trade->GetTitle(), "Shop") << "Escape keeps the title";
    EXPECT_LT(edit->GetX(), 0);

    trade->OnLBtnDblClk(10, 8);
    // Eighty wide letters exceed the permitted title width. The refusal is a modal box, hence the
    // recorder around it, and the old title stays.
    const std::string wide(80, 'W');
    const auto boxes = RunAnsweringBoxes([&] {
        edit->SetText(wide.c_str());
        trade->SendMsg(edit, UIM_DEFAULT, 0, 0, 0, 0);
    });
    EXPECT_EQ(boxes, (std::vector<std::string>{"Too wide"}));
    EXPECT_EQ(trade->GetTitle(), "Shop");
}

// The single letter plus 10 pixels of margin comes to less than 25, so the lower limit decides.
TEST_F(ChatWindowTest, ANarrowTitleStillGetsATwentyFivePixelTab) {
    AddTab(true, Tab("Main", {0}));
    AddTab(false, Tab("i", {1}, 10, 10, 300, 95));
    ASSERT_NE(MakeChat(), nullptr);
    ASSERT_NE(Sub(0), nullptr);
    EXPECT_EQ(Sub(0)->GetTitleTabWidth(), 25);
}

TEST_F(ChatWindowTest, TheTabControlsRenameReachesTheTabsEntry) {
    AddTab(true, Tab("Main", {0}));
    AddTab(true, Tab("Party", {1}));
    UINewChatWnd* chat = MakeChat();
    ASSERT_NE(chat, nullptr);
    chat->SetLines(4);
    chat->SendMsg(nullptr, UIM_TAB_CHANGED, 1, 0, 0, 0);
    // The tab control sends the new name as a pointer and the tab's position, here 1, as the
    // second value.
    chat->SendMsg(chat->GetTabControl(), UIM_REDRAWN, reinterpret_cast<std::intptr_t>("Friends"), 1, 0, 0);
    EXPECT_EQ(g_gameState.m_chatTabs.Find(true, 1)->TabName, "Friends");
    chat->SendMsg(nullptr, UIM_REDRAWN, reinterpret_cast<std::intptr_t>("Nobody"), 1, 0, 0);
    EXPECT_EQ(g_gameState.m_chatTabs.Find(true, 1)->TabName, "Friends") << "only the tab control renames";
}

// ---- the filter window ----

class FilterTest : public ChatWindowTest {
protected:
    // Main shows kinds 0 and 3, so tests can tell options that start on from those that start off.
    // The filter opens on Main because it is the current tab.
    void SetUp() override {
        ChatWindowTest::SetUp();
        AddTab(true, Tab("Main", {0, 3}));
        AddTab(true, Tab("Party", {1}));
        m_chat = MakeChat();
        ASSERT_NE(m_chat, nullptr);
        m_chat->SendMsg(nullptr, UIM_COMMAND, 182, 0, 0, 0);
        m_filter = dynamic_cast<UIBattleMsgOptionWnd*>(g_windowMgr.GetWindow(WID_BATTLEMSGOPTIONWND));
        ASSERT_NE(m_filter, nullptr);
    }
    // A click on option row k of the visible list.
    void ClickRow(int k) { m_filter->OnLBtnDown(60, 17 + 20 * k + 5); }

    UINewChatWnd* m_chat = nullptr;
    // Valid only while the filter window is open. Tests that close it must not touch the pointer
    // afterwards.
    UIBattleMsgOptionWnd* m_filter = nullptr;
};

TEST_F(FilterTest, TheOptionButtonOpensTheFilterOfTheCurrentTab) {
    EXPECT_EQ(m_filter->GetEntryKey(), 0);
    EXPECT_TRUE(m_filter->IsTabList());
    EXPECT_EQ(m_filter->GetCaption(), "Main filter");
    EXPECT_EQ(m_filter->GetFlags()[0], 1);
    EXPECT_EQ(m_filter->GetFlags()[3], 1);
    EXPECT_EQ(m_filter->GetFlags()[1], 0);
    // The all box is checked only when every option is on, and Main has just two.
    EXPECT_EQ(m_filter->GetAllBox()->GetCheck(), 0);
    EXPECT_EQ(m_filter->GetVisibleRows(), 8);

    m_chat->SendMsg(nullptr, UIM_TAB_CHANGED, 1, 0, 0, 0);
    EXPECT_EQ(m_filter->GetEntryKey(), 1) << "a selected tab reloads the open filter";
    EXPECT_EQ(m_filter->GetCaption(), "Party filter");
    EXPECT_EQ(m_filter->GetFlags()[1], 1);

    m_chat->SendMsg(nullptr, UIM_COMMAND, 182, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_BATTLEMSGOPTIONWND), nullptr) << "a second press closes it";
}

// The values sent are the entry key, 1 for the docked table and the mode. The cases build on each
// other, so their order matters: mode 1 leaves key 0 showing, mode 2 loads key 1, a repeated mode
// 2 keeps it, and mode 0 for the entry on show closes the window.
TEST_F(FilterTest, TheCallModesDecideBetweenReloadingClosingAndNothing) {
    const struct {
        int key;
        int mode;
        bool open;
        int shownKey;
    } cases[] = {{1, 1, true, 0}, {1, 2, true, 1}, {1, 2, true, 1}, {1, 0, false, -1}};
    for (const auto& c : cases) {
        m_filter->SendMsg(nullptr, UIM_COMMAND, 182, c.key, 1, c.mode);
        UIWindow* open = g_windowMgr.GetWindow(WID_BATTLEMSGOPTIONWND);
        EXPECT_EQ(open != nullptr, c.open) << c.key << " mode " << c.mode;
        if (c.open) {
            EXPECT_EQ(m_filter->GetEntryKey(), c.shownKey);
        }
    }
}

TEST_F(FilterTest, RowClicksAndTheAllBoxWriteIntoTheEntry) {
    // A click flips an option and goes straight into the entry with no confirming step: option 1
    // goes from 0 to 1, and option 0 from 1 to 0.
    ClickRow(1);
    EXPECT_EQ(g_gameState.m_chatTabs.Find(true, 0)->options[1], 1);
    ClickRow(0);
    EXPECT_EQ(g_gameState.m_chatTabs.Find(true, 0)->options[0], 0);
    Line(m_chat, "kind zero", 0);
    EXPECT_TRUE(m_chat->GetBoxes()[0]->GetMessages().empty()) << "the tab now ignores kind 0";

    m_filter->GetAllBox()->SetCheck(1); // the box tells the window
    EXPECT_TRUE(g_gameState.m_chatTabs.Find(true, 0)->AllOn());
    EXPECT_EQ(m_filter->GetAllBox()->GetCheck(), 1);
    ClickRow(2);
    EXPECT_EQ(m_filter->GetAllBox()->GetCheck(), 0) << "one option off clears the all box";
    ClickRow(2);
    EXPECT_EQ(m_filter->GetAllBox()->GetCheck(), 1) << "the last one on sets it again";
    m_filter->GetAllBox()->SetCheck(0);
    for (int k = 0; k < ChatTabInfo::kOptionCount; ++k) {
        EXPECT_EQ(g_gameState.m_chatTabs.Find(true, 0)->options[k], 0) << k;
    }
}

// Of 23 rows 8 are visible, so the first row runs from 0 to 15. The result of a scroll message is
// the number of rows really moved: a page is 7 rows, from 14 only 1 is left, and -100 from row 8
// yields -8.
TEST_F(FilterTest, TheListScrollsOverTwentyThreeRowsWithTheLastOneEmpty) {
    EXPECT_GT(m_filter->GetScrollBar()->GetRange(), 0);
    const struct {
        int message;
        int a;
        int result;
        int firstRow;
    } cases[] = {{UIM_PAGEDOWN, 0, 7, 7}, {UIM_PAGEDOWN, 0, 7, 14}, {UIM_PAGEDOWN, 0, 1, 15},
                 {UIM_VSCROLL, 5, 0, 15}, {UIM_PAGEUP, 0, -7, 8},   {UIM_VSCROLL, -100, -8, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(m_filter->SendMsg(nullptr, c.message, c.a, 0, 0, 0), c.result) << c.message;
        EXPECT_EQ(m_filter->GetFirstRow(), c.firstRow) << c.message;
    }
    m_filter->OnWheel(-120);
    EXPECT_EQ(m_filter->GetFirstRow(), 3) << "the wheel moves three rows";
    m_filter->SendMsg(nullptr, UIM_VSCROLL, 100, 0, 0, 0);
    // With the first row at 15, the seventh visible line is 15 + 6 = 21 and the eighth is row 22,
    // which has no option behind it.
    EXPECT_EQ(m_filter->HitTestRow(60, 17 + 20 * 6 + 5), 21) << "the last option";
    EXPECT_EQ(m_filter->HitTestRow(60, 17 + 20 * 7 + 5), -1) << "the empty row below it";
    const std::uint8_t before = g_gameState.m_chatTabs.Find(true, 0)->options[21];
    ClickRow(7);
    EXPECT_EQ(g_gameState.m_chatTabs.Find(true, 0)->options[21], before);
    EXPECT_EQ(m_filter->GetSelectedRow(), -1);
}

TEST_F(FilterTest, ASeparateWindowsOptionButtonEditsItsOwnEntry) {
    AddTab(false, Tab("Trade", {5}, 10, 10, 300, 95));
    // The chat window already exists when the entry is added, so the separate window is opened by
    // hand here.
    UIWindow* trade = g_windowMgr.OpenSubChatWindow(0, 10, 10, 300, 95);
    ASSERT_NE(trade, nullptr);
    // Both entries have key 0 and differ only in their table. The open filter therefore has to
    // switch tables rather than take this as a second press and close.
    trade->SendMsg(nullptr, UIM_COMMAND, 182, 0, 0, 0);
    EXPECT_FALSE(m_filter->IsTabList());
    EXPECT_EQ(m_filter->GetCaption(), "Trade filter");
    ClickRow(6);
    EXPECT_EQ(g_gameState.m_chatTabs.Find(false, 0)->options[6], 1);
    EXPECT_EQ(g_gameState.m_chatTabs.Find(true, 0)->options[6], 0);
}

// ---- the mini window ----

TEST_F(ChatWindowTest, TheMiniWindowsCellsToggleTheirFlagsAndItFollowsTheChatWindow) {
    auto* mini = dynamic_cast<UISubChatMiniWnd*>(g_windowMgr.MakeWindow(WID_SUBCHATMINIWND));
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(mini->GetWidth(), 64);
    EXPECT_EQ(mini->GetHeight(), 32);
    UIRectInfo& info = g_windowMgr.GetRectInfo();
    // Each click flips one flag and the row gives both flags afterwards. Clicks at 32 and 1 flip
    // ST, those at 33, 0 and 64 flip BT.
    const struct {
        int x;
        int st, bt;
    } clicks[] = {{32, 1, 0}, {33, 1, 1}, {1, 0, 1}, {0, 0, 0}, {64, 0, 1}};
    for (const auto& c : clicks) {
        mini->OnLBtnDown(c.x, 5);
        EXPECT_EQ(info.onSTSubChat, c.st) << c.x;
        EXPECT_EQ(info.onBTSubChat, c.bt) << c.x;
    }
    // In this window command 191 flips the cell given as its value instead of closing anything.
    // The clicks above left ST at 0 and BT at 1.
    mini->SendMsg(nullptr, UIM_COMMAND, 191, 0, 0, 0);
    EXPECT_EQ(info.onSTSubChat, 1) << "cell 0 is the ST cell";
    mini->SendMsg(nullptr, UIM_COMMAND, 191, 1, 0, 0);
    EXPECT_EQ(info.onBTSubChat, 0) << "cell 1 is the BT cell";

    UINewChatWnd* chat = MakeChat();
    ASSERT_NE(chat, nullptr);
    // The mini window sits at the right side of the chat window with the bottom edges level: its
    // top is 200 plus the chat height minus its own 32 pixels.
    chat->Move(0, 200);
    EXPECT_EQ(mini->GetX(), chat->GetWidth());
    EXPECT_EQ(mini->GetY(), 200 + chat->GetHeight() - 32);
}

} // namespace
