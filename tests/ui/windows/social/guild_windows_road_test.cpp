// The real path of the guild windows: the hot key opens the guild window through the
// window manager's guild id, the guild information and member packets go through the game
// mode's dispatch into the store and on to the open page, a storage-log packet makes the
// log window, and the window manager draws them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "guild_window_fixture.h"
#include "modes/game/game_mode_social_ids.h"
#include "packets/services/storage_window_state.h"
#include "state/game_state.h"
#include "support/dispatch_harness.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ui_guild_info_manage_wnd.h"
#include "ui/windows/social/ui_guild_member_manage_wnd.h"
#include "ui/windows/social/ui_guild_storage_log.h"

namespace {

using guildtest::GuildWindowTest;
using testsupport::PacketBuilder;

// The translated key code; the key script names the guild window's behaviour for it.
constexpr int kHotKeyCode = 4;

// The field order and widths are the wire format: eleven 32-bit numbers, names of 24, 24 and 16
// bytes and a last number, 112 bytes after the packet id. Guild 77 and master "Ada" match the
// player the first test sets up, which makes the page treat the player as master.
std::vector<BYTE> GuildInfoPacket() {
    return PacketBuilder(0x1B6)
        .U32(77)
        .U32(20)  // level
        .U32(2)   // members
        .U32(16)  // maximum
        .U32(30)  // average level
        .U32(900) // experience
        .U32(0)
        .U32(55)
        .U32(40)
        .U32(60)
        .U32(0) // emblem version
        .Fixed("Lanterns", 24)
        .Fixed("Ada", 24)
        .Fixed("harbor", 16)
        .U32(0)
        .Build();
}

// One member record without a packet id. Its fields take 104 bytes (8 for the ids, 10 for the five
// short numbers, 12 for three long ones, 74 for the memo and the name), and a change of one width
// would shift the records after it.
std::vector<BYTE> MemberEntry(int account, int character, const std::string& name, int online) {
    return PacketBuilder::Entry()
        .U32(static_cast<std::uint32_t>(account))
        .U32(static_cast<std::uint32_t>(character))
        .I16(1)
        .I16(0)
        .I16(1)
        .I16(4)
        .I16(30)
        .U32(100)
        .U32(static_cast<std::uint32_t>(online))
        .U32(1)
        .Fixed("memo", 50)
        .Fixed(name, 24)
        .Build();
}

std::vector<BYTE> LogEntry(int amount, int action, const std::string& who) {
    return PacketBuilder::Entry()
        .U32(1)
        .I32(501)
        .U32(static_cast<std::uint32_t>(amount))
        .U8(static_cast<std::uint8_t>(action))
        .Zeros(44 - 13)
        .Fixed(who, 24)
        .Fixed("2026-01-02 10:00", 24)
        .U8(0)
        .Build();
}

TEST_F(GuildWindowTest, GuildPacketsFillThePagesTheHotKeyOpenedAndTheManagerDrawsThem) {
    testsupport::DispatchHarness harness;
    g_gameState.m_accountId = 2000001;
    g_gameState.m_guildId = 77;
    guildtest::SetPlayerName("Ada");
    // The script answers 110 whatever the key or modifier, so the key code itself does not matter
    // to the result.
    UseScript("function GetBehaviorOfHotKey(key, modifier) return 110 end");
    ASSERT_NE(g_windowMgr.MakeWindow(WID_BASICINFOWND), nullptr);
    g_windowMgr.ProcessHotKey(kHotKeyCode);
    auto* info = dynamic_cast<UIGuildInfoManageWnd*>(g_windowMgr.GetWindow(WID_GUILDINFOMANAGEWND));
    ASSERT_NE(info, nullptr) << "the saved page of a fresh record is the first";
    // The open page answers to the general guild id as well as to its own, so a caller need not
    // know which page is showing.
    EXPECT_EQ(g_windowMgr.GetWindow(WID_GUILDWND), info);

    // The page is already open when the packet arrives, so the checks below cover the update of a
    // standing page and not just its first filling.
    harness.Arrive(GuildInfoPacket());
    harness.Dispatch();
    EXPECT_EQ(g_guildInfoStore.m_guildName, "Lanterns");
    // The button's place shows what the page believes: for a master its right edge lies 8 pixels
    // short of 400, so a button 60 wide would start at 332.
    EXPECT_EQ(info->GetEmblemButton()->GetX(), 400 - info->GetEmblemButton()->GetWidth() - 8)
        << "the page took the packet's news that the player is the master";
    g_windowMgr.RenderWindows();
    EXPECT_GT(CountDrawn(*info), 0);

    // Page 1 takes the place of the information page, so the test goes on with the members pointer
    // and does not use info again.
    info->SendMsg(nullptr, UIGuildWnd::UIM_GUILD_SWITCHTAB, 1, 0, 0, 0);
    auto* members = dynamic_cast<UIGuildMemberManageWnd*>(g_windowMgr.GetWindow(WID_GUILDMEMBERMANAGEWND));
    ASSERT_NE(members, nullptr);
    // No count stands before the two records, so their number has to follow from the length of the
    // packet.
    harness.Arrive(PacketBuilder(0x154, true)
                       .Bytes(MemberEntry(2000001, 150001, "Ada", 1))
                       .Bytes(MemberEntry(2000002, 150002, "Bram", 0))
                       .Build());
    harness.Dispatch();
    // The size is asserted, not just expected, because the next line indexes the second member.
    ASSERT_EQ(members->GetMembers().size(), 2u);
    EXPECT_EQ(members->GetMembers()[1].characterName, "Bram");
    g_windowMgr.RenderWindows();
    EXPECT_GT(CountDrawn(*members), 0);
    g_windowMgr.ProcessHotKey(kHotKeyCode);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_GUILDMEMBERMANAGEWND), nullptr) << "the hot key closes it again";
    // The page number outlives the closed window, so the next opening starts on the members page.
    EXPECT_EQ(g_windowMgr.GetRectInfo()[RECT_GUILD].curTab, 1);

    // The test does not open the log window itself; the packet has to make it. The two entries
    // carry actions 1 and 0, so the rows cover both values.
    harness.Arrive(
        PacketBuilder(0x9DA, true).I16(1).I16(2).Bytes(LogEntry(3, 1, "Ada")).Bytes(LogEntry(5, 0, "Bram")).Build());
    harness.Dispatch();
    auto* log = dynamic_cast<UIGuild_Storage_Log*>(g_windowMgr.GetWindow(WID_GUILDSTORAGELOG));
    ASSERT_NE(log, nullptr);
    g_windowMgr.RenderWindows();
    EXPECT_GT(CountDrawn(*log), 0);
    EXPECT_EQ(log->PageText(), "01 / 01") << "one page";
    EXPECT_EQ(log->GetRowDirections().size(), 2u);
    // "Ada" and "Bram" have 3 + 4 = 7 characters. The sum is the same whichever entry comes first,
    // so the check does not depend on the order of the rows.
    EXPECT_EQ(std::string(guildtest::LogLabel(*log, 2, 0)->GetText()).size() +
                  std::string(guildtest::LogLabel(*log, 2, 1)->GetText()).size(),
              7u)
        << "the names end at their first zero";
}

// The window asks for the menu rights while it does not know them; the server's answer
// (0x14E) through the dispatch then decides which pages open, and the next opening asks
// no more.
TEST_F(GuildWindowTest, TheMenuRightsAnswerDecidesWhichPagesOpenAndIsAskedForOnce) {
    testsupport::DispatchHarness harness;
    g_gameState.m_guildId = 77;
    guildtest::SetPlayerName("Ada");
    UseScript("function GetBehaviorOfHotKey(key, modifier) return 110 end");
    ASSERT_NE(g_windowMgr.MakeWindow(WID_BASICINFOWND), nullptr);
    // The key is pressed inside the recording mode so that the request for the rights is caught.
    // The window it opens stays after the recording ends, and the steps below go on with it.
    const auto opening = Requests([] { g_windowMgr.ProcessHotKey(kHotKeyCode); });
    EXPECT_EQ(Only(opening, gamemsg::MM_GUILD_MENU).size(), 1u) << "the rights are not known yet";
    auto* info = dynamic_cast<UIGuildInfoManageWnd*>(g_windowMgr.GetWindow(WID_GUILDINFOMANAGEWND));
    ASSERT_NE(info, nullptr);

    harness.Arrive(PacketBuilder(0x14E).U32(0x01).Build()); // the members page only
    harness.Dispatch();
    // A refused switch must leave the old page standing. The next SendMsg relies on that, since it
    // goes through the same info pointer.
    info->SendMsg(nullptr, UIGuildWnd::UIM_GUILD_SWITCHTAB, 2, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_GUILDPOSITIONMANAGEWND), nullptr) << "no right to the positions page";
    EXPECT_EQ(g_windowMgr.GetWindow(WID_GUILDINFOMANAGEWND), info);
    info->SendMsg(nullptr, UIGuildWnd::UIM_GUILD_SWITCHTAB, 1, 0, 0, 0);
    EXPECT_NE(g_windowMgr.GetWindow(WID_GUILDMEMBERMANAGEWND), nullptr) << "the members page is allowed";

    // The key closes the window while page 1 is showing, so the reopening below comes up on the
    // members page and the check asks for that window.
    g_windowMgr.ProcessHotKey(kHotKeyCode);
    ASSERT_EQ(g_windowMgr.GetWindow(WID_GUILDMEMBERMANAGEWND), nullptr);
    const auto reopening = Requests([] { g_windowMgr.ProcessHotKey(kHotKeyCode); });
    EXPECT_NE(g_windowMgr.GetWindow(WID_GUILDMEMBERMANAGEWND), nullptr);
    // Only the rights request is ruled out here; the opening may make other requests.
    EXPECT_TRUE(Only(reopening, gamemsg::MM_GUILD_MENU).empty()) << "the answer is kept";
}

} // namespace

namespace {

TEST_F(GuildWindowTest, TheClanPacketLetsTheHotKeyOpenTheClanWindow) {
    testsupport::DispatchHarness harness;
    UseScript("function GetBehaviorOfHotKey(key, modifier) return 144 end");
    ASSERT_NE(g_windowMgr.MakeWindow(WID_BASICINFOWND), nullptr);
    g_windowMgr.ProcessHotKey(kHotKeyCode);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_CLANINFOMANAGEWND), nullptr) << "not in a clan yet";
    // The two single bytes tell how many 24-byte names follow for each of the two lists: 1 and 1
    // here, with "Keepers" and "Raiders". The next test sends 0 and 0 and no names.
    harness.Arrive(PacketBuilder(0x98A, true)
                       .U32(2)
                       .Fixed("Wardens", 24)
                       .Fixed("Iris", 24)
                       .Fixed("lakeside.gat", 16)
                       .U8(1)
                       .U8(1)
                       .Fixed("Keepers", 24)
                       .Fixed("Raiders", 24)
                       .Build());
    harness.Dispatch();
    g_windowMgr.ProcessHotKey(kHotKeyCode);
    UIWindow* clan = g_windowMgr.GetWindow(WID_CLANINFOMANAGEWND);
    ASSERT_NE(clan, nullptr);
    g_windowMgr.RenderWindows();
    EXPECT_GT(CountDrawn(*clan), 0);
    // The key toggles the window. Closing it here matters for the last step: with the window
    // already shut, the final press can only be an attempt to open it, so finding none shows a
    // refusal and not a close.
    g_windowMgr.ProcessHotKey(kHotKeyCode);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_CLANINFOMANAGEWND), nullptr) << "the key closes it";
    // The packet for leaving the clan is its id alone, with no fields.
    harness.Arrive(PacketBuilder(0x989).Build());
    harness.Dispatch();
    g_windowMgr.ProcessHotKey(kHotKeyCode);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_CLANINFOMANAGEWND), nullptr) << "after leaving the key opens nothing";
}

// Back to the character list (the restart answer 0xB3): the clan goes with the character,
// and the clan hot key opens nothing for the next one.
TEST_F(GuildWindowTest, AfterTheRestartAnswerTheClanHotKeyOpensNothing) {
    testsupport::DispatchHarness harness;
    UseScript("function GetBehaviorOfHotKey(key, modifier) return 144 end");
    ASSERT_NE(g_windowMgr.MakeWindow(WID_BASICINFOWND), nullptr);
    harness.Arrive(PacketBuilder(0x98A, true)
                       .U32(2)
                       .Fixed("Wardens", 24)
                       .Fixed("Iris", 24)
                       .Fixed("lakeside.gat", 16)
                       .U8(0)
                       .U8(0)
                       .Build());
    harness.Dispatch();
    // Without this check the test could pass for the wrong reason: had the clan packet not been
    // taken, the key would open nothing anyway.
    ASSERT_TRUE(g_gameState.IsInClan());
    // The restart answer changes this global, so its value is kept and put back; otherwise the
    // change would carry over into later tests.
    const int firstLoginState = g_firstLoginState;
    harness.Arrive(PacketBuilder(0xB3).U8(1).Build());
    harness.Dispatch();
    g_firstLoginState = firstLoginState; // the login mode this answer asks for is not run here
    EXPECT_FALSE(g_gameState.IsInClan());
    // The clan window was not opened earlier in this test, so the press cannot be closing one.
    g_windowMgr.ProcessHotKey(kHotKeyCode);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_CLANINFOMANAGEWND), nullptr);
}

} // namespace
