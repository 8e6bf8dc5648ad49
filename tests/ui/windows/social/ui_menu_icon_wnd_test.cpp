// The menu-icon bar: its grid and toggles, the open state kept for the run, the marks and
// their toggle, each icon's action, the replay veto, the hit test, the tooltips and the
// two requests it sends itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "foundation/lua_host_links.h"
#include "gamedata/guild_info_store.h"
#include "menu_bar_fixture.h"
#include "modes/replay/replay_mgr.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/ui_harness.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/entry_queue_mgr.h"
#include "ui/windows/social/ui_menu_icon_wnd.h"

namespace {

using menubartest::MenuBarTest;

constexpr int kMark = UIMenuIconWnd::CMD_MENU_NEWMARK;
constexpr int kOpen = UIMenuIconWnd::CMD_MENU_OPEN;

// The surface is marked as out of date first, so that the update really draws. The tests call this
// after a command and before they ask which buttons show.
void Draw(UIWindow& window) {
    window.Invalidate();
    window.UpdateSurface(0);
}

// For the mark command, b is the icon's command and c is 1 to set or 0 to clear. Icon commands
// leave both at 0.
void Command(UIWindow& bar, int command, std::intptr_t b = 0, std::intptr_t c = 0) {
    bar.SendMsg(nullptr, UIM_COMMAND, command, b, c, 0);
}

// Null counts as not shown, so a check that something is hidden also holds for an icon that was
// never made, such as the new variant of an icon that has none.
bool Shown(const UIWindow* window) { return window != nullptr && window->GetShow() != 0; }

// Whether the bar, drawn now, stands open: its close button shows.
bool DrawnOpen(UIMenuIconWnd& bar) {
    Draw(bar);
    return Shown(bar.GetCloseButton());
}

TEST_F(MenuBarTest, WindowZeroHangsTheClosedBarUnderItAndOpeningShowsEveryIconInItsGrid) {
    UIMenuIconWnd* bar = MakeBar();
    ASSERT_NE(bar, nullptr) << "the basic window makes the real bar";
    UIWindow* basic = g_windowMgr.GetWindow(WID_BASICINFOWND);
    EXPECT_EQ(bar->GetX(), basic->GetX());
    EXPECT_EQ(bar->GetY(), basic->GetY() + basic->GetHeight() - 4) << "4 pixels above the place asked for";
    EXPECT_EQ(bar->GetRenderMode(), 1);
    EXPECT_TRUE(bar->IsMouseTransparent());
    Draw(*bar);
    EXPECT_TRUE(Shown(bar->GetOpenButton()));
    EXPECT_FALSE(Shown(bar->GetMarkedOpenButton()));
    EXPECT_FALSE(Shown(bar->GetCloseButton()));

    Command(*bar, kOpen);
    Draw(*bar);
    EXPECT_FALSE(Shown(bar->GetOpenButton()));
    EXPECT_TRUE(Shown(bar->GetCloseButton()));
    // Counts only the icons that exist. A row without an icon takes no number and so leaves no gap
    // in the grid.
    int k = 0;
    for (const menubartest::IconRow& row : menubartest::IconRows()) {
        UIMenuIcon* icon = Icon(*bar, row.command);
        if (!row.hasIcon) {
            EXPECT_EQ(icon, nullptr) << row.name;
            continue;
        }
        ASSERT_NE(icon, nullptr) << row.name;
        EXPECT_TRUE(Shown(icon) && !icon->IsDisabled()) << row.name;
        // Five icons stand in a row, 42 pixels apart across and 43 down. The icon with k = 7 is in
        // column 2 of row 1, at x = 2 * 42 + 9 = 93 and y = 43 + 23 = 66.
        EXPECT_EQ(icon->GetX(), (k % 5) * 42 + 9) << row.name;
        EXPECT_EQ(icon->GetY(), (k / 5) * 43 + 23) << row.name;
        EXPECT_EQ(icon->GetWidth(), menubartest::kIconSide);
        // An icon with a new variant has both windows from the start; without a mark the variant
        // just stays hidden.
        EXPECT_EQ(NewIcon(*bar, row.command) != nullptr, row.hasNewVariant) << row.name;
        EXPECT_FALSE(Shown(NewIcon(*bar, row.command))) << row.name;
        ++k;
    }
    EXPECT_EQ(k, 18) << "three full rows and three icons of a fourth";

    // The open state outlives the window: a new bar opens at once.
    g_windowMgr.DeleteWindow(WID_MENUICONWND);
    // An input pass runs between deleting the old bar and making the new one, so that the manager
    // can finish with the old one first.
    g_windowMgr.ProcessInput();
    auto* again = dynamic_cast<UIMenuIconWnd*>(g_windowMgr.MakeWindow(WID_MENUICONWND));
    ASSERT_NE(again, nullptr);
    Draw(*again);
    EXPECT_TRUE(Shown(Icon(*again, 181)));
    EXPECT_TRUE(Shown(again->GetCloseButton()));

    // UIM_UPDATE flips it each time.
    again->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
    EXPECT_FALSE(DrawnOpen(*again));
    Draw(*again);
    EXPECT_FALSE(Shown(Icon(*again, 181)));
    EXPECT_TRUE(Shown(again->GetOpenButton()));
    again->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
    EXPECT_TRUE(DrawnOpen(*again));
}

TEST_F(MenuBarTest, MarksAreKeptOnceSwitchTheToggleAndShowTheNewVariantHigher) {
    UIMenuIconWnd* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    Command(*bar, kMark, 462, 1);
    Command(*bar, kMark, 462, 1);
    Command(*bar, kMark, 183, 1);
    // The marks are listed in the order they were set, not sorted by command.
    EXPECT_EQ(bar->GetMarks(), (std::vector<int>{462, 183})) << "a mark set twice is kept once";
    Command(*bar, kMark, 181, 0);
    EXPECT_EQ(bar->GetMarks(), (std::vector<int>{462, 183})) << "clearing an unset mark changes nothing";

    // Closed: the marked toggle takes every click in the top strip.
    Draw(*bar);
    // With a mark set, the closed bar shows the marked toggle in place of the plain one, while the
    // marked icon itself stays hidden until the bar opens.
    EXPECT_TRUE(Shown(bar->GetMarkedOpenButton()));
    EXPECT_FALSE(Shown(bar->GetOpenButton()));
    EXPECT_FALSE(Shown(Icon(*bar, 462)));
    const int top = bar->GetY();
    EXPECT_EQ(bar->HitTest(bar->GetX() + 150, top + 2), bar->GetMarkedOpenButton());
    // The last row of the strip still belongs to the toggle, and the row after it does not. Below
    // the strip the closed bar lets the mouse through to whatever lies under it.
    EXPECT_EQ(bar->HitTest(bar->GetX() + 5, top + menubartest::kToggleHeight - 1), bar->GetMarkedOpenButton());
    EXPECT_EQ(bar->HitTest(bar->GetX() + 5, top + menubartest::kToggleHeight), nullptr) << "below the strip";
    EXPECT_EQ(bar->HitTest(bar->GetX() + 220, top + 2), nullptr) << "beside the bar";

    // Open: the marked icons show their variant 6 pixels higher; 184 has none and shows nothing.
    Command(*bar, kMark, 184, 1);
    Command(*bar, kOpen);
    Draw(*bar);
    UIMenuIcon* plain = Icon(*bar, 462);
    UIMenuIcon* marked = NewIcon(*bar, 462);
    ASSERT_NE(marked, nullptr);
    EXPECT_FALSE(Shown(plain));
    EXPECT_TRUE(Shown(marked));
    EXPECT_EQ(marked->GetX(), plain->GetX());
    EXPECT_EQ(marked->GetY(), plain->GetY() - 6);
    EXPECT_FALSE(Shown(Icon(*bar, 184)));
    EXPECT_TRUE(Shown(Icon(*bar, 181)));
    EXPECT_FALSE(Shown(NewIcon(*bar, 181)));
    // The point is one pixel below the top of the raised icon, which is 5 pixels above the plain
    // one, so only the marked variant can be hit there.
    EXPECT_EQ(bar->HitTest(bar->GetX() + marked->GetX() + 3, top + marked->GetY() + 1), marked);
    EXPECT_EQ(bar->HitTest(bar->GetX() + 215, top + 190), bar) << "open: the bar itself between icons";

    // Clearing brings the plain icon back; the marks live in the window only.
    Command(*bar, kMark, 462, 0);
    Draw(*bar);
    EXPECT_TRUE(Shown(plain));
    EXPECT_FALSE(Shown(marked));
    g_windowMgr.DeleteWindow(WID_MENUICONWND);
    g_windowMgr.ProcessInput();
    auto* again = dynamic_cast<UIMenuIconWnd*>(g_windowMgr.MakeWindow(WID_MENUICONWND));
    ASSERT_NE(again, nullptr);
    // Unlike the open state, which a new bar takes over, the list of marks starts empty.
    EXPECT_TRUE(again->GetMarks().empty());
}

TEST_F(MenuBarTest, EachIconOpensAndClosesItsWindowAndTheMarkedOnesClearWhenOpened) {
    struct Toggle {
        int command;
        int window;
        // Whether opening the window by its icon takes the mark away. Closing it never does, which
        // the second half of the loop checks.
        bool clearsMark;
    };
    const Toggle toggles[] = {
        {181, WID_STATUSWND, true},           {184, WID_EQUIPWND, false},         {183, WID_ITEMWND, true},
        {185, WID_NEWSKILLLISTWND, true},     {368, WID_SEEKPARTYLISTWND, false}, {350, WID_NEWQUESTWND, false},
        {208, WID_TSMAPWND, false},           {182, WID_ESCOPTIONWND, false},     {462, WID_ACHIEVEMENTWND, true},
        {500, WID_TIPOFTHEDAYWND, false},     {465, WID_TSDEXINBOXWND, false},    {365, WID_ENTRYQUEUEWND, false},
        {388, WID_REPLAYRECCONTROLWND, false}};
    UIMenuIconWnd* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    for (const Toggle& t : toggles) {
        // A window left open would make the first command close it instead, so it is removed
        // first.
        g_windowMgr.DeleteWindow(t.window);
        Command(*bar, kMark, t.command, 1);
        Command(*bar, t.command);
        EXPECT_NE(g_windowMgr.GetWindow(t.window), nullptr) << "icon " << t.command << " opens " << t.window;
        const bool markLeft = std::count(bar->GetMarks().begin(), bar->GetMarks().end(), t.command) == 1;
        EXPECT_EQ(markLeft, !t.clearsMark) << t.command;
        // Opening may have cleared the mark, so it is set again and both sorts of icon start the
        // closing from the same point. Where the mark was still there, setting it twice keeps it
        // once, so the count below is 1 either way.
        Command(*bar, kMark, t.command, 1);
        Command(*bar, t.command);
        EXPECT_EQ(g_windowMgr.GetWindow(t.window), nullptr) << "icon " << t.command << " closes " << t.window;
        EXPECT_EQ(std::count(bar->GetMarks().begin(), bar->GetMarks().end(), t.command), 1)
            << "closing leaves the mark of " << t.command;
        // Takes the mark off again, so that the next icon starts from an empty list.
        Command(*bar, kMark, t.command, 0);
        g_windowMgr.ProcessInput();
    }

    // Window 69 is the friends tab: making it opens the friends window.
    Command(*bar, 188);
    EXPECT_NE(g_windowMgr.GetWindow(WID_MESSENGERGROUPWND), nullptr);

    // The navigation window is made, then told to close itself.
    Command(*bar, 419);
    ASSERT_NE(g_windowMgr.GetWindow(WID_NAVIGATIONV4WND), nullptr);
    Command(*bar, 419);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_NAVIGATIONV4WND), nullptr) << "its own close command closed it";
}

TEST_F(MenuBarTest, TheGuildBattleRecMailAndShopIconsLookAtTheStateFirst) {
    UIMenuIconWnd* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    // No guild: nothing.
    Command(*bar, 362);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_GUILDWND), nullptr);
    // Any guild id that is not zero would do; with 0 the command was dropped just above.
    g_guildInfoStore.m_guildId = 7;
    Command(*bar, 362);
    EXPECT_NE(g_windowMgr.GetWindow(WID_GUILDWND), nullptr);

    // The refining window keeps the mailbox shut and says why in the chat.
    ASSERT_NE(g_windowMgr.MakeWindow(WID_REFININGWND), nullptr);
    Command(*bar, 465);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_TSDEXINBOXWND), nullptr);
    EXPECT_EQ(ChatLines(), (std::vector<std::string>{"Finish refining first"}));
    ASSERT_NE(m_chat, nullptr);
    EXPECT_EQ(m_chat->Messages().back().b, 255);

    // Recording or playing back: the box instead of the record window.
    std::vector<int> states = {1, 2, 7};
    std::vector<bool> opened;
    for (int state : states) {
        testsupport::ReplayRecorder recorder(state);
        if (state == 7) {
            GetReplayMgr()->SetState(state); // a replay played back
        }
        // The window opened under state 1 would otherwise still be found in the next round and
        // count as opened there.
        g_windowMgr.DeleteWindow(WID_REPLAYRECCONTROLWND);
        RunInMode([&] { Command(*bar, 388); }, MODE_GAME);
        opened.push_back(g_windowMgr.GetWindow(WID_REPLAYRECCONTROLWND) != nullptr);
        // The replay manager is a shared object that keeps its state, so it is removed before the
        // next round sets another one.
        DestroyReplayMgr();
    }
    EXPECT_EQ(opened, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"REC End please"})) << "state 7 plays back: the icon is dropped";

    // Waiting in a battleground queue: the status request instead of the window.
    StartHarness();
    Connect();
    // The host links are global, so the old ones are kept and put back once the queue part is
    // done.
    LuaHostLinks oldLinks = GetLuaHostLinks();
    LuaHostLinks links = oldLinks;
    // This ties the script's AddEntryQueue to the queue manager. Without it the script below could
    // not hand over its queue.
    links.addEntryQueue = CEntryQueueMgr::LuaAddEntryQueue;
    SetLuaHostLinks(links);
    // The function has to be defined before the manager is created, since the queue with id 9 is
    // selected right after that.
    UseScript("function ReadEntryQueueList() AddEntryQueue(9, 'lake', 'Lake Field', 3, 4, 0, 0, 0, 0, 3, 10, 20, '', "
              "'', '', '', '') end");
    ASSERT_TRUE(CEntryQueueMgr::CreateInstance());
    ASSERT_TRUE(CEntryQueueMgr::GetInstance()->SelectQueueById(9));
    CEntryQueueMgr::GetInstance()->m_waiting = 1;
    Command(*bar, 365);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ENTRYQUEUEWND), nullptr);
    std::string lake = "lake";
    // The packet carries the name in a block of 24 bytes, so "lake" is followed by 20 zeroes.
    lake.resize(24, '\0');
    EXPECT_EQ(Sent(), Id(0x90A) + lake);
    SetLuaHostLinks(oldLinks);

    // The shop asks the server only while neither shop window is open; the attendance icon
    // asks for the calendar, or closes it.
    for (int shop : {WID_NCASHWND, WID_ITEMSHOPWND}) {
        ASSERT_NE(g_windowMgr.MakeWindow(shop), nullptr);
        Command(*bar, 501);
        g_windowMgr.DeleteWindow(shop);
        g_windowMgr.ProcessInput();
    }
    // Sent() gives only what went out since it was last called, so the queue request checked above
    // does not show up here again.
    EXPECT_EQ(Sent(), "") << "a shop window is open";
    Command(*bar, 501);
    Command(*bar, 529);
    // The shop request is a packet id alone. The attendance request has one more byte after its
    // id.
    EXPECT_EQ(Sent(), Id(0x844) + Id(0xA68) + "\x05");
    ASSERT_NE(g_windowMgr.MakeWindow(WID_CHECKATTENDANCEWND), nullptr);
    Command(*bar, 529);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_CHECKATTENDANCEWND), nullptr);
    EXPECT_EQ(Sent(), "") << "an open calendar is closed, not asked for";
}

TEST_F(MenuBarTest, DuringPlaybackOnlyTheBarsOwnCommandsAndAllowedWindowsPass) {
    UIMenuIconWnd* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    // A replay played back whose recording kept the windows of options 1, 3, 5 and 8.
    CReplayMgr* replay = GetReplayMgr();
    replay->SetState(REPLAY_PLAY);
    // The array is indexed by option number, so the first entry is option 0 and the ones at places
    // 1, 3, 5 and 8 are set.
    const BYTE options[9] = {0, 1, 0, 1, 0, 1, 0, 0, 1};
    std::copy(std::begin(options), std::end(options), std::begin(replay->m_header.options));
    struct Case {
        int command;
        int window; // -1: the bar's own command
        bool passes;
    };
    const Case cases[] = {{181, WID_STATUSWND, true},         {184, WID_EQUIPWND, true},
                          {183, WID_ITEMWND, false},          {185, WID_NEWSKILLLISTWND, true},
                          {188, WID_MESSENGERGROUPWND, true}, {462, WID_ACHIEVEMENTWND, false},
                          {350, WID_NEWQUESTWND, false},      {208, WID_TSMAPWND, false}};
    for (const Case& c : cases) {
        // Each icon is sent once while its window is closed, so a window that exists afterwards
        // means that the command passed.
        Command(*bar, c.command);
        EXPECT_EQ(g_windowMgr.GetWindow(c.window) != nullptr, c.passes) << c.command;
    }
    // The status window is still open from the loop, and its icon would close it. With option 8
    // cleared the same command is dropped, so the veto holds for closing as well as for opening.
    replay->m_header.options[8] = 0;
    Command(*bar, 181);
    EXPECT_NE(g_windowMgr.GetWindow(WID_STATUSWND), nullptr) << "vetoed: the status window stays open";
    // Icon 462 was refused in the loop above, yet its mark can be set: the mark command belongs to
    // the bar and only names the icon.
    Command(*bar, kMark, 462, 1);
    Command(*bar, kOpen);
    EXPECT_EQ(bar->GetMarks(), (std::vector<int>{462}));
    EXPECT_TRUE(DrawnOpen(*bar));
    // The close command is also one of the bar's own and so passes during playback.
    Command(*bar, CMD_CLOSE);
    EXPECT_FALSE(DrawnOpen(*bar));

    // The same icon that was refused during playback now opens its window, so the veto depends on
    // the state and leaves nothing behind.
    replay->SetState(REPLAY_IDLE);
    Command(*bar, 462);
    EXPECT_NE(g_windowMgr.GetWindow(WID_ACHIEVEMENTWND), nullptr) << "outside playback nothing is vetoed";
    DestroyReplayMgr();
}

TEST_F(MenuBarTest, TooltipsAddTheScriptsTextOrKeepTheWindowsNameAlone) {
    UIMenuIconWnd* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    Command(*bar, kOpen);
    Draw(*bar);
    struct Case {
        const char* script;
        int command;
        const char* toolTip;
    };
    // The script is called with a window number and not with the icon's command: 11 for icon 181,
    // 328 for 529 and 355 for 500, as the texts show. An empty text or a result that is not a
    // string leaves the name alone, and icon 182 shows Esc whatever the script returns.
    const Case cases[] = {
        {"function GetBeHaviorOfWindow(id) if id == 11 then return 'Alt+A' end return '' end", 181, "Status (Alt+A)"},
        {"function GetBeHaviorOfWindow(id) return '' end", 181, "Status"},
        {"function GetBeHaviorOfWindow(id) return {} end", 462, "Achievements"},
        {"function GetBeHaviorOfWindow(id) return 'Alt+O' end", 182, "Options (Esc)"},
        {"function GetBeHaviorOfWindow(id) return 'F' .. id end", 529, "Attendance (F328)"},
        {"function GetBeHaviorOfWindow(id) return 'T' .. id end", 500, "Tips (T355)"},
        // A failing call reports once; every later move keeps the window's name alone. A
        // missing function reports once for every window.
        {"function GetBeHaviorOfWindow(id) error('broken') end", 465, "Mail"},
        {"function GetBeHaviorOfWindow(id) error('broken') end", 465, "Mail"},
        {"GetBeHaviorOfWindow = nil", 183, "Items"},
        {"GetBeHaviorOfWindow = nil", 183, "Items"},
        {"GetBeHaviorOfWindow = nil", 181, "Status"},
    };
    // The boxes are cleared here, so that the count after the loop holds only those the scripts
    // caused.
    m_env.Boxes().Clear();
    for (const Case& c : cases) {
        UseScript(c.script);
        UIMenuIcon* icon = Icon(*bar, c.command);
        ASSERT_NE(icon, nullptr);
        // Moving the mouse over the icon is what builds the tooltip, so each case first loads its
        // script and then moves.
        icon->OnMouseMove(3, 3);
        EXPECT_EQ(icon->GetToolTip(), c.toolTip) << c.script;
    }
    // The two rows with the failing call make one box, and the three rows without the function
    // make one more, although they use two different icons.
    EXPECT_EQ(m_env.Boxes().Boxes().size(), 2u) << "one error box per failure, not one per mouse move";
    // A button id outside the table keeps what it had.
    UIMenuIcon stray;
    stray.SetId(9999);
    stray.SetToolTip("kept");
    // The id is not in the table, so the call has to return before it touches the text.
    stray.RebuildToolTip();
    EXPECT_EQ(stray.GetToolTip(), "kept");
}

TEST_F(MenuBarTest, AClickOnTheToggleOpensTheBarAndAClickOnAnIconOpensItsWindow) {
    UIMenuIconWnd* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    Draw(*bar);
    // Here a real click is sent through the window manager, so the hit test, the button and the
    // bar's command have to work together. The point is inside the toggle's strip at the top of
    // the closed bar.
    ClickAt(bar->GetX() + 10, bar->GetY() + 8);
    EXPECT_TRUE(DrawnOpen(*bar)) << "the toggle's click reached the bar";
    Draw(*bar);
    UIMenuIcon* achievements = Icon(*bar, 462);
    ASSERT_NE(achievements, nullptr);
    // An icon's position counts from the corner of the bar, so the bar's own place is added to get
    // a point on the screen. The bar has to be open and drawn before this click.
    ClickAt(bar->GetX() + achievements->GetX() + 10, bar->GetY() + achievements->GetY() + 10);
    EXPECT_NE(g_windowMgr.GetWindow(WID_ACHIEVEMENTWND), nullptr);
}

} // namespace
