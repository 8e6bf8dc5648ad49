// The heal bursts: the spawn schedule per type, the ring walls' growth and fade, the
// sparkles' twinkle, rise and camera facing, and the start sounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/effect_fixture.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/heal_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/tex_mgr.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

// Steps heal bursts one tick at a time and checks how their ring segments and sparkles are built,
// moved, faded and drawn. A test sets m_type first, because Init and Process take the schedule and
// shape from it; each Process call then advances the burst by one tick. The particles collect in
// m_ringsA, m_ringsB and m_sparks, and the tests that build them end with ReleaseParticles. Random
// draws are scripted where exact values matter and left free elsewhere.
class HealTest : public EffectTest {
protected:
    void SetUp() override {
        // This override replaces the base fixture's SetUp, so the base version has to be called by
        // hand, and it comes before recording starts.
        EffectTest::SetUp();
        StartRecording();
    }
};

TEST_F(HealTest, EachTypeBuildsItsRingsOnceAndBurstsSparklesOnItsSchedule) {
    // The burst ticks follow fixed steps. Type 312 bursts each 6 ticks from 0 to 48 and type 320
    // stops at 24. Type 325 merges the 0 to 48 series with a second one that starts at 2 and steps
    // by 9 (2, 11, 20, 29, 38, 47), which gives 15 bursts.
    const struct {
        int type;
        std::size_t ringsA, ringsB;
        std::vector<int> bursts;
    } cases[] = {
        {253, 42, 42, {}},
        {312, 42, 0, {0, 6, 12, 18, 24, 30, 36, 42, 48}},
        {320, 42, 0, {0, 6, 12, 18, 24}},
        {325, 84, 84, {0, 2, 6, 11, 12, 18, 20, 24, 29, 30, 36, 38, 42, 47, 48}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        AllowUnscriptedDraws();
        CHealEffect effect;
        effect.m_type = c.type;
        effect.Init();
        EXPECT_EQ(effect.m_duration, 100);
        std::vector<int> bursts;
        for (int tick = 0; tick < 100; ++tick) {
            // A burst is recognised by the sparkle list growing during the tick. Two bursts
            // falling on one tick would be noted once here, but the total count further down would
            // give them away.
            const std::size_t before = effect.m_sparks.size();
            effect.Process();
            if (effect.m_sparks.size() > before) {
                bursts.push_back(tick);
            }
            // 325 builds its second pair of rings on the second tick.
            if (tick == 0 && c.type == 325) {
                EXPECT_EQ(effect.m_ringsA.size(), 42u);
            }
        }
        // A ring has 21 segments, numbered 0 to 20, so 42 stands for two rings and 84 for four.
        EXPECT_EQ(effect.m_ringsA.size(), c.ringsA);
        EXPECT_EQ(effect.m_ringsB.size(), c.ringsB);
        EXPECT_EQ(bursts, c.bursts);
        // Four sparkles per burst, so type 325 ends with 60. They are still in the list after 100
        // ticks, which shows that none was removed along the way.
        EXPECT_EQ(effect.m_sparks.size(), 4 * c.bursts.size());
        EXPECT_EQ(effect.m_tick, 100);
        effect.ReleaseParticles();
        EXPECT_TRUE(effect.m_ringsA.empty() && effect.m_ringsB.empty() && effect.m_sparks.empty());
    }
}

TEST_F(HealTest, ARingWallRisesOverNinetyTicksFadesInAndOutAndClosesInTwentyDrawnSegments) {
    CHealEffect effect;
    effect.m_type = 253; // kind 5: radius 60, fade from age 40
    ScriptRandom({3, 10, 20, 30, 40});
    effect.Init();
    effect.Process();
    EXPECT_EQ(effect.m_fadeTickA, 40);
    EXPECT_EQ(effect.m_fadeTickB, 40);
    // The first 21 entries belong to ring 0, so index 5 is its segment 5. The pointer is kept and
    // read again after later ticks.
    const CParticle* p = effect.m_ringsA[5];
    EXPECT_EQ(p->m_alpha, 5);
    EXPECT_FLOAT_EQ(p->m_corners[1].y, 0.0f) << "no wall at age 0";
    // Ring 0 starts at 0 degrees, 18 a segment: segment 5 ends at 90.
    EXPECT_NEAR(p->m_corners[3].z, 4.6f, 1e-5f);
    // Segment 20 ends where segment 0 began: the ring closes.
    EXPECT_NEAR(effect.m_ringsA[20]->m_corners[3].x, effect.m_ringsA[0]->m_corners[3].x, 1e-5f);
    std::vector<int> alphas;
    for (int tick = 1; tick < 60; ++tick) {
        effect.Process();
        alphas.push_back(p->m_alpha);
    }
    // The first tick left alpha at 5, and alphas[i] is the value after tick i + 1. Tick 15
    // therefore gives 5 + 15 * 5 = 80, tick 39 still shows 80, and tick 40, the fade tick, shows
    // 78.
    EXPECT_EQ(alphas[14], 80) << "5 a tick up to age 15";
    EXPECT_EQ(alphas[38], 80);
    EXPECT_EQ(alphas[39], 78) << "2 a tick from the fade tick";
    // Age 59 (below 90): the wall height has grown by sin(age).
    const int age = p->m_age - 1;
    // The wave term depends on age and segment: 4 * 59 + 34 * 5 is 406, which wraps to 46 degrees.
    // That gives a full height of about 55.8, and sin(59) scales it to roughly 47.8. Upwards is
    // negative y, hence the minus sign in the check.
    const float e = (60.0f * 0.25f * SinDeg((4 * age + 34 * 5) % 360) + 45.0f) * SinDeg(age);
    EXPECT_NEAR(p->m_corners[1].y, -e, 1e-3f);
    effect.ReleaseParticles();
}

TEST_F(HealTest, SparklesTwinkleLaterForLowerIndicesExceptFor312) {
    for (const char* name : {"effect\\pok1.tga", "effect\\pok3.tga"}) {
        // Character 10 of the name is the digit after "effect\pok", so the two one-pixel files get
        // different colours.
        m_env.WriteData(std::string("texture\\") + name, WriteTga(1, 1, {name[10] == '1' ? 0xFF0000FFu : 0xFF00FF00u}));
    }
    CTexture* pok1 = g_TexMgr.GetTexture("effect\\pok1.tga", 0);
    CTexture* pok3 = g_TexMgr.GetTexture("effect\\pok3.tga", 0);
    for (const int type : {313, 312}) {
        SCOPED_TRACE(type);
        AllowUnscriptedDraws();
        CHealEffect effect;
        effect.m_type = type;
        effect.Init();
        effect.Process();
        ASSERT_EQ(effect.m_sparks.size(), 4u);
        std::vector<int> twinkles[4];
        for (int tick = 1; tick < 40; ++tick) {
            effect.Process();
            for (int i = 0; i < 4; ++i) {
                if (effect.m_sparks[i]->m_texture == pok3) {
                    // The age is taken back by one for the same reason as in the ring test, so the
                    // list holds the ages at which the texture was chosen.
                    twinkles[i].push_back(effect.m_sparks[i]->m_age - 1);
                }
            }
        }
        for (int i = 0; i < 4; ++i) {
            // Outside type 312, sparkle i shows the other texture for two ticks: sparkle 0 at ages
            // 35 and 36, sparkle 3 at 14 and 15. The 39 ticks run above reach past the latest of
            // these.
            const std::vector<int> expected =
                type == 312 ? std::vector<int>{} : std::vector<int>{35 - 7 * i, 36 - 7 * i};
            EXPECT_EQ(twinkles[i], expected) << i;
            EXPECT_TRUE(effect.m_sparks[i]->m_texture == pok1);
        }
        effect.ReleaseParticles();
    }
}

TEST_F(HealTest, ASparkleFadesInRisesAndTurnsItsSquare) {
    CHealEffect effect;
    effect.m_type = 313; // kind 0: size 2 + 0.1 (d mod 10), rise 0.4 + 0.01 (d mod 40)
    // Five ring draws, then per sparkle z, x, size and rise.
    ScriptRandom({5, 1, 2, 3, 4, 7, 9, 9, 4, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3});
    effect.Init();
    effect.Process();
    const CParticle* p = effect.m_sparks[0];
    // The first sparkle uses draws 7, 9, 9 and 4. They give z = 7 - 6 = 1, x = 9 - 6 = 3, a size
    // of 2 + 0.9 = 2.9 and a rise of 0.4 + 0.04 = 0.44. Since z is drawn before x, swapping the
    // two calls would swap the results.
    EXPECT_FLOAT_EQ(p->m_offset.x, static_cast<float>(9 % 13 - 6)) << "x from the second draw";
    EXPECT_FLOAT_EQ(p->m_offset.z, static_cast<float>(7 % 13 - 6));
    EXPECT_FLOAT_EQ(p->m_size, 2.9f);
    EXPECT_FLOAT_EQ(p->m_work[3].f, 0.44f);
    EXPECT_EQ(p->m_alpha, 12);
    EXPECT_EQ(p->m_work[2].i, 355);
    // One tick has passed, so the sparkle has climbed by exactly one rise step, towards negative
    // y.
    EXPECT_NEAR(p->m_offset.y, -0.44f, 1e-6f);
    // Without a camera the square is tilted by 90 degrees about x: P0 stays on x.
    EXPECT_NEAR(p->m_corners[1].x, p->m_offset.x + CosDeg(355) * 2.9f, 1e-4f);
    EXPECT_NEAR(p->m_corners[1].y, p->m_offset.y - SinDeg(355) * 2.9f, 1e-4f);
    effect.ReleaseParticles();
}

TEST_F(HealTest, FaceCameraTiltsByTheLatitudeAndTurnsBackByTheLongitude) {
    // The tilt about x is 90 degrees minus the latitude, cut to whole degrees. At latitude 0 it
    // turns z into -y; at -45.5 it is 135.5, cut to 135, whose sine and cosine are sin(45) and
    // -cos(45). Longitude 90 then turns x into -z.
    const struct {
        float longitude;
        float latitude;
        C3dVector in;
        C3dVector out;
    } cases[] = {
        {0.0f, 0.0f, {1, 0, 0}, {1, 0, 0}},
        {0.0f, 0.0f, {0, 0, 1}, {0, -1, 0}},
        {90.0f, 0.0f, {1, 0, 0}, {0, 0, -1}},
        {0.0f, -45.5f, {0, 0, 1}, {0, -SinDeg(45), -CosDeg(45)}},
    };
    for (const auto& c : cases) {
        RunInGame(
            [&](CGameMode&) {
                // The same vector goes into all four corners and corner 2 is compared, so a
                // function that turned only the first corner would fail.
                C3dVector points[4] = {c.in, c.in, c.in, c.in};
                CHealEffect::FaceCamera(points);
                EXPECT_NEAR(points[2].x, c.out.x, 1e-5f) << c.longitude << "/" << c.latitude;
                EXPECT_NEAR(points[2].y, c.out.y, 1e-5f) << c.longitude << "/" << c.latitude;
                EXPECT_NEAR(points[2].z, c.out.z, 1e-5f) << c.longitude << "/" << c.latitude;
            },
            c.longitude, c.latitude);
    }
}

TEST_F(HealTest, TheStartSoundsByType) {
    const struct {
        int type;
        // A null wave means that the type must schedule no sound at all.
        const char* wave;
    } cases[] = {
        {253, "effect\\\xC8\xED\xB1\xE2.wav"}, {312, "_heal_effect.wav"}, {325, "_heal_effect.wav"}, {1113, nullptr}};
    for (const auto& c : cases) {
        CHealEffect effect;
        effect.m_type = c.type;
        // Called without Init or Process, so the event list holds just what the sound schedule
        // adds.
        effect.ScheduleSounds();
        if (c.wave == nullptr) {
            EXPECT_TRUE(effect.m_events.empty());
            continue;
        }
        ASSERT_EQ(effect.m_events.size(), 1u);
        EXPECT_EQ(effect.m_events[0].waveName, c.wave);
        EXPECT_EQ(effect.m_events[0].frame, 0);
    }
}

TEST_F(HealTest, SegmentZeroIsNotDrawnAndSparklesAre) {
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode&) {
        CHealEffect effect;
        effect.m_type = 313;
        effect.Init();
        effect.Process();
        effect.Process();
        effect.Render();
        // Type 313 has four rings here. Each has 21 segments of which segment 0 is skipped, so 4 *
        // 20 walls plus 4 sparkles make 84 queued draws.
        EXPECT_EQ(Queued().size(), 4u * 20u + 4u);
        effect.ReleaseParticles();
    });
}

} // namespace
} // namespace fxtest
