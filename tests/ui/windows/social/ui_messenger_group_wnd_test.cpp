// The friends and party list: opened the way the player opens it, filled from the game
// state's lists as the packets fill them, its layout rules, the menu by tab and role, the
// lock, the confirmations, HP updates, the drop that pins a mini party window, and a
// list longer than its gauges.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "guild_window_fixture.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_fixture.h"
#include "modes/game/game_mode_social_ids.h"
#include "party_window_fixture.h"
#include "state/game_state.h"
#include "support/child_windows.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_gage.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/general/ui_message_box.h"
#include "ui/windows/social/ui_job_icon_button.h"
#include "ui/windows/social/ui_messenger_group_wnd.h"
#include "world/world.h"

namespace {

// The two lock buttons, which stand in the same place: 0 unlocks (shown while locked), 1 locks.
UIBitmapButton* LockButton(const UIMessengerGroupWnd& wnd, int which) {
    // Both buttons carry the same id, CMD_LOCK, so only their order among the window's children
    // tells them apart.
    return testsupport::ChildrenWithId<UIBitmapButton>(wnd, UIMessengerGroupWnd::CMD_LOCK)
        .at(static_cast<std::size_t>(which));
}

using gamemodetest::ModeMessages;
using gamemodetest::ModeMsg;
using gamemodetest::RunInGameMode;
using Wnd = UIMessengerGroupWnd;

using partytest::Answerer;
using partytest::kOwnId;
using partytest::Record;

// Each test fills the game state's lists first, then enters RunInGameMode and calls Open, so the
// window finds its entries when it is made. The tests then drive it with mouse calls and messages
// and read the result from the window, the logged mode messages and the texts of the answered
// boxes.
class MessengerGroupTest : public windowtest::WindowMgrTest {
protected:
    void SetUp() override {
        WindowMgrTest::SetUp();
        SetScreen(800, 600);
        // The Answerer keeps its answers and texts in static storage, so they outlive a test
        // unless they are emptied here.
        Answerer::Answers().clear();
        Answerer::Texts().clear();
        // The expected strings come from these texts: 1330 turns into "Invite Friend0" through its
        // %s, and 1533 is the question that the leader change must ask.
        LoadMessages({{96, "Leave"},
                      {97, "Expel"},
                      {102, "Friends"},
                      {103, "Party"},
                      {351, "Remove friend"},
                      {356, "Remove this friend?"},
                      {357, "Leave the party?"},
                      {360, "Whisper"},
                      {363, "Expel this member?"},
                      {1330, "Invite %s"},
                      {1532, "Make leader"},
                      {1533, "Hand over the lead?"},
                      {1534, "That member is offline."},
                      {2808, "Send mail"},
                      {3101, "Pin"},
                      {3102, "Unpin"},
                      {3231, "Members"}});
        // The lock is a static member and outlives every window. A test that left it at 1 would
        // block the commands of the next one.
        Wnd::s_partyWndLock = 0;
        // The window tells the player's own row by this id, so it must match the id in Ada's party
        // record.
        g_gameState.m_accountId = kOwnId;
        guildtest::SetPlayerName("Ada");
    }
    void TearDown() override {
        Wnd::s_partyWndLock = 0;
        Answerer::Answers().clear();
        Answerer::Texts().clear();
        WindowMgrTest::TearDown();
    }
    // The party Ada leads (or Bram leads): Ada, Bram online, Cleo offline.
    static void FillParty(bool adaLeads) {
        // The party tab shows this name in its title, as "Party(Lanterns)".
        g_gameState.m_partyName = "Lanterns";
        // The third argument of Record is the role, 0 for the leader and 1 for a plain member. The
        // fourth is 0 for online and 1 for offline. Ada comes first, so she is entry 0, Bram is 1
        // and Cleo is 2.
        g_gameState.AddPartyMember(Record(kOwnId, "Ada", adaLeads ? 0 : 1, 0));
        g_gameState.AddPartyMember(Record(2000002, "Bram", adaLeads ? 1 : 0, 0, 12, 61, ""));
        g_gameState.AddPartyMember(Record(2000003, "Cleo", 1, 1));
    }
    // Ids count up from 3000000, and i % 2 makes the even friends online and the odd ones offline:
    // Friend0 is online, Friend1 is offline.
    static void FillFriends(int count) {
        for (int i = 0; i < count; ++i) {
            g_gameState.AddFriend(Record(3000000 + i, "Friend" + std::to_string(i), 1, i % 2));
        }
    }
    // Opens the list the way the party button does (window 69, on the saved tab).
    static Wnd* Open(int savedTab) {
        // The reset goes before the tab is stored, so it cannot undo the next line. It also keeps
        // a layout saved by an earlier pass out of this one.
        g_windowMgr.ResetRectInfo(RECT_MESSENGERGROUP);
        g_windowMgr.GetRectInfo()[RECT_MESSENGERGROUP].radio = savedTab;
        // The tab window is the one that is made, while the list is fetched under its own id. The
        // result is null if the list is absent or of another class, so the callers assert on it
        // before use.
        g_windowMgr.MakeWindow(WID_MESSENGERTABWND);
        return dynamic_cast<Wnd*>(g_windowMgr.GetWindow(WID_MESSENGERGROUPWND));
    }
    // The player's own actor, which the own row's gauge follows.
    static void MakePlayer(CGameMode& mode) {
        // An existing player is kept, so calling this twice does not replace the actor that a
        // gauge already follows.
        if (mode.GetWorld()->player == nullptr) {
            mode.GetWorld()->CreatePlayer();
        }
    }
    static void AnswerBoxes() {
        // An Answerer is added only while no modal window stands, so repeated calls do not stack a
        // second one on top of it.
        if (g_windowMgr.GetModalWindow() == nullptr) {
            g_windowMgr.AddWindow(new Answerer());
        }
    }
    // Returns copies in the order of sending, taken from everything logged so far. Call it again
    // after a further command, because an earlier result does not grow.
    static std::vector<ModeMsg> Sent(int message) {
        std::vector<ModeMsg> found;
        for (const ModeMsg& m : ModeMessages()) {
            if (m.message == message) {
                found.push_back(m);
            }
        }
        return found;
    }
    // The player clicks the entry's row (press and release inside the window).
    static void Pick(Wnd& wnd, int index) {
        // Rows start at y 17, and the 2 lands just inside the row. With 34-pixel party rows and no
        // scrolling, index 1 gives 17 + 34 + 2 = 53. Index -1 gives -15, above the rows, which is
        // how a case asks for no selection.
        const int y = 17 + (index - wnd.GetScrollPos()) * wnd.GetRowHeight() + 2;
        wnd.OnLBtnDown(30, y);
        wnd.OnLBtnUp(30, y);
        // A fatal assertion leaves only this helper. The calling test runs on, with the failure
        // recorded.
        ASSERT_EQ(wnd.GetSelected(), index);
    }
    // The menu is built for the selected row, so the row is picked first. The commands come back
    // in menu order, and a command's position here is the number that UIM_MENU_SELECT takes later.
    static std::vector<int> MenuCommands(Wnd& wnd, int index) {
        Pick(wnd, index);
        wnd.SendMsg(nullptr, Wnd::UIM_OPEN_MENU, 0, 0, 0, 0);
        std::vector<int> commands;
        for (const SMenuItem& item : wnd.GetMenuItems()) {
            commands.push_back(item.command);
        }
        return commands;
    }
};

// Covers both saved tabs in one game mode run: the list is closed through its tab window in
// between and must come back with the other tab's entries, title and row height.
TEST_F(MessengerGroupTest, OpensOnTheSavedTabFilledFromTheLists) {
    FillParty(true);
    FillFriends(3);
    RunInGameMode([&](CGameMode&) {
        Wnd* wnd = Open(0);
        ASSERT_NE(wnd, nullptr);
        EXPECT_EQ(wnd->GetCurrentTab(), Wnd::kFriendTab);
        ASSERT_EQ(wnd->GetEntries().size(), 3u);
        EXPECT_EQ(wnd->GetEntries()[2].name, "Friend2");
        // The title holds the number of friends and the limit of 40.
        EXPECT_EQ(wnd->GetTitle(), "Friends(3/40)");
        EXPECT_EQ(wnd->GetRowHeight(), Wnd::kFriendRowHeight);

        // Deleting the tab window must take the list with it, which is why only the tab window is
        // deleted here and in the other tests.
        g_windowMgr.DeleteWindow(WID_MESSENGERTABWND);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_MESSENGERGROUPWND), nullptr);
        EXPECT_EQ(g_windowMgr.GetRectInfo()[RECT_MESSENGERGROUP].radio, Wnd::kFriendTab);

        wnd = Open(1);
        ASSERT_NE(wnd, nullptr);
        EXPECT_EQ(wnd->GetCurrentTab(), Wnd::kPartyTab);
        ASSERT_EQ(wnd->GetEntries().size(), 3u);
        EXPECT_EQ(wnd->GetTitle(), "Party(Lanterns)");
        EXPECT_EQ(wnd->GetRowHeight(), 34);
    });
}

// Compares three kinds of row: Ada online with an actor, Bram online without one, and Cleo
// offline. Only the first may show a gauge.
TEST_F(MessengerGroupTest, AnOfflineMemberIsGreyedWithoutGaugeAndCannotBeDraggedOrPinned) {
    FillParty(true);
    // These values must be set before the window opens, because the own gauge is read right after
    // opening and has to show 320 of 500.
    g_gameState.SetMaxHp(500);
    g_gameState.SetHp(320);
    RunInGameMode([&](CGameMode& mode) {
        MakePlayer(mode);
        Wnd* wnd = Open(1);
        ASSERT_NE(wnd, nullptr);
        EXPECT_EQ(wnd->GetJobIcon(0)->m_offline, 0);
        EXPECT_EQ(wnd->GetJobIcon(2)->m_offline, 1);
        // Only the file name is compared: rfind finds the last backslash and + 1 steps past it. In
        // a name without a backslash, npos + 1 wraps to 0 and the whole name is kept.
        EXPECT_EQ(wnd->GetJobIcon(2)->GetBitmapName(0).substr(wnd->GetJobIcon(2)->GetBitmapName(0).rfind('\\') + 1),
                  "icon_jobs_7.bmp");
        // The player's own row has its actor: the gauge stands in the row with the own HP.
        EXPECT_EQ(wnd->GetGauge(0)->GetX(), 47);
        EXPECT_EQ(wnd->GetGauge(0)->m_value1, 320);
        EXPECT_EQ(wnd->GetGauge(0)->m_max1, 500);
        // Bram has no actor in the world, Cleo is offline: no gauge.
        EXPECT_EQ(wnd->GetGauge(1)->GetX(), -100);
        // An x of -100 parks a gauge left of the window. The gauge object still exists, so the
        // test checks its position and not a null pointer.
        EXPECT_EQ(wnd->GetGauge(2)->GetX(), -100);
        // The offline member's menu lacks the pin and unpin entries.
        EXPECT_EQ(MenuCommands(*wnd, 2), (std::vector<int>{58, 7, 0, 43}));
        // Clicking the offline row selects it but pins nothing and starts no drag.
        wnd->OnLBtnDown(30, 17 + 2 * 34 + 5);
        // The press was at y 17 + 68 + 5 = 90, inside Cleo's row, which runs from 85 to 118.
        EXPECT_EQ(wnd->GetSelected(), 2);
        EXPECT_FALSE(g_windowMgr.IsDragWindowActive());
    });
}

TEST_F(MessengerGroupTest, TheMenuDependsOnTabAndRole) {
    // Leading adds 0 and 43 to another member's menu, and adds 5 for an online friend outside the
    // party. The own row has 9 where other members have 7. The order of the commands is part of
    // what is checked.
    const struct {
        const char* what;
        int tab;
        bool adaLeads;
        int index;
        std::vector<int> commands;
    } cases[] = {
        {"own row, leading", 1, true, 0, {58, 9, 60, 61}},
        {"another member, leading", 1, true, 1, {58, 7, 0, 43, 60, 61}},
        {"another member, not leading", 1, false, 1, {58, 7, 60, 61}},
        {"online friend not in the party, leading", 0, true, 0, {7, 58, 19, 5}},
        {"offline friend", 0, true, 1, {7, 58, 19}},
        {"online friend, not leading", 0, false, 0, {7, 58, 19}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The game state outlives each pass. Without clearing, the members and friends of the
        // previous case would still be there, with the old leader, when the lists are filled
        // again.
        g_gameState.ClearParty();
        g_gameState.ClearFriendList();
        FillParty(c.adaLeads);
        FillFriends(2);
        RunInGameMode([&](CGameMode&) {
            Wnd* wnd = Open(c.tab);
            ASSERT_NE(wnd, nullptr);
            EXPECT_EQ(MenuCommands(*wnd, c.index), c.commands);
            // Only the invite entry, command 5, carries a name in its text, so the text is checked
            // just where that entry closes the menu.
            if (c.commands.back() == 5) {
                EXPECT_EQ(wnd->GetMenuItems().back().text, "Invite Friend0");
            }
            EXPECT_NE(g_windowMgr.GetWindow(WID_MENUWND), nullptr);
            // Closing the window lets the next case open it again on its own tab.
            g_windowMgr.DeleteWindow(WID_MESSENGERTABWND);
        });
    }
}

TEST_F(MessengerGroupTest, TheLayoutSnapsCapsAndTrimsToWholeRows) {
    FillParty(true);
    FillFriends(2);
    // Each expected height is 58 plus whole rows. For party rows, 326 leaves 268, which holds 7
    // rows of 34: 58 + 238 = 296. Compact, 179 leaves 121, so 4 rows of 27 give 166. On the friend
    // tab 326 trims to 58 + 11 * 23 = 311, but the visible count is (311 - 180) / 23 + 5 = 10 in
    // whole numbers.
    const struct {
        int tab;
        int compact;
        int asked;
        int height;
        int rows;
    } cases[] = {
        {1, 0, 100, 296, 7},   // raised to 326, then trimmed to whole 34-pixel rows
        {1, 0, 400, 398, 10},  // trimmed
        {1, 0, 1000, 466, 12}, // cut to 12 rows
        {1, 1, 100, 166, 4},   // compact: raised to 179, rows of 27
        {0, 0, 326, 311, 10},  // friend rows of 23; (height - 180) / 23 + 5 rows
        {0, 0, 1000, 334, 11},
    };
    RunInGameMode([&](CGameMode&) {
        Wnd* wnd = Open(1);
        ASSERT_NE(wnd, nullptr);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "tab " << c.tab << " compact " << c.compact << " h " << c.asked);
            // One window serves all cases, so each sets everything again. The size comes last
            // because the row height it snaps to depends on the tab and on the compact layout.
            // CMD_TAB counts tabs from 1, hence the + 1.
            wnd->SendMsg(nullptr, UIM_COMMAND, Wnd::CMD_TAB, c.tab + 1, 0, 0);
            wnd->SendMsg(nullptr, UIM_COMMAND, c.compact ? Wnd::CMD_COMPACT : Wnd::CMD_FULL, 0, 0, 0);
            wnd->SendMsg(nullptr, UIM_RESIZE_DRAG, Wnd::kResizeMode, 999, c.asked, 0);
            // The drag asked for a width of 999, but the layout alone decides the width: 243 when
            // compact, 273 when full.
            EXPECT_EQ(wnd->GetWidth(), c.compact ? 243 : 273);
            EXPECT_EQ(wnd->GetHeight(), c.height);
            EXPECT_EQ(wnd->GetVisibleRows(), c.rows);
        }
        // Another resize mode is ignored.
        const int height = wnd->GetHeight();
        wnd->SendMsg(nullptr, UIM_RESIZE_DRAG, 3, 273, 1000, 0);
        EXPECT_EQ(wnd->GetHeight(), height);
    });
}

// With 20 friends and 10 visible rows the last scroll position is 20 - 10 = 10, and every limit
// below follows from that.
TEST_F(MessengerGroupTest, TheWheelScrollsAtMostThreeRowsWithinTheList) {
    FillFriends(20);
    RunInGameMode([&](CGameMode&) {
        Wnd* wnd = Open(0);
        ASSERT_NE(wnd, nullptr);
        ASSERT_EQ(wnd->GetVisibleRows(), 10);
        EXPECT_TRUE(wnd->IsScrollable());
        // Three rows per notch give 3, 6 and 9. The fourth notch has one row left and stops at 10,
        // and the fifth changes nothing.
        const int expected[] = {3, 6, 9, 10, 10};
        for (int position : expected) {
            wnd->OnWheel(-120);
            EXPECT_EQ(wnd->GetScrollPos(), position);
        }
        wnd->OnWheel(120);
        EXPECT_EQ(wnd->GetScrollPos(), 7);
        // The message returns the rows really moved, not the rows asked for: from 7, a request of
        // -100 moves only -7.
        EXPECT_EQ(wnd->SendMsg(nullptr, UIM_VSCROLL, -100, 0, 0, 0), -7);
        EXPECT_EQ(wnd->GetScrollPos(), 0);
        // A row hit below the scroll position is the entry at that offset.
        wnd->SendMsg(nullptr, UIM_VSCROLL, 4, 0, 0, 0);
        // The y is 41, one pixel into the second visible row, which starts at 40. With the list
        // scrolled by 4, that is entry 4 + 1 = 5.
        EXPECT_EQ(wnd->HitTestRow(20, 17 + 23 + 1), 5);
        // An x of 1 lies left of the rows, and the y of 16 below is one pixel above the first row.
        // Both give -1 and not the nearest entry.
        EXPECT_EQ(wnd->HitTestRow(1, 30), -1);
        EXPECT_EQ(wnd->HitTestRow(20, 16), -1);
    });
}

TEST_F(MessengerGroupTest, ConfirmationsSendOnlyWhenAnsweredOk) {
    // Three things can stop a message: the answer "no", expelling oneself, and leaving from
    // another member's row, the last two even with "yes" queued. Index -1 marks the leave button,
    // which needs no selected row.
    const struct {
        const char* what;
        int tab;
        int index;
        int command;
        int answer;
        int message;
        std::size_t sent;
    } cases[] = {
        {"expel, OK", 1, 1, Wnd::CMD_REMOVE, CMD_YES, gamemsg::MM_PARTY_EXPEL, 1},
        {"expel, no", 1, 1, Wnd::CMD_REMOVE, CMD_NO, gamemsg::MM_PARTY_EXPEL, 0},
        {"expel oneself", 1, 0, Wnd::CMD_REMOVE, CMD_YES, gamemsg::MM_PARTY_EXPEL, 0},
        {"remove friend, OK", 0, 1, Wnd::CMD_REMOVE, CMD_YES, gamemsg::MM_FRIEND_DELETE, 1},
        {"remove friend, no", 0, 1, Wnd::CMD_REMOVE, CMD_NO, gamemsg::MM_FRIEND_DELETE, 0},
        {"leave from own row, OK", 1, 0, Wnd::CMD_LEAVE_OWN, CMD_YES, gamemsg::MM_PARTY_LEAVE, 1},
        {"leave from another's row", 1, 1, Wnd::CMD_LEAVE_OWN, CMD_YES, gamemsg::MM_PARTY_LEAVE, 0},
        {"leave button, no", 1, -1, Wnd::CMD_LEAVE_PARTY, CMD_NO, gamemsg::MM_PARTY_LEAVE, 0},
        {"leave button, OK", 1, -1, Wnd::CMD_LEAVE_PARTY, CMD_YES, gamemsg::MM_PARTY_LEAVE, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_gameState.ClearParty();
        g_gameState.ClearFriendList();
        FillParty(true);
        FillFriends(2);
        RunInGameMode([&](CGameMode&) {
            Wnd* wnd = Open(c.tab);
            ASSERT_NE(wnd, nullptr);
            // The Answerer must stand before the command goes out, because the sent messages are
            // read straight after it.
            AnswerBoxes();
            // Assigning replaces the whole queue, so an answer that the previous case left unused
            // cannot answer this one.
            Answerer::Answers() = {c.answer};
            Pick(*wnd, c.index);
            wnd->SendMsg(nullptr, UIM_COMMAND, c.command, 0, 0, 0);
            // "expel, no" expects 0 right after "expel, OK" sent 1, so the count relies on a
            // message log that starts empty for each RunInGameMode.
            const std::vector<ModeMsg> sent = Sent(c.message);
            // A fatal assertion, because sent[0] is read below. It leaves only the lambda, and the
            // loop goes on with the next case.
            ASSERT_EQ(sent.size(), c.sent);
            // Index 1 is Friend1 with id 3000001. The message carries that id and also the id less
            // 1850000, here 1150001.
            if (c.sent == 1 && c.message == gamemsg::MM_FRIEND_DELETE) {
                EXPECT_EQ(sent[0].a, 3000001);
                EXPECT_EQ(sent[0].b, 3000001 - 1850000);
            }
            g_windowMgr.DeleteWindow(WID_MESSENGERTABWND);
        });
    }
}

TEST_F(MessengerGroupTest, TheLockBlocksCommandsUntilUnlocked) {
    FillParty(true);
    RunInGameMode([&](CGameMode&) {
        Wnd* wnd = Open(1);
        ASSERT_NE(wnd, nullptr);
        AnswerBoxes();
        // Button 7 locks; button 6 then stands in its place.
        wnd->SendMsg(LockButton(*wnd, 1), UIM_COMMAND, Wnd::CMD_LOCK, 0, 0, 0);
        // Both buttons send CMD_LOCK, so the test passes the pressed button as the sender, as a
        // real click would.
        EXPECT_EQ(Wnd::s_partyWndLock, 1);
        EXPECT_EQ(LockButton(*wnd, 0)->GetShow(), 1);
        EXPECT_EQ(LockButton(*wnd, 0)->GetX(), 135);
        EXPECT_EQ(LockButton(*wnd, 1)->GetShow(), 0);
        // Picking a row still works under the lock, and the helper asserts it. What must do
        // nothing are the three actions that follow: expel, leave and the right click on Bram's
        // row.
        Pick(*wnd, 1);
        wnd->SendMsg(nullptr, UIM_COMMAND, Wnd::CMD_REMOVE, 0, 0, 0);
        wnd->SendMsg(nullptr, UIM_COMMAND, Wnd::CMD_LEAVE_PARTY, 0, 0, 0);
        wnd->OnRBtnUp(30, 17 + 34 + 5);
        EXPECT_TRUE(Answerer::Texts().empty());
        EXPECT_EQ(g_windowMgr.GetWindow(WID_MENUWND), nullptr);
        EXPECT_TRUE(Sent(gamemsg::MM_PARTY_EXPEL).empty());
        // Unlocking always works.
        wnd->SendMsg(LockButton(*wnd, 0), UIM_COMMAND, Wnd::CMD_LOCK, 0, 0, 0);
        EXPECT_EQ(Wnd::s_partyWndLock, 0);
        EXPECT_EQ(LockButton(*wnd, 1)->GetShow(), 1);
        // Bram is still selected from before the unlock, so no new pick is needed. No answer was
        // queued either: the expected message shows that an Answerer without one confirms the box.
        wnd->SendMsg(nullptr, UIM_COMMAND, Wnd::CMD_REMOVE, 0, 0, 0);
        EXPECT_EQ(Sent(gamemsg::MM_PARTY_EXPEL).size(), 1u);
    });
}

// Runs the same menu entry on Cleo, who is offline, and then on Bram. Only the second may ask the
// question and send the message.
TEST_F(MessengerGroupTest, ALeaderChangeToAnOfflineMemberIsRefusedInTheChat) {
    FillParty(true);
    RunInGameMode([&](CGameMode&) {
        Wnd* wnd = Open(1);
        ASSERT_NE(wnd, nullptr);
        AnswerBoxes();
        // Cleo's menu is 58, 7, 0, 43, so the last entry is also position 3. The select message
        // takes the position, not the command number.
        ASSERT_EQ(MenuCommands(*wnd, 2).back(), 43);
        wnd->SendMsg(nullptr, Wnd::UIM_MENU_SELECT, 3, 0, 0, 0);
        EXPECT_TRUE(Answerer::Texts().empty());
        EXPECT_TRUE(Sent(gamemsg::MM_PARTY_CHANGE_LEADER).empty());
        // Bram's menu is longer, but 43 stands at position 3 there too, so the same select message
        // reaches it.
        ASSERT_EQ(MenuCommands(*wnd, 1)[3], 43);
        wnd->SendMsg(nullptr, Wnd::UIM_MENU_SELECT, 3, 0, 0, 0);
        ASSERT_EQ(Answerer::Texts().size(), 1u);
        EXPECT_EQ(Answerer::Texts()[0], "Hand over the lead?");
        const std::vector<ModeMsg> sent = Sent(gamemsg::MM_PARTY_CHANGE_LEADER);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].a, 2000002);
    });
}

TEST_F(MessengerGroupTest, HpUpdatesReachTheOwnRowOnly) {
    FillParty(true);
    g_gameState.SetMaxHp(400);
    g_gameState.SetHp(400);
    RunInGameMode([&](CGameMode& mode) {
        MakePlayer(mode);
        Wnd* wnd = Open(1);
        ASSERT_NE(wnd, nullptr);
        // Changed only after the window opened, so the gauge still holds the old 400 until the
        // message arrives.
        g_gameState.SetHp(123);
        // The own row takes the game state's values whatever the message carries.
        EXPECT_EQ(wnd->SendMsg(nullptr, UIM_COMMAND, Wnd::CMD_PARTY_MEMBER_HP, kOwnId, 9, 9), 1);
        // The message carried 9 and 9. Showing 123 of 400 proves that the own row read the game
        // state instead.
        EXPECT_EQ(wnd->GetGauge(0)->m_value1, 123);
        EXPECT_EQ(wnd->GetGauge(0)->m_max1, 400);
        // Bram's actor is not in the world: found, but no gauge moves; Cleo is offline.
        EXPECT_EQ(wnd->SendMsg(nullptr, UIM_COMMAND, Wnd::CMD_PARTY_MEMBER_HP, 2000002, 50, 100), 1);
        EXPECT_EQ(wnd->GetGauge(1)->GetX(), -100);
        // The result 0 means that no row took the update. An offline member counts the same as id
        // 42, which is in no party.
        EXPECT_EQ(wnd->SendMsg(nullptr, UIM_COMMAND, Wnd::CMD_PARTY_MEMBER_HP, 2000003, 50, 100), 0);
        EXPECT_EQ(wnd->SendMsg(nullptr, UIM_COMMAND, Wnd::CMD_PARTY_MEMBER_HP, 42, 50, 100), 0);
    });
}

TEST_F(MessengerGroupTest, EntriesPastTheFortiethGetNoGaugeOrIconAndStillDraw) {
    g_gameState.AddPartyMember(Record(kOwnId, "Ada", 0, 0));
    // i runs from 1 to 40, so the ids are 2000002 to 2000041. With Ada that makes 41 entries, one
    // more than there are gauges.
    for (int i = 1; i < 41; ++i) {
        g_gameState.AddPartyMember(Record(2000001 + i, "M" + std::to_string(i), 1, 0));
    }
    RunInGameMode([&](CGameMode&) {
        Wnd* wnd = Open(1);
        ASSERT_NE(wnd, nullptr);
        ASSERT_EQ(wnd->GetEntries().size(), 41u);
        EXPECT_EQ(wnd->GetGaugeCount(), Wnd::kPositions);
        EXPECT_EQ(wnd->GetGauge(40), nullptr);
        EXPECT_EQ(wnd->GetJobIcon(40), nullptr);
        // 2000041 is entry 40, the one without a gauge. The update must still find it and return
        // 1, without reaching for the missing gauge.
        EXPECT_EQ(wnd->SendMsg(nullptr, UIM_COMMAND, Wnd::CMD_PARTY_MEMBER_HP, 2000041, 5, 10), 1);
        wnd->SendMsg(nullptr, UIM_VSCROLL, 100, 0, 0, 0);
        EXPECT_EQ(wnd->GetScrollPos(), 41 - wnd->GetVisibleRows());
        // The list is scrolled to its end, so this forced redraw has to draw the entry whose gauge
        // and icon are null.
        wnd->InvalidateAll();
        wnd->UpdateSurface(1);
        EXPECT_EQ(wnd->GetJobIcon(39)->GetX(), 5);
    });
}

TEST_F(MessengerGroupTest, ADropPinsAMiniWindowOutsideTheList) {
    FillParty(true);
    RunInGameMode([&](CGameMode&) {
        Wnd* wnd = Open(1);
        ASSERT_NE(wnd, nullptr);
        // The window now starts at x 400 and is at least 243 wide, so (450, 150) is inside it
        // while the drops at x 20 and 300 are outside.
        wnd->Move(400, 100);
        // Inside the window: nothing.
        wnd->DropMember(450, 150, 1);
        EXPECT_EQ(g_gameState.GetMiniPartyInfo(2000002).shown, 0);
        // Left of the cells, below the grid's top: the slot at that height.
        const int top = g_windowMgr.MiniPartyTop();
        wnd->DropMember(20, top + 2 * 40 + 5, 1);
        // 85 pixels below the grid's top is 85 / 40 = 2 in whole rows, so the pin gets slot 2.
        // This is a copy of the pin and has to be fetched again after the next drop.
        SMiniPartyInfo pin = g_gameState.GetMiniPartyInfo(2000002);
        EXPECT_EQ(pin.shown, 1);
        EXPECT_EQ(pin.slot, 2);
        EXPECT_EQ(g_windowMgr.GetMiniPartyWindows().size(), 1u);
        // Pinned already: not again.
        wnd->DropMember(20, top + 10, 1);
        EXPECT_EQ(g_windowMgr.GetMiniPartyWindows().size(), 1u);
        // Elsewhere: the first free slot.
        const int free = g_windowMgr.FirstFreeMiniPartySlot();
        // The free slot was read before the drop that takes it. It cannot be 2, because Bram's pin
        // holds that one.
        EXPECT_NE(free, 2);
        wnd->DropMember(300, 500, 0);
        pin = g_gameState.GetMiniPartyInfo(kOwnId);
        EXPECT_EQ(pin.shown, 1);
        EXPECT_EQ(pin.slot, free);
        EXPECT_EQ(g_windowMgr.GetMiniPartyWindows().size(), 2u);
    });
}

} // namespace
