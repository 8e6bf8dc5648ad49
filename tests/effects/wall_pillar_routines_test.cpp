// The healing, storm and portal pillars: the walls, swirls, crowns and sparkles each tick
// launches, and the layer values they start from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/tes_effect.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

// Checks the effect routines that build pillars out of wall, swirl, crown and sparkle primitives.
// A test starts an effect on an actor, feeds the random draws, runs chosen ticks and then reads
// the primitives in launch order, comparing their layers with expected rows. Launch times are
// compared as text in the form tick:primitive id, and sounds in a similar tick:wave form. Because
// scripted draws are used up in order, a routine that draws in another order or number no longer
// matches. Two tests go further, stepping a wall primitive through its life and calling a routine
// by hand.
constexpr const char* kHealWave = "_heal_effect.wav";

// The tests place the actor at (3, 4), so an effect that takes its owner's place can be told from
// one left at a place set by the test.
CTesEffect& Start(CGameActor& actor, int id) {
    CTesEffect* effect = actor.LaunchEffect(id, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_NE(effect, nullptr) << id;
    return *effect;
}

// Textures are compared by pointer, which relies on the manager returning the same object for the
// same name.
const CTexture* Tex(const char* name) { return g_TexMgr.GetTexture(name, 0); }

// One expected wall layer: full height, start angle, radius, tilt and fade switch.
struct Wall {
    float maxHeight;
    // Compared with the layer's angle in degrees. In most rows it is a random draw, so the
    // scripted numbers turn up here again.
    int spin;
    float radius;
    int tilt;
    // Compared with the layer's param, the wall's own tick at which fading starts; -1 means that
    // it does not fade.
    int fadeFrame;
};

// Walks all four layers whatever the number of rows: with two rows, layers 2 and 3 must be unused.
// The layers are read as launched, with alpha still 0 and tick 0, so this must run before the
// primitive is stepped.
void ExpectWalls(const CEffectPrim& prim, const std::vector<Wall>& walls, std::uint8_t pointFlag = 0) {
    for (std::size_t k = 0; k < 4; ++k) {
        const PrimScratch& layer = prim.m_scratch[k];
        if (k >= walls.size()) {
            EXPECT_EQ(layer.kind, 0) << k;
            // An unused layer is judged by its kind alone; its other values are not looked at.
            continue;
        }
        EXPECT_EQ(layer.kind, 1) << k;
        EXPECT_EQ(layer.tick, 0) << k;
        EXPECT_EQ(layer.arc, 360) << k;
        EXPECT_EQ(layer.alpha, 0) << k;
        EXPECT_FLOAT_EQ(layer.height, walls[k].maxHeight) << k;
        EXPECT_EQ(layer.angle, walls[k].spin) << k;
        EXPECT_FLOAT_EQ(layer.radius, walls[k].radius) << k;
        EXPECT_EQ(layer.tilt, walls[k].tilt) << k;
        EXPECT_EQ(layer.param, walls[k].fadeFrame) << k;
        EXPECT_FLOAT_EQ(layer.values[20], 0.0f) << k;
        EXPECT_EQ(layer.flags[0], pointFlag) << k;
        // Entries 0 and 20 are sampled to show that the flag is set along the ring and not just at
        // its start.
        EXPECT_EQ(layer.flags[20], pointFlag) << k;
    }
}

// The ripple rings of the portal swirl, staggered by `apart` ticks.
void ExpectSwirl(const CEffectPrim& prim, const char* texture, float size, int apart, int fadeFrame, int mode) {
    // With apart at 10 the rings start at ticks 0, -10 and -20, so each one lags the ring before
    // it. Their angles are 0, 25 and 50 and their tilts 2, 3 and 4.
    EXPECT_EQ(prim.m_primId, 63);
    EXPECT_EQ(prim.m_texList[0], Tex(texture));
    EXPECT_FLOAT_EQ(prim.m_curSize, size);
    for (int k = 0; k < 3; ++k) {
        const PrimScratch& ring = prim.m_scratch[k];
        EXPECT_EQ(ring.kind, 1);
        EXPECT_EQ(ring.tick, -apart * k);
        EXPECT_FLOAT_EQ(ring.height, 6.001f);
        EXPECT_FLOAT_EQ(ring.radius, 0.0f);
        EXPECT_EQ(ring.angle, 25 * k);
        EXPECT_EQ(ring.tilt, 2 + k);
        EXPECT_EQ(ring.param, fadeFrame);
        EXPECT_EQ(ring.flags[0], 1);
        EXPECT_EQ(ring.flags[20], 1);
    }
    EXPECT_EQ(prim.m_scratch[3].kind, 0);
    EXPECT_EQ(prim.m_scratch[3].tick, 0);
    // Layer 3 is not a ring: its kind stays 0 and its param carries the mode of the whole swirl.
    EXPECT_EQ(prim.m_scratch[3].param, mode);
}

TEST_F(RoutineTest, HealColumnsSparkleByKindAndKindOneAddsAnInnerColumn) {
    // Effect 313 sparkles every 6 ticks from 6 to 48. Effect 325 adds a second wall at tick 1 and
    // a second run of sparkles every 9 ticks from 2 to 47, so its list merges both runs in time
    // order.
    const struct {
        int id;
        const char* launches;
        const char* sounds;
    } cases[] = {
        {313, "0:60 6:59 12:59 18:59 24:59 30:59 36:59 42:59 48:59", "0:_heal_effect.wav"},
        {325, "0:60 1:60 2:59 6:59 11:59 12:59 18:59 20:59 24:59 29:59 30:59 36:59 38:59 42:59 47:59 48:59",
         "0:_heal_effect.wav"},
        // Kind 2: no sparkles and no heal wave; the entry plays its own.
        {253, "0:60", "0:effect\\\xC8\xED\xB1\xE2.wav"}, // "흡기"
    };
    // Only the times and sounds matter here, so one fixed value serves for every draw.
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            CTesEffect& effect = Start(actor, c.id);
            EXPECT_EQ(Launches(effect, 60), c.launches) << c.id;
            // Taking the sounds also empties the record, so each row sees its own effect's sounds
            // and no earlier ones.
            EXPECT_EQ(TakeSounds(), c.sounds) << c.id;
        }
    });
}

TEST_F(RoutineTest, HealColumnWallsAndSparklesStartFromTheirRows) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect& column = Start(actor, 313);
        // The two draws become the start angles of the two low outer layers; the tall layers have
        // fixed angles of 0 and 180.
        ScriptRandom({30, 200});
        RunAt(column, 0);
        const CEffectPrim& walls = *PrimsOf(column)[0];
        EXPECT_EQ(walls.m_renderFlag, 5);
        EXPECT_EQ(walls.m_duration, column.m_duration);
        EXPECT_EQ(walls.m_texList[0], Tex("effect\\ring_white.tga"));
        EXPECT_FLOAT_EQ(walls.m_curSize, 9.0f);
        ExpectWalls(walls, {{60.0f, 0, 4.6f, 90, 60},
                            {60.0f, 180, 5.0f, 90, 60},
                            {12.0f, 30, 5.0f, 50, 60},
                            {12.0f, 200, 5.2f, 48, 60}});
        // The first four draws shape the sparkle: 4 gives radius 2.0 + 0.4, 12 gives x 3 + (12 -
        // 6) = 9, 0 gives z 4 + (0 - 6) = -2, and 39 gives a rise of 0.4 + 0.39. The zeros serve
        // the draws that follow.
        ScriptRandom({4, 12, 0, 39, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        RunAt(column, 6);
        // Index 1, because the wall from tick 0 comes first; ticks 1 to 5 were not run and add
        // nothing.
        const CEffectPrim& sparkle = *PrimsOf(column)[1];
        EXPECT_EQ(sparkle.m_texList[1], Tex("effect\\pok3.tga"));
        const PrimScratch& spark = sparkle.m_scratch[0];
        EXPECT_FLOAT_EQ(spark.radius, 2.4f);
        EXPECT_FLOAT_EQ(spark.points[0].x, 9.0f);
        EXPECT_FLOAT_EQ(spark.points[0].y, 0.0f);
        EXPECT_FLOAT_EQ(spark.points[0].z, -2.0f);
        EXPECT_FLOAT_EQ(spark.values[2], 0.79f);
        EXPECT_EQ(spark.flags[1], 1);
        EXPECT_EQ(spark.flags[2], 11);

        CTesEffect& inner = Start(actor, 325);
        // One script covers two ticks: the outer wall takes the two zeros at tick 0, and the inner
        // wall takes 10 and 20 at tick 1 as the angles of its low layers.
        ScriptRandom({0, 0, 10, 20});
        RunAt(inner, 0);
        RunAt(inner, 1);
        ASSERT_EQ(PrimsOf(inner).size(), 2u);
        const CEffectPrim& outer = *PrimsOf(inner)[0];
        EXPECT_EQ(outer.m_scratch[2].param, 40);
        EXPECT_FLOAT_EQ(outer.m_scratch[2].height, 18.0f);
        const CEffectPrim& second = *PrimsOf(inner)[1];
        EXPECT_EQ(second.m_texList[0], Tex("effect\\alpha_down.tga"));
        EXPECT_FLOAT_EQ(second.m_curSize, 9.0f);
        ExpectWalls(second, {{90.0f, 0, 4.2f, 90, 40},
                             {90.0f, 90, 4.3f, 90, 40},
                             {10.0f, 10, 5.3f, 46, 30},
                             {10.0f, 20, 5.4f, 44, 30}});
        // Tick 2: the wider, slower sparkle; tick 6: the column's own, rising faster.
        ScriptRandom({5, 6, 6, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        // The draw of 5 gives radius 2.4 + 0.5 and the draw of 10 a rise of 0.4 + 0.1. At tick 6
        // the same 10 yields 0.7, so the two sparkles start from different base speeds.
        RunAt(inner, 2);
        EXPECT_FLOAT_EQ(PrimsOf(inner)[2]->m_scratch[0].radius, 2.9f);
        EXPECT_FLOAT_EQ(PrimsOf(inner)[2]->m_scratch[0].values[2], 0.5f);
        ScriptRandom({0, 6, 6, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        RunAt(inner, 6);
        EXPECT_FLOAT_EQ(PrimsOf(inner)[3]->m_scratch[0].values[2], 0.7f);

        CTesEffect& blue = Start(actor, 253);
        ScriptRandom({1, 2});
        RunAt(blue, 0);
        EXPECT_FLOAT_EQ(PrimsOf(blue)[0]->m_curSize, 4.0f);
        EXPECT_EQ(PrimsOf(blue)[0]->m_texList[0], Tex("effect\\ring_blue.tga"));
        EXPECT_EQ(PrimsOf(blue)[0]->m_scratch[3].param, 40);
    });
}

TEST_F(RoutineTest, HealPillarsSparkleForFiftyOrTwentyFiveTicksAndKindOneDrawsItsHeight) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect& plain = Start(actor, 312);
        // Two draws, one start angle for each of the two layers. Effect 320 below is scripted with
        // two more, and both its layers share one height of 47.
        ScriptRandom({11, 22});
        RunAt(plain, 0);
        EXPECT_EQ(TakeSounds(), "0:_heal_effect.wav");
        const CEffectPrim& walls = *PrimsOf(plain)[0];
        EXPECT_EQ(walls.m_texList[0], Tex("effect\\alpha_down.tga"));
        EXPECT_FLOAT_EQ(walls.m_curSize, 9.0f);
        ExpectWalls(walls, {{40.0f, 11, 4.6f, 90, 60}, {40.0f, 22, 4.8f, 90, 60}});

        CTesEffect& tall = Start(actor, 320);
        ScriptRandom({11, 22, 7, 40});
        RunAt(tall, 0);
        const CEffectPrim& drawn = *PrimsOf(tall)[0];
        EXPECT_FLOAT_EQ(drawn.m_curSize, 5.0f);
        ExpectWalls(drawn, {{47.0f, 11, 4.7f, 90, 30}, {47.0f, 22, 4.9f, 90, 30}});

        // Replaces the scripts from here on. A draw of 1 gives radius 2.0 + 0.1 in both rows, and
        // rises of 0.3 + 0.01 and 0.4 + 0.01.
        DrawsAlways(1);
        const struct {
            int id;
            const char* launches;
            int textures;
            std::uint8_t flash;
            float rise;
        } cases[] = {
            {312, "6:59 12:59 18:59 24:59 30:59 36:59 42:59 48:59", 1, 0, 0.31f},
            {320, "6:59 12:59 18:59 24:59", 2, 1, 0.41f},
        };
        for (const auto& c : cases) {
            CTesEffect& effect = Start(actor, c.id);
            std::string launches;
            // Starting at tick 1 leaves out the walls, so the first primitive in the list is a
            // sparkle. The last launches, at 48 and 24, are the last multiples of 6 below 50 and
            // 25.
            for (int t = 1; t < 60; ++t) {
                const std::size_t before = effect.m_primList.size();
                RunAt(effect, t);
                // A launch is noticed by the growth of the primitive list across the tick.
                if (effect.m_primList.size() != before) {
                    launches += (launches.empty() ? "" : " ") + std::to_string(t) + ":59";
                }
            }
            EXPECT_EQ(launches, c.launches) << c.id;
            const CEffectPrim& sparkle = *PrimsOf(effect)[0];
            EXPECT_EQ(sparkle.m_texCount, c.textures) << c.id;
            EXPECT_EQ(sparkle.m_texList[0], Tex("effect\\pok1.tga"));
            EXPECT_EQ(sparkle.m_scratch[0].flags[1], c.flash) << c.id;
            EXPECT_EQ(sparkle.m_scratch[0].flags[2], 11) << c.id;
            EXPECT_FLOAT_EQ(sparkle.m_scratch[0].radius, 2.1f) << c.id;
            EXPECT_FLOAT_EQ(sparkle.m_scratch[0].values[2], c.rise) << c.id;
        }
        TakeSounds();
    });
}

TEST_F(RoutineTest, StormPillarsRaiseWallsThenASwirlThenACrownAndKindThreeIsRed) {
    // The two effects share their wall and crown shapes and differ in textures, size and the gap
    // between the swirl's rings.
    const struct {
        int id;
        const char* wall;
        const char* swirl;
        float size;
        int apart;
    } cases[] = {
        {317, "effect\\magic_violet.tga", "effect\\ring_blue.tga", 4.0f, 10},
        {341, "effect\\ring_red.tga", "effect\\ring_red.tga", 10.0f, 20},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            CTesEffect& effect = Start(actor, c.id);
            // Moved away from the owner at x 3, so that the checks can tell a kept place from a
            // taken one.
            effect.m_pos = C3dVector{0.0f, 0.0f, 0.0f};
            ScriptRandom({5, 6, 7});
            RunAt(effect, 0);
            EXPECT_FLOAT_EQ(effect.m_pos.x, 0.0f) << "tick 0 keeps the place of the launch";
            for (int t = 1; t < 10; ++t) {
                RunAt(effect, t);
            }
            EXPECT_FLOAT_EQ(effect.m_pos.x, 3.0f) << "tick 1 takes the owner's place";
            const std::vector<CEffectPrim*> prims = PrimsOf(effect);
            // Fatal, as the primitives are read by index: wall first, then swirl, then crown.
            ASSERT_EQ(prims.size(), 3u) << c.id;
            EXPECT_EQ(prims[0]->m_primId, 60);
            EXPECT_EQ(prims[2]->m_primId, 62);
            EXPECT_EQ(prims[0]->m_texList[0], Tex(c.wall));
            EXPECT_FLOAT_EQ(prims[0]->m_curSize, c.size);
            ExpectWalls(*prims[0], {{50.0f, 5, 4.0f, 90, 1400}, {50.0f, 6, 3.0f, 90, 1400}, {50.0f, 7, 2.0f, 90, 1400}},
                        1);
            // The fourth layer's mode differs too: 3 for effect 341 and 0 for 317.
            ExpectSwirl(*prims[1], c.swirl, c.size, c.apart, 3111, c.id == 341 ? 3 : 0);
            const CEffectPrim& crown = *prims[2];
            EXPECT_EQ(crown.m_texList[0], Tex("effect\\cloud11.tga"));
            EXPECT_FLOAT_EQ(crown.m_curSize, c.size);
            // Height, then radius: each arc is 2 taller and 1.5 narrower than the one before, so
            // the crown steps up towards its middle.
            const float rows[4][2] = {{1.5f, 9.0f}, {3.5f, 7.5f}, {5.5f, 6.0f}, {7.5f, 4.5f}};
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& arc = crown.m_scratch[k];
                EXPECT_EQ(arc.kind, 1);
                // Four arcs of 30 degrees starting 90 apart leave gaps of 60: the first covers 0
                // to 30, the second starts at 90.
                EXPECT_EQ(arc.arc, 30);
                EXPECT_EQ(arc.angle, 90 * k);
                EXPECT_EQ(arc.tilt, 90);
                EXPECT_EQ(arc.alpha, 0);
                EXPECT_EQ(arc.param, 0);
                EXPECT_FLOAT_EQ(arc.height, rows[k][0]);
                EXPECT_FLOAT_EQ(arc.radius, rows[k][1]);
                EXPECT_FLOAT_EQ(arc.values[0], 1.5f);
                EXPECT_FLOAT_EQ(arc.values[20], 1.5f);
                EXPECT_EQ(arc.flags[10], 0);
            }
        }
    });
}

TEST_F(RoutineTest, VioletPillarsOfKindOneNeverFade) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (int id : {561, 562}) {
            CTesEffect& effect = Start(actor, id);
            ScriptRandom({1, 2, 3});
            // Six ticks are enough to show a wall and a crown with no swirl between them, unlike
            // the storm pillars.
            EXPECT_EQ(Launches(effect, 6), "0:60 2:62") << id;
            // The fade tick is the one value that differs between the two effects here; the layer
            // shapes and the crown are the same.
            const int fade = id == 562 ? -1 : 1400;
            const CEffectPrim& walls = *PrimsOf(effect)[0];
            EXPECT_EQ(walls.m_texList[0], Tex("effect\\magic_violet.tga"));
            EXPECT_FLOAT_EQ(walls.m_curSize, 4.0f);
            ExpectWalls(walls, {{80.0f, 1, 7.0f, 90, fade}, {80.0f, 2, 5.5f, 90, fade}, {80.0f, 3, 4.0f, 90, fade}}, 3);
            const CEffectPrim& crown = *PrimsOf(effect)[1];
            EXPECT_FLOAT_EQ(crown.m_curSize, 4.0f);
            EXPECT_EQ(crown.m_scratch[2].param, 3);
            EXPECT_FLOAT_EQ(crown.m_scratch[3].height, 10.0f);
            EXPECT_FLOAT_EQ(crown.m_scratch[3].radius, 8.0f);
            EXPECT_FLOAT_EQ(crown.m_scratch[0].radius, 13.0f);
        }
    });
}

// Stepped by the wall primitive itself: 561's walls start fading at their tick 1400,
// 562's never do.
TEST_F(RoutineTest, VioletPillarWallsOfKindOneKeepTheirAlphaToTheEnd) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        // Makes one logic tick due, so that the loop below can count the wall's life in calls of
        // OnProcess.
        g_logicTicksDue = 1;
        for (int id : {561, 562}) {
            CTesEffect& effect = Start(actor, id);
            RunAt(effect, 0);
            CEffectPrim& walls = *PrimsOf(effect)[0];
            int faded = 0; // the alpha the wall fades in to (slowly in its turning mode)
            // Runs 200 ticks past 1400, which leaves effect 561 the time to fade right down to 0.
            for (int t = 0; t < 1600; ++t) {
                ASSERT_TRUE(walls.OnProcess()) << id << " tick " << t;
                if (t == 20) {
                    faded = walls.m_scratch[0].alpha;
                }
            }
            // Without this check a wall that had stayed at 0 from the start would pass the end
            // test for either effect.
            EXPECT_GT(faded, 0) << id << " fades in";
            // For 562 the alpha at the end must equal the one sampled at tick 20, so it neither
            // fades nor goes on rising.
            EXPECT_EQ(walls.m_scratch[0].alpha, id == 562 ? faded : 0) << id;
            EXPECT_EQ(walls.m_scratch[2].alpha, id == 562 ? faded : 0) << id;
        }
    });
}

TEST_F(RoutineTest, ThePortalSwirlCallsEveryFourteenTicksAndSwirlsOnce) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect& effect = Start(actor, 316);
        EXPECT_EQ(Launches(effect, 1), "0:63");
        actor.m_pos.x = 20.0f;
        // Launches counts from tick 0 again, so this runs ticks 0 to 13: the swirl is made a
        // second time, and the place is taken from the moved owner.
        EXPECT_EQ(Launches(effect, 14), "0:63");
        EXPECT_FLOAT_EQ(effect.m_pos.x, 20.0f) << "taken again at tick 0";
        actor.m_pos.x = 30.0f;
        // Tick 13 is no multiple of 14, so the owner's move to 30 must not show until the next
        // call.
        RunAt(effect, 13);
        EXPECT_FLOAT_EQ(effect.m_pos.x, 20.0f) << "only on the sound's ticks";
        RunAt(effect, 14);
        EXPECT_FLOAT_EQ(effect.m_pos.x, 30.0f);
        RunAt(effect, 28);
        // Tick 0 appears twice because it was run by both Launches calls; ticks 14 and 28 come
        // from the single runs.
        EXPECT_EQ(TakeSounds(), "0:effect\\EF_ReadyPortal.wav 0:effect\\EF_ReadyPortal.wav "
                                "14:effect\\EF_ReadyPortal.wav 28:effect\\EF_ReadyPortal.wav");
        ExpectSwirl(*PrimsOf(effect)[0], "effect\\ring_blue.tga", 5.0f, 10, 100, 1);

        // The repeating swirl stays where it was made and swirls anew every 100 ticks.
        CTesEffect& repeating = Start(actor, 754);
        // Set to 250 so that launches at 0, 100 and 200 fit in and the one at 300 does not.
        repeating.m_duration = 250;
        // The owner now stands at x 30, so a place still at 1 after the loop shows that the
        // routine did not follow it.
        repeating.m_pos = C3dVector{1.0f, 0.0f, 1.0f};
        std::vector<int> ticks;
        for (int t = 0; t < repeating.m_duration; ++t) {
            const std::size_t before = repeating.m_primList.size();
            // The tick is set by hand and the routine called directly, so nothing but this routine
            // can add to the list.
            repeating.m_stateCnt = t;
            repeating.EffectRepeatingPortalSwirl();
            if (repeating.m_primList.size() != before) {
                ticks.push_back(t);
            }
        }
        EXPECT_EQ(ticks, (std::vector<int>{0, 100, 200}));
        EXPECT_FLOAT_EQ(repeating.m_pos.x, 1.0f);
        // Index 2 is the swirl made at tick 200, which shows that a repeated swirl starts from the
        // same fresh values as a first one.
        ExpectSwirl(*PrimsOf(repeating)[2], "effect\\ring_white.tga", 16.0f, 10, 100, 1);
    });
}

} // namespace
} // namespace fxtest
