/*
 * Checks what render objects keep over time: resource locks, the frame shown, special motions,
 * colours, angles, directions relative to the camera and target lookup. The motion tests write a
 * small act and sprite, attach them to a new actor, move the fake clock or call ProcessMotion, and
 * then read the public fields. Ordinary actions follow the clock, while special motions step by
 * the number of calls and use the clock for their end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor_fixture.h"
#include "actors/game_actor.h"
#include "actors/game_object_id_generator.h"
#include "actors/player.h"
#include "actors/render_object.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/act_res.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "world/view.h"
#include "world/world.h"

namespace {

class RenderObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitTrigTables();
        CResMgr::GetInstance().UnloadAll();
    }
    void TearDown() override { CResMgr::GetInstance().UnloadAll(); }

    // An actor on "body" (48 actions of `motions` motions with the delay), its clock at now.
    void UseBody(CGameActor& actor, int motions, float delay) {
        // The name carries the motion count and ten times the delay, so 8 motions at 0.5 become
        // body8_5. Acts that differ thus get different files and cannot be mistaken for one
        // already loaded.
        const std::string name = "body" + std::to_string(motions) + "_" + std::to_string(static_cast<int>(delay * 10));
        actortest::WriteSprite(m_env, name, actortest::SimpleAct(48, motions, delay), 8, 8);
        actor.SetSprite((name + ".spr").c_str());
        actor.SetAction((name + ".act").c_str());
        ASSERT_NE(actor.GetActRes(), nullptr);
        actor.m_motionStartTime = m_clock.Now();
    }
    // The frames shown by `steps` calls of ProcessMotion, one tick apart.
    static std::vector<int> Frames(CRenderObject& object, int steps) {
        // The clock stands still between the calls, so a frame that changes here was stepped by
        // call count and not by time.
        std::vector<int> frames;
        for (int i = 0; i < steps; ++i) {
            object.ProcessMotion();
            frames.push_back(object.m_curFrame);
        }
        return frames;
    }

    testsupport::ClientEnv m_env;
    actortest::FakeClock m_clock;
};

TEST_F(RenderObjectTest, ObjectsTakeGrowingSerialsAndABareRenderObjectEndsAfterOneStep) {
    CRenderObject first;
    CRenderObject second;
    EXPECT_EQ(second.m_serial, first.m_serial + 1);
    EXPECT_FALSE(first.OnProcess());
    EXPECT_EQ(first.m_color, 0xFFFFFFFFu);
    EXPECT_EQ(first.m_colorOverride, 0xFFFF0000u);
    EXPECT_EQ(first.m_isVisible, 1);
    EXPECT_EQ(first.m_createTime, m_clock.Now());
}

TEST_F(RenderObjectTest, ResourcesAreHeldLockedAndLetGoWhenReplacedOrDestroyed) {
    actortest::WriteSprite(m_env, "a", actortest::SimpleAct(1, 1, 4.0f), 4, 4);
    // Outlives the object so that its lock count can be read after the block, which relies on an
    // unlocked resource staying loaded until UnloadAll. A failed load still releases the old act
    // and leaves the object without one.
    CActRes* held = nullptr;
    {
        CRenderObject object;
        object.SetAction("a.act");
        held = object.GetActRes();
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->GetLockCount(), 1);
        object.SetAction("missing.act");
        EXPECT_EQ(object.GetActRes(), nullptr);
        EXPECT_EQ(object.GetActName(), nullptr);
        EXPECT_EQ(held->GetLockCount(), 0);
        object.SetAction("a.act");
        EXPECT_EQ(held->GetLockCount(), 1);
    }
    EXPECT_EQ(held->GetLockCount(), 0);
}

TEST_F(RenderObjectTest, TheFrameFollowsTheClockByTheActionsDelay) {
    struct Case {
        float delay;
        DWORD ms;
        int frame;
    };
    // A frame lasts 24 ms times the delay, 96 ms at delay 4, so 95 ms is still frame 0 and 192 ms
    // is frame 2. After 8 * 96 = 768 ms the count 8 wraps to 0.
    const Case cases[] = {
        {4.0f, 95, 0}, {4.0f, 96, 1}, {4.0f, 191, 1}, {4.0f, 192, 2}, {4.0f, 96 * 8, 0}, // eight frames wrap
        {1.0f, 23, 0}, {1.0f, 24, 1}, {1.0f, 48, 2},
    };
    for (const Case& c : cases) {
        CGameActor actor;
        UseBody(actor, 8, c.delay);
        actor.SetActIndex(0, 0, 0);
        m_clock.Advance(c.ms);
        actor.ProcessMotion();
        EXPECT_EQ(actor.m_curFrame, c.frame) << c.delay << " " << c.ms;
        m_clock.Set(100000);
    }
}

TEST_F(RenderObjectTest, PlayOnceHoldsTheLastFrameAndFinishesAfterTheLoopLimit) {
    struct Case {
        float loopLimit;
        DWORD ms;
        int frame;
        int finished;
    };
    // Delay 1: one frame per 24 ms; five frames make a pass of 120 ms.
    const Case cases[] = {
        {1.0f, 96, 4, 0}, {1.0f, 119, 4, 0}, {1.0f, 120, 4, 1}, {2.0f, 120, 4, 0}, {2.0f, 239, 4, 0}, {2.0f, 240, 4, 1},
    };
    for (const Case& c : cases) {
        CGameActor actor;
        UseBody(actor, 5, 1.0f);
        // Mode 1 plays once and holds the last frame. The loop limit counts passes: with 2.0 the
        // frame already stays at 4 after 120 ms, yet the motion is finished only at 2 * 120 = 240
        // ms.
        actor.SetActIndex(0, 0, 1);
        actor.m_loopLimit = c.loopLimit;
        m_clock.Advance(c.ms);
        actor.ProcessMotion();
        EXPECT_EQ(actor.m_curFrame, c.frame) << c.loopLimit << " " << c.ms;
        EXPECT_EQ(actor.m_isMotionFinished, c.finished) << c.loopLimit << " " << c.ms;
        m_clock.Set(100000);
    }
}

TEST_F(RenderObjectTest, SetActIndexAppliesTheOneShotSpeedAndStopsSpecialMotions) {
    CGameActor actor;
    UseBody(actor, 8, 0.5f);
    // The factor is used up by the next SetActIndex: the delay 0.5 is raised to 1, times 3 gives
    // 3, and the factor returns to 1. ScaleFrameDelay starts from the act's own 0.5 instead, and a
    // negative factor changes nothing.
    actor.m_speedFactor = 3.0f;
    actor.PlaySpecialMotion(0, 0, 5, 0, 0, 1, 1000, 1);
    actor.SetActIndex(16, 0, 1);
    EXPECT_FLOAT_EQ(actor.m_frameDelay, 3.0f) << "a delay below 1 counts as 1, then the speed factor";
    EXPECT_FLOAT_EQ(actor.m_speedFactor, 1.0f);
    EXPECT_EQ(actor.m_spActive, 0);
    EXPECT_EQ(actor.m_baseAction, 16);
    EXPECT_EQ(actor.m_motionMode, 1);
    actor.ScaleFrameDelay(2.0f);
    EXPECT_FLOAT_EQ(actor.m_frameDelay, 1.0f) << "the act's own delay 0.5 times 2";
    actor.ScaleFrameDelay(-1.0f);
    EXPECT_FLOAT_EQ(actor.m_frameDelay, 1.0f);
}

TEST_F(RenderObjectTest, AnUntimedSpecialMotionFreezesOnItsFirstFrame) {
    CGameActor actor;
    UseBody(actor, 8, 4.0f);
    actor.SetMotionTickDiv(1);
    // Frames 2 to 6 are requested, but without a time the motion stays on 2, even with a divisor
    // of 1.
    actor.PlaySpecialMotion(8, 2, 6, 0, 0, 0, 0, 0);
    EXPECT_EQ(Frames(actor, 5), (std::vector<int>{2, 2, 2, 2, 2}));
    EXPECT_EQ(actor.m_baseAction, 8);
}

TEST_F(RenderObjectTest, ATimedLoopingMotionWithEndActZeroSwingsBackThroughTheSecondFrame) {
    CGameActor actor;
    UseBody(actor, 8, 4.0f);
    actor.SetMotionTickDiv(2);
    // The twenty calls pass without the time moving, so the 10000 ms run out only at the Advance
    // below. After frame 5 the motion jumps to 1, goes down to 0 and climbs again.
    actor.PlaySpecialMotion(0, 0, 5, 0, 0, 1, 10000, 1);
    std::vector<int> shown = Frames(actor, 20);
    // A frame is shown for two calls (the step counter starts at 1).
    const std::vector<int> expected{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 1, 1, 0, 0, 1, 1, 2, 2};
    EXPECT_EQ(shown, expected);
    m_clock.Advance(10000);
    actor.ProcessMotion();
    EXPECT_EQ(actor.m_spActive, 0);
    EXPECT_EQ(actor.m_isMotionFinished, 1);
    EXPECT_EQ(actor.m_motionMode, 1);
}

TEST_F(RenderObjectTest, ASequenceStepsThroughItsPairsAndHoldsTheLastUnlessLooping) {
    const int acts[5] = {8, 16, 24, 32, 40};
    const int frames[5] = {1, 2, 3, 4, 5};
    for (int loop : {0, 1}) {
        CGameActor actor;
        UseBody(actor, 8, 4.0f);
        actor.SetMotionTickDiv(1);
        // Acts and frames are read in pairs by index. At the eighth step a sequence without
        // looping still shows the last pair, act 40 and frame 5; a looping one shows pair (8 - 1)
        // % 5 = 2, act 24 and frame 3.
        actor.PlayMotionSequence(acts, frames, 1, 10000, loop);
        std::vector<int> shownActs;
        for (int i = 0; i < 8; ++i) {
            actor.ProcessMotion();
            shownActs.push_back(actor.m_baseAction);
        }
        const std::vector<int> expected = loop != 0 ? std::vector<int>{8, 16, 24, 32, 40, 8, 16, 24}
                                                    : std::vector<int>{8, 16, 24, 32, 40, 40, 40, 40};
        EXPECT_EQ(shownActs, expected) << loop;
        EXPECT_EQ(actor.m_curFrame, loop != 0 ? 3 : 5);
    }
}

TEST_F(RenderObjectTest, SpecialFramesBeyondTheActionAreHeldOnItsLastMotion) {
    CGameActor actor;
    UseBody(actor, 4, 4.0f);
    // The action has 4 motions, so the requested start frame 9 becomes index 3.
    actor.PlaySpecialMotion(0, 9, 12, 0, 0, 0, 0, 0);
    actor.ProcessMotion();
    EXPECT_EQ(actor.m_curFrame, 3);
}

TEST_F(RenderObjectTest, ColoursAddClampedAndKeepComponentsOfMinusOne) {
    CGameActor actor;
    // Components come as alpha, red, green, blue, and -1 keeps the white of a new object. AddColor
    // then clamps to 0..255: 255 - 300 becomes 0, 10 + 250 becomes 255, 255 - 5 is 250 and 200 +
    // 100 becomes 255.
    actor.SetColor(-1, 10, -1, 200);
    EXPECT_EQ(actor.m_color, 0xFF0AFFC8u);
    actor.AddColor(-300, 250, -5, 100);
    EXPECT_EQ(actor.m_color, 0x00FFFAFFu);
    actor.m_isTinted = 1;
    actor.AddColor(50, 0, 0, 0);
    EXPECT_EQ(actor.m_color, 0x00FFFAFFu) << "a tint holds the colour";
}

TEST_F(RenderObjectTest, AnglesAndDistancesOnTheGround) {
    struct Case {
        float x, z, angle;
    };
    // 0 looks towards -z, 90 towards +x.
    const Case cases[] = {{0, -10, 0}, {10, 0, 90}, {0, 10, 180}, {-10, 0, 270}};
    for (const Case& c : cases) {
        CRenderObject object;
        object.LookAt(c.x, c.z);
        EXPECT_NEAR(object.m_angle, c.angle, 1e-3) << c.x << "," << c.z;
    }
    CRenderObject object;
    object.m_pos = C3dVector{1.0f, 2.0f, 1.0f};
    // Sides of 3 and 4 on the ground give 5; the height difference 14 - 2 = 12 makes it 13 in the
    // second call.
    EXPECT_FLOAT_EQ(object.DistanceTo(4.0f, 5.0f), 5.0f);
    EXPECT_FLOAT_EQ(object.DistanceTo3D(4.0f, 14.0f, 5.0f), 13.0f);
    EXPECT_FLOAT_EQ(DirIndexToAngle(2), 270.0f);
}

TEST_F(RenderObjectTest, DirectionsAreSectorsRelativeToTheCamerasYaw) {
    CRenderObject outside;
    EXPECT_EQ(outside.GetDirIndex(123.0f), 0) << "no game mode";
    struct Case {
        float past; // degrees past the camera's reversed yaw
        int truncated;
        int rounded;
    };
    // Sectors are 45 degrees wide, and rounding adds half a sector first: 44.9 + 22.5 = 67.4 falls
    // in sector 1, while 337.6 + 22.5 = 360.1 passes the full circle and returns to 0.
    const Case cases[] = {{0.0f, 0, 0}, {22.4f, 0, 0}, {44.9f, 0, 1}, {45.0f, 1, 1}, {337.6f, 7, 0}, {200.0f, 4, 4}};
    actortest::InGameMode([&](CGameMode& mode) {
        mode.GetView()->longitude = 30.0f;
        CRenderObject object;
        for (const Case& c : cases) {
            // rel = -yaw - angle: the reversed yaw is -30.
            const float angle = -30.0f - c.past + 360.0f;
            EXPECT_EQ(object.GetDirIndex(angle), c.truncated) << c.past;
            EXPECT_EQ(object.GetDirIndexRounded(angle, false), c.truncated) << c.past;
            EXPECT_EQ(object.GetDirIndexRounded(angle, true), c.rounded) << c.past;
        }
    });
}

TEST_F(RenderObjectTest, TheTargetIsTheActorOrElseThePlayerMirroredThroughTheObject) {
    actortest::InGameMode([&](CGameMode& mode) {
        ASSERT_NE(mode.GetWorld(), nullptr);
        auto* actor = new CGameActor;
        actor->m_id = 77;
        actor->m_pos = C3dVector{5.0f, 0.0f, 6.0f};
        mode.GetWorld()->objects.push_back(actor);
        mode.GetWorld()->actors.push_back(actor);
        CRenderObject object;
        object.m_pos = C3dVector{10.0f, 0.0f, 10.0f};
        C3dVector out{};
        EXPECT_TRUE(object.GetTargetPos(77, out));
        EXPECT_FLOAT_EQ(out.x, 5.0f);
        // The result tells whether the id was found, but the position is filled in either way. For
        // an unknown id it is 2 * 10 - player on each axis; without a player the object's own
        // position is used, which mirrors onto itself.
        const C3dVector player = mode.GetPlayer() != nullptr ? mode.GetPlayer()->m_pos : object.m_pos;
        EXPECT_FALSE(object.GetTargetPos(78, out));
        EXPECT_FLOAT_EQ(out.x, 20.0f - player.x);
        EXPECT_FLOAT_EQ(out.z, 20.0f - player.z);
    });
}

} // namespace

namespace {

TEST_F(RenderObjectTest, TheFallbackSpriteIsTakenWhenPresentAndAMissingOneIsAskedForAgainAfterASecond) {
    const std::string base = "NPC\\" + g_gameState.GetJobNameString(kDefaultSpriteJob);
    // The objects here are separate, so the time of the last failed search is kept outside them.
    // At 999 ms the file exists but is not looked for; at 1000 ms the search runs again and finds
    // it.
    m_clock.Set(500000);
    CRenderObject before;
    EXPECT_EQ(before.GetActRes(), nullptr) << "no fallback in the data";

    actortest::WriteSprite(m_env, base, actortest::SimpleAct(8, 1, 4.0f), 8, 8);
    m_clock.Advance(999);
    CRenderObject soon;
    EXPECT_EQ(soon.GetActRes(), nullptr) << "a missing fallback is not looked for again within a second";

    m_clock.Advance(1);
    CRenderObject later;
    EXPECT_NE(later.GetActRes(), nullptr) << "after a second the new file is found";
    CRenderObject next;
    EXPECT_NE(next.GetActRes(), nullptr);
}

} // namespace
