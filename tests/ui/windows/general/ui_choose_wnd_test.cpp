// The NPC menu and the warp list: option numbering over hidden options and item tokens,
// OK and Cancel, the warp entries' shown names and answers, and their snapshots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/item_text_tables.h"
#include "npc_windows_fixture.h"
#include "state/game_state.h"
#include "ui/controls/ui_list_box.h"
#include "ui/controls/ui_static_text.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/windows/general/ui_choose_wnd.h"

namespace {

constexpr std::intptr_t kNpc = 6100;
constexpr std::intptr_t kWarpSkill = 27;

// Fixture whose two builders, Menu and Warps, replace an open window with a new one, fill it by
// messages and hand it back. A test can therefore call them repeatedly and count rows and options
// from zero each time.
class ChooseWndTest : public windowtest::NpcWindowTest {
protected:
    void SetUp() override {
        NpcWindowTest::SetUp();
        // Message 666 holds the marker text, so in these tests an option containing "@hidden@"
        // counts as hidden. The other four messages are shown names and the caption of the warp
        // list.
        LoadMessages({{187, "Unknown place"}, {212, "Anywhere"}, {213, "Where to?"}, {218, "Stay"}, {666, "@hidden@"}});
        ResetItemTextTables();
        g_itemDescTable[512].identifiedDisplayName = "Red Apple";
        // The table is keyed by ".rsw" names while the warp entries end in ".gat", so a shown name
        // is found only if the extension is bridged: "velmora.gat" has to reach "velmora.rsw".
        g_gameState.m_mapNameTable = {{"brannhold.rsw", "Brannhold"}, {"velmora.rsw", "Velmora Square"}};
    }
    void TearDown() override {
        // The item tables are global, so "Red Apple" would leak into later tests if it were not
        // cleared here.
        ResetItemTextTables();
        NpcWindowTest::TearDown();
    }
    UIChooseWnd* Menu(const std::vector<const char*>& options) {
        g_windowMgr.DeleteWindow(WID_CHOOSEWND);
        auto* menu = dynamic_cast<UIChooseWnd*>(g_windowMgr.MakeWindow(WID_CHOOSEWND));
        // EXPECT rather than ASSERT, because a function that returns a value cannot use the ASSERT
        // macros.
        EXPECT_NE(menu, nullptr);
        for (const char* option : options) {
            SendText(menu, UIChooseWnd::UIM_CHOOSE_ADD, option);
        }
        // The NPC id follows the options and comes back as the second value of the answer.
        Send(menu, UIChooseWnd::UIM_CHOOSE_SETNPC, kNpc);
        return menu;
    }
    UIChooseWarpWnd* Warps(const std::vector<const char*>& names) {
        g_windowMgr.DeleteWindow(WID_CHOOSEWARPWND);
        auto* warps = dynamic_cast<UIChooseWarpWnd*>(g_windowMgr.MakeWindow(WID_CHOOSEWARPWND));
        EXPECT_NE(warps, nullptr);
        Send(warps, UIChooseWarpWnd::UIM_WARP_SETSKILL, kWarpSkill);
        for (const char* name : names) {
            SendText(warps, UIChooseWarpWnd::UIM_CHOOSE_ADD, name);
        }
        return warps;
    }
    static void Pick(UIChooseBaseWnd* window, int row) {
        UIListBox* list = window->GetList();
        // Clicks two pixels inside the row, in the list's own coordinates, so row 3 is hit at 3 *
        // m_rowHeight + 2. This counts from the top of the list and so expects it unscrolled.
        list->OnLBtnDown(2, row * list->m_rowHeight + 2);
    }
};

TEST_F(ChooseWndTest, HiddenOptionsAndItemTokensKeepTheServersNumbering) {
    UIChooseWnd* menu = Menu({"A", "B @hidden@", "C", "^nItemID^512", "^nItemID^0", "D"});
    EXPECT_EQ(menu->GetList()->GetRows(), (std::vector<std::string>{"A", "C", "Red Apple", "", "D"}));
    // The six options are numbered 0 to 5 as they arrive. The hidden one keeps number 1 but gets
    // no row, so row 1 ("C") maps to option 2. Item 0 still gets a row, with empty text.
    EXPECT_EQ(menu->GetRowOptions(), (std::vector<int>{0, 2, 3, 4, 5}));
    SendText(menu, UIChooseWnd::UIM_CHOOSE_ADD, nullptr);
    // After six options the counter stands at 5, the last number given out; a counted null would
    // have made it 6.
    EXPECT_EQ(menu->GetOptionCounter(), 5) << "a null option takes no number";

    struct Case {
        int row;
        std::intptr_t choice;
    };
    // The answer is the option's number plus one, not the row: row 1 is option 2 and is sent as 3,
    // row 3 is option 4 and is sent as 5.
    for (const Case& c : {Case{1, 3}, Case{2, 4}, Case{0, 1}, Case{3, 5}}) {
        ResetNpcClickTime();
        menu = Menu({"A", "B @hidden@", "C", "^nItemID^512", "^nItemID^0", "D"});
        Pick(menu, c.row);
        const std::vector<Sent> sent = InGame([&] { Send(menu, UIM_COMMAND, CMD_OK); });
        ASSERT_EQ(sent.size(), 1u) << c.row;
        EXPECT_EQ(sent[0].message, MM_NPC_CHOOSE);
        EXPECT_EQ(sent[0].a, c.choice) << c.row;
        EXPECT_EQ(sent[0].b, kNpc);
        EXPECT_TRUE(g_windowMgr.IsPendingDelete(menu)) << "the menu closes itself";
        // The checks on the menu come before this call, since a window pending deletion may be
        // freed while input is processed.
        g_windowMgr.ProcessInput();
    }
}

TEST_F(ChooseWndTest, CancelAnswers255AndClosesTheGameWindowsAndAMenuWithoutRowsTakesOkAsCancel) {
    struct Case {
        std::vector<const char*> options;
        int command;
        bool pick;
        std::vector<int> messages;
        std::intptr_t choice;
    };
    // The first case picks row 1 and still expects -1, so Cancel overrides a selection. The next
    // two have no visible row, one because its only option is hidden, and there OK acts as Cancel.
    // In the last case rows exist but none is picked, so nothing is sent and its choice of 0 is
    // not compared.
    const Case cases[] = {
        {{"A", "B"}, CMD_CANCEL, true, {MM_NPC_CHOOSE, MM_CLOSE_GAME_WINDOWS}, -1},
        {{"only @hidden@"}, CMD_OK, false, {MM_NPC_CHOOSE, MM_CLOSE_GAME_WINDOWS}, -1},
        {{}, CMD_OK, false, {MM_NPC_CHOOSE, MM_CLOSE_GAME_WINDOWS}, -1},
        {{"A", "B"}, CMD_OK, false, {}, 0},
    };
    for (const Case& c : cases) {
        ResetNpcClickTime();
        UIChooseWnd* menu = Menu(c.options);
        if (c.pick) {
            Pick(menu, 1);
        }
        const std::vector<Sent> sent = InGame([&] { Send(menu, UIM_COMMAND, c.command); });
        EXPECT_EQ(Messages(sent), c.messages) << c.options.size() << " " << c.command;
        if (!sent.empty()) {
            EXPECT_EQ(sent[0].a, c.choice);
            // The message carries -1; cut to one unsigned byte it becomes 255.
            EXPECT_EQ(static_cast<std::uint8_t>(sent[0].a), 255) << "travels as choice 255";
            EXPECT_EQ(sent[0].b, kNpc);
        } else {
            EXPECT_EQ(g_windowMgr.GetWindow(WID_CHOOSEWND), menu) << "OK without a selection keeps the menu";
        }
    }
}

TEST_F(ChooseWndTest, TheUpAndDownKeysMoveTheSelection) {
    UIChooseWnd* menu = Menu({"A", "B", "C"});
    EXPECT_EQ(menu->GetList()->GetSelected(), -1) << "nothing is chosen at first";
    // From -1 the four steps lead to 0, 1, 0 and 1. Two more then reach 2 and stay there, without
    // wrapping round to the first row.
    Send(menu, UIM_SELECTNEXT);
    Send(menu, UIM_SELECTNEXT);
    Send(menu, UIM_SELECTPREV);
    Send(menu, UIM_SELECTNEXT);
    EXPECT_EQ(menu->GetList()->GetSelected(), 1);
    Send(menu, UIM_SELECTNEXT);
    Send(menu, UIM_SELECTNEXT);
    EXPECT_EQ(menu->GetList()->GetSelected(), 2) << "the last row stays chosen";
}

TEST_F(ChooseWndTest, TheMenuSnapshotRestoresItsRowsAndTakesTheDialogsButton) {
    UIChooseWnd* menu = Menu({"Go", "Wait @hidden@", "Leave"});
    // The bytes are held in a vector of their own, so they outlast the menu that is deleted below.
    const std::vector<BYTE> snapshot = menu->MakeSnapshot();
    auto* dialog = dynamic_cast<UISayDialogWnd*>(g_windowMgr.MakeWindow(WID_SAYDIALOGWND));
    ASSERT_NE(dialog, nullptr);
    // Gives the dialog a button first, so that the empty button list at the end shows a removal.
    Send(dialog, UISayDialogWnd::UIM_SAY_SHOWNEXT);
    g_windowMgr.DeleteWindow(WID_CHOOSEWND);
    g_windowMgr.ProcessInput();
    auto* restored = dynamic_cast<UIChooseWnd*>(g_windowMgr.MakeWindow(WID_CHOOSEWND));
    ASSERT_NE(restored, nullptr);
    // Address and length travel as two message values; the vector has to live until the call
    // returns.
    Send(restored, UIM_RESTORESTATE, reinterpret_cast<std::intptr_t>(snapshot.data()),
         static_cast<std::intptr_t>(snapshot.size()));
    EXPECT_EQ(restored->GetList()->GetRows(), (std::vector<std::string>{"Go", "Leave"}));
    EXPECT_TRUE(dialog->GetButtons().empty()) << "the dialog's next button goes";
}

TEST_F(ChooseWndTest, TheWarpListShowsNamesAndAnswersWithTheRawEntry) {
    // Six names go in and five rows come out, as the null adds none. "Random" and "cancel" take
    // fixed messages, the two known maps take their table names, and "nowhere.gat" falls back to
    // message 187.
    UIChooseWarpWnd* warps = Warps({"Random", "velmora.gat", "brannhold.gat", "nowhere.gat", "cancel", nullptr});
    EXPECT_STREQ(warps->GetCaption()->GetText(), "Where to?");
    EXPECT_EQ(warps->GetList()->GetRows(),
              (std::vector<std::string>{"Anywhere", "Velmora Square", "Brannhold", "Unknown place", "Stay"}));
    struct Case {
        int row;
        int command;
        std::string answer;
    };
    // Rows refer to the shorter list made in the loop, where "cancel" is row 3. Choosing that row
    // with OK gives the same answer as the Cancel command. Row -1 means that nothing is picked,
    // and an empty answer that no message is expected.
    const Case cases[] = {
        {1, CMD_OK, "velmora.gat"}, {0, CMD_OK, "Random"}, {3, CMD_OK, "cancel"},
        {-1, CMD_CANCEL, "cancel"}, {-1, CMD_OK, ""},
    };
    for (const Case& c : cases) {
        warps = Warps({"Random", "velmora.gat", "brannhold.gat", "cancel"});
        if (c.row >= 0) {
            Pick(warps, c.row);
        }
        const std::vector<Sent> sent = InGame([&] { Send(warps, UIM_COMMAND, c.command); });
        if (c.answer.empty()) {
            EXPECT_TRUE(sent.empty()) << "OK without a selection answers nothing";
            EXPECT_FALSE(g_windowMgr.IsPendingDelete(warps));
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << c.row;
        EXPECT_EQ(sent[0].message, MM_SELECT_WARP);
        // The answer is the entry as it was added, "velmora.gat", and not the shown "Velmora
        // Square".
        EXPECT_EQ(sent[0].textA, c.answer);
        EXPECT_EQ(sent[0].b, kWarpSkill);
        EXPECT_TRUE(g_windowMgr.IsPendingDelete(warps));
        g_windowMgr.ProcessInput();
    }
}

TEST_F(ChooseWndTest, ARestoredWarpListShowsEachRecordedEntryOnce) {
    UIChooseWarpWnd* warps = Warps({"velmora.gat", "Random", "cancel"});
    const std::vector<BYTE> snapshot = warps->MakeSnapshot();
    g_windowMgr.DeleteWindow(WID_CHOOSEWARPWND);
    g_windowMgr.ProcessInput();
    auto* restored = dynamic_cast<UIChooseWarpWnd*>(g_windowMgr.MakeWindow(WID_CHOOSEWARPWND));
    ASSERT_NE(restored, nullptr);
    Send(restored, UIM_RESTORESTATE, reinterpret_cast<std::intptr_t>(snapshot.data()),
         static_cast<std::intptr_t>(snapshot.size()));
    // The raw entries and the shown rows are compared apart, because the answer comes from the
    // former and the display from the latter. An entry restored twice would lengthen these vectors
    // and fail the comparison.
    EXPECT_EQ(restored->GetEntries(), (std::vector<std::string>{"velmora.gat", "Random", "cancel"}));
    EXPECT_EQ(restored->GetList()->GetRows(), (std::vector<std::string>{"Velmora Square", "Anywhere", "Stay"}));
}

TEST_F(ChooseWndTest, TheManagersSnapshotBringsTheConversationWindowsBack) {
    auto* dialog = dynamic_cast<UISayDialogWnd*>(g_windowMgr.MakeWindow(WID_SAYDIALOGWND));
    ASSERT_NE(dialog, nullptr);
    SendText(dialog, UISayDialogWnd::UIM_SAY_ADDTEXT, "Choose well.", kNpc);
    Send(dialog, UISayDialogWnd::UIM_SAY_SHOWNEXT);
    Menu({"Go", "Stay"});
    Warps({"velmora.gat", "cancel"});
    const std::vector<BYTE> snapshot = g_windowMgr.MakeReplaySnapshot();

    g_windowMgr.Reset();
    // Proves that the reset removed the dialog, so what is found afterwards was built from the
    // snapshot. The old pointers are stale from here on, which is why the windows are looked up
    // again by id.
    ASSERT_EQ(g_windowMgr.GetWindow(WID_SAYDIALOGWND), nullptr);
    g_windowMgr.ApplyReplaySnapshot(snapshot);
    dialog = dynamic_cast<UISayDialogWnd*>(g_windowMgr.GetWindow(WID_SAYDIALOGWND));
    auto* menu = dynamic_cast<UIChooseWnd*>(g_windowMgr.GetWindow(WID_CHOOSEWND));
    auto* warps = dynamic_cast<UIChooseWarpWnd*>(g_windowMgr.GetWindow(WID_CHOOSEWARPWND));
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(warps, nullptr);
    EXPECT_EQ(dialog->GetViewer()->GetRows(), std::vector<std::string>{"Choose well."});
    EXPECT_EQ(menu->GetList()->GetRows(), (std::vector<std::string>{"Go", "Stay"}));
    EXPECT_EQ(warps->GetEntries(), (std::vector<std::string>{"velmora.gat", "cancel"}));
}

} // namespace
