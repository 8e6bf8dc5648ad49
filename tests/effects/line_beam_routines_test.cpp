// Speed lines, beams and scanning beams: launched on frame 0 only, lines along the
// heading to the target, offsets by side, textures by the minimal-effects switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/routine_fixture.h"
#include "effects/skill/tes_effect.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"

namespace fxtest {
namespace {

using LineBeamRoutineTest = RoutineTest;

// Runs every id for twelve frames in a game of its own and compares the launches as text. "0:56x8"
// means eight primitives of id 56 on frame 0, and "0:154" a single one. A launch on a later frame
// would lengthen the text and fail the comparison.
TEST_F(LineBeamRoutineTest, EachIdLaunchesOnFrameZeroOnly) {
    struct Case {
        int id;
        const char* launches;
        // Compared with the first primitive only; the others are not looked at here.
        int renderFlags;
    } cases[] = {
        {893, "0:56x8", 5},
        {836, "0:56x8", 0x201},
        {904, "0:56x8", 0x201},
        {1568, "0:56x8", 0x201},
        {863, "0:154", 5},
        {794, "0:135x2", 5},
    };
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5, 2.0f, 3.0f);
            // A constant draw keeps the launches repeatable without a script for each id.
            DrawsAlways(4);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            EXPECT_EQ(Launches(*effect, 12), c.launches) << c.id;
            EXPECT_EQ(PrimsOf(*effect).front()->m_renderFlag, c.renderFlags) << c.id;
        });
    }
}

// Side 0 lines lie 15 to 25 units to one side, side 1 to the other; all run towards the
// target; the draws come offset, stretch, scale, width, style, speed.
TEST_F(LineBeamRoutineTest, SpeedLinesDrawInOrderAndLieBySide) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(893, 0, 0, 0, 0);
        ASSERT_NE(effect, nullptr);
        // The target is set between the launch and frame 0, because the lines take their heading
        // when they are created on that frame.
        effect->m_targetPos = {40.0f, 0.0f, -30.0f};
        std::vector<int> draws;
        // Eight primitives with four lines each make 32 lines, and six draws a line make 192
        // values. The offset draw runs from 0 to 10, which gives distances of 15 to 25.
        for (int line = 0; line < 32; ++line) {
            draws.insert(draws.end(), {line % 11, 150, 3, 30, 2, 20});
        }
        ScriptRandom(draws);
        RunAt(*effect, 0);
        // Nothing may be left over: a line that took fewer than six draws would shift the values
        // of the lines after it.
        EXPECT_EQ(RandomLeft(), 0u);
        std::int16_t heading = 0;
        // The expected heading comes from the same table function as in the game's geometry code,
        // so both sides round to the same whole degree.
        AngleFromVectorByTable(40.0f - effect->m_pos.x, -30.0f - effect->m_pos.z, &heading);
        const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
        ASSERT_EQ(prims.size(), 8u);
        for (std::size_t p = 0; p < prims.size(); ++p) {
            EXPECT_EQ(prims[p]->m_texList[0], g_TexMgr.GetTexture("effect\\line3.tga", 0));
            for (int k = 0; k < 4; ++k) {
                // One primitive carries four lines, one in each of its first four scratch slots.
                const PrimScratch& line = prims[p]->m_scratch[k];
                const float offset = line.values[0];
                // Sides alternate by primitive: even ones lie on the negative side and odd ones on
                // the positive side.
                if (p % 2 == 0) {
                    EXPECT_TRUE(offset >= -25.0f && offset <= -15.0f) << offset;
                } else {
                    EXPECT_TRUE(offset >= 15.0f && offset <= 25.0f) << offset;
                }
                EXPECT_FLOAT_EQ(line.values[1], 150.0f);
                EXPECT_NEAR(line.height, 0.6f, 1e-5f);
                EXPECT_FLOAT_EQ(line.values[2], 50.0f);
                EXPECT_EQ(line.flags[0], 32);
                EXPECT_NEAR(line.values[3], 3.5f, 1e-5f);
                EXPECT_EQ(line.tilt, heading);
                EXPECT_FLOAT_EQ(line.radius, 100.0f);
                // The lines start invisible, so any fading in is left to the later steps.
                EXPECT_EQ(line.alpha, 0);
            }
        }
    });
}

TEST_F(LineBeamRoutineTest, ThrowLinesTakeTheirLookAndTheCrossImpactFollowsTheSwitch) {
    // The first two files are the normal set and the last two the minimal set, with pitch before
    // red in both. The index arithmetic further down relies on this order.
    const char* files[] = {"effect\\new_crossimpact\\new_crossimpact_line\\line_pitch.tga",
                           "effect\\new_crossimpact\\new_crossimpact_line\\line_red.tga",
                           "effect\\mineffect\\new_crossimpact\\new_crossimpact_line\\line_pitch.tga",
                           "effect\\mineffect\\new_crossimpact\\new_crossimpact_line\\line_red.tga"};
    DWORD colour = 0xFF204060;
    for (const char* file : files) {
        // The colour grows by 0x10 before each write, so the four textures differ in content as
        // well as in name.
        WriteTexture(file, 4, 4, colour += 0x10);
    }
    for (int minimal : {0, 1}) {
        RunInGame([&](CGameMode& mode) {
            // The switch has to be set before frame 0 runs, since the textures are chosen there.
            g_gameState.m_minEffect = minimal;
            CGameActor& actor = AddActor(mode, 5);
            DrawsAlways(5);
            CTesEffect* effect = actor.LaunchEffect(1568, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            RunAt(*effect, 0);
            const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
            ASSERT_EQ(prims.size(), 8u);
            const int set = minimal == 1 ? 2 : 0;
            // Textures change after every two primitives: 0 and 1 take pitch, 2 and 3 take red,
            // and 4 to 7 repeat this. With the switch on, set is 2, so primitive 6 uses files[3].
            const int expected[] = {set, set, set + 1, set + 1};
            for (std::size_t p = 0; p < prims.size(); ++p) {
                EXPECT_EQ(prims[p]->m_texList[0], g_TexMgr.GetTexture(files[expected[p % 4]], 0)) << p;
                const PrimScratch& line = prims[p]->m_scratch[1];
                // The constant draw of 5 on top of the base 15 gives the distance 20.
                EXPECT_FLOAT_EQ(line.values[0], p % 2 == 0 ? -20.0f : 20.0f) << "sides 10 and 11 act as 0 and 1";
                EXPECT_NEAR(line.height, 1.0f, 1e-5f);
                EXPECT_FLOAT_EQ(line.values[2], 45.0f);
                EXPECT_EQ(line.flags[0], 12);
                EXPECT_NEAR(line.values[3], 1.5f, 1e-5f);
            }
            // The switch is global, so it goes back to 0 before the next pass or test.
            g_gameState.m_minEffect = 0;
        });
    }
}

// The beam fills one scratch slot of a single primitive. The scan launches two fans of four blades
// that differ in their sweep parameter.
TEST_F(LineBeamRoutineTest, TheBeamAndTheScanFan) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 1.0f, 1.0f);
        actor.m_angle = 30.0f;
        CTesEffect* beam = actor.LaunchEffect(858, 0, 0, 0, 0);
        ASSERT_NE(beam, nullptr);
        DrawsAlways(6);
        RunAt(*beam, 0);
        const CEffectPrim& line = *PrimsOf(*beam).front();
        EXPECT_EQ(line.m_primId, 154);
        EXPECT_EQ(line.m_scratch[0].flags[0], 1);
        EXPECT_FLOAT_EQ(line.m_scratch[0].values[0], 50.0f);
        EXPECT_FLOAT_EQ(line.m_scratch[0].height, 5.0f);
        EXPECT_FLOAT_EQ(line.m_scratch[0].values[2], 80.0f);
        // Kind 0 in the second slot shows that the beam uses the first one alone.
        EXPECT_EQ(line.m_scratch[1].kind, 0);

        CTesEffect* scan = actor.LaunchEffect(794, 0, 0, 0, 0);
        ASSERT_NE(scan, nullptr);
        RunAt(*scan, 0);
        const std::vector<CEffectPrim*> fans = PrimsOf(*scan);
        ASSERT_EQ(fans.size(), 2u);
        for (std::size_t f = 0; f < 2; ++f) {
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& b = fans[f]->m_scratch[k];
                // The owner faces 30, so 30 - 90 = -60, which wraps to 300.
                EXPECT_EQ(b.tilt, 300) << "the owner's facing minus 90, wrapped";
                EXPECT_EQ(b.param, static_cast<int>(f)) << "the two calls sweep both ways";
                // The leading blade has alpha 250 and the following ones 110, 80 and 50, so the
                // fan fades behind it.
                EXPECT_EQ(b.alpha, k == 0 ? 250 : 140 - 30 * k);
                EXPECT_NEAR(b.points[1].x, 0.06f, 1e-6f);
                // Up is negative y, so this end lies ten units above the effect.
                EXPECT_FLOAT_EQ(b.points[0].y, scan->m_pos.y - 10.0f);
                EXPECT_FLOAT_EQ(b.points[1].y, 20.0f);
            }
        }
    });
}

} // namespace
} // namespace fxtest
