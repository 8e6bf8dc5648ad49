// The light sphere: its glows and rays, the colours of each type, a ray's shape, the
// timeline to its end, and the launches whose owner is gone or that stay culled.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "actors/player.h"
#include "effects/particle_effect_fixture.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/light_sphere_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

// The rays form two halves of 320, each split into groups of 80. Ray 401 is therefore 320 + 80 +
// 1: second half, group 1, ray 1.
constexpr int kRays = 640;

// Supplies scripted draws for Init and the player's position for launches. Tests of shape and
// colour build the sphere directly and step it by hand; tests of its lifetime go through the
// effect manager.
class LightSphereTest : public ParticleEffectTest {
protected:
    // Four draws per ray (elevation, azimuth, swell, colour); `colour(r)` is ray r's last.
    template <class F> static std::vector<int> RayDraws(F colour) {
        std::vector<int> draws;
        for (int r = 0; r < kRays; ++r) {
            // The multipliers 1, 2 and 3 give most rays three different angles, so a swapped draw
            // shows up. Ray 30 gets 30, 60 and 90; ray 401 wraps to 41, 82 and 123.
            draws.insert(draws.end(), {r % 360, (2 * r) % 360, (3 * r) % 360, colour(r)});
        }
        return draws;
    }
    // Returns a copy, so a caller may shift it, as the culling test does, without moving the
    // player.
    static C3dVector PlayerPos(CGameMode& mode) { return mode.GetWorld()->player->m_pos; }
};

using Rgb = std::array<int, 3>;

Rgb ColourOf(const CParticle* p) { return Rgb{p->m_red, p->m_green, p->m_blue}; }

TEST_F(LightSphereTest, FourGlowsAndSixHundredFortyRaysInTwoCrossedHalves) {
    ScriptRandom(RayDraws([](int) { return 0; }));
    CLightSphereEffect effect;
    EXPECT_EQ(effect.m_type, -1);
    // The type is set before Init because Init picks the colours by it; a new sphere starts with
    // -1.
    effect.m_type = 1197;
    effect.Init();
    ASSERT_EQ(effect.m_centres.size(), 4u);
    ASSERT_EQ(effect.m_rays.size(), static_cast<std::size_t>(kRays));
    const CParticle* glow = effect.m_centres[2];
    EXPECT_EQ(glow->m_texture, g_TexMgr.GetTexture("effect\\thunder_center.bmp", 0));
    EXPECT_EQ(glow->m_data[2], 2);
    EXPECT_FLOAT_EQ(glow->m_size, 3.5f);
    EXPECT_EQ(glow->m_alpha, 1);
    EXPECT_EQ(glow->m_renderFlags, 5);
    const CParticle* ray = effect.m_rays[401];
    EXPECT_EQ(ray->m_texture, g_TexMgr.GetTexture("effect\\white02.bmp", 0));
    EXPECT_EQ(ray->m_alpha, 40);
    EXPECT_FLOAT_EQ(ray->m_size, 1.0f);
    EXPECT_EQ(ray->m_data[2], 1) << "401 is ray 1 of group 1 of the second half";
    EXPECT_EQ(ray->m_data[3], 1);
    EXPECT_EQ(ray->m_work[1].i, 401 % 360);
    EXPECT_FLOAT_EQ(ray->m_work[2].f, static_cast<float>(802 % 360));
    EXPECT_EQ(ray->m_work[3].i, 1203 % 360);
    EXPECT_FLOAT_EQ(ray->m_work[4].f, 1.0f);
    // Ray 319 is the last of the first half and holds 0, where ray 401 holds 1. This value tells
    // the two crossed halves apart.
    EXPECT_FLOAT_EQ(effect.m_rays[319]->m_work[4].f, 0.0f);
    // The sphere is a local object, so its particles are handed back by hand; both lists are empty
    // afterwards.
    effect.ReleaseParticles();
    EXPECT_TRUE(effect.m_centres.empty() && effect.m_rays.empty());
}

// Every third ray draws 7 and the others 4, so both parities occur in one sphere. For type 1197,
// ray 0 gets {255, 74, 78} and ray 1 gets {255, 124, 128}. The glows of type 1200 are white
// although its rays are blue.
TEST_F(LightSphereTest, EachTypeTakesItsColoursAndARayOneOfTwoByParity) {
    const struct {
        int type;
        Rgb centre;
        Rgb odd;
        Rgb even;
    } cases[] = {
        {1197, {255, 124, 128}, {255, 74, 78}, {255, 124, 128}},
        {1198, {255, 255, 55}, {255, 255, 55}, {255, 255, 155}},
        {1199, {59, 204, 255}, {109, 154, 255}, {59, 204, 255}},
        {1200, {255, 255, 255}, {55, 55, 255}, {105, 105, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The draws are scripted anew for each case, since one Init uses up four per ray.
        ScriptRandom(RayDraws([](int r) { return r % 3 == 0 ? 7 : 4; }));
        CLightSphereEffect effect;
        effect.m_type = c.type;
        effect.Init();
        for (const CParticle* glow : effect.m_centres) {
            EXPECT_EQ(ColourOf(glow), c.centre);
        }
        for (int r = 0; r < kRays; ++r) {
            EXPECT_EQ(ColourOf(effect.m_rays[r]), r % 3 == 0 ? c.odd : c.even) << r;
        }
        effect.ReleaseParticles();
    }
}

TEST_F(LightSphereTest, ARayReachesFromTheCentreToTheSwellingSphere) {
    ScriptRandom(RayDraws([](int) { return 0; }));
    CLightSphereEffect effect;
    effect.m_type = 1198;
    effect.Init();
    // Ray 30: elevation 30, azimuth 60, swell 90 -> 92 with an odd draw.
    std::vector<int> tick(kRays, 0);
    // Process takes one draw per ray. Only ray 30 gets an odd one, so it alone swells by two.
    tick[30] = 1;
    ScriptRandom(tick);
    effect.Process();
    const CParticle* ray = effect.m_rays[30];
    EXPECT_EQ(ray->m_work[3].i, 92);
    EXPECT_FLOAT_EQ(ray->m_size, 1.02f);
    // The reach is the ray's size times one plus the sine of its swell angle: 1.02 x (1 + sin 92),
    // about 2.04. It swings between zero and twice the size as the angle turns.
    const float reach = 1.02f * (1.0f + SinDeg(92));
    EXPECT_FLOAT_EQ(ray->m_corners[0].x, CosDeg(60) * CosDeg(30) * reach);
    EXPECT_FLOAT_EQ(ray->m_corners[1].y, SinDeg(30) * reach - 10.0f);
    EXPECT_FLOAT_EQ(ray->m_corners[1].z, SinDeg(60) * CosDeg(30) * reach);
    // Corners 2 and 3 are the ray's end at the centre, one unit apart. The first half spreads them
    // along x and the second half along z, so the two halves cross at right angles.
    EXPECT_EQ(ray->m_corners[2].x, -0.5f);
    EXPECT_EQ(ray->m_corners[3].y, -10.0f);
    // Ray 330 is ray 10 of the second half.
    const CParticle* crossed = effect.m_rays[330];
    EXPECT_EQ(crossed->m_corners[2].x, 0.0f);
    EXPECT_EQ(crossed->m_corners[2].z, -0.5f);
    EXPECT_EQ(crossed->m_corners[3].z, 0.5f);
    EXPECT_EQ(effect.m_rays[31]->m_work[3].i, 94) << "an even draw adds one";
    const CParticle* glow = effect.m_centres[0];
    EXPECT_EQ(glow->m_alpha, 2);
    EXPECT_FLOAT_EQ(glow->m_work[1].f, 2.0f);
    // The glow pulses by at most five percent of its size. After one tick the angle is 2 degrees,
    // which gives about 3.506.
    const float s = 3.5f + SinDeg(2) * 3.5f * 0.05f;
    EXPECT_FLOAT_EQ(glow->m_transform.m[0][0], s);
    EXPECT_FLOAT_EQ(glow->m_transform.m[3][1], -10.0f) << "ten units above";
    // Rays carry their position in their corners, including the ten-unit lift, while glows carry
    // it in the matrix.
    EXPECT_EQ(ray->m_transform.m[3][1], 0.0f) << "a ray's matrix stays the identity";
    effect.ReleaseParticles();
}

// A glow starts at alpha 1 and gains one a tick up to 255. It holds until tick 300 and then loses
// one a tick: 54 after 501 ticks, 1 after 554 and 0 after 555, which ends the sphere.
TEST_F(LightSphereTest, TheGlowsPeakAtAge253AndEverythingHasFadedAfter555Ticks) {
    AllowUnscriptedDraws();
    CLightSphereEffect effect;
    effect.m_type = 1199;
    effect.Init();
    const CParticle* glow = effect.m_centres[0];
    const CParticle* ray = effect.m_rays[100];
    for (int tick = 0; tick < 253; ++tick) {
        effect.Process();
    }
    EXPECT_EQ(glow->m_alpha, 254);
    effect.Process();
    EXPECT_EQ(glow->m_alpha, 255);
    for (int tick = 254; tick < 501; ++tick) {
        effect.Process();
    }
    EXPECT_EQ(glow->m_alpha, 255 - 201);
    EXPECT_EQ(ray->m_alpha, 40) << "the rays hold until age 500";
    EXPECT_GT(ray->m_size, 10.0f);
    EXPECT_LT(ray->m_size, 10.2f) << "the growth stops just past 10";
    effect.Process();
    EXPECT_EQ(ray->m_alpha, 39);
    for (int tick = 502; tick < 554; ++tick) {
        effect.Process();
    }
    // The rays lose one a tick from 40 and so are gone before the glows. Their alpha then stays at
    // 0 and does not wrap, and the glows decide when the sphere ends.
    EXPECT_EQ(ray->m_alpha, 0);
    EXPECT_EQ(glow->m_alpha, 1);
    EXPECT_TRUE(effect.IsAlive());
    effect.Process();
    EXPECT_FALSE(effect.IsAlive());
    effect.ReleaseParticles();
}

TEST_F(LightSphereTest, WithoutAnyParticleTheSphereEndsOnItsFirstTick) {
    RunInGame([&](CGameMode& mode) {
        // The particle pool goes away before the launch, so the sphere object exists but is
        // already dead. The next ProcessEffects takes it out of the manager.
        CEffectMemoryMgr::DestroyInstance(); // no particle to be had
        CEffect* sphere = Launch<CLightSphereEffect>(0, 1197, PlayerPos(mode));
        ASSERT_NE(sphere, nullptr);
        EXPECT_FALSE(sphere->IsAlive());
        CEffectMgr::GetInstance()->ProcessEffects();
        EXPECT_EQ(CEffectMgr::GetInstance()->FindEffect(0, 1197), nullptr);
    });
}

TEST_F(LightSphereTest, AnOwnerGoneAtLaunchDoesNotStopTheSphere) {
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        // No actor has the id 8123. The sphere keeps its launch position and runs its full
        // timeline.
        auto* sphere = Launch<CLightSphereEffect>(8123, 1198, PlayerPos(mode));
        ASSERT_NE(sphere, nullptr);
        for (int tick = 0; tick < 300; ++tick) {
            CEffectMgr::GetInstance()->ProcessEffects();
        }
        ASSERT_EQ(CEffectMgr::GetInstance()->FindEffect(8123, 1198), sphere);
        EXPECT_EQ(sphere->m_frame, 300);
        // This brings the total to 556 ticks, one more than the 555 a sphere needs to fade. From
        // here the test asks the manager by owner and type, because the sphere pointer may no
        // longer be valid.
        for (int tick = 300; tick < 556; ++tick) {
            CEffectMgr::GetInstance()->ProcessEffects();
        }
        EXPECT_EQ(CEffectMgr::GetInstance()->FindEffect(8123, 1198), nullptr) << "ended once all had faded";
    });
}

TEST_F(LightSphereTest, ASphereCulledForGoodKeepsItsAlphasAndNeverEnds) {
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        C3dVector far = PlayerPos(mode);
        far.x += 200.0f;
        auto* sphere = Launch<CLightSphereEffect>(0, 1199, far);
        ASSERT_NE(sphere, nullptr);
        // 1000 ticks are well beyond the 555 of a visible sphere, so its survival shows that
        // culling stops the clock.
        for (int tick = 0; tick < 1000; ++tick) {
            CEffectMgr::GetInstance()->ProcessEffects();
        }
        ASSERT_EQ(CEffectMgr::GetInstance()->FindEffect(0, 1199), sphere);
        EXPECT_EQ(sphere->m_culled, 1);
        // The frame count and the alphas still have their starting values: a culled sphere is not
        // stepped at all, so it cannot reach its end.
        EXPECT_EQ(sphere->m_frame, 0);
        EXPECT_EQ(sphere->m_centres[0]->m_alpha, 1);
        EXPECT_EQ(sphere->m_rays[0]->m_alpha, 40);
        Frame(mode, 1);
        for (const DrawnPrim& prim : m_drawn) {
            EXPECT_NE(prim.at, sphere->m_rays[0]->m_prim.quad) << "a culled sphere is not drawn";
        }
    });
}

} // namespace
} // namespace fxtest
