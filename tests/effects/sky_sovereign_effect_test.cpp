// The star-emperor burst: the unit sphere and the ground ring, the single explosion of
// 1202 and the implosion and explosion of 1203 (sizes, alpha, the backward spin), its two
// sounds and its end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "actors/player.h"
#include "effects/particle_effect_fixture.h"
#include "effects/particles/sky_sovereign_effect.h"
#include "effects/skill/effect_env.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Steps star-emperor bursts to chosen ages and compares size, alpha and spin with values worked
// out by hand. A burst is launched at the player's place, driven by its own Process calls and read
// back through its particles. The expected values hang on a step number t: age + 1 for 1202, and
// the distance of the age from 30 for 1203, which therefore shrinks first and grows afterwards.
// The last test hands the stepping to the effect manager instead, to hear the sounds and see the
// burst removed.
constexpr double kRadPerDeg = 3.141592653589793 / 180.0;

// The sphere's size and spin are read from its transform, as its corners lie on a unit sphere,
// while the ring's size is read from its corners.
class SkySovereignTest : public ParticleEffectTest {
protected:
    CSkySovereignEffect* LaunchBurst(CGameMode& mode, int type) {
        return Launch<CSkySovereignEffect>(0, type, mode.GetWorld()->player->m_pos);
    }
    // Processes the burst until the particles have been stepped at `age`.
    static void StepTo(CSkySovereignEffect& burst, int age) {
        // m_age has already moved on when a step is done, so the loop ends with it at age + 1. The
        // burst can only go forward: an age already passed does nothing, so the tables list the
        // ages of a burst in rising order.
        while (burst.m_sphereParticles[0]->m_age <= age) {
            burst.Process();
        }
    }
    static double SphereScale(const CSkySovereignEffect& burst) {
        const C3dMatrix& m = burst.m_sphereParticles[0]->m_transform;
        // A spin about the vertical axis splits the scale s into s cos and s sin in these two
        // cells, so the root of their squares gives s at any angle.
        return std::sqrt(m.m[0][0] * m.m[0][0] + m.m[0][2] * m.m[0][2]);
    }
    // The sphere's spin about the vertical axis, in degrees.
    static double SphereSpin(const CSkySovereignEffect& burst) {
        const C3dMatrix& m = burst.m_sphereParticles[0]->m_transform;
        // At scale 0 both cells are 0 and hold no angle, which is why age 30 of the implosion is
        // not among the spin cases.
        return std::atan2(m.m[2][0], m.m[2][2]) / kRadPerDeg;
    }
    // The first segment starts on the x axis, so the x of its corner is the radius itself.
    static double RingOuter(const CSkySovereignEffect& burst) { return burst.m_ringParticles[0]->m_corners[0].x; }
    static double RingInner(const CSkySovereignEffect& burst) { return burst.m_ringParticles[0]->m_corners[2].x; }
};

TEST_F(SkySovereignTest, SeventyTwoQuadsTileAUnitSphereAndTenSegmentsMakeTheRing) {
    RunInGame([&](CGameMode& mode) {
        CSkySovereignEffect* burst = LaunchBurst(mode, 1202);
        ASSERT_NE(burst, nullptr);
        ASSERT_EQ(burst->m_sphereParticles.size(), 72u);
        ASSERT_EQ(burst->m_ringParticles.size(), 10u);
        EXPECT_EQ(burst->m_duration, 30);
        for (const CParticle* p : burst->m_sphereParticles) {
            EXPECT_EQ(p->m_renderFlags, 1);
            for (const CScreenVertex& corner : p->m_corners) {
                EXPECT_NEAR(std::sqrt(corner.x * corner.x + corner.y * corner.y + corner.z * corner.z), 1.0, 1e-5);
            }
        }
        // Row 0 starts at the top pole (up is -y); row 5 ends at the bottom one.
        EXPECT_NEAR(burst->m_sphereParticles[0]->m_corners[0].y, -1.0, 1e-6);
        EXPECT_NEAR(burst->m_sphereParticles[71]->m_corners[3].y, 1.0, 1e-6);
        // Row 2, column 5 covers u 5/12 .. 6/12 and v 2/6 .. 3/6 of the texture.
        const CParticle* quad = burst->m_sphereParticles[2 * 12 + 5];
        EXPECT_FLOAT_EQ(quad->m_corners[0].u, 5.0f / 12.0f);
        EXPECT_FLOAT_EQ(quad->m_corners[3].u, 6.0f / 12.0f);
        EXPECT_FLOAT_EQ(quad->m_corners[0].v, 2.0f / 6.0f);
        EXPECT_FLOAT_EQ(quad->m_corners[3].v, 3.0f / 6.0f);
        for (int n = 0; n < 10; ++n) {
            const CParticle* segment = burst->m_ringParticles[n];
            EXPECT_EQ(segment->m_renderFlags, 513);
            EXPECT_EQ(segment->m_data[0], 1202);
            EXPECT_EQ(segment->m_data[2], n);
            // Ten segments of 36 degrees close the circle.
            EXPECT_EQ(segment->m_work[1].i, 36);
        }
    });
}

TEST_F(SkySovereignTest, TheSingleExplosionEndsLargeAndInvisibleAtItsLastTick) {
    RunInGame([&](CGameMode& mode) {
        CSkySovereignEffect* burst = LaunchBurst(mode, 1202);
        ASSERT_NE(burst, nullptr);
        // Alpha climbs by 17 a step to 255 at t = 15 and then falls by 17 a step: age 15 is t =
        // 16, and (30 - 16) * 17 = 238.
        const std::pair<int, int> alphas[] = {{0, 17}, {14, 255}, {15, 238}, {28, 17}, {29, 0}};
        for (const auto& [age, alpha] : alphas) {
            StepTo(*burst, age);
            EXPECT_EQ(burst->m_sphereParticles[0]->m_alpha, alpha) << "age " << age;
            EXPECT_EQ(burst->m_ringParticles[9]->m_alpha, alpha) << "age " << age;
        }
        // Age 29, t = 30: T = 465.
        EXPECT_NEAR(RingOuter(*burst), 52.5 - 465 * 1.75 / 60, 1e-3);
        EXPECT_NEAR(RingInner(*burst), 52.5 - 465 * 1.75 / 60 - 12, 1e-3);
        // The same sum with 1.15 in place of 1.75: 34.5 - 465 * 1.15 / 60 = 25.5875.
        EXPECT_NEAR(SphereScale(*burst), 25.5875, 1e-3);
        // The ring lies flat: its local y turns into the ground's z.
        EXPECT_NEAR(burst->m_ringParticles[0]->m_transform.m[1][2], 1.0, 1e-6);
    });
}

TEST_F(SkySovereignTest, TheImplosionShrinksToNothingAtAgeThirtyAndGrowsAgain) {
    // With t = |age - 30| and a divisor of 120, age 59 gives t = 29 and T = 435. The sphere is
    // then 29 * 1.15 = 33.35 less its T term, and the alpha (30 - 29) * 17 = 17.
    const struct {
        int age;
        double scale;
        double outer;
        int alpha;
    } cases[] = {
        {0, 30.04375, 52.5 - 465 * 1.75 / 120, 0}, // the largest sphere
        {15, 17.25 - 120 * 1.15 / 120, 26.25 - 120 * 1.75 / 120, 255},
        {30, 0.0, 0.0, 0},
        {45, 17.25 - 120 * 1.15 / 120, 26.25 - 120 * 1.75 / 120, 255},
        {59, 33.35 - 435 * 1.15 / 120, 50.75 - 435 * 1.75 / 120, 17},
    };
    RunInGame([&](CGameMode& mode) {
        CSkySovereignEffect* burst = LaunchBurst(mode, 1203);
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->m_duration, 60);
        for (const auto& c : cases) {
            StepTo(*burst, c.age);
            EXPECT_NEAR(SphereScale(*burst), c.scale, 1e-3) << "age " << c.age;
            EXPECT_NEAR(RingOuter(*burst), c.outer, 1e-3) << "age " << c.age;
            EXPECT_EQ(burst->m_sphereParticles[0]->m_alpha, c.alpha) << "age " << c.age;
        }
    });
}

TEST_F(SkySovereignTest, TheImplosionSpinsBackwardsAndTheExplosionForwards) {
    RunInGame([&](CGameMode& mode) {
        CSkySovereignEffect* implosion = LaunchBurst(mode, 1203);
        CSkySovereignEffect* explosion = LaunchBurst(mode, 1202);
        ASSERT_NE(implosion, nullptr);
        ASSERT_NE(explosion, nullptr);
        const struct {
            CSkySovereignEffect* burst;
            int age;
            double spin; // 3 t degrees
        } cases[] = {
            {implosion, 0, 90.0},  {implosion, 1, 87.0}, {implosion, 29, 3.0}, {implosion, 31, 3.0},
            {implosion, 40, 30.0}, {explosion, 0, 3.0},  {explosion, 1, 6.0},  {explosion, 29, 90.0},
        };
        for (const auto& c : cases) {
            StepTo(*c.burst, c.age);
            EXPECT_NEAR(SphereSpin(*c.burst), c.spin, 1e-3) << c.burst->m_type << " age " << c.age;
        }
    });
}

TEST_F(SkySovereignTest, AtItsTurningPointTheImplosionDrawsOnlyTheSphere) {
    RunInGame([&](CGameMode& mode) {
        CSkySovereignEffect* burst = LaunchBurst(mode, 1203);
        ASSERT_NE(burst, nullptr);
        StepTo(*burst, 29);
        g_renderer->ClearLists();
        burst->Render();
        // 72 sphere quads and 10 ring segments.
        EXPECT_EQ(Queued().size(), 82u);
        StepTo(*burst, 30);
        g_renderer->ClearLists();
        burst->Render();
        EXPECT_EQ(Queued().size(), 72u) << "a ring of radius 0 has all its corners at 0";
    });
}

TEST_F(SkySovereignTest, TheImplosionSoundsOnItsSecondAndThirtySecondTicksAndTheExplosionNever) {
    const struct {
        int type;
        std::vector<std::pair<int, std::string>> sounds; // tick, wave
    } cases[] = {
        {1203, {{1, "effect\\wizard_fire_pillar_a.wav"}, {31, "effect\\wizard_fire_pillar_b.wav"}}},
        {1202, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<int, std::string>> heard;
        // Declared outside the game lambda because the wave sink reads it to stamp each sound with
        // the tick under way.
        int tick = 0;
        fx::SetWaveSink([&](const char* wave, float, float, float) { heard.emplace_back(tick, wave); });
        RunInGame([&](CGameMode& mode) {
            CEffectMgr& manager = *CEffectMgr::GetInstance();
            ASSERT_NE(LaunchBurst(mode, c.type), nullptr);
            // Two ticks more than the 60 that 1203 lasts, so that both types are over by the check
            // below.
            for (tick = 0; tick < 62; ++tick) {
                manager.ProcessEffects();
            }
            EXPECT_EQ(manager.FindEffect(0, c.type), nullptr) << "ended";
        });
        // The sink refers to locals of this loop pass, so it must be taken out before they go.
        fx::SetWaveSink({});
        EXPECT_EQ(heard, c.sounds) << c.type;
    }
}

} // namespace
} // namespace fxtest
