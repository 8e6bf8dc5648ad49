// The ring column: its 22 segments and the closed wall they build, the height scale as it
// swells and sinks, the turn of a degree per tick, the silent launch and the end at 350.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/player.h"
#include "effects/particle_effect_fixture.h"
#include "effects/particles/verse_song_effect.h"
#include "effects/skill/effect_env.h"
#include "graphics/texture.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Checks a column effect of type 1059 against shape, scale, turn and lifetime values worked out
// here by hand. Each test launches it at the player inside a running game mode. The scale, turn
// and drawing tests step it with Process on the ring itself, while the lifetime test goes through
// the effect manager, which also drops it at the end. The shape is read before any tick, the
// drawing after one tick from emptied renderer lists. Angles are written in degrees and turned to
// radians with this factor.
constexpr double kRadPerDeg = 3.141592653589793 / 180.0;

class VerseSongTest : public ParticleEffectTest {
protected:
    static C3dVector PlayerPos(CGameMode& mode) { return mode.GetWorld()->player->m_pos; }
    // The column launched beside the player (within the culling distance).
    CVerseSongEffect* LaunchColumn(CGameMode& mode) { return Launch<CVerseSongEffect>(0, 1059, PlayerPos(mode)); }
};

TEST_F(VerseSongTest, TwentyTwoSegmentsOfWhichOneToTwentyCloseTheWall) {
    RunInGame([&](CGameMode& mode) {
        CVerseSongEffect* ring = LaunchColumn(mode);
        ASSERT_NE(ring, nullptr);
        // A fatal check, since the loops below index segments up to 21.
        ASSERT_EQ(ring->m_segments.size(), 22u);
        for (int i = 0; i < 22; ++i) {
            const CParticle* p = ring->m_segments[i];
            EXPECT_EQ(p->m_data[2], i);
            EXPECT_EQ(p->m_alpha, 50);
            EXPECT_EQ(p->m_red, 50);
            EXPECT_EQ(p->m_green, 200);
            EXPECT_EQ(p->m_blue, 50);
            ASSERT_NE(p->m_texture, nullptr);
            EXPECT_STREQ(p->m_texture->GetName(), "effect\\ring_blue.tga");
        }
        // Segments 0 and 21 keep the default quad corners.
        for (const int i : {0, 21}) {
            const CParticle* p = ring->m_segments[i];
            EXPECT_EQ(p->m_corners[0].x, -1.0f) << i;
            EXPECT_EQ(p->m_corners[0].y, 1.0f) << i;
            EXPECT_EQ(p->m_corners[3].x, 1.0f) << i;
            EXPECT_EQ(p->m_corners[3].y, -1.0f) << i;
        }
        // Segment i stands at 18 i degrees on a circle of radius 2.5, 120 high, and
        // starts where segment i - 1 ended; segment 20 ends at 0 degrees.
        for (int i = 1; i <= 20; ++i) {
            const CParticle* p = ring->m_segments[i];
            // Segment 20 ends at 20 * 18 = 360 degrees, written as 0, which is where segment 1
            // starts. So segment 1 spans 0 to 18 degrees, segment 20 spans 342 to 0, and no gap is
            // left.
            const double at = (i == 20 ? 0 : 18 * i) * kRadPerDeg;
            const double from = 18 * (i - 1) * kRadPerDeg;
            EXPECT_NEAR(p->m_corners[3].x, 2.5 * std::cos(at), 1e-4) << i;
            EXPECT_NEAR(p->m_corners[3].z, 2.5 * std::sin(at), 1e-4) << i;
            EXPECT_EQ(p->m_corners[3].y, 0.0f) << i;
            EXPECT_NEAR(p->m_corners[1].x, 2.5 * std::cos(at), 1e-4) << i;
            // Height runs along negative y: corners 0 and 1 form the top edge at -120, corners 2
            // and 3 the base at 0.
            EXPECT_NEAR(p->m_corners[1].y, -120.0, 1e-4) << i;
            EXPECT_NEAR(p->m_corners[2].x, 2.5 * std::cos(from), 1e-4) << i;
            EXPECT_NEAR(p->m_corners[2].z, 2.5 * std::sin(from), 1e-4) << i;
            EXPECT_NEAR(p->m_corners[0].y, -120.0, 1e-4) << i;
        }
    });
}

TEST_F(VerseSongTest, TheHeightScaleSwellsFromFlatThenSinksNeverBelowZero) {
    // Rows must stand in rising age, because one ring serves them all. From age 20 to 140 the
    // scale is 1.32 * sin(age - 20): 0 at 20, 1.32 at 110. Then the height loses 0.5 plus a
    // hundredth of itself each tick, 120 - 0.5 - 1.2 = 118.3 at age 141, and the scale is 1.1 *
    // height / 100.
    const struct {
        int age;      // the age of the last processed tick
        double scale; // drawn height factor
        double height;
    } cases[] = {
        {0, 0.011, 120.0},
        {19, 0.011, 120.0},
        {20, 0.0, 120.0},
        {110, 1.32, 120.0},
        {140, 1.32 * std::sin(120 * kRadPerDeg), 120.0},
        {141, 1.1 * 118.3 / 100.0, 118.3},
        {142, 1.1 * (118.3 - 0.5 - 1.183) / 100.0, 118.3 - 0.5 - 1.183},
        {349, 0.0, 0.0},
    };
    RunInGame([&](CGameMode& mode) {
        CVerseSongEffect* ring = LaunchColumn(mode);
        ASSERT_NE(ring, nullptr);
        int age = 0;
        for (const auto& c : cases) {
            // Runs the ticks still missing up to and including c.age; from the row for 20 to the
            // row for 110 that is 90 calls.
            for (; age <= c.age; ++age) {
                ring->Process();
            }
            for (const CParticle* p : ring->m_segments) {
                ASSERT_EQ(p->m_age, c.age + 1);
                EXPECT_NEAR(p->m_transform.m[1][1], c.scale, 1e-4) << "age " << c.age;
                EXPECT_NEAR(p->m_speed, c.height, 1e-3) << "age " << c.age;
                EXPECT_GE(p->m_work[3].f, 0.0f);
            }
        }
    });
}

TEST_F(VerseSongTest, TheRingTurnsOneDegreeBackEachTick) {
    RunInGame([&](CGameMode& mode) {
        CVerseSongEffect* ring = LaunchColumn(mode);
        ASSERT_NE(ring, nullptr);
        for (int age = 0; age <= 40; ++age) {
            ring->Process();
            const C3dMatrix& m = ring->m_segments[5]->m_transform;
            // The angle comes from the ratio of two entries, so a scale common to both cancels
            // out. Stopping at 40 degrees keeps clear of the jump atan2 makes at 180.
            const double turn = std::atan2(m.m[2][0], m.m[2][2]) / kRadPerDeg;
            EXPECT_NEAR(turn, -age, 1e-3) << "age " << age;
        }
    });
}

TEST_F(VerseSongTest, ItPlaysNoSoundForItsOwnTypeAndEndsAtFrame350) {
    std::vector<std::string> heard;
    // The sink writes to the local list by reference, so it is replaced before that list goes out
    // of scope.
    fx::SetWaveSink([&](const char* wave, float, float, float) { heard.emplace_back(wave); });
    RunInGame([&](CGameMode& mode) {
        CEffectMgr& manager = *CEffectMgr::GetInstance();
        CVerseSongEffect* ring = LaunchColumn(mode);
        ASSERT_NE(ring, nullptr);
        EXPECT_TRUE(ring->m_events.empty()) << "the start sound is queued for type 715 only";
        // Stops one tick short of the end, so that the next call alone shows the step from alive
        // to dead.
        for (int tick = 0; tick < 349; ++tick) {
            manager.ProcessEffects();
        }
        EXPECT_EQ(ring->m_frame, 349);
        EXPECT_TRUE(ring->IsAlive());
        manager.ProcessEffects();
        EXPECT_EQ(ring->m_frame, 350);
        EXPECT_FALSE(ring->IsAlive());
        // The dead ring is dropped on the pass after its last tick, so its pointer is not used
        // from here on.
        manager.ProcessEffects();
        EXPECT_EQ(manager.FindEffect(0, 1059), nullptr);
    });
    fx::SetWaveSink({});
    EXPECT_TRUE(heard.empty());
}

TEST_F(VerseSongTest, TheWallIsDrawnOnceAroundTheTexture) {
    RunInGame([&](CGameMode& mode) {
        CVerseSongEffect* ring = LaunchColumn(mode);
        ASSERT_NE(ring, nullptr);
        ring->Process();
        // Emptied after the tick, so that the queue holds what this one Render adds.
        g_renderer->ClearLists();
        ring->Render();
        const std::vector<CRenderPrim*> queued = Queued();
        ASSERT_EQ(queued.size(), 22u);
        // Segment 20 runs from u 19/21 to 20/21, its top at v 0.
        const CRenderPrim* last = queued[20];
        EXPECT_FLOAT_EQ(last->vertices[0].u, 19.0f / 21.0f);
        EXPECT_FLOAT_EQ(last->vertices[1].u, 20.0f / 21.0f);
        EXPECT_EQ(last->vertices[0].v, 0.0f);
        EXPECT_EQ(last->vertices[3].v, 1.0f);
    });
}

} // namespace
} // namespace fxtest
