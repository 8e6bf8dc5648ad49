// Water, splashes, sparkles and frame strips: what each id launches, the point sets in the
// order of their draws, the scaled splash's level and groups, and the texture strips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

// Each test launches an effect by id on an actor inside a running game, either steps it to a frame
// or calls one of its routines directly, and then reads the primitives it launched. A primitive
// carries four scratch layers, and nearly all expectations concern those: points, angles, radius,
// flags and textures. The levels m_param1 to m_param3 are set after the launch and before frame 0
// runs, because the routines read them at that moment. Where draws are scripted, their order is
// checked as well, and RandomLeft confirms that the script was used up.
class WaterSplashTest : public RoutineTest {};

// Point j of a layer: its offset and the first of its four angles.
const C3dVector& OffsetOf(const PrimScratch& layer, int j) {
    // Droplets are not stored in the order they are drawn: droplet 0 lands in slot 2, 1 in slot 0,
    // 2 in slot 3 and 3 in slot 1. The angles are not rearranged like this, so FirstAngleOf
    // indexes by j itself.
    static constexpr int kPoint[4] = {2, 0, 3, 1};
    return layer.points[kPoint[j]];
}
// Each droplet owns four consecutive values, so droplet 3 starts at index 12.
float FirstAngleOf(const PrimScratch& layer, int j) { return layer.values[4 * j]; }

// The format must contain a single integer conversion. A result longer than 63 characters would be
// cut off, which the texture names here stay well below.
std::string Name(const char* format, int i) {
    char name[64];
    std::snprintf(name, sizeof(name), format, i);
    return name;
}

TEST_F(WaterSplashTest, EachIdLaunchesOnFrameZeroOnly) {
    struct Case {
        int id;
        const char* launches; // ticks 0..3
    } cases[] = {
        {349, "0:79,80x40"}, {350, "0:79,80x40"}, {351, "0:79,80x20"}, {352, "0:79,80x20"},
        {353, "0:79,80x40"}, {356, "0:79,80x20"}, {846, "0:150x40"},   {713, "0:130"},
        {714, "0:130"},      {946, "0:130"},      {821, "0:142"},      {838, "0:143"},
        {839, "0:148"},
    };
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5, -6.0f, 8.0f);
            DrawsAlways(1);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr) << c.id;
            EXPECT_EQ(Launches(*effect, 4), c.launches) << c.id;
            // The effect takes its place from the actor, which was put at z 8.
            EXPECT_FLOAT_EQ(effect->m_pos.z, 8.0f) << c.id;
        });
    }
}

// Per point: x, y, z, then four angles; the narrow range and the exchange by id.
TEST_F(WaterSplashTest, SplashPointsComeFromTheirDrawsAndTheIdsBits) {
    // The swap bit exchanges x and z after they have been computed, and the narrow bit lowers the
    // spread along the first axis from 22 to 11. The four ids cover each combination of the two
    // bits.
    struct Case {
        int id;
        bool swap;
        bool narrow;
        int spread; // x = draw - spread
    } cases[] = {{349, false, false, 22}, {350, true, false, 22}, {351, false, true, 11}, {352, true, true, 11}};
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            std::vector<int> draws{0}; // the big droplet
            for (int k = 0; k < 4; ++k) {
                for (int j = 0; j < 4; ++j) {
                    // Seven draws make a droplet. For the first one, x is 2 - 22 = -20, or 2 - 11
                    // = -9 when narrow, y is 10, and z is 9 - 5 = 4. The angles follow, the first
                    // of them differing by droplet so that a mixed-up order is noticed.
                    draws.insert(draws.end(), {j + 2, 10 + j, 9, 100 + j, 1, 2, 3});
                }
            }
            ScriptRandom(draws);
            // The routine is called directly, so exactly one splash uses the script; the entry on
            // frame 0 would launch many. With the first draw it makes 1 + 4 x 4 x 7 = 113 draws.
            effect->EffectWaterSplash(c.swap ? 1 : 0, c.narrow ? 1 : 0);
            EXPECT_EQ(RandomLeft(), 0u) << c.id;
            const CEffectPrim& prim = *PrimsOf(*effect).back();
            EXPECT_EQ(prim.m_primId, 80);
            EXPECT_EQ(prim.m_texList[0], g_TexMgr.GetTexture("effect\\waterp1.tga", 0));
            EXPECT_FLOAT_EQ(prim.m_curSize, 4.0f);
            EXPECT_EQ(prim.m_renderFlag, 5);
            for (const PrimScratch& layer : prim.m_scratch) {
                EXPECT_EQ(layer.kind, 1);
                EXPECT_FLOAT_EQ(layer.height, 0.05f);
                EXPECT_FLOAT_EQ(layer.radius, 7.0f);
                EXPECT_EQ(layer.flags[11], c.swap ? 1 : 0);
                EXPECT_EQ(layer.flags[12], c.narrow ? 1 : 0);
                EXPECT_EQ(layer.flags[0], 2);
                for (int j = 0; j < 4; ++j) {
                    const float x = static_cast<float>(j + 2 - c.spread);
                    const float z = 4.0f;
                    const C3dVector& point = OffsetOf(layer, j);
                    EXPECT_FLOAT_EQ(point.x, c.swap ? z : x) << c.id << " point " << j;
                    EXPECT_FLOAT_EQ(point.z, c.swap ? x : z) << c.id << " point " << j;
                    EXPECT_FLOAT_EQ(point.y, static_cast<float>(10 + j));
                    EXPECT_FLOAT_EQ(FirstAngleOf(layer, j), static_cast<float>(100 + j));
                    EXPECT_FLOAT_EQ(layer.values[4 * j + 3], 3.0f);
                }
            }
        });
    }
}

// Id 352 through its entry: every droplet lies within 11 units along z and 5 along x.
TEST_F(WaterSplashTest, TheNarrowExchangedSplashSpreadsAlongZ) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        AllowUnscriptedDraws();
        CTesEffect* effect = actor.LaunchEffect(352, 0, 0, 0, 0);
        ASSERT_NE(effect, nullptr);
        RunAt(*effect, 0);
        int splashes = 0;
        float widestZ = 0.0f;
        for (const CEffectPrim* prim : PrimsOf(*effect)) {
            // The same entry also launches the cascade, primitive 79, whose points are not
            // droplets.
            if (prim->m_primId != 80) {
                continue;
            }
            ++splashes;
            for (const PrimScratch& layer : prim->m_scratch) {
                for (int j = 0; j < 4; ++j) {
                    EXPECT_LE(std::fabs(OffsetOf(layer, j).x), 5.0f);
                    EXPECT_LE(std::fabs(OffsetOf(layer, j).z), 11.0f);
                    widestZ = std::max(widestZ, std::fabs(OffsetOf(layer, j).z));
                }
            }
        }
        EXPECT_EQ(splashes, 20);
        // The limits above would also hold for a splash no wider than 5 either way. Among 20 x 4 x
        // 4 = 320 random droplets at least one must lie further out along z, which shows that the
        // axes really were exchanged.
        EXPECT_GT(widestZ, 5.0f) << "the spread lies along z";
    });
}

// The scaled splash: the level raised to 10 in the effect, sizes and offsets by level / 10,
// offsets turned by the second level, three two-digit groups from the third.
TEST_F(WaterSplashTest, ScaledSplashScalesTurnsAndSplitsItsLevels) {
    // The size depends on the picture: draw 0 gives 7 and draws 1 and 4 give 4.5, each times level
    // / 10, so level 25 makes 17.5 or 11.25. Level 3 counts as 10 and leaves the scale at 1. For
    // the groups, 1234567.4 loses its fraction and its leading digit and splits into 23, 45 and
    // 67, while 7 fills just the last group.
    struct Case {
        float level;
        float level2;
        float level3;
        int droplet; // the picture draw
        float keptLevel;
        float s;
        float size;
        int groups[3];
    } cases[] = {
        {25.0f, 0.0f, 123456.0f, 0, 25.0f, 2.5f, 17.5f, {12, 34, 56}},
        {25.0f, 90.0f, 7.0f, 4, 25.0f, 2.5f, 11.25f, {0, 0, 7}},
        {3.0f, 450.0f, 1234567.4f, 1, 10.0f, 1.0f, 4.5f, {23, 45, 67}},
    };
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            CTesEffect* effect = actor.LaunchEffect(846, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            effect->m_param1 = c.level;
            effect->m_param2 = c.level2;
            effect->m_param3 = c.level3;
            // Per layer: P0 y, angles, x, z; P1 to P3 x, y, z, angles.
            std::vector<int> draws{c.droplet};
            // The first droplet of a layer draws in an order of its own, with y and the angles
            // ahead of x and z. Its 32 and 10 become x 32 - 22 = 10 and z 10 - 5 = 5. The others
            // draw x, y and z first, so droplet 1 gets x 23 - 22 = 1 and z 0.
            for (int k = 0; k < 4; ++k) {
                draws.insert(draws.end(), {20, 1, 2, 3, 4, 32, 10});
                for (int j = 1; j < 4; ++j) {
                    draws.insert(draws.end(), {22 + j, 5, 5, 7, 7, 7, 7});
                }
            }
            ScriptRandom(draws);
            effect->EffectScaledSplash();
            EXPECT_EQ(RandomLeft(), 0u);
            // The raised level is written back to the effect, so 3 reads as 10 afterwards, while
            // 25 stays as it was.
            EXPECT_FLOAT_EQ(effect->m_param1, c.keptLevel) << c.level;
            const CEffectPrim& prim = *PrimsOf(*effect).back();
            EXPECT_EQ(prim.m_primId, 150);
            // The angle is cut to whole degrees and wrapped, so 450 turns the splash by 90.
            const int turn = static_cast<int>(c.level2) % 360;
            const float cosA = CosDeg(turn);
            const float sinA = SinDeg(turn);
            for (const PrimScratch& layer : prim.m_scratch) {
                EXPECT_EQ(layer.tilt, static_cast<int>(c.keptLevel));
                EXPECT_EQ(layer.arc, turn);
                EXPECT_FLOAT_EQ(layer.radius, c.size) << c.level;
                EXPECT_EQ(layer.flags[10], c.groups[0]) << c.level3;
                EXPECT_EQ(layer.flags[11], c.groups[1]) << c.level3;
                EXPECT_EQ(layer.flags[12], c.groups[2]) << c.level3;
                // P0: x 10, y 20, z 5 before scaling; P1: x 1, y 5, z 0.
                const C3dVector& p0 = OffsetOf(layer, 0);
                // The turn is about the vertical axis and leaves y alone. At level 25 and 90
                // degrees the point 10, 20, 5 becomes -12.5, 50, 25: the old z goes into x with
                // its sign reversed, and everything is scaled by 2.5.
                EXPECT_NEAR(p0.x, c.s * (10.0f * cosA - 5.0f * sinA), 1e-4f);
                EXPECT_NEAR(p0.z, c.s * (10.0f * sinA + 5.0f * cosA), 1e-4f);
                EXPECT_NEAR(p0.y, c.s * 20.0f, 1e-4f);
                EXPECT_FLOAT_EQ(FirstAngleOf(layer, 0), 1.0f);
                const C3dVector& p1 = OffsetOf(layer, 1);
                EXPECT_NEAR(p1.x, c.s * cosA, 1e-4f);
                EXPECT_NEAR(p1.z, c.s * sinA, 1e-4f);
                EXPECT_NEAR(p1.y, c.s * 5.0f, 1e-4f);
                EXPECT_EQ(layer.flags[0], 2);
            }
        });
    }
}

// Through the entry: the first of the forty calls writes the level back.
TEST_F(WaterSplashTest, TheScaledSplashEntryWritesItsLevelBack) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        // A constant 0 picks the picture of size 7 in each call, so the radius depends on the
        // level alone.
        DrawsAlways(0);
        CTesEffect* effect = actor.LaunchEffect(846, 0, 0, 0, 0);
        ASSERT_NE(effect, nullptr);
        effect->m_param1 = 3.0f;
        RunAt(*effect, 0);
        EXPECT_FLOAT_EQ(effect->m_param1, 10.0f);
        for (const CEffectPrim* prim : PrimsOf(*effect)) {
            // Each splash, the first included, has to use the raised level: 7 x 10 / 10 is 7,
            // whereas the raw level 3 would give 2.1.
            EXPECT_FLOAT_EQ(prim->m_scratch[2].radius, 7.0f);
        }
    });
}

TEST_F(WaterSplashTest, SparklesOfKindOneShowOneSetStartingAtTheCentre) {
    struct Case {
        int id;
        int kind;
        int fade;
    } cases[] = {{713, 0, 8}, {714, 1, 8}, {946, 2, 10}};
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            std::vector<int> draws;
            for (int k = 0; k < 4; ++k) {
                for (int j = 0; j < 4; ++j) {
                    // In kind 1 the first point of each layer sits at the centre and draws no
                    // position, so its script is two values shorter. That makes 104 draws in all
                    // instead of 112.
                    if (!(c.kind == 1 && j == 0)) {
                        draws.insert(draws.end(), {30, 5});
                    }
                    // The 99 takes up a draw without showing in the starting height, which stays
                    // 0. The four angles come after it.
                    draws.insert(draws.end(), {99, 10, 20, 30, 40});
                }
            }
            ScriptRandom(draws);
            RunAt(*effect, 0);
            EXPECT_EQ(RandomLeft(), 0u) << c.id;
            const CEffectPrim& prim = *PrimsOf(*effect).at(0);
            EXPECT_EQ(prim.m_texList[0], g_TexMgr.GetTexture("effect\\whitelight.tga", 0));
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& layer = prim.m_scratch[k];
                // Kind 1 leaves layers 1 to 3 switched off, yet their points are still drawn and
                // filled in, as the checks below show. Skipping them would change how many draws
                // the effect uses.
                EXPECT_EQ(layer.kind, c.kind == 1 && k > 0 ? 0 : 1) << c.id << " layer " << k;
                EXPECT_FLOAT_EQ(layer.height, 0.15f);
                EXPECT_FLOAT_EQ(layer.radius, 2.4f);
                for (int j = 0; j < 4; ++j) {
                    const bool centre = c.kind == 1 && j == 0;
                    // Positions are the draw less 20: 30 gives 10 and 5 gives -15.
                    EXPECT_FLOAT_EQ(OffsetOf(layer, j).x, centre ? 0.0f : 10.0f) << c.id;
                    EXPECT_FLOAT_EQ(OffsetOf(layer, j).z, centre ? 0.0f : -15.0f) << c.id;
                    EXPECT_FLOAT_EQ(OffsetOf(layer, j).y, 0.0f) << "heights start at 0";
                    EXPECT_FLOAT_EQ(FirstAngleOf(layer, j), 10.0f);
                }
                EXPECT_EQ(layer.flags[0], c.kind);
                EXPECT_EQ(layer.flags[5], c.fade);
            }
        });
    }
}

TEST_F(WaterSplashTest, SparklesRestartEndlesslyFromTheRestartFrame) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        DrawsAlways(3);
        CTesEffect* effect = actor.LaunchEffect(713, 0, 0, 0, 0);
        ASSERT_NE(effect, nullptr);
        // This is the last frame before the duration of 99999999. In the same tick the counter
        // goes back to 0 and frame 0 launches its sparkle again, so the effect does not run out
        // there.
        RunAt(*effect, 99999998);
        EXPECT_EQ(effect->m_stateCnt, 0);
        EXPECT_EQ(effect->m_duration, 99999999);
        EXPECT_EQ(PrimsOf(*effect).size(), 1u) << "frame 0 runs again";
    });
}

TEST_F(WaterSplashTest, CascadeSheetsTakeSetWidthFlagAndLevelFromTheEntry) {
    // The two sets get pictures of different colours, so that the first texture of a sheet tells
    // which set was loaded.
    WriteTexture("effect\\waterfall11.tga", 4, 4, 0xFF000011);
    WriteTexture("effect\\waterfall31.tga", 4, 4, 0xFF000031);
    struct Case {
        int id;
        float level;
        int flag;
        float width;
        const char* first;
        int levelByte;
    } cases[] = {{349, 0.0f, 0, 36.0f, "effect\\waterfall11.tga", 0},
                 {350, 300.0f, 1, 36.0f, "effect\\waterfall11.tga", 44},
                 {351, -1.0f, 0, 18.0f, "effect\\waterfall11.tga", 255},
                 {356, 12.0f, 1, 18.0f, "effect\\waterfall31.tga", 12}};
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            DrawsAlways(0);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            // The level ends up in a single byte of each sheet: 300 leaves 300 - 256 = 44 and -1
            // becomes 255. Whoever reads that flag sees no more than the low eight bits.
            effect->m_param1 = c.level;
            RunAt(*effect, 0);
            // The cascade is the entry's first launch, so it sits at index 0 with the splashes
            // behind it.
            const CEffectPrim& prim = *PrimsOf(*effect).at(0);
            ASSERT_EQ(prim.m_primId, 79);
            ASSERT_EQ(prim.m_frameCount, 3);
            EXPECT_EQ(prim.m_texList[0], g_TexMgr.GetTexture(c.first, 0)) << c.id;
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& sheet = prim.m_scratch[k];
                EXPECT_EQ(sheet.alpha, 80);
                EXPECT_EQ(sheet.flags[0], c.flag) << c.id;
                // The four sheets are staggered by their index. From the set's width they grow by
                // 1 each, here 36 to 39 or 18 to 21, while z runs from -1 to 2 and the height
                // falls from 80 by 13 each time to 41.
                EXPECT_FLOAT_EQ(sheet.radius, c.width + static_cast<float>(k)) << c.id;
                EXPECT_EQ(sheet.flags[2], c.levelByte) << c.id;
                EXPECT_FLOAT_EQ(sheet.values[19], 760.0f);
                EXPECT_FLOAT_EQ(sheet.values[1], 40.0f);
                EXPECT_FLOAT_EQ(sheet.points[0].z, static_cast<float>(k - 1));
                EXPECT_FLOAT_EQ(sheet.height, static_cast<float>(80 - 13 * k));
            }
        });
    }
}

TEST_F(WaterSplashTest, TheWaterSheetLoadsItsHundredAndSeventeenTexturesInOrder) {
    // The list joins four runs of 30, 30, 27 and 30 pictures, 117 together. The first and last
    // slot of each run are checked, since a run that is too long or too short shifts what follows.
    // The bubble names count from 1, the others from 0, so slot 60 is bubble 01 and slot 87 starts
    // again at 00.
    struct Slot {
        int slot;
        std::string name;
    } slots[] = {{0, Name("effect\\W_C_water_%02d.tga", 0)},   {29, Name("effect\\W_C_water_%02d.tga", 29)},
                 {30, Name("effect\\W_B_water_%02d.tga", 0)},  {59, Name("effect\\W_B_water_%02d.tga", 29)},
                 {60, Name("effect\\W_bubble%02d.tga", 1)},    {86, Name("effect\\W_bubble%02d.tga", 27)},
                 {87, Name("effect\\W_A_water_%02d.tga", 0)},  {116, Name("effect\\W_A_water_%02d.tga", 29)}};
    DWORD colour = 0xFF000100;
    for (const Slot& s : slots) {
        // The colour grows with each file, so no two of the pictures are alike.
        WriteTexture(s.name, 4, 4, colour += 0x10);
    }
    struct Case {
        float level;
        float level2;
        float radius;
        int spin;
    } cases[] = {{20.0f, 359.5f, 20.0f, 359}, {19.9f, 360.0f, 40.0f, 0}, {55.0f, 30.0f, 55.0f, 30}};
    // A level below 20 is replaced by a radius of 40, which is why 19.9 gives 40 and 20 stays 20.
    // The spin is cut to whole degrees: 359.5 gives 359, and 360 gives 0.
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            CTesEffect* effect = actor.LaunchEffect(821, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            effect->m_param1 = c.level;
            effect->m_param2 = c.level2;
            RunAt(*effect, 0);
            const CEffectPrim& prim = *PrimsOf(*effect).at(0);
            ASSERT_EQ(prim.m_frameCount, 117);
            for (const Slot& s : slots) {
                EXPECT_EQ(prim.m_texList[s.slot], g_TexMgr.GetTexture(s.name.c_str(), 0)) << s.name;
            }
            const PrimScratch& sheet = prim.m_scratch[0];
            EXPECT_EQ(sheet.alpha, 230);
            EXPECT_FLOAT_EQ(sheet.radius, c.radius) << c.level;
            EXPECT_EQ(sheet.angle, c.spin) << c.level2;
            // The sheet uses the first layer alone; the other three stay at kind 0.
            for (int k = 1; k < 4; ++k) {
                EXPECT_EQ(prim.m_scratch[k].kind, 0);
            }
        });
    }
}

TEST_F(WaterSplashTest, FrameBillboardSetsPickTheirStripsAndLooks) {
    // Sets 0, 1 and 5 ignore both levels: the radius is 18 even for level 50, and the spin is the
    // 77 passed in. Set 2 takes both from the levels and falls back where they do not fit, to
    // radius 20 for a level of 4 and to spin 45 for -1 or 360. Set 5 shows the same dust strip as
    // set 0.
    struct Case {
        int set;
        int count;
        std::string first;
        std::string last;
        float level, level2;
        float radius;
        int spin;
        float still; // heights[2]
    } cases[] = {
        {0, 9, Name("effect\\dust%02d.bmp", 1), Name("effect\\dust%02d.bmp", 9), 50.0f, 10.0f, 18.0f, 77, 0.0f},
        {1, 13, Name("effect\\torch_red%02d.bmp", 1), Name("effect\\torch_red%02d.bmp", 13), 0.0f, 0.0f, 18.0f, 77,
         0.0f},
        {2, 51, Name("effect\\W_c_%02d.tga", 0), Name("effect\\W_c_%02d.tga", 50), 5.0f, 0.0f, 5.0f, 0, 1.0f},
        {2, 51, Name("effect\\W_c_%02d.tga", 0), Name("effect\\W_c_%02d.tga", 50), 4.0f, -1.0f, 20.0f, 45, 1.0f},
        {2, 51, Name("effect\\W_c_%02d.tga", 0), Name("effect\\W_c_%02d.tga", 50), 9.0f, 360.0f, 9.0f, 45, 1.0f},
        {5, 9, Name("effect\\dust%02d.bmp", 1), Name("effect\\dust%02d.bmp", 9), 0.0f, 0.0f, 18.0f, 77, 0.0f},
    };
    DWORD colour = 0xFF200000;
    for (const Case& c : cases) {
        WriteTexture(c.first, 4, 4, colour += 0x10);
        WriteTexture(c.last, 4, 4, colour += 0x10);
    }
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            // Id 838 merely supplies an effect to call the routine on. Its own entry never runs
            // here, so the primitive at index 0 comes from the direct call.
            CTesEffect* effect = actor.LaunchEffect(838, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            effect->m_param1 = c.level;
            effect->m_param2 = c.level2;
            ScriptRandom({222});
            effect->EffectFrameBillboard("", static_cast<char>(c.set), 77);
            EXPECT_EQ(RandomLeft(), 0u);
            const CEffectPrim& prim = *PrimsOf(*effect).at(0);
            ASSERT_EQ(prim.m_frameCount, c.count) << c.set;
            EXPECT_EQ(prim.m_texList[0], g_TexMgr.GetTexture(c.first.c_str(), 0)) << c.set;
            // The last slot is checked along with the count, because strips start at different
            // numbers: dust and torches at 01, the W_c strip at 00, so its 51 pictures end at 50.
            EXPECT_EQ(prim.m_texList[c.count - 1], g_TexMgr.GetTexture(c.last.c_str(), 0)) << c.set;
            const PrimScratch& picture = prim.m_scratch[0];
            EXPECT_FLOAT_EQ(picture.radius, c.radius) << c.set << " " << c.level;
            EXPECT_EQ(picture.angle, c.spin) << c.set << " " << c.level2;
            EXPECT_FLOAT_EQ(picture.values[2], c.still);
            EXPECT_EQ(picture.alpha, 200);
            // The one scripted draw ends up in the tilt unchanged.
            EXPECT_EQ(picture.tilt, 222);
            EXPECT_FLOAT_EQ(picture.values[0], -2.0f);
            EXPECT_EQ(prim.m_scratch[3].kind, 0);
        });
    }
}

// 829 turns its three torches to 0, 120 and 240 and then runs the ripples.
TEST_F(WaterSplashTest, TheTorchEntryTurnsItsThreeBillboards) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        DrawsAlways(0);
        CTesEffect* effect = actor.LaunchEffect(829, 0, 0, 0, 0);
        ASSERT_NE(effect, nullptr);
        RunAt(*effect, 0);
        std::vector<int> spins;
        for (const CEffectPrim* prim : PrimsOf(*effect)) {
            // Primitive 143 is the billboard. Filtering on it leaves out the ripples, and the
            // spins are collected in launch order, so the comparison also fixes which torch comes
            // first.
            if (prim->m_primId == 143) {
                spins.push_back(prim->m_scratch[0].angle);
                EXPECT_EQ(prim->m_frameCount, 13);
            }
        }
        EXPECT_EQ(spins, (std::vector<int>{0, 120, 240}));
        EXPECT_GT(PrimsOf(*effect).size(), 3u) << "the ripples follow";
    });
}

TEST_F(WaterSplashTest, TheCompBillboardShowsItsTwoTexturesSizedByTheLevels) {
    WriteTexture("effect\\W_Comp_00.tga", 4, 4, 0xFF010203);
    WriteTexture("effect\\W_Comp_24.tga", 4, 4, 0xFF040506);
    struct Case {
        float level, level2;
        float radius;
        int spin;
    } cases[] = {{0.0f, 0.0f, 20.0f, 0}, {30.0f, 200.0f, 30.0f, 200}, {4.9f, 400.0f, 20.0f, 45}};
    // Small levels and angles beyond the circle get defaults: 0 and 4.9 give a radius of 20, and
    // 400 gives a spin of 45 instead of being wrapped to 40. Values within range, such as 30 and
    // 200, are used as they are.
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            CTesEffect* effect = actor.LaunchEffect(839, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            effect->m_param1 = c.level;
            effect->m_param2 = c.level2;
            ScriptRandom({17});
            RunAt(*effect, 0);
            EXPECT_EQ(RandomLeft(), 0u);
            const CEffectPrim& prim = *PrimsOf(*effect).at(0);
            // The two pictures are numbers 00 and 24 and sit in neighbouring slots, so a slot
            // index here is not the number in the file name.
            ASSERT_EQ(prim.m_frameCount, 2);
            EXPECT_EQ(prim.m_texList[0], g_TexMgr.GetTexture("effect\\W_Comp_00.tga", 0));
            EXPECT_EQ(prim.m_texList[1], g_TexMgr.GetTexture("effect\\W_Comp_24.tga", 0));
            EXPECT_FLOAT_EQ(prim.m_scratch[0].radius, c.radius);
            EXPECT_EQ(prim.m_scratch[0].angle, c.spin);
            EXPECT_EQ(prim.m_scratch[0].tilt, 17);
        });
    }
}

} // namespace
} // namespace fxtest
