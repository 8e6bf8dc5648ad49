// The red curtains: the circles the random draws set up, nothing shown until a circle's
// age passes 100, the rise and the sinking after 124, the colours by pass and the whole
// life run directly.
#include <gtest/gtest.h>

#include <vector>

#include "actors/player.h"
#include "effects/direct_life_check.h"
#include "effects/particle_effect_fixture.h"
#include "effects/particles/red_line_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

class RedLineEffectTest : public ParticleEffectTest {
protected:
    static C3dVector PlayerPos(CGameMode& mode) { return mode.GetWorld()->player->m_pos; }
    // Start age, radius step and centre angle for each of the eight circles.
    void ScriptCircles(const std::vector<int>& first) {
        std::vector<int> draws = first;
        while (draws.size() < 24) {
            draws.push_back(static_cast<int>(draws.size()));
        }
        ScriptRandom(draws);
    }
    // Whether the segment's quad has any height.
    static bool Stands(const CParticle* p) { return p->m_corners[1].y != p->m_corners[3].y; }
};

TEST_F(RedLineEffectTest, EightCirclesOfTwentyTwoSegmentsFromTheirDraws) {
    ScriptCircles({39, 10, 90});
    RunInGame([&](CGameMode& mode) {
        CRedLineEffect effect;
        EXPECT_EQ(effect.m_type, 800);
        LaunchDirect(effect, 0, 0, PlayerPos(mode), 800);
        EXPECT_EQ(RandomLeft(), 0u);
        ASSERT_EQ(effect.m_lines.size(), 8u * 22u);
        EXPECT_EQ(effect.m_duration, 999);
        const CParticle* p = effect.m_lines[3];
        EXPECT_EQ(p->m_texture, g_TexMgr.GetTexture("effect\\ring_red.tga", 0));
        EXPECT_EQ(p->m_renderFlags, 5);
        EXPECT_EQ(p->m_age, 99);
        EXPECT_FLOAT_EQ(p->m_size, 0.15f + 10 * 0.015f);
        EXPECT_NEAR(p->m_offset.x, 0.0f, 1e-5f);
        EXPECT_NEAR(p->m_offset.z, 5.0f, 1e-5f);
        EXPECT_EQ(p->m_alpha, 150);
        EXPECT_EQ(p->m_data[2], 3);
        // The fourth circle of the second pass turns from 270.
        const CParticle* last = effect.m_lines[7 * 22];
        EXPECT_EQ(last->m_data[3], 3);
        EXPECT_FLOAT_EQ(last->m_rotation, 270.0f);
        effect.ReleaseParticles();
    });
}

TEST_F(RedLineEffectTest, ACircleStandsOnlyOnceItsAgePassesOneHundredAndSinksAfter124) {
    ScriptCircles({0, 0, 0});
    RunInGame([&](CGameMode& mode) {
        CRedLineEffect effect;
        LaunchDirect(effect, 0, 0, PlayerPos(mode), 800);
        CParticle* p = effect.m_lines[5]; // first circle, start age 60
        // The shape is built before the age counts up: it shows the age before.
        const struct {
            int untilAge;
            bool stands;
            float rise;
            int alpha;
        } rows[] = {
            {101, false, 0.0f, 150},              // built at ages 60..100: flat
            {102, true, 120.0f * SinDeg(6), 150}, // age 101: the first step up
            {117, true, 120.0f, 150},             // age 116: full height
            {125, true, 120.0f, 150},             // age 124: still full
            {126, true, 115.0f, 135},             // age 125 sinks by 5, fades by 15
            {150, false, 0.0f, 0},                // gone
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.untilAge);
            while (p->m_age < row.untilAge) {
                effect.Process();
            }
            EXPECT_EQ(Stands(p), row.stands);
            EXPECT_NEAR(-p->m_corners[1].y + p->m_corners[3].y, row.rise, 1e-3f);
            EXPECT_EQ(p->m_alpha, row.alpha);
        }
        effect.ReleaseParticles();
    });
}

TEST_F(RedLineEffectTest, TheSecondPassIsWiderPalerAndAdditive) {
    ScriptCircles({0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0});
    RunInGame([&](CGameMode& mode) {
        CRedLineEffect effect;
        LaunchDirect(effect, 0, 0, PlayerPos(mode), 800);
        ASSERT_TRUE(TickDirect(effect, 0));
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            const CParticle* p = effect.m_lines[pass * 88 + 1];
            const float r = 0.3f * (pass == 1 ? 1.5f : 1.0f);
            const int a = 18 + 1;
            EXPECT_NEAR(p->m_corners[3].x, 5.0f + r * CosDeg(a), 1e-4f);
            EXPECT_NEAR(p->m_corners[3].z, r * SinDeg(a), 1e-4f);
            EXPECT_EQ(p->m_green, pass == 1 ? 100 : 10);
            EXPECT_EQ(p->m_destBlend, pass == 1 ? 2 : 6);
        }
        // Segment 0 keeps the colour it had: it is never drawn.
        EXPECT_EQ(effect.m_lines[0]->m_green, 255);
        effect.ReleaseParticles();
    });
}

TEST_F(RedLineEffectTest, TheWholeLifeIs999SoundTicks) {
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        CRedLineEffect effect;
        const int ticks = RunWholeLife(effect, PlayerPos(mode), 800, 2000, [&]() { return effect.m_lines; });
        EXPECT_EQ(ticks, 999);
        EXPECT_TRUE(effect.m_lines.empty());
    });
}

} // namespace
} // namespace fxtest
