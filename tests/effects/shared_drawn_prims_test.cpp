// Ids stepped by their own process and drawn by another family's renderer (80, 84, 85,
// 87, 88, 97), through the game mode's frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "actors/player.h"
#include "effects/particles/effect_camera.h"
#include "effects/prim_fixture.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_routine_table.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "world/view.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Launches primitives whose state lives mostly in the m_scratch elements. The tests fill those
// elements by hand, step the game mode's frame and compare the elements with values worked out per
// tick. Random draws are scripted for the ticks that take them, so the number of draws is part of
// what is tested.
class SharedDrawnTest : public RecordedPrimTest {
protected:
    CEffectPrim* Launch(CGameMode& mode, int primId) { return LaunchFor(mode, primId, 5000); }
    CEffectPrim* LaunchSpark(CGameMode& mode, int primId) {
        // The spark files are written before the primitive is told their names. They hold three
        // motions, so frames 0 to 2 can be drawn and frame 3 is the first one past the end.
        WriteSpark(3);
        CEffectPrim* prim = Launch(mode, primId);
        prim->SetSprite("spark.spr");
        prim->SetAction("spark.act");
        return prim;
    }
    static std::vector<int> Repeat(int value, int times) {
        // The parentheses select the constructor that takes a count and a value; braces would
        // build a list of just two numbers.
        return std::vector<int>(static_cast<std::size_t>(times), value);
    }
    // Four cards in use: element 0 the card, 1 to 3 its afterimages.
    static PrimScratch& Cards(CEffectPrim* prim) {
        // All elements are marked in use, so afterimages can show as soon as the process fills
        // them. The returned reference points into the primitive and is valid only as long as it
        // lives.
        for (PrimScratch& e : prim->m_scratch) {
            e.kind = 1;
            e.radius = 3.0f;
        }
        return prim->m_scratch[0];
    }
};

TEST_F(SharedDrawnTest, TheirRowsPairTheirOwnProcessWithTheSharedRenderers) {
    const auto row = [](int id) { return *FindPrimRoutines(id); };
    // Each pair is an id and the id whose renderer it borrows. The processes must differ while the
    // renderers are the same function; a row copied whole from the other family would fail the
    // first of these.
    const int shared[][2] = {{80, 29}, {84, 5}, {85, 5}, {87, 33}, {97, 33}, {88, 26}, {95, 82}, {91, 77}, {92, 86}};
    for (const auto& pair : shared) {
        EXPECT_NE(row(pair[0]).process, nullptr) << pair[0];
        EXPECT_NE(row(pair[0]).process, row(pair[1]).process) << pair[0];
        EXPECT_EQ(row(pair[0]).render, row(pair[1]).render) << pair[0];
    }
    // These ids are only required to have both routines; whether they share one is not checked.
    for (int id :
         {69, 70, 73, 74, 75, 76, 77, 78, 79, 81, 82, 86, 89, 90, 93, 94, 96, 98, 99, 100, 101, 102, 103, 104}) {
        EXPECT_NE(row(id).process, nullptr) << id;
        EXPECT_NE(row(id).render, nullptr) << id;
    }
}

TEST_F(SharedDrawnTest, MotesRiseWithoutDriftingUntilAboveTheGroundThenRespawn) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 80);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.height = 1.0f;
        e.radius = 1.0f;
        e.flags[0] = 15; // drawn as motes
        e.flags[11] = 1;
        e.flags[12] = 1;
        for (int i = 0; i < 8; ++i) {
            // The even entries are the current angles, which gain 1 a tick, and the odd ones their
            // targets. Starting 200 apart keeps random draws for a new target out of this test.
            e.values[2 * i] = 100.0f; // far below their targets: no new target for 200 ticks
            e.values[2 * i + 1] = 300.0f;
        }
        for (int n = 0; n < 4; ++n) {
            e.points[n] = C3dVector{static_cast<float>(n), 20.0f, 0.0f};
        }
        // The drops rise 1 a tick from y = 20, so 21 ticks bring them to -1, just above the ground
        // since up is negative.
        Frame(mode, 21);
        for (int n = 0; n < 4; ++n) {
            EXPECT_FLOAT_EQ(e.points[n].x, static_cast<float>(n)) << "no drift while below the ground";
            EXPECT_FLOAT_EQ(e.points[n].y, -1.0f);
        }
        ASSERT_EQ(DrawnTriangles(mode), 8);
        Frame(mode, 1); // drop 1 (points[2]) drifts +, drop 2 (points[0]) -
        // The angle has grown from 100 to 122 after 22 ticks, and the drift is a hundredth of its
        // sine. The drops differ in axis and sign, so three of them are checked separately.
        EXPECT_NEAR(e.points[2].x, 2.0f + SinDeg(122) * 0.01f, 1e-6f);
        EXPECT_NEAR(e.points[0].x, 0.0f - SinDeg(122) * 0.01f, 1e-6f);
        EXPECT_NEAR(e.points[3].z, -SinDeg(122) * 0.01f, 1e-6f);
        // 21 + 1 + 7 = 29 ticks leave the drops at 20 - 29 = -9, and the next tick respawns them.
        Frame(mode, 7); // tick 29: -9 at its start
        // Each drop draws x, y, z; the narrow range takes x mod 25 - 12 and x and z swap.
        ScriptRandom({30, 5, 7, 30, 5, 7, 30, 5, 7, 30, 5, 7});
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(e.points[2].x, 2.0f);
        // The first draw gives 30 mod 25 - 12 = -7, which lands in z because of the swap; x comes
        // from the third draw.
        EXPECT_FLOAT_EQ(e.points[2].z, -7.0f);
        EXPECT_FLOAT_EQ(e.points[2].y, 4.0f) << "respawned at 5 and risen once";
    });
}

TEST_F(SharedDrawnTest, OrbitSpriteTracesAFigureEightAndFadesLate) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchSpark(mode, 84);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.radius = 10.0f;
        e.height = 2.0f;
        // The step is 10 degrees a tick, so ten ticks put the orbit at 100 and the z angle at 200.
        // The height wave has its own speed in values[1]: 3 * 10 = 30 degrees.
        e.flags[0] = 10;
        e.flags[2] = 2;
        e.values[1] = 3.0f;
        e.points[0] = C3dVector{1.0f, -4.0f, 2.0f};
        prim->m_alpha = 0.0f;
        // This kind takes two random draws a tick, so ten ticks need twenty values; a 5 causes no
        // turn.
        ScriptRandom(Repeat(5, 20)); // the random turns of ten ticks: none
        Frame(mode, 10);
        EXPECT_FLOAT_EQ(prim->m_alpha, 3.0f);
        EXPECT_EQ(e.angle, 100);
        // x runs at the orbit angle, z at twice it.
        EXPECT_NEAR(prim->m_offset.x, 1.0f + 10.0f * CosDeg(100), 1e-4f);
        EXPECT_NEAR(prim->m_offset.z, 2.0f + 10.0f * SinDeg(200), 1e-4f);
        EXPECT_NEAR(prim->m_offset.y, -4.0f + 2.0f * SinDeg(30), 1e-4f);
        EXPECT_EQ(prim->m_pos.x, prim->m_offset.x);
        ScriptRandom(Repeat(5, 18));
        Frame(mode, 9);
        // Twice 190 is 380, which is 20 after a full turn.
        EXPECT_NEAR(prim->m_offset.z, 2.0f + 10.0f * SinDeg(20), 1e-4f) << "angle 190: z-angle 20";
        // Past tick 2600 every 15th tick takes 5 alpha; the figure eight keeps its speed.
        prim->m_alpha = 100.0f;
        // The next tick is 2610, a multiple of 15, so the fade is due. Step and radius must stay
        // as they are, unlike the kinds in the next test, which speed up and widen at this stage.
        e.tick = 2609;
        ScriptRandom({5, 5});
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(prim->m_alpha, 95.0f);
        EXPECT_EQ(e.flags[0], 10);
        EXPECT_FLOAT_EQ(e.radius, 10.0f);
        ScriptRandom({1, 5}); // rand mod 999 = 1: the second action
        Frame(mode, 1);
        EXPECT_EQ(prim->m_curAction, 1);
        // Tick 2611 is not a multiple of 15, so the alpha stays.
        EXPECT_FLOAT_EQ(prim->m_alpha, 95.0f);
    });
}

TEST_F(SharedDrawnTest, OrbitSpriteSpeedsUpOnItsPeriodAndTreatsAStepOfZeroAsOne) {
    struct Case {
        int step;
        int kind;
        int tick; // the tick stepped to
        int stepAfter;
    };
    // Step 0 divides as step 1: a speed-up every 360 ticks.
    const Case cases[] = {{4, 0, 2610, 5}, {4, 0, 2611, 4}, {4, 0, 2520, 4}, {0, 1, 2601, 0}, {0, 1, 2880, 1}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchSpark(mode, 84);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.radius = 10.0f;
            e.flags[0] = static_cast<std::uint8_t>(c.step);
            e.flags[2] = static_cast<std::uint8_t>(c.kind);
            // The frame advances the counter before using it, so it is set one short of the wanted
            // tick.
            e.tick = c.tick - 1;
            if (c.kind != 0) {
                ScriptRandom({5, 5, 5, 5}); // no random turns, also on the tick that ends it
            }
            Frame(mode, 1);
            EXPECT_EQ(e.flags[0], c.stepAfter) << c.step << " at " << c.tick;
            // The radius grows by the factor 1.002 on each late tick, whether or not the step
            // changes on it.
            EXPECT_FLOAT_EQ(e.radius, c.tick >= 2600 ? 10.0f * 1.002f : 10.0f) << c.step << " at " << c.tick;
            EndAll(mode);
        }
    });
}

TEST_F(SharedDrawnTest, OrbitSpriteFacesByTheCameraAndItsFramesRunPastTheActionUndrawn) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchSpark(mode, 84);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.radius = 3.0f;
        // Thirty degrees a tick over the twelve ticks of this test is one whole orbit, so both
        // facings must come up whatever the camera's longitude.
        e.flags[0] = 30;
        e.points[0] = mode.GetWorld()->player->m_pos; // in view
        prim->m_isLoop = 0;
        prim->m_frameDelay = 1;
        prim->m_alpha = 200.0f;
        Frame(mode, 1);
        // The facing is worked out from the camera and the angle at the time of the call, so it is
        // evaluated again after each tick. The sum is brought back into 0 to 359 first: longitude
        // 350 with angle 30 gives 20 and action 0, while 200 with 30 gives 230 and action 6.
        const auto expected = [&] {
            int h = static_cast<int>(GetEffectCamera()->longitude) + e.angle;
            h = h >= 360 ? h - 360 : (h < 0 ? h + 360 : h);
            return h >= 180 ? 6 : 0;
        };
        std::vector<int> actions;
        // Other things are drawn outside the primitives too, so only the change in the count tells
        // whether the sprite was drawn.
        const std::size_t drawnAtFrameOne = DrawnOutsidePrims(mode).size();
        EXPECT_EQ(prim->m_curFrame, 1);
        EXPECT_EQ(prim->m_curAction, expected());
        for (int i = 0; i < 11; ++i) {
            Frame(mode, 1);
            EXPECT_EQ(prim->m_curAction, expected()) << e.angle;
            actions.push_back(prim->m_curAction);
        }
        EXPECT_NE(std::count(actions.begin(), actions.end(), 0), 0);
        EXPECT_NE(std::count(actions.begin(), actions.end(), 6), 0);
        EXPECT_EQ(prim->m_curFrame, 12) << "the end of the action is not used";
        EXPECT_EQ(DrawnOutsidePrims(mode).size(), drawnAtFrameOne - 1) << "a frame past the motions is skipped";
    });
}

TEST_F(SharedDrawnTest, RisingSpriteSchedulesItsOpacityByKind) {
    struct Case {
        int kind;
        int faint;
        int ticks;
        float alpha;
    };
    // For several kinds one row reads the rise and a later one the fall. Kinds 0 and 2 gain 5 a
    // tick, 49 * 5 = 245 and 29 * 5 = 145, whereas kind 1 is held at 200 by tick 49. The second
    // number matters to kind 5 only here, whose peak stays low.
    const Case cases[] = {{0, 0, 49, 245.0f},  {0, 0, 101, 241.0f},  {1, 0, 49, 200.0f}, {1, 0, 80, 170.0f},
                          {10, 0, 49, 255.0f}, {10, 0, 102, 243.0f}, {2, 0, 29, 145.0f}, {2, 0, 35, 130.0f},
                          {3, 0, 62, 139.0f},  {4, 0, 72, 139.0f},   {11, 0, 49, 0.0f},  {5, 5, 49, 35.0f},
                          {5, 5, 80, 20.0f}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchSpark(mode, 85);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.flags[0] = static_cast<std::uint8_t>(c.kind);
            e.flags[1] = static_cast<std::uint8_t>(c.faint);
            // Kind 11 is expected to sink to 0, which a start at 0 could not show.
            prim->m_alpha = c.kind == 11 ? 50.0f : 0.0f;
            Frame(mode, c.ticks);
            EXPECT_FLOAT_EQ(prim->m_alpha, c.alpha) << c.kind << "/" << c.faint << " at " << c.ticks;
            EndAll(mode);
        }
    });
}

TEST_F(SharedDrawnTest, RisingSpriteRisesStepsItsFramesAndSkipsFramesPastTheAction) {
    RunInGame([&](CGameMode& mode) {
        for (int kind : {0, 10}) {
            CEffectPrim* prim = LaunchSpark(mode, 85);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.flags[0] = static_cast<std::uint8_t>(kind);
            e.points[0] = mode.GetWorld()->player->m_pos; // in view
            // The starting height is copied first because the process moves points[0] itself.
            const float ground = e.points[0].y;
            prim->m_alpha = 0.0f;
            Frame(mode, 36);
            // A rise of 0.1 a tick over 36 ticks is 3.6, towards negative y.
            EXPECT_NEAR(e.points[0].y, ground - 3.6f, 1e-4f);
            EXPECT_EQ(prim->m_pos.y, e.points[0].y);
            EXPECT_EQ(prim->m_curFrame, 2) << "ticks 33 and 36, or 32 and 36";
            const std::size_t drawn = DrawnOutsidePrims(mode).size();
            // Kind 0 steps its frame every third tick and kind 10 every fourth, so the third step
            // falls on tick 39 or 40. Four more ticks cover both.
            Frame(mode, 4); // a third frame step: past the three motions
            EXPECT_EQ(prim->m_curFrame, 3);
            EXPECT_EQ(DrawnOutsidePrims(mode).size(), drawn - 1) << kind;
            Frame(mode, 200);
            // At that pace the counters would be far higher by tick 240; they stop at 29 and 15,
            // and the primitive is still alive.
            EXPECT_EQ(prim->m_curFrame, kind == 0 ? 29 : 15);
            EndAll(mode);
        }
    });
}

TEST_F(SharedDrawnTest, FallingCardLeavesAfterimagesOneTwoAndThreeTicksBehind) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 87);
        PrimScratch& e = Cards(prim);
        e.alpha = 100;
        e.values[1] = 2.0f;
        e.points[1] = C3dVector{0.0f, -100.0f, 0.0f};
        Frame(mode, 10);
        // The card turns back 15 degrees a tick: 360 - 150 = 210. Each afterimage is one tick
        // older and so 15 degrees higher: 225, 240, 255.
        EXPECT_EQ(e.arc, 210);
        EXPECT_EQ(e.alpha, 300);
        const int arcs[4] = {210, 225, 240, 255};
        const int alphas[4] = {300, 180, 135, 90};
        for (int k = 1; k < 4; ++k) {
            EXPECT_EQ(prim->m_scratch[k].arc, arcs[k]) << k;
            EXPECT_EQ(prim->m_scratch[k].alpha, alphas[k]) << k;
        }
        // The card starts 100 above its place and falls 2 a tick, so ten ticks leave 80; the first
        // afterimage is one tick behind at 82.
        EXPECT_FLOAT_EQ(e.points[0].y, prim->m_pos.y - 80.0f);
        EXPECT_FLOAT_EQ(prim->m_scratch[1].points[0].y, prim->m_pos.y - 82.0f);
        ASSERT_EQ(DrawnTriangles(mode), 8);
    });
}

TEST_F(SharedDrawnTest, FallingCardShakesTheViewWhenItStopsOrLands) {
    struct Case {
        int kind;
        int ticks;
        std::vector<int> shakes;
    };
    const Case cases[] = {{0, 40, {33}}, {1, 40, {}}, {4, 40, {30, 33}}};
    // The view shakes only with this option on. It is global state, so it is switched back at the
    // end to keep later tests unaffected.
    g_gameState.m_optQuake = 1;
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 87);
            PrimScratch& e = Cards(prim);
            e.values[1] = 2.0f;
            e.points[1] = C3dVector{0.0f, -100.0f, 0.0f};
            e.flags[4] = static_cast<std::uint8_t>(c.kind);
            std::vector<int> shakes;
            for (int t = 1; t <= c.ticks; ++t) {
                // The flag is cleared before each tick, so a set flag means that this very tick
                // started a shake and not that an earlier one is still running.
                mode.GetView()->isShaking = 0;
                Frame(mode, 1);
                if (mode.GetView()->isShaking != 0) {
                    shakes.push_back(t);
                }
            }
            EXPECT_EQ(shakes, c.shakes) << c.kind;
            EXPECT_EQ(e.alpha, 200 - 5 * (c.ticks - 32)) << "fades from tick 33";
            // Kind 1 stops spinning after tick 24, the others at 32.
            EXPECT_EQ(e.arc, c.kind == 1 ? 0 : 240) << c.kind;
            EndAll(mode);
        }
    });
    g_gameState.m_optQuake = 0;
}

TEST_F(SharedDrawnTest, FlyingCardHeadsForItsTargetAndLeavesTrailEffectsOnThePlayer) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 97);
        PrimScratch& e = Cards(prim);
        e.alpha = 250;
        e.values[1] = 2.0f;
        e.points[0] = C3dVector{5.0f, -3.0f, 5.0f};
        // Here m_offset is the target. Only z differs from the start, so the heading must be 90
        // and two ticks of 2 units take z from 5 to 9.
        prim->m_offset = C3dVector{5.0f, -3.0f, 25.0f}; // straight along z
        Frame(mode, 2);
        EXPECT_EQ(e.angle, 90);
        EXPECT_NEAR(e.points[0].z, 9.0f, 1e-4f);
        EXPECT_EQ(prim->m_scratch[1].arc, 0) << "no afterimage before tick 3";
        EXPECT_EQ(e.alpha, 250) << "no ramp for the slow trail";
        Frame(mode, 1);
        // The slow trail copies the state from before the tick: at tick 3 that is 360 - 2 * 15 =
        // 330.
        EXPECT_EQ(prim->m_scratch[1].arc, 330) << "tick 2's rotation";
        const CPlayer* player = mode.GetWorld()->player;
        EXPECT_EQ(player->FindEffect(416), nullptr);
        // Unscripted draws are allowed only from here on, so the first three ticks still have to
        // do without random numbers.
        AllowUnscriptedDraws(); // whatever the trail effect itself draws
        Frame(mode, 1);
        const CTesEffect* trail = player->FindEffect(416);
        ASSERT_NE(trail, nullptr) << "every fourth tick";
        EXPECT_FLOAT_EQ(trail->m_targetPos.z, e.points[0].z);
        EXPECT_FLOAT_EQ(trail->m_targetPos.x, 5.0f);
        // The trail effect draws its own billboard; the card's triangles are counted here.
        const std::string trace = Trace(mode);
        // DrawnTriangles would include the trail effect's triangles, so the trace is searched for
        // this id alone. Each search starts one past the last match, which counts a line once and
        // ends at npos.
        int cardTriangles = 0;
        for (std::size_t at = trace.find("prim 97 tri"); at != std::string::npos;
             at = trace.find("prim 97 tri", at + 1)) {
            ++cardTriangles;
        }
        ASSERT_EQ(cardTriangles, 4) << "the card and its first afterimage; the others are still blank";
        EXPECT_NE(trace.find("prim 98 tri"), std::string::npos) << "the trail effect's shock billboard";
        // Triangles 0 and 1 belong to the card itself, so triangle 2 is the first one of its
        // afterimage.
        EXPECT_EQ(AlphaOf(*prim, 2), 100);

        CEffectPrim* fast = Launch(mode, 97);
        PrimScratch& f = Cards(fast);
        f.flags[2] = 1;
        f.alpha = 200;
        Frame(mode, 2);
        // The fast trail ramps the alpha by 25 a tick, from 200 to 250. Its afterimage already
        // holds tick 1's rotation, 360 - 15 = 345, after two ticks.
        EXPECT_EQ(f.alpha, 250);
        EXPECT_EQ(fast->m_scratch[1].arc, 345) << "the fast trail copies every tick";
        EXPECT_EQ(fast->m_scratch[1].alpha, 100);
    });
}

TEST_F(SharedDrawnTest, SwellingDecalGrowsAndFadesFasterInTheBrightScheme) {
    struct Case {
        float scheme;
        int ticks;
        int alpha;
    };
    const Case cases[] = {{113.0f, 10, 60}, {113.0f, 15, 55}, {100.0f, 10, 20}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 88);
            // For this id m_curSize selects the colour scheme and is not a size; the size is in
            // e.radius.
            prim->m_curSize = c.scheme;
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.radius = 1.0f;
            Frame(mode, c.ticks);
            EXPECT_EQ(e.alpha, c.alpha) << c.scheme << " at " << c.ticks;
            // The radius is multiplied by 1.07 a tick under both schemes, to about 1.97 after ten;
            // only the alpha depends on the scheme.
            EXPECT_NEAR(e.radius, std::pow(1.07f, static_cast<float>(c.ticks)), 1e-4f);
            EXPECT_GT(DrawnTriangles(mode), 0) << "drawn as a square decal";
            EndAll(mode);
        }
    });
}

} // namespace
} // namespace fxtest
