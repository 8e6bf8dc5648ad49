// The game mode's per-frame dispatch over the routing table: order within a burst, the
// probe answers, ignored ids, ids without an entry, the greeting, framing errors, the
// inline cases, and recording and playback of the received packets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "gamedata/guild_info_store.h"
#include "modes/replay/replay_mgr.h"
#include "net/network.h"
#include "net/tes_connection.h"
#include "packets/dispatch/game_packet_routes.h"
#include "packets/dispatch/inline_packets.h"
#include "packets/dispatch/packet_buffer.h"
#include "packets/dispatch/packet_minimum.h"
#include "state/game_state.h"
#include "support/dispatch_harness.h"
#include "support/fake_mode.h"
#include "support/game_connection.h"
#include "support/game_routes.h"
#include "support/packet_builder.h"
#include "support/replay_fields.h"
#include "support/scripted_server.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

using testsupport::PacketBuilder;
using Call = CRecordingEntryQueuePackets::SCall;

std::vector<BYTE> QueueReset() { return PacketBuilder(0x90E).Build(); }
std::vector<BYTE> QueueIgnored(std::uint8_t tag) { return PacketBuilder(0x8DC).U8(tag).PadTo(26).Build(); }

class GameDispatch : public ::testing::Test {
protected:
    testsupport::DispatchHarness m_h;
};

TEST_F(GameDispatch, AFrameWithoutBytesDispatchesNothing) {
    const SGameDispatchCounters before = g_gameDispatchCounters;
    m_h.Dispatch();
    EXPECT_TRUE(m_h.QueueCalls().empty());
    EXPECT_EQ(g_gameDispatchCounters.routed, before.routed);
}

// Two packets of one id in one burst both reach the handler, in arrival order; a packet
// that has not fully arrived waits for a later frame.
TEST_F(GameDispatch, PacketsOfOneBurstGoInArrivalOrderAndAPartOneWaits) {
    const std::vector<BYTE> first = QueueIgnored(1);
    const std::vector<BYTE> second = QueueIgnored(2);
    m_h.Arrive(first);
    m_h.Arrive(second);
    m_h.Arrive(QueueReset());
    m_h.Arrive({first.begin(), first.begin() + 10});
    m_h.Dispatch();
    EXPECT_EQ(m_h.QueueCalls(), (std::deque<Call>{{0x8DC, first}, {0x8DC, second}, {0x90E, QueueReset()}}));
    EXPECT_EQ(m_h.Waiting(), 10);
    m_h.Arrive({first.begin() + 10, first.end()});
    m_h.Dispatch();
    ASSERT_EQ(m_h.QueueCalls().size(), 4u);
    EXPECT_EQ(m_h.QueueCalls().back(), (Call{0x8DC, first}));
}

TEST_F(GameDispatch, IgnoredIdsAreConsumedAndAnIdWithoutAnEntryDropsTheRest) {
    m_h.Arrive(QueueIgnored(1));
    m_h.Arrive(PacketBuilder(0x83).Build());                // ignored, fixed 2
    m_h.Arrive(PacketBuilder(0x75, true).Zeros(6).Build()); // ignored, variable
    m_h.Arrive(QueueIgnored(2));
    m_h.Arrive(PacketBuilder(0x20F, true).Build()); // inside a span, no entry
    m_h.Arrive(QueueIgnored(3));
    const std::uint64_t noEntry = g_gameDispatchCounters.noEntry;
    m_h.Dispatch();
    EXPECT_EQ(m_h.QueueCalls(), (std::deque<Call>{{0x8DC, QueueIgnored(1)}, {0x8DC, QueueIgnored(2)}}));
    EXPECT_EQ(m_h.Waiting(), 0) << "everything behind the unknown id is dropped";
    EXPECT_EQ(g_gameDispatchCounters.noEntry, noEntry + 1);
    m_h.Arrive(QueueIgnored(4));
    m_h.Dispatch();
    EXPECT_EQ(m_h.QueueCalls().back(), (Call{0x8DC, QueueIgnored(4)})) << "the next frame routes again";
}

// An entry-queue receiver that notes how many answer bytes were already queued for sending.
class SendWatcher : public CRecordingEntryQueuePackets {
public:
    void OnQueueReset(CPacketReader& packet) override {
        m_heldWhenCalled.push_back(GetConnection().GetHeldQueue().GetSize());
        CRecordingEntryQueuePackets::OnQueueReset(packet);
    }
    std::vector<int> m_heldWhenCalled;
};

TEST_F(GameDispatch, AProbeIsAnsweredWithItsOwnIdBeforeLaterPacketsAreHandled) {
    ASSERT_TRUE(InitNetwork());
    testsupport::ScriptedServer server;
    ASSERT_TRUE(testsupport::ConnectToScriptedServer(server));
    GetConnection().SetHoldSend(true);
    SendWatcher watcher;
    SetEntryQueuePackets(&watcher);
    m_h.Arrive(PacketBuilder(0x85A).Build());
    m_h.Arrive(QueueReset());
    m_h.Arrive(PacketBuilder(0x940).Build());
    m_h.Arrive(QueueReset());
    m_h.Dispatch();
    EXPECT_EQ(watcher.m_heldWhenCalled, (std::vector<int>{2, 4}));
    BYTE answers[4] = {};
    ASSERT_TRUE(GetConnection().GetHeldQueue().Peek(4, answers));
    EXPECT_EQ(std::vector<BYTE>(answers, answers + 4), (std::vector<BYTE>{0x5A, 0x08, 0x40, 0x09}));
    GetConnection().SetHoldSend(false);
    SetEntryQueuePackets(&m_h.Queue());
    GetConnection().Disconnect();
    ShutdownNetwork();
}

TEST_F(GameDispatch, EveryProbeIdIsAnsweredWithItselfAndNoOtherIdIsAProbe) {
    int probes = 0;
    for (const SGameRoute* row : testsupport::AllGameRoutes()) {
        const SGameRoute& route = *row;
        const bool probe = route.kind == EGameRouteKind::Probe;
        probes += probe ? 1 : 0;
        EXPECT_EQ(GetProbeAnswerId(route.id), probe ? route.id : 0) << std::hex << route.id;
    }
    EXPECT_EQ(probes, 84);
}

// The error box blocks the call until it is closed; packets behind it go on afterwards.
TEST_F(GameDispatch, NoEncryptionShowsTheErrorBoxAndTheBurstGoesOn) {
    m_h.Arrive(QueueIgnored(1));
    m_h.Arrive(PacketBuilder(0x1C7).Build());
    m_h.Arrive(QueueIgnored(2));
    m_h.Dispatch();
    const auto& boxes = m_h.Env().Boxes().Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "No Packet Encryption !!!");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(m_h.QueueCalls().size(), 2u);
}

// A receiver whose reset handler asks the player before it reads its packet.
class AskingReceiver : public CRecordingEntryQueuePackets {
public:
    void OnQueueReset(CPacketReader& packet) override {
        g_windowMgr.ShowMessageBox("asked", 0, 1, 0, 0, "message", 280, 120, 0);
        CRecordingEntryQueuePackets::OnQueueReset(packet);
    }
};

// The box's frames dispatch the packets behind the handler's own; the handler still reads
// its own packet once the box has closed.
TEST_F(GameDispatch, AHandlerReadsItsOwnPacketAfterItsBoxDispatchedTheRest) {
    AskingReceiver receiver;
    SetEntryQueuePackets(&receiver);
    m_h.Arrive(QueueReset());
    m_h.Arrive(QueueIgnored(1));
    m_h.Arrive(QueueIgnored(2));
    int frames = 0;
    testsupport::FakeModeScript script;
    script.body = [&](testsupport::FakeMode&) { m_h.Dispatch(); };
    // One frame of the game mode inside the box: the dispatch, then (the second time) the
    // player's answer.
    script.update = [&](testsupport::FakeMode&) {
        m_h.Dispatch();
        if (++frames == 2) {
            g_windowMgr.SetModalResult(CMD_OK);
        }
    };
    g_modeMgr.Reset();
    testsupport::UseFakeModes(script);
    g_modeMgr.Run(MODE_GAME, "test.rsw");
    testsupport::ClearFakeModes();
    SetEntryQueuePackets(&m_h.Queue());
    g_windowMgr.Reset();
    EXPECT_EQ(frames, 2) << "the box ran its frames";
    EXPECT_EQ(receiver.GetCalls(),
              (std::deque<Call>{{0x8DC, QueueIgnored(1)}, {0x8DC, QueueIgnored(2)}, {0x90E, QueueReset()}}));
    EXPECT_EQ(m_h.Waiting(), 0);
}

TEST_F(GameDispatch, TheBareGreetingIsTakenWholeBeforeAnyPacket) {
    g_awaitAccountGreeting = 1;
    m_h.Arrive({1, 2, 3});
    m_h.Dispatch();
    EXPECT_EQ(g_awaitAccountGreeting, 1) << "three bytes are not the greeting";
    EXPECT_EQ(m_h.Waiting(), 3);
    m_h.Arrive({4});
    m_h.Arrive(QueueReset());
    m_h.Dispatch();
    EXPECT_EQ(g_awaitAccountGreeting, 0);
    EXPECT_TRUE(m_h.QueueCalls().empty()) << "no packet in the call that took the greeting";
    EXPECT_EQ(m_h.Waiting(), 2);
    m_h.Dispatch();
    EXPECT_EQ(m_h.QueueCalls().size(), 1u);
}

// A variable packet whose length field is below its id's minimum is a framing error: it
// reaches no handler and only it is dropped; its length field says where the next packet
// starts, and the packets behind it are dispatched in the same call.
TEST_F(GameDispatch, APacketShorterThanItsMinimumIsDroppedAloneBetweenTwoGoodOnes) {
    const int errors = g_packetFramingErrors;
    const std::uint64_t routed = g_gameDispatchCounters.routed;
    const std::uint64_t noEntry = g_gameDispatchCounters.noEntry;
    m_h.Arrive(QueueIgnored(1));
    m_h.Arrive(PacketBuilder(0x8D, true).Zeros(3).Build()); // 7 bytes, minimum 8
    m_h.Arrive(QueueIgnored(2));
    m_h.Arrive(QueueReset());
    m_h.Dispatch();
    EXPECT_EQ(g_packetFramingErrors, errors + 1);
    EXPECT_EQ(g_gameDispatchCounters.routed, routed + 3) << "the three whole packets";
    EXPECT_EQ(g_gameDispatchCounters.noEntry, noEntry);
    EXPECT_EQ(m_h.QueueCalls(),
              (std::deque<Call>{{0x8DC, QueueIgnored(1)}, {0x8DC, QueueIgnored(2)}, {0x90E, QueueReset()}}));
    EXPECT_EQ(m_h.Waiting(), 0);
}

// Dropping a short packet resets none of the connection's queues: a request held for
// sending stays.
TEST_F(GameDispatch, AShortPacketDropsNoUnsentRequest) {
    ASSERT_TRUE(InitNetwork());
    testsupport::ScriptedServer server;
    ASSERT_TRUE(testsupport::ConnectToScriptedServer(server));
    GetConnection().SetHoldSend(true);
    BYTE request[2] = {0x18, 0x01};
    GetConnection().Send(sizeof(request), request);
    m_h.Arrive(PacketBuilder(0x8D, true).Zeros(3).Build());
    m_h.Arrive(QueueReset());
    m_h.Dispatch();
    EXPECT_EQ(GetConnection().GetHeldQueue().GetSize(), 2) << "the request not yet sent stays";
    EXPECT_EQ(m_h.QueueCalls(), (std::deque<Call>{{0x90E, QueueReset()}}));
    GetConnection().SetHoldSend(false);
    GetConnection().Disconnect();
    ShutdownNetwork();
}

TEST_F(GameDispatch, TheReplayRecordIsRoutedOnlyFromAReplayFile) {
    const std::vector<BYTE> record = PacketBuilder(0x8AE, true).U16(3).Build();
    const std::uint64_t noEntry = g_gameDispatchCounters.noEntry;
    m_h.Arrive(record);
    m_h.Arrive(QueueReset());
    m_h.Dispatch();
    EXPECT_EQ(g_gameDispatchCounters.noEntry, noEntry + 1) << "from the network it has no entry";
    EXPECT_TRUE(m_h.QueueCalls().empty());

    const std::uint64_t routed = g_gameDispatchCounters.routed;
    const int errors = g_packetFramingErrors;
    ASSERT_TRUE(m_h.PlayBack({record, PacketBuilder(0x8AE, true).U8(1).Build(), QueueReset()}));
    EXPECT_EQ(g_gameDispatchCounters.routed, routed + 2) << "the 6-byte record and the queue packet";
    EXPECT_EQ(g_packetFramingErrors, errors + 1) << "a 5-byte record is below the minimum of 6";
    EXPECT_EQ(m_h.QueueCalls().size(), 1u) << "playback goes on after a framing error";
}

// A recorded packet shorter than its fixed length never reaches its handler.
TEST_F(GameDispatch, AShortRecordOfAFixedIdIsRefused) {
    g_gameState.m_attackRange = 20;
    const int errors = g_packetFramingErrors;
    ASSERT_TRUE(m_h.PlayBack({{0x3A, 0x01, 0x07}, PacketBuilder(0x13A).I16(9).Build()}));
    EXPECT_EQ(g_packetFramingErrors, errors + 1);
    EXPECT_EQ(g_gameState.m_attackRange, 9);
}

TEST_F(GameDispatch, InlineCasesDoTheirWork) {
    CGameMode& mode = m_h.Mode();
    mode.m_walkHoldFlag = 1;
    mode.m_isTrading = 1;
    SSkillRecord skill;
    skill.skillId = 28;
    g_gameState.m_playerSkills.push_back(skill);
    g_gameState.m_homunSkills.push_back(skill);
    SSkillRecord guildSkill;
    guildSkill.skillId = 10000;
    g_gameState.m_guildSkills.push_back(guildSkill);
    m_h.Arrive(PacketBuilder(0x93).Build());
    m_h.Arrive(PacketBuilder(0xF1).Build());
    m_h.Arrive(PacketBuilder(0x13A).I16(-3).Build());
    m_h.Arrive(PacketBuilder(0x14E).U32(0x80000011u).Build());
    m_h.Arrive(PacketBuilder(0x2DE).I16(12).I16(-1).Build());
    m_h.Arrive(PacketBuilder(0x441).U16(28).Build());
    m_h.Arrive(PacketBuilder(0x441).U16(10000).Build());
    m_h.Arrive(PacketBuilder(0x83D).I16(140).I16(-1).Build());
    m_h.Arrive(PacketBuilder(0x120).U32(44).Build());
    m_h.Dispatch();
    EXPECT_EQ(mode.m_walkHoldFlag, 0);
    EXPECT_EQ(mode.m_isTrading, 0);
    EXPECT_EQ(g_gameState.m_attackRange, -3);
    EXPECT_EQ(g_guildInfoStore.m_tabMask, static_cast<int>(0x80000011u)) << "the guild store keeps the menu rights";
    EXPECT_EQ(g_gameState.TeamScoreA, 12);
    EXPECT_EQ(g_gameState.TeamScoreB, -1);
    EXPECT_TRUE(g_gameState.m_playerSkills.empty()) << "the first list that holds the skill loses it";
    EXPECT_EQ(g_gameState.m_homunSkills.size(), 1u);
    EXPECT_TRUE(g_gameState.m_guildSkills.empty()) << "a skill of no own list leaves the further lists";
    EXPECT_EQ(g_gameState.m_minimapMarkCell[0], 140);
    EXPECT_EQ(g_gameState.m_minimapMarkCell[1], -1);
    EXPECT_EQ(m_h.Waiting(), 0);
    g_guildInfoStore = CGuildInfoStore();
}

TEST_F(GameDispatch, ARecordingOfTheReceivedPacketsPlaysBackWithoutTheConnection) {
    CReplayMgr& recorder = *GetReplayMgr();
    ASSERT_TRUE(recorder.SetSessionInfo(2026 | 12 << 16 | 14u << 24, 10 << 8 | 20 << 16 | 30u << 24,
                                        testsupport::ReplayNameField("Walker"),
                                        testsupport::ReplayMapField("plain.gat"), 0, 10, 10, 0, 0, 0, 0));
    ASSERT_TRUE(recorder.Open("Replay\\dispatch.rrf", REPLAY_OPEN_WRITE));
    ASSERT_TRUE(recorder.WriteHeader(REPLAY_HEADER_START));
    recorder.BeginRecords();
    recorder.StartClock();
    recorder.SetState(REPLAY_REC);
    m_h.Now() += 100;
    recorder.Tick();
    m_h.Arrive(QueueIgnored(1));
    m_h.Dispatch();
    m_h.Now() += 250;
    recorder.Tick();
    m_h.Arrive(PacketBuilder(0x13A).I16(5).Build());
    m_h.Dispatch();
    m_h.Now() += 100;
    recorder.StampTotalTime();
    recorder.SetState(REPLAY_IDLE);
    recorder.Close();
    DestroyReplayMgr();
    ASSERT_EQ(m_h.QueueCalls().size(), 1u);
    m_h.Queue().Clear();
    g_gameState.m_attackRange = 20;

    CReplayMgr& player = *GetReplayMgr();
    ASSERT_TRUE(player.Open("Replay\\dispatch.rrf", REPLAY_OPEN_READ));
    player.SetState(REPLAY_PLAY);
    g_isReplayPlayback = 1;
    player.Rewind();
    // The connection is neither read nor polled during playback.
    g_awaitAccountGreeting = 1;
    const std::vector<BYTE> waiting = QueueReset();
    m_h.Arrive(waiting);
    m_h.Dispatch();
    EXPECT_TRUE(m_h.QueueCalls().empty()) << "nothing is due at 0 ms";
    player.m_playClock = 100;
    m_h.Dispatch();
    EXPECT_EQ(m_h.QueueCalls(), (std::deque<Call>{{0x8DC, QueueIgnored(1)}}));
    EXPECT_EQ(g_gameState.m_attackRange, 20);
    player.m_playClock = 350;
    m_h.Dispatch();
    EXPECT_EQ(g_gameState.m_attackRange, 5);
    EXPECT_EQ(m_h.Waiting(), static_cast<int>(waiting.size()));
    EXPECT_EQ(g_awaitAccountGreeting, 1);
}

} // namespace
