// The whirlwind kick: what each type builds and plays, the funnel's squares and turn, the
// ribbons' quads and their edges, quad 0 left undrawn, and the owner's spin (looked up
// each tick, nothing done when it is gone).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/particle_effect_fixture.h"
#include "effects/particles/whirl_kick_effect.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

// "effect\T_회오리차기.wav"
const std::string kKickWave = "effect\\T_\xC8\xB8\xBF\xC0\xB8\xAE\xC2\xF7\xB1\xE2.wav";

// Drives CWhirlKickEffect in two ways. Tests that need a world launch it through the effect
// manager inside RunInGame, tick it there and read its fields, sounds and drawn primitives. Tests
// of exact geometry build it on the stack, script the random draws, call Init and Process by hand
// and have to end with ReleaseParticles.
class WhirlKickTest : public ParticleEffectTest {
protected:
    void SetUp() override {
        ParticleEffectTest::SetUp();
        // The sink captures this fixture, so TearDown has to remove it before the object goes, or
        // a later sound would write into a dead m_waves.
        fx::SetWaveSink([this](const char* name, float, float, float) { m_waves.emplace_back(name); });
    }
    void TearDown() override {
        fx::SetWaveSink(nullptr);
        ParticleEffectTest::TearDown();
    }
    static C3dVector PlayerPos(CGameMode& mode) { return mode.GetWorld()->player->m_pos; }
    // How many of the particles the last frame drew.
    int DrawnOf(const std::vector<CParticle*>& particles) const {
        int drawn = 0;
        // The match is by address of the particle's own quad. A quad drawn twice counts twice, so
        // the exact totals in the tests also catch double drawing.
        for (const DrawnPrim& prim : m_drawn) {
            for (const CParticle* p : particles) {
                drawn += prim.at == p->m_prim.quad ? 1 : 0;
            }
        }
        return drawn;
    }

    std::vector<std::string> m_waves;
};

TEST_F(WhirlKickTest, TheKickBuildsAFunnelAndPlaysItsSoundTheOtherTypeOnlyRibbons) {
    // heights and radii hold the values of strand 0, for layer 0 and then layer 1; the checks
    // below work out strand 2 from them.
    const struct {
        int type;
        std::size_t squares;
        int duration;
        std::size_t events;
        float heights[2];
        float radii[2];
    } cases[] = {
        {435, 10, 100, 1, {48.0f, 28.0f}, {14.0f, 6.0f}},
        {1223, 0, 60, 0, {28.0f, 18.0f}, {10.0f, 5.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        AllowUnscriptedDraws();
        RunInGame([&](CGameMode& mode) {
            auto* effect = Launch<CWhirlKickEffect>(0, c.type, PlayerPos(mode));
            ASSERT_NE(effect, nullptr);
            EXPECT_EQ(effect->m_funnel.size(), c.squares);
            // 2 layers x 4 strands x 21 quads, stored layer by layer and strand by strand. Quad 4
            // of strand 2 is therefore at 46 in layer 0 and at 130 in layer 1.
            ASSERT_EQ(effect->m_ribbons.size(), 168u);
            EXPECT_EQ(effect->m_duration, c.duration);
            ASSERT_EQ(effect->m_events.size(), c.events);
            for (int layer = 0; layer < 2; ++layer) {
                // Strand 2, quad 4 of each layer.
                const CParticle* quad = effect->m_ribbons[layer * 84 + 2 * 21 + 4];
                EXPECT_EQ(quad->m_data[2], 4);
                EXPECT_EQ(quad->m_data[3], 2);
                EXPECT_FLOAT_EQ(quad->m_rotation, 180.0f);
                // Strand 2 of type 435 in layer 0 has height 48 - 10 = 38 and radius 14 - 4 = 10;
                // in layer 1 it has 28 - 10 = 18 and 6 - 2 = 4.
                EXPECT_FLOAT_EQ(quad->m_work[3].f, c.heights[layer] - 10.0f);
                const float step = layer == 0 ? 2.0f : 1.0f;
                EXPECT_FLOAT_EQ(quad->m_size, c.radii[layer] - step * 2.0f);
                EXPECT_EQ(quad->m_work[4].i, 30);
                EXPECT_EQ(quad->m_alpha, 0);
                EXPECT_EQ(quad->m_texture, g_TexMgr.GetTexture("effect\\cloud11.tga", 0));
                EXPECT_EQ(quad->m_red, 255) << "no colour";
            }
            for (int tick = 0; tick < 6; ++tick) {
                CEffectMgr::GetInstance()->ProcessEffects();
            }
            EXPECT_EQ(m_waves, c.events == 1 ? std::vector<std::string>{kKickWave} : std::vector<std::string>{})
                << "on the sixth tick (frame 5)";
            // Six ticks are done, so this brings the total to the duration. The effect still
            // exists then; one more tick ends it, and the pointer must not be read after that.
            for (int tick = 6; tick < c.duration; ++tick) {
                CEffectMgr::GetInstance()->ProcessEffects();
            }
            EXPECT_EQ(effect->m_frame, c.duration);
            CEffectMgr::GetInstance()->ProcessEffects();
            EXPECT_EQ(CEffectMgr::GetInstance()->FindEffect(0, c.type), nullptr) << "ends at its lifetime";
            // The next type runs in the same fixture and expects no sound at all.
            m_waves.clear();
        });
    }
}

TEST_F(WhirlKickTest, TheFunnelSquaresNarrowDownwardAndTurnTheOtherWay) {
    // Init takes one draw for each funnel square and then one for each of the 168 ribbon quads.
    // Square 0 gets 10 and square 3 gets 200; the 5s only feed the ribbons.
    std::vector<int> draws = {10, 0, 0, 200, 0, 0, 0, 0, 0, 0};
    draws.resize(10 + 168, 5);
    ScriptRandom(draws);
    CWhirlKickEffect effect;
    effect.m_type = 435;
    effect.Init();
    ASSERT_EQ(effect.m_funnel.size(), 10u);
    const CParticle* top = effect.m_funnel[0];
    EXPECT_EQ(top->m_texture, g_TexMgr.GetTexture("effect\\storm2.tga", 0));
    EXPECT_EQ(top->m_alpha, 0);
    EXPECT_FLOAT_EQ(top->m_size, 2.0f);
    EXPECT_EQ(top->m_red, 50);
    EXPECT_EQ(top->m_blue, 255);
    // Square 0: radius 40, 51 up, A = 10: corners at 280, 190, 10 and 100 degrees.
    EXPECT_FLOAT_EQ(top->m_corners[0].x, CosDeg(280) * 40.0f);
    EXPECT_FLOAT_EQ(top->m_corners[1].z, SinDeg(190) * 40.0f);
    EXPECT_FLOAT_EQ(top->m_corners[2].x, CosDeg(10) * 40.0f);
    EXPECT_FLOAT_EQ(top->m_corners[3].z, SinDeg(100) * 40.0f);
    EXPECT_EQ(top->m_corners[3].y, -51.0f);
    // Square 3: radius 40 - 2 x (2.0 + 1.8 + 1.6), 36 up, A = 135 + 200 = 335.
    const CParticle* third = effect.m_funnel[3];
    // The radius loses twice the sizes of the three squares above: 40 - 2 x 5.4 = 29.2. The
    // corners stand at A + 270, A + 180, A and A + 90, so A = 335 gives 605 - 360 = 245 and 515 -
    // 360 = 155.
    const float r = 40.0f - 2.0f * (2.0f + 1.8f + 1.6f);
    EXPECT_NEAR(third->m_work[3].f, r, 1e-5f);
    EXPECT_NEAR(third->m_corners[0].x, CosDeg(245) * r, 1e-4f);
    EXPECT_NEAR(third->m_corners[1].z, SinDeg(155) * r, 1e-4f);
    EXPECT_NEAR(third->m_corners[2].x, CosDeg(335) * r, 1e-4f);
    EXPECT_EQ(third->m_corners[2].y, -36.0f);
    EXPECT_EQ(RandomLeft(), 0u);

    // A tick turns each square back by 3 to 5 degrees; below 0 the turn stays negative.
    std::vector<int> tick = {2, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    // The turn is 3 plus the draw: square 0 goes 10 - 5 = 5, square 1 goes 2 - 3 = -1 and square 3
    // goes 200 - 3 = 197. m_rotation starts as the draw alone, without the 135 that is built into
    // square 3's corners.
    ScriptRandom(tick);
    effect.m_funnel[1]->m_rotation = 2.0f;
    effect.Process();
    EXPECT_FLOAT_EQ(top->m_rotation, 5.0f);
    EXPECT_FLOAT_EQ(effect.m_funnel[1]->m_rotation, -1.0f);
    EXPECT_FLOAT_EQ(third->m_rotation, 197.0f);
    EXPECT_NEAR(top->m_transform.m[0][0], CosDeg(5), 1e-5f);
    EXPECT_EQ(top->m_alpha, 1);
    EXPECT_EQ(top->m_corners[2].x, CosDeg(10) * 40.0f) << "the shape itself stays";
    effect.ReleaseParticles();
}

TEST_F(WhirlKickTest, RibbonQuadsSpanFromThePreviousEdgeAndTheirSpreadGrows) {
    std::vector<int> draws(168, 0);
    // Type 1223 has no funnel, so the draws go straight to the ribbon quads and the sixth one is
    // quad 5's.
    draws[5] = 20;
    ScriptRandom(draws);
    CWhirlKickEffect effect;
    effect.m_type = 1223;
    effect.Init();
    effect.Process();
    // Strand 0 of layer 0: spacing 33, turn 5; quad 5 has tilt 100 and azimuth 5 x 1 + 5.
    const CParticle* quad = effect.m_ribbons[5];
    const CParticle* before = effect.m_ribbons[4];
    // The spacing starts at 30 and grows by 3 a tick. The step between quads fits spacing / 20 in
    // whole numbers, so 33 gives 1 degree.
    EXPECT_EQ(quad->m_work[4].i, 33);
    EXPECT_FLOAT_EQ(quad->m_rotation, 5.0f);
    EXPECT_EQ(quad->m_alpha, 3);
    // Corner 3 is the lower end of the quad's far edge and corner 1 the upper end, one unit away
    // along the tilt. The cosine of 100 degrees is negative, so the upper end leans slightly
    // inward, to about 9.83.
    const float reach = 10.0f + CosDeg(100);
    EXPECT_FLOAT_EQ(quad->m_corners[1].x, CosDeg(10) * reach);
    EXPECT_FLOAT_EQ(quad->m_corners[1].y, -28.0f - SinDeg(100));
    EXPECT_FLOAT_EQ(quad->m_corners[3].z, SinDeg(10) * 10.0f);
    EXPECT_FLOAT_EQ(quad->m_corners[3].y, -28.0f);
    // Neighbouring quads share an edge, so the comparison is exact; any difference would open a
    // gap in the ribbon.
    EXPECT_EQ(quad->m_corners[0].x, before->m_corners[1].x);
    EXPECT_EQ(quad->m_corners[2].z, before->m_corners[3].z);
    // After 50 ticks the spacing has reached its cap of 180: nine degrees a quad.
    for (int tick = 1; tick < 50; ++tick) {
        effect.Process();
    }
    // 30 + 50 x 3 = 180. The strand has turned 50 x 5 = 250, and quad 5 adds 5 x 9 = 45, which
    // gives the 295 below.
    EXPECT_EQ(quad->m_work[4].i, 180);
    EXPECT_FLOAT_EQ(quad->m_rotation, 250.0f);
    EXPECT_NEAR(quad->m_corners[3].x, CosDeg(295) * quad->m_size, 1e-4f);
    // The ages run from 0 to 49 over the 50 ticks, so 13 to 49 are 37 widening ticks. Alpha gains
    // 3 in each of the 31 ticks up to age 30, which makes 93, and loses 3 in each of the other 19,
    // which leaves 36.
    EXPECT_NEAR(quad->m_size, 10.0f + 0.1f * 37.0f, 1e-4f) << "widening from age 13";
    EXPECT_EQ(quad->m_alpha, 93 - 3 * 19) << "up to 93 until age 30, then fading";
    effect.ReleaseParticles();
}

TEST_F(WhirlKickTest, QuadZeroOfEachStrandIsNeverDrawnAndTheTextureRunsAlongTheRibbon) {
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        auto* kick = Launch<CWhirlKickEffect>(0, 435, PlayerPos(mode));
        ASSERT_NE(kick, nullptr);
        // Differs from the value expected below, to show that the particle's own setting does not
        // decide the blend.
        kick->m_funnel[0]->m_destBlend = 6;
        Frame(mode, 1);
        EXPECT_EQ(DrawnOf(kick->m_funnel), 10);
        EXPECT_EQ(DrawnOf(kick->m_ribbons), 8 * 20);
        std::vector<CParticle*> firsts;
        for (std::size_t i = 0; i < kick->m_ribbons.size(); i += 21) {
            firsts.push_back(kick->m_ribbons[i]);
        }
        EXPECT_EQ(DrawnOf(firsts), 0);
        const CParticle* quad7 = kick->m_ribbons[7];
        for (const DrawnPrim& prim : m_drawn) {
            if (prim.at == quad7->m_prim.quad) {
                // Quad k runs from (k - 1) / 21 to k / 21, so neighbours meet at the same u.
                EXPECT_FLOAT_EQ(prim.vertices[0].u, 6.0f / 21.0f);
                EXPECT_FLOAT_EQ(prim.vertices[1].u, 7.0f / 21.0f);
            }
        }
        for (const DrawnPrim& prim : m_drawn) {
            if (prim.at == kick->m_funnel[0]->m_prim.quad) {
                EXPECT_EQ(prim.destBlend, 2) << "the funnel always adds";
            }
        }
    });
}

TEST_F(WhirlKickTest, TheOwnerSpinsForFortyEightTicksAndAMissingOneIsLeftAlone) {
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = PlayerPos(mode);
        CGameActor& owner = AddActor(mode, 4350, at.x + 1.0f, at.z);
        owner.m_angle = 350.0f;
        auto* kick = Launch<CWhirlKickEffect>(4350, 435, at);
        ASSERT_NE(kick, nullptr);
        CEffectMgr& mgr = *CEffectMgr::GetInstance();
        mgr.ProcessEffects();
        // A tick adds 30 and takes off 360 only when the sum is above 360: 350 + 30 = 380 gives
        // 20, and three more ticks give 110.
        EXPECT_FLOAT_EQ(owner.m_angle, 20.0f) << "380 passes 360";
        mgr.ProcessEffects();
        mgr.ProcessEffects();
        mgr.ProcessEffects();
        EXPECT_FLOAT_EQ(owner.m_angle, 110.0f);
        owner.m_angle = 330.0f;
        mgr.ProcessEffects();
        EXPECT_FLOAT_EQ(owner.m_angle, 360.0f) << "360 itself is kept";
        // Five ticks are done; these 43 make 48, the last one that turns the owner.
        for (int tick = 5; tick < 48; ++tick) {
            mgr.ProcessEffects();
        }
        const float spun = owner.m_angle;
        mgr.ProcessEffects();
        EXPECT_FLOAT_EQ(owner.m_angle, spun) << "no spin from tick 48 on";
        const C3dVector last = kick->m_pos;
        // The owner reference must not be used from here on. 49 ticks have passed, and the two
        // frames below bring m_frame to 51.
        mode.GetWorld()->RemoveActor(4350);
        Frame(mode, 2);
        ASSERT_EQ(mgr.FindEffect(4350, 435), kick) << "the whirlwind plays on without its owner";
        EXPECT_EQ(kick->m_frame, 51);
        EXPECT_EQ(kick->m_pos.x, last.x) << "at the last position";
        EXPECT_GT(DrawnOf(kick->m_ribbons), 0);

        auto* orphan = Launch<CWhirlKickEffect>(4351, 1223, at);
        ASSERT_NE(orphan, nullptr);
        mgr.ProcessEffects();
        EXPECT_EQ(orphan->m_frame, 1) << "a missing owner only stops the spin";
    });
}

} // namespace
} // namespace fxtest
