// The wandering cloud: its placement, its drifting phases, its pulse and its respawn.
#include <gtest/gtest.h>

#include <vector>

#include "effects/effect_fixture.h"
#include "effects/particles/cloud.h"
#include "foundation/trig_tables.h"
#include "graphics/tex_mgr.h"

namespace fxtest {
namespace {

// These tests drive CCloud through Init, Step and Process while a scripted random source hands out
// the draws, so each expected position, size and alpha can be worked out by hand. Respawn supplies
// the first six draws of a spawn, and the placement draws and the two signs are appended after
// them, in the order the cloud consumes them. A script of the wrong length or order would shift
// every later value. The shared cloud is released in TearDown before the base fixture is torn
// down.
class WanderingCloudTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        StartRecording();
    }
    void TearDown() override {
        m_cloud.ReleaseParticles();
        EffectTest::TearDown();
    }
    // Phases x 10 -> 20 and z 30 -> 40 (ten ticks without a draw), pulse 50, texture n.
    static std::vector<int> Respawn(int texture) { return {10, 20, 30, 40, 50, texture - 1}; }

    CCloud m_cloud;
};

TEST_F(WanderingCloudTest, WithItsConstructionValuesTheCloudStaysInvisibleAndNeverRespawns) {
    EXPECT_EQ(m_cloud.m_type, -1);
    EXPECT_EQ(m_cloud.m_red, 255);
    std::vector<int> draws = Respawn(1);
    draws.insert(draws.end(), {1, 1}); // neither axis negated
    ScriptRandom(draws);
    // The height of 9 must not reach the particle: its y is expected to be 0 below, while x starts
    // from this 3.
    m_cloud.m_pos = C3dVector{3.0f, 9.0f, -2.0f};
    m_cloud.Init();
    ASSERT_NE(m_cloud.m_particle, nullptr);
    const CParticle& p = *m_cloud.m_particle;
    EXPECT_EQ(p.m_srcBlend, 5);
    EXPECT_EQ(p.m_destBlend, 6);
    EXPECT_EQ(p.m_texture, g_TexMgr.GetTexture("effect\\cloud1.tga", 0));
    float drift = 0.0f;
    // The phase moves before its sine is taken, so the first tick adds sin 11 and the tenth sin
    // 20. On the tenth tick both phases reach their targets; an eleventh would need new draws.
    for (int tick = 1; tick <= 10; ++tick) {
        m_cloud.Process();
        drift += SinDeg(10 + tick) * 0.05f;
        EXPECT_EQ(p.m_alpha, 0);
        EXPECT_EQ(p.m_size, 0.0f);
    }
    EXPECT_EQ(p.m_age, 10) << "no respawn";
    EXPECT_EQ(m_cloud.m_wanderX, 20);
    EXPECT_EQ(m_cloud.m_pulse, 60);
    EXPECT_NEAR(p.m_offset.x, drift, 1e-5f);
    EXPECT_NEAR(p.m_pos.x, 3.0f + drift, 1e-5f);
    EXPECT_EQ(p.m_pos.y, 0.0f) << "the height is the offset's alone";
    EXPECT_EQ(p.m_transform.m[0][0], 0.0f) << "drawn at size 0";
}

TEST_F(WanderingCloudTest, ThePlacementTakesTheBasesTheRangesAndTwoSigns) {
    const struct {
        int offsetRange;
        int heightRange;
        std::vector<int> placement; // zr, yr, xr (as drawn), then the two signs
        C3dVector offset;
    } cases[] = {
        {0, 0, {0, 0}, {-10.0f, 4.0f, -10.0f}},
        {0, 0, {1, 0}, {10.0f, 4.0f, -10.0f}},
        {5, 3, {2, 1, 4, 1, 0}, {14.0f, 5.0f, -12.0f}},
    };
    // In the third case the draws 2, 1 and 4 give z 10 + 2, y 4 + 1 and x 10 + 4. The sign draw 1
    // keeps x at 14 and the 0 turns z into -12.
    for (const auto& c : cases) {
        CCloud cloud;
        cloud.m_offsetBase = 10.0f;
        cloud.m_heightBase = 4.0f;
        cloud.m_offsetRange = c.offsetRange;
        cloud.m_heightRange = c.heightRange;
        std::vector<int> draws = Respawn(2);
        draws.insert(draws.end(), c.placement.begin(), c.placement.end());
        ScriptRandom(draws);
        cloud.Init();
        ASSERT_NE(cloud.m_particle, nullptr);
        EXPECT_EQ(cloud.m_particle->m_offset.x, c.offset.x);
        EXPECT_EQ(cloud.m_particle->m_offset.y, c.offset.y);
        EXPECT_EQ(cloud.m_particle->m_offset.z, c.offset.z);
        EXPECT_EQ(RandomLeft(), 0u) << "no draw for a range of 0";
        cloud.ReleaseParticles();
    }
}

TEST_F(WanderingCloudTest, APhaseAtItsTargetStepsDownAndDrawsANewTargetUpTo359) {
    ScriptRandom({10, 20, 30, 40, 50, 0, 1, 1});
    m_cloud.Init();
    const struct {
        int phase;
        int target;
        std::vector<int> draws;
        int phaseAfter;
        int targetAfter;
    } cases[] = {
        {359, 359, {357}, 358, 2}, // 359 - 357 % 358
        {359, 359, {0}, 358, 359}, //
        {200, 10, {}, 199, 10},    // a target below the phase: stepping down to meet it
        {0, 0, {}, 0, 359},        // phase 0 draws nothing
        {100, 101, {}, 101, 101},  // climbing
    };
    for (const auto& c : cases) {
        m_cloud.m_wanderX = c.phase;
        m_cloud.m_wanderXTarget = c.target;
        // With z climbing from 0 towards 100 it takes no draw, so the scripted value can go to x
        // alone.
        m_cloud.m_wanderZ = 0;
        m_cloud.m_wanderZTarget = 100;
        ScriptRandom(c.draws);
        m_cloud.Step();
        EXPECT_EQ(m_cloud.m_wanderX, c.phaseAfter) << c.phase << " -> " << c.target;
        EXPECT_EQ(m_cloud.m_wanderXTarget, c.targetAfter) << c.phase << " -> " << c.target;
        EXPECT_EQ(m_cloud.m_wanderZ, 1);
    }
}

TEST_F(WanderingCloudTest, ThePulseWrapsAndSwingsTheSize) {
    ScriptRandom({10, 20, 30, 40, 50, 0, 1, 1});
    m_cloud.Init();
    m_cloud.m_baseSize = 10.0f;
    m_cloud.m_sizeSwing = 0.5f;
    // The size is the base times 1 + swing x sin(pulse), after the pulse has advanced: 10 x 1.5 at
    // 90, 10 x 0.5 at 270 and 10 x 1 once 359 wraps to 0.
    const struct {
        int pulse;
        int after;
        float size;
    } cases[] = {{89, 90, 15.0f}, {269, 270, 5.0f}, {359, 0, 10.0f}};
    for (const auto& c : cases) {
        // A target one above its phase keeps that phase climbing, so no step here asks for a draw.
        m_cloud.m_wanderXTarget = m_cloud.m_wanderX + 1;
        m_cloud.m_wanderZTarget = m_cloud.m_wanderZ + 1;
        m_cloud.m_pulse = c.pulse;
        m_cloud.Step();
        EXPECT_EQ(m_cloud.m_pulse, c.after);
        EXPECT_NEAR(m_cloud.m_particle->m_size, c.size, 1e-5f);
        EXPECT_NEAR(m_cloud.m_particle->m_transform.m[0][0], c.size, 1e-5f) << "no camera: no tilt";
    }
}

TEST_F(WanderingCloudTest, TheCloudRespawnsOnTheTickItsAlphaDropsBelowZero) {
    ScriptRandom({10, 20, 30, 40, 50, 0, 1, 1});
    m_cloud.Init();
    // The steps are fractional but the alpha is an integer: 120 - 50.7 is 69.3, shown as 69.
    m_cloud.m_fadeInEnd = 3;
    m_cloud.m_fadeInStep = 40.0f;
    m_cloud.m_fadeOutStart = 3;
    m_cloud.m_fadeOutStep = 50.7f;
    std::vector<int> alphas;
    for (int tick = 0; tick < 5; ++tick) {
        m_cloud.Process();
        alphas.push_back(m_cloud.m_particle->m_alpha);
    }
    // In for ages 0..2, steady at age 3, out from age 4.
    EXPECT_EQ(alphas, (std::vector<int>{40, 80, 120, 120, 69}));
    EXPECT_EQ(RandomLeft(), 0u);
    // From 69.3 one more step would leave 18.6. Starting at 10 makes the next step negative, which
    // is what triggers the respawn.
    m_cloud.m_fade = 10.0f;
    std::vector<int> draws = Respawn(3);
    draws.insert(draws.end(), {1, 1});
    ScriptRandom(draws);
    m_cloud.Process();
    EXPECT_EQ(m_cloud.m_particle->m_alpha, 0) << "drawn at 0 on the respawn tick";
    EXPECT_EQ(m_cloud.m_particle->m_age, 1) << "age 0 at the respawn, then counted";
    EXPECT_EQ(m_cloud.m_particle->m_texture, g_TexMgr.GetTexture("effect\\cloud3.tga", 0));
    EXPECT_EQ(m_cloud.m_fade, 0.0f);
}

} // namespace
} // namespace fxtest
