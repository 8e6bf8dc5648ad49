// The level-150 rings: the bubble rings' chain and loop, the shock rings' pulse, the
// colour and blend table, the colour and blend setters, the hiding rule of 1340, and the
// staggered shock quads of the sub effect.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/game_actor.h"
#include "effects/effect_fixture.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/level150_effect.h"
#include "effects/particles/level150_sub_effect.h"
#include "foundation/trig_tables.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

// One segment in each ring of 22 is not queued for drawing, so 176 bubble particles give 8 * 21 =
// 168 draws. The draw counts below add the 4 shock rings, which makes 172.
constexpr int kDrawnBubbles = 8 * 21;

class Level150Test : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        StartRecording();
    }
};

struct Rgb {
    int r, g, b;
};

// Uses EXPECT, not ASSERT, so one run reports every wrong field. A failure is located in this
// helper, so a caller that loops over cases needs its own SCOPED_TRACE to show which case broke.
void ExpectColor(const CParticle* p, Rgb rgb, int src, int dest) {
    EXPECT_EQ(p->m_red, rgb.r);
    EXPECT_EQ(p->m_green, rgb.g);
    EXPECT_EQ(p->m_blue, rgb.b);
    EXPECT_EQ(p->m_srcBlend, src);
    EXPECT_EQ(p->m_destBlend, dest);
}

TEST_F(Level150Test, EightBubbleRingsComeInPairsOfOneShapeAndFourAlphas) {
    CLevel150Effect effect;
    effect.m_type = 978;
    effect.Init();
    // The list holds 8 rings of 22 segments back to back, so segment n of ring r sits at r * 22 +
    // n. ASSERT ends the test here, because the indexing below would run past a shorter list.
    ASSERT_EQ(effect.m_bubbles.size(), 176u);
    ASSERT_EQ(effect.m_shocks.size(), 4u);
    const int alphas[8] = {180, 135, 90, 45, 160, 115, 70, 25};
    for (int ring = 0; ring < 8; ++ring) {
        const CParticle* first = effect.m_bubbles[ring * 22];
        EXPECT_EQ(first->m_alpha, alphas[ring]) << ring;
        // Speed depends on the place within a set of four: 30, 29, 28, 27 for rings 0 to 3 and the
        // same again for rings 4 to 7.
        EXPECT_FLOAT_EQ(first->m_speed, static_cast<float>(30 - ring % 4));
        // Starts at 1 because n - 1 for segment 0 would land in the previous ring, or before the
        // list for ring 0.
        for (int n = 1; n < 22; ++n) {
            const CParticle* p = effect.m_bubbles[ring * 22 + n];
            const CParticle* before = effect.m_bubbles[ring * 22 + n - 1];
            // Corners 0 and 2 are a segment's near edge and must equal corners 1 and 3 of the
            // segment before it. The match is exact, since any difference would leave a gap in the
            // band.
            EXPECT_EQ(p->m_corners[0].x, before->m_corners[1].x) << ring << "/" << n;
            EXPECT_EQ(p->m_corners[2].z, before->m_corners[3].z) << ring << "/" << n;
            // The modulo makes the pairing work both ways: ring 1 is compared with ring 5, and
            // ring 6 with (6 + 4) % 8 = 2.
            const CParticle* twin = effect.m_bubbles[((ring + 4) % 8) * 22 + n];
            EXPECT_EQ(p->m_corners[1].y, twin->m_corners[1].y) << "the second set repeats the shape";
        }
        // Segment 0 keeps its default corners; its base edge lies 5 units down.
        EXPECT_EQ(first->m_corners[0].x, -1.0f);
        EXPECT_FLOAT_EQ(first->m_corners[3].y, 5.0f);
    }
    // Ring 0 starts at azimuth 180 with 18 degrees a segment: segment 5 ends at 270.
    const CParticle* p = effect.m_bubbles[5];
    // 180 + 5 * 18 = 270, where the cosine is 0 and the sine is -1. With a base radius of 3.5 the
    // corner falls at x = 0, z = -3.5.
    EXPECT_NEAR(p->m_corners[3].x, 0.0f, 1e-5f);
    EXPECT_NEAR(p->m_corners[3].z, -3.5f, 1e-5f);
    effect.ReleaseParticles();
}

TEST_F(Level150Test, TheTypeTablePicksColoursAndTheSecondBlockBlendsByAlpha) {
    // The last column is the destination blend: 2 adds to the background and 6 blends by alpha.
    // The black variant 1182 depends on 6, because adding black would leave nothing to see.
    const struct {
        int type;
        Rgb bubble, emp, circle;
        int dest;
    } cases[] = {
        {978, {100, 100, 255}, {105, 105, 255}, {35, 35, 255}, 2},
        {1226, {255, 155, 155}, {255, 155, 155}, {255, 55, 55}, 2},
        {1182, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 6},
        {1340, {0, 139, 22}, {0, 139, 22}, {0, 139, 22}, 6},
        {1184, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CLevel150Effect effect;
        effect.m_type = c.type;
        effect.Init();
        // Bubble 30 is segment 8 of ring 1. Shocks 1 and 2 are probed separately because they take
        // different colours: for type 978, shock 1 is {105, 105, 255} and shock 2 is {35, 35,
        // 255}.
        ExpectColor(effect.m_bubbles[30], c.bubble, 5, c.dest);
        ExpectColor(effect.m_shocks[1], c.emp, 5, c.dest);
        ExpectColor(effect.m_shocks[2], c.circle, 5, c.dest);
        EXPECT_FLOAT_EQ(effect.m_shocks[1]->m_work[4].f, 11.0f);
        EXPECT_FLOAT_EQ(effect.m_shocks[3]->m_work[4].f, 18.0f);
        effect.ReleaseParticles();
    }
}

TEST_F(Level150Test, ABubbleFadesRestartsNarrowBrightensNineTicksAndFadesAgain) {
    CLevel150Effect effect;
    effect.m_type = 978;
    effect.Init();
    CParticle* p = effect.m_bubbles[3]; // ring 0 (alpha 180), segment 3
    std::vector<int> alphas;
    int restartTick = -1;
    for (int tick = 1; tick <= 90; ++tick) {
        // Steps this one particle directly, so the other 175 stay as built and only its own state
        // matters.
        effect.StepBubble(p);
        alphas.push_back(p->m_alpha);
        // The size dropping below 3 marks the restart, and the restartTick test keeps only the
        // first one. At 3 a tick, alpha 180 reaches 0 on tick 60.
        if (restartTick < 0 && p->m_size < 3.0f) {
            restartTick = tick;
            EXPECT_FLOAT_EQ(p->m_size, 2.87f);
            EXPECT_EQ(p->m_alpha, 0);
        }
    }
    EXPECT_EQ(alphas[0], 177);
    ASSERT_EQ(restartTick, 60) << "180 falls by 3 a tick";
    int rising = 0;
    // alphas[i] belongs to tick i + 1, so alphas[60] is the first tick after the restart. It reads
    // 10, and the run goes on to 90 at alphas[68], which is nine ticks. The bound of 90 keeps the
    // index inside the list.
    while (restartTick + rising < 90 && alphas[restartTick + rising] == 10 * (rising + 1)) {
        ++rising;
    }
    EXPECT_EQ(rising, 9);
    EXPECT_EQ(alphas[restartTick + 9], 87) << "then it fades again";
    // The transform scales the built shape by half the width and the tilt's sine.
    const float ripple = 30.0f + 0.15f * 30.0f * SinDeg(27);
    // SinDeg(27) is about 0.454, so ripple is about 32.04 and the factor beside the tilt's sine is
    // about 0.936.
    EXPECT_NEAR(p->m_transform.m[1][1], SinDeg(p->m_work[1].i) * 30.0f / ripple, 1e-5f);
    EXPECT_NEAR(p->m_transform.m[0][0], p->m_size * 0.5f, 1e-6f);
    effect.ReleaseParticles();
}

TEST_F(Level150Test, ATiltThatReachesItsFloorStartsFromAlphaZero) {
    CLevel150Effect effect;
    effect.m_type = 978;
    effect.Init();
    CParticle* p = effect.m_bubbles[2];
    // Puts the tilt on its floor of 10. Alpha 100 must then end at 10, which is a reset to 0 plus
    // one brightening step. Plain fading would give 97 and plain brightening 110.
    p->m_work[1].i = 10;
    p->m_alpha = 100;
    p->m_size = 3.0f;
    effect.StepBubble(p);
    EXPECT_EQ(p->m_work[1].i, 10);
    EXPECT_EQ(p->m_alpha, 10);
    effect.ReleaseParticles();
}

TEST_F(Level150Test, AShockRingPulsesAboutItsBaseSizeAndWrapsItsPhase) {
    CLevel150Effect effect;
    effect.m_type = 978;
    effect.Init();
    CParticle* ring = effect.m_shocks[0];
    // One step adds 3, so the phase lands on 90, where the sine is 1 and the pulse is at its peak.
    ring->m_work[1].i = 87;
    effect.StepShock(ring);
    EXPECT_EQ(ring->m_work[1].i, 90);
    // 1.1 + 1 + 8.8 = 10.9.
    const float s = 11.0f * 0.1f + 1.0f + 11.0f * 0.8f;
    const C3dMatrix& m = ring->m_transform;
    // Row length gives the scale whatever the rotation, so the size can be checked apart from the
    // facing. Row 2 stays at length 1 because only the quad's own plane is scaled.
    EXPECT_NEAR(std::hypot(m.m[0][0], m.m[0][1], m.m[0][2]), s, 1e-4f);
    EXPECT_NEAR(std::hypot(m.m[2][0], m.m[2][1], m.m[2][2]), 1.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(m.m[2][1]), 1.0f, 1e-5f) << "the quad's normal stands upright: it lies flat";
    EXPECT_NEAR(m.m[1][1], 0.0f, 1e-5f);
    // 357 + 3 = 360, which must be stored as 0 to keep the phase within 0 to 359.
    ring->m_work[1].i = 357;
    effect.StepShock(ring);
    EXPECT_EQ(ring->m_work[1].i, 0);
    effect.ReleaseParticles();
}

TEST_F(Level150Test, Type1340DrawsNothingWhileItsOwnerHidesButKeepsLooping) {
    // The first three rows each trip one condition alone: option 4, not shown, not visible. The
    // fourth trips none. The fifth names an owner that does not exist, so there is nobody to hide
    // behind, and the last shows that 978 ignores all three.
    const struct {
        int type;
        DWORD option;
        BYTE shown;
        BYTE visible;
        bool owned;
        int drawn;
    } cases[] = {
        {1340, 4, 1, 1, true, 0},
        {1340, 0, 0, 1, true, 0},
        {1340, 0, 1, 0, true, 0},
        {1340, 0, 1, 1, true, kDrawnBubbles + 4},
        {1340, 4, 1, 1, false, kDrawnBubbles + 4},
        {978, 4, 0, 0, true, kDrawnBubbles + 4},
    };
    for (const auto& c : cases) {
        // BYTE is a character type, so without the int casts the values 0 and 1 would print as
        // control characters.
        SCOPED_TRACE(::testing::Message()
                     << c.type << " option " << c.option << " shown " << int(c.shown) << " visible " << int(c.visible));
        RunInGame([&](CGameMode& mode) {
            CGameActor& owner = AddActor(mode, 5001);
            owner.m_effectState = c.option;
            owner.m_isShown = c.shown;
            owner.m_isVisible = c.visible;
            CLevel150Effect effect;
            effect.m_type = c.type;
            effect.m_ownerId = c.owned ? 5001 : 5002;
            effect.Init();
            effect.Process();
            effect.Render();
            EXPECT_EQ(static_cast<int>(Queued().size()), c.drawn);
            // Age reaches 1 in the hidden cases too: hiding suppresses drawing, not the step. An
            // effect whose owner is missing still draws here, yet already reports itself as no
            // longer alive.
            EXPECT_EQ(effect.m_bubbles[0]->m_age, 1) << "processing goes on";
            EXPECT_EQ(effect.IsAlive(), c.owned);
            effect.ReleaseParticles();
        });
    }
}

TEST_F(Level150Test, BubblesAnimateThroughTwentySevenFramesTogether) {
    // Each frame gets a pixel of its own value, and all 27 files are written before the effect is
    // created so that its texture lookups can find them.
    for (int frame = 1; frame <= 27; ++frame) {
        char name[40];
        std::snprintf(name, sizeof name, "effect\\W_bubble%02d.tga", frame);
        m_env.WriteData(std::string("texture\\") + name, WriteTga(1, 1, {0xFF000000u + static_cast<DWORD>(frame)}));
    }
    RunInGame([&](CGameMode&) {
        CLevel150Effect effect;
        effect.m_type = 978;
        effect.Init();
        // 28 ticks go one past a full pass through the 27 frames, so this also covers the wrap
        // back to the start.
        for (int tick = 0; tick < 28; ++tick) {
            effect.Process();
        }
        effect.Render();
        const std::vector<CRenderPrim*> queued = Queued();
        ASSERT_EQ(queued.size(), static_cast<std::size_t>(kDrawnBubbles + 4));
        // Age 28: the second frame, on every drawn segment.
        const CTexture* second = effect.m_bubbles[1]->m_texture;
        // Without this check, a failed load would leave every texture null and the comparisons
        // below would still pass.
        ASSERT_NE(second, nullptr);
        for (const CParticle* p : effect.m_bubbles) {
            if (p->m_data[2] > 0) {
                EXPECT_EQ(p->m_texture, second);
            }
        }
        effect.ReleaseParticles();
    });
}

TEST_F(Level150Test, SubQuadsWaitForTheirWaveThenGrowFadeAndRestartAtANewFacing) {
    CLevel150SubEffect sub;
    sub.m_type = 1227;
    // Init() takes one random number per quad as its facing, so quad i gets 10 * (i + 1).
    ScriptRandom({10, 20, 30, 40, 50, 60, 70, 80});
    sub.Init();
    ASSERT_EQ(sub.m_particles.size(), 8u);
    const Rgb waves[4] = {{255, 105, 105}, {255, 5, 5}, {255, 55, 55}, {255, 155, 155}};
    for (int i = 0; i < 8; ++i) {
        const CParticle* p = sub.m_particles[i];
        // Quads come in pairs, one pair per wave: ages 0, 0, -20, -20, -40, -40, -60, -60. A
        // negative age is the delay still to run.
        EXPECT_EQ(p->m_age, -20 * (i / 2));
        EXPECT_FLOAT_EQ(p->m_rotation, static_cast<float>(10 * (i + 1)));
        ExpectColor(p, waves[i / 2], 5, 2);
    }
    CParticle* first = sub.m_particles[0];
    CParticle* waiting = sub.m_particles[2];
    sub.Process(); // age 0: not moved yet
    EXPECT_TRUE(first->m_transform.IsIdentity());
    sub.Process();
    // The quad starts at 10 and the first step adds 0.2. The scale is half of that, 5.1, because
    // the unscaled quad is already two units wide.
    EXPECT_NEAR(first->m_work[3].f, 10.2f, 1e-5f);
    const C3dMatrix& m = first->m_transform;
    EXPECT_NEAR(std::hypot(m.m[0][0], m.m[0][1], m.m[0][2]), 5.1f, 1e-4f);
    EXPECT_NEAR(m.m[3][1], -10.0f, 1e-4f) << "lifted 10 units";
    EXPECT_TRUE(waiting->m_transform.IsIdentity()) << "wave 1 waits 21 ticks";
    // Grow past 20, then fade by 3 a tick until the alpha runs out.
    int ticks = 2;
    // The first fade step ends the loop, and the cap of 100 stops a quad that never fades from
    // hanging the test. Growth must speed up, since a constant 0.2 a tick would need 50 steps to
    // get from 10 to 20.
    while (first->m_alpha == 200 && ticks < 100) {
        sub.Process();
        ++ticks;
    }
    // The first Process() call moved nothing, so growth step 36 falls on tick 37. The same tick
    // already takes 3 off the alpha, giving 197.
    EXPECT_EQ(ticks, 37) << "the 36th growth step from 10 passes 20";
    EXPECT_EQ(first->m_alpha, 197);
    // Scripted before the restart, so that the first quad draws 123 as its new facing.
    ScriptRandom({123, 0, 0, 0, 0, 0, 0, 0});
    while (first->m_alpha != 200 && ticks < 200) {
        sub.Process();
        ++ticks;
    }
    EXPECT_FLOAT_EQ(first->m_work[3].f, 10.0f);
    EXPECT_FLOAT_EQ(first->m_rotation, 123.0f);
    m_draws.clear();
    sub.ReleaseParticles();
}

TEST_F(Level150Test, ASubQuadBeforeItsTurnIsDrawnAsTheTwoUnitQuadAtThePosition) {
    RunInGame([&](CGameMode&) {
        CLevel150SubEffect sub;
        sub.m_type = 979;
        sub.m_pos = C3dVector{4.0f, -3.0f, 0.0f};
        ScriptRandom({0, 0, 0, 0, 0, 0, 0, 0});
        sub.Init();
        sub.Process();
        sub.Render();
        const std::vector<CRenderPrim*> queued = Queued();
        ASSERT_EQ(queued.size(), 8u);
        // Quad 7 is in the last wave and starts at age -60, so after one tick it is still waiting.
        // All eight quads are queued even so.
        const CScreenVertex* v = sub.m_particles[7]->m_prim.vertices;
        // The corners lie one unit either side of the position (4, -3): x runs from 3 to 5 and y
        // from -2 to -4. Two opposite corners fix both place and size.
        const ScreenPoint topLeft = Project(3.0f, -2.0f, 1.0f);
        const ScreenPoint bottomRight = Project(5.0f, -4.0f, 1.0f);
        EXPECT_NEAR(v[0].x, topLeft.x, 1e-3f);
        EXPECT_NEAR(v[0].y, topLeft.y, 1e-3f);
        EXPECT_NEAR(v[3].x, bottomRight.x, 1e-3f);
        EXPECT_NEAR(v[3].y, bottomRight.y, 1e-3f);
        sub.ReleaseParticles();
    });
}

} // namespace
} // namespace fxtest
