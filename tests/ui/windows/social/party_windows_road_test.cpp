// The real path of the party windows: the party-creation answer opens the list, the party
// list, HP and friend-list packets go through the game mode's dispatch into the game state
// and on to the list and to the mini window the manager's grid made for a pinned member,
// and the window manager draws them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "party_window_fixture.h"
#include "support/dispatch_harness.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_gage.h"
#include "ui/windows/social/ui_mini_party_wnd.h"

namespace {

using gamemodetest::RunInGameMode;
using namespace partytest;
using testsupport::PacketBuilder;

std::vector<BYTE> MemberEntry(int account, const std::string& name, const std::string& map, int role, int offline) {
    return PacketBuilder::Entry()
        .U32(static_cast<std::uint32_t>(account))
        .Fixed(name, 24)
        .Fixed(map, 16)
        .U8(static_cast<std::uint8_t>(role))
        .U8(static_cast<std::uint8_t>(offline))
        .Build();
}

using PartyRoadTest = PartyWindowTest;

TEST_F(PartyRoadTest, PartyPacketsFillTheListAndThePinnedMembersWindowAndTheManagerDrawsThem) {
    RunInGameMode([&](CGameMode& mode) {
        testsupport::DispatchHarness harness;
        // The harness's own folder: the tab captions 102 and 103 in its message table.
        std::string table;
        for (int i = 0; i < 102; ++i) {
            table += "#\r\n";
        }
        harness.Env().WriteData("msgStringTable.txt", table + "Friends#\r\nParty#\r\n");
        LoadMsgStringTable();
        g_gameState.m_accountId = kOwnId;
        guildtest::SetPlayerName("Ada");
        MakePlayer(mode);
        AddPc(mode, kBramId);
        // Bram was pinned in an earlier session.
        g_gameState.AddMiniPartyInfo(kBramId, 2);

        harness.Arrive(PacketBuilder(0xFA).U8(0).Build());
        harness.Arrive(PacketBuilder(0xFB, true)
                           .Fixed("Lanterns", 24)
                           .Bytes(MemberEntry(kOwnId, "Ada", "velmora.gat", 0, 0))
                           .Bytes(MemberEntry(kBramId, "Bram", "velmora.gat", 1, 0))
                           .Bytes(MemberEntry(kCleoId, "Cleo", "", 1, 1))
                           .Build());
        harness.Dispatch();
        auto* list = dynamic_cast<UIMessengerGroupWnd*>(g_windowMgr.GetWindow(WID_MESSENGERGROUPWND));
        ASSERT_NE(list, nullptr) << "the party-creation answer opened the list";
        ASSERT_EQ(list->GetEntries().size(), 3u) << "every member of the packet is a present entry";
        EXPECT_EQ(list->GetEntries()[1].name, "Bram");
        EXPECT_EQ(list->GetTitle(), "Party(Lanterns)");
        EXPECT_EQ(list->GetGauge(1)->GetX(), 47) << "Bram is in sight: his gauge stands in his row";

        ASSERT_EQ(g_windowMgr.GetMiniPartyWindows().size(), 1u);
        auto* bram = dynamic_cast<UIMiniPartyWnd*>(g_windowMgr.GetMiniPartyWindows().front());
        ASSERT_NE(bram, nullptr) << "the manager's grid made the real window";
        EXPECT_EQ(bram->GetRecord().name, "Bram");
        EXPECT_EQ(bram->GetMiniPartySlot(), 2);
        EXPECT_EQ(bram->GetY(), g_windowMgr.MiniPartyTop() + 2 * 40);

        harness.Arrive(PacketBuilder(0x106).U32(kBramId).U16(40).U16(80).Build());
        harness.Dispatch();
        EXPECT_EQ(list->GetGauge(1)->m_value1, 40);
        EXPECT_EQ(list->GetGauge(1)->m_max1, 80);
        UIPcGage* miniGauge = bram->GetInfo()->GetGauge();
        EXPECT_EQ(miniGauge->m_value1, 40);
        EXPECT_EQ(miniGauge->m_max1, 80);
        EXPECT_GE(miniGauge->GetX(), 0);

        g_windowMgr.RenderWindows();
        EXPECT_GT(CountDrawn(*list), 0);
        EXPECT_GT(CountDrawn(*bram->GetInfo()), 0) << "the member is drawn into the info window";

        harness.Arrive(PacketBuilder(0x201, true)
                           .U32(3000001)
                           .U32(160001)
                           .Fixed("Wren", 24)
                           .U32(3000002)
                           .U32(160002)
                           .Fixed("Sol", 24)
                           .Build());
        harness.Dispatch();
        list->SendMsg(nullptr, UIM_COMMAND, UIMessengerGroupWnd::CMD_TAB, 1, 0, 0);
        ASSERT_EQ(list->GetEntries().size(), 2u) << "the friend tab lists the packet's friends";
        EXPECT_EQ(list->GetTitle(), "Friends(2/40)");
        g_windowMgr.RenderWindows();
        EXPECT_GT(CountDrawn(*list), 0);

        // The player leaves: the party, its pins and the mini windows go.
        harness.Arrive(PacketBuilder(0x105).U32(kOwnId).Fixed("Ada", 24).U8(0).Build());
        harness.Dispatch();
        EXPECT_EQ(g_gameState.GetPartyCount(), 0);
        EXPECT_EQ(g_gameState.GetMiniPartyInfo(kBramId).shown, 0);
        EXPECT_TRUE(g_windowMgr.GetMiniPartyWindows().empty());
    });
}

} // namespace
