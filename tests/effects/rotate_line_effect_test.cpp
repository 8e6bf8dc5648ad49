// The whirlwind bands: the two types, the running state handed along a band, its
// first-tick arcs and turns, a missing first segment, the lifetime, and the storm-swirl
// variant that no type creates.
#include <gtest/gtest.h>

#include <vector>

#include "effects/effect_fixture.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/rotate_bg_effect.h"
#include "effects/particles/rotate_line_effect.h"
#include "foundation/trig_tables.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

class RotateLineTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        StartRecording();
    }
    // Finds a segment in the flat list, which stores 21 segments per band, one band after another:
    // band 2, segment 20 is index 62. The sum holds only while all 84 entries are present, so the
    // tests that erase entries index m_bands themselves.
    CParticle* Segment(CRotateLineEffect& effect, int band, int i) { return effect.m_bands[band * 21 + i]; }
};

// Init uses one random draw per band and sets the tilt to 80 plus the draw's remainder by 21: 0, 5
// and 20 give 80, 85 and 100, while 33 wraps to 12 and gives 92. From one band to the next the
// radius drops by 1 and the height by 5, so band 3 of type 986 has radius 4 and height 13.
TEST_F(RotateLineTest, Type986IsDarkAndAlphaBlendedAnd1000BlueAdditiveAndWider) {
    const struct {
        int type;
        int rgb[3];
        int dest;
        float radius0;
    } cases[] = {{986, {50, 50, 50}, 6, 7.0f}, {1000, {100, 100, 255}, 2, 10.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CRotateLineEffect effect;
        effect.m_type = c.type;
        ScriptRandom({0, 5, 20, 33});
        effect.Init();
        ASSERT_EQ(effect.m_bands.size(), 84u);
        const int tilts[4] = {80, 85, 100, 92};
        for (int band = 0; band < 4; ++band) {
            const CParticle* p = Segment(effect, band, 9);
            EXPECT_FLOAT_EQ(p->m_size, c.radius0 - static_cast<float>(band));
            EXPECT_EQ(p->m_work[1].i, tilts[band]);
            EXPECT_FLOAT_EQ(p->m_work[3].f, static_cast<float>(28 - 5 * band));
            EXPECT_EQ(p->m_red, c.rgb[0]);
            EXPECT_EQ(p->m_blue, c.rgb[2]);
            EXPECT_EQ(p->m_destBlend, c.dest);
            EXPECT_EQ(p->m_alpha, 50);
        }
        effect.ReleaseParticles();
    }
}

// One tick passes a running state through the band. Segment 0 moves its own start values on by 5
// degrees of turn, 3 of arc and 1 of alpha, and each later segment adds the same steps to what the
// one before it reached. From 0, 30 and 50, segment 0 gets 5, 33 and 51, and segment 20 gets 105,
// 93 and 71. Band 2 starts at 180, hence 185 and 285.
TEST_F(RotateLineTest, OnTheFirstTickEachSegmentLiesFiveDegreesOnWithAnArcThreeDegreesWider) {
    CRotateLineEffect effect;
    effect.m_type = 986;
    ScriptRandom({0, 0, 0, 0});
    effect.Init();
    effect.Process();
    const struct {
        int band, i;
        float turn;
        int arc;
        int alpha;
    } cases[] = {{0, 0, 5.0f, 33, 51}, {0, 20, 105.0f, 93, 71}, {2, 0, 185.0f, 33, 51}, {2, 20, 285.0f, 93, 71}};
    for (const auto& c : cases) {
        const CParticle* p = Segment(effect, c.band, c.i);
        EXPECT_FLOAT_EQ(p->m_rotation, c.turn) << c.band << "/" << c.i;
        EXPECT_EQ(p->m_work[2].i, c.arc) << c.band << "/" << c.i;
        EXPECT_EQ(p->m_alpha, c.alpha) << c.band << "/" << c.i;
    }
    // Segment 20's edge: azimuth trunc(93 / 21) x 20 + 105 = 185 at radius 7.
    const CParticle* last = Segment(effect, 0, 20);
    EXPECT_NEAR(last->m_corners[3].x, 7.0f * CosDeg(185), 1e-5f);
    EXPECT_NEAR(last->m_corners[3].y, -28.0f, 1e-5f);
    // The opposite edge differs from the lift by 3 less the sine of the tilt, about 2.02, so it
    // lies near -25.98.
    EXPECT_NEAR(last->m_corners[1].y, 3.0f - SinDeg(80) - 28.0f, 1e-5f);
    // Neighbouring quads share an edge, so the coordinates have to be equal exactly; a difference
    // would open a gap in the band.
    EXPECT_EQ(last->m_corners[0].x, Segment(effect, 0, 19)->m_corners[1].x);
    effect.ReleaseParticles();
}

// The step reads a segment's age before raising it, so the fourteenth call works with age 13, the
// first one past 12, and call 52 works with age 51.
TEST_F(RotateLineTest, AfterTwelveTicksTheBandsWidenAndAfterFiftyTheyFade) {
    CRotateLineEffect effect;
    effect.m_type = 1000;
    ScriptRandom({0, 0, 0, 0});
    effect.Init();
    for (int tick = 0; tick < 14; ++tick) {
        effect.Process();
    }
    // Age 13: segment 0 took its radius 10 and every segment adds 0.1 to its predecessor.
    EXPECT_NEAR(Segment(effect, 0, 0)->m_size, 10.1f, 1e-5f);
    EXPECT_NEAR(Segment(effect, 0, 4)->m_size, 10.5f, 1e-4f);
    const int alphaAt12 = Segment(effect, 0, 0)->m_alpha;
    // These 37 calls cover ages 14 to 50, a stretch in which alpha neither rises nor falls.
    for (int tick = 14; tick < 51; ++tick) {
        effect.Process();
    }
    EXPECT_EQ(Segment(effect, 0, 0)->m_alpha, alphaAt12);
    effect.Process(); // age 51 for the first ones
    EXPECT_EQ(Segment(effect, 0, 0)->m_alpha, alphaAt12 - 1);
    // The fade is handed along the band like the other values: segment 0 loses 1, and segment 3 is
    // the fourth step, so it loses 4.
    EXPECT_EQ(Segment(effect, 0, 3)->m_alpha, alphaAt12 - 4);
    effect.ReleaseParticles();
}

TEST_F(RotateLineTest, ABandWithoutItsFirstSegmentCarriesOnTheStateBeforeIt) {
    CRotateLineEffect effect;
    effect.m_type = 986;
    ScriptRandom({0, 0, 0, 0});
    effect.Init();
    // As if the pool had given no particle for the first segments of bands 0 and 1.
    FreeParticle(effect.m_bands[21]);
    FreeParticle(effect.m_bands[0]);
    // Index 21 has to go before index 0, because erasing the front entry would shift band 1's
    // first segment to index 20.
    effect.m_bands.erase(effect.m_bands.begin() + 21);
    effect.m_bands.erase(effect.m_bands.begin());
    effect.Process();
    const CParticle* untouched = effect.m_bands[0]; // band 0, segment 1
    EXPECT_EQ(untouched->m_work[2].i, 30) << "nothing steps before a first segment";
    EXPECT_FLOAT_EQ(untouched->m_rotation, 0.0f);
    // A segment that is not stepped still ages, so waiting does not hold back its widening or
    // fading.
    EXPECT_EQ(untouched->m_age, 1);
    const CParticle* carried = effect.m_bands[20]; // band 1, segment 1
    ASSERT_EQ(carried->m_data[3], 1);
    EXPECT_FLOAT_EQ(carried->m_rotation, 90.0f) << "no first segment stepped yet: band 1 waits too";
    // With two entries gone, index 40 is band 2, segment 0. It starts at 180 and turns by 5.
    EXPECT_FLOAT_EQ(effect.m_bands[40]->m_rotation, 185.0f) << "band 2 steps from its own first segment";
    effect.ReleaseParticles();
}

// Only a first segment loads the running state anew; nothing clears it between bands. Without that
// segment, band 1 goes on from band 0's last one, whose turn of 105 and arc of 93 become 110 and
// 96.
TEST_F(RotateLineTest, TheFirstSegmentOfABandGoneTheBandFollowsThePreviousBand) {
    CRotateLineEffect effect;
    effect.m_type = 986;
    ScriptRandom({0, 0, 0, 0});
    effect.Init();
    FreeParticle(effect.m_bands[21]);
    effect.m_bands.erase(effect.m_bands.begin() + 21);
    effect.Process();
    const CParticle* carried = effect.m_bands[21]; // band 1, segment 1
    ASSERT_EQ(carried->m_data[3], 1);
    EXPECT_FLOAT_EQ(carried->m_rotation, 110.0f) << "band 0 ended at 105";
    EXPECT_EQ(carried->m_work[2].i, 96);
    effect.ReleaseParticles();
}

// A quad spans two neighbouring segments, so 21 segments give 20 quads and four bands queue 80.
// The frame counter is then set by hand to both sides of the limit instead of running all the
// ticks.
TEST_F(RotateLineTest, TheWhirlwindEndsAfterSixtyTicksAndDrawsTwentyQuadsABand) {
    RunInGame([&](CGameMode&) {
        CRotateLineEffect effect;
        effect.m_type = 1000;
        ScriptRandom({0, 0, 0, 0});
        effect.Init();
        effect.Process();
        effect.Render();
        EXPECT_EQ(Queued().size(), 80u);
        effect.m_frame = 59;
        EXPECT_TRUE(effect.IsAlive());
        effect.m_frame = 60;
        EXPECT_FALSE(effect.IsAlive());
        effect.ReleaseParticles();
    });
}

TEST_F(RotateLineTest, TheStormVariantAddsSwirlColumnsAndPlainFlatBands) {
    CRotateBgEffect effect;
    // The first two draws are the turns of the two swirl columns of ten, which is why swirl 10
    // stands at 200. The other four set the band tilts to 80.
    ScriptRandom({100, 200, 0, 0, 0, 0});
    effect.Init();
    ASSERT_EQ(effect.m_swirls.size(), 20u);
    ASSERT_EQ(effect.m_bands.size(), 84u);
    const CParticle* band = effect.m_bands[30];
    EXPECT_EQ(band->m_alpha, 0);
    EXPECT_EQ(band->m_red, 255);
    EXPECT_EQ(band->m_destBlend, 2);
    EXPECT_FLOAT_EQ(effect.m_swirls[10]->m_rotation, 200.0f);
    ScriptRandom({2, 0});
    effect.Process();
    const CParticle* first = effect.m_swirls[0];
    const CParticle* second = effect.m_swirls[1];
    EXPECT_EQ(first->m_alpha, 1);
    EXPECT_FLOAT_EQ(first->m_rotation, 105.0f);
    EXPECT_NEAR(first->m_transform.m[3][1], -30.0f, 1e-4f);
    EXPECT_NEAR(second->m_transform.m[3][1], -25.0f, 1e-4f);
    // Scale bases 40 and 40 - 2.0 x 2: the quads are 20 and 18 wide.
    EXPECT_NEAR(std::hypot(first->m_transform.m[0][0], first->m_transform.m[0][1], first->m_transform.m[0][2]), 20.0f,
                1e-4f);
    EXPECT_NEAR(std::hypot(second->m_transform.m[0][0], second->m_transform.m[0][1], second->m_transform.m[0][2]),
                18.0f, 1e-4f);
    // No width: the band's top edge is the tilt's drop below the lift.
    const CParticle* top = effect.m_bands[5];
    EXPECT_NEAR(top->m_corners[1].y, -SinDeg(80) - 28.0f, 1e-5f);
    effect.m_frame = 70;
    // Two draws are offered so that an unwanted step would show up as a missing one.
    ScriptRandom({1, 1});
    effect.Process();
    EXPECT_EQ(first->m_alpha, 0) << "past 60 the swirls fade";
    EXPECT_EQ(RandomLeft(), 2u) << "a faded swirl does not step";
    // The two draws left over on purpose are dropped here, as RoutineTest::TearDown does with its
    // padding.
    m_draws.clear();
    effect.ReleaseParticles();
    EXPECT_TRUE(effect.m_swirls.empty() && effect.m_bands.empty());
}

} // namespace
} // namespace fxtest
