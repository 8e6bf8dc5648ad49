// The blossom petals: their start, the second tick that shows a petal, the sway and its
// angles past the table's ends, the fade and restart, the band outside which only the
// distance changes, the doubled drawing and the owner rule.
#include <gtest/gtest.h>

#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/particle_effect_fixture.h"
#include "effects/particles/cherry_blossom_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Shared helpers for the petal tests. A petal's state is split in two: its particle holds alpha
// and the sway angles, while the effect's m_petalOffsets holds its displacement, whose y is the
// distance. Most tests build the effect on the stack and release its particles themselves.
class CherryBlossomTest : public ParticleEffectTest {
protected:
    // Five draws per petal: distance, two angles, two targets.
    static std::vector<int> PetalDraws(std::vector<int> first) {
        // Fills the list up to 80 numbers, 16 petals with 5 draws each. The filler goes by
        // position within the group of five: distance 60, angles 60 and 110, targets 160 and 210.
        // A distance of 60 keeps the other petals outside the band while the test looks at the
        // first one.
        std::vector<int> draws = std::move(first);
        while (draws.size() < 80) {
            draws.push_back(static_cast<int>(draws.size() % 5 == 0 ? 60 : 10 + draws.size() % 5 * 50));
        }
        return draws;
    }
    static C3dVector PlayerPos(CGameMode& mode) { return mode.GetWorld()->player->m_pos; }
};

TEST_F(CherryBlossomTest, SixteenUnseenPetalsStartAtRandomDistancesWithRandomAngles) {
    ScriptRandom(PetalDraws({42, 10, 20, 30, 40}));
    CCherryBlossomEffect effect;
    EXPECT_EQ(effect.m_type, 1013);
    effect.Init();
    ASSERT_EQ(effect.m_particles.size(), 16u);
    const CParticle* first = effect.m_particles[0];
    EXPECT_EQ(first->m_texture, g_TexMgr.GetTexture("effect\\cherry_circle.bmp", 0));
    EXPECT_EQ(first->m_renderFlags, 5);
    EXPECT_FLOAT_EQ(first->m_size, 0.55f);
    EXPECT_FLOAT_EQ(first->m_speed, 0.15f);
    EXPECT_EQ(first->m_alpha, 0);
    EXPECT_EQ(first->m_data[0], 1013);
    EXPECT_EQ(first->m_data[1], 2);
    EXPECT_FLOAT_EQ(effect.m_petalOffsets[0].y, 42.0f);
    EXPECT_EQ(effect.m_petalOffsets[0].x, 0.0f);
    // Work values 3 and 4 are the two angles and 5 and 6 their targets, in the order of the draws.
    EXPECT_FLOAT_EQ(first->m_work[3].f, 10.0f);
    EXPECT_FLOAT_EQ(first->m_work[4].f, 20.0f);
    EXPECT_FLOAT_EQ(first->m_work[5].f, 30.0f);
    EXPECT_FLOAT_EQ(first->m_work[6].f, 40.0f);
    // Rows outer: the sixth petal is petal 1 of row 1, slot 5.
    EXPECT_EQ(effect.m_particles[5]->m_data[2], 1);
    EXPECT_EQ(effect.m_particles[5]->m_data[3], 1);
    effect.ReleaseParticles();
    EXPECT_TRUE(effect.m_particles.empty());
}

// A petal is shown and swayed only once its y is below 0. Starting at exactly 0 it fails that test
// on the first tick and only moves by -0.15, so the second tick is the first to show it. Both
// angles then climb by 3, as they lie below their targets.
TEST_F(CherryBlossomTest, APetalStartingAtTheBandShowsAndSwaysOnItsSecondTick) {
    ScriptRandom(PetalDraws({0, 100, 200, 300, 250}));
    CCherryBlossomEffect effect;
    effect.Init();
    CParticle* p = effect.m_particles[0];
    effect.Process();
    EXPECT_FLOAT_EQ(effect.m_petalOffsets[0].y, -0.15f);
    EXPECT_EQ(p->m_alpha, 0) << "O.y was 0 on the first test";
    EXPECT_FLOAT_EQ(p->m_work[3].f, 100.0f);
    effect.Process();
    EXPECT_EQ(p->m_alpha, 255);
    EXPECT_FLOAT_EQ(p->m_work[3].f, 103.0f);
    EXPECT_FLOAT_EQ(p->m_work[4].f, 203.0f);
    EXPECT_NEAR(effect.m_petalOffsets[0].x, SinDeg(103) * 0.15f, 1e-6f);
    EXPECT_NEAR(effect.m_petalOffsets[0].z, SinDeg(203) * 0.15f, 1e-6f);
    EXPECT_FLOAT_EQ(effect.m_petalOffsets[0].y, -0.3f);
    EXPECT_EQ(p->m_age, 2);
    // Turned half about x, at 0.55 scale, moved by the offset.
    EXPECT_NEAR(p->m_transform.m[1][1], -0.55f, 1e-5f);
    EXPECT_NEAR(p->m_transform.m[3][1], -0.3f, 1e-6f);
    EXPECT_NEAR(p->m_transform.m[3][0], effect.m_petalOffsets[0].x, 1e-6f);
    effect.ReleaseParticles();
}

// An angle below its target climbs by 3, otherwise it falls by 2. Reaching or passing the target
// brings a new one: the draw itself after climbing (17 gives 17), 359 less the draw after falling
// (1 gives 358). An angle that starts at 0 with target 0 takes no draw and gets 359.
TEST_F(CherryBlossomTest, SwayAnglesStepAndTheirSineIsReadWithin0To359) {
    const struct {
        const char* what;
        float angle;
        float target;
        std::vector<int> draws;
        float newAngle;
        float newTarget;
        // The index into the sine table after wrapping. The stored angle itself is not wrapped: it
        // stays -1 or 361 while the table is read at 359 or 1.
        int sineOf;
    } cases[] = {
        {"falling to 0: no drift", 2.0f, 1.0f, {1}, 0.0f, 358.0f, 0},
        {"climbing", 100.0f, 150.0f, {}, 103.0f, 150.0f, 103},
        {"meets its target climbing", 50.0f, 52.0f, {17}, 53.0f, 17.0f, 53},
        {"steps to -1", 1.0f, 0.0f, {0}, -1.0f, 359.0f, 359},
        {"steps to 361", 358.0f, 359.0f, {7}, 361.0f, 7.0f, 1},
        {"at 0 with its target 0", 0.0f, 0.0f, {}, -2.0f, 359.0f, 358},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AllowUnscriptedDraws();
        CCherryBlossomEffect effect;
        effect.Init();
        CParticle* p = effect.m_particles[0];
        // At -10 the petal is inside the band but not yet in the part where it fades, so only the
        // sway is at work.
        effect.m_petalOffsets[0] = C3dVector{0.0f, -10.0f, 0.0f};
        // Both angles alike, so the drift is the same along x and z.
        p->m_work[3].f = p->m_work[4].f = c.angle;
        p->m_work[5].f = p->m_work[6].f = c.target;
        std::vector<int> draws = c.draws;
        // The draws are listed for one angle. Both angles reach their targets in the same step, so
        // the list is needed twice.
        draws.insert(draws.end(), c.draws.begin(), c.draws.end());
        ScriptRandom(draws);
        effect.StepPetal(p);
        EXPECT_EQ(RandomLeft(), 0u);
        EXPECT_FLOAT_EQ(p->m_work[3].f, c.newAngle);
        EXPECT_FLOAT_EQ(p->m_work[6].f, c.newTarget);
        EXPECT_FLOAT_EQ(effect.m_petalOffsets[0].x, g_sinTable[c.sineOf] * 0.15f);
        EXPECT_FLOAT_EQ(effect.m_petalOffsets[0].z, g_sinTable[c.sineOf] * 0.15f);
        effect.ReleaseParticles();
    }
}

// Below -20 alpha drops by 4 a step and stops at 0, so 3 becomes 0 and not -1. Past -30 the petal
// starts over with five new draws, hidden and without sideways offset.
TEST_F(CherryBlossomTest, APetalFadesBelowTwentyAndRestartsPastThirty) {
    AllowUnscriptedDraws();
    CCherryBlossomEffect effect;
    effect.Init();
    CParticle* p = effect.m_particles[3];
    effect.m_petalOffsets[3] = C3dVector{1.0f, -25.0f, 2.0f};
    p->m_alpha = 255;
    effect.StepPetal(p);
    EXPECT_EQ(p->m_alpha, 251);
    p->m_alpha = 3;
    effect.StepPetal(p);
    EXPECT_EQ(p->m_alpha, 0);
    effect.m_petalOffsets[3] = C3dVector{1.0f, -30.5f, 2.0f};
    p->m_alpha = 120;
    ScriptRandom({42, 1, 2, 3, 4});
    effect.StepPetal(p);
    EXPECT_EQ(RandomLeft(), 0u);
    EXPECT_EQ(p->m_alpha, 0);
    EXPECT_EQ(effect.m_petalOffsets[3].x, 0.0f);
    EXPECT_EQ(effect.m_petalOffsets[3].z, 0.0f);
    // The restart does not skip the fall: the new distance of 42 is already reduced by 0.15 in the
    // same step.
    EXPECT_FLOAT_EQ(effect.m_petalOffsets[3].y, 42.0f - 0.15f);
    EXPECT_FLOAT_EQ(p->m_work[3].f, 1.0f);
    EXPECT_FLOAT_EQ(p->m_work[6].f, 4.0f);
    effect.ReleaseParticles();
}

TEST_F(CherryBlossomTest, OutsideTheBandOnlyTheDistanceChanges) {
    ScriptRandom(PetalDraws({}));
    CCherryBlossomEffect effect;
    effect.Init();
    for (int s = 0; s < CCherryBlossomEffect::kPetalCount; ++s) {
        // Distances 0 to 15 include the edge itself, which counts as outside. The sideways offsets
        // and the alpha of 7 are markers that would change if a petal were swayed or shown.
        effect.m_petalOffsets[s] = C3dVector{0.5f, static_cast<float>(s), -0.5f};
        effect.m_particles[s]->m_alpha = 7;
    }
    std::vector<float> angles;
    for (const CParticle* p : effect.m_particles) {
        angles.insert(angles.end(), {p->m_work[3].f, p->m_work[4].f, p->m_work[5].f, p->m_work[6].f});
    }
    effect.Process();
    std::vector<float> after;
    for (int s = 0; s < CCherryBlossomEffect::kPetalCount; ++s) {
        const CParticle* p = effect.m_particles[s];
        after.insert(after.end(), {p->m_work[3].f, p->m_work[4].f, p->m_work[5].f, p->m_work[6].f});
        EXPECT_EQ(effect.m_petalOffsets[s].x, 0.5f);
        EXPECT_EQ(effect.m_petalOffsets[s].z, -0.5f);
        EXPECT_FLOAT_EQ(effect.m_petalOffsets[s].y, static_cast<float>(s) - 0.15f);
        EXPECT_EQ(p->m_alpha, 7);
    }
    EXPECT_EQ(after, angles);
    EXPECT_EQ(RandomLeft(), 0u) << "no draw outside the band";
    effect.ReleaseParticles();
}

// One effect belongs to an actor and the other has owner 0, that is, none. The actor stands 1 away
// from the launch point, so the petals' place shows which of the two they follow.
TEST_F(CherryBlossomTest, LaunchedPetalsAreDrawnTwiceAndLiveWithTheirOwner) {
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = PlayerPos(mode);
        AddActor(mode, 5013, at.x + 1.0f, at.z);
        auto* owned = Launch<CCherryBlossomEffect>(5013, 1013, at);
        auto* free = Launch<CCherryBlossomEffect>(0, 1013, at);
        ASSERT_TRUE(owned != nullptr && free != nullptr);
        Frame(mode, 1);
        int drawn = 0;
        for (const DrawnPrim& prim : m_drawn) {
            for (const CParticle* p : owned->m_particles) {
                drawn += prim.at == p->m_prim.quad ? 1 : 0;
            }
        }
        // Sixteen petals drawn twice. Matching on the address of the quad counts only the owned
        // effect's petals, although the free one draws in the same frame.
        EXPECT_EQ(drawn, 32);
        EXPECT_EQ(owned->m_frame, 1);
        EXPECT_FLOAT_EQ(owned->m_particles[0]->m_pos.x, at.x + 1.0f) << "the petals follow the owner";
        EXPECT_TRUE(owned->IsAlive());
        // No frame is run after the removal: IsAlive has to notice the missing owner by itself.
        mode.GetWorld()->RemoveActor(5013);
        EXPECT_FALSE(owned->IsAlive());
        EXPECT_TRUE(free->IsAlive()) << "never ends by time";
    });
}

} // namespace
} // namespace fxtest
