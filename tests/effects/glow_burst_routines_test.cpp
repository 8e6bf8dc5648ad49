// Glow bursts: a quad every second frame near the owner, tinted by the routine, with the
// owner's screen point kept in the effect.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actors/game_actor.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/tes_effect.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

using GlowBurstRoutineTest = RoutineTest;

TEST_F(GlowBurstRoutineTest, QuadsComeEverySecondFrameOnePerRoutine) {
    struct Case {
        int id;
        const char* launches;
    } cases[] = {{813, "0:16 2:16 4:16"}, {818, "0:16 2:16 4:16"}, {847, "0:16 2:16 4:16"}, {864, "0:16x2 2:16x2 4:16x2"}};
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            DrawsAlways(1);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            EXPECT_EQ(Launches(*effect, 6), c.launches) << c.id;
        });
    }
}

// Draws: heading, distance, width, then the tint (three for the plain quads, one for the
// tinted); the quad starts 3 + d units out and below the owner, and rises or sinks.
TEST_F(GlowBurstRoutineTest, EachQuadTakesItsPlaceSizeAndTintFromItsDraws) {
    struct Case {
        int id;
        std::vector<int> draws;
        float distance;
        float drop;
        float accel;
        int red, green, blue;
    } cases[] = {
        {813, {90, 6, 59, 0, 1, 2}, 9.0f, -20.0f, 0.015f, 255, 140, 140},
        {847, {0, 0, 0, 77}, 3.0f, -5.0f, -0.015f, 255, 77, 77},
        {848, {180, 3, 10, 200}, 6.0f, -5.0f, -0.015f, 200, 200, 255},
    };
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5, 2.0f, 3.0f);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            ScriptRandom(c.draws);
            RunAt(*effect, 0);
            EXPECT_EQ(RandomLeft(), 0u) << c.id;
            const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
            ASSERT_EQ(prims.size(), 1u);
            const CEffectPrim& quad = *prims.front();
            const C3dVector& at = quad.m_posOffset;
            EXPECT_NEAR(std::sqrt(at.x * at.x + at.z * at.z), c.distance, 1e-3f) << c.id;
            EXPECT_NEAR(at.y, c.drop, 1e-4f) << c.id;
            EXPECT_FLOAT_EQ(quad.m_distSpeed, c.accel) << c.id;
            EXPECT_EQ(quad.m_red, c.red) << c.id;
            EXPECT_EQ(quad.m_green, c.green) << c.id;
            EXPECT_EQ(quad.m_blue, c.blue) << c.id;
            EXPECT_EQ(quad.m_duration, 50);
            EXPECT_FLOAT_EQ(quad.m_alphaSpeed, 10.0f);
            EXPECT_EQ(quad.m_fadeOutStart, 30);
            EXPECT_FLOAT_EQ(quad.m_alphaMax, 200.0f);
            EXPECT_FLOAT_EQ(quad.m_alpha, 0.0f);
            EXPECT_EQ(quad.m_texList[0], g_TexMgr.GetTexture("effect\\ac_center2.tga", 0));
        });
    }
    // Width 3.0 to 8.9 from the draw.
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(813, 0, 0, 0, 0);
        ScriptRandom({0, 0, 59, 0, 0, 0});
        RunAt(*effect, 0);
        EXPECT_NEAR(PrimsOf(*effect).front()->m_width, 8.9f, 1e-5f);
    });
}

// Through the real frame: the quads rise along one vertical axis and the effect holds
// the owner's screen point, following it when it moves.
TEST_F(GlowBurstRoutineTest, QuadsRiseAndTheScreenPointFollowsTheOwner) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 2.0f, 3.0f);
        AllowUnscriptedDraws();
        CTesEffect* effect = actor.LaunchEffect(847, 0, 0, 0, 0); // no animation step after it
        ASSERT_NE(effect, nullptr);
        Frame(mode, 1);
        ScreenPoint expected = Project(actor.m_pos.x, actor.m_pos.y, actor.m_pos.z);
        EXPECT_NEAR(effect->m_screenX, expected.x, 0.01f);
        EXPECT_NEAR(effect->m_screenY, expected.y, 0.01f);
        CEffectPrim* quad = PrimsOf(*effect).front();
        const C3dVector start = quad->m_pos;
        for (int frame = 0; frame < 10; ++frame) {
            Frame(mode, 1);
        }
        EXPECT_NEAR(quad->m_pos.x, start.x, 1e-3f);
        EXPECT_NEAR(quad->m_pos.z, start.z, 1e-3f);
        EXPECT_GT(std::fabs(quad->m_pos.y - start.y), 0.1f) << "the quad drifts vertically";
        const float before = effect->m_screenX;
        actor.m_pos.x += 10.0f;
        Frame(mode, 1);
        EXPECT_GT(effect->m_screenX, before + 1.0f) << "the screen point follows the owner";
    });
}

} // namespace
} // namespace fxtest
