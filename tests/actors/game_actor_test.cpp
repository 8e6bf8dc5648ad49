/*
 * Tests CGameActor from its job and state tables through queued messages, fading and picking to
 * walking on a generated map. A test puts an actor into a state or sends it a message, moves a
 * fake clock, runs a processing call and reads the actor's fields or the recorded mode messages.
 * Game state, resources, the picking node and the replay settings are shared by the whole process,
 * so the fixture or the test itself puts them back. The walking tests build on the same fixture
 * and add a loaded map with a known open row.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "actor_fixture.h"
#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/skill/tes_effect.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/renderer.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/replay/replay_mgr.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "support/map_generator.h"
#include "support/test_chat_window.h"
#include "support/ui_harness.h"
#include "support/window_families.h"
#include "ui/controls/control_windows.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"
#include "world/actor_pick_node.h"
#include "world/path_finder.h"
#include "world/view.h"
#include "world/world.h"

namespace {

class GameActorTest : public ::testing::Test {
protected:
    // Cached resources are dropped before the sprite is written, so that an earlier test's data
    // cannot stand in for it. The highest base action used is 96, for state 45, and 104 actions
    // cover the block of eight that starts there.
    void SetUp() override {
        InitTrigTables();
        g_gameState.Reset();
        CResMgr::GetInstance().UnloadAll();
        // 64 actions of 8 motions; the actions of the special poses need frames up to 7.
        actortest::WriteSprite(m_env, "actor", actortest::SimpleAct(104, 8, 1.0f), 8, 8);
    }
    void TearDown() override {
        g_actorPickNode.Clear();
        g_gameState.Reset();
        CResMgr::GetInstance().UnloadAll();
    }
    // Gives the actor the sprite written in SetUp. Tests that depend on the number of motions need
    // it, while tests that look only at fields such as the job do without.
    static void Dress(CGameActor& actor) {
        actor.SetSprite("actor.spr");
        actor.SetAction("actor.act");
    }
    // The mode messages of one kind.
    static std::vector<actortest::ModeMsg> Sent(int message) {
        // Returns copies in the order of recording, so a caller may clear the recorded list
        // afterwards without losing its result.
        std::vector<actortest::ModeMsg> found;
        for (const actortest::ModeMsg& msg : actortest::ModeMessages()) {
            if (msg.message == message) {
                found.push_back(msg);
            }
        }
        return found;
    }

    testsupport::ClientEnv m_env;
    // Time stands still until a test calls Advance or Set, which is why exact ticks and alpha
    // values can be compared.
    actortest::FakeClock m_clock;
};

TEST_F(GameActorTest, OptionBitsChooseTheDisplayedJobAndSetJobMapsMountsBack) {
    struct Case {
        int base;
        DWORD bits;
        int shown;
    };
    // The bits mean nothing without the base job: bit 5 turns 7 into 13 and 4037 into 4044 but
    // leaves 4054 alone. Bits can also cancel each other: bit 16 alone turns 7 into 26, while bits
    // 15 and 16 together leave it at 7.
    const Case cases[] = {
        {7, 1u << 12, 22},      {7, 1u << 16, 26},      {7, (1u << 16) | (1u << 15), 7},
        {7, 1u << 18, 27},      {7, 1u << 27, 28},      {7, 1u << 5, 13},
        {4037, 1u << 5, 4044},  {4047, 1u << 15, 4048}, {4054, (1u << 19) | (1u << 23), 4080}, // bit 19 wins
        {4060, 1u << 26, 4095}, {4098, 1u << 21, 4111}, {4100, 1u << 22, 4112},
        {4226, 1u << 15, 4238}, {4054, 1u << 5, 4054},  {1002, 0, 1002},
    };
    for (const Case& c : cases) {
        CGameActor actor;
        actor.m_effectState = c.bits;
        actor.SetJob(c.base);
        EXPECT_EQ(actor.GetDisplayJob(), c.shown) << c.base << " " << c.bits;
    }
    CGameActor actor;
    // SetJob also takes a mounted job and stores the job below it. 4238 is what 4226 shows with
    // bit 15 in the table above, and here it leads back to 4226.
    actor.SetJob(4088);
    EXPECT_EQ(actor.m_baseJob, 4054);
    actor.SetJob(4238);
    EXPECT_EQ(actor.m_baseJob, 4226);
    // The same pair shows 22 in the table above, so the displayed job follows rules that
    // GetMountedJob does not apply.
    EXPECT_EQ(CGameActor::GetMountedJob(7, 1u << 12), 7) << "the first four rules are not mount rules";
    EXPECT_EQ(CGameActor::GetMountedJob(14, 1u << 5), 21);
}

TEST_F(GameActorTest, StatesSetTheirActsAndSpecialPoses) {
    struct Case {
        int state;
        int act;
        int storedState;
        int mode;
    };
    // Each row gives the state, then the expected base action, stored state and motion mode. The
    // base actions are multiples of eight, and in these rows only states 0 and 1 have motion mode
    // 0.
    const Case cases[] = {
        {0, 0, 0, 0},  {1, 8, 1, 0},    {2, 80, 2, 1},   {4, 48, 4, 1},   {5, 24, 5, 1},
        {9, 88, 9, 1}, {11, 32, 11, 1}, {12, 40, 12, 1}, {45, 96, 45, 1}, {3, 64, 3, 1},
    };
    for (const Case& c : cases) {
        // A new actor for each row, because one that has been in state 3 would refuse the next
        // state.
        CGameActor actor;
        Dress(actor);
        actor.SetState(c.state, 0);
        EXPECT_EQ(actor.m_baseAction, c.act) << c.state;
        EXPECT_EQ(actor.m_state, c.storedState) << c.state;
        EXPECT_EQ(actor.m_motionMode, c.mode) << c.state;
    }
    CGameActor overridden;
    // State 2 takes action 80 in the table above; with an override set beforehand it takes 16.
    overridden.SetBodyOverride(4001, 1);
    overridden.SetState(2, 0);
    EXPECT_EQ(overridden.m_baseAction, 16) << "the short table while a body override is on";

    CGameActor pose;
    Dress(pose);
    pose.SetState(49, 0);
    EXPECT_EQ(pose.m_state, 7) << "state 49 reports 7";
    EXPECT_EQ(pose.m_spActive, 1);
    EXPECT_EQ(pose.m_spLast, 7) << "the eight-frame motion";

    CGameActor dead;
    dead.SetState(3, 0);
    dead.SetState(0, 0);
    EXPECT_EQ(dead.m_state, 3) << "the dead take no other state";
    EXPECT_EQ(dead.m_isLying, 1);
}

// Every state change ends the companions' pending motions, a refused one too.
TEST_F(GameActorTest, EveryStateChangeClearsTheCompanionsPendingMotions) {
    struct Case {
        const char* what;
        int firstState;
        int state;
    };
    const Case cases[] = {
        {"a live actor standing", 0, 0},
        {"a live actor walking", 0, 1},
        {"a dead actor, whose state stays", 3, 0},
        {"state -1, which changes nothing else", 0, -1},
    };
    for (const Case& c : cases) {
        CGameActor actor;
        Dress(actor);
        // The first state is set before the pending motions are filled in, because that call
        // clears them too. The zeros checked below therefore come from the second call alone.
        actor.SetState(c.firstState, 0);
        g_gameState.m_homunPendingMotion = 29;
        g_gameState.m_mercPendingMotion = 7;
        actor.SetState(c.state, 0);
        EXPECT_EQ(g_gameState.m_homunPendingMotion, 0) << c.what;
        EXPECT_EQ(g_gameState.m_mercPendingMotion, 0) << c.what;
    }
}

TEST_F(GameActorTest, TheDamagedStateWaitsForARunningSpecialMotion) {
    CGameActor actor;
    Dress(actor);
    // State 18 starts a special motion. Without one running, state 4 would be stored as 4 with
    // base action 48, as the table of states shows, so the assertion on m_spActive guards the
    // point of the test.
    actor.SetState(18, 0);
    ASSERT_EQ(actor.m_spActive, 1);
    actor.SetState(4, 0);
    EXPECT_EQ(actor.m_state, 18) << "nothing changes, not even the state";
    EXPECT_EQ(actor.m_spActive, 1);
}

TEST_F(GameActorTest, AnAttackEndsInStandingAndTheAttackFrameIsTheAtkEvent) {
    CActWriterFile act = actortest::SimpleAct(104, 6, 1.0f);
    act.events = {"x.wav", "atk"};
    // An eventId is an index into act.events, so motion 3 of action 80, the base action of state
    // 2, carries \"atk\". Motion 1 carries the sound and comes earlier, which shows that the
    // event's name is compared and not merely its presence.
    act.actions[80][3].eventId = 1;
    act.actions[80][1].eventId = 0;
    actortest::WriteSprite(m_env, "fighter", act, 8, 8);
    CGameActor actor;
    actor.SetSprite("fighter.spr");
    actor.SetAction("fighter.act");
    actor.SetState(2, 0);
    EXPECT_FLOAT_EQ(actor.m_attackFrame, 3.0f);
    // State 9 uses action 88, which has no events here, so the frame falls back to 6 - 2 = 4.
    actor.SetState(9, 0);
    EXPECT_FLOAT_EQ(actor.m_attackFrame, 4.0f) << "no atk event: the motion count - 2";
    actor.SetState(2, 0);
    // Allows 24 ms for each of the six motions, after which one processing call ends the attack.
    m_clock.Advance(24 * 6);
    EXPECT_TRUE(actor.ProcessCommon());
    EXPECT_EQ(actor.m_state, 0);
}

TEST_F(GameActorTest, VanishingFadesOverTheLast510MsAndDropsTheIdAtOnce) {
    CGameActor actor;
    actor.m_id = 42;
    actor.StartVanish();
    EXPECT_EQ(actor.m_id, -1);
    EXPECT_EQ(actor.m_hasShadow, 0);
    struct Step {
        DWORD after;
        DWORD alpha;
        bool alive;
    };
    // The alpha is half the time left: after 10 ms (510 - 10) / 2 = 250, after 310 ms 100, after
    // 508 ms 1. At 510 ms nothing is left and OnProcess returns false, which asks for the actor's
    // removal.
    const Step steps[] = {{0, 255, true}, {10, 250, true}, {310, 100, true}, {508, 1, true}, {510, 0, false}};
    const DWORD start = m_clock.Now();
    for (const Step& s : steps) {
        // Each step is set from the common start, so the times in the table are totals and do not
        // add up.
        m_clock.Set(start + s.after);
        EXPECT_EQ(actor.OnProcess(), s.alive) << s.after;
        if (s.alive) {
            EXPECT_EQ(actor.m_color >> 24, s.alpha) << s.after;
        }
    }
}

// An actor whose handled messages are recorded; message 500 queues another message.
class QueueActor : public CGameActor {
public:
    // Messages from 500 up are recorded and stop here. Everything below goes on to CGameActor,
    // including AM_QUEUE_HIT, so the tests run the real queue and replace only the delivery.
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override {
        if (message >= 500) {
            handled.push_back(static_cast<int>(message));
            // Taken before 501 is queued below, so the size shows whether the message being
            // handled has already left the queue.
            queuedWhileHandling.push_back(m_queuedMsgs.size());
            if (message == 500) {
                Queue(*this, 501, 0);
            }
            return 0;
        }
        return CGameActor::SendMsg(sender, message, a1, a2, a3, a4);
    }
    // A record delivered under `message` at `time`, queued the way the hits are.
    static void Queue(CGameActor& actor, int message, DWORD time) {
        // The record is a local whose address travels as an integer argument. It is gone once
        // Queue returns, so the receiver has to copy what it needs during the call.
        SHitRecord record;
        record.targetId = actor.m_id;
        record.kind = message;
        record.showTime = time;
        actor.SendMsg(nullptr, AM_QUEUE_HIT, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
    }
    std::vector<int> handled;
    std::vector<std::size_t> queuedWhileHandling;
};

TEST_F(GameActorTest, QueuedMessagesLeaveTheQueueBeforeTheyAreHandled) {
    QueueActor actor;
    const DWORD now = m_clock.Now();
    // The later message is queued first, so delivery has to go by the time and not by the place in
    // the queue.
    QueueActor::Queue(actor, 502, now + 100);
    QueueActor::Queue(actor, 500, now);
    actor.ProcessQueuedMessages();
    ASSERT_EQ(actor.handled, (std::vector<int>{500}));
    EXPECT_EQ(actor.queuedWhileHandling[0], 1u) << "only the later message waits while 500 is handled";
    // 501 was queued with time 0 and is due at once, yet it waits for this second call instead of
    // running in the pass that handled 500.
    actor.ProcessQueuedMessages();
    EXPECT_EQ(actor.handled, (std::vector<int>{500, 501})) << "the message a handler queued comes next";
    EXPECT_TRUE(actor.HasQueuedMessages());
    m_clock.Advance(100);
    actor.ProcessQueuedMessages();
    EXPECT_EQ(actor.handled.back(), 502);
    EXPECT_FALSE(actor.HasQueuedMessages());
}

TEST_F(GameActorTest, ADeadMonsterStaysUntilItsQueuedHitsAreDeliveredAndItsMotionEnds) {
    actortest::InGameMode([&](CGameMode& mode) {
        // Allocated with new because the world deletes it. The pointer must not be followed after
        // the pass that removes the monster.
        auto* monster = new QueueActor;
        Dress(*monster);
        monster->m_id = 900;
        monster->SetJob(1002);
        mode.GetWorld()->objects.push_back(monster);
        mode.GetWorld()->actors.push_back(monster);
        const DWORD now = m_clock.Now();
        QueueActor::Queue(*monster, 503, now + 50);
        QueueActor::Queue(*monster, 503, now + 400);
        monster->SetState(3, 0);
        // Drops what the setup recorded, so that the cell messages counted below belong to the
        // monster's removal.
        actortest::ModeMessages().clear();
        // 240 ms is past the motion's 8 * 24 = 192 ms and past the first hit at 50 ms, but short
        // of the second at 400 ms. The waiting hit is thus the one thing that keeps the monster.
        m_clock.Advance(24 * 10); // the death motion (8 frames) is over
        EXPECT_TRUE(monster->OnProcess());
        EXPECT_EQ(monster->handled.size(), 1u);
        EXPECT_TRUE(Sent(MM_ERASE_ACTOR_CELL).empty());
        m_clock.Advance(200);
        // At 440 ms this pass delivers the second hit, and the monster is still in the world
        // afterwards. It goes in the pass that follows, which starts with an empty queue.
        mode.GetWorld()->OnProcess();
        EXPECT_EQ(mode.GetWorld()->FindActor(900), monster) << "one hit still waits";
        EXPECT_EQ(monster->handled.size(), 2u);
        mode.GetWorld()->OnProcess();
        EXPECT_EQ(mode.GetWorld()->FindActor(900), nullptr) << "deleted once nothing waits";
        ASSERT_EQ(Sent(MM_ERASE_ACTOR_CELL).size(), 1u);
        EXPECT_EQ(Sent(MM_ERASE_ACTOR_CELL)[0].a, 900);
    });
}

TEST_F(GameActorTest, SmallPickingBoxesGrowToTheMinimumSize) {
    g_actorPickNode.Build(0, RECT{0, 0, 640, 480});
    CGameActor actor;
    actor.m_id = 31;
    actor.SetJob(1002);
    // The box is 10 wide and 100 high. Only the width is too small: 15 on each side makes it 40,
    // from 85 to 125, so a pick at 86 hits although the box itself starts at 100.
    CScreenBox box;
    box.minX = 100.0f;
    box.maxX = 110.0f;
    box.minY = 100.0f;
    box.maxY = 200.0f;
    box.depth = 0.5f;
    actor.AddPickingInfo(box, 105.0f, 190.0f);
    EXPECT_EQ(actor.m_screenX, 105);
    const PickingInfo* left = g_actorPickNode.Pick(86.0f, 150.0f);
    ASSERT_NE(left, nullptr) << "15 pixels added on the left";
    EXPECT_EQ(left->id, 31);
    EXPECT_FLOAT_EQ(left->left, 85.0f);
    EXPECT_FLOAT_EQ(left->right, 125.0f);
    EXPECT_FLOAT_EQ(left->depthA, 400.5f) << "a monster's depth bonus";
    EXPECT_EQ(left->job, 1002);

    CGameActor hidden;
    hidden.m_notPickable = 1;
    hidden.m_id = 32;
    // The node is emptied and built again because the first actor's entry covers the same spot and
    // would answer the pick.
    g_actorPickNode.Clear();
    g_actorPickNode.Build(0, RECT{0, 0, 640, 480});
    hidden.AddPickingInfo(box, 0.0f, 0.0f);
    EXPECT_EQ(g_actorPickNode.Pick(105.0f, 150.0f), nullptr);
}

TEST_F(GameActorTest, AttackSpeedsOfZeroOrBelowAreIgnored) {
    CGameActor actor;
    actor.SetAttackSpeed(216);
    EXPECT_FLOAT_EQ(actor.m_speedFactor, 0.5f);
    actor.SetAttackSpeed(1000);
    EXPECT_FLOAT_EQ(actor.m_attackSpeedFactor, 1.0f);
    // Neither call may touch the factor, which has to stay at the 1.0 seen after the last valid
    // speed.
    actor.SetAttackSpeed(0);
    actor.SetAttackSpeed(-5);
    EXPECT_FLOAT_EQ(actor.m_attackSpeedFactor, 1.0f);
}

class WalkTest : public GameActorTest {
protected:
    // A row of four walkable cells of the test map: its first cell.
    static bool FindRow(int& x, int& y) {
        // The caller's x and y are the loop counters, so they hold the cell when the search
        // succeeds. The block tested runs from x - 1 to x + 4 and from y - 1 to y + 1, which
        // leaves an open border around the four cells and gives a path no reason to bend.
        for (y = 10; y < testsupport::testmap::kAttrSize - 10; ++y) {
            for (x = 10; x < testsupport::testmap::kAttrSize - 14; ++x) {
                bool open = true;
                for (int dx = -1; dx <= 4 && open; ++dx) {
                    for (int dy = -1; dy <= 1 && open; ++dy) {
                        open = testsupport::testmap::TypeAt(x + dx, y + dy) == 0;
                    }
                }
                if (open) {
                    return true;
                }
            }
        }
        return false;
    }
    // Writes the map's files before the game mode starts, since the mode loads them by name. A
    // failed assertion leaves only this helper or its lambda, so the code a test has after InMap
    // still runs.
    void InMap(const std::function<void(CGameMode&, int, int)>& body) {
        for (const auto& [path, bytes] : testsupport::MakeTestmap().Write()) {
            m_env.WriteData(path, bytes);
        }
        int x = 0;
        int y = 0;
        ASSERT_TRUE(FindRow(x, y));
        actortest::InGameMode(
            [&](CGameMode& mode) {
                ASSERT_TRUE(mode.IsMapLoaded());
                body(mode, x, y);
            },
            "testmap.rsw");
    }
    static std::vector<DWORD> Times(const CPathInfo& path) {
        std::vector<DWORD> times;
        for (const CPathCell& cell : path.GetCells()) {
            times.push_back(cell.time);
        }
        return times;
    }
};

TEST_F(WalkTest, AWalkThatWouldBeOverAlreadyIsPlannedAgainFromNowAFifthFaster) {
    InMap([&](CGameMode&, int x, int y) {
        CGameActor actor;
        const DWORD now = g_gameState.GetServerTick();
        actor.m_moveStartTick = now + 1000;
        ASSERT_TRUE(actor.FindPathTo(x, y, 8, 8, x + 3, y, 150));
        EXPECT_EQ(Times(actor.m_path), (std::vector<DWORD>{now + 1000, now + 1150, now + 1300, now + 1450}));
        // Three cells at 150 ms take 450 ms, so this walk would have ended 550 ms ago. The start
        // moves to now and the steps shrink to 115 ms, 345 ms in all.
        actor.m_moveStartTick = now - 1000;
        ASSERT_TRUE(actor.FindPathTo(x, y, 8, 8, x + 3, y, 150));
        EXPECT_EQ(actor.m_moveStartTick, now);
        EXPECT_EQ(Times(actor.m_path), (std::vector<DWORD>{now, now + 115, now + 230, now + 345}));
        EXPECT_FALSE(actor.FindPathTo(x, y, 8, 8, x, y, 150)) << "no path to the own cell";
        // A start slightly ahead keeps the late rule out of it. The ticks still have to grow along
        // the path, although the speed gives no time per cell.
        actor.m_moveStartTick = now + 10;
        ASSERT_TRUE(actor.FindPathTo(x, y, 8, 8, x + 3, y, 0)) << "a speed of 0 still walks";
        const std::vector<DWORD> times = Times(actor.m_path);
        EXPECT_LT(times.front(), times.back());
    });
}

// A move message while a replay plays back: the time per cell follows the replay's speed
// (the inverse of the speed: half the time at 2x, four times at a quarter), also when the
// late walk is planned again from now.
TEST_F(WalkTest, AReplayPlayedFasterWalksItsActorsFaster) {
    struct Case {
        int playback;
        float speed;
        DWORD step;     // ms per straight cell of a walk that starts later
        DWORD lateStep; // the same for a walk that would be over already
    };
    // Speed counts only during playback, so the first row stays at 150 despite 2.0. Otherwise the
    // step is 150 divided by the speed: 150 / 0.25 = 600, and 150 / 16 = 9.375, cut to 9.
    const Case cases[] = {
        {0, 2.0f, 150, 115},  {1, 1.0f, 150, 115}, {1, 2.0f, 75, 57},
        {1, 0.25f, 600, 461}, {1, 16.0f, 9, 7},    {1, 3.0f, 150, 115}, // not a replay speed: as 1x
    };
    InMap([&](CGameMode&, int x, int y) {
        CReplayMgr* replay = GetReplayMgr();
        ASSERT_NE(replay, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.playback) + " at " + std::to_string(c.speed));
            g_isReplayPlayback = c.playback;
            replay->m_speed = c.speed;
            CGameActor actor;
            actor.m_moveSpeed = 150;
            const DWORD now = g_gameState.GetServerTick();
            SActorMoveRecord later{static_cast<std::int32_t>(now + 1000), x, y, 8, 8, x + 3, y};
            actor.SendMsg(nullptr, AM_MOVE, reinterpret_cast<std::intptr_t>(&later), 0, 0, 0);
            ASSERT_EQ(actor.m_state, 1);
            const DWORD start = now + 1000;
            EXPECT_EQ(Times(actor.m_path),
                      (std::vector<DWORD>{start, start + c.step, start + 2 * c.step, start + 3 * c.step}));
            // 5000 ms back is late enough for every row: even at 600 ms per cell the three cells
            // take 1800 ms. The same actor gets it while still on the first walk, so the new path
            // has to replace the old one.
            SActorMoveRecord late{static_cast<std::int32_t>(now - 5000), x, y, 8, 8, x + 3, y};
            actor.SendMsg(nullptr, AM_MOVE, reinterpret_cast<std::intptr_t>(&late), 0, 0, 0);
            EXPECT_EQ(Times(actor.m_path),
                      (std::vector<DWORD>{now, now + c.lateStep, now + 2 * c.lateStep, now + 3 * c.lateStep}));
        }
    });
    // Both values are global, and the last case leaves playback on at a speed of 3.0, so they are
    // put back for the tests that follow.
    g_isReplayPlayback = 0;
    GetReplayMgr()->m_speed = 1.0f;
}

// AM_STOP_AT_CELL walks when a path is found; when none is, the moves the companions'
// commands wait for are given up (their other values stay) and the actor stands.
TEST_F(WalkTest, AStopWithoutAPathGivesUpTheCompanionsPendingMoves) {
    InMap([&](CGameMode& mode, int x, int y) {
        // The two commands name the same cell and differ only in moveFlag, so any difference in
        // what becomes of them comes from that flag.
        const SCompanionCommand moving{0, 14, 15, 1, {0, 0}};
        const SCompanionCommand holding{0, 14, 15, 0, {0, 0}};
        auto* actor = new CGameActor;
        mode.GetWorld()->objects.push_back(actor);
        mode.CellToWorld(x, y, &actor->m_pos.x, &actor->m_pos.z);
        actor->m_cellX = x;
        actor->m_cellY = y;

        g_gameState.m_homunCommand = moving;
        g_gameState.m_mercCommand = holding;
        actor->SendMsg(nullptr, AM_STOP_AT_CELL, x + 2, y, 0, 0);
        EXPECT_EQ(actor->m_state, 1) << "a path: the actor walks";
        EXPECT_EQ(g_gameState.m_homunCommand.moveFlag, 1) << "and the companions' moves stay";

        // Ends the walk first, so that the next message meets a standing actor and its own cell as
        // the target.
        actor->SetState(0, 1);
        actor->SendMsg(nullptr, AM_STOP_AT_CELL, actor->m_cellX, actor->m_cellY, 0, 0);
        EXPECT_EQ(actor->m_state, 0) << "no path to the own cell";
        const SCompanionCommand& homun = g_gameState.m_homunCommand;
        EXPECT_EQ((std::vector<int>{homun.moveFlag, homun.cellX, homun.cellY}), (std::vector<int>{0, 0, 0}))
            << "the failed move ends with its cell";
        EXPECT_EQ(g_gameState.m_mercCommand.moveFlag, 0);
        EXPECT_EQ(g_gameState.m_mercCommand.cellX, 14) << "a command without a move keeps its cell";

        // The companions swap roles: now the mercenary's command has a move waiting, which shows
        // that both are given up by the same rule.
        g_gameState.m_mercCommand = moving;
        actor->SendMsg(nullptr, AM_STOP_AT_CELL, actor->m_cellX, actor->m_cellY, 0, 0);
        EXPECT_EQ(g_gameState.m_mercCommand.moveFlag, 0);
    });
    g_gameState.m_homunCommand = SCompanionCommand{};
    g_gameState.m_mercCommand = SCompanionCommand{};
}

TEST_F(WalkTest, TheActorArrivesOnEachPointAtItsTickAndStandsAtTheEnd) {
    InMap([&](CGameMode& mode, int x, int y) {
        auto* actor = new CGameActor;
        Dress(*actor);
        mode.GetWorld()->objects.push_back(actor);
        float sx = 0.0f;
        float sz = 0.0f;
        mode.CellToWorld(x, y, &sx, &sz);
        actor->m_pos = C3dVector{sx, 0.0f, sz};
        actor->m_moveStartTick = g_gameState.GetServerTick();
        ASSERT_TRUE(actor->FindPathTo(x, y, 8, 8, x + 3, y, 150));
        actor->SetState(1, 0);
        // Set by hand so that the first processing call finds no time elapsed and leaves the
        // position alone.
        actor->m_lastServerTick = g_gameState.GetServerTick();
        actortest::ModeMessages().clear();

        actor->ProcessCommon();
        EXPECT_FLOAT_EQ(actor->m_pos.x, sx) << "no server time has passed";
        // Half of the 150 ms for a cell. A cell is 5 world units wide, so the actor has gone 2.5.
        m_clock.Advance(75);
        actor->ProcessCommon();
        EXPECT_NEAR(actor->m_pos.x, sx + 2.5f, 1e-3) << "half-way to the next cell";
        EXPECT_NEAR(actor->m_angle, 90.0f, 1e-3) << "facing +x";
        EXPECT_NEAR(actor->m_walkDistance, 2.5f, 1e-3);
        // The frame follows the distance walked and not the time: 2.5 * 0.37 * 4 = 3.7, cut to 3,
        // and the remainder by 8 keeps it within the eight motions.
        EXPECT_EQ(actor->m_curFrame, static_cast<int>(2.5f * 0.37f * 4.0f) % 8);
        m_clock.Advance(75 + 150);
        actor->ProcessCommon();
        EXPECT_NEAR(actor->m_pos.x, sx + 10.0f, 1e-3) << "on the second point at its tick";
        EXPECT_EQ(actor->m_state, 1);
        // Far beyond the path's 450 ms. The position has to stop at the last cell, 3 * 5 = 15
        // units on, instead of running past it.
        m_clock.Advance(1000);
        actor->ProcessCommon();
        EXPECT_NEAR(actor->m_pos.x, sx + 15.0f, 1e-3);
        EXPECT_EQ(actor->m_state, 0);
        ASSERT_EQ(Sent(MM_SET_ACTOR_CELL).size(), 1u) << "standing registers the cell";
        EXPECT_EQ(Sent(MM_SET_ACTOR_CELL)[0].b, x + 3);
    });
}

// Heights grow downwards: an actor at the top of a crate's volume box (y -10) that steps
// on over the crate takes the attribute grid's height, not the box's.
TEST_F(WalkTest, AStepTakesTheHeightOfTheAttributeGridNotOfModelBoxes) {
    InMap([&](CGameMode& mode, int, int) {
        const CWorld& world = *mode.GetWorld();
        ASSERT_NE(world.attr, nullptr);
        // A crate stands at (-170, -170), turned by 45 degrees: cells 4 to 7 of row 6 cross it.
        const int row = 6;
        auto* actor = new CGameActor;
        Dress(*actor);
        mode.GetWorld()->objects.push_back(actor);
        float sx = 0.0f;
        float sz = 0.0f;
        mode.CellToWorld(2, row, &sx, &sz);
        // Starts at the height of the box's top, where a height lookup that includes model boxes
        // would hold the actor.
        actor->m_pos = C3dVector{sx, -10.0f, sz};
        actor->m_moveStartTick = g_gameState.GetServerTick();
        ASSERT_TRUE(actor->FindPathTo(2, row, 8, 8, 8, row, 150));
        actor->SetState(1, 0);
        actor->m_lastServerTick = g_gameState.GetServerTick();
        m_clock.Advance(300); // two cells on, over the crate
        actor->ProcessCommon();
        const C3dVector at = actor->m_pos;
        // Makes sure the two height sources differ here: if the box did not answer with -10 at
        // this spot, the check below would prove nothing.
        ASSERT_NEAR(world.GetHeightAt(C3dVector{at.x, -10.0f, at.z}), -10.0f, 1e-3f)
            << "the crate's box would hold the actor at its top at " << at.x << ", " << at.z;
        EXPECT_FLOAT_EQ(at.y, world.attr->GetHeight(at.x, at.z));
    });
}

// Leaving the damaged state puts the actor on its slide target at the grid's height there.
TEST_F(WalkTest, LeavingTheDamagedStatePutsTheActorOnTheGridAtItsSlideTarget) {
    InMap([&](CGameMode& mode, int, int) {
        const CWorld& world = *mode.GetWorld();
        ASSERT_NE(world.attr, nullptr);
        CGameActor actor;
        Dress(actor);
        actor.m_pos = C3dVector{-190.0f, -10.0f, -170.0f};
        actor.SetState(4, 0);
        actor.m_slideTargetX = -172.5f;
        actor.m_slideTargetZ = -170.0f;
        ASSERT_NEAR(world.GetHeightAt(C3dVector{-172.5f, -10.0f, -170.0f}), -10.0f, 1e-3f) << "on the crate's box";
        // No processing call runs in between, so the change of state itself has to carry the actor
        // from x -190 to -172.5 and replace its height of -10.
        actor.SetState(0, 1);
        EXPECT_FLOAT_EQ(actor.m_pos.x, -172.5f);
        EXPECT_FLOAT_EQ(actor.m_pos.z, -170.0f);
        EXPECT_FLOAT_EQ(actor.m_pos.y, world.attr->GetHeight(-172.5f, -170.0f));
    });
}

} // namespace
