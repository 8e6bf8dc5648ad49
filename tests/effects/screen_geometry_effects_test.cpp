// The short screen and geometry effects no type creates: the alpha ramp they share, the
// bash ring and sparks, the magnum break's ring and burst sphere.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/direct_life_check.h"
#include "effects/particle_effect_fixture.h"
#include "effects/particles/alpha_ramp.h"
#include "effects/particles/bash_effect.h"
#include "effects/particles/glass_wall.h"
#include "effects/particles/heal_sp_effect.h"
#include "effects/particles/magnum_break.h"
#include "effects/particles/mappillar_effect.h"
#include "effects/particles/sprite_particle.h"
#include "effects/particles/steal_effect.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/texture.h"
#include "modes/game/game_mode.h"
#include "world/world.h"
#include "actors/player.h"

namespace fxtest {
namespace {

// Builds each effect as a local object and launches it directly, because launching by type number
// yields none of them. The first two tests feed tabulated frames to the alpha ramp alone. The
// others launch an effect, call Update once per tick and compare particle alphas, work slots and
// corners with worked values. Where draws are counted, the renderer's lists are cleared just
// before Render, so the queue holds that effect's draws alone. Tests that launch an effect
// themselves call ReleaseParticles before the local goes out of scope. The last test runs each
// effect to its end, or to a tick limit.
struct RampCase {
    const char* name;
    float step;
    float fadeStart;
    float maximum;
    int duration;
    std::vector<int> alphas; // after each tick from frame 0
};

// Alpha is cut to a whole number after every tick, so fractions of the step are lost. The magnum
// break gains 16 a tick instead of 16.93 and stands at 240 after 15 ticks, short of its maximum of
// 255. The fade divides the alpha actually reached by the frames left, 240 / (30 - 15) = 16, so
// the ramp lands on 0 at the last frame whether or not it got to the maximum.
TEST(AlphaRamp, ClimbsHoldsAndFallsToZeroByTheEnd) {
    const RampCase cases[] = {
        {"bash wedge", 28.333334f, 30.0f, 170.0f, 40,
         {28, 56, 84, 112, 140, 168, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170,
          170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 153, 136, 119, 102, 85, 68, 51, 34, 17, 0}},
        {"magnum break", 16.933332f, 15.0f, 255.0f, 30,
         {16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192, 208, 224, 240,
          224, 208, 192, 176, 160, 144, 128, 112, 96, 80, 64, 48, 32, 16, 0}},
        {"fade on the last frame", 30.0f, 4.0f, 180.0f, 5, {30, 60, 90, 120, 0}},
        {"fade at the end drops at once", 50.0f, 3.0f, 255.0f, 3, {50, 100, 150, 0}},
    };
    for (const RampCase& c : cases) {
        // Step and alpha are set once per case and then carried from frame to frame; resetting
        // either inside the frame loop would break the climb or the fade.
        float step = c.step;
        int alpha = 0;
        // The table's length sets the frame count, not the duration: the last case lists four
        // frames for a duration of 3, which takes it to frame 3, where no frames are left to
        // divide by.
        for (int frame = 0; frame < static_cast<int>(c.alphas.size()); ++frame) {
            const int duration = c.duration;
            // The last case asks for a fade on a frame past the duration's end.
            alpha = fx::StepAlphaRamp(alpha, step, frame, duration, c.fadeStart, c.maximum);
            EXPECT_EQ(alpha, c.alphas[frame]) << c.name << " frame " << frame;
        }
    }
}

// The ramp takes the step by reference and overwrites it when the fade starts, so the test reads
// the new step back from its own variable.
TEST(AlphaRamp, TheFloatRampDividesWithoutTruncatingTheStep) {
    float step = 10.0f;
    float alpha = 0.0f;
    // Frames 0 to 5 climb to 60, frame 6 would give 70 and is held at 64, and frame 7 takes off
    // the first fade step, leaving about 42.67.
    for (int frame = 0; frame < 8; ++frame) {
        alpha = fx::StepAlphaRampF(alpha, step, frame, 10, 7.0f, 64.0f);
    }
    // 10 .. 64 held, then at frame 7 the step is -64 / 3 and the fraction stays.
    EXPECT_NEAR(step, -64.0f / 3.0f, 1e-5);
    EXPECT_NEAR(alpha, 64.0f - 64.0f / 3.0f, 1e-4);
}

class ScreenGeometryTest : public ParticleEffectTest {
protected:
    // Returns a copy, so a test can shift an effect's position without moving the player. The mode
    // must already have a world with a player in it.
    static C3dVector PlayerPos(CGameMode& mode) { return mode.GetWorld()->player->m_pos; }
};

TEST_F(ScreenGeometryTest, BashWedgesFollowTheRampAndSparksSpinOutward) {
    // Reduced effects are off, so twenty sparks.
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        CBash bash;
        EXPECT_EQ(bash.m_type, 16);
        EXPECT_EQ(bash.m_duration, 40);
        bash.m_pos = PlayerPos(mode);
        LaunchDirect(bash, 0, 0, bash.m_pos, bash.m_type);
        // A failed ASSERT returns from the lambda, so the fixed indexes below are not reached when
        // a list is too short.
        ASSERT_EQ(bash.m_ring.size(), 10u);
        ASSERT_EQ(bash.m_sparks.size(), 20u);
        // Ten wedges share the full circle at 36 degrees each, so wedge 3 starts at 3 * 36 = 108.
        EXPECT_EQ(bash.m_ring[3]->m_rotation, 108.0f);
        EXPECT_EQ(bash.m_ring[0]->m_work[4].f, 30.0f);
        EXPECT_EQ(bash.m_sparks[0]->m_work[11].f, 27.0f);
        const CParticle* wedge = bash.m_ring[2];
        // The first seven values of the "bash wedge" ramp case, this time read from a wedge after
        // each Update; the seventh is the first one held at the maximum of 170.
        const std::vector<int> expected = {28, 56, 84, 112, 140, 168, 170};
        for (const int alpha : expected) {
            bash.Update(0);
            EXPECT_EQ(wedge->m_alpha, alpha);
        }
        const CParticle* spark = bash.m_sparks[0];
        const float before = spark->m_work[7].f;
        // Drops whatever was queued earlier, so that the count below is exactly ten wedges plus
        // twenty sparks.
        g_renderer->ClearLists();
        bash.Render();
        EXPECT_EQ(Queued().size(), 30u);
        // The wedge spans 72..108 degrees around the screen point, 100 pixels out.
        const CScreenVertex* v = wedge->m_prim.quad;
        // Corner 2 lies on the screen point and corner 0 on the rim. For 72 degrees the rim is
        // about 30.9 pixels to the right and 95.1 up; the y difference is taken the other way
        // round because screen y grows downwards.
        EXPECT_NEAR(v[0].x - v[2].x, 100.0 * std::cos(72 * 3.141592653589793 / 180.0), 1e-3);
        EXPECT_NEAR(v[2].y - v[0].y, 100.0 * std::sin(72 * 3.141592653589793 / 180.0), 1e-3);
        EXPECT_FLOAT_EQ(v[0].rhw, 0.999999f);
        EXPECT_FLOAT_EQ(v[1].u, 0.75f);
        // The two inner corners, 2 and 3, meet at the stored screen point, which is what makes the
        // quad a wedge.
        EXPECT_EQ(v[2].x, bash.m_screenX);
        EXPECT_EQ(v[3].y, bash.m_screenY);
        // The earlier length was read after seven ticks, so this eighth tick alone has to show the
        // growth.
        bash.Update(0);
        EXPECT_GT(spark->m_work[7].f, before) << "the spark lengthens";
        bash.ReleaseParticles();
    });
}

// The screen point is worked out at launch and kept. A change that projected m_pos again in Update
// or Render would make the bash follow its position and fail here.
TEST_F(ScreenGeometryTest, BashStaysAtTheScreenPointItWasLaunchedAt) {
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        CBash bash;
        bash.m_pos = PlayerPos(mode);
        LaunchDirect(bash, 0, 0, bash.m_pos, bash.m_type);
        const float x = bash.m_screenX;
        const float y = bash.m_screenY;
        // Moves the effect in the world after launch; neither the stored point nor the wedge
        // corner drawn from it may react.
        bash.m_pos.x += 20.0f;
        bash.Update(0);
        bash.Render();
        EXPECT_EQ(bash.m_screenX, x);
        EXPECT_EQ(bash.m_screenY, y);
        EXPECT_EQ(bash.m_ring[0]->m_prim.quad[2].x, x);
        bash.ReleaseParticles();
    });
}

// The effect keeps one alpha for all its particles, and each Update hands them the value from
// before that tick's ramp step.
TEST_F(ScreenGeometryTest, MagnumBreakAlphaClimbsTo240AndTheRingBandStopsAt12) {
    RunInGame([&](CGameMode& mode) {
        CMagnumBreak magnum;
        EXPECT_EQ(magnum.m_type, 17);
        magnum.m_pos = PlayerPos(mode);
        LaunchDirect(magnum, 0, 0, magnum.m_pos, magnum.m_type);
        ASSERT_EQ(magnum.m_rings.size(), 20u);
        ASSERT_EQ(magnum.m_bursts.size(), 50u);
        EXPECT_EQ(magnum.m_bursts[49]->m_data[3], 54);
        EXPECT_EQ(magnum.m_bursts[49]->m_data[2], 324);
        const CParticle* ring = magnum.m_rings[0];
        const CParticle* burst = magnum.m_bursts[0];
        std::vector<int> seen;
        float widest = 0.0f;
        while (magnum.IsAlive()) {
            // Has to be read before Update, which replaces it. The particles therefore end on 16,
            // the value of tick 29, and never show the final 0.
            const int shown = magnum.m_effectAlpha;
            magnum.Update(0);
            EXPECT_EQ(ring->m_alpha, shown) << "particles show the previous tick's alpha";
            EXPECT_EQ(burst->m_alpha, shown);
            widest = std::max(widest, ring->m_size);
            seen.push_back(magnum.m_effectAlpha);
        }
        ASSERT_EQ(seen.size(), 30u);
        // Fifteen ticks of 16 give 240; the fade then takes 16 a tick, so index 15 holds 224 and
        // index 29 reaches 0 on the last tick of the life.
        EXPECT_EQ(seen[14], 240);
        EXPECT_EQ(seen[15], 224);
        EXPECT_EQ(seen[29], 0);
        EXPECT_EQ(widest, 12.0f);
        // The life is 30 ticks, and 30 * 3 = 90 degrees.
        EXPECT_NEAR(burst->m_work[5].f, 90.0f, 1e-4) << "3 degrees of spin per tick";
        g_renderer->ClearLists();
        magnum.Render();
        // Twenty rings and fifty bursts. They are still queued although the effect's life is over,
        // since the test calls Render itself and the particles have not been released yet.
        EXPECT_EQ(Queued().size(), 70u);
        magnum.ReleaseParticles();
    });
}

// The duration of 9999 keeps the wall far from its end during the 160 ticks run here, so the alpha
// only climbs, by 30 a tick, and then holds at 180.
TEST_F(ScreenGeometryTest, GlassWallPanelsSwingBetweenTwoHeightsAndClimbTo180) {
    RunInGame([&](CGameMode& mode) {
        CGlassWall wall;
        EXPECT_EQ(wall.m_type, 13);
        EXPECT_EQ(wall.m_duration, 9999);
        wall.m_pos = PlayerPos(mode);
        LaunchDirect(wall, 0, 0, wall.m_pos, wall.m_type);
        ASSERT_EQ(wall.m_particles.size(), 4u);
        ASSERT_NE(wall.m_inner, nullptr) << "the inner animation is launched with the wall";
        EXPECT_EQ(wall.m_inner->m_type, 13);
        // Without an owner the wall faces 180 degrees.
        EXPECT_EQ(wall.m_particles[0]->m_rotation, 270.0f);
        // Panel 2 stands at the facing itself, while panel 0 is turned 90 degrees further, 180 +
        // 90 = 270.
        EXPECT_EQ(wall.m_particles[2]->m_rotation, 180.0f);
        EXPECT_EQ(wall.m_particles[2]->m_offset.x, 3.0f);
        const CParticle* panel = wall.m_particles[0];
        const std::vector<int> alphas = {30, 60, 90, 120, 150, 180, 180};
        // Both start outside the range the panel swings in, so the first reading replaces them.
        float lowest = 100.0f;
        float highest = 0.0f;
        for (int tick = 0; tick < 160; ++tick) {
            wall.Update(0);
            if (tick < static_cast<int>(alphas.size())) {
                EXPECT_EQ(panel->m_alpha, alphas[tick]) << tick;
            }
            lowest = std::min(lowest, panel->m_work[3].f);
            highest = std::max(highest, panel->m_work[3].f);
        }
        // The 160 ticks are enough to touch both turning points, 12.5 apart and centred on 34;
        // with fewer ticks one of the extremes might not be reached.
        EXPECT_FLOAT_EQ(highest, 40.25f);
        EXPECT_FLOAT_EQ(lowest, 27.75f);
        g_renderer->ClearLists();
        wall.Render();
        // A lower bound only: the four panels must be there, and the inner animation may add draws
        // of its own.
        EXPECT_GE(Queued().size(), 4u);
        wall.ReleaseParticles();
    });
}

// Each tick adds work slot 7 to the vertical speed in slot 6. A sparkle that is then moving down
// and lies under the ground has its speed divided by -1.5, so a fall of 3 becomes a rise of 2.
TEST_F(ScreenGeometryTest, StealSparklesBounceOffTheGroundWithTwoThirdsOfTheirSpeed) {
    WriteSpriteFiles("\xC0\xCC\xC6\xD1\xC6\xAE\\particle7.spr", 4);
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        CSteal steal;
        EXPECT_EQ(steal.m_type, 18);
        EXPECT_EQ(steal.m_duration, 50);
        C3dVector at = PlayerPos(mode);
        const CWorld* world = mode.GetWorld();
        // Launched well below the ground, so the sparkles are underground when they fall.
        at.y = world->attr->GetHeight(at.x, at.z) + 40.0f;
        LaunchDirect(steal, 0, 0, at, steal.m_type);
        ASSERT_EQ(steal.m_sparkles.size(), 10u);
        int bounces = 0;
        while (steal.IsAlive()) {
            std::vector<float> expected;
            for (const CSpriteParticle* p : steal.m_sparkles) {
                // The speed expected after the tick must be taken beforehand, as Update overwrites
                // slot 6. Values are matched to sparkles by list order, so the list has to stay
                // unchanged during Update.
                expected.push_back(p->m_work[6].f + p->m_work[7].f);
            }
            steal.Update(0);
            size_t i = 0;
            for (const CSpriteParticle* p : steal.m_sparkles) {
                const float v = expected[i++];
                // y grows downwards: a falling sparkle below the ground turns back up.
                if (v > 0.0f && p->m_pos.y > world->attr->GetHeight(p->m_pos.x, p->m_pos.z)) {
                    // The ground test uses the position after the tick, at the sparkle's own x and
                    // z, while the speed comes from before it.
                    EXPECT_FLOAT_EQ(p->m_work[6].f, v / -1.5f);
                    ++bounces;
                } else {
                    // A sparkle that is rising keeps its speed even below the ground; turning it
                    // round there would drive it back down.
                    EXPECT_FLOAT_EQ(p->m_work[6].f, v);
                }
                EXPECT_EQ(p->m_alpha, 255);
                EXPECT_GE(p->m_frameDelay, 0.0f);
            }
        }
        // With ten sparkles, more than ten bounces means that at least one bounced twice.
        EXPECT_GT(bounces, 10) << "every sparkle bounces, and again with smaller hops";
        // Each sparkle has shrunk by its whole size over the 50 ticks.
        EXPECT_NEAR(steal.m_sparkles.front()->m_size, 0.0f, 1e-4);
        steal.ReleaseParticles();
    });
}

// Four columns of 22 segments make the 88 particles. Column k starts at age 30k, and the height
// depends on age, so the columns repeat one motion 30 ticks apart.
TEST_F(ScreenGeometryTest, PillarsRiseInTurnAndTheLastSegmentOfTheLastColumnStopsAtAge1000) {
    RunInGame([&](CGameMode& mode) {
        CMappillarEffect pillar;
        EXPECT_EQ(pillar.m_type, 247);
        pillar.m_pos = PlayerPos(mode);
        LaunchDirect(pillar, 0, 0, pillar.m_pos, pillar.m_type);
        ASSERT_EQ(pillar.m_particles.size(), 88u);
        // Particles are stored column by column: segment(3, 21) is index 3 * 22 + 21 = 87, the
        // last one.
        auto segment = [&](int k, int n) { return pillar.m_particles[k * 22 + n]; };
        EXPECT_EQ(segment(3, 0)->m_age, 90);
        EXPECT_EQ(segment(2, 5)->m_size, 12.0f);
        // Segments 0 and 21 keep the default corners; the others join the chain.
        CScreenVertex defaults[4];
        CParticle::ResetCorners(defaults);
        for (const int n : {0, 21}) {
            EXPECT_EQ(segment(1, n)->m_corners[0].x, defaults[0].x) << n;
            EXPECT_EQ(segment(1, n)->m_corners[0].y, defaults[0].y) << n;
        }
        // Each inner segment begins where the one before it ended, which leaves no gap between
        // neighbours.
        EXPECT_EQ(segment(1, 2)->m_corners[0].x, segment(1, 1)->m_corners[1].x) << "shared edge";
        struct Point {
            int tick;
            int column;
            float height;
        };
        // Column k waits until tick 200 - 30k, is full height 90 ticks later.
        const Point points[] = {{110, 3, 0.0f}, {170, 0, 0.0f}, {201, 3, 120.0f}, {290, 0, 119.98172f},
                                {291, 0, 120.0f}, {801, 0, 119.0f}, {905, 0, 15.0f}};
        // Runs on through all the points and never goes back, so they must be listed in ascending
        // tick order. The value 119.98172 is 120 * sin(89 degrees), one tick before the top; after
        // age 800 the height drops by 1 a tick, so 905 gives 120 - 105 = 15.
        int tick = 0;
        for (const Point& p : points) {
            while (tick < p.tick) {
                pillar.Update(0);
                ++tick;
            }
            EXPECT_NEAR(segment(p.column, 7)->m_work[3].f, p.height, 1e-3) << "tick " << p.tick;
        }
        // Column 3 began at age 90, so tick 910 brings it to age 1000.
        while (tick < 910) {
            pillar.Update(0);
            ++tick;
        }
        ASSERT_EQ(segment(3, 21)->m_age, 1000);
        const C3dMatrix frozen = segment(3, 21)->m_transform;
        const C3dMatrix moving = segment(3, 20)->m_transform;
        pillar.Update(0);
        ++tick;
        // Only the turning stops for this segment: its matrix stays the same while its age goes on
        // to 1001.
        EXPECT_EQ(segment(3, 21)->m_transform.m[0][0], frozen.m[0][0]);
        EXPECT_EQ(segment(3, 21)->m_transform.m[0][2], frozen.m[0][2]);
        EXPECT_NE(segment(3, 20)->m_transform.m[0][0], moving.m[0][0]) << "the others keep turning";
        EXPECT_EQ(segment(3, 21)->m_age, 1001);
        // Column 0 has sunk to nothing 120 ticks after age 800.
        while (tick < 921) {
            pillar.Update(0);
            ++tick;
        }
        // Height 0 is reached at age 920; one tick later it must still be 0 and not negative.
        EXPECT_EQ(segment(0, 7)->m_work[3].f, 0.0f);
        EXPECT_TRUE(pillar.IsAlive()) << "it never ends by time";
        pillar.ReleaseParticles();
    });
}

// Sparkles are added and removed during Update, unlike the thirty rings, which are all there after
// launch.
TEST_F(ScreenGeometryTest, HealSpSpawnsASparkleEveryOtherFrameAndDropsItAtAge30) {
    WriteSpriteFiles("\xC0\xCC\xC6\xD1\xC6\xAE\\particle2.spr", 4);
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        CHealSp heal;
        EXPECT_EQ(heal.m_type, 14);
        EXPECT_EQ(heal.m_duration, 100);
        heal.m_pos = PlayerPos(mode);
        LaunchDirect(heal, 0, 0, heal.m_pos, heal.m_type);
        ASSERT_EQ(heal.m_rings.size(), 30u);
        EXPECT_TRUE(heal.m_sparkles.empty());
        const CParticle* outer = heal.m_rings[29];
        // Frames 0, 2, 4 ... add one each; a sparkle that has reached age 30 leaves on the
        // next tick, as the next one comes.
        const struct {
            int ticks;
            size_t sparkles;
        } counts[] = {{1, 1}, {2, 1}, {3, 2}, {30, 15}, {31, 15}, {32, 15}, {60, 15}};
        // At tick 31 the sparkle of frame 30 comes and that of frame 0 goes, so the count stays at
        // 15. The ticks in the table must ascend, as the counter only moves forward.
        int tick = 0;
        for (const auto& c : counts) {
            while (tick < c.ticks) {
                heal.Update(0);
                ++tick;
            }
            EXPECT_EQ(heal.m_sparkles.size(), c.sparkles) << "after " << c.ticks << " ticks";
        }
        const CSpriteParticle* oldest = heal.m_sparkles.front();
        // After 60 ticks the front of the list is the sparkle of frame 30, so new ones join at the
        // back. Ten fade ticks from age 20 give 254 - 10 * 25 = 4.
        EXPECT_EQ(oldest->m_age, 30);
        EXPECT_EQ(oldest->m_alpha, 4) << "254 falling by 25 a tick from age 20";
        EXPECT_EQ(heal.m_sparkles.back()->m_alpha, 254);
        EXPECT_EQ(outer->m_alpha, 64) << "the outer cylinder climbed to its maximum";
        // 60 ticks * 10 degrees; the stored angle is not wrapped at 360.
        EXPECT_EQ(outer->m_work[8].f, 600.0f) << "the stored angle advances 10 degrees per tick";
        g_renderer->ClearLists();
        heal.Render();
        EXPECT_GE(Queued().size(), 30u);
        while (heal.IsAlive()) {
            heal.Update(0);
        }
        EXPECT_EQ(outer->m_alpha, 0) << "faded by the end";
        heal.ReleaseParticles();
    });
}

// The numbers are the m_type values the classes carry themselves, yet launching by them gives no
// object of the class. If one is ever hooked up to its type, this test fails and should be changed
// along with it.
TEST_F(ScreenGeometryTest, NoEffectTypeCreatesThem) {
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = PlayerPos(mode);
        EXPECT_EQ(Launch<CBash>(0, 16, at), nullptr);
        EXPECT_EQ(Launch<CSteal>(0, 18, at), nullptr);
        EXPECT_EQ(Launch<CHealSp>(0, 14, at), nullptr);
        EXPECT_EQ(Launch<CGlassWall>(0, 13, at), nullptr);
        EXPECT_EQ(Launch<CMagnumBreak>(0, 17, at), nullptr);
        EXPECT_EQ(Launch<CMappillarEffect>(0, 247, at), nullptr);
    });
}

// Each effect has its own block, so it is gone before the next starts. The second argument of
// RunWholeLife is the tick limit; the effects with a fixed duration must end below it on their
// own.
TEST_F(ScreenGeometryTest, EachRunsItsWholeLifeSane) {
    WriteSpriteFiles("\xC0\xCC\xC6\xD1\xC6\xAE\\particle7.spr", 4);
    WriteSpriteFiles("\xC0\xCC\xC6\xD1\xC6\xAE\\particle2.spr", 4);
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        {
            CBash bash;
            bash.m_pos = PlayerPos(mode);
            // The lambda builds the particle list anew at each call, joining both of the effect's
            // lists into one.
            const int ticks = RunWholeLife(bash, 100, [&] {
                std::vector<CParticle*> all = bash.m_ring;
                all.insert(all.end(), bash.m_sparks.begin(), bash.m_sparks.end());
                return all;
            });
            EXPECT_EQ(ticks, 40);
        }
        {
            CMagnumBreak magnum;
            magnum.m_pos = PlayerPos(mode);
            const int ticks = RunWholeLife(magnum, 100, [&] {
                std::vector<CParticle*> all = magnum.m_rings;
                all.insert(all.end(), magnum.m_bursts.begin(), magnum.m_bursts.end());
                return all;
            });
            EXPECT_EQ(ticks, 30);
        }
        {
            CGlassWall wall;
            wall.m_pos = PlayerPos(mode);
            const int ticks = RunWholeLife(wall, 10000, [&] { return wall.m_particles; });
            EXPECT_EQ(ticks, 9999);
        }
        {
            CSteal steal;
            steal.m_pos = PlayerPos(mode);
            const int ticks = RunWholeLife(
                steal, 100,
                [&] { return std::vector<CParticle*>(steal.m_sparkles.begin(), steal.m_sparkles.end()); },
                PARTICLE_SPRITE);
            EXPECT_EQ(ticks, 50);
        }
        {
            CMappillarEffect pillar;
            pillar.m_pos = PlayerPos(mode);
            // The result equals the limit, which shows that the pillar was still alive when the
            // run was cut off. 1100 ticks also carry every column past its sinking and past age
            // 1000.
            const int ticks = RunWholeLife(pillar, 1100, [&] { return pillar.m_particles; });
            EXPECT_EQ(ticks, 1100) << "it lasts as long as its owner";
        }
        {
            CHealSp heal;
            heal.m_pos = PlayerPos(mode);
            // Only the rings are handed over, because the sparkles come and go during the run; the
            // check below makes sure that none is left at the end.
            const int ticks = RunWholeLife(heal, 200, [&] { return heal.m_rings; });
            EXPECT_EQ(ticks, 100);
            EXPECT_TRUE(heal.m_sparkles.empty());
        }
    });
}

} // namespace
} // namespace fxtest
