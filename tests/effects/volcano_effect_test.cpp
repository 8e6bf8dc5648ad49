// The volcano rings: what each type builds, the alpha peak and fade that end the effect,
// the band's edges on the ring, the culled effect and the whole life run directly.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/player.h"
#include "effects/direct_life_check.h"
#include "effects/particle_effect_fixture.h"
#include "effects/particles/volcano_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Checks the ring effect built from four bands of 22 segments, with particles stored band after
// band. The effects are local objects driven directly by the tests, so a test that leaves
// particles behind must call ReleaseParticles before its effect goes out of scope. One group of
// tests compares tables of types with the launch values, alpha peak and length of life. The others
// follow single segments through 40 ticks, count what is drawn, and hold an effect far from the
// player to see that it stands still.
class VolcanoEffectTest : public ParticleEffectTest {
protected:
    static C3dVector PlayerPos(CGameMode& mode) { return mode.GetWorld()->player->m_pos; }
};

TEST_F(VolcanoEffectTest, TheTypePicksTheRingsAndAnUnknownTypeMakesNone) {
    // 88 particles are 4 bands of 22 segments. Type 224 stands for a type the effect does not
    // know: it gets no particles and is not alive even before its first tick.
    const struct {
        int type;
        std::size_t particles;
        const char* texture;
        float height;
        int tilt;
        int blue;
    } cases[] = {
        {223, 88, "effect\\ring_white.tga", 15.0f, 70, 255},
        {225, 88, "effect\\ring_red.tga", 25.0f, 80, 255},
        {886, 88, "effect\\ring_blue.tga", 25.0f, 80, 255},
        {224, 0, nullptr, 0.0f, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        RunInGame([&](CGameMode& mode) {
            CVolcanoEffect effect;
            EXPECT_EQ(effect.m_type, -1);
            LaunchDirect(effect, 0, 0, PlayerPos(mode), c.type);
            // Fatal, because the particle read below sits at index 2 * 22 + 5 = 49.
            ASSERT_EQ(effect.m_particles.size(), c.particles);
            EXPECT_EQ(effect.IsAlive(), c.particles != 0);
            if (c.particles != 0) {
                // Band 2, segment 5.
                const CParticle* p = effect.m_particles[2 * 22 + 5];
                EXPECT_EQ(p->m_data[2], 5);
                EXPECT_EQ(p->m_data[3], 2);
                EXPECT_EQ(p->m_texture, g_TexMgr.GetTexture(c.texture, 0));
                EXPECT_EQ(p->m_renderFlags, 5);
                EXPECT_EQ(p->m_alpha, 1);
                EXPECT_FLOAT_EQ(p->m_rotation, 180.0f);
                EXPECT_FLOAT_EQ(p->m_speed, c.height);
                EXPECT_EQ(p->m_work[1].i, c.tilt);
                EXPECT_FLOAT_EQ(p->m_size, 3.0f);
                EXPECT_EQ(p->m_red, c.type == 886 ? 0 : 255);
                EXPECT_EQ(p->m_blue, c.blue);
            }
            effect.ReleaseParticles();
        });
    }
}

TEST_F(VolcanoEffectTest, TheBandsPeakAtAgeTenAndFadeAtTheirTypesPace) {
    // Alpha starts at 1 and rises on ages 0 to 10, eleven times: 1 + 11 * 20 = 221, or 1 + 11 * 10
    // = 111 for type 263. The second part of ticks is the fade: 221 is used up in 28 ticks at 8 a
    // tick, in 111 at 2 and in 45 at 5, and 111 in 56 at 2.
    const struct {
        int type;
        int peak;
        int ticks; // processed ticks until every band has faded
    } cases[] = {
        {223, 221, 11 + 28},
        {225, 221, 11 + 111},
        {263, 111, 11 + 56},
        {886, 221, 11 + 45},
        {224, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        RunInGame([&](CGameMode& mode) {
            CVolcanoEffect effect;
            int peak = 0;
            int peakTick = 0;
            // The callback watches the alpha during the run and hands the particles back. The
            // longest row, type 225, takes 11 + 111 = 122 ticks, far below the 400 passed here.
            const int ticks = RunWholeLife(effect, PlayerPos(mode), c.type, 400, [&]() {
                for (const CParticle* p : effect.m_particles) {
                    // A strict comparison keeps the first tick that shows the peak, not a later
                    // one that equals it.
                    if (p->m_alpha > peak) {
                        peak = p->m_alpha;
                        peakTick = p->m_age;
                    }
                }
                return effect.m_particles;
            });
            EXPECT_EQ(ticks, c.ticks);
            EXPECT_EQ(peak, c.peak);
            if (c.peak != 0) {
                EXPECT_EQ(peakTick, 11) << "the rise of age 10 is the last";
            }
            // The finished effect has let go of its particles itself, so this test makes no
            // release call.
            EXPECT_TRUE(effect.m_particles.empty());
        });
    }
}

TEST_F(VolcanoEffectTest, EachSegmentJoinsTheEdgeOfTheOneBefore) {
    RunInGame([&](CGameMode& mode) {
        CVolcanoEffect effect;
        LaunchDirect(effect, 0, 0, PlayerPos(mode), 223);
        for (int t = 0; t < 40; ++t) {
            effect.Process();
        }
        // 40 ticks: size 2 + 12 for band 1, tilt stopped at 40, turn 90 + 200.
        const CParticle* prev = effect.m_particles[22 + 6];
        const CParticle* seg = effect.m_particles[22 + 7];
        EXPECT_NEAR(seg->m_size, 14.0f, 1e-4f);
        EXPECT_EQ(seg->m_work[1].i, 40);
        EXPECT_FLOAT_EQ(seg->m_rotation, 290.0f);
        // The segment's own 18 * 7 = 126 degrees plus the turn of 290 make 416, which wraps to 56.
        const int a = (18 * 7 + 290) % 360;
        const float r = seg->m_size;
        // The band's height follows a sine of 9 degrees per segment, here 7 * 9 = 63, so h is
        // about 13.37. Tilted by 40 degrees, it lifts the top edge by about 8.59 and leans it
        // outward by h * cos(40).
        const float h = 15.0f * SinDeg(63);
        EXPECT_NEAR(seg->m_corners[3].x, r * CosDeg(a), 1e-4f);
        EXPECT_NEAR(seg->m_corners[3].z, r * SinDeg(a), 1e-4f);
        EXPECT_NEAR(seg->m_corners[1].x, CosDeg(a) * (r + h * CosDeg(40)), 1e-4f);
        EXPECT_NEAR(seg->m_corners[1].y, -h * SinDeg(40), 1e-4f);
        // Corners 0 and 2 are the leading edge and must equal corners 1 and 3 of the segment
        // before, or the band would show a seam.
        for (int c : {0, 2}) {
            EXPECT_FLOAT_EQ(seg->m_corners[c].x, prev->m_corners[c + 1].x);
            EXPECT_FLOAT_EQ(seg->m_corners[c].y, prev->m_corners[c + 1].y);
            EXPECT_FLOAT_EQ(seg->m_corners[c].z, prev->m_corners[c + 1].z);
        }
        effect.ReleaseParticles();
    });
}

TEST_F(VolcanoEffectTest, SegmentZeroIsNeverDrawnTheOthersBlendByAlpha) {
    RunInGame([&](CGameMode& mode) {
        CVolcanoEffect effect;
        LaunchDirect(effect, 0, 0, PlayerPos(mode), 225);
        ASSERT_TRUE(TickDirect(effect, 0));
        TakeQueued();
        int drawn = 0;
        for (const DrawnPrim& prim : m_drawn) {
            for (const CParticle* p : effect.m_particles) {
                // Matched by the address of the particle's own quad, so anything else in the scene
                // that was drawn is not counted.
                if (prim.at == p->m_prim.quad) {
                    ++drawn;
                    EXPECT_NE(p->m_data[2], 0);
                    EXPECT_EQ(prim.destBlend, 6);
                }
            }
        }
        // Of the 88 particles, the first segment in each of the 4 bands is left out, which leaves
        // 84.
        EXPECT_EQ(drawn, 4 * 21);
        effect.ReleaseParticles();
    });
}

TEST_F(VolcanoEffectTest, AFarEffectNeitherAgesNorFades) {
    RunInGame([&](CGameMode& mode) {
        CVolcanoEffect effect;
        const C3dVector at = PlayerPos(mode);
        LaunchDirect(effect, 0, 0, C3dVector{at.x + 500.0f, at.y, at.z}, 223);
        // Close to the player a type 223 effect is over after 39 ticks, so 50 ticks are enough to
        // show that this one is held and not just slow.
        for (int t = 0; t < 50; ++t) {
            ASSERT_TRUE(TickDirect(effect, 0));
        }
        EXPECT_EQ(effect.m_particles[0]->m_age, 0);
        EXPECT_EQ(effect.m_particles[0]->m_alpha, 1);
        effect.ReleaseParticles();
    });
}

} // namespace
} // namespace fxtest
