// The star field: a star's respawn and first step (its height is the offset's alone), the
// angle walks, the brightness over a star's life, the six-picture cycle, and the field run
// for its whole life.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "direct_effect_runner.h"
#include "direct_life_check.h"
#include "effects/particle_effect_fixture.h"
#include "effects/particles/star_effect.h"
#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

constexpr double kRadPerDeg = 3.141592653589793 / 180.0;
// The id under which the last test adds an actor, launches the field and later removes that actor;
// the other tests launch with owner 0.
constexpr int kOwner = 500;

// The first star's respawn: walks x 10 -> 20, z 30 -> 5; life 300; base size 25; phase 90;
// offset (+35, 83, -125).
const std::vector<int> kFirstStar = {10, 20, 30, 5, 0, 5, 90, 10, 1, 3, 100, 2};

class StarEffectTest : public ParticleEffectTest {
protected:
    // The pictures must exist before a star takes one, so they are written here, right after the
    // base set-up. The number is padded to two digits, star01 to star06, which is how the tests
    // spell the names.
    void SetUp() override {
        ParticleEffectTest::SetUp();
        for (int picture = 1; picture <= 6; ++picture) {
            char name[32];
            std::snprintf(name, sizeof(name), "effect\\star%02d.bmp", picture);
            WriteTexture(name, 4, 4, 0xFFFFFFFF);
        }
    }
    static C3dVector PlayerPos(CGameMode& mode) { return mode.GetWorld()->player->m_pos; }
    // A star without a picture gives an empty name, so a comparison fails with a readable message
    // instead of reading through null.
    static std::string TextureOf(const CParticle& p) { return p.m_texture != nullptr ? p.m_texture->GetName() : ""; }
};

TEST_F(StarEffectTest, AStarRespawnsAroundTheOwnerAtTheOffsetsHeight) {
    // The script covers the first star alone and the rest draw freely, so exact random values are
    // asked of m_particles[0] only.
    ScriptRandom(kFirstStar);
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        CStarEffect stars;
        EXPECT_EQ(stars.m_type, 945);
        const C3dVector at = PlayerPos(mode);
        LaunchDirect(stars, 0, 0, at, 945);
        ASSERT_EQ(stars.m_particles.size(), 260u);
        const CParticle* p = stars.m_particles[0];
        EXPECT_EQ(p->m_renderFlags, 5);
        EXPECT_EQ(p->m_alpha, 0);
        EXPECT_EQ(p->m_work[CStarEffect::kLife].i, 300);
        EXPECT_EQ(p->m_work[CStarEffect::kBaseSize].f, 25.0f);
        EXPECT_EQ(TextureOf(*p), "effect\\star01.bmp");
        EXPECT_EQ(p->m_offset.x, 35.0f);
        EXPECT_EQ(p->m_offset.y, 83.0f);
        EXPECT_EQ(p->m_offset.z, -125.0f);
        // Stars are numbered in groups of four: 259 = 64 * 4 + 3.
        EXPECT_EQ(stars.m_particles[259]->m_data[2], 64) << "group";
        EXPECT_EQ(stars.m_particles[259]->m_data[1], 3) << "index";

        // The effect is lifted by 50 before the step. The star's x and z still add the offset to
        // the effect's place, but its height stays at 83 and does not become at.y + 133.
        stars.m_pos.y = at.y + 50.0f;
        stars.Process();
        EXPECT_EQ(p->m_work[CStarEffect::kAngleX].i, 11);
        EXPECT_EQ(p->m_work[CStarEffect::kAngleZ].i, 29);
        EXPECT_NEAR(p->m_pos.x, at.x + 35.0 + std::sin(11 * kRadPerDeg) * 0.05, 1e-3);
        EXPECT_EQ(p->m_pos.y, 83.0f) << "not relative to the effect";
        EXPECT_NEAR(p->m_pos.z, at.z - 125.0 + std::sin(29 * kRadPerDeg) * 0.05, 1e-3);
        // The phase steps from 90 to 91 before it is used, so the size is about 25 * 1.04999 =
        // 26.25.
        const double size = 25.0 * (1.0 + 0.05 * std::sin(91 * kRadPerDeg));
        EXPECT_NEAR(p->m_size, size, 1e-4);
        EXPECT_NEAR(p->m_transform.m[0][0], size, 1e-4);
        EXPECT_EQ(p->m_alpha, 3);
        EXPECT_EQ(p->m_age, 1);
        // Emptied first, so that the 260 counted below come from this Render alone, one per star.
        g_renderer->ClearLists();
        stars.Render();
        EXPECT_EQ(Queued().size(), 260u);
        stars.ReleaseParticles();
    });
}

TEST_F(StarEffectTest, AngleWalksStepTowardsTheirTargetAndDrawANewOneOncePast) {
    struct Case {
        int angle, target;
        int wantAngle, wantTarget;
    };
    // Scripted draws: 5 (for 19 below 20), 8 (for 6 at 6).
    const Case cases[] = {
        {10, 20, 11, 20}, {300, 359, 301, 359}, {20, 20, 19, 359 - 5 % 19}, {7, 6, 6, 359 - 8 % 6},
        {0, 0, 0, 359},   {1, 0, 0, 359},       {359, 0, 358, 0},
    };
    // A draw is taken only when a walk reaches or falls below its target above zero, and the
    // remainder is by the new angle: 20 steps to 19 and gets 359 - 5 % 19 = 354, 7 steps to 6 and
    // gets 359 - 8 % 6 = 357. At angle 0 that remainder would divide by zero, so the target
    // becomes 359 without a draw.
    ScriptRandom({5, 8});
    RunInGame([&](CGameMode&) {
        for (const Case& c : cases) {
            int angle = c.angle;
            int target = c.target;
            StepStarWalk(angle, target);
            EXPECT_EQ(angle, c.wantAngle) << c.angle << " -> " << c.target;
            EXPECT_EQ(target, c.wantTarget) << c.angle << " -> " << c.target;
        }
    });
    EXPECT_EQ(RandomLeft(), 0u);
}

TEST_F(StarEffectTest, AStarBrightensHoldsDimsAndRespawns) {
    ScriptRandom(kFirstStar);
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        CStarEffect stars;
        LaunchDirect(stars, 0, 0, PlayerPos(mode), 945);
        const CParticle* p = stars.m_particles[0];
        // Tick -> alpha: + 3 to 240 by age 80, held to the life (300), then - 1 a tick for 239
        // ticks; at 1 it starts again at 0.
        const struct {
            int tick;
            int alpha;
            int age;
        } life[] = {{1, 3, 1},       {80, 240, 80}, {81, 240, 81}, {301, 240, 301},
                    {302, 239, 302}, {539, 2, 539}, {540, 0, 1},   {541, 3, 2}};
        // The count runs on through the table, so its rows must stay in rising order of ticks.
        int tick = 0;
        for (const auto& step : life) {
            while (tick < step.tick) {
                stars.Process();
                ++tick;
            }
            EXPECT_EQ(p->m_alpha, step.alpha) << "tick " << tick;
            EXPECT_EQ(p->m_age, step.age) << "tick " << tick;
        }
        EXPECT_EQ(TextureOf(*p), "effect\\star01.bmp") << "the picture starts over";
        // The second life uses unscripted draws, so its height cannot be named, only that the
        // respawn left one set.
        EXPECT_NE(p->m_offset.y, 0.0f);
        stars.ReleaseParticles();
    });
}

TEST_F(StarEffectTest, TheSixPicturesCycleEveryEightyFourTicks) {
    ScriptRandom(kFirstStar);
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        CStarEffect stars;
        LaunchDirect(stars, 0, 0, PlayerPos(mode), 945);
        const CParticle* p = stars.m_particles[0];
        // Entry a holds the picture after the step that began at age a. The picture moves on at
        // ages 0, 14, 28 and so on, so star02 already shows at entry 0 and star01 returns at 70.
        std::vector<std::string> names; // after the step of age a
        for (int age = 0; age < 200; ++age) {
            stars.Process();
            names.push_back(TextureOf(*p));
        }
        const struct {
            int age;
            const char* name;
        } pictures[] = {{0, "effect\\star02.bmp"},  {13, "effect\\star02.bmp"}, {14, "effect\\star03.bmp"},
                        {56, "effect\\star06.bmp"}, {69, "effect\\star06.bmp"}, {70, "effect\\star01.bmp"},
                        {84, "effect\\star02.bmp"}, {168, "effect\\star02.bmp"}};
        for (const auto& c : pictures) {
            EXPECT_EQ(names[static_cast<std::size_t>(c.age)], c.name) << "age " << c.age;
        }
        // Compares entries 0 to 115 with those 84 later (6 pictures * 14 ticks). All 200 steps lie
        // within the first life, so no respawn disturbs the cycle.
        for (std::size_t a = 0; a + 84 < names.size(); ++a) {
            EXPECT_EQ(names[a], names[a + 84]) << a;
        }
        stars.ReleaseParticles();
    });
}

TEST_F(StarEffectTest, TheFieldLastsWhileItsOwnerLives) {
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = PlayerPos(mode);
        AddActor(mode, kOwner, at.x + 1.0f, at.z);
        CStarEffect stars;
        LaunchDirect(stars, kOwner, 0, at, 945);
        const std::vector<CParticle*> particles = stars.m_particles;
        const SDirectLife life = RunDirectLife(
            stars, kOwner, 2000, particles, [](const CParticle&) { return true; },
            [&](int tick) {
                // Late enough for a star with a life of 300 to have respawned at tick 540, so the
                // count below also covers a second life.
                if (tick == 650) {
                    mode.GetWorld()->RemoveActor(kOwner);
                }
            });
        EXPECT_EQ(life.ticks, 650);
        EXPECT_EQ(life.drawnPrims, 650 * 260);
    });
}

} // namespace
} // namespace fxtest
