// The rainbow: its bands and colours, the facing it keeps from launch, the alpha climb and
// fall, the quads drawn and the whole life run directly.
#include <gtest/gtest.h>

#include "actors/player.h"
#include "effects/direct_life_check.h"
#include "effects/particle_effect_fixture.h"
#include "effects/particles/rainbow_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "world/view.h"
#include "world/world.h"

namespace fxtest {
namespace {

// PlayerPos gives the point at which these tests launch the effect. Each effect is a local object
// driven by direct calls, so a test that stops before the end of the life calls ReleaseParticles
// itself.
class RainbowEffectTest : public ParticleEffectTest {
protected:
    static C3dVector PlayerPos(CGameMode& mode) { return mode.GetWorld()->player->m_pos; }
};

TEST_F(RainbowEffectTest, TheArcKeepsTheFacingOfItsLaunch) {
    RunInGame(
        [&](CGameMode& mode) {
            CRainbowEffect effect;
            EXPECT_EQ(effect.m_type, 410);
            LaunchDirect(effect, 0, 0, PlayerPos(mode), 410);
            ASSERT_EQ(effect.m_bands.size(), 7u * 21u);
            EXPECT_EQ(effect.m_duration, 300);
            // Turned only after the launch, so that the two angles part: the corners must still
            // lie at azimuth 330, while the matrix must show 100.
            mode.GetView()->longitude = 100.0f;
            effect.Process();
            // Band 2, segment 5: A = 9 x 5 + 1.
            const CParticle* p = effect.m_bands[2 * 21 + 5];
            EXPECT_EQ(p->m_texture, g_TexMgr.GetTexture("effect\\alpha_center.tga", 0));
            // At 46 degrees g is about 34.7 along the ground and l about 36.0 in height. With the
            // outer scale 0.9 the corner's y is 2 x 0.9 x 36.0, about 64.7.
            const float g = CosDeg(46) * 50.0f;
            const float l = SinDeg(46) * 50.0f;
            const float t = 0.9f; // outer scale of band 2
            EXPECT_NEAR(p->m_corners[1].x, CosDeg(330) * t * g, 1e-3f);
            EXPECT_NEAR(p->m_corners[1].y, 2.0f * t * l, 1e-3f);
            EXPECT_NEAR(p->m_corners[1].z, SinDeg(330) * t * g, 1e-3f);
            // Corner 0 lies on the inner rim, 0.05 inside the outer scale, so corners 0 and 1
            // together span the thickness of the band.
            const float m = 0.85f;
            EXPECT_NEAR(p->m_corners[0].x, CosDeg(330) * m * g, 1e-3f);
            // Joined to segment 4's pair.
            const CParticle* before = effect.m_bands[2 * 21 + 4];
            EXPECT_FLOAT_EQ(p->m_corners[2].x, before->m_corners[0].x);
            EXPECT_FLOAT_EQ(p->m_corners[3].y, before->m_corners[1].y);
            EXPECT_EQ(p->m_red, 255);
            EXPECT_EQ(p->m_green, 255);
            EXPECT_EQ(p->m_blue, 0);
            // The world-fixed turn follows the camera of the moment.
            EXPECT_NEAR(p->m_transform.m[0][0], CosDeg(100), 1e-4f);
            effect.ReleaseParticles();
        },
        30.0f);
}

TEST_F(RainbowEffectTest, AlphaClimbsFor181TicksThenFallsUntilTheEnd) {
    RunInGame([&](CGameMode& mode) {
        CRainbowEffect effect;
        // Alpha equals the age up to 181 and is 362 less the age after that: 362 - 182 = 180 and
        // 362 - 300 = 62.
        const struct {
            int tick;
            int alpha;
        } rows[] = {{1, 1}, {100, 100}, {181, 181}, {182, 180}, {300, 62}};
        // Indexed by age, so it needs 301 entries for age 300 to fit. An age that was not recorded
        // stays 0 and fails its row, as no row expects 0.
        int seen[301] = {};
        const int ticks = RunWholeLife(effect, PlayerPos(mode), 410, 1000, [&]() {
            // The list is empty once the life is over, and reading element 30 would then run past
            // its end.
            if (!effect.m_bands.empty()) {
                // Element 30 is band 1, segment 9, as 30 = 21 + 9.
                seen[effect.m_bands[30]->m_age] = effect.m_bands[30]->m_alpha;
            }
            return effect.m_bands;
        });
        EXPECT_EQ(ticks, 300);
        for (const auto& row : rows) {
            EXPECT_EQ(seen[row.tick], row.alpha) << row.tick;
        }
        EXPECT_TRUE(effect.m_bands.empty());
    });
}

TEST_F(RainbowEffectTest, SegmentZeroOfEachBandIsNotDrawn) {
    RunInGame([&](CGameMode& mode) {
        CRainbowEffect effect;
        LaunchDirect(effect, 0, 0, PlayerPos(mode), 410);
        ASSERT_TRUE(TickDirect(effect, 0));
        TakeQueued();
        int drawn = 0;
        for (const DrawnPrim& prim : m_drawn) {
            for (const CParticle* p : effect.m_bands) {
                // A drawn primitive is matched to its particle by the address of the particle's
                // own quad, so whatever else was drawn in the tick is not counted.
                if (prim.at == p->m_prim.quad) {
                    ++drawn;
                    EXPECT_NE(p->m_data[2], 0);
                }
            }
        }
        // 140 of the 147 particles: each band leaves out its segment 0, whose number is kept in
        // m_data[2].
        EXPECT_EQ(drawn, 7 * 20);
        const int colors[7][3] = {{255, 0, 0},   {255, 126, 0}, {255, 255, 0},  {0, 255, 0},
                                  {0, 0, 255},   {115, 50, 200}, {255, 0, 255}};
        for (int b = 0; b < 7; ++b) {
            const CParticle* p = effect.m_bands[b * 21 + 3];
            EXPECT_EQ(p->m_red, colors[b][0]);
            EXPECT_EQ(p->m_green, colors[b][1]);
            EXPECT_EQ(p->m_blue, colors[b][2]);
        }
        effect.ReleaseParticles();
    });
}

} // namespace
} // namespace fxtest
