// The level-99 aura: the ring half (three turning ribbons and two pulsing sparkles, the
// colour variants, the hiding rule of 200 and 1329) and the orb twins (rise, wander,
// fade, respawn, doubled drawing).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "effects/effect_fixture.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/level99_effect.h"
#include "effects/particles/level99_orb_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/tex_mgr.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

// Two sparkles plus three rings of 22 segments, where segment 0 of each ring is not drawn: 2 + 63
// = 65.
constexpr int kDrawnRings = 2 + 3 * 21;

class Level99Test : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        StartRecording();
    }
    // Writes a one-pixel file and then loads it, in that order so the lookup can succeed. The file
    // goes under "texture\", but the manager is asked for the name without that prefix.
    CTexture* Texture(const std::string& name) {
        m_env.WriteData("texture\\" + name, WriteTga(1, 1, {0xFF102030u}));
        return g_TexMgr.GetTexture(name.c_str(), 0);
    }
};

// Length of a matrix row, which is the scale along that axis whatever the rotation.
float RowLength(const C3dMatrix& m, int row) { return std::hypot(m.m[row][0], m.m[row][1], m.m[row][2]); }

TEST_F(Level99Test, Type200BuildsThreeBlueAdditiveRingsThatTurnThreeFourAndFiveDegrees) {
    CLevel99Effect effect;
    effect.Init();
    EXPECT_EQ(effect.m_type, 200);
    ASSERT_EQ(effect.m_sparkles.size(), 2u);
    ASSERT_EQ(effect.m_ribbons.size(), 66u);
    for (int ring = 0; ring < 3; ++ring) {
        SCOPED_TRACE(ring);
        // Segment 4 stands for its ring. From ring 0 to ring 2 the base radius goes 3.9, 4.1, 4.3,
        // the speed 15, 13, 11 and the tilt 55, 50, 45.
        const CParticle* p = effect.m_ribbons[ring * 22 + 4];
        EXPECT_FLOAT_EQ(p->m_size, 3.9f + 0.2f * static_cast<float>(ring));
        EXPECT_FLOAT_EQ(p->m_speed, static_cast<float>(15 - 2 * ring));
        EXPECT_EQ(p->m_work[1].i, 55 - 5 * ring);
        EXPECT_EQ(p->m_work[2].i, 315);
        EXPECT_EQ(p->m_alpha, 120);
        EXPECT_EQ(p->m_blue, 255);
        EXPECT_EQ(p->m_red, 100);
        EXPECT_EQ(p->m_destBlend, 2);
    }
    effect.Process();
    // The rings start 90 degrees apart and ring r turns 3 + r degrees a tick: 0 + 3, 90 + 4, 180 +
    // 5.
    const float expected[3] = {3.0f, 94.0f, 185.0f};
    for (int ring = 0; ring < 3; ++ring) {
        const CParticle* p = effect.m_ribbons[ring * 22 + 7];
        EXPECT_FLOAT_EQ(p->m_rotation, expected[ring]);
        EXPECT_NEAR(p->m_transform.m[0][0], CosDeg(static_cast<int>(expected[ring])), 1e-5f);
    }
    effect.Process();
    // Particle 22 is segment 0 of ring 1. It turns with its ring although it is not drawn: 94 + 4
    // = 98.
    EXPECT_FLOAT_EQ(effect.m_ribbons[22]->m_rotation, 98.0f);
    effect.ReleaseParticles();
}

TEST_F(Level99Test, ASegmentSpansFromThePreviousEdgeToItsOwnBandAtNineDegreesASegment) {
    CLevel99Effect effect;
    effect.Init();
    const CParticle* p = effect.m_ribbons[10];
    const CParticle* before = effect.m_ribbons[9];
    // Segment 10 of ring 0: azimuth 150, full band height 15 at tilt 55.
    const float reach = 3.9f + 15.0f * CosDeg(55);
    EXPECT_NEAR(p->m_corners[1].x, CosDeg(150) * reach, 1e-4f);
    // Up is negative y, so a band 15 high at tilt 55 ends near -12.29, while the base corner 3
    // stays at y = 0 on the 3.9 radius.
    EXPECT_NEAR(p->m_corners[1].y, -15.0f * SinDeg(55), 1e-4f);
    EXPECT_NEAR(p->m_corners[3].z, 3.9f * SinDeg(150), 1e-4f);
    EXPECT_EQ(p->m_corners[3].y, 0.0f);
    // The near edge repeats the previous segment's far edge exactly, which keeps the ribbon free
    // of gaps.
    EXPECT_EQ(p->m_corners[0].x, before->m_corners[1].x);
    EXPECT_EQ(p->m_corners[2].z, before->m_corners[3].z);
    // The band is 0 high where the ring starts.
    EXPECT_NEAR(effect.m_ribbons[0]->m_corners[1].y, 0.0f, 1e-6f);
    effect.ReleaseParticles();
}

TEST_F(Level99Test, TheColourVariantsBlendByAlphaWithTheirOwnSparkle) {
    // As in the level-150 table, 2 is additive and 6 blends by alpha. The alpha variants each
    // bring their own sparkle texture, while 200 and 1174 share one look.
    const struct {
        int type;
        int rgb[3];
        const char* sparkle;
        int dest;
    } cases[] = {
        {1172, {0, 0, 0}, "effect\\pikapika_Black.tga", 6},
        {1329, {0, 139, 22}, "effect\\pikapika_ranger_green.tga", 6},
        {1335, {186, 255, 0}, "effect\\pikapika_alchemancer_yellowgreen.tga", 6},
        {200, {100, 100, 255}, "effect\\pikapika2.bmp", 2},
        {1174, {100, 100, 255}, "effect\\pikapika2.bmp", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Loaded before Init() so that the effect's own lookup of the same name returns this
        // pointer, which the loop below compares.
        CTexture* sparkle = Texture(c.sparkle);
        CLevel99Effect effect;
        effect.m_type = c.type;
        effect.Init();
        for (const CParticle* p : effect.m_ribbons) {
            EXPECT_EQ(p->m_red, c.rgb[0]);
            EXPECT_EQ(p->m_green, c.rgb[1]);
            EXPECT_EQ(p->m_blue, c.rgb[2]);
            EXPECT_EQ(p->m_destBlend, c.dest);
        }
        for (const CParticle* p : effect.m_sparkles) {
            EXPECT_EQ(p->m_texture, sparkle);
            EXPECT_EQ(p->m_destBlend, c.dest);
            EXPECT_EQ(p->m_red, 255) << "sparkles stay white";
        }
        effect.ReleaseParticles();
    }
}

TEST_F(Level99Test, TheSparklesPulseInOppositePhaseAndLieFlat) {
    CLevel99Effect effect;
    effect.Init();
    // The phase moves 3 degrees a tick, so 30 ticks bring the first sparkle to 90. The second runs
    // half a turn ahead, at 270.
    for (int tick = 0; tick < 30; ++tick) {
        effect.Process();
    }
    const CParticle* first = effect.m_sparkles[0];
    const CParticle* second = effect.m_sparkles[1];
    EXPECT_EQ(first->m_work[3].i, 90);
    EXPECT_EQ(second->m_work[3].i, 270);
    // The two sparkles are at opposite ends of the swing here, 10.8 and 9.0. Only the transform
    // pulses; m_size stays at 9.
    EXPECT_NEAR(RowLength(first->m_transform, 0), 10.8f, 1e-4f);
    EXPECT_NEAR(RowLength(second->m_transform, 0), 9.0f, 1e-4f);
    EXPECT_NEAR(first->m_transform.m[1][1], 0.0f, 1e-5f) << "turned flat onto the ground";
    EXPECT_FLOAT_EQ(first->m_size, 9.0f);
    // 30 + 90 = 120 ticks of 3 degrees make 360, which must be stored as 0.
    for (int tick = 0; tick < 90; ++tick) {
        effect.Process();
    }
    EXPECT_EQ(first->m_work[3].i, 0) << "a full swing every 120 ticks";
    effect.ReleaseParticles();
}

TEST_F(Level99Test, TheHidingRuleStopsTheDrawingOf200And1329ButNotOfOtherVariants) {
    // For type 200, option 4 and a cleared visible flag each hide the aura on their own. Type 1164
    // meets the same two conditions and still draws all 65.
    const struct {
        int type;
        DWORD option;
        BYTE visible;
        int drawn;
    } cases[] = {
        {200, 4, 1, 0},
        {200, 0, 0, 0},
        {1329, 4, 1, 0},
        {200, 0, 1, kDrawnRings},
        {1164, 4, 1, kDrawnRings},
        {1164, 0, 0, kDrawnRings},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " option " << c.option << " visible " << int(c.visible));
        RunInGame([&](CGameMode& mode) {
            CGameActor& owner = AddActor(mode, 6001);
            owner.m_effectState = c.option;
            owner.m_isVisible = c.visible;
            CLevel99Effect effect;
            effect.m_type = c.type;
            effect.m_ownerId = 6001;
            effect.Init();
            effect.Process();
            effect.Render();
            EXPECT_EQ(static_cast<int>(Queued().size()), c.drawn);
            // Ring 0 has turned its 3 degrees in the hidden cases as well, so an aura that
            // reappears has not lost its place.
            EXPECT_FLOAT_EQ(effect.m_ribbons[0]->m_rotation, 3.0f) << "the rings keep turning";
            effect.ReleaseParticles();
        });
    }
}

TEST_F(Level99Test, ARingWithoutItsFirstSegmentStillDrawsTheOtherTwentyOne) {
    RunInGame([&](CGameMode&) {
        CLevel99Effect effect;
        effect.Init();
        // As if the pool had given no particle for ring 1's segment 0.
        FreeParticle(effect.m_ribbons[22]);
        // The pointer must leave the list once its particle is freed, or ReleaseParticles() would
        // release it a second time. Erasing also shifts ring 2 down by one, so a ring's start can
        // no longer be found by counting in 22s.
        effect.m_ribbons.erase(effect.m_ribbons.begin() + 22);
        effect.Render();
        EXPECT_EQ(static_cast<int>(Queued().size()), kDrawnRings);
        effect.ReleaseParticles();
    });
}

TEST_F(Level99Test, TheAuraLivesWithItsOwner) {
    RunInGame([&](CGameMode& mode) {
        AddActor(mode, 6002);
        // Three owner states: 6002 exists, so the effect lives; 6003 was never added, so the orbs
        // are finished; the last effect has no owner set and lives without one.
        CLevel99Effect owned;
        owned.m_ownerId = 6002;
        CLevel99Orb1Effect orbs;
        orbs.m_ownerId = 6003;
        CLevel99Effect free;
        EXPECT_TRUE(owned.IsAlive());
        EXPECT_FALSE(orbs.IsAlive());
        EXPECT_TRUE(free.IsAlive());
    });
}

// Five draws per orb: depth, two wander angles, two targets.
std::vector<int> OrbDraws(std::vector<int> first) {
    std::vector<int> draws = std::move(first);
    while (draws.size() < 80) {
        draws.push_back(static_cast<int>(draws.size() % 5 == 0 ? 50 : 100 + draws.size() % 5 * 40));
    }
    return draws;
}

TEST_F(Level99Test, TheOrbTwinsDifferOnlyByTheirTable) {
    Texture("effect\\whitelight.tga");
    Texture("effect\\freezing_circle.bmp");
    // Only the table values are compared, so the random depths and angles may take any value.
    AllowUnscriptedDraws();
    CLevel99Orb1Effect orb1;
    CLevel99Orb2Effect orb2;
    EXPECT_EQ(orb1.m_type, 976);
    EXPECT_EQ(orb2.m_type, 977);
    orb1.Init();
    orb2.Init();
    ASSERT_EQ(orb1.m_orbs.size(), 16u);
    ASSERT_EQ(orb2.m_orbs.size(), 16u);
    const CParticle* a = orb1.m_orbs[5];
    const CParticle* b = orb2.m_orbs[5];
    EXPECT_EQ(a->m_renderFlags, 5);
    // 13 is 5 with bit 8 added, so the twins share the lower flags and differ in that one.
    EXPECT_EQ(b->m_renderFlags, 13);
    EXPECT_EQ(a->m_texture, g_TexMgr.GetTexture("effect\\whitelight.tga", 0));
    EXPECT_EQ(b->m_texture, g_TexMgr.GetTexture("effect\\freezing_circle.bmp", 0));
    EXPECT_FLOAT_EQ(a->m_size, 1.8f);
    EXPECT_FLOAT_EQ(b->m_size, 0.55f);
    EXPECT_EQ(a->m_red, 80);
    EXPECT_EQ(b->m_red, 255);
    EXPECT_EQ(a->m_data[2], 1);
    EXPECT_EQ(a->m_data[3], 1);
    EXPECT_EQ(a->m_alpha, 0);
    orb1.Process();
    orb2.Process();
    // Without a camera the facing is a half turn about x for the second twin only.
    EXPECT_NEAR(a->m_transform.m[1][1], 1.8f, 1e-5f);
    EXPECT_NEAR(b->m_transform.m[1][1], -0.55f, 1e-5f);
    orb1.ReleaseParticles();
    orb2.ReleaseParticles();
}

TEST_F(Level99Test, AnOrbStartingAtDepthZeroShowsOnItsFirstStepAbove) {
    // Orb 0 gets depth 0, wander angles 100 and 200, and targets 300 and 250.
    ScriptRandom(OrbDraws({0, 100, 200, 300, 250}));
    CLevel99Orb1Effect orbs;
    orbs.Init();
    CParticle* p = orbs.m_orbs[0];
    EXPECT_FLOAT_EQ(orbs.m_offsets[0].y, 0.0f);
    // The first step starts at y = 0, which does not yet count as above ground, so the orb only
    // rises 0.15 and stays invisible.
    orbs.Process();
    EXPECT_FLOAT_EQ(orbs.m_offsets[0].y, -0.15f);
    EXPECT_EQ(p->m_alpha, 0);
    // Now y is -0.15 at the start of the step: alpha jumps to 255 and wandering begins. Each angle
    // has moved 3 degrees once, not twice, so the first step left them alone. The same holds for
    // the x and z offsets, which contain a single 0.15 step.
    orbs.Process();
    EXPECT_EQ(p->m_alpha, 255);
    EXPECT_FLOAT_EQ(p->m_work[1].f, 103.0f);
    EXPECT_FLOAT_EQ(p->m_work[2].f, 203.0f);
    EXPECT_NEAR(orbs.m_offsets[0].x, SinDeg(103) * 0.15f, 1e-6f);
    EXPECT_NEAR(orbs.m_offsets[0].z, SinDeg(203) * 0.15f, 1e-6f);
    EXPECT_NEAR(p->m_transform.m[3][1], -0.3f, 1e-6f);
    orbs.ReleaseParticles();
}

TEST_F(Level99Test, WanderAnglesPastTheTableEndsReadTheSineWithin0To359) {
    // An angle climbs by 3 while its target is above it and otherwise drops by 2. In row two, 1 -
    // 2 = -1 passes target 0, so a new target is drawn, and the drawn 0 is kept as 359. In row
    // three, 358 + 3 = 361 passes 359 and draws 7. Row four is still on its way and draws nothing.
    const struct {
        float angle;
        float target;
        std::vector<int> draws;
        float newAngle;
        float newTarget;
    } cases[] = {
        {0.0f, 0.0f, {}, -2.0f, 359.0f},
        {1.0f, 0.0f, {0}, -1.0f, 359.0f},
        {358.0f, 359.0f, {7}, 361.0f, 7.0f},
        {200.0f, 100.0f, {}, 198.0f, 100.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        AllowUnscriptedDraws();
        CLevel99Orb2Effect orbs;
        orbs.Init();
        CParticle* p = orbs.m_orbs[0];
        // Ten units up is above ground but below the fading height, so this step only rises and
        // wanders.
        orbs.m_offsets[0] = C3dVector{0.0f, -10.0f, 0.0f};
        p->m_work[1].f = c.angle;
        p->m_work[3].f = c.target;
        // The second angle goes from 90 towards 180 and cannot arrive in one step, so a scripted
        // draw can only be taken by the first angle.
        p->m_work[2].f = 90.0f;
        p->m_work[4].f = 180.0f;
        // Scripted after Init(), whose own draws would otherwise use up the values meant for the
        // step.
        ScriptRandom(c.draws);
        orbs.StepOrb(p);
        EXPECT_EQ(RandomLeft(), 0u);
        EXPECT_FLOAT_EQ(p->m_work[1].f, c.newAngle);
        EXPECT_FLOAT_EQ(p->m_work[3].f, c.newTarget);
        // The % operator keeps the sign of its left side, so 360 is added first: -2 becomes 358,
        // and 361 becomes 1. The stored angle itself stays unwrapped; only the table index is
        // brought into range.
        const int wrapped = (static_cast<int>(c.newAngle) + 360) % 360;
        EXPECT_NEAR(orbs.m_offsets[0].x, g_sinTable[wrapped] * 0.15f, 1e-6f);
        orbs.ReleaseParticles();
    }
}

TEST_F(Level99Test, AnOrbFadesAboveTwentyAndRespawnsPastThirty) {
    AllowUnscriptedDraws();
    CLevel99Orb1Effect orbs;
    orbs.Init();
    CParticle* p = orbs.m_orbs[3];
    // Height is -y, so this orb is 25 up: past 20, where fading starts, and short of 30, where it
    // respawns.
    orbs.m_offsets[3] = C3dVector{1.0f, -25.0f, 2.0f};
    p->m_alpha = 255;
    orbs.StepOrb(p);
    EXPECT_EQ(p->m_alpha, 251);
    // A fade step takes 4, so 3 must stop at 0 and not go negative.
    p->m_alpha = 3;
    orbs.StepOrb(p);
    EXPECT_EQ(p->m_alpha, 0);
    orbs.m_offsets[3] = C3dVector{1.0f, -30.5f, 2.0f};
    p->m_alpha = 120;
    // A respawn takes five draws in the same order as Init(): depth 42, angles 1 and 2, targets 3
    // and 4.
    ScriptRandom({42, 1, 2, 3, 4});
    orbs.StepOrb(p);
    EXPECT_EQ(RandomLeft(), 0u);
    EXPECT_EQ(p->m_alpha, 0);
    EXPECT_FLOAT_EQ(orbs.m_offsets[3].x, 0.0f);
    // The respawned orb still rises within the same step, so it ends 0.15 above the drawn depth.
    // Being below ground it does not wander, which leaves x at 0.
    EXPECT_FLOAT_EQ(orbs.m_offsets[3].y, 42.0f - 0.15f);
    EXPECT_FLOAT_EQ(p->m_work[4].f, 4.0f);
    orbs.ReleaseParticles();
}

TEST_F(Level99Test, EachOrbIsDrawnTwice) {
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode&) {
        CLevel99Orb1Effect orbs;
        orbs.Init();
        orbs.Process();
        orbs.Render();
        // 16 orbs queued twice each make 32.
        EXPECT_EQ(Queued().size(), 32u);
        orbs.ReleaseParticles();
    });
}

} // namespace
} // namespace fxtest
