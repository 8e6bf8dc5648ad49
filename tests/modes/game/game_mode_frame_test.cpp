// The game frame under a test clock (logic ticks with and without "/skip", a packet that
// ends the mode, status raises), the keep-alive, the small services, and entering and
// leaving a map (request guards, replay recording, name-balloon style, saves).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "actors/player.h"
#include "app/frame_timer.h"
#include "app/mode_mgr.h"
#include "app/setup_settings.h"
#include "game_mode_fixture.h"
#include "gamedata/tip_of_the_day.h"
#include "locale/client_info.h"
#include "modes/connection_progress.h"
#include "modes/game/game_mode.h"
#include "modes/replay/replay_mgr.h"
#include "net/tes_connection.h"
#include "packets/dispatch/game_mode_dispatch.h"
#include "packets/services/entry_queue_packets.h"
#include "platform/win32/win_registry.h"
#include "state/game_state.h"
#include "support/map_generator.h"
#include "support/recording_entry_queue_packets.h"
#include "support/temp_dir.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"
#include "world/world.h"

namespace {

// Pins what the tick counts depend on: at 60 frames a second the tests count in periods of 16 ms
// (1000 / 60, rounded down), with the skip option on unless a test turns it off.
class GameModeFrame : public gamemodetest::GameModeTest {
protected:
    void SetUp() override {
        GameModeTest::SetUp();
        SetFrameRate(60);
        g_optSkip = 1;
        GetConnection().ResetQueues();
    }
    // Puts back the globals these tests change. The entry-queue receiver matters most: a test
    // registers an object on its own stack, so the pointer has to be dropped before anything
    // dispatches another packet.
    void TearDown() override {
        g_optSkip = 1;
        SetEntryQueuePackets(nullptr);
        GetConnection().ResetQueues();
        g_pingMeasureOn = 0;
        g_pingSendTimes.clear();
        g_pingFirstTime = 0;
        GameModeTest::TearDown();
    }
    // One frame `ms` after the previous; the logic ticks it ran.
    DWORD Frame(CGameMode& mode, DWORD ms) {
        // The clock moves first, so the update finds exactly `ms` elapsed since the last frame.
        // The ticks are the difference of the mode's running count before and after, which leaves
        // earlier frames out.
        m_clock.Advance(ms);
        const DWORD before = mode.GetTickCountRun();
        mode.OnUpdate();
        return mode.GetTickCountRun() - before;
    }
};

TEST_F(GameModeFrame, TicksFollowTheElapsedPeriodsWithSkipAndOnePerFrameWithout) {
    // Time spent before the map is entered brings no burst of ticks.
    m_clock.Advance(5000);
    // The remainder is carried from frame to frame: 5 ms is below one period; 5 + 95 = 100 ms
    // gives 6 ticks (96 ms) and leaves 4; 4 + 12 = 16 is exactly one period and gives a tick; the
    // next 3 ms give none.
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        EXPECT_EQ(Frame(mode, 5), 0u) << "a short frame runs no tick";
        EXPECT_EQ(Frame(mode, 100 - 5), 6u) << "100 ms: 6 periods of 16";
        EXPECT_EQ(Frame(mode, 12), 1u) << "the 4 ms left over count on";
        EXPECT_EQ(Frame(mode, 3), 0u);
        g_optSkip = 0;
        // A braced list is evaluated from left to right, so the frames run in the order written.
        // With skipping off the elapsed time no longer counts: 100 ms, 1 ms and 0 ms give one tick
        // apiece.
        const DWORD ticks[] = {Frame(mode, 100), Frame(mode, 1), Frame(mode, 0)};
        for (DWORD n : ticks) {
            EXPECT_EQ(n, 1u) << "without /skip every frame runs one tick";
        }
    });
}

// A window that notes, each time the windows are stepped, the ticks the frame has found
// due and the ticks the mode has run so far.
class StepNotingWindow : public UIWindow {
public:
    // Comparing the two numbers shows where in the frame the step took place: due ticks are known
    // before they are run, and the run count rises only afterwards.
    void OnProcess() override { steps.push_back({g_logicTicksDue, GetCurGameMode()->GetTickCountRun()}); }
    // Static because the window manager's factory creates the window and the test holds no pointer
    // of the right type. It outlives the window, so it must be cleared before use.
    static inline std::vector<std::pair<DWORD, DWORD>> steps;
};

TEST_F(GameModeFrame, TheMouseIsReadTwiceAFrameTheSecondTimeJustBeforeTheWorldSteps) {
    // Borrows the quit window's class name, so that asking the manager for WID_QUITWND builds the
    // noting window instead.
    RegisterWindowClass("UIQuitWnd", [](int) -> UIWindow* { return new StepNotingWindow; });
    StepNotingWindow::steps.clear();
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        ASSERT_NE(g_windowMgr.MakeWindow(WID_QUITWND), nullptr);
        // A frame shorter than one period leaves the due count at 0, which is the value the first
        // pass of the next frame must still see. Its 10 ms are carried over: 10 + 50 = 60 ms,
        // which is 3 periods of 16 with 12 ms left.
        Frame(mode, 10);
        const DWORD before = mode.GetTickCountRun();
        // Drops the notes of the warm-up frame, so that the list holds the measured frame alone.
        StepNotingWindow::steps.clear();
        EXPECT_EQ(Frame(mode, 50), 3u);
        // The first pass sees the previous frame's count; the second this frame's, before any tick ran.
        EXPECT_EQ(StepNotingWindow::steps, (std::vector<std::pair<DWORD, DWORD>>{{0u, before}, {3u, before}}));
    });
    // The registration is global; left in place, it would give a later test the noting window as
    // its quit window.
    ClearWindowClasses();
}

// A routed packet whose receiver ends the mode (the entry-queue reset, 2 bytes).
class StoppingQueue : public CRecordingEntryQueuePackets {
public:
    void OnQueueReset(CPacketReader& packet) override {
        CRecordingEntryQueuePackets::OnQueueReset(packet);
        // The receiver is registered before the mode exists, so until the test's body sets the
        // pointer a reset packet is recorded and nothing more.
        if (m_mode != nullptr) {
            m_mode->StopLoop();
        }
    }
    CGameMode* m_mode = nullptr;
};

TEST_F(GameModeFrame, APacketThatEndsTheModeStopsTheUpdatesOfItsFrame) {
    // Declared outside the run, so it outlives the mode that dispatches to it; TearDown
    // unregisters it.
    StoppingQueue queue;
    SetEntryQueuePackets(&queue);
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        queue.m_mode = &mode;
        ASSERT_EQ(mode.m_isRunning, 1);
        // The whole packet is its id, low byte first: 0x090E.
        const BYTE packet[2] = {0x0E, 0x09};
        // Puts the bytes into the receive side of the connection, where the next frame's dispatch
        // finds them as if they had arrived from a server.
        GetConnection().Unreceive(2, packet);
        // 100 ms would otherwise run 6 ticks, as the first test shows, so 0 proves that the packet
        // is handled before the ticks and that the frame stops there.
        EXPECT_EQ(Frame(mode, 100), 0u) << "no tick after the mode ended";
        EXPECT_EQ(queue.GetCalls().size(), 1u);
        EXPECT_EQ(mode.m_isRunning, 0);
    });
}

TEST_F(GameModeFrame, StatusRaisesGoOnePerStatusPerFrameAndNoneWhileInputIsLocked) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        // Two statuses with different counts show that a frame serves them side by side rather
        // than one after the other.
        mode.m_pendingStatRaise[0] = 6;
        mode.m_pendingStatRaise[3] = 1;
        // A locked frame must leave the counts as they are, so the raises are postponed and not
        // lost.
        mode.m_inputLocked = 1;
        Frame(mode, 16);
        EXPECT_EQ(mode.m_pendingStatRaise[0], 6);
        EXPECT_EQ(mode.m_pendingStatRaise[3], 1);
        mode.m_inputLocked = 0;
        // The first unlocked frame takes index 0 from 6 to 5 and index 3 from 1 to 0. In the five
        // frames after it index 0 goes on down to 0, while index 3 stays at 0 and does not turn
        // negative.
        for (int frame = 1; frame <= 6; ++frame) {
            Frame(mode, 16);
            EXPECT_EQ(mode.m_pendingStatRaise[0], 6 - frame) << frame;
            EXPECT_EQ(mode.m_pendingStatRaise[3], 0);
        }
    });
}

TEST_F(GameModeFrame, KeepAliveGoesOnlyMoreThanTwelveSecondsAfterTheLastUnlessForced) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        // Switched on after map entry, so the keep-alive sent by the entry itself is not among the
        // noted send times and the count below starts from zero.
        g_pingMeasureOn = 1;
        const DWORD start = mode.m_keepAliveTime;
        EXPECT_EQ(start, m_clock.Now()) << "map entry sends one at once";
        const struct {
            DWORD at; // ms after the last one
            bool sent;
        } cases[] = {{11999, false}, {12000, false}, {12001, true}};
        for (const auto& c : cases) {
            const DWORD last = mode.m_keepAliveTime;
            // Moves the clock to exactly c.at ms after the last send, whatever has passed already.
            // The first two cases send nothing, so the steps are 11999, then 1, then 1 ms. Exactly
            // 12000 is still too early.
            m_clock.Advance(c.at - (m_clock.Now() - last));
            mode.SendKeepAlive(false);
            // m_keepAliveTime takes the current time on a send; as the clock has moved since
            // `last`, a changed value means one went out.
            EXPECT_EQ(mode.m_keepAliveTime != last, c.sent) << c.at;
        }
        ASSERT_EQ(g_pingSendTimes.size(), 1u);
        EXPECT_EQ(g_pingFirstTime, g_pingSendTimes.front());
        // No time has passed since the last send, so m_keepAliveTime could not show this one; the
        // number of noted send times does.
        mode.SendKeepAlive(true);
        EXPECT_EQ(g_pingSendTimes.size(), 2u) << "forced: at once";
        g_pingMeasureOn = 0;
        // Well past the 12 seconds, so a keep-alive is due and the ping switch is the one thing
        // that keeps the list from growing.
        m_clock.Advance(20000);
        mode.SendKeepAlive(false);
        EXPECT_EQ(g_pingSendTimes.size(), 2u) << "no send time with the ping switch off";
    });
}

TEST_F(GameModeFrame, PendingIdsAreBoundedAndRemovedOneAtATime) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        // An id may be pending twice. Removing 5 from {5, 7, 5} takes the entry nearest the front
        // and leaves {7, 5}, so a caller that added an id twice has to remove it twice.
        EXPECT_TRUE(mode.AddPendingId(5));
        EXPECT_TRUE(mode.AddPendingId(7));
        EXPECT_TRUE(mode.AddPendingId(5));
        mode.RemovePendingId(5);
        EXPECT_EQ(mode.m_pendingIds, (std::list<std::uint32_t>{7, 5}));
        // An id that is not pending is ignored.
        mode.RemovePendingId(99);
        EXPECT_EQ(mode.m_pendingIds.size(), 2u);
        // Filled up with copies of one id, which shows that the bound counts entries and not
        // distinct ids.
        while (mode.m_pendingIds.size() < CGameMode::kMaxPendingIds) {
            ASSERT_TRUE(mode.AddPendingId(1));
        }
        EXPECT_FALSE(mode.AddPendingId(2)) << "refused at the bound";
        EXPECT_EQ(mode.m_pendingIds.size(), CGameMode::kMaxPendingIds);
    });
}

TEST_F(GameModeFrame, TheDragRecordClearsItsItemFieldsAndKeepsItsSourceOnMinusOne) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        // A reference to the mode's own record, so the checks further down see what the calls
        // changed.
        SDragInfo& drag = mode.m_drag;
        drag.source = 3;
        drag.id = 9;
        drag.itemB = 44;
        drag.count = 2;
        drag.slot = 5;
        drag.name = "apple";
        drag.skillName = "heal";
        drag.cards[2] = 4001;
        drag.kind = 1;
        // The new source 7 is refused together with the id -1: the two are set as a pair or not at
        // all.
        mode.SetDragSource(7, -1);
        EXPECT_EQ(drag.source, 3) << "id -1 changes nothing";
        mode.SetDragSource(7, 12);
        EXPECT_EQ(drag.source, 7);
        EXPECT_EQ(drag.id, 12);
        // This is not a full reset. itemB, skillName and kind survive it, so code that starts a
        // new drag cannot count on finding them empty. The slot goes to -1, not 0.
        mode.ClearDrag();
        EXPECT_EQ(drag.source, 0);
        EXPECT_EQ(drag.id, 0);
        EXPECT_EQ(drag.count, 0);
        EXPECT_EQ(drag.slot, -1);
        EXPECT_TRUE(drag.name.empty());
        EXPECT_EQ(drag.cards[2], 0);
        EXPECT_EQ(drag.itemB, 44) << "the other fields keep their values";
        EXPECT_EQ(drag.skillName, "heal");
        EXPECT_EQ(drag.kind, 1);
    });
}

TEST_F(GameModeFrame, OverweightIsNinetyPercentOfAtLeastOne) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        // The limit itself counts as overweight: 89 of 100 is below it, 90 is not. A maximum of 0
        // is taken as 1; otherwise 90 percent of 0 would be 0 and an empty inventory (0/0) would
        // already be over.
        const struct {
            int weight, maximum;
            bool over;
        } cases[] = {{89, 100, false}, {90, 100, true}, {0, 0, false}, {1, 0, true}, {1, 1, true}};
        for (const auto& c : cases) {
            g_gameState.m_weight = c.weight;
            g_gameState.m_maxWeight = c.maximum;
            EXPECT_EQ(mode.IsOverweight(), c.over) << c.weight << "/" << c.maximum;
        }
    });
}

TEST_F(GameModeFrame, MapEntryResetsTheRequestGuardsAndTheMapsContainers) {
    // A map that loads: only a loaded map gets the mouse pointer.
    testsupport::MapFiles map = testsupport::MakeTestmap();
    // The generated map gets the name of RunInGameMode's default world, and its ground and
    // attribute references follow, so that the files written next are the ones the mode looks for.
    map.name = "plain";
    map.world.groundName = "plain.gnd";
    map.world.attrName = "plain.gat";
    for (const auto& [path, bytes] : map.Write()) {
        m_env.WriteData(path, bytes);
    }
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        ASSERT_TRUE(mode.IsMapLoaded());
        EXPECT_STREQ(mode.GetWorldName(), "plain.rsw");
        EXPECT_EQ(mode.m_minimapImage, "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\map\\plain.bmp");
        EXPECT_EQ(mode.m_isRunning, 1);
        // Both times are set 2000 ms back from now. The test clock stands still during map entry,
        // so an exact comparison is possible.
        EXPECT_EQ(mode.m_lastEquipTime, m_clock.Now() - 2000);
        EXPECT_EQ(mode.m_lastTakeOffTime, m_clock.Now() - 2000);
        EXPECT_EQ(mode.m_bossX, -1);
        EXPECT_EQ(mode.m_hoveredStatusId, -1);
        EXPECT_EQ(mode.m_illustKind, -1);
        EXPECT_NE(mode.GetMousePointer(), nullptr);
        // One entry goes into each of these containers, and the flag and the drag source become
        // nonzero, so the checks after the reset cannot pass on values that were clear anyway.
        mode.m_actorCells[1] = {2, 3};
        mode.m_minimapDotsA[1] = {};
        mode.m_minimapDotsB[1] = {};
        mode.m_blinkMarks[1] = {};
        mode.m_useItemPending = 1;
        mode.m_drag.source = 4;
        // Called directly on the running mode, which tests the reset apart from loading a map.
        mode.ResetForMap();
        EXPECT_TRUE(mode.m_actorCells.empty());
        EXPECT_TRUE(mode.m_minimapDotsA.empty());
        EXPECT_EQ(mode.m_minimapDotsB.size(), 1u) << "the second dot set stays";
        EXPECT_TRUE(mode.m_blinkMarks.empty());
        EXPECT_EQ(mode.m_useItemPending, 0);
        EXPECT_EQ(mode.m_drag.source, 0);
        // A same-map move replaces every object; the camera looks at the new player.
        mode.GetWorld()->CreatePlayer();
        const CGameObject* oldPlayer = mode.GetPlayer();
        mode.RebuildWorldObjects();
        EXPECT_NE(mode.GetPlayer(), nullptr);
        EXPECT_NE(mode.GetMousePointer(), nullptr);
        EXPECT_EQ(mode.GetWorld()->objects.size(), 4u)
            << "the player, its status effect, the map's effect emitter (no sound) and the pointer";
        (void)oldPlayer;
    });
    // Entering again after leaving.
    gamemodetest::RunInGameMode([&](CGameMode& mode) { EXPECT_NE(mode.GetWorld(), nullptr); });
}

// The first map of a run offers the tip of the day once, while the player keeps the
// show-at-start-up box ticked and a tip exists.
TEST_F(GameModeFrame, TheFirstMapOfARunOpensTheTipOfTheDayOnce) {
    // These settings are process globals that the fixture does not restore, so the test saves them
    // here and puts them back at its end.
    const DWORD oldSetting = g_setup.showTipsAtStartup;
    const DWORD oldService = g_clientInfo.ServiceType;
    g_clientInfo.ServiceType = 0;
    m_env.WriteFile("tipOfTheday.txt", "Press Alt+E for the items.\r\n#");
    struct Case {
        DWORD setting;
        bool opened;
    };
    for (const Case& c : {Case{1, true}, Case{0, false}}) {
        // The flag lasts as long as the client's run; clearing it makes each case start like a
        // fresh client.
        g_tipOfTheDayOffered = 0;
        g_tipOfTheDay.Reset();
        g_setup.showTipsAtStartup = c.setting;
        gamemodetest::RunInGameMode([&](CGameMode& mode) {
            EXPECT_EQ(g_windowMgr.GetWindow(WID_TIPOFTHEDAYWND) != nullptr, c.opened) << "setting " << c.setting;
            // Closed by hand, so that a window found after ResetForMap could only be a newly
            // opened one.
            g_windowMgr.DeleteWindow(WID_TIPOFTHEDAYWND);
            mode.ResetForMap();
            EXPECT_EQ(g_windowMgr.GetWindow(WID_TIPOFTHEDAYWND), nullptr) << "the next map of the run";
        });
        // The offered flag is not cleared between the two runs, so this one acts as a second login
        // within the same client run.
        gamemodetest::RunInGameMode(
            [&](CGameMode&) { EXPECT_EQ(g_windowMgr.GetWindow(WID_TIPOFTHEDAYWND), nullptr) << "a later login"; });
    }
    g_setup.showTipsAtStartup = oldSetting;
    g_clientInfo.ServiceType = oldService;
    g_tipOfTheDay.Reset();
}

// Entering a map resets the third buying-store selection only, and uses up the map
// server's extended acceptance (connection-progress entry 11 holding 1); another value
// there is left alone.
TEST_F(GameModeFrame, MapEntryResetsTheThirdSelectionAndUsesUpTheAcceptedEntry) {
    const struct {
        SConnectionProgress before;
        SConnectionProgress after;
    } cases[] = {{{1, 0}, {0, 0}}, {{1, 7}, {0, 0}}, {{2, 7}, {2, 7}}, {{0, 0}, {0, 0}}};
    for (const auto& c : cases) {
        // Set before the run because map entry uses the entry up before the body is called.
        g_connectionProgress[kMapAcceptedProgress] = c.before;
        // The neighbour also holds state 1, so clearing by state alone, without regard to the
        // index, would show in the last check.
        g_connectionProgress[kMapAcceptedProgress - 1] = SConnectionProgress{1, 3};
        gamemodetest::RunInGameMode([&](CGameMode&) {
            const SConnectionProgress& entry = g_connectionProgress[kMapAcceptedProgress];
            EXPECT_EQ(entry.state, c.after.state) << c.before.state << "/" << c.before.value;
            EXPECT_EQ(entry.value, c.after.value) << c.before.state << "/" << c.before.value;
            EXPECT_EQ(g_connectionProgress[kMapAcceptedProgress - 1].state, 1) << "other entries stay";
        });
    }
    // The array is global and TearDown does not touch it; accepted entries left there would carry
    // over into later tests.
    std::fill(std::begin(g_connectionProgress), std::end(g_connectionProgress), SConnectionProgress{});
}

TEST_F(GameModeFrame, LeavingClosesARecordingUnlessTheMapChanges) {
    CReplayMgr* replay = GetReplayMgr();
    ASSERT_NE(replay, nullptr);
    const struct {
        int state;
        int after;
    } cases[] = {{REPLAY_REC, REPLAY_IDLE}, {REPLAY_REC_MAPCHANGE, REPLAY_REC_MAPCHANGE}, {REPLAY_IDLE, REPLAY_IDLE}};
    for (const auto& c : cases) {
        // The state is set inside the body, after map entry, so what is tested is the leaving.
        // That is over when RunInGameMode returns, and the result can be read then.
        gamemodetest::RunInGameMode([&](CGameMode&) { replay->SetState(c.state); });
        EXPECT_EQ(replay->GetState(), c.after) << c.state;
        // The map-change case keeps its state, which would otherwise still be set when the next
        // case enters its map.
        replay->SetState(REPLAY_IDLE);
    }
}

TEST_F(GameModeFrame, TheNameBalloonStyleIsKeptPerServerAndOnlyZeroOrOneAreTaken) {
    // The style is stored under the server's name, so a name has to be set before anything is
    // saved.
    g_gameState.m_serverName = "Alba";
    const struct {
        DWORD stored;
        int style;
    } cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 0}};
    for (const auto& c : cases) {
        gamemodetest::RunInGameMode([&](CGameMode& mode) {
            // Saving reports success for 2 and 3 as well; what the round trip brings back for them
            // is 0, the same as for a style of 0.
            mode.m_nameBalloonStyle = static_cast<int>(c.stored);
            ASSERT_TRUE(mode.SaveNameBalloonStyle());
            mode.LoadNameBalloonStyle();
            EXPECT_EQ(mode.m_nameBalloonStyle, c.style) << c.stored;
        });
    }
    // Leaving saves the style; the next map reads it back for the same server only.
    gamemodetest::RunInGameMode([&](CGameMode& mode) { mode.m_nameBalloonStyle = 1; });
    gamemodetest::RunInGameMode([&](CGameMode& mode) { EXPECT_EQ(mode.m_nameBalloonStyle, 1); });
    // Nothing was stored under this name, so the style falls back to 0 although the mode before it
    // left with 1.
    g_gameState.m_serverName = "Other";
    gamemodetest::RunInGameMode([&](CGameMode& mode) { EXPECT_EQ(mode.m_nameBalloonStyle, 0); });
}

TEST_F(GameModeFrame, AWorldNameThatDoesNotFitIsRefusedBeforeTheModeStarts) {
    // The longest name taken has 39 characters, which with the terminating zero makes 40 bytes;
    // one character more is refused.
    const std::string fits(39, 'a');
    const std::string tooLong(40, 'a');
    EXPECT_FALSE(g_modeMgr.Switch(MODE_GAME, tooLong.c_str()));
    EXPECT_TRUE(g_modeMgr.Switch(MODE_GAME, fits.c_str()));
    // No Run follows here, so the accepted switch is dropped before another test uses the manager.
    g_modeMgr.Reset();
}

} // namespace
