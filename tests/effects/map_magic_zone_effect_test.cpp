// The ground magic circle: its quads and rings, the circles' turn, the sparkles' pulse, the
// rings' own paces, the world-fixed turn, what is drawn, the owner rule and a long run.
#include <gtest/gtest.h>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/direct_life_check.h"
#include "effects/particle_effect_fixture.h"
#include "effects/particles/map_magic_zone_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Tests a circle effect that lives on the test's stack and is launched and ticked directly. The
// helpers gather its three particle lists and compare quad corners with points on a circle around
// the effect's own origin.
class MapMagicZoneTest : public ParticleEffectTest {
protected:
    static C3dVector PlayerPos(CGameMode& mode) { return mode.GetWorld()->player->m_pos; }
    // Copies the pointers as they are at the time of the call, so it has to be called again once
    // the particles have been released.
    static std::vector<CParticle*> All(const CMapMagicZoneEffect& effect) {
        std::vector<CParticle*> all = effect.m_circles;
        all.insert(all.end(), effect.m_sparkles.begin(), effect.m_sparkles.end());
        all.insert(all.end(), effect.m_rings.begin(), effect.m_rings.end());
        return all;
    }
    // Expects a corner at the given angle in degrees on a circle in the x-z plane, with the same y
    // all round.
    static void ExpectCorner(const CParticle* p, int corner, int angle, float radius, float lift) {
        SCOPED_TRACE(corner);
        EXPECT_NEAR(p->m_corners[corner].x, radius * CosDeg(angle), 1e-3f);
        EXPECT_NEAR(p->m_corners[corner].y, lift, 1e-6f);
        EXPECT_NEAR(p->m_corners[corner].z, radius * SinDeg(angle), 1e-3f);
    }
};

TEST_F(MapMagicZoneTest, TwoCirclesTwoSparklesAndThreeRings) {
    RunInGame([&](CGameMode& mode) {
        CMapMagicZoneEffect effect;
        EXPECT_EQ(effect.m_type, 650);
        LaunchDirect(effect, 0, 0, PlayerPos(mode), 650);
        ASSERT_EQ(effect.m_circles.size(), 2u);
        ASSERT_EQ(effect.m_sparkles.size(), 2u);
        // Three rings of 22 segments each, stored one ring after another: segment s of ring j is
        // at j x 22 + s.
        ASSERT_EQ(effect.m_rings.size(), 66u);
        EXPECT_EQ(effect.m_circles[0]->m_texture, g_TexMgr.GetTexture("effect\\mjin2.tga", 0));
        EXPECT_EQ(effect.m_circles[1]->m_texture, g_TexMgr.GetTexture("effect\\mjin.tga", 0));
        EXPECT_EQ(effect.m_circles[0]->m_alpha, 200);
        EXPECT_EQ(effect.m_circles[1]->m_alpha, 50);
        EXPECT_FLOAT_EQ(effect.m_circles[1]->m_rotation, 45.0f);
        EXPECT_EQ(effect.m_sparkles[1]->m_texture, g_TexMgr.GetTexture("effect\\pikapika2.bmp", 0));
        EXPECT_EQ(effect.m_sparkles[1]->m_alpha, 25);
        const CParticle* ring2 = effect.m_rings[2 * 22 + 3];
        EXPECT_EQ(ring2->m_texture, g_TexMgr.GetTexture("effect\\ring_blue.tga", 0));
        EXPECT_EQ(ring2->m_alpha, 50);
        EXPECT_FLOAT_EQ(ring2->m_size, 13.3f);
        EXPECT_EQ(ring2->m_work[1].i, 45);
        EXPECT_EQ(ring2->m_red, 100);
        // The effect is a local object, so the test gives its particles back itself before it goes
        // out of scope.
        effect.ReleaseParticles();
    });
}

TEST_F(MapMagicZoneTest, CirclesTurnSparklesPulseRingsSpinAtTheirOwnPace) {
    RunInGame(
        [&](CGameMode& mode) {
            CMapMagicZoneEffect effect;
            LaunchDirect(effect, 0, 0, PlayerPos(mode), 650);
            // A single step, so every value below is the start value plus one tick's change.
            effect.Process();
            const CParticle* circle = effect.m_circles[0];
            EXPECT_EQ(circle->m_age, 1);
            // Phase 0: R = 24 + 3.
            ExpectCorner(circle, 0, 1, 27.0f, -0.5f);
            // Going round the circle the corners come as 0, 1, 3, 2, which puts corner 3 opposite
            // corner 0. The start angle of 1 is one tick's turn.
            ExpectCorner(circle, 1, 91, 27.0f, -0.5f);
            ExpectCorner(circle, 3, 181, 27.0f, -0.5f);
            ExpectCorner(circle, 2, 271, 27.0f, -0.5f);
            // The world-fixed turn undoes the camera's longitude of 40.
            EXPECT_NEAR(circle->m_transform.m[0][0], CosDeg(40), 1e-4f);
            EXPECT_NEAR(circle->m_transform.m[0][2], SinDeg(40), 1e-4f);
            // The pulse moves the radius between 36.8 and 46. At 183 degrees the sine is about
            // -0.052, so r is about 36.8 + 0.948 x 4.6 = 41.2. Corner 2 is 270 degrees on from
            // corner 0: 23 + 270 = 293.
            const CParticle* sparkle = effect.m_sparkles[1];
            EXPECT_EQ(sparkle->m_work[3].i, 183);
            const float r = 46.0f * 0.8f + (SinDeg(183) + 1.0f) * 4.6f;
            ExpectCorner(sparkle, 0, 23, r, -1.0f);
            ExpectCorner(sparkle, 2, 293, r, -1.0f);
            // After one tick the values equal 90 x j + 3 + j, so the rings neither share an angle
            // nor lie an exact quarter turn apart.
            const float turns[3] = {3.0f, 94.0f, 185.0f};
            for (int j = 0; j < 3; ++j) {
                EXPECT_FLOAT_EQ(effect.m_rings[j * 22 + 5]->m_rotation, turns[j]) << j;
            }
            // Ring 1, segment 4: a = 15 x 4 + 94, band sin(36) x 13, tilt 50.
            const CParticle* seg = effect.m_rings[22 + 4];
            // Traced: h is about 7.64, so corner 1 lies at radius 13.1 + 7.64 x 0.643 = 18.0 and y
            // = -7.64 x 0.766 = -5.85. Corner 3 stays on the ring's base radius of 13.1 at the
            // same angle of 154 degrees.
            const float h = SinDeg(36) * 13.0f;
            const float rr = 13.1f;
            EXPECT_NEAR(seg->m_corners[1].x, CosDeg(154) * (rr + h * CosDeg(50)), 1e-3f);
            EXPECT_NEAR(seg->m_corners[1].y, -h * SinDeg(50), 1e-3f);
            EXPECT_NEAR(seg->m_corners[3].z, rr * SinDeg(154), 1e-3f);
            effect.ReleaseParticles();
        },
        40.0f);
}

TEST_F(MapMagicZoneTest, QuadsAndRingSegmentsPastZeroAreDrawn) {
    RunInGame([&](CGameMode& mode) {
        CMapMagicZoneEffect effect;
        LaunchDirect(effect, 0, 0, PlayerPos(mode), 650);
        ASSERT_TRUE(TickDirect(effect, 0));
        TakeQueued();
        int drawn = 0;
        // Primitives are matched by the address of the particle's own quad, so whatever else the
        // scene draws is not counted.
        for (const DrawnPrim& prim : m_drawn) {
            for (const CParticle* p : All(effect)) {
                drawn += prim.at == p->m_prim.quad ? 1 : 0;
            }
        }
        // One of the 22 segments in each ring is not drawn, which leaves 67 of the 70 particles.
        EXPECT_EQ(drawn, 2 + 2 + 3 * 21);
        effect.ReleaseParticles();
    });
}

TEST_F(MapMagicZoneTest, LivesWithItsOwner) {
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = PlayerPos(mode);
        // The actor is the owner that the effect looks up by its id 6500; its position differs
        // from the effect's point by 1 in x.
        AddActor(mode, 6500, at.x + 1.0f, at.z);
        CMapMagicZoneEffect effect;
        LaunchDirect(effect, 6500, 0, at, 650);
        EXPECT_TRUE(TickDirect(effect, 6500));
        mode.GetWorld()->RemoveActor(6500);
        // The first tick after the owner has gone already reports the end, with no fading out.
        EXPECT_FALSE(TickDirect(effect, 6500));
        effect.ReleaseParticles();
    });
}

TEST_F(MapMagicZoneTest, WithoutAnOwnerItRunsOnSoundly) {
    RunInGame([&](CGameMode& mode) {
        CMapMagicZoneEffect effect;
        // 500 is the limit given by the test, not a lifetime. Reaching it shows that the effect
        // did not end by itself, and the lambda gathers the particles anew on each call.
        const int ticks = RunWholeLife(effect, PlayerPos(mode), 650, 500, [&]() { return All(effect); });
        EXPECT_EQ(ticks, 500);
        EXPECT_TRUE(All(effect).empty());
    });
}

} // namespace
} // namespace fxtest
