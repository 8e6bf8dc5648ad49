// The guild window's frame: switching pages by the rights word, the tab strip's clicks,
// the shared layout record, the page requests each page makes, and the window manager's
// guild id 59 opening the saved page and closing them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "guild_window_fixture.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_social_ids.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ui_guild_info_manage_wnd.h"
#include "ui/windows/social/ui_guild_member_manage_wnd.h"
#include "ui/windows/social/ui_guild_skill_wnd.h"
#include "ui/windows/social/ui_guild_total_info_wnd.h"

namespace {

using guildtest::GuildWindowTest;

// The page window that is open, -1 for none, -2 for more than one.
int OpenPage() {
    // The page ids are consecutive. A second page turns the result into -2, and a third keeps it
    // there, since -2 no longer equals -1.
    int found = -1;
    for (int id = WID_GUILDINFOMANAGEWND; id <= WID_GUILDTOTALINFOWND; ++id) {
        if (g_windowMgr.GetWindow(id) != nullptr) {
            found = found == -1 ? id : -2;
        }
    }
    return found;
}

TEST_F(GuildWindowTest, ASwitchOpensThePageOnlyWhenTheRightsWordAllowsIt) {
    FillGuild(false);
    const struct {
        int rights;
        std::vector<int> opened; // the page open after asking for tabs 0 to 6
    } cases[] = {
        {-1, {60, 61, 62, 63, 64, 65, 60}},   {0, {60, 60, 60, 63, 60, 60, 60}},
        {0x01, {60, 61, 60, 63, 60, 60, 60}}, {0x02, {60, 60, 62, 63, 60, 60, 60}},
        {0x10, {60, 60, 60, 63, 64, 60, 60}}, {0x80, {60, 60, 60, 63, 60, 65, 60}},
    };
    for (const auto& c : cases) {
        g_guildInfoStore.m_tabMask = c.rights;
        for (int tab = 0; tab < UIGuildWnd::kTabCount; ++tab) {
            // Starting again from the information page for each tab keeps one switch from deciding
            // the result of the next.
            g_windowMgr.DeleteWindow(WID_GUILDWND);
            UIWindow* info = g_windowMgr.MakeWindow(WID_GUILDINFOMANAGEWND);
            ASSERT_NE(info, nullptr);
            // A switch that is allowed closes the page that received the message, so info must not
            // be used after this call.
            info->SendMsg(nullptr, UIGuildWnd::UIM_GUILD_SWITCHTAB, tab, 0, 0, 0);
            EXPECT_EQ(OpenPage(), c.opened[static_cast<std::size_t>(tab)]) << "rights " << c.rights << " tab " << tab;
        }
    }
}

TEST_F(GuildWindowTest, TheStripSwitchesByColumnAndRefusesThePlaceRightOfTheLastLabel) {
    FillGuild(true);
    // Columns are 66 wide: x 65 is the last of tab 0, and 395 = 6 * 66 - 1 the last of tab 5.
    // TabAt still answers 6 beyond that, so the refusal happens later, in the click.
    EXPECT_EQ(UIGuildWnd::TabAt(65), 0);
    EXPECT_EQ(UIGuildWnd::TabAt(66), 1);
    EXPECT_EQ(UIGuildWnd::TabAt(395), 5);
    EXPECT_EQ(UIGuildWnd::TabAt(396), 6);
    UIWindow* info = g_windowMgr.MakeWindow(WID_GUILDINFOMANAGEWND);
    ASSERT_NE(info, nullptr);
    info->OnLBtnDown(397, 30);
    EXPECT_EQ(OpenPage(), WID_GUILDINFOMANAGEWND) << "tab 6 is never switched to";
    // The same pointer coming back shows that the window was kept and not closed and rebuilt. The
    // clicks below also rely on it still being alive.
    info->OnLBtnDown(10, 30);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_GUILDINFOMANAGEWND), info) << "the current tab is not made again";
    // x 70 is in tab 1's column for both this click and the last one; just the y differs, 50 being
    // below the strip and 30 on it.
    info->OnLBtnDown(70, 50);
    EXPECT_EQ(OpenPage(), WID_GUILDINFOMANAGEWND) << "a click in the body switches nothing";
    info->OnLBtnDown(70, 30);
    EXPECT_EQ(OpenPage(), WID_GUILDMEMBERMANAGEWND);
}

TEST_F(GuildWindowTest, TheNextPageOpensWhereTheDraggedOneStood) {
    FillGuild(true);
    UIWindow* info = g_windowMgr.MakeWindow(WID_GUILDINFOMANAGEWND);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetX(), 0);
    EXPECT_EQ(info->GetY(), 34) << "a record never set opens at its defaults";
    info->Move(120, 80);
    info->SendMsg(nullptr, UIGuildWnd::UIM_GUILD_SWITCHTAB, 3, 0, 0, 0);
    // Looked up afresh, because the page that was moved is gone after the switch.
    UIWindow* skills = g_windowMgr.GetWindow(WID_GUILDSKILLWND);
    ASSERT_NE(skills, nullptr);
    EXPECT_EQ(skills->GetX(), 120);
    EXPECT_EQ(skills->GetY(), 80);
    EXPECT_EQ(skills->GetWidth(), 400);
    EXPECT_EQ(skills->GetHeight(), 317);
    g_windowMgr.DeleteWindow(WID_GUILDWND);
    // The record outlives the windows: with every page closed it still holds the tab and the
    // position for the next opening.
    const UIWindowRect& rect = g_windowMgr.GetRectInfo()[RECT_GUILD];
    EXPECT_EQ(rect.curTab, 3);
    EXPECT_EQ(rect.x, 120);
}

TEST_F(GuildWindowTest, TheGuildIdOpensTheSavedPageAndClosesEveryPage) {
    FillGuild(true);
    UIWindowRect& rect = g_windowMgr.GetRectInfo()[RECT_GUILD];
    // Gives the record its default values first; the tab is written afterwards so that it is the
    // one the next opening reads.
    ResetGuildWndRect(rect, g_windowMgr.GetRectInfo());
    rect.curTab = 3;
    EXPECT_NE(dynamic_cast<UIGuildSkillWnd*>(g_windowMgr.MakeWindow(WID_GUILDWND)), nullptr);
    // Making a page by its own id does not close the one already open, unlike a switch, so two
    // pages stand here for the guild id to close.
    g_windowMgr.MakeWindow(WID_GUILDINFOMANAGEWND);
    EXPECT_EQ(OpenPage(), -2);
    EXPECT_TRUE(g_windowMgr.DeleteWindow(WID_GUILDWND));
    EXPECT_EQ(OpenPage(), -1);
    rect.curTab = 6;
    EXPECT_NE(dynamic_cast<UIGuildTotalInfoWnd*>(g_windowMgr.MakeWindow(WID_GUILDWND)), nullptr)
        << "the total information opens only from the saved record";
    g_windowMgr.DeleteWindow(WID_GUILDWND);
    // Tabs run from 0 to 6, so 9 is out of range. It is set after the pages are closed, just
    // before the record is read.
    rect.curTab = 9;
    EXPECT_NE(dynamic_cast<UIGuildInfoManageWnd*>(g_windowMgr.MakeWindow(WID_GUILDWND)), nullptr)
        << "an invalid record opens the first page";
}

TEST_F(GuildWindowTest, EachPageAsksForItsPageAndMarksIt) {
    const struct {
        int id;
        bool masterKnown;
        std::vector<int> pages;
        std::vector<int> flagged;
    } cases[] = {
        {WID_GUILDINFOMANAGEWND, true, {0, 1}, {0, 1}}, {WID_GUILDINFOMANAGEWND, false, {0, 0, 1}, {0, 1}},
        {WID_GUILDMEMBERMANAGEWND, true, {1}, {1}},     {WID_GUILDMEMBERMANAGEWND, false, {0, 1}, {1}},
        {WID_GUILDPOSITIONMANAGEWND, true, {2}, {2}},   {WID_GUILDSKILLWND, true, {3}, {3}},
        {WID_GUILDBANISHEDMEMBERWND, true, {4}, {4}},   {WID_GUILDNOTICEWND, true, {}, {}},
        {WID_GUILDNOTICEWND, false, {0}, {}},           {WID_GUILDTOTALINFOWND, true, {5}, {}},
    };
    for (const auto& c : cases) {
        FillGuild(true);
        if (!c.masterKnown) {
            g_guildInfoStore.m_masterName.clear();
        }
        // With the rights known, opening a page asks for no menu; FillGuild leaves the word at -1,
        // which would.
        g_guildInfoStore.m_tabMask = 0;
        // Marks left from the case before would otherwise show up among this page's.
        std::fill(std::begin(g_guildInfoStore.m_requested), std::end(g_guildInfoStore.m_requested), 0);
        const auto requests = Requests([&] { g_windowMgr.MakeWindow(c.id); });
        std::vector<int> pages;
        for (const auto& r : Only(requests, MM_REQ_GUILD_INFO)) {
            pages.push_back(static_cast<int>(r.a));
        }
        std::vector<int> flagged;
        for (int page = 0; page < GUILD_TAB_COUNT; ++page) {
            if (g_guildInfoStore.m_requested[page] != 0) {
                flagged.push_back(page);
            }
        }
        EXPECT_EQ(pages, c.pages) << c.id;
        EXPECT_EQ(flagged, c.flagged) << c.id;
        EXPECT_TRUE(Only(requests, gamemsg::MM_GUILD_MENU).empty()) << "the rights are known";
        g_windowMgr.DeleteWindow(WID_GUILDWND);
    }
    // Filling again brings the rights word back to -1, and with that the page asks for the menu
    // once.
    FillGuild(true);
    const auto requests = Requests([&] { g_windowMgr.MakeWindow(WID_GUILDSKILLWND); });
    EXPECT_EQ(Only(requests, gamemsg::MM_GUILD_MENU).size(), 1u) << "the rights word is still -1";
}

TEST_F(GuildWindowTest, AGuildChangeReachesTheOpenPage) {
    FillGuild(true);
    auto* members = Open<UIGuildMemberManageWnd>(WID_GUILDMEMBERMANAGEWND);
    ASSERT_NE(members, nullptr);
    EXPECT_TRUE(members->GetMembers().empty());
    g_guildInfoStore.AddMember(Member(1, 10, "Cleo", 1, 1));
    // The page keeps its own member list, so a member added to the store shows only once the open
    // pages are told to update.
    g_windowMgr.UpdateGuildWindows();
    ASSERT_EQ(members->GetMembers().size(), 1u);
    EXPECT_EQ(members->GetMembers()[0].characterName, "Cleo");
}

} // namespace
