// The game mode's per-frame dispatch: routes by id, the reset for an id without a route,
// the bare 4-byte greeting, and recording and playback of the received packets.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "modes/game/game_mode.h"
#include "modes/replay/replay_mgr.h"
#include "net/tes_connection.h"
#include "packets/dispatch/game_mode_dispatch.h"
#include "packets/dispatch/packet_buffer.h"
#include "packets/dispatch/packet_minimum.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "support/client_env.h"

namespace {

// A routed packet: its id and its bytes.
struct Routed {
    WORD id;
    std::vector<BYTE> bytes;
    bool operator==(const Routed&) const = default;
};

class GameDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetMillisecondClock([this] { return m_now; });
        std::filesystem::create_directories("Replay");
        DestroyReplayMgr();
        g_gameState.Reset();
        g_gameState.m_playerSkills.clear();
        g_gameState.m_homunSkills.clear();
        g_gameState.m_mercSkills.clear();
        GetConnection().ResetQueues();
        g_awaitAccountGreeting = 0;
        g_isReplayPlayback = 0;
        for (WORD id : {0x93, 0x13A, 0x120}) {
            GetGamePacketRoutes()[id] = [this, id](CGameMode&, const BYTE* packet, int length) {
                m_routed.push_back(Routed{id, std::vector<BYTE>(packet, packet + length)});
            };
        }
    }
    void TearDown() override {
        GetGamePacketRoutes().clear();
        GetConnection().ResetQueues();
        g_awaitAccountGreeting = 0;
        g_isReplayPlayback = 0;
        DestroyReplayMgr();
        g_gameState.Reset();
        platform::SetMillisecondClock(nullptr);
    }
    // Bytes that arrived from the server, after those already waiting.
    static void Arrive(const std::vector<BYTE>& bytes) {
        const CPacketQueue& queue = GetConnection().GetReceiveQueue();
        std::vector<BYTE> all(static_cast<std::size_t>(queue.GetSize()));
        if (!all.empty()) {
            GetConnection().Recv(all.data(), static_cast<int>(all.size()), true);
        }
        all.insert(all.end(), bytes.begin(), bytes.end());
        GetConnection().Unreceive(static_cast<int>(all.size()), all.data());
    }
    static int Waiting() { return GetConnection().GetReceiveQueue().GetSize(); }

    testsupport::ClientEnv m_env;
    DWORD m_now = 50000;
    CGameMode m_mode;
    std::vector<Routed> m_routed;
};

const std::vector<BYTE> kRelease{0x93, 0x00};
const std::vector<BYTE> kRange{0x3A, 0x01, 0x07, 0x00};
const std::vector<BYTE> kVanish{0x20, 0x01, 0x44, 0x33, 0x22, 0x11};

TEST_F(GameDispatch, EveryWholePacketGoesToItsRouteInOrderAndAPartOneWaits) {
    m_mode.DispatchPackets();
    EXPECT_TRUE(m_routed.empty()) << "an empty frame routes nothing";
    Arrive(kRelease);
    Arrive(kRange);
    Arrive({kVanish.begin(), kVanish.begin() + 3});
    m_mode.DispatchPackets();
    EXPECT_EQ(m_routed, (std::vector<Routed>{{0x93, kRelease}, {0x13A, kRange}}));
    EXPECT_EQ(Waiting(), 3) << "the part of a packet stays for a later frame";
    Arrive({kVanish.begin() + 3, kVanish.end()});
    m_mode.DispatchPackets();
    ASSERT_EQ(m_routed.size(), 3u);
    EXPECT_EQ(m_routed[2], (Routed{0x120, kVanish}));
}

TEST_F(GameDispatch, AnIdWithoutARouteDropsEverythingQueued) {
    Arrive(kRelease);
    Arrive({0xFF, 0x7F, 0x04, 0x00}); // no route: variable length 4
    Arrive(kRange);
    m_mode.DispatchPackets();
    EXPECT_EQ(m_routed, (std::vector<Routed>{{0x93, kRelease}}));
    EXPECT_EQ(Waiting(), 0);
    Arrive(kRange);
    m_mode.DispatchPackets();
    EXPECT_EQ(m_routed.back(), (Routed{0x13A, kRange})) << "the next frame routes again";
}

// A variable packet whose length field is below its id's minimum is a framing error: it
// reaches no handler and is handled like an id without a route.
TEST_F(GameDispatch, APacketShorterThanItsMinimumIsAFramingError) {
    GetGamePacketRoutes()[0x8D] = [this](CGameMode&, const BYTE* packet, int length) {
        m_routed.push_back(Routed{0x8D, std::vector<BYTE>(packet, packet + length)});
    };
    const std::vector<BYTE> whole{0x8D, 0x00, 0x08, 0x00, 1, 0, 0, 0};
    const std::vector<BYTE> shortOne{0x8D, 0x00, 0x07, 0x00, 1, 0, 0};
    const int errorsBefore = g_packetFramingErrors;
    Arrive(whole);
    Arrive(shortOne);
    Arrive(kRelease);
    m_mode.DispatchPackets();
    EXPECT_EQ(m_routed, (std::vector<Routed>{{0x8D, whole}}));
    EXPECT_EQ(g_packetFramingErrors, errorsBefore + 1);
    EXPECT_EQ(Waiting(), 0) << "the queues are reset as for an id without a route";
}

TEST_F(GameDispatch, TheBareGreetingIsTakenWholeBeforeAnyPacket) {
    g_awaitAccountGreeting = 1;
    Arrive({1, 2, 3});
    m_mode.DispatchPackets();
    EXPECT_EQ(g_awaitAccountGreeting, 1) << "three bytes are not the greeting";
    EXPECT_EQ(Waiting(), 3);
    Arrive({4});
    Arrive(kRelease);
    m_mode.DispatchPackets();
    EXPECT_EQ(g_awaitAccountGreeting, 0);
    EXPECT_TRUE(m_routed.empty()) << "no packet in the call that took the greeting";
    EXPECT_EQ(Waiting(), 2);
    m_mode.DispatchPackets();
    EXPECT_EQ(m_routed, (std::vector<Routed>{{0x93, kRelease}}));
}

TEST_F(GameDispatch, ARecordingOfTheReceivedPacketsPlaysBackAtTheirTimesWithoutTheConnection) {
    CReplayMgr& recorder = *GetReplayMgr();
    ASSERT_TRUE(recorder.SetSessionInfo(2026 | 12 << 16 | 14u << 24, 10 << 8 | 20 << 16 | 30u << 24, "Walker",
                                        "plain.gat", 0, 10, 10, 0, 0, 0, 0));
    ASSERT_TRUE(recorder.Open("Replay\\dispatch.rrf", REPLAY_OPEN_WRITE));
    ASSERT_TRUE(recorder.WriteHeader(REPLAY_HEADER_START));
    recorder.BeginRecords();
    recorder.StartClock();
    recorder.SetState(REPLAY_REC);
    m_now += 100;
    recorder.Tick();
    Arrive(kRelease);
    m_mode.DispatchPackets();
    m_now += 250;
    recorder.Tick();
    Arrive(kRange);
    m_mode.DispatchPackets();
    m_now += 100;
    recorder.StampTotalTime();
    recorder.SetState(REPLAY_IDLE);
    recorder.Close();
    DestroyReplayMgr();
    ASSERT_EQ(m_routed.size(), 2u);
    m_routed.clear();

    CReplayMgr& player = *GetReplayMgr();
    ASSERT_TRUE(player.Open("Replay\\dispatch.rrf", REPLAY_OPEN_READ));
    player.SetState(REPLAY_PLAY);
    g_isReplayPlayback = 1;
    player.Rewind();
    // The connection is neither read nor polled during playback.
    g_awaitAccountGreeting = 1;
    Arrive(kVanish);
    m_mode.DispatchPackets();
    EXPECT_TRUE(m_routed.empty()) << "nothing is due at 0 ms";
    player.m_playClock = 100;
    m_mode.DispatchPackets();
    EXPECT_EQ(m_routed, (std::vector<Routed>{{0x93, kRelease}}));
    player.m_playClock = 350;
    m_mode.DispatchPackets();
    EXPECT_EQ(m_routed, (std::vector<Routed>{{0x93, kRelease}, {0x13A, kRange}}));
    EXPECT_EQ(Waiting(), static_cast<int>(kVanish.size()));
    EXPECT_EQ(g_awaitAccountGreeting, 1);
}

} // namespace
