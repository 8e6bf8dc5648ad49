// The command list: rows and scrolling, clicks that run a command once, the help balloon
// from the scripts, the lamps and the detail window kept in step.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <functional>
#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "support/fake_mode.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_tab.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/general/ui_command_list_wnd.h"
#include "ui/windows/general/ui_detail_level_wnd.h"

namespace {

using windowtest::WindowMgrTest;

// Words of the switches the scripts may list, with their command codes.
const char* const kWords[] = {"/snap", "/skillsnap", "/itemsnap", "/noctrl", "/showname"};
constexpr int kItemSnapCode = 47;
constexpr DWORD kOnColour = 0xFF00C000u;
constexpr DWORD kOffColour = 0xFFC00000u;

// Fixture for a window that reads the global g_cmdOnOffList. Tests fill that list through List
// before they call Open, and RunInFakeMode collects the messages which a click sends to the game
// mode.
class CommandListWndTest : public WindowMgrTest {
protected:
    void SetUp() override {
        WindowMgrTest::SetUp();
        g_gameState.BuildChatCommands();
        g_cmdOnOffList.clear();
        // Each lamp picture is 12 x 12, or 144 pixels, of a single colour, so one pixel read
        // inside a lamp tells which picture was drawn.
        WriteBitmap(std::string(kUIFolder) + "basic_interface\\grp_online.bmp", 12, 12,
                    std::vector<DWORD>(144, kOnColour));
        WriteBitmap(std::string(kUIFolder) + "basic_interface\\grp_offline.bmp", 12, 12,
                    std::vector<DWORD>(144, kOffColour));
    }
    void TearDown() override {
        // The list is global and its entries point at option values, so it is emptied before the
        // base fixture is torn down.
        g_cmdOnOffList.clear();
        testsupport::ClearFakeModes();
        WindowMgrTest::TearDown();
    }

    // The scripts list the switches as "c_SetCmdOnOffList" does.
    static void List(int count) {
        for (int k = 0; k < count; ++k) {
            // The five words repeat for longer lists: entry 5 is "/snap" again, and 17 entries end
            // with "/skillsnap".
            const char* word = kWords[k % 5];
            const CGameMode::SCmdSwitch found = CGameMode::GetCmdSwitch(word);
            ASSERT_NE(found.value, nullptr) << word;
            // The entry stores the address of the option, not a copy of its value, so a test can
            // change the option later without listing it again.
            g_cmdOnOffList.push_back(SCmdOnOffEntry{word, found.code, found.value});
        }
    }
    static UICommandListWnd* Open() {
        return dynamic_cast<UICommandListWnd*>(g_windowMgr.MakeWindow(WID_COMMANDLISTWND));
    }
    static int CountChatLines(const std::vector<testsupport::FakeMode::Message>& messages, int code) {
        int count = 0;
        for (const auto& m : messages) {
            // Counts a message only if it is a chat line and its first value is the wanted command
            // code.
            count += m.message == MM_CHAT_LINE && m.a == code ? 1 : 0;
        }
        return count;
    }
};

TEST_F(CommandListWndTest, EntriesLieTwoToARowAndScrollOnlyWhenTheyDoNotFit) {
    struct Case {
        int entries;
        int scrollable;
        int range;
        int wheelDown; // the top row after one turn of the wheel towards the user
    };
    // 8 rows are visible in a 250 x 200 window.
    const Case cases[] = {{0, 0, 0, 0}, {5, 0, 0, 0}, {16, 0, 0, 0}, {17, 1, 1, 1}, {30, 1, 7, 3}};
    // Two entries share a row, so 16 fill exactly the eight visible rows and 17 need a ninth,
    // giving a range of 9 - 8 = 1. With 30 entries there are 15 rows and the range is 7. One wheel
    // turn moves three rows but stops at the range, hence 1 for 17 entries and 3 for 30.
    for (const Case& c : cases) {
        g_windowMgr.Reset();
        g_cmdOnOffList.clear();
        List(c.entries);
        UICommandListWnd* list = Open();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetVisibleRows(), 8);
        EXPECT_EQ(list->GetEntryCount(), c.entries);
        EXPECT_EQ(list->GetScrollable(), c.scrollable) << c.entries;
        EXPECT_EQ(list->GetScrollBar()->GetRange(), c.range) << c.entries;
        list->OnWheel(-120);
        EXPECT_EQ(list->GetTopRow(), c.wheelDown) << c.entries;
        list->OnWheel(120);
        EXPECT_EQ(list->GetTopRow(), 0) << c.entries;
        // Starts from the top row again, and one page is enough to reach the last position in each
        // case, at most seven rows down.
        EXPECT_EQ(list->SendMsg(nullptr, UIM_PAGEDOWN, 0, 0, 0, 0), c.range) << c.entries;
        EXPECT_EQ(list->GetScrollBar()->GetPos(), c.scrollable != 0 ? c.range : 0);
    }
    // Entry k: column k mod 2, row k / 2 from the top row.
    g_windowMgr.Reset();
    g_cmdOnOffList.clear();
    List(5);
    UICommandListWnd* list = Open();
    const struct {
        int x, y, entry;
    } hits[] = {{10, 20, 0}, {130, 20, 1}, {10, 40, 2},  {130, 60, -1},
                {10, 60, 4}, {10, 16, -1}, {-1, 30, -1}, {10, 177, -1}};
    // The point (130, 60) lies in row 2's right column, which would be entry 5; only entries 0 to
    // 4 exist, so it gives -1 like the points outside the rows.
    for (const auto& h : hits) {
        EXPECT_EQ(list->HitTestEntry(h.x, h.y), h.entry) << h.x << "," << h.y;
    }
}

TEST_F(CommandListWndTest, AClickRunsTheCommandOnceAndTheTitleRunsNothing) {
    List(5);
    const auto messages = testsupport::RunInFakeMode(MODE_GAME, [&](testsupport::FakeMode&) {
        UICommandListWnd* list = Open();
        ASSERT_NE(list, nullptr);
        list->OnLBtnDown(10, 10); // the title band
        list->OnLBtnUp(10, 10);
        // The press alone runs the command. The release and the double click that follow must not
        // run it a second time.
        list->OnLBtnDown(10, 45); // entry 2
        list->OnLBtnUp(10, 45);
        list->OnLBtnDblClk(10, 45);
        // Checked before the press on the empty place below, so it reflects only the clicks on
        // entry 2.
        EXPECT_EQ(list->GetHotEntry(), 2);
        list->OnLBtnDown(130, 65); // no entry 5
    });
    int lines = 0;
    for (const auto& m : messages) {
        lines += m.message == MM_CHAT_LINE ? 1 : 0;
    }
    // Both counts are needed: one chat line in all, and that one with the code of "/itemsnap",
    // rule out an extra command from the title, the double click or the empty place.
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(CountChatLines(messages, kItemSnapCode), 1) << "entry 2 is /itemsnap";
}

TEST_F(CommandListWndTest, TheHelpBalloonShowsTheScriptsTextAndNothingWhenItIsEmpty) {
    // The script records each question in the global table "asked", so the test can check the
    // values passed as well as the balloon. An empty string for "/snap" stands for a command
    // without help.
    UseScript(R"(
        asked = {}
        function l_GetCmdHelpMsg(text, value)
            asked[#asked + 1] = text .. "=" .. value
            if text == "/snap" then return "" end
            return "help for " .. text
        end)");
    List(5);
    // Set to 1 so that the value passed for "/showname" differs from the -1 of the other kinds.
    g_gameState.m_optShowName = 1;
    testsupport::RunInFakeMode(MODE_GAME, [&](testsupport::FakeMode& mode) {
        UICommandListWnd* list = Open();
        ASSERT_NE(list, nullptr);
        list->OnMouseHover(10, 20); // /snap: an empty text
        // Has to be checked before the next hover, which does create a balloon.
        EXPECT_EQ(mode.m_balloon, nullptr);
        list->OnMouseHover(10, 65); // /showname
        EXPECT_NE(mode.m_balloon, nullptr);
        list->OnMouseHover(130, 20); // /skillsnap
    });
    lua_State* state = m_lua.GetState();
    lua_getglobal(state, "asked");
    std::vector<std::string> asked;
    for (int k = 1; k <= 3; ++k) {
        // The table sits on top of the Lua stack at index -1 and the element is pushed above it.
        // The pop at the end of each pass brings the table back to -1 for the next read; Lua
        // counts from 1.
        lua_rawgeti(state, -1, k);
        asked.push_back(lua_isstring(state, -1) ? lua_tostring(state, -1) : "?");
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
    // Only the "l" kind (the name switch) passes its value; the others pass -1.
    EXPECT_EQ(asked, (std::vector<std::string>{"/snap=-1", "/showname=1", "/skillsnap=-1"}));
}

TEST_F(CommandListWndTest, TheLampsFollowTheOptionValues) {
    List(5);
    UICommandListWnd* list = Open();
    ASSERT_NE(list, nullptr);
    const struct {
        std::function<void(int)> set;
        int x, y; // inside the entry's lamp
    } cases[] = {
        {[](int v) { g_gameState.m_monsterSnapOn_NoSkill = v; }, 30, 25},
        {[](int v) { g_gameState.m_monsterSnapOn_Skill = v; }, 135, 25},
        {[](int v) { g_gameState.m_isNoCtrl = v; }, 135, 45},
        {[](int v) { g_gameState.m_optShowName = static_cast<std::uint8_t>(v); }, 30, 65},
    };
    for (const auto& c : cases) {
        // On comes before off, so each lamp must change its picture between the two passes and
        // cannot pass by keeping an old one.
        for (int value : {1, 0}) {
            c.set(value);
            // The surface is marked as outdated and then redrawn before the pixel is read; setting
            // the option alone redraws nothing here.
            list->InvalidateAll();
            list->UpdateSurface(1);
            // The mask drops the top byte on both sides, so only the colour counts and not the
            // alpha.
            EXPECT_EQ(PixelAt(*list, c.x, c.y) & 0x00FFFFFFu, (value != 0 ? kOnColour : kOffColour) & 0x00FFFFFFu)
                << c.x << "," << c.y << " value " << value;
        }
    }
    // A byte-wide switch is read as one byte: the bytes after it do not light the lamp.
    g_gameState.m_optShowName = 0;
    EXPECT_EQ(UICommandListWnd::ReadOptionValue(4), 0);
}

TEST_F(CommandListWndTest, ACommandRefreshesTheDetailWindow) {
    List(5);
    g_gameState.m_isItemSnap = 0;
    // The fake mode records the command but does not carry it out, so the test changes the switch
    // by hand before the click. The detail window was made while the switch was 0, and its box
    // must read 1 after the press, which shows that the click itself makes the window read the
    // options again.
    testsupport::RunInFakeMode(MODE_GAME, [&](testsupport::FakeMode&) {
        auto* detail = dynamic_cast<UIDetailLevelWnd*>(g_windowMgr.MakeWindow(WID_DETAILLEVELWND));
        ASSERT_NE(detail, nullptr);
        UICommandListWnd* list = Open();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(detail->GetItemSnapBox()->GetCheck(), 0);
        // The command changed the switch (the real game mode flips it).
        g_gameState.m_isItemSnap = 1;
        list->OnLBtnDown(10, 45);
        EXPECT_EQ(detail->GetItemSnapBox()->GetCheck(), 1);
    });
}

TEST_F(CommandListWndTest, TheSecondTabListsTheGameStatesCommandsAndRunsTheirCodes) {
    List(5);
    const auto messages = testsupport::RunInFakeMode(MODE_GAME, [&](testsupport::FakeMode&) {
        UICommandListWnd* list = Open();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetEntryCount(), 5) << "the first tab shows the scripts' switches";
        list->GetTab()->OnLBtnDown(5, 60); // the lower of the two tabs
        ASSERT_EQ(list->GetShownTab(), 1);
        // Twenty commands fill ten rows, two more than fit. The five switches of the first tab are
        // not part of this count.
        ASSERT_EQ(list->GetEntryCount(), 20);
        EXPECT_EQ(list->GetEntryText(0), "/quanfa");
        EXPECT_EQ(list->GetEntryText(19), "/hunting");
        EXPECT_EQ(list->GetScrollable(), 1) << "ten rows, eight visible";
        EXPECT_EQ(list->GetEntryText(5), "/sit");
        // Row 2 and the right column give 2 * 2 + 1 = 5, the same layout as on the first tab.
        list->OnLBtnDown(130, 62); // row 2, right column: entry 5
        EXPECT_EQ(list->GetHotEntry(), 5);
    });
    int lines = 0;
    for (const auto& m : messages) {
        lines += m.message == MM_CHAT_LINE ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(CountChatLines(messages, 22), 1) << "/sit runs as its command code";
}

} // namespace
