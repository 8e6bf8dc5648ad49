// The map decorations: the magic floor's spinning quads, cloud arcs and retuning by the
// parameter words, and the map chain's rings, pulse and own UpdateEmitters.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/effect_fixture.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/magic_floor_effect.h"
#include "effects/particles/map_chain_effect.h"
#include "foundation/trig_tables.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

// The tests mostly build a floor or chain directly, without the manager, and step it by hand. Such
// an effect must give its particles back through ReleaseParticles. Unscripted draws are allowed
// because the clouds draw random values that most tests do not care about.
class MagicFloorTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        StartRecording();
        AllowUnscriptedDraws();
    }
};

TEST_F(MagicFloorTest, FloorQuadsSpinInWholeDegreesByTheirPairs) {
    CMagicFloorEffect floor;
    floor.Init();
    ASSERT_EQ(floor.m_floorQuads.size(), 6u);
    // Two sets of 4 arcs with 21 particles each make 168.
    ASSERT_EQ(floor.m_clouds.size(), 168u);
    for (int tick = 0; tick < 3; ++tick) {
        floor.Process();
    }
    // The pairs turn by 1, 2 and -1 degrees a tick. After three ticks the last pair stands at -3,
    // which is kept as 357.
    const float expected[6] = {3.0f, 3.0f, 6.0f, 6.0f, 357.0f, 357.0f};
    for (int n = 0; n < 6; ++n) {
        const CParticle* quad = floor.m_floorQuads[n];
        EXPECT_FLOAT_EQ(quad->m_rotation, expected[n]) << n;
        EXPECT_FLOAT_EQ(quad->m_size, 30.0f);
        // Scaled by 30 and laid flat: the quad's y axis is horizontal.
        EXPECT_NEAR(std::hypot(quad->m_transform.m[1][0], quad->m_transform.m[1][1], quad->m_transform.m[1][2]), 30.0f,
                    1e-3f);
        EXPECT_NEAR(quad->m_transform.m[1][1], 0.0f, 1e-4f);
    }
    floor.ReleaseParticles();
}

// Traces one cloud through a full cycle. From 51 it rises by one a tick to 62 at tick 11, holds
// through tick 100, then falls by one a tick to 0 at tick 162. It stays dark until tick 300 starts
// the cycle again.
TEST_F(MagicFloorTest, CloudAlphaJumpsTo51RisesElevenHoldsAndFallsEvery300Ticks) {
    CMagicFloorEffect floor;
    floor.Init();
    CParticle* cloud = floor.m_clouds[40];
    std::vector<int> alphas;
    for (int tick = 0; tick <= 301; ++tick) {
        floor.StepCloud(cloud);
        alphas.push_back(cloud->m_alpha);
        // StepCloud reads the age but does not advance it, so the test counts it up after each
        // step.
        ++cloud->m_age;
    }
    EXPECT_EQ(alphas[0], 51);
    EXPECT_EQ(alphas[11], 62);
    EXPECT_EQ(alphas[100], 62);
    EXPECT_EQ(alphas[101], 61);
    EXPECT_EQ(alphas[162], 0);
    EXPECT_EQ(alphas[299], 0);
    EXPECT_EQ(alphas[300], 51);
    EXPECT_EQ(alphas[301], 52);
    floor.ReleaseParticles();
}

TEST_F(MagicFloorTest, CloudArcsOpenAndTurnAboveTheFloor) {
    CMagicFloorEffect floor;
    // Set 0, arc 0 starts at azimuth 40 with tilts 80 + d mod 21.
    std::vector<int> draws = {40};
    for (int n = 0; n < 21; ++n) {
        draws.push_back(n);
    }
    ScriptRandom(draws);
    floor.InitCloudArcs(0);
    ASSERT_EQ(floor.m_clouds.size(), 84u);
    floor.Process();
    const CParticle* p = floor.m_clouds[7];
    // The arc turns five degrees a tick, from 40 to 45. Segment 7 adds seven more degrees, which
    // gives the 52 used below.
    EXPECT_FLOAT_EQ(p->m_rotation, 45.0f);
    EXPECT_EQ(p->m_work[2].i, 33);
    EXPECT_FLOAT_EQ(p->m_speed, 48.0f);
    // One degree a segment after the first tick: segment 7 ends at 52.
    EXPECT_NEAR(p->m_corners[3].x, 11.0f * CosDeg(52), 1e-4f);
    EXPECT_NEAR(p->m_corners[3].y, -48.0f, 1e-5f);
    EXPECT_NEAR(p->m_corners[1].y, -48.0f - SinDeg(87), 1e-5f);
    // A segment starts exactly where the one before it ends, so the arc has no gaps. The first
    // particle of an arc has no predecessor, which is why 21 particles draw 20 quads.
    EXPECT_EQ(p->m_corners[0].x, floor.m_clouds[6]->m_corners[1].x);
    for (int tick = 1; tick < 60; ++tick) {
        floor.Process();
    }
    // 20 steps of nine degrees make 180, half a circle.
    EXPECT_EQ(p->m_work[2].i, 180) << "nine degrees a segment at most";
    floor.ReleaseParticles();
}

TEST_F(MagicFloorTest, UpdateEmittersRetunesOnlyTheFloorQuads) {
    CMagicFloorEffect floor;
    floor.m_pos = C3dVector{3.0f, 0.0f, 4.0f};
    floor.Init();
    // Five ticks give the quads an age and a rotation, so the zeros checked later prove a real
    // restart.
    for (int tick = 0; tick < 5; ++tick) {
        floor.Process();
    }
    // Remembered before the retuning to show that the clouds are left as they were.
    const int cloudAlpha = floor.m_clouds[3]->m_alpha;
    floor.m_info42 = 12.5f;
    floor.m_info17 = 45;
    floor.m_info18 = 3.0f;
    floor.m_info19 = 0;
    // Changing the words has no effect on the quads by itself; this call copies them over and
    // restarts the quads.
    floor.UpdateEmitters();
    for (const CParticle* quad : floor.m_floorQuads) {
        EXPECT_FLOAT_EQ(quad->m_size, 12.5f);
        EXPECT_FLOAT_EQ(quad->m_rotation, 45.0f);
        EXPECT_EQ(quad->m_alpha, 0);
        EXPECT_EQ(quad->m_srcBlend, 5);
        EXPECT_EQ(quad->m_destBlend, 7);
        EXPECT_EQ(quad->m_age, 0);
        EXPECT_EQ(quad->m_work[1].i, 0);
    }
    EXPECT_EQ(floor.m_clouds[3]->m_alpha, cloudAlpha);
    EXPECT_EQ(floor.m_clouds[3]->m_destBlend, 2);
    floor.Process();
    EXPECT_EQ(floor.m_floorQuads[0]->m_alpha, 0) << "the step never changes a floor quad's alpha";
    // The spin goes on from the new angle: 45 plus one degree for the first pair.
    EXPECT_FLOAT_EQ(floor.m_floorQuads[0]->m_rotation, 46.0f);
    floor.ReleaseParticles();
}

TEST_F(MagicFloorTest, TheFloorDrawsSixQuadsAndTwentyOfEveryArc) {
    RunInGame([&](CGameMode&) {
        CMagicFloorEffect floor;
        floor.Init();
        floor.Process();
        floor.Render();
        EXPECT_EQ(Queued().size(), 6u + 8u * 20u);
        floor.ReleaseParticles();
    });
}

TEST_F(MagicFloorTest, ChainRingsBuildTwelveArcsInTwoBlends) {
    CMapChainEffect chain;
    chain.Init();
    EXPECT_EQ(chain.m_type, 1024);
    ASSERT_EQ(chain.m_particles.size(), 5u * 12u * 21u);
    for (int ring = 0; ring < 5; ++ring) {
        for (int k = 0; k < 12; ++k) {
            // Particles lie ring by ring, then arc by arc, 21 to an arc. This index picks segment
            // 3 of arc k.
            const CParticle* p = chain.m_particles[(ring * 12 + k) * 21 + 3];
            EXPECT_EQ(p->m_data[3], k);
            // Arcs 6 to 11 repeat the angles of arcs 0 to 5, so every place on the ring is covered
            // once in each blend.
            EXPECT_FLOAT_EQ(p->m_rotation, static_cast<float>(60 * (k % 6)));
            EXPECT_EQ(p->m_srcBlend, 5);
            EXPECT_EQ(p->m_destBlend, k < 6 ? 6 : 7);
        }
    }
    // The first particle of the fifth ring; this word holds the ring's heading, 165 here against
    // 25 for ring 0.
    EXPECT_EQ(chain.m_particles[12 * 21 * 4]->m_work[1].i, 165);
    chain.Process();
    // Ring 0 (heading 25), arc 0, segment 10 after one tick: azimuth 3 x 10 + 1.
    const CParticle* p = chain.m_particles[10];
    const float w = 14.0f;
    const float h = 10.0f;
    // 14 is the ring's radius, and 10 is the reach to either side across the band, turned by the
    // heading. One tick has moved the arc from 30 to 31 degrees at segment 10.
    EXPECT_NEAR(p->m_corners[3].x, w * SinDeg(25) * CosDeg(31) + h * CosDeg(25), 1e-4f);
    EXPECT_NEAR(p->m_corners[3].y, w * SinDeg(31) - 14.0f, 1e-4f);
    EXPECT_NEAR(p->m_corners[1].z, w * CosDeg(25) * CosDeg(31) + h * SinDeg(25), 1e-4f);
    EXPECT_EQ(p->m_corners[0].z, chain.m_particles[9]->m_corners[1].z);
    chain.ReleaseParticles();
}

TEST_F(MagicFloorTest, TheSecondBlendOfAChainPulsesOverSixHundredTicks) {
    CMapChainEffect chain;
    // A single ring is enough: arc 5 is the last of the steady blend and arc 6 the first of the
    // pulsing one.
    chain.InitChainRing(50);
    CParticle* steady = chain.m_particles[5 * 21 + 4];
    CParticle* pulsing = chain.m_particles[6 * 21 + 4];
    std::vector<int> alphas;
    for (int tick = 0; tick <= 600; ++tick) {
        chain.StepSegment(steady);
        chain.StepSegment(pulsing);
        alphas.push_back(pulsing->m_alpha);
        ++steady->m_age;
        ++pulsing->m_age;
    }
    EXPECT_EQ(alphas[250], 255);
    EXPECT_EQ(alphas[251], 252);
    // Three a tick from 255 takes 85 ticks, so the alpha reaches 0 at 335. It waits there until
    // tick 600, where it rises by three again.
    EXPECT_EQ(alphas[335], 0);
    EXPECT_EQ(alphas[599], 0);
    EXPECT_EQ(alphas[600], 3);
    EXPECT_EQ(steady->m_alpha, 255);
    // 300 + 601 - 720 leaves 181 degrees.
    EXPECT_FLOAT_EQ(steady->m_rotation, 300.0f + 601.0f - 720.0f) << "a degree a tick, wrapped";
    chain.ReleaseParticles();
}

TEST_F(MagicFloorTest, TheChainDrawsTwentyQuadsAnArcAndPutsTheFirstBlendBack) {
    RunInGame([&](CGameMode&) {
        CMapChainEffect chain;
        chain.Init();
        chain.Process();
        chain.m_info16 = 4.0f;
        chain.m_info42 = 20.0f;
        chain.m_info19 = 77;
        chain.m_info21to41[0] = -5.0f;
        chain.m_info21to41[1] = 2.0f;
        // UpdateEmitters gives the particles blend 7 and age 0 along with the words. That includes
        // particle 30 of arc 1, which belongs to the first six arcs, until the next step and draw
        // bring back its 6.
        chain.UpdateEmitters();
        const CParticle* p = chain.m_particles[30];
        EXPECT_FLOAT_EQ(p->m_speed, 4.0f);
        EXPECT_FLOAT_EQ(p->m_size, 20.0f);
        EXPECT_EQ(p->m_alpha, 77);
        EXPECT_FLOAT_EQ(p->m_work[3].f, -5.0f);
        EXPECT_FLOAT_EQ(p->m_work[4].f, 2.0f);
        EXPECT_EQ(p->m_age, 0);
        EXPECT_EQ(p->m_destBlend, 7);
        chain.Process();
        chain.Render();
        const std::vector<CRenderPrim*> queued = Queued();
        EXPECT_EQ(queued.size(), 5u * 12u * 20u);
        EXPECT_EQ(p->m_destBlend, 6) << "the first six arcs blend by 6 again";
        EXPECT_EQ(chain.m_particles[6 * 21 + 1]->m_destBlend, 7);
        for (const CRenderPrim* prim : queued) {
            EXPECT_EQ(prim->flag, 1);
        }
        chain.ReleaseParticles();
    });
}

// The chain is alive in the manager, yet GetTypedEffect returns null for it, so script definitions
// cannot reach it. The floor is returned by the same call.
TEST_F(MagicFloorTest, TheScriptCallsReachTheMagicFloorButNotTheChain) {
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    CEffectMgr& mgr = *CEffectMgr::GetInstance();
    CEffect* chain = mgr.LaunchEffect(0, 1024, 0.0f, 0.0f, 0.0f, 0, -1);
    CEffect* floor = mgr.LaunchEffect(0, 1025, 0.0f, 0.0f, 0.0f, 0, -1);
    ASSERT_NE(dynamic_cast<CMapChainEffect*>(chain), nullptr);
    ASSERT_NE(dynamic_cast<CMagicFloorEffect*>(floor), nullptr);
    EXPECT_EQ(mgr.GetTypedEffect(1024, 0), nullptr);
    EXPECT_EQ(mgr.GetTypedEffect(1025, 0), floor);
    // Both effects belong to the manager, so the test does not release them itself.
    CEffectMgr::DestroyInstance();
}

} // namespace
} // namespace fxtest
