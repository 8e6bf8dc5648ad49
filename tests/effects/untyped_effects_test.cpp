// Effect classes that no effect type creates, constructed directly and run the way the
// manager runs an effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "direct_effect_runner.h"
#include "effects/particle_effect_fixture.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/electric_effect.h"
#include "effects/particles/flower_casting_effect.h"
#include "effects/particles/fortune_kiss.h"
#include "effects/skill/effect_env.h"
#include "effects/particles/hit_line_effect.h"
#include "graphics/3d_device.h"
#include "graphics/texture.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Expected angles are computed in double with the standard library, so the comparisons with the
// effects' float results use small tolerances.
constexpr double kRadPerDeg = 3.141592653589793 / 180.0;

// Adds a launch point and a whole-life run to the particle fixture. The effects are built on the
// stack and launched directly, so a test that does not run one to its end through RunLife has to
// call ReleaseParticles itself.
class UntypedEffectTest : public ParticleEffectTest {
protected:
    static C3dVector PlayerPos(CGameMode& mode) { return mode.GetWorld()->player->m_pos; }

    // Runs the effect for its life (or `maxTicks`), checking after every tick that no
    // particle position or corner is NaN and every alpha is within 0..255, and at the end
    // that every particle went back to its pool. Returns the ticks run.
    // `taken`: the particles the effect holds (its helpers included).
    static int RunLife(CEffect& effect, const std::vector<CParticle*>& particles, int maxTicks, std::size_t taken) {
        CEffectMemoryMgr* pools = CEffectMemoryMgr::GetInstance();
        // Read after the launch, when the effect already holds its particles. Giving them all back
        // must therefore raise the count by exactly `taken`, not just return it to this value.
        const std::size_t freeBefore = pools->GetPools()[PARTICLE_QUAD]->GetFreeCount();
        int bad = 0;
        const int ticks = RunDirect(effect, 0, maxTicks, [&](int) {
            for (const CParticle* p : particles) {
                bool ok = std::isfinite(p->m_pos.x) && std::isfinite(p->m_pos.y) && std::isfinite(p->m_pos.z);
                for (const CScreenVertex& c : p->m_corners) {
                    ok = ok && std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z);
                }
                ok = ok && p->m_alpha >= 0 && p->m_alpha <= 255;
                bad += ok ? 0 : 1;
            }
            // Empties the render lists after each tick, so the queued quads of a long run do not
            // pile up.
            g_renderer->ClearLists();
        });
        EXPECT_EQ(bad, 0);
        EXPECT_EQ(pools->GetPools()[PARTICLE_QUAD]->GetFreeCount(), freeBefore + taken)
            << "every particle back in its pool";
        EXPECT_EQ(pools->GetRefusedFrees(), 0);
        return ticks;
    }
};

// The two scripted draws set the height and the starting phase: 2 becomes -5 - 2 = -7, and 0 is
// the phase itself.
TEST_F(UntypedEffectTest, TheKissPhaseRunsThrough361ValuesBeforeItWraps) {
    ScriptRandom({2, 0});
    RunInGame([&](CGameMode& mode) {
        CFortuneKiss kiss;
        EXPECT_EQ(kiss.m_type, 293);
        EXPECT_FALSE(CEffectMgr::GetInstance()->IsRegisteredType(293)) << "no type creates it";
        kiss.m_pos = PlayerPos(mode);
        kiss.Init();
        ASSERT_EQ(kiss.m_quads.size(), 1u);
        CParticle* p = kiss.m_quads[0];
        EXPECT_EQ(p->m_work[3].f, -7.0f);
        EXPECT_EQ(kiss.m_phase, 0);
        ASSERT_NE(p->m_texture, nullptr);
        EXPECT_STREQ(p->m_texture->GetName(), "effect\\kiss.bmp");
        std::vector<int> seen;
        // One full round of 361 steps plus one more, to see the count go on after the wrap.
        // seen[t] holds the phase after t + 1 steps, so the wrap from 360 to 0 shows at index 360.
        for (int t = 0; t < 362; ++t) {
            kiss.Process();
            seen.push_back(kiss.m_phase);
        }
        EXPECT_EQ(seen[0], 1);
        EXPECT_EQ(seen[359], 360);
        EXPECT_EQ(seen[360], 0) << "0..360 is 361 values";
        EXPECT_EQ(seen[361], 1);
        kiss.ReleaseParticles();
        EXPECT_TRUE(kiss.m_quads.empty());
    });
}

// The draws give a height of -5 - 4 = -9 and a phase of 89, which the first step moves to 90. The
// cosine is practically 0 there, so the first check sees the resting position and the second step
// the first real sway.
TEST_F(UntypedEffectTest, TheKissHangsUpsideDownTwentyWideAndFortyHighAndSways) {
    ScriptRandom({4, 89});
    RunInGame([&](CGameMode& mode) {
        CFortuneKiss kiss;
        kiss.m_pos = PlayerPos(mode);
        kiss.Init();
        CParticle* p = kiss.m_quads[0];
        kiss.Process();
        const double c = std::cos(90 * kRadPerDeg);
        EXPECT_NEAR(p->m_work[3].f, -9.0 - c * 0.05, 1e-5);
        EXPECT_NEAR(p->m_work[4].f, c * 0.02, 1e-5);
        // The scale entries are half extents, 10 and 20 for a quad of 20 by 40, and the minus sign
        // on y is what turns the picture upside down. Row 3 holds the translation.
        EXPECT_NEAR(p->m_transform.m[0][0], 10.0, 1e-4);
        EXPECT_NEAR(p->m_transform.m[1][1], -20.0, 1e-4);
        EXPECT_NEAR(p->m_transform.m[3][1], -9.0, 1e-4);
        kiss.Process();
        // cos(91) is about -0.01745, so the sway is about -0.00035, well clear of the 1e-5
        // tolerance.
        const double c2 = std::cos(91 * kRadPerDeg);
        EXPECT_NEAR(p->m_work[4].f, c2 * 0.02, 1e-5);
        EXPECT_EQ(p->m_age, 2);
        g_renderer->ClearLists();
        kiss.Render();
        EXPECT_EQ(Queued().size(), 1u);
        kiss.ReleaseParticles();
    });
}

TEST_F(UntypedEffectTest, TheKissRunsHeadlessWithoutAnOwner) {
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        CFortuneKiss kiss;
        LaunchDirect(kiss, 0, 0, PlayerPos(mode), 293);
        // A copy is needed because releasing the particles empties m_quads, while RunLife is
        // handed the list separately from the effect.
        const std::vector<CParticle*> quads = kiss.m_quads;
        // 800 is the tick limit passed in, so reaching it means the effect had not ended by
        // itself.
        EXPECT_EQ(RunLife(kiss, quads, 800, 1), 800) << "without an owner id it lives on";
    });
}

// A bundle's draws: delay, intensity, heading.
std::vector<int> HitLineDraws(int firstDelay) {
    // 16 bundles take three draws each, 48 in all. Only bundle 0 is varied: its delay comes from
    // the caller, its intensity draw of 0 gives 125, and its heading of 90 turns it away from the
    // others.
    std::vector<int> draws = {firstDelay, 0, 90};
    for (int b = 1; b < 16; ++b) {
        draws.insert(draws.end(), {0, 50, 0});
    }
    return draws;
}

// The delay is stored as a negative age. Tick 26 brings it from -25 to 1, and the streak first
// moves on tick 27. The fade follows 35 ticks later, on tick 62.
TEST_F(UntypedEffectTest, AHitLineBundleDelayed25TicksAppearsLateAndFadesThirtyFiveTicksLater) {
    ScriptRandom(HitLineDraws(25));
    RunInGame([&](CGameMode& mode) {
        CHitLineEffect hit;
        EXPECT_EQ(hit.m_type, 330);
        EXPECT_EQ(hit.m_duration, 200);
        EXPECT_FALSE(CEffectMgr::GetInstance()->IsRegisteredType(330)) << "no type creates it";
        LaunchDirect(hit, 0, 0, PlayerPos(mode), 330);
        // 16 bundles of 20 streaks.
        ASSERT_EQ(hit.m_streaks.size(), 320u);
        CParticle* late = hit.m_streaks[1]; // bundle 0, streak 1
        EXPECT_EQ(late->m_age, -25);
        EXPECT_EQ(CHitLineEffect::Intensity(late), 125);
        int firstDrawnTick = -1;
        int firstFadeTick = -1;
        // The tick runs in the loop condition, so the probes below always see the state after it.
        // Each probe keeps only the first tick at which its condition held.
        for (int t = 1; t <= 200 && TickDirect(hit, 0); ++t) {
            if (firstDrawnTick < 0 && CHitLineEffect::HistoryAngle(late, 0) > 0.0f) {
                firstDrawnTick = t;
            }
            if (firstFadeTick < 0 && CHitLineEffect::Intensity(late) < 125) {
                firstFadeTick = t;
            }
            g_renderer->ClearLists();
        }
        EXPECT_EQ(firstDrawnTick, 27) << "nothing to see for its first 26 ticks";
        EXPECT_EQ(firstFadeTick - firstDrawnTick, 35);
        EXPECT_EQ(CHitLineEffect::Intensity(late), 0) << "gone by frame 200";
        EXPECT_FALSE(hit.IsAlive());
        // Ending the life does not release the streaks, which is why `late` could still be read
        // above; they are given back here.
        hit.ReleaseParticles();
    });
}

TEST_F(UntypedEffectTest, AHitLineStreakDrawsThreeTubeQuadsWithItsFadedAlpha) {
    ScriptRandom(HitLineDraws(0));
    RunInGame([&](CGameMode& mode) {
        CHitLineEffect hit;
        LaunchDirect(hit, 0, 0, PlayerPos(mode), 330);
        for (int t = 0; t < 11; ++t) { // the first tick only ages it to 1
            hit.Process();
        }
        CParticle* p = hit.m_streaks[3]; // bundle 0, streak 3
        g_renderer->ClearLists();
        // Drawn on its own rather than through Render, so the list holds the quads of this one
        // streak only.
        hit.DrawStreak(p);
        const std::vector<CRenderPrim*> drawn = Queued();
        ASSERT_EQ(drawn.size(), 3u) << "a triangular tube";
        // The queue holds pointers to the records. If the sides shared one, all three entries
        // would show the corners of the side written last.
        EXPECT_NE(drawn[0], drawn[1]) << "each side keeps its own record";
        EXPECT_NE(drawn[1], drawn[2]);
        EXPECT_NE(drawn[0]->vertices[0].x, drawn[1]->vertices[0].x);
        for (const CRenderPrim* prim : drawn) {
            // For streak 3 this is 125 - 15 = 110.
            EXPECT_EQ(prim->vertices[0].diffuse >> 24, 125u - 5u * 3u) << "intensity less 5 per streak index";
        }
        EXPECT_EQ(p->m_blue, 7 * 3 + 10);
        EXPECT_EQ(p->m_alpha, 255) << "the drawn alpha is for the draw only";
        // The piece runs from the older history point to the newer one.
        const C3dVector from = CHitLineEffect::HistoryPoint(p, 4);
        const C3dVector to = CHitLineEffect::HistoryPoint(p, 3);
        EXPECT_GT(std::hypot(to.x - from.x, to.z - from.z), 0.0f);
        EXPECT_NEAR(from.x, 0.0f, 1e-3) << "heading 90 turns the arc onto z";
        EXPECT_GT(from.z, 0.0f);
        // Ten ticks of 8 degrees: the newest entry stands at 80 degrees of the first hop.
        EXPECT_EQ(CHitLineEffect::HistoryAngle(p, 0), 80.0f);
        hit.ReleaseParticles();
    });
}

TEST_F(UntypedEffectTest, TheHitLineRunsItsWholeLifeHeadless) {
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        CHitLineEffect hit;
        LaunchDirect(hit, 0, 0, PlayerPos(mode), 330);
        const std::vector<CParticle*> streaks = hit.m_streaks;
        // The effect holds 960 particles, the 320 streaks and two helpers for each. Only the
        // streaks are checked for bad numbers, but all 960 must come back. The result of 200 is
        // the effect's own duration, well under the limit.
        EXPECT_EQ(RunLife(hit, streaks, 1000, 320 + 2 * 320), 200);
    });
}

TEST_F(UntypedEffectTest, TheFlowerBuildsEightArcsOf21SegmentsAndPlaysItsWaveAtOnce) {
    RunInGame([&](CGameMode& mode) {
        std::vector<std::string> heard;
        // The sink has to be in place before the launch, because the wave plays during it. It is
        // cleared straight afterwards, since the lambda refers to a local list.
        fx::SetWaveSink([&](const char* wave, float, float, float) { heard.emplace_back(wave); });
        CFlowerCastingEffect flower;
        EXPECT_EQ(flower.m_type, -1);
        LaunchDirect(flower, 0, 0, PlayerPos(mode), -1);
        fx::SetWaveSink({});
        ASSERT_EQ(heard.size(), 1u);
        // The file name is compared byte by byte; the hex escapes keep the test independent of the
        // source file's encoding.
        EXPECT_EQ(heard[0], "effect\\T_\xBE\xC8\xB6\xF4\xC7\xD1\xB8\xB6\xB9\xFD.wav");
        EXPECT_EQ(flower.m_duration, 400);
        // 2 sets x 4 arcs x 21 segments. The rows below take the first and last arc of each set.
        ASSERT_EQ(flower.m_petals.size(), 168u);
        const struct {
            int at; // set x 84 + arc x 21
            float size;
            int slope;
            float radius;
            float start;
        } kArcs[] = {{0, 4.5f, 85, 27.0f, 0.0f}, {63, 5.0f, 75, 30.0f, 270.0f}, {84, 5.5f, 50, 30.0f, 90.0f},
                     {147, 6.0f, 60, 27.0f, 0.0f}};
        for (const auto& c : kArcs) {
            // `at` is the first segment of an arc, so + 20 is its last: 147 + 20 = 167 is the last
            // petal of all.
            const CParticle* p = flower.m_petals[c.at + 20];
            EXPECT_EQ(p->m_data[2], 20);
            EXPECT_EQ(p->m_size, c.size);
            EXPECT_EQ(p->m_work[1].i, c.slope);
            EXPECT_EQ(p->m_work[4].f, c.radius);
            EXPECT_EQ(p->m_rotation, c.start);
            EXPECT_EQ(p->m_alpha, 0);
            EXPECT_EQ(p->m_blue, 255);
        }
        flower.ReleaseParticles();
    });
}

// The alpha rises by 5 per tick to 95 at age 19, holds to age 110 and then falls by 1 per tick. It
// reaches 0 at age 205, 95 ticks after the hold, and must stay there rather than go negative.
TEST_F(UntypedEffectTest, APetalFadesInToItsHoldAndOutFromAge111AndBreathes) {
    RunInGame([&](CGameMode& mode) {
        CFlowerCastingEffect flower;
        LaunchDirect(flower, 0, 0, PlayerPos(mode), -1);
        CParticle* p = flower.m_petals[10]; // set 0, arc 0, segment 10
        const struct {
            int age;
            int alpha;
        } kAlphas[] = {{1, 5}, {19, 95}, {20, 95}, {110, 95}, {111, 94}, {205, 0}, {300, 0}};
        std::size_t next = 0;
        // Each age is stepped in turn, not just those in the table, because the alpha builds up
        // from one step to the next.
        for (int age = 1; age <= 300 && next < std::size(kAlphas); ++age) {
            p->m_age = age;
            flower.StepPetal(p);
            if (age == kAlphas[next].age) {
                EXPECT_EQ(p->m_alpha, kAlphas[next].alpha) << "age " << age;
                ++next;
            }
        }
        // Age 45: the radius breathes with sin(180) = 0 and the wall stands sin(90) x sin(45) x 27 high.
        p->m_age = 45;
        flower.StepPetal(p);
        EXPECT_NEAR(p->m_speed, 27.0f, 1e-4);
        // e is the length of the wall along its slope: 1 x 27 x 0.7071, about 19.09. At a slope of
        // 85 degrees it leans out by about 1.66 and rises by about 19.02, upward being negative y.
        const double e = std::sin(90 * kRadPerDeg) * 27.0 * std::sin(45 * kRadPerDeg);
        // Segment 10 of arc 0 stands at 150 degrees; its top point is corner 1.
        const double reach = 4.5 + std::cos(85 * kRadPerDeg) * e;
        EXPECT_NEAR(p->m_corners[1].x, std::cos(150 * kRadPerDeg) * reach, 1e-3);
        EXPECT_NEAR(p->m_corners[1].y, -std::sin(85 * kRadPerDeg) * e, 1e-3);
        // Corner 3 is the foot of the wall, so it lies at the plain ring radius: sin(150) x 4.5 =
        // 2.25.
        EXPECT_NEAR(p->m_corners[3].z, std::sin(150 * kRadPerDeg) * 4.5, 1e-3);
        flower.ReleaseParticles();
    });
}

TEST_F(UntypedEffectTest, TheFlowerRunsItsWholeLifeHeadless) {
    RunInGame([&](CGameMode& mode) {
        CFlowerCastingEffect flower;
        LaunchDirect(flower, 0, 0, PlayerPos(mode), -1);
        const std::vector<CParticle*> petals = flower.m_petals;
        EXPECT_EQ(RunLife(flower, petals, 1000, 168), 400);
    });
}

// counts[t] is the number of particles after the step with index t, counted from 0. Steps 20 to 23
// add 640 each, so the total stops at 2560.
TEST_F(UntypedEffectTest, TheElectricEffectBuildsBoltsOnTicks20To23AndSoundsOnTick25) {
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        std::vector<std::string> heard;
        fx::SetWaveSink([&](const char* wave, float, float, float) { heard.emplace_back(wave); });
        CElectricEffect electric;
        EXPECT_EQ(electric.m_type, -1);
        LaunchDirect(electric, 0, 0, PlayerPos(mode), -1);
        EXPECT_EQ(electric.m_duration, 300);
        std::vector<std::size_t> counts;
        for (int t = 0; t < 30; ++t) {
            electric.Process();
            counts.push_back(electric.m_bolts.size());
        }
        fx::SetWaveSink({});
        EXPECT_EQ(counts[19], 0u);
        EXPECT_EQ(counts[20], 640u) << "two sets of 4 groups x 20 bolts x 4 particles";
        EXPECT_EQ(counts[23], 2560u);
        EXPECT_EQ(counts[29], 2560u);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0], "effect\\T_\xC0\xFC\xB1\xE2.wav");
        // The index skips the 640 particles of tick 20 and two groups of 20 bolts x 4 particles,
        // then takes particle 3 of the first bolt in group 2.
        const CParticle* p = electric.m_bolts[640 + 4 * 20 * 2 + 3]; // tick 21, set 0, group 2
        EXPECT_EQ(p->m_work[1].i, 90);
        EXPECT_EQ(p->m_data[1], 3);
        // The angle ladder starts at entry 3 and its first value is repeated. From entry 4 on it
        // falls by 9 each time, so entry 23 is 180 - 19 x 9 = 9.
        const struct {
            int k;
            int angle;
        } kLadder[] = {{3, 180}, {4, 180}, {5, 171}, {21, 27}, {22, 18}, {23, 9}};
        for (const auto& c : kLadder) {
            EXPECT_EQ(p->m_work[c.k].i, c.angle) << "entry " << c.k;
        }
        electric.ReleaseParticles();
    });
}

// The direction comes from the difference between two neighbouring points. Both stand at 180
// degrees here, so the jitter alone separates them, and equal jitter leaves a zero vector that has
// no angle.
TEST_F(UntypedEffectTest, ABoltDirectionFromAZeroVectorKeepsThePreviousOne) {
    const struct {
        std::vector<int> jitter; // x, y, z of the first point, then of the second
        int direction;
    } kCases[] = {
        {{3, 3, 3, 3, 3, 3}, 77},  // both ladder points 180 degrees, same jitter: no direction
        {{0, 3, 3, 6, 3, 3}, 90},  // along +x: angle 0, plus 90
        {{6, 3, 3, 0, 3, 3}, 270}, // along -x: 180, plus 90
    };
    for (const auto& c : kCases) {
        ScriptRandom(c.jitter);
        RunInGame([&](CGameMode& mode) {
            CElectricEffect electric;
            LaunchDirect(electric, 0, 0, PlayerPos(mode), -1);
            AllowUnscriptedDraws();
            electric.BuildBolts(0);
            // Scripted again after BuildBolts, so that the next six draws, those of ShapeBolt, are
            // the jitter of this case.
            ScriptRandom(c.jitter);
            CParticle* head = electric.m_bolts[0];
            head->m_age = 20; // ladder entries 3 and 4, both 180 degrees
            // A start value that neither of the other two cases produces, so a direction left
            // alone can be told from one computed anew.
            electric.m_direction = 77;
            electric.ShapeBolt(head);
            EXPECT_EQ(electric.m_direction, c.direction);
            EXPECT_EQ(head->m_work[2].i, c.direction);
            electric.ReleaseParticles();
        });
    }
}

// One call of BuildBolts makes one set, 4 groups x 20 bolts x 4 particles. Particle 0 of a bolt is
// its head, and the other three are the segments that are drawn.
TEST_F(UntypedEffectTest, ABoltSegmentDrawsBlueWhiteWithItsAlphaLoweredBy5PerSegment) {
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        CElectricEffect electric;
        LaunchDirect(electric, 0, 0, PlayerPos(mode), -1);
        electric.BuildBolts(0);
        // Alpha, size and age are set by hand so that the result does not depend on the random
        // launch values.
        for (CParticle* p : electric.m_bolts) {
            p->m_alpha = 100;
            p->m_size = 10.0f;
            p->m_age = 5;
            electric.ShapeBolt(p);
        }
        g_renderer->ClearLists();
        electric.Render();
        const std::vector<CRenderPrim*> drawn = Queued();
        ASSERT_EQ(drawn.size(), 3u * 4u * 20u) << "segments 1 to 3 of every bolt; the head is not drawn";
        const CParticle* third = electric.m_bolts[3];
        EXPECT_EQ(third->m_red, 18);
        EXPECT_EQ(third->m_blue, 255);
        EXPECT_EQ(third->m_alpha, 100) << "lowered for the draw only";
        // Segment 3 is drawn at 100 - 3 x 5 = 85.
        EXPECT_EQ(third->m_prim.quad[0].diffuse >> 24, 85u);
        electric.ReleaseParticles();
    });
}

// RunLife does not fit here: it needs a fixed particle list taken at launch, while this effect
// only makes its bolts from tick 20 on. The check therefore walks the effect's current list after
// each tick.
TEST_F(UntypedEffectTest, TheElectricEffectRunsItsWholeLifeHeadless) {
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        CElectricEffect electric;
        LaunchDirect(electric, 0, 0, PlayerPos(mode), -1);
        CEffectMemoryMgr* pools = CEffectMemoryMgr::GetInstance();
        // No bolt exists yet, so this is the free count before the effect takes any.
        const std::size_t freeBefore = pools->GetPools()[PARTICLE_QUAD]->GetFreeCount();
        int bad = 0;
        const int ticks = RunDirect(electric, 0, 1000, [&](int) {
            for (const CParticle* p : electric.m_bolts) {
                bool ok = p->m_alpha >= 0 && p->m_alpha <= 255;
                for (const CScreenVertex& c : p->m_corners) {
                    ok = ok && std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z);
                }
                bad += ok ? 0 : 1;
            }
            g_renderer->ClearLists();
        });
        EXPECT_EQ(ticks, 300);
        EXPECT_EQ(bad, 0);
        // Covers both sizes of pool. With at least 2560 free at the start the count simply returns
        // to that number; with fewer, the pool has to grow, and all 2560 are free at the end.
        EXPECT_EQ(pools->GetPools()[PARTICLE_QUAD]->GetFreeCount(), std::max<std::size_t>(freeBefore, 2560u))
            << "every bolt back";
        EXPECT_EQ(pools->GetRefusedFrees(), 0);
    });
}

} // namespace
} // namespace fxtest
