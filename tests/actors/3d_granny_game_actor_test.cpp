/*
 * Runs actors drawn with Granny models through animation choice, attack end, turning, placement,
 * drawing and picking, corpse fading and guild flag requests. The fixture writes a small model and
 * two animation files into the test environment, and most tests then put an actor into the world
 * of a temporary game mode. Time is simulated by moving an actor's clock back or by calling its
 * step function repeatedly, so no test sleeps. The animation bank, the renderer pointer and the
 * job names are globals, and what a test changes there has to be put back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actor_msg_fixture.h"
#include "actors/3d_granny_game_actor.h"
#include "actors/granny_corpse3d.h"
#include "graphics/formats/3d_granny_anim_bank.h"
#include "graphics/formats/3d_granny_model_res.h"
#include "graphics/renderer.h"
#include "modes/game/game_mode.h"
#include "skeletal_model_writer.h"
#include "state/game_state.h"
#include "support/skeletal_fixtures.h"
#include "world/actor_pick_node.h"
#include "world/world.h"

namespace {

using actortest::ActorMsgTest;

// The 3 in the name matches the 3_ prefix of the animation files that SetUp writes.
constexpr const char* kModel = "bar_3.gr2";

// The animation bank outlives a single test, so it is emptied before and after each one; otherwise
// a test could be served animations cached from an earlier test's files.
class GrannyActorTest : public ActorMsgTest {
protected:
    void SetUp() override {
        ActorMsgTest::SetUp();
        g_grannyAnimBank.FreeAll();
        m_env.WriteData(std::string("model\\3dmob\\") + kModel, skm::Write(testsupport::TwoBoneBar()));
        for (const char* action : {"attack", "dead"}) {
            m_env.WriteData(std::string("model\\3dmob_bone\\3_") + action + ".gr2",
                            skm::Write(testsupport::BendAnimationFile()));
        }
    }
    void TearDown() override {
        ActorMsgTest::TearDown();
        g_grannyAnimBank.FreeAll();
    }

    // The world's `objects` list owns the actor, so tests must not delete it; the entry in
    // `actors` is what lookups by id use. The id is set before SetNpcJob, so it is already in
    // place when the job is applied.
    static C3dGrannyGameActor* AddModelActor(CGameMode& mode, int id, int job) {
        auto* actor = new C3dGrannyGameActor(kModel);
        actor->m_id = id;
        actor->SetNpcJob(job, 0, 0);
        mode.GetWorld()->objects.push_back(actor);
        mode.GetWorld()->actors.push_back(actor);
        return actor;
    }
    // Moves the actor's Granny clock back, as if the seconds had passed.
    static void Age(granny_system_clock& last, double seconds) {
        last.Nanoseconds -= static_cast<long long>(seconds * 1e9);
    }
};

TEST_F(GrannyActorTest, TheActPicksTheAnimationAndItsLoopCount) {
    struct Case {
        int act;
        int animation;
    };
    // Acts 80 and 88 share animation 2, and 99, which is not a multiple of 8 like the others,
    // falls back to 0, the standing animation.
    const Case cases[] = {{0, 0},  {8, 1},  {16, 0}, {24, 5}, {32, 11}, {40, 12},
                          {48, 4}, {64, 3}, {80, 2}, {88, 2}, {99, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(C3dGrannyGameActor::AnimationForAct(c.act), c.animation) << c.act;
    }
    actortest::InGameMode([&](CGameMode& mode) {
        C3dGrannyGameActor* actor = AddModelActor(mode, 600, 1500);
        ASSERT_NE(actor->GetModel(), nullptr);
        actor->SetActIndex(80, 0, 1);
        EXPECT_EQ(actor->m_animation, 2);
        EXPECT_EQ(actor->m_state, 2);
        ASSERT_NE(actor->GetControl(2), nullptr) << "the attack file of the model's kind";
        actor->SetActIndex(64, 0, 1);
        EXPECT_EQ(actor->GetControl(2), nullptr) << "every control is released first";
        EXPECT_NE(actor->GetControl(3), nullptr);
    });
}

// An attack can end on two paths, and both are covered: Pose, used when drawing, and
// ProcessMotion, used when the attack speed factor is below 1. Each is called once before ageing,
// to show that the attack does not end early, and once after.
TEST_F(GrannyActorTest, AnEndedAttackReturnsToStandingWhileDrawingAndWhileSteppingFast) {
    actortest::InGameMode([&](CGameMode& mode) {
        C3dGrannyGameActor* actor = AddModelActor(mode, 610, 1500);
        actor->SetActIndex(80, 0, 1);
        actor->Pose();
        EXPECT_EQ(actor->m_animation, 2) << "the attack still runs";
        Age(actor->m_granLastTime, 2.0);
        actor->Pose();
        EXPECT_EQ(actor->m_animation, 0);

        // The first half ended in standing, so the attack is started anew. State and speed factor
        // are written after SetActIndex so that the call cannot overwrite them.
        actor->SetActIndex(80, 0, 1);
        actor->m_state = ACTOR_ATTACK;
        actor->m_attackSpeedFactor = 0.5f;
        actor->ProcessMotion();
        EXPECT_EQ(actor->m_isMotionFinished, 0);
        EXPECT_EQ(actor->m_animation, 2);
        Age(actor->m_granLastTime, 1.0);
        actor->ProcessMotion();
        EXPECT_EQ(actor->m_animation, 0);
        // The factor has to return to normal with the attack, or it would carry over into the next
        // motion.
        EXPECT_FLOAT_EQ(actor->m_attackSpeedFactor, 1.0f);
    });
}

TEST_F(GrannyActorTest, TheModelTurnsSixDegreesAFrameTowardTheActorsFacing) {
    C3dGrannyGameActor actor(kModel);
    actor.m_angle = 0.0f;
    actor.TurnModel();
    EXPECT_FLOAT_EQ(actor.m_modelFacing, 180.0f) << "the first step takes the facing at once";
    actor.m_angle = 100.0f;
    int frames = 0;
    auto within = [&] {
        // The target facing is 180 minus the actor's angle, here 80. The lambda tests whether the
        // model is at most 12 degrees from it on either side, a difference of -12 showing up as
        // 348.
        int f = static_cast<int>(actor.m_modelFacing) - (180 - 100);
        // C++ keeps the sign in a remainder, so 360 is added before the second one: -10 becomes
        // 350.
        f = ((f % 360) + 360) % 360;
        return f <= 12 || f >= 348;
    };
    // The cap ends the loop if the model never settles, so the test fails instead of hanging.
    while (!within() && frames < 100) {
        actor.TurnModel();
        ++frames;
    }
    // The turn goes from 180 toward 80 in steps of 6. After 14 frames the facing is 96, still 16
    // away; after 15 it is 90, which is 10 away and within the limit.
    EXPECT_EQ(frames, 15);
    const float settled = actor.m_modelFacing;
    actor.TurnModel();
    EXPECT_FLOAT_EQ(actor.m_modelFacing, settled) << "within 12 degrees it stays";
}

TEST_F(GrannyActorTest, ModelsWithNinetyInTheirNameStandOnAQuarterTurn) {
    const C3dVector at{0.0f, 0.0f, 0.0f};
    const C3dMatrix upright = Make3dGrannyWorld("tree90.gr2", 0.0f, at);
    const C3dMatrix flipped = Make3dGrannyWorld("bar_3.gr2", 0.0f, at);
    const C3dVector up{0.0f, 1.0f, 0.0f};
    const C3dVector a = upright.TransformDirection(up);
    const C3dVector b = flipped.TransformDirection(up);
    // With "90" in the name, the model's up axis ends up along z, in either direction; without it,
    // the axis points straight down y.
    EXPECT_NEAR(a.y, 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(a.z), 1.0f, 1e-5f);
    EXPECT_NEAR(b.y, -1.0f, 1e-5f);
    const C3dMatrix moved = Make3dGrannyWorld("bar_3.gr2", 90.0f, C3dVector{5.0f, 1.0f, -3.0f});
    // Turning must not shift the model: its origin lands on the given position even at 90 degrees.
    // Only x and z are checked.
    const C3dVector origin = moved.TransformPoint(C3dVector{0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(origin.x, 5.0f);
    EXPECT_FLOAT_EQ(origin.z, -3.0f);
}

TEST_F(GrannyActorTest, AnUnplacedModelIsNeitherDrawnNorPickable) {
    actortest::InGameMode([&](CGameMode& mode) {
        CRenderer renderer;
        renderer.SetScreenSize(640, 480);
        // The global points at a local renderer, so it must be cleared before this lambda returns.
        g_renderer = &renderer;
        g_actorPickNode.Build(0, RECT{0, 0, 640, 480});
        C3dGrannyGameActor* actor = AddModelActor(mode, -1, 1500);
        C3dMatrix view;
        // Moves the model 50 units along z, which puts it in front of the camera; the pick check
        // below depends on that.
        view.MakeTranslation(0.0f, 0.0f, 50.0f);
        const std::size_t before = g_renderer->GetLists()[CRenderer::kOpaque].size();
        actor->Render(view);
        EXPECT_EQ(g_renderer->GetLists()[CRenderer::kOpaque].size(), before);
        EXPECT_EQ(g_actorPickNode.GetEntryCount(), 0u);
        // Only the id changes between the two Render calls, so -1 alone is what kept the model
        // from being queued and picked.
        actor->m_id = 611;
        actor->Render(view);
        EXPECT_EQ(g_renderer->GetLists()[CRenderer::kOpaque].size(), before + 1) << "one mesh queued";
        EXPECT_EQ(g_actorPickNode.GetEntryCount(), 1u) << "in front of the camera it can be picked";
        EXPECT_GE(actor->m_light, 127);
        EXPECT_LE(actor->m_light, 255);
        g_renderer = nullptr;
    });
}

TEST_F(GrannyActorTest, NewNpcMakesModelActorsForModelJobsAndTheirCorpseFades) {
    actortest::InGameMode([&](CGameMode& mode) {
        std::vector<std::string> saved = g_gameState.m_jobNames;
        // The list must reach past index 1501 before the names are written. NewNpc chooses the
        // class by this name: a .gr2 file gives a model actor, a plain name does not.
        g_gameState.m_jobNames.resize(1600);
        g_gameState.m_jobNames[1500] = kModel;
        g_gameState.m_jobNames[1501] = "jellop";
        CGameActor* model = CGameMode::NewNpc(1500);
        CGameActor* sprite = CGameMode::NewNpc(1501);
        EXPECT_NE(dynamic_cast<C3dGrannyGameActor*>(model), nullptr);
        EXPECT_EQ(dynamic_cast<C3dGrannyGameActor*>(sprite), nullptr);
        // These two were never added to a world, so the test deletes them itself. The checks
        // before the names are restored are EXPECTs, which do not leave the lambda early.
        delete model;
        delete sprite;
        g_gameState.m_jobNames = saved;

        C3dGrannyGameActor* dying = AddModelActor(mode, 620, 1500);
        dying->m_pos = C3dVector{3.0f, 0.0f, 4.0f};
        dying->m_modelFacing = 45.0f;
        dying->MakeCorpse();
        CGrannyCorpse3d* corpse = nullptr;
        // The corpse is a new object in the world's list, so it is found there by its type.
        for (CGameObject* object : mode.GetWorld()->objects) {
            if (auto* c = dynamic_cast<CGrannyCorpse3d*>(object)) {
                corpse = c;
            }
        }
        ASSERT_NE(corpse, nullptr);
        EXPECT_FLOAT_EQ(corpse->m_pos.x, 3.0f);
        EXPECT_FLOAT_EQ(corpse->m_modelFacing, 45.0f);
        EXPECT_NE(corpse->m_control, nullptr) << "the death animation plays once";
        int step = 0;
        std::vector<int> alphas;
        // Steps the corpse directly instead of through the world, so it is not deleted when it
        // reports its end and can still be read. The call that returns false is not counted, hence
        // the step + 1 below.
        while (corpse->OnProcess()) {
            ++step;
            if (step == 356 || step == 357 || step == 601) {
                alphas.push_back(corpse->m_alpha);
            }
        }
        EXPECT_EQ(step + 1, 602) << "deleted by its 602nd step";
        // Fully opaque through step 356, then fading: from step 357 to 601 alpha falls from 244 to
        // 0, 244 levels in 244 steps.
        EXPECT_EQ(alphas, (std::vector<int>{255, 244, 0}));
    });
}

TEST_F(GrannyActorTest, AGuildFlagWithoutItsEmblemAsksTheServerOnce) {
    actortest::InGameMode([&](CGameMode& mode) {
        auto* flag = new C3dGrannyGameActor(kModel);
        flag->m_id = 630;
        // AddModelActor is not used here because the guild id must be set before SetNpcJob, the
        // call that sends the request.
        flag->m_guildId = 77;
        mode.GetWorld()->objects.push_back(flag);
        flag->SetNpcJob(722, 0, 0);
        EXPECT_EQ(flag->m_modelKind, 2);
        const std::vector<actortest::ModeMsg> asked = Sent(108);
        // Exactly one message 108 may go out, with the guild id as its first value.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].a, 77);

        C3dGrannyGameActor* big = AddModelActor(mode, 631, 1181);
        // Both actors use the same model file, so the differing kinds, 2 for job 722 and 1 for job
        // 1181, come from the job.
        EXPECT_EQ(big->m_modelKind, 1);
        EXPECT_FLOAT_EQ(big->GetModel()->GetRadius(), 30.0f);
    });
}

} // namespace
