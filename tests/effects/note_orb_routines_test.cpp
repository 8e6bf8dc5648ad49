// Notes, marks, orbs and shards: launch frames, the values the primitives start from
// and the draws in the order the routines make them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/routine_fixture.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"

namespace fxtest {
namespace {

// "tick:count" of the primitives of `primId` each tick of 0..ticks - 1 launched.
std::string LaunchesOf(RoutineTest& test, CTesEffect& effect, int primId, int ticks,
                       bool (RoutineTest::*run)(CTesEffect&, int)) {
    std::string out;
    // Holds the count from the tick before. It also follows a fall in the count, so a later rise
    // is measured from the lower number.
    std::size_t seen = 0;
    for (int tick = 0; tick < ticks; ++tick) {
        (test.*run)(effect, tick);
        std::size_t count = 0;
        for (const CEffectPrim* prim : effect.m_primList) {
            count += prim->m_primId == primId ? 1 : 0;
        }
        if (count > seen) {
            // Writes the growth, not the total: going from 4 primitives to 8 at tick 10 adds
            // "10:4", with a space between entries.
            out += (out.empty() ? "" : " ") + std::to_string(tick) + ":" + std::to_string(count - seen);
        }
        seen = count;
    }
    return out;
}

class NoteOrbRoutineTest : public RoutineTest {
protected:
    std::string LaunchesOf(CTesEffect& effect, int primId, int ticks) {
        // The fxtest:: prefix is needed because the member of the same name hides the free
        // function here. RunAt is inherited, so its address still has the RoutineTest member type
        // the helper expects; naming it through this class is also what C++ asks for if the member
        // is protected.
        return fxtest::LaunchesOf(*this, effect, primId, ticks, &NoteOrbRoutineTest::RunAt);
    }
};

TEST_F(NoteOrbRoutineTest, EachIdLaunchesOnItsFrames) {
    struct Case {
        int id;
        int primId;
        const char* launches; // ticks 0..29
    } cases[] = {
        {969, 170, "0:4 10:4 20:4"}, {1594, 170, "0:2 10:2 20:2"}, {854, 155, "0:2 10:2 20:2"},
        {758, 147, "0:1"},           {879, 147, "0:1"},            {861, 132, "0:1 10:1"},
        {882, 159, "0:40"},          {908, 159, "0:40"},
    };
    for (const Case& c : cases) {
        // Each case gets a game run of its own. A failed ASSERT returns from this lambda only, so
        // the cases after it are still tried.
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5, 2.0f, 3.0f);
            // A constant draw keeps the launch pattern independent of chance; this test looks at
            // frames and counts, not at drawn values.
            DrawsAlways(3);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            EXPECT_EQ(LaunchesOf(*effect, c.primId, 30), c.launches) << c.id;
            EXPECT_FLOAT_EQ(effect->m_pos.x, 2.0f) << c.id << " follows its owner";
        });
    }
}

// A flying note's layer: the draws in order (size, scale, four wander headings), the
// heading towards the target, headings wrapped into 0..360 and the kind.
TEST_F(NoteOrbRoutineTest, FlyingNotesDrawTheirLayersInOrderAndHeadForTheTarget) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 0.0f, 0.0f);
        CTesEffect* effect = actor.LaunchEffect(1594, 0, 0, 0, 0); // kind 3
        ASSERT_NE(effect, nullptr);
        effect->m_targetPos = {-30.0f, 0.0f, 10.0f};
        std::vector<int> draws;
        // Six draws for each of eight layers, 48 in total. The RandomLeft check after the run
        // proves that the routine takes exactly that many.
        for (int layer = 0; layer < 8; ++layer) { // two primitives of four notes
            draws.insert(draws.end(), {20, 40, 350, 10, 200, 359});
        }
        ScriptRandom(draws);
        RunAt(*effect, 0);
        EXPECT_EQ(RandomLeft(), 0u);
        const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
        ASSERT_EQ(prims.size(), 2u);
        std::int16_t heading = 0;
        // The expected heading comes from the same table lookup rather than a hand-worked angle,
        // so rounding in the table cannot upset the exact comparisons below.
        AngleFromVectorByTable(-30.0f, 10.0f, &heading);
        // The last layer of the last primitive, reached after all the earlier layers have taken
        // their draws.
        const PrimScratch& note = prims[1]->m_scratch[3];
        EXPECT_EQ(note.kind, 1);
        EXPECT_NEAR(note.height, 0.42f, 1e-5f);
        EXPECT_NEAR(note.radius, 5.0f, 1e-5f) << "kind 3 sizes 1 + (draw % 41) / 10";
        EXPECT_EQ(note.tilt, heading);
        // One subtraction is enough, since a heading below 360 plus an offset of at most 359 stays
        // under 720. A heading of 100 with a draw of 350 makes 450 and wraps to 90.
        auto wrapped = [](int angle) { return static_cast<float>(angle >= 360 ? angle - 360 : angle); };
        // The first slot keeps the plain heading. The four wander draws land in values 1, 2, 6 and
        // 7, in the order drawn.
        EXPECT_FLOAT_EQ(note.values[0], static_cast<float>(heading));
        EXPECT_FLOAT_EQ(note.values[1], wrapped(heading + 350));
        EXPECT_FLOAT_EQ(note.values[2], wrapped(heading + 10));
        EXPECT_FLOAT_EQ(note.values[6], wrapped(heading + 200));
        EXPECT_FLOAT_EQ(note.values[7], wrapped(heading + 359));
        for (int i : {3, 4, 8, 9}) {
            EXPECT_FLOAT_EQ(note.values[i], 180.0f) << i;
        }
        EXPECT_FLOAT_EQ(note.points[0].y, -5.0f);
        EXPECT_FLOAT_EQ(note.points[2].y, -5.0f);
        EXPECT_EQ(note.flags[0], 3);
        EXPECT_EQ(prims[0]->m_renderFlag, 5);
    });
}

TEST_F(NoteOrbRoutineTest, TheReverberationNotesFollowTheMinimalEffectsSwitchOnEveryCall) {
    const char* files[] = {"effect\\new_reverberation\\rev_note_01.tga", "effect\\new_reverberation\\rev_note_02.tga",
                           "effect\\mineffect\\new_reverberation\\rev_note_01.tga",
                           "effect\\mineffect\\new_reverberation\\rev_note_02.tga"};
    DWORD colour = 0xFF102030;
    // The textures are written before the game starts, with a different colour for each file.
    for (const char* file : files) {
        WriteTexture(file, 4, 4, colour += 0x10);
    }
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        DrawsAlways(0);
        CTesEffect* effect = actor.LaunchEffect(1594, 0, 0, 0, 0);
        ASSERT_NE(effect, nullptr);
        // 0 and 10 are both launch frames for this id. Running them on one effect with the switch
        // flipped in between shows that the choice is made at each launch and not kept from the
        // first.
        for (int tick : {0, 10}) {
            g_gameState.m_minEffect = tick == 0 ? 0 : 1;
            RunAt(*effect, tick);
            const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
            ASSERT_GE(prims.size(), 2u);
            // Offset into files: the normal pair starts at 0, the mineffect pair at 2.
            const int set = tick == 0 ? 0 : 2;
            // New primitives join the end of the list, so the last two are the pair just launched,
            // first picture before second.
            EXPECT_EQ(prims[prims.size() - 2]->m_texList[0], g_TexMgr.GetTexture(files[set], 0)) << tick;
            EXPECT_EQ(prims.back()->m_texList[0], g_TexMgr.GetTexture(files[set + 1], 0)) << tick;
        }
        // The game state is global and outlives this run, so the switch goes back to off for
        // whatever comes next.
        g_gameState.m_minEffect = 0;
    });
}

// The thunder orbs take their count from m_targetPos.x (whole orbs, at most five) and
// space them by 360 over the carried value itself.
TEST_F(NoteOrbRoutineTest, ThunderOrbsCountAndSpacingComeFromTheCarriedValue) {
    struct Case {
        float carried;
        // The fraction is dropped for the count, so 3.7 gives three orbs. Not-a-number and 1e30
        // have no int value, and converting them directly is undefined in C++; the expected 0 and
        // 5 need the limits to apply before the conversion.
        int orbs;
    } cases[] = {{3.7f, 3}, {0.0f, 0}, {-2.0f, 0}, {9.0f, 5}, {5.0f, 5},
                 {std::numeric_limits<float>::quiet_NaN(), 0}, {1e30f, 5}};
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            DrawsAlways(7);
            CTesEffect* effect = actor.LaunchEffect(833, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            effect->m_targetPos = {c.carried, 0.0f, 0.0f};
            RunAt(*effect, 0);
            const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
            ASSERT_EQ(static_cast<int>(prims.size()), c.orbs) << c.carried;
            for (int i = 0; i < c.orbs; ++i) {
                const CEffectPrim& orb = *prims[static_cast<std::size_t>(i)];
                EXPECT_EQ(orb.m_primId, 145);
                // The divisor is the carried value, not the number of orbs. With 9 carried, five
                // orbs stand 40 degrees apart and fill less than half the circle; with 1e30 they
                // all sit at about 0. Cases with no orbs skip the loop, so nothing divides by zero
                // here.
                EXPECT_NEAR(orb.m_scratch[0].values[6], 360.0f * static_cast<float>(i) / c.carried, 1e-3f);
                EXPECT_FLOAT_EQ(orb.m_scratch[0].radius, 1.0f);
                EXPECT_EQ(orb.m_scratch[0].flags[0], 1);
                for (int k = 0; k < 4; ++k) {
                    // The layers start 20 ticks apart: 0, -20, -40 and -60.
                    EXPECT_EQ(orb.m_scratch[k].tick, -20 * k);
                    EXPECT_EQ(orb.m_scratch[k].tilt, 200);
                    EXPECT_EQ(orb.m_scratch[k].arc, 7);
                    EXPECT_EQ(orb.m_scratch[k].kind, k == 0 ? 1 : 0) << "only layer 0 is on";
                }
            }
            if (c.orbs == 3) {
                EXPECT_NEAR(prims[1]->m_scratch[0].values[6], 97.297f, 1e-2f) << "not 120";
            }
        });
    }
}

TEST_F(NoteOrbRoutineTest, RedOrbsAddARandomTurnAndTheGlowOnlyForKindTen) {
    for (int kind : {10, 4}) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            // No id reaches the routine: it runs on an effect launched for another.
            CTesEffect& effect = *actor.LaunchEffect(833, 0, 0, 0, 0);
            // The x value again carries the orb count, here two.
            effect.m_targetPos = {2.0f, 0.0f, 0.0f};
            // Per orb: six phases, the turn, the last phase.
            ScriptRandom({1, 2, 3, 4, 5, 6, 300, 8, 1, 2, 3, 4, 5, 6, 300, 8});
            effect.EffectRedOrbs(static_cast<char>(kind));
            EXPECT_EQ(RandomLeft(), 0u);
            const std::vector<CEffectPrim*> prims = PrimsOf(effect);
            ASSERT_EQ(prims.size(), 2u);
            // The first orb has no spacing to add, so its angle is the drawn turn alone.
            EXPECT_FLOAT_EQ(prims[0]->m_scratch[0].values[6], 300.0f);
            // Spacing is a fixed 72 degrees here, unlike the thunder orbs, where a carried 2 would
            // put them 180 apart.
            EXPECT_FLOAT_EQ(prims[1]->m_scratch[0].values[6], 12.0f) << "72 + 300, less 360";
            // The sixth and the eighth draw. The turn is drawn between them, so swapping the order
            // of draws in the routine would show up here.
            EXPECT_FLOAT_EQ(prims[1]->m_scratch[0].values[5], 6.0f);
            EXPECT_FLOAT_EQ(prims[1]->m_scratch[0].values[8], 8.0f);
            EXPECT_EQ(prims[0]->m_scratch[0].flags[0], kind);
            EXPECT_EQ(prims[0]->m_frameCount, 2);
            EXPECT_NE(prims[0]->m_texList[1], nullptr) << "an unused second slot holds the blank texture";
            // Moves the effect off frame 0 with an empty script: the second call must add no orbs
            // and has no draws to use.
            effect.m_stateCnt = 1;
            ScriptRandom({});
            effect.EffectRedOrbs(static_cast<char>(kind));
            EXPECT_EQ(PrimsOf(effect).size(), 2u) << "orbs come on frame 0 only";
        });
    }
}

TEST_F(NoteOrbRoutineTest, CounterMarksSizeByKind) {
    struct Case {
        int id;
        float radius;
        // Ids 859 and 862 share a radius of 21, so it is the shape in flags[4] that tells them
        // apart.
        int shape;
    } cases[] = {{758, 13.0f, 5}, {767, 13.0f, 5}, {859, 21.0f, 6}, {862, 21.0f, 7}, {879, 21.0f, 7}};
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            RunAt(*effect, 0);
            const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
            ASSERT_EQ(prims.size(), 1u) << c.id;
            const PrimScratch& mark = prims[0]->m_scratch[0];
            EXPECT_FLOAT_EQ(mark.radius, c.radius) << c.id;
            EXPECT_EQ(mark.flags[4], c.shape) << c.id;
            // The mark starts fully transparent, and with the second layer off it is made of one
            // layer.
            EXPECT_EQ(mark.alpha, 0);
            EXPECT_EQ(prims[0]->m_scratch[1].kind, 0);
        });
    }
}

TEST_F(NoteOrbRoutineTest, FreezeShardsAndGatheringSparksStartFromTheirDraws) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* shards = actor.LaunchEffect(867, 0, 0, 0, 0); // kind 4
        ASSERT_NE(shards, nullptr);
        // The tens digit names the layer and the units digit the draw, so a value in the wrong
        // place can be traced. Layer 2 should get arc 31 and angle 32.
        ScriptRandom({11, 12, 21, 22, 31, 32, 41, 42});
        RunAt(*shards, 0);
        const CEffectPrim& shard = *PrimsOf(*shards).front();
        EXPECT_FLOAT_EQ(shard.m_curSize, 1.0f);
        for (int k = 0; k < 4; ++k) {
            const PrimScratch& layer = shard.m_scratch[k];
            EXPECT_EQ(layer.tick, -20 * k);
            EXPECT_EQ(layer.arc, 10 * (k + 1) + 1);
            EXPECT_EQ(layer.angle, 10 * (k + 1) + 2);
            EXPECT_EQ(layer.alpha, 100);
            EXPECT_FLOAT_EQ(layer.values[3], static_cast<float>(k));
            EXPECT_FLOAT_EQ(layer.values[5], 4.0f);
        }
        CTesEffect* sparks = actor.LaunchEffect(882, 0, 0, 0, 0);
        ASSERT_NE(sparks, nullptr);
        std::vector<int> draws;
        // 40 primitives of four layers with three draws each, 480 in all.
        for (int i = 0; i < 40 * 4; ++i) {
            draws.insert(draws.end(), {150, 60, 90}); // frame, tilt, spin
        }
        ScriptRandom(draws);
        RunAt(*sparks, 0);
        EXPECT_EQ(RandomLeft(), 0u);
        const std::vector<CEffectPrim*> prims = PrimsOf(*sparks);
        ASSERT_EQ(prims.size(), 40u);
        const PrimScratch& spark = prims[7]->m_scratch[2];
        // The frame draw of 150 is folded into a start 49 ticks below zero, while tilt and spin
        // are stored as drawn.
        EXPECT_EQ(spark.tick, -49);
        EXPECT_EQ(spark.tilt, 60);
        EXPECT_EQ(spark.angle, 90);
        // The start point lies on a sphere of radius 70, with tilt as the rise along z and spin as
        // the turn in the x-y plane. Tilt 60 and spin 90 give z about 60.6, x about 0 and y = 35 -
        // 5 = 30.
        EXPECT_NEAR(spark.points[0].z, SinDeg(60) * 70.0f, 1e-4f);
        EXPECT_NEAR(spark.points[0].x, CosDeg(90) * CosDeg(60) * 70.0f, 1e-4f);
        EXPECT_NEAR(spark.points[0].y, SinDeg(90) * CosDeg(60) * 70.0f - 5.0f, 1e-4f);
        EXPECT_EQ(spark.flags[2], 0);
    });
}

} // namespace
} // namespace fxtest
