// The sphere winds: their strands' dress by type, the band geometry and the shared edges,
// quad 0 never drawn, the growing twin's late start, fade, widening and tilt, its sound and
// lifetime, and both run for their whole life.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "direct_effect_runner.h"
#include "direct_life_check.h"
#include "effects/particle_effect_fixture.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/sphere_wind_effect.h"
#include "effects/skill/effect_env.h"
#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

constexpr double kRadPerDeg = 3.141592653589793 / 180.0;
constexpr int kOwner = 500;

class SphereWindTest : public ParticleEffectTest {
protected:
    void SetUp() override {
        ParticleEffectTest::SetUp();
        WriteTexture("effect\\blue_ivy.bmp", 4, 4, 0xFFFFFFFF);
        WriteTexture("effect\\fire_ivy.bmp", 4, 4, 0xFFFFFFFF);
    }
    void TearDown() override {
        // Some tests install a sink that writes to a local vector by reference, so it must not
        // stay installed for the next test.
        fx::SetWaveSink({});
        ParticleEffectTest::TearDown();
    }
    static C3dVector PlayerPos(CGameMode& mode) { return mode.GetWorld()->player->m_pos; }
};

// One case per wind: second picks the class, type is the launch argument, and baseType is the
// m_type the object has before it is launched.
struct DressCase {
    bool second;
    int type;
    const char* texture; // null: untextured
    int red, green, blue;
    int baseType;
};

// For the first class the type picks texture and colour: 346 and 394 have a dress each, while 408
// and -1 leave the strands white and untextured. The second class shows the same dress whichever
// of the two types is passed.
TEST_F(SphereWindTest, StrandsAreDressedByClassAndType) {
    const DressCase cases[] = {
        {false, 346, "effect\\blue_ivy.bmp", 100, 100, 255, -1},
        {false, 394, "effect\\fire_ivy.bmp", 255, 100, 100, -1},
        {false, 408, nullptr, 255, 255, 255, -1},
        {false, -1, nullptr, 255, 255, 255, -1},
        {true, 408, "effect\\fire_ivy.bmp", 255, 89, 182, 408},
        {true, 346, "effect\\fire_ivy.bmp", 255, 89, 182, 408},
    };
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        for (const DressCase& c : cases) {
            CSphereWindEffect first;
            CSphereWind2Effect second;
            // The cast makes the shared base the type of the conditional, so it yields a reference
            // to one of the two objects.
            CSphereWindBody& wind = c.second ? static_cast<CSphereWindBody&>(second) : first;
            EXPECT_EQ(wind.m_type, c.baseType);
            LaunchDirect(wind, 0, 0, PlayerPos(mode), c.type);
            ASSERT_EQ(wind.m_particles.size(), 420u) << c.type;
            for (const CParticle* p : wind.m_particles) {
                if (c.texture == nullptr) {
                    EXPECT_EQ(p->m_texture, nullptr) << c.type;
                } else {
                    ASSERT_NE(p->m_texture, nullptr) << c.type;
                    EXPECT_STREQ(p->m_texture->GetName(), c.texture);
                }
                EXPECT_EQ(p->m_red, c.red);
                EXPECT_EQ(p->m_green, c.green);
                EXPECT_EQ(p->m_blue, c.blue);
            }
            // The winds are not run to their end here, so their particles are given back by hand
            // before the objects go out of scope.
            wind.ReleaseParticles();
        }
    });
}

TEST_F(SphereWindTest, StrandQuadsFollowTheTiltedCircleAndQuadZeroIsNeverDrawn) {
    // Strand 0: width draw 5, rotation 10, spacing 180 + 20, turn 3 + 1; strand 1 likewise
    // with tilt 45.
    ScriptRandom({5, 10, 20, 1, 0, 0, 0, 0});
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        CSphereWindEffect wind;
        LaunchDirect(wind, 0, 0, PlayerPos(mode), 346);
        ASSERT_EQ(wind.m_particles.size(), 420u);
        const CParticle* q0 = wind.m_particles[0];
        EXPECT_FLOAT_EQ(q0->m_work[CSphereWindBody::kWidth].f, 5.0f);
        EXPECT_EQ(q0->m_rotation, 10.0f);
        EXPECT_EQ(q0->m_work[CSphereWindBody::kSpacing].i, 200);
        EXPECT_EQ(q0->m_work[CSphereWindBody::kTurn].i, 4);
        EXPECT_EQ(q0->m_size, 14.0f);
        EXPECT_EQ(q0->m_alpha, 100);
        EXPECT_EQ(wind.m_particles[21]->m_work[CSphereWindBody::kTilt].i, 45);
        EXPECT_EQ(wind.m_particles[84]->m_work[CSphereWindBody::kTilt].i, 9) << "second base";

        // One step turns strand 0 from rotation 10 by its turn of 4 to 14. The spacing of 200 over
        // 20 quads gives the 10 degrees from one quad to the next.
        wind.Process();
        // Strand 0 (tilt 0): rotation 14, quad j at azimuth 10 j + 14, radius 14, 14 below.
        for (int j = 0; j < 21; ++j) {
            const CParticle* p = wind.m_particles[static_cast<std::size_t>(j)];
            const double b = (10.0 * j + 14.0) * kRadPerDeg;
            EXPECT_NEAR(p->m_corners[1].x, 14.0 * std::cos(b), 1e-3) << j;
            EXPECT_NEAR(p->m_corners[1].y, -14.0 - 5.0, 1e-3) << j;
            EXPECT_NEAR(p->m_corners[1].z, 14.0 * std::sin(b), 1e-3) << j;
            EXPECT_NEAR(p->m_corners[3].y, -14.0 + 5.0, 1e-3) << j;
            // Corners 0 and 2 of a quad are corners 1 and 3 of the quad before it. They are
            // compared exactly, because a shared edge must leave no gap, whereas computed places
            // get a tolerance. Quad 0 has no quad before it.
            if (j > 0) {
                const CParticle* prev = wind.m_particles[static_cast<std::size_t>(j - 1)];
                EXPECT_EQ(p->m_corners[0].x, prev->m_corners[1].x) << j;
                EXPECT_EQ(p->m_corners[2].z, prev->m_corners[3].z) << j;
            }
        }
        // Strand 1 (tilt 45): the band's width lies across the tilted circle.
        const CParticle* s1 = wind.m_particles[21 + 3];
        const double b1 = 3.0 * kRadPerDeg * 9.0 + 3.0 * kRadPerDeg; // spacing 180: 9 a quad, rotation 0 + 3
        // Strand 1's width draw of 0 gives 4. For quad 3 the azimuth is 3 * 9 + 3 = 30 degrees, so
        // x is 14 * 0.866 * 0.707 + 4 * 0.707, about 11.40, and y is about 8.57 - 14 - 2.83 =
        // -8.26.
        const double w = 4.0;
        const double s45 = std::sin(45.0 * kRadPerDeg);
        EXPECT_NEAR(s1->m_corners[1].x, 14.0 * std::cos(b1) * s45 + w * s45, 1e-3);
        EXPECT_NEAR(s1->m_corners[1].y, 14.0 * std::cos(b1) * s45 - 14.0 - w * s45, 1e-3);

        g_renderer->ClearLists();
        wind.Render();
        EXPECT_EQ(Queued().size(), 400u) << "20 strands of 20 quads; quad 0 opens each strand";
        wind.ReleaseParticles();
    });
}

TEST_F(SphereWindTest, TheSecondWindStartsLateFadesInAndOutWidensAndTurnsItsTilt) {
    ScriptRandom({0, 0, 0, 0, 0}); // strand 0 starts at age 0
    AllowUnscriptedDraws();
    std::vector<std::string> waves;
    fx::SetWaveSink([&](const char* name, float, float, float) { waves.emplace_back(name); });
    RunInGame([&](CGameMode& mode) {
        CSphereWind2Effect wind;
        LaunchDirect(wind, 0, 0, PlayerPos(mode), 408);
        EXPECT_EQ(waves, std::vector<std::string>{"effect\\EF_Blessing.wav"});
        EXPECT_EQ(wind.m_duration, 200);
        CParticle* p = wind.m_particles[0];
        // Strand 1 starts at age -4 (unscripted draws count up from 0): it is neither stepped
        // nor drawn until its age passes 0.
        CParticle* late = wind.m_particles[21];
        EXPECT_EQ(late->m_age, -4);
        // A step at age 0 or below changes nothing but the age. Strand 1 goes from -4 to 1 in
        // these five ticks, so size and alpha still hold their start values, and the sixth step is
        // the first to change them.
        for (int tick = 0; tick < 5; ++tick) {
            wind.Process();
            EXPECT_EQ(late->m_size, 5.0f) << tick;
            EXPECT_EQ(late->m_alpha, 0) << tick;
        }
        g_renderer->ClearLists();
        wind.Render();
        // After five ticks only ages above 0 are drawn: strand 0 and five strands that started at
        // -4, each with 20 quads, 120 in all.
        EXPECT_EQ(Queued().size(), 6u * 20u) << "the strands that start at age 0 and -4";
        wind.Process();
        EXPECT_EQ(late->m_alpha, 2);
        // Tick -> alpha: nothing at age 0, + 2 to age 25, held, - 2 after age 70 down to 0.
        const struct {
            int tick;
            int alpha;
        } ramp[] = {{6, 10}, {26, 50}, {27, 50}, {71, 50}, {72, 48}, {96, 0}, {120, 0}};
        // Six steps have been run by now, five in the loop and one after Render; the counter must
        // agree with them.
        int tick = 6;
        for (const auto& step : ramp) {
            while (tick < step.tick) {
                wind.Process();
                ++tick;
            }
            EXPECT_EQ(p->m_alpha, step.alpha) << "tick " << tick;
            // Strand 0 idles in the first tick, so at tick n it has had n - 1 changes: at tick 26
            // its alpha is 25 * 2 = 50, its size 5 * 1.01^25 and its tilt 25. The tolerance grows
            // with the size, because rounding builds up over the steps.
            EXPECT_NEAR(p->m_size, 5.0 * std::pow(1.01, tick - 1), 1e-3 * p->m_size) << tick;
            EXPECT_EQ(p->m_work[CSphereWindBody::kTilt].i, tick - 1) << tick;
        }
        p->m_work[CSphereWindBody::kTilt].i = 359;
        wind.Process();
        EXPECT_EQ(p->m_work[CSphereWindBody::kTilt].i, 0) << "359 wraps to 0";

        wind.ReleaseParticles();
    });
}

TEST_F(SphereWindTest, TheFirstWindLastsWhileItsOwnerLives) {
    AllowUnscriptedDraws();
    std::vector<std::string> waves;
    fx::SetWaveSink([&](const char* name, float, float, float) { waves.emplace_back(name); });
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = PlayerPos(mode);
        AddActor(mode, kOwner, at.x + 1.0f, at.z);
        CSphereWindEffect wind;
        LaunchDirect(wind, kOwner, 0, at, 394);
        const std::vector<CParticle*> particles = wind.m_particles;
        const SDirectLife life = RunDirectLife(
            wind, kOwner, 1000, particles, [](const CParticle& p) { return p.m_work[CSphereWindBody::kQuad].i >= 1; },
            [&](int tick) {
                // The owner's removal is what ends this wind, so the tick count must equal the
                // tick of this call. With 400 quads drawn in each of the 150 ticks, 60000 are
                // expected.
                if (tick == 150) {
                    mode.GetWorld()->RemoveActor(kOwner);
                }
            });
        EXPECT_EQ(life.ticks, 150);
        EXPECT_EQ(life.drawnPrims, 150 * 400);
        EXPECT_TRUE(waves.empty());
    });
}

TEST_F(SphereWindTest, TheSecondWindLastsTwoHundredTicks) {
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = PlayerPos(mode);
        AddActor(mode, kOwner, at.x + 1.0f, at.z);
        CSphereWind2Effect wind;
        LaunchDirect(wind, kOwner, 0, at, 408);
        const std::vector<CParticle*> particles = wind.m_particles;
        // The filter tells which particles count as drawn: not quad 0, and only at an age above 0.
        const SDirectLife life = RunDirectLife(wind, kOwner, 1000, particles, [](const CParticle& p) {
            return p.m_work[CSphereWindBody::kQuad].i >= 1 && p.m_age > 0;
        });
        // The owner stays in the world throughout, so the end comes from the wind's own duration
        // of 200. The start ages are unscripted, so the number drawn is only bounded.
        EXPECT_EQ(life.ticks, 200);
        EXPECT_GT(life.drawnPrims, 0);
        EXPECT_LT(life.drawnPrims, 200 * 400) << "late strands are not drawn at first";
    });
}

} // namespace
} // namespace fxtest
