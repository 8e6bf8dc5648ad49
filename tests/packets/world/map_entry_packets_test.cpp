// Map entry, map change, server time and the move to another map server.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "actors/effect_maker.h"
#include "actors/player.h"
#include "actors/sound_maker.h"
#include "app/mode_mgr.h"
#include "app/sound_mgr.h"
#include "modes/replay/replay_mgr.h"
#include "net/network.h"
#include "packets/dispatch/game_packet_routes.h"
#include "state/game_state.h"
#include "state/status_icon_list.h"
#include "support/dispatch_harness.h"
#include "support/game_connection.h"
#include "support/map_generator.h"
#include "support/packet_builder.h"
#include "support/recording_effect.h"
#include "support/scripted_server.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "world_packet_fixture.h"

namespace {

using gamemodetest::RunInGameMode;
using testsupport::PacketBuilder;
using worldpackets::Feed;

// Packed cell (x, y) and direction as the map entry carries them.
std::string PackedPosition(int x, int y, int dir) {
    BYTE bytes[3] = {};
    EncodePosDir(x, y, dir, bytes);
    // The length is given because a packed byte may be zero, and a string built from the pointer
    // alone would end there.
    return std::string(reinterpret_cast<const char*>(bytes), 3);
}

// The tests work on process-wide state: the status list, the playback flag, the replay manager and
// the connection. It is reset at both ends, so a test neither inherits nor leaves a recording, a
// held send or queued bytes.
class MapEntryPackets : public gamemodetest::GameModeTest {
protected:
    void SetUp() override {
        GameModeTest::SetUp();
        g_statusIconList.clear();
        g_isReplayPlayback = 0;
        DestroyReplayMgr();
        GetConnection().ResetQueues();
    }
    void TearDown() override {
        g_isReplayPlayback = 0;
        DestroyReplayMgr();
        // The first test turns the hold on by hand; if it stopped early, the hold would otherwise
        // reach the next test.
        GetConnection().SetHoldSend(false);
        GetConnection().Disconnect();
        GetConnection().ResetQueues();
        g_statusIconList.clear();
        GameModeTest::TearDown();
    }
};

TEST_F(MapEntryPackets, EnteringSetsTheClockAndStartCellSwitchesToTheMapAndReleasesHeldSends) {
    // The entry packet carries a time, a cell and a direction but no map name, so the current map
    // must be set first. The 7 is the length of the name.
    g_gameState.SetCurrentMap("velmora", 7);
    RunInGameMode([&](CGameMode& mode) {
        GetConnection().SetHoldSend(true);
        // Two bytes of id, four of server time, three of position and two zero bytes: 11 in all.
        Feed(mode, PacketBuilder(0x73).U32(40000).Bytes(PackedPosition(120, 87, 5)).Zeros(2).Build());
        // The base is the local clock minus the server's time, so local time minus the base gives
        // server time again. The cast keeps the comparison signed, as the difference is negative
        // while the local clock is below 40000.
        EXPECT_EQ(g_gameState.m_serverTickBase, static_cast<std::int32_t>(m_clock.Now() - 40000));
        EXPECT_EQ(g_gameState.m_startCellX, 120);
        EXPECT_EQ(g_gameState.m_startCellY, 87);
        EXPECT_EQ(g_gameState.m_startDir, 5);
        EXPECT_STREQ(g_modeMgr.GetNextWorldName(), "velmora.rsw");
        EXPECT_FALSE(GetConnection().IsHoldingSend()) << "the sends held since the server change leave";
    });
}

// Both rows feed the same packet and differ in the state of the replay manager before it. A
// recording in progress moves to the map-change state and loses its control window; an idle
// manager keeps its state and the window.
TEST_F(MapEntryPackets, TheNewerEntryKeepsTheBalloonStyleAndMarksTheReplayMapChange) {
    struct Case {
        int replayState;
        int expectedState;
    };
    for (const Case c : {Case{REPLAY_REC, REPLAY_REC_MAPCHANGE}, Case{REPLAY_IDLE, REPLAY_IDLE}}) {
        g_gameState.SetCurrentMap("tove", 4);
        RunInGameMode([&](CGameMode& mode) {
            GetReplayMgr()->SetState(c.replayState);
            // Made in both rows, so a window missing afterwards is the packet's doing.
            g_windowMgr.MakeWindow(WID_REPLAYRECCONTROLWND);
            // After the three position bytes come two zero bytes, then the 3 that has to arrive as
            // the balloon style, then a last zero byte.
            Feed(mode, PacketBuilder(0x2EB).U32(1).Bytes(PackedPosition(3, 4, 0)).U16(0).U8(3).U8(0).Build());
            EXPECT_EQ(g_gameState.m_ownBalloonStyle, 3);
            EXPECT_EQ(GetReplayMgr()->GetState(), c.expectedState) << c.replayState;
            // Both sides are true in the recording row and false in the idle row, so one line
            // checks that the window went and that it stayed.
            EXPECT_EQ(g_windowMgr.GetWindow(WID_REPLAYRECCONTROLWND) == nullptr, c.replayState == REPLAY_REC)
                << "the record control goes when a recording ends";
            EXPECT_STREQ(g_modeMgr.GetNextWorldName(), "tove.rsw");
        });
        DestroyReplayMgr();
    }
}

// The last four characters of the file name are dropped and the rest is compared with the current
// map. Equal names re-enter the map in place with a new player; different ones note the next world
// and open the wait window. The map name and the start cell are stored either way.
TEST_F(MapEntryPackets, MapChangeToTheSameOrAnotherMapAndNamesWithoutAnExtension) {
    struct Case {
        const char* current;
        const char* file;
        const char* mapAfter;
        const char* switchedTo; // null: no switch
        bool reentered;
    };
    // "velmora.gat" has 11 characters and leaves the 7 of "velmora". ".gat" has just four, so
    // nothing is left and the next world's name is the bare extension.
    const Case cases[] = {
        {"velmora", "velmora.gat", "velmora", nullptr, true},
        {"velmora", "brightling.gat", "brightling", "brightling.rsw", false},
        // Under four characters the name becomes empty: another map than "velmora".
        {"velmora", "tov", "", ".rsw", false},
        {"velmora", "", "", ".rsw", false},
        {"velmora", ".gat", "", ".rsw", false},
        // An empty name is the same map only when the current one is empty as well.
        {"", "tov", "", nullptr, true},
    };
    for (const Case& c : cases) {
        g_gameState.SetCurrentMap(c.current, std::strlen(c.current));
        // With one entry gone, index 1 holds 200 if 12 or 201 left, but would hold 201 if 200
        // itself had left.
        g_statusIconList = {SStatusIconEntry{12}, SStatusIconEntry{201}, SStatusIconEntry{200}};
        RunInGameMode([&](CGameMode& mode) {
            mode.GetWorld()->CreatePlayer();
            mode.GetPlayer()->m_actionTargetId = 99; // a mark the old player carries
            // Starts non-zero to show whether the per-map set-up ran: a re-entry brings it to 0,
            // while after a switch it is still 1.
            mode.m_inputLocked = 1;
            // The name fills a fixed 16 bytes, followed by two signed cells. The -2 would come out
            // as 65534 if it were read unsigned.
            Feed(mode, PacketBuilder(0x91).Fixed(c.file, 16).I16(31).I16(-2).Build());
            EXPECT_STREQ(g_gameState.GetCurrentMap(), c.mapAfter) << c.file;
            EXPECT_EQ(g_gameState.m_startCellX, 31);
            EXPECT_EQ(g_gameState.m_startCellY, -2);
            // Without a switch the next world stays the one the mode runs on.
            EXPECT_STREQ(g_modeMgr.GetNextWorldName(), c.switchedTo != nullptr ? c.switchedTo : "plain.rsw") << c.file;
            // The window is checked in both directions: open after a switch, absent after a
            // re-entry.
            EXPECT_EQ(g_windowMgr.GetWindow(WID_WAITWND) != nullptr, c.switchedTo != nullptr) << c.file;
            if (c.switchedTo != nullptr) {
                EXPECT_EQ(g_windowMgr.GetModalResult(), 174);
            }
            // Stops here on null, since the next check reads through the pointer.
            ASSERT_NE(mode.GetPlayer(), nullptr);
            EXPECT_EQ(mode.GetPlayer()->m_actionTargetId != 99, c.reentered) << "a re-entry makes a new player";
            EXPECT_EQ(mode.m_inputLocked, c.reentered ? 0 : 1) << "the per-map set-up ran again";
            ASSERT_EQ(g_statusIconList.size(), 2u) << "one map-bound status leaves";
            EXPECT_EQ(g_statusIconList[1].statusId, 200);
        });
    }
}

// Re-entering the map clears the six stat bonuses and stores the vitals anew.
TEST_F(MapEntryPackets, EnteringAMapClearsTheStatBonusesAndStoresTheVitalsAnew) {
    g_gameState.SetCurrentMap("velmora", 7);
    RunInGameMode([&](CGameMode& mode) {
        // The values 1 to 6 are all non-zero, so a bonus that is skipped by the clearing shows up.
        for (int i = 0; i < 6; ++i) {
            g_gameState.m_statBonuses[i] = i + 1;
        }
        g_gameState.m_baseLevel = 42;
        g_gameState.SetHp(500);
        g_gameState.SetMaxHp(900);
        g_gameState.SetSp(100);
        g_gameState.SetMaxSp(300);
        // Kept to compare the stored form rather than the values: writing the same 500 again must
        // still change its block.
        const auto before = g_gameState.m_vitals.Blocks();
        // The file names the current map, so the packet takes the re-entry path and no mode switch
        // comes in between.
        Feed(mode, PacketBuilder(0x91).Fixed("velmora.gat", 16).I16(31).I16(12).Build());
        for (const std::int32_t bonus : g_gameState.m_statBonuses) {
            EXPECT_EQ(bonus, 0);
        }
        // The level is the control value: clearing the bonuses must not reach it.
        EXPECT_EQ(g_gameState.m_baseLevel, 42);
        for (int kind = 0; kind < CProtectedVitals::KIND_COUNT; ++kind) {
            EXPECT_NE(g_gameState.m_vitals.Blocks()[kind], before[kind]) << "value " << kind << " is stored anew";
        }
        // Read back through the accessors, the four values are unchanged although their blocks
        // differ. Comparing vectors prints all four at once on a failure.
        EXPECT_EQ((std::vector<std::int32_t>{g_gameState.GetHp(), g_gameState.GetMaxHp(), g_gameState.GetSp(),
                                             g_gameState.GetMaxSp()}),
                  (std::vector<std::int32_t>{500, 900, 100, 300}));
    });
}

// A warp within the map: the companions' pending commands, given on the last map, go.
TEST_F(MapEntryPackets, AWarpWithinTheMapDropsTheCompanionsPendingCommands) {
    g_gameState.SetCurrentMap("velmora", 7);
    RunInGameMode([&](CGameMode& mode) {
        // Each field checked below gets a non-zero value in both records, so one left out of the
        // reset shows up.
        for (SCompanionCommand* command : {&g_gameState.m_homunCommand, &g_gameState.m_mercCommand}) {
            command->targetId = 3100030;
            command->cellX = 44;
            command->cellY = 45;
            command->moveFlag = 1;
            command->otherFlags[0] = 1;
            command->otherFlags[1] = 1;
        }
        Feed(mode, PacketBuilder(0x91).Fixed("velmora.gat", 16).I16(31).I16(12).Build());
        for (const SCompanionCommand* command : {&g_gameState.m_homunCommand, &g_gameState.m_mercCommand}) {
            // The expected vector needs its parentheses: they give six zeros, where braces would
            // give the two elements 6 and 0.
            EXPECT_EQ((std::vector<std::int32_t>{command->targetId, command->cellX, command->cellY, command->moveFlag,
                                                 command->otherFlags[0], command->otherFlags[1]}),
                      std::vector<std::int32_t>(6, 0));
        }
    });
}

// Counts the entries of the world's object list whose dynamic type is T or derives from it. A null
// entry fails the cast and adds nothing.
template <class T> int CountObjects(const CWorld& world) {
    int count = 0;
    for (CGameObject* object : world.objects) {
        count += dynamic_cast<T*>(object) != nullptr ? 1 : 0;
    }
    return count;
}

// A warp within testmap: the objects are made anew, the map's effect and sound emitters
// with them (an emitter object, or the particle effect when the manager knows the id).
TEST_F(MapEntryPackets, AWarpWithinTheMapMakesItsEmittersAgain) {
    // The map's files have to be in place before the mode starts on testmap.rsw, because the
    // emitters come from them.
    for (const auto& [path, bytes] : testsupport::MakeTestmap().Write()) {
        m_env.WriteData(path, bytes);
    }
    ASSERT_TRUE(CSoundMgr::CreateInstance());
    CSoundMgr::SetEffectsOn(true);
    // The map's effect takes one of two forms, depending on whether id 47 is registered. Both
    // passes run the same map.
    for (const bool registered : {false, true}) {
        SCOPED_TRACE(registered ? "particle effect" : "emitter object");
        // Lives for one pass and starts with an empty list of ids; 47 is registered below in the
        // second pass only.
        testsupport::ScopedRecordingEffects particles{std::initializer_list<int>{}};
        if (registered) {
            ASSERT_TRUE(testsupport::RegisterRecordingType(47));
        }
        g_gameState.SetCurrentMap("testmap", 7);
        RunInGameMode(
            [&](CGameMode& mode) {
                ASSERT_TRUE(mode.IsMapLoaded());
                const CWorld& world = *mode.GetWorld();
                // The two expected counts add up to one: 1 emitter and 0 launches when the id is
                // unregistered, 0 and 1 when it is registered.
                const int makers = registered ? 0 : 1;
                const int launches = registered ? 1 : 0;
                // Asserted before the first warp, since unchanged counts would prove nothing if
                // the load had made no emitters.
                ASSERT_EQ(CountObjects<CEffectMaker>(world), makers);
                ASSERT_EQ(CountObjects<CSoundMaker>(world), 1);
                ASSERT_EQ(testsupport::ScopedRecordingEffects::Count(0, 47), launches);
                // If old sound emitters stayed, their count would grow from 1 to 2 after the first
                // warp and to 3 after the second.
                for (int warp = 0; warp < 2; ++warp) {
                    Feed(mode, PacketBuilder(0x91).Fixed("testmap.gat", 16).I16(41).I16(40).Build());
                    EXPECT_STREQ(g_modeMgr.GetNextWorldName(), "testmap.rsw") << "no map switch";
                    EXPECT_EQ(CountObjects<CEffectMaker>(world), makers) << warp;
                    EXPECT_EQ(CountObjects<CSoundMaker>(world), 1) << warp;
                    EXPECT_EQ(testsupport::ScopedRecordingEffects::Count(0, 47), launches) << warp;
                }
            },
            "testmap.rsw");
    }
    // Pairs with the creation above, as the single instance would otherwise outlive the test.
    CSoundMgr::DestroyInstance();
}

TEST_F(MapEntryPackets, TheFirstServerTimeSetsTheClockAndLaterOnesOnlyCorrectIt) {
    RunInGameMode([&](CGameMode& mode) {
        // The keep-alive is dated 30 ms back, so the answer has to add a ping sample of 30.
        mode.m_keepAliveTime = m_clock.Now() - 30;
        // The list may already hold samples, so the check is on its growth by one.
        const std::size_t samples = g_gameState.m_pingSamples.size();
        Feed(mode, PacketBuilder(0x7F).U32(5000).Build());
        EXPECT_EQ(g_gameState.m_serverTickBase, static_cast<std::int32_t>(m_clock.Now() - 5000));
        EXPECT_EQ(mode.m_serverTimeAnswers, 1);
        ASSERT_EQ(g_gameState.m_pingSamples.size(), samples + 1);
        EXPECT_EQ(g_gameState.m_pingSamples.back(), 30u);
        // 100 ms behind lies within the tolerance: the base stays.
        Feed(mode, PacketBuilder(0x7F).U32(4900).Build());
        // Taking over 4900 would have raised the base by 100, from now minus 5000 to now minus
        // 4900. The answer is still counted below.
        EXPECT_EQ(g_gameState.m_serverTickBase, static_cast<std::int32_t>(m_clock.Now() - 5000));
        EXPECT_EQ(mode.m_serverTimeAnswers, 2);
    });
}

// 0x92 and 0xAC7 with the same fields, during playback: the old server is forgotten, the new
// address noted, nothing is connected or sent.
TEST_F(MapEntryPackets, BothServerChangesBehaveAlikeAndPlaybackSendsNothing) {
    // Each id gets a connected server of its own, so that the closing can be checked for both.
    for (const WORD id : {WORD{0x92}, WORD{0xAC7}}) {
        ASSERT_TRUE(InitNetwork());
        testsupport::ScriptedServer server;
        ASSERT_TRUE(testsupport::ConnectToScriptedServer(server));
        g_gameState.SetCurrentMap("velmora", 7);
        RunInGameMode([&](CGameMode& mode) {
            // State that the packet has to replace or remove: a start cell of 0 that becomes 55,
            // one status and one name card.
            g_gameState.m_startCellX = 0;
            g_statusIconList = {SStatusIconEntry{12}};
            mode.GetNameCardHolder().SetName(77, "jellop");
            PacketBuilder packet(id);
            // The address goes out as four single bytes and is stored as text joined with dots.
            // Port 40000 lies above 32767, so a signed 16-bit read would give -25536.
            packet.Fixed("duskling.gat", 16).I16(55).I16(66).U8(10).U8(20).U8(30).U8(40).U16(40000);
            // 0xAC7 ends in a 128-byte host text. Left empty, it lets both ids expect the same
            // address and an empty domain.
            if (id == 0xAC7) {
                packet.Fixed("", 128);
            }
            // The packet comes out of a replay file that is played back.
            ASSERT_TRUE(
                testsupport::PlayBackThrough(mode, {packet.Build()}, [this](DWORD ms) { m_clock.Advance(ms); }));
            EXPECT_STREQ(g_gameState.GetCurrentMap(), "duskling") << id;
            EXPECT_EQ(g_gameState.m_startCellX, 55);
            EXPECT_EQ(g_gameState.m_startCellY, 66);
            const SServerAddress& address = g_gameState.m_loginSession.mapServer;
            EXPECT_STREQ(address.address, "10.20.30.40");
            EXPECT_EQ(address.port, 40000) << "the port is unsigned";
            EXPECT_STREQ(address.domain, "");
            EXPECT_TRUE(g_statusIconList.empty());
            EXPECT_FALSE(mode.GetNameCardHolder().HasNameCard(77));
            EXPECT_EQ(mode.m_walkHoldFlag, 1);
            EXPECT_EQ(mode.m_walkHoldTime, m_clock.Now());
            EXPECT_NE(g_windowMgr.GetWindow(WID_WAITWND), nullptr);
            EXPECT_EQ(g_windowMgr.GetModalResult(), 174);
            EXPECT_FALSE(GetConnection().IsConnected());
        });
        EXPECT_TRUE(server.WaitForClientClose()) << "the old connection is closed";
        // Read after the close has been seen, so that bytes sent earlier cannot arrive behind this
        // check.
        EXPECT_EQ(server.ReceiveAvailable(), "") << "nothing was sent";
    }
    ShutdownNetwork();
}

// Outside playback the packet opens the new connection itself. Sends are then held with the
// earliest time one second ahead, and the announcement waits for it.
TEST_F(MapEntryPackets, AHostTextWithAPortConnectsThereAndAnnouncesThePlayerAfterOneSecond) {
    ASSERT_TRUE(InitNetwork());
    testsupport::ScriptedServer server;
    ASSERT_TRUE(server.IsListening());
    // These three values have to appear in the request, in this order.
    g_gameState.m_accountId = 2000001;
    g_gameState.m_charId = 150001;
    g_gameState.m_loginSession.loginId1 = 0x11223344;
    RunInGameMode([&](CGameMode& mode) {
        // The port is the scripted server's own, so the text leads to the one that listens.
        const std::string host = "localhost:" + std::to_string(server.Port());
        // The address fields name a port where nothing listens; the host text wins.
        Feed(mode, PacketBuilder(0xAC7)
                       .Fixed("brightling.gat", 16)
                       .I16(9)
                       .I16(8)
                       .U8(127)
                       .U8(0)
                       .U8(0)
                       .U8(1)
                       .U16(1)
                       .Fixed(host, 128)
                       .Build());
        // A connection arriving here proves that the host text was used, since the address fields
        // point to port 1.
        ASSERT_TRUE(server.Accept());
        EXPECT_TRUE(GetConnection().IsHoldingSend());
        EXPECT_EQ(GetConnection().GetSendNotBefore(), m_clock.Now() + 1000);
        EXPECT_NE(g_windowMgr.GetWindow(WID_WAITWND), nullptr);
        // Flushing while the clock stands still tests the time limit itself, not just that nobody
        // flushed.
        GetConnection().FlushSend();
        EXPECT_EQ(server.ReceiveAvailable(), "") << "nothing leaves during the first second";
        // One millisecond past the limit of 1000, so the result does not depend on whether the
        // limit itself counts.
        m_clock.Advance(1001);
        GetConnection().FlushSend();
        std::string request;
        ASSERT_TRUE(server.Receive(19, &request));
        // Two bytes of id, four fields of four bytes and one byte of sex make 19. The time field
        // holds the clock from when the packet was handled; it has moved by 1001 since, which is
        // taken off again.
        const std::vector<BYTE> expected = PacketBuilder(0x436)
                                               .U32(2000001)
                                               .U32(150001)
                                               .U32(0x11223344)
                                               .U32(m_clock.Now() - 1001)
                                               .U8(static_cast<std::uint8_t>(g_gameState.GetSex()))
                                               .Build();
        ASSERT_EQ(expected.size(), 19u);
        // The id goes out keyed; the fields after it as built.
        EXPECT_EQ(request.substr(2), std::string(expected.begin() + 2, expected.end()));
    });
    ShutdownNetwork();
}

} // namespace
