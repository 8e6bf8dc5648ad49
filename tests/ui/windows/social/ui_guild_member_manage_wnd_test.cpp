// The guild member page: the right-click menu by role, the master's position changes
// collected until OK and sent through the real game mode, the job names of the services
// that name jobs by sex, and the leave and expel dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guild_window_fixture.h"
#include "locale/client_info.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_fixture.h"
#include "modes/game/game_mode_social_ids.h"
#include "state/game_state.h"
#include "support/child_windows.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/guild_job_names.h"
#include "ui/windows/social/ui_guild_leave_reason_desc_wnd.h"
#include "ui/windows/social/ui_guild_member_manage_wnd.h"

namespace {

using guildtest::GuildWindowTest;
using Page = UIGuildMemberManageWnd;

// The player's click on a member's row (the list is not scrolled); the rows start at 81.
void ClickRow(Page& page, int index) { page.OnLBtnDown(50, 81 + Page::kRowHeight * index + 10); }

// Fills a guild with named members and drives the page by the messages its controls would send.
// Members are looked up by name on the page, so the tests don't depend on its sort order.
class GuildMemberTest : public GuildWindowTest {
protected:
    // The player Ada (account 2000001, character 150001), the master Bram, and Cleo.
    void FillMembers(bool playerIsMaster) {
        // Bram joins only when the player is not the master, which gives two members in one case
        // and three in the other. The position names are keyed by id, 0 to 3.
        FillGuild(playerIsMaster);
        const std::string master = playerIsMaster ? "Ada" : "Bram";
        g_guildInfoStore.AddMember(Member(2000001, 150001, "Ada", playerIsMaster ? 1 : 2, 1));
        if (!playerIsMaster) {
            g_guildInfoStore.AddMember(Member(2000002, 150002, "Bram", 1, 1));
        }
        g_guildInfoStore.AddMember(Member(2000003, 150003, "Cleo", 2, 1));
        g_guildInfoStore.m_positionNames = {{0, "Master"}, {1, "Captain"}, {2, "Member"}, {3, "Scout"}};
    }
    // The click comes first because the menu is built for the selected member. The codes keep the
    // menu's order, and a code's place in the result is the number that a menu command carries:
    // expel in second place is command 1.
    static std::vector<int> MenuCodes(Page& page, int index) {
        ClickRow(page, index);
        page.SendMsg(nullptr, UIM_MEMBERMENU, 0, 0, 0, 0);
        std::vector<int> codes;
        for (const SMenuItem& item : page.GetMenuItems()) {
            codes.push_back(item.command);
        }
        return codes;
    }
    // Returns the first row with the name, or -1 when there is none. A click with -1 lands one row
    // height above the usual spot in the first row.
    static int IndexOf(const Page& page, const std::string& name) {
        for (std::size_t i = 0; i < page.GetMembers().size(); ++i) {
            if (page.GetMembers()[i].characterName == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // Ada is the player, so her role 0 makes the player the party's leader. Cleo joins with role 1
    // when the test needs a target who is already in the party.
    static void LeadParty(bool withCleo) {
        SPartyMemberRecord own;
        own.accountId = 2000001;
        own.name = "Ada";
        own.role = 0;
        g_gameState.AddPartyMember(own);
        if (withCleo) {
            SPartyMemberRecord cleo;
            cleo.accountId = 2000003;
            cleo.name = "Cleo";
            cleo.role = 1;
            g_gameState.AddPartyMember(cleo);
        }
    }
};

TEST_F(GuildMemberTest, TheMenuOffersWhatTheRoleAllows) {
    // The codes are compared as a whole list, so an extra entry or another order fails too. The
    // two expeller rows differ in the target alone: Cleo can be expelled, Bram as the master
    // cannot. A leader is offered the invitation for Cleo until she is in the party.
    const struct {
        const char* what;
        bool master;
        int expelRight;
        int party; // 0 none, 1 leading without Cleo, 2 leading with Cleo
        const char* target;
        std::vector<int> codes;
    } cases[] = {
        {"the master on another member", true, 0, 0, "Cleo", {Page::kDetailsCode, Page::kExpelCode}},
        {"the master on himself", true, 0, 0, "Ada", {Page::kDetailsCode}},
        {"a member on himself", false, 0, 0, "Ada", {Page::kDetailsCode, Page::kLeaveCode}},
        {"a member on another", false, 0, 0, "Cleo", {Page::kDetailsCode}},
        {"an expeller on another", false, 1, 0, "Cleo", {Page::kDetailsCode, Page::kExpelCode}},
        {"an expeller on the master", false, 1, 0, "Bram", {Page::kDetailsCode}},
        {"a party leader", false, 0, 1, "Cleo", {Page::kDetailsCode, Page::kInviteCode}},
        {"a party leader on a party member", false, 0, 2, "Cleo", {Page::kDetailsCode}},
    };
    for (const auto& c : cases) {
        // Members and party records are added to what is there, so both are emptied before each
        // row. The expel right is set after that, or the new store would wipe it.
        g_guildInfoStore = CGuildInfoStore();
        g_gameState.ClearParty();
        FillMembers(c.master);
        g_guildInfoStore.m_right2 = c.expelRight;
        if (c.party != 0) {
            LeadParty(c.party == 2);
        }
        Page* page = Open<Page>(WID_GUILDMEMBERMANAGEWND);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(MenuCodes(*page, IndexOf(*page, c.target)), c.codes) << c.what;
        g_windowMgr.DeleteWindow(WID_GUILDWND);
    }
    FillMembers(true);
    Page* page = Open<Page>(WID_GUILDMEMBERMANAGEWND);
    ASSERT_NE(page, nullptr);
    // Index -1 clicks above the first row, which leaves no member selected for the menu.
    EXPECT_TRUE(MenuCodes(*page, -1).empty());
    EXPECT_EQ(g_windowMgr.GetWindow(WID_MENUWND), nullptr) << "no member, no menu";
}

TEST_F(GuildMemberTest, PositionChangesWaitForOkAndTheLastOneCounts) {
    FillMembers(true);
    Page* page = Open<Page>(WID_GUILDMEMBERMANAGEWND);
    ASSERT_NE(page, nullptr);
    const int cleo = IndexOf(*page, "Cleo");
    ClickRow(*page, cleo);
    // Cleo holds position 2. Choosing row 0 or her own position must leave nothing waiting, and
    // the OK button stays out of view at a negative x.
    page->SendMsg(nullptr, UIM_COMBO_SELCHANGE, 0, 0, 0, 0);
    page->SendMsg(nullptr, UIM_COMBO_SELCHANGE, 2, 0, 0, 0);
    EXPECT_TRUE(page->GetPending().empty()) << "to position 0 and to the same position";
    EXPECT_LT(page->GetOkButton()->GetX(), 0);
    page->SendMsg(nullptr, UIM_COMBO_SELCHANGE, 3, 0, 0, 0);
    page->SendMsg(nullptr, UIM_COMBO_SELCHANGE, 1, 0, 0, 0);
    // Changes are kept by character id, so choosing 3 and then 1 leaves one entry for 150003 with
    // position 1.
    ASSERT_EQ(page->GetPending().size(), 1u);
    EXPECT_EQ(page->GetPending().at(150003).positionId, 1);
    EXPECT_EQ(page->GetPending().at(150003).accountId, 2000003);
    // The page already shows the new name while the change is still waiting for OK.
    EXPECT_EQ(page->GetMembers()[static_cast<std::size_t>(cleo)].positionName, "Captain");
    // With a change waiting, the OK button moves into view at x 339.
    EXPECT_EQ(page->GetOkButton()->GetX(), 400 - 61);
}

TEST_F(GuildMemberTest, OkHandsTheChangesToTheGameMode) {
    // The results are carried out of the callback and checked once the game mode has ended.
    bool storeEmptied = false;
    std::size_t handed = 0;
    gamemodetest::RunInGameMode([&](CGameMode&) {
        FillMembers(true);
        g_guildInfoStore.m_tabMask = 0;
        Page* page = Open<Page>(WID_GUILDMEMBERMANAGEWND);
        ASSERT_NE(page, nullptr);
        ClickRow(*page, IndexOf(*page, "Cleo"));
        page->SendMsg(nullptr, UIM_COMBO_SELCHANGE, 3, 0, 0, 0);
        // Opening the page and choosing a position may send messages of their own. Clearing the
        // record here leaves those that follow the OK command.
        gamemodetest::ModeMessages().clear();
        page->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        for (const auto& m : gamemodetest::ModeMessages()) {
            handed += m.message == gamemsg::MM_GUILD_MEMBER_POSITIONS ? 1 : 0;
        }
        // An empty store alone would not tell a finished hand-over from one that never began, so
        // the position message is counted as well.
        storeEmptied = g_guildInfoStore.m_pendingMemberPositions.empty();
        EXPECT_TRUE(page->GetPending().empty());
        EXPECT_LT(page->GetOkButton()->GetX(), 0);
    });
    EXPECT_EQ(handed, 1u);
    EXPECT_TRUE(storeEmptied) << "the game mode sent the store's changes and emptied them";
}

TEST_F(GuildMemberTest, ThePositionListShowsTheNamesWithoutAddingAny) {
    FillMembers(true);
    // Cleo's position 2 now has no name. Looking it up in the map with the index operator would
    // insert an empty entry, and the list would grow.
    g_guildInfoStore.m_positionNames.erase(2);
    Page* page = Open<Page>(WID_GUILDMEMBERMANAGEWND);
    ASSERT_NE(page, nullptr);
    // A second opening shows what the first one left behind: three names give a height of 48, and
    // one inserted entry would make it 64.
    for (int round = 0; round < 2; ++round) {
        // The command carries the second member's button as its sender, and the page selects row 1
        // from it without a click on the row.
        page->SendMsg(testsupport::ChildrenWithId<UIBitmapButton>(*page, Page::CMD_POSITION).at(1), UIM_COMMAND,
                      Page::CMD_POSITION, 0, 0, 0);
        UIWindow* list = g_windowMgr.GetWindow(WID_COMBOBOXWND);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetHeight(), 48);
        EXPECT_EQ(g_guildInfoStore.m_positionNames.size(), 3u) << "a missing id is not added";
        EXPECT_EQ(page->GetSelected(), 1);
    }
}

TEST_F(GuildMemberTest, TheServicesThatNameJobsBySexShowTheNameOfTheMembersSex) {
    // The table reaches past the highest job used below, 4250, and each name holds its number, so
    // an unchanged name is easy to recognise.
    g_gameState.m_jobNames.assign(4300, "");
    for (std::size_t job = 0; job < g_gameState.m_jobNames.size(); ++job) {
        g_gameState.m_jobNames[job] = "job" + std::to_string(job);
    }
    g_gameState.m_jobNames[4100] = "job2"; // a job that carries job 2's name
    std::vector<std::pair<int, std::string>> messages;
    for (int msg : {863, 864, 876, 877, 963, 1119, 1120, 3309}) {
        messages.emplace_back(msg, "m" + std::to_string(msg));
    }
    LoadMessages(messages);
    // Services 5, 6 and 12 replace some names by sex, while 0 and 1 keep the plain one. Job 4100
    // has the name of job 2 and yields m863, so the match goes by name rather than by number. Job
    // 19 changes for sex 1 alone, and 4250 has no replacement and stays job4250.
    const struct {
        DWORD service;
        int job;
        int sex;
        std::string shown;
    } cases[] = {
        {0, 3, 1, "job3"},     {5, 3, 1, "m864"},       {6, 3, 0, "m877"},       {12, 4100, 1, "m863"},
        {5, 19, 1, "m963"},    {5, 19, 0, "job19"},     {5, 4047, 1, "m1119"},   {5, 4048, 0, "m1120"},
        {5, 4243, 1, "m3309"}, {5, 4250, 1, "job4250"}, {1, 4047, 1, "job4047"},
    };
    for (const auto& c : cases) {
        g_clientInfo.ServiceType = c.service;
        EXPECT_EQ(GuildMemberJobName(c.job, c.sex), c.shown) << c.service << " " << c.job << " " << c.sex;
    }
}

TEST_F(GuildMemberTest, TheExpelAndLeaveDialogsSendTheReason) {
    FillMembers(true);
    g_guildInfoStore.AddMember(Member(2000004, 150004, "Dov", 2, 0));
    const auto requests = Requests([&] {
        Page* page = Open<Page>(WID_GUILDMEMBERMANAGEWND);
        ASSERT_NE(page, nullptr);
        // Called to select Dov and build his menu; the codes themselves are not needed here.
        MenuCodes(*page, IndexOf(*page, "Dov"));
        // Command 1 is the second entry, which for the master on another member is the expulsion.
        page->SendMsg(nullptr, UIM_MENUCOMMAND, 1, 0, 0, 0);
        auto* expel = dynamic_cast<UIGuildBanReasonDescWnd*>(g_windowMgr.GetWindow(WID_GUILDBANREASONDESCWND));
        ASSERT_NE(expel, nullptr);
        EXPECT_EQ(expel->GetWidth(), 280);
        EXPECT_EQ(expel->GetHeight(), 80);
        static_cast<UIEditCtrl*>(expel->GetEdit())->SetText("idle");
        expel->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_GUILDBANREASONDESCWND), nullptr);
        // The page keeps Dov selected after the dialog has closed, so entry 0, the details, asks
        // for his account.
        page->SendMsg(nullptr, UIM_MENUCOMMAND, 0, 0, 0, 0);
    });
    const auto expels = Only(requests, gamemsg::MM_GUILD_EXPEL);
    ASSERT_EQ(expels.size(), 1u);
    // The order of the values matters: the guild's 77, then the account, then the character.
    EXPECT_EQ(expels[0].values, (std::vector<std::uint32_t>{77, 2000004, 150004}));
    EXPECT_EQ(expels[0].texts, std::vector<std::string>{"idle"});
    ASSERT_EQ(Only(requests, gamemsg::MM_GUILD_MEMBER_INFO).size(), 1u);
    EXPECT_EQ(Only(requests, gamemsg::MM_GUILD_MEMBER_INFO)[0].a, 2000004);

    // The second half needs a player who is not the master, because the leave entry is offered to
    // a plain member on himself. The store is emptied so that Ada is not listed twice.
    g_windowMgr.DeleteWindow(WID_GUILDWND);
    g_guildInfoStore = CGuildInfoStore();
    FillMembers(false);
    const auto leaving = Requests([&] {
        Page* page = Open<Page>(WID_GUILDMEMBERMANAGEWND);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(MenuCodes(*page, IndexOf(*page, "Ada")).back(), Page::kLeaveCode);
        page->SendMsg(nullptr, UIM_MENUCOMMAND, 1, 0, 0, 0);
        auto* leave = dynamic_cast<UIGuildLeaveReasonDescWnd*>(g_windowMgr.GetWindow(WID_GUILDLEAVEREASONDESCWND));
        ASSERT_NE(leave, nullptr);
        static_cast<UIEditCtrl*>(leave->GetEdit())->SetText("moving on");
        // Cancel closes the dialog with the text already typed, so the text alone must not cause a
        // request.
        leave->SendMsg(nullptr, UIM_COMMAND, CMD_CANCEL, 0, 0, 0);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_GUILDLEAVEREASONDESCWND), nullptr);
        page->SendMsg(nullptr, UIM_MENUCOMMAND, 1, 0, 0, 0);
        // The first dialog is gone, so its pointer is replaced by the new window's and the reason
        // is typed again.
        leave = dynamic_cast<UIGuildLeaveReasonDescWnd*>(g_windowMgr.GetWindow(WID_GUILDLEAVEREASONDESCWND));
        ASSERT_NE(leave, nullptr);
        static_cast<UIEditCtrl*>(leave->GetEdit())->SetText("moving on");
        leave->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
    });
    const auto leaves = Only(leaving, gamemsg::MM_GUILD_LEAVE);
    // Two dialogs were opened and one was confirmed, so a single request has to remain.
    ASSERT_EQ(leaves.size(), 1u) << "cancel sends nothing";
    EXPECT_EQ(leaves[0].texts, std::vector<std::string>{"moving on"});
}

} // namespace
