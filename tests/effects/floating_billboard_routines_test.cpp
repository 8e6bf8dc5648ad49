// Floating billboards: the frames each id launches on, the start values of the pictures
// in the order of their draws, the sounds, and the entries of their own code that call
// these routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "world/view.h"

namespace fxtest {
namespace {

// "effect\흡기.wav"
const char* const kInhaleWave = "effect\\\xC8\xED\xB1\xE2.wav";

// Counts what the list holds now, not what was ever launched, so a primitive already removed from
// it is missing from the result. LaunchTicks builds its differences on this.
int CountOf(const CTesEffect& effect, int primId) {
    int count = 0;
    for (const CEffectPrim* prim : effect.m_primList) {
        count += prim->m_primId == primId ? 1 : 0;
    }
    return count;
}

// The pointers are plain references into the effect's own list and are usable only while the
// effect keeps those primitives. List order is kept, and tests that index the result rely on it
// matching launch order, as the two lights of 931 do.
std::vector<CEffectPrim*> PrimsWithId(const CTesEffect& effect, int primId) {
    std::vector<CEffectPrim*> prims;
    for (CEffectPrim* prim : effect.m_primList) {
        if (prim->m_primId == primId) {
            prims.push_back(prim);
        }
    }
    return prims;
}

class FloatingBillboardTest : public RoutineTest {
protected:
    // The ticks of 0..ticks - 1 on which the effect launched primitives of `primId`, with
    // how many ("tick:count", separated by spaces).
    std::string LaunchTicks(CTesEffect& effect, int primId, int ticks) {
        // The effect is run on each tick once, in rising order, and the growth of the list since
        // the tick before counts as launches. A tick on which one primitive goes and another
        // arrives shows no growth and gives no entry.
        std::string out;
        int seen = 0;
        for (int tick = 0; tick < ticks; ++tick) {
            RunAt(effect, tick);
            const int count = CountOf(effect, primId);
            if (count > seen) {
                out += (out.empty() ? "" : " ") + std::to_string(tick) + ":" + std::to_string(count - seen);
            }
            // Taken over even when the count has fallen, so that a later launch is still seen:
            // counts of 1, 0 and 1 on three ticks give an entry for the first and the third.
            seen = count;
        }
        return out;
    }
};

// "first, first + every, ... last", each tick launching `perTick`.
std::string Every(int first, int every, int last, int perTick) {
    // Every(0, 25, 75, 1) gives "0:1 25:1 50:1 75:1", the same format as LaunchTicks, so the two
    // strings can be compared directly. The step must be above zero or the loop does not end, and
    // `last` itself is included when a step lands on it.
    std::string out;
    for (int tick = first; tick <= last; tick += every) {
        out += (out.empty() ? "" : " ") + std::to_string(tick) + ":" + std::to_string(perTick);
    }
    return out;
}

// Compares the whole launch string of each id, so a launch that is missing, extra, late or doubled
// fails alike. Ids listed with "0:1" must therefore stay quiet on the other 109 ticks too.
TEST_F(FloatingBillboardTest, EachIdLaunchesItsBillboardOnItsFrames) {
    struct Case {
        int id;
        int primId;
        std::string launches; // ticks 0..109
    } cases[] = {
        {331, 59, Every(0, 4, 20, 1)},  {332, 59, Every(0, 4, 20, 1)}, {753, 59, Every(0, 4, 20, 1)},
        {785, 59, Every(0, 4, 20, 1)},  {793, 59, Every(0, 4, 20, 1)}, {726, 59, Every(0, 8, 96, 1)},
        {796, 136, "0:1"},              {856, 156, "0:1"},             {860, 156, "0:1"},
        {1569, 156, "0:1"},             {804, 140, Every(0, 25, 75, 1)}, {970, 140, Every(0, 25, 75, 1)},
        {973, 140, Every(0, 25, 75, 1)}, {883, 160, "0:1"},            {811, 141, "0:1"},
        {857, 157, Every(0, 10, 100, 1)}, {944, 157, Every(0, 10, 100, 1)}, {849, 151, "0:1"},
        {931, 151, "0:2"},
    };
    for (const Case& c : cases) {
        // Each id gets a game run of its own, so no primitives carry over between cases. A failing
        // ASSERT returns from this lambda only, and the loop goes on with the next id, which is
        // why the id is added to the messages.
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5, 4.0f, -3.0f);
            // With the draws fixed, the launch frames cannot vary from one run to the next.
            DrawsAlways(2);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr) << c.id;
            // The range goes past the last launch of the ids that stop early: 726 would be due
            // again on tick 104 and 804 on tick 100, and both must launch nothing there.
            EXPECT_EQ(LaunchTicks(*effect, c.primId, 110), c.launches) << c.id;
            EXPECT_FLOAT_EQ(effect->m_pos.x, 4.0f) << c.id << " follows its owner";
        });
    }
}

// A glint layer: the draws in order (size for the pictures in use, x, z, rise).
TEST_F(FloatingBillboardTest, RisingGlintsLayTheirPicturesOutByKind) {
    const char* item = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xBD\xBA\xC6\xD0\xB3\xCA.bmp";
    // The three files get different colours and are written before any effect runs, so the names
    // looked up in the assertions exist as textures.
    WriteTexture(item, 4, 4, 0xFF405060);
    WriteTexture("effect\\pok1.tga", 4, 4, 0xFF101010);
    WriteTexture("effect\\pok3.tga", 4, 4, 0xFF202020);
    struct Case {
        int id;
        // Not handed to the effect, which finds its kind from the id. The test uses it only to
        // choose the expected picture, the item for kind 2.
        int kind;
        int style;
        int spread; // x and z from the draws: x + draw - spread
        float baseSize;
        // The item kind has 14 draws instead of 16: its last two layers are not shown and skip the
        // size draw, but still draw x, z and rise.
        std::vector<int> draws; // one primitive
    } cases[] = {
        {331, 0, 11, 3, 1.5f, {5, 6, 0, 10, 5, 6, 0, 10, 5, 6, 0, 10, 5, 6, 0, 10}},
        {793, 3, 18, 3, 1.5f, {5, 6, 0, 10, 5, 6, 0, 10, 5, 6, 0, 10, 5, 6, 0, 10}},
        {332, 1, 1, 3, 1.5f, {5, 6, 0, 10, 5, 6, 0, 10, 5, 6, 0, 10, 5, 6, 0, 10}},
        {785, 2, 11, 9, 2.0f, {5, 18, 0, 10, 5, 18, 0, 10, 18, 0, 10, 18, 0, 10}},
    };
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5, 10.0f, 20.0f);
            // Smaller y is higher up. With the owner at -4 the glints are expected at -4 - 6 =
            // -10.
            actor.m_pos.y = -4.0f;
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            // Loaded after the launch call, so the script has to cover just the one frame run
            // below. An empty remainder afterwards proves that the frame took exactly this many
            // draws.
            ScriptRandom(c.draws);
            RunAt(*effect, 4); // a launch frame without sound
            EXPECT_EQ(RandomLeft(), 0u) << c.id;
            const std::vector<CEffectPrim*> prims = PrimsWithId(*effect, 59);
            ASSERT_EQ(prims.size(), 1u) << c.id;
            const CEffectPrim& prim = *prims[0];
            EXPECT_EQ(prim.m_renderFlag, 5);
            EXPECT_EQ(prim.m_duration, effect->m_duration);
            EXPECT_FLOAT_EQ(prim.m_curSize, 0.0f);
            ASSERT_EQ(prim.m_frameCount, 2);
            const bool isItem = c.kind == 2;
            EXPECT_EQ(prim.m_texList[0], g_TexMgr.GetTexture(isItem ? item : "effect\\pok1.tga", 0)) << c.id;
            EXPECT_EQ(prim.m_texList[1], g_TexMgr.GetTexture(isItem ? item : "effect\\pok3.tga", 0)) << c.id;
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& layer = prim.m_scratch[k];
                // Layers 2 and 3 of the item kind stay switched off, yet their position, rise and
                // style are still filled in, so only the size check depends on this.
                const bool shown = !isItem || k < 2;
                EXPECT_EQ(layer.kind, shown ? 1 : 0) << c.id << " layer " << k;
                if (shown) {
                    EXPECT_NEAR(layer.radius, c.baseSize + 0.5f, 1e-5f) << c.id;
                }
                // The second draw of a layer when its size is drawn first. The unshown item layers
                // have 18 as their first draw, so the same x is expected for all four layers.
                const int xDraw = isItem ? 18 : 6;
                EXPECT_FLOAT_EQ(layer.points[0].x, 10.0f + static_cast<float>(xDraw - c.spread)) << c.id;
                EXPECT_FLOAT_EQ(layer.points[0].z, 20.0f - static_cast<float>(c.spread)) << c.id;
                EXPECT_FLOAT_EQ(layer.points[0].y, -10.0f) << "6 above the owner";
                EXPECT_NEAR(layer.values[2], 0.3f, 1e-5f);
                EXPECT_EQ(layer.flags[1], 1);
                EXPECT_EQ(layer.flags[2], c.style) << c.id;
                EXPECT_EQ(layer.alpha, 0);
                EXPECT_EQ(layer.tick, 0);
            }
        });
    }
}

TEST_F(FloatingBillboardTest, RisingGlintsSoundByKindOnFrameZero) {
    struct Heard {
        std::string wave;
        float height;
    };
    struct Case {
        int id;
        const char* wave; // null: silent
        float height;
    } cases[] = {{331, "_heal_effect.wav", -40.0f}, {332, kInhaleWave, -80.0f}, {793, nullptr, 0.0f}};
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            std::vector<Heard> heard;
            // The sink holds a reference to the local vector, so it has to be removed before this
            // lambda returns. That is done right after the frames, ahead of the early return for
            // the silent id.
            fx::SetWaveSink([&](const char* wave, float, float y, float) { heard.push_back({wave, y}); });
            CGameActor& actor = AddActor(mode, 5);
            DrawsAlways(1);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            // Eight frames take in the second launch on frame 4, so finding a single sound shows
            // that it is not repeated with each launch.
            for (int tick = 0; tick < 8; ++tick) {
                RunAt(*effect, tick);
            }
            fx::SetWaveSink({});
            if (c.wave == nullptr) {
                EXPECT_TRUE(heard.empty()) << c.id;
                return;
            }
            ASSERT_EQ(heard.size(), 1u) << c.id;
            EXPECT_EQ(heard[0].wave, c.wave);
            EXPECT_FLOAT_EQ(heard[0].height, c.height);
        });
    }
}

// Snow through the entry of 726: thirteen launches, the last on frame 96 (none on 104);
// flakes spread on a circle by a drawn distance and angle.
TEST_F(FloatingBillboardTest, SnowfallPlacesFlakesOnACircleUntilFrameHundred) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 50.0f, 60.0f);
        CTesEffect* effect = actor.LaunchEffect(726, 0, 0, 0, 0);
        ASSERT_NE(effect, nullptr);
        // Without this a missing launch on frame 104 could simply mean that the effect had already
        // ended.
        ASSERT_GT(effect->m_duration, 104);
        // Per flake: size, distance, angle, drop, rise.
        std::vector<int> draws;
        // Twenty draws, five for each of four flakes. The angles 30, 120, 210 and 300 put one
        // flake in each quarter of the circle, so a swapped sine and cosine or a lost sign is
        // noticed.
        for (int k = 0; k < 4; ++k) {
            draws.insert(draws.end(), {5, 40, 90 * k + 30, 30, 19});
        }
        ScriptRandom(draws);
        // Frame 96 is run directly, without the twelve launches before it, so the list holds just
        // the one primitive whose flakes the script describes.
        RunAt(*effect, 96);
        EXPECT_EQ(RandomLeft(), 0u);
        const std::vector<CEffectPrim*> prims = PrimsWithId(*effect, 59);
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_EQ(prims[0]->m_texList[0], g_TexMgr.GetTexture("effect\\E9_snow03.tga", 0));
        for (int k = 0; k < 4; ++k) {
            const PrimScratch& flake = prims[0]->m_scratch[k];
            const int a = 90 * k + 30;
            EXPECT_NEAR(flake.radius, 2.0f, 1e-5f);
            // The circle is centred on the owner at x 50 and z 60, with the drawn 40 as its
            // radius. For the first flake that is 50 + cos 30 * 40, about 84.64, and 60 + sin 30 *
            // 40 = 80.
            EXPECT_NEAR(flake.points[0].x, 50.0f + CosDeg(a) * 40.0f, 1e-4f) << k;
            EXPECT_NEAR(flake.points[0].z, 60.0f + SinDeg(a) * 40.0f, 1e-4f) << k;
            // The drawn drop of 30 is added to the 6 units by which the glints stand above their
            // owner.
            EXPECT_FLOAT_EQ(flake.points[0].y, -36.0f);
            EXPECT_NEAR(flake.values[2], 0.29f, 1e-5f);
            EXPECT_EQ(flake.flags[2], 1) << "kind 1";
        }
        ScriptRandom({});
        RunAt(*effect, 104);
        EXPECT_EQ(PrimsWithId(*effect, 59).size(), 1u) << "no snow after frame 100";
        // Throws away the sounds gathered so far, so that the comparison below sees those of frame
        // 10 alone. Going back from 104 to 10 works because RunAt is given the frame to run, and
        // 10 is not one of the eight-frame launch ticks.
        TakeSounds();
        DrawsAlways(0);
        RunAt(*effect, 10);
        EXPECT_EQ(TakeSounds(), "10:effect\\t_\xBF\xA1\xB3\xCA\xC1\xF6\xB9\xE6\xC3\xE2.wav") << "the entry's own sound";
    });
}

// A level above zero is taken as the size itself, so 12.5 gives 12.5, while zero and negative
// levels fall back to 30. The style depends on the id alone: 804 has 17 with either level.
TEST_F(FloatingBillboardTest, VortexPictureSizeComesFromTheLevelAndStyleFromTheId) {
    struct Case {
        int id;
        float level;
        float size;
        int style;
    } cases[] = {{804, 0.0f, 30.0f, 17}, {804, 12.5f, 12.5f, 17}, {970, -3.0f, 30.0f, 20},
                 {971, 40.0f, 40.0f, 18}, {972, 0.0f, 30.0f, 17},  {973, 0.0f, 30.0f, 19}};
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5, 1.0f, 2.0f);
            actor.m_pos.y = -5.0f;
            DrawsAlways(33);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            // Level and target are set between the launch call and frame 0, because the primitive
            // is built from them when that frame runs.
            effect->m_param1 = c.level;
            effect->m_targetPos = {70.0f, -8.0f, 90.0f};
            RunAt(*effect, 0);
            const std::vector<CEffectPrim*> prims = PrimsWithId(*effect, 140);
            ASSERT_EQ(prims.size(), 1u) << c.id;
            const CEffectPrim& prim = *prims[0];
            ASSERT_EQ(prim.m_frameCount, 8);
            const PrimScratch& picture = prim.m_scratch[0];
            EXPECT_FLOAT_EQ(picture.radius, c.size) << c.id << " level " << c.level;
            EXPECT_EQ(picture.flags[2], c.style) << c.id;
            EXPECT_EQ(picture.arc, 120);
            EXPECT_FLOAT_EQ(picture.values[10], 1.0f);
            EXPECT_EQ(picture.alpha, 200);
            EXPECT_FLOAT_EQ(picture.points[0].x, 70.0f);
            // The picture mixes two origins: points[0] comes from the target, -8 - 35 = -43, while
            // the height in points[2] comes from the owner, -5 - 10 = -15. Target and owner are
            // placed far apart so that a mix-up cannot pass.
            EXPECT_FLOAT_EQ(picture.points[0].y, -43.0f);
            EXPECT_FLOAT_EQ(picture.points[0].z, 90.0f);
            EXPECT_FLOAT_EQ(picture.points[2].y, -15.0f) << "10 above the owner";
            EXPECT_EQ(picture.angle, 33);
            EXPECT_EQ(picture.flags[4], 4);
            // A vortex uses the first layer only, and the other three must stay off.
            for (int k = 1; k < 4; ++k) {
                EXPECT_EQ(prim.m_scratch[k].kind, 0);
            }
        });
    }
}

TEST_F(FloatingBillboardTest, VortexTexturesPlayTheStripInOrder) {
    for (int i = 1; i <= 8; ++i) {
        // Every file gets a colour of its own, 0xFF000001 to 0xFF000008, so no two steps of the
        // strip have the same content.
        WriteTexture("effect\\tv-" + std::to_string(i) + ".bmp", 4, 4, 0xFF000000u + static_cast<DWORD>(i));
    }
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        DrawsAlways(0);
        CTesEffect* effect = actor.LaunchEffect(971, 0, 0, 0, 0);
        ASSERT_NE(effect, nullptr);
        RunAt(*effect, 0);
        // at(0) throws when nothing was launched, which the test framework reports as a failure,
        // where plain indexing would read past an empty vector.
        const CEffectPrim& prim = *PrimsWithId(*effect, 140).at(0);
        for (int i = 0; i < 8; ++i) {
            // File numbers start at 1 and list positions at 0, so position 0 must hold tv-1 and
            // position 7 tv-8.
            const std::string name = "effect\\tv-" + std::to_string(i + 1) + ".bmp";
            EXPECT_EQ(prim.m_texList[i], g_TexMgr.GetTexture(name.c_str(), 0)) << name;
        }
    });
}

// The entry of 804 to 973 (code of its own): the view shakes on frames 0, 40 and 80, the
// vortex sounds play on their frames, and seven pillar sets rise on frame 0.
TEST_F(FloatingBillboardTest, TheVortexEntryShakesTheViewAndSoundsOnItsFrames) {
    RunInGame([&](CGameMode& mode) {
        // The quake option is global state shared with other tests. It is switched on here, since
        // the shakes are what is measured, and put back before the final comparisons.
        const auto quake = g_gameState.m_optQuake;
        g_gameState.m_optQuake = 1;
        CGameActor& actor = AddActor(mode, 5);
        DrawsAlways(4);
        CTesEffect* effect = actor.LaunchEffect(804, 0, 0, 0, 0);
        ASSERT_NE(effect, nullptr);
        std::string shakes;
        for (int tick = 0; tick <= 81; ++tick) {
            // Cleared before each frame, so that a set flag can only come from the frame just run
            // and not from an earlier shake that is still going on.
            mode.GetView()->isShaking = 0;
            RunAt(*effect, tick);
            if (mode.GetView()->isShaking != 0) {
                shakes += (shakes.empty() ? "" : " ") + std::to_string(tick);
            }
            if (tick == 0) {
                // Checked on frame 0 itself, before later frames can add to or take from the list.
                EXPECT_EQ(CountOf(*effect, 137), 7) << "seven calls of the targeted pillars";
            }
        }
        g_gameState.m_optQuake = quake;
        EXPECT_EQ(shakes, "0 40 80");
        EXPECT_EQ(TakeSounds(), "0:effect\\wizard_meteo.wav 0:effect\\hunter_burstmine.wav 10:effect\\wl_quadstorm.wav "
                                "20:effect\\wl_quadstorm.wav 50:effect\\wl_quadstorm.wav 80:effect\\wl_quadstorm.wav");
    });
}

TEST_F(FloatingBillboardTest, NotesBobOverTheOwnerAndTheReverberationNoteFollowsTheSwitch) {
    const char* files[] = {"effect\\melody_a.bmp", "effect\\new_reverberation\\melody_a.bmp",
                           "effect\\mineffect\\new_reverberation\\melody_a.bmp"};
    DWORD colour = 0xFF334455;
    // The colour is raised before each write, so the three files differ and a note that picks the
    // wrong folder gets another texture.
    for (const char* file : files) {
        WriteTexture(file, 4, 4, colour += 0x10);
    }
    struct Case {
        int id;
        int minEffect;
        const char* file;
        int kind;
    } cases[] = {{856, 0, files[0], 0}, {860, 1, files[0], 1}, {1569, 0, files[1], 2}, {1569, 1, files[2], 2}};
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            g_gameState.m_minEffect = c.minEffect;
            CGameActor& actor = AddActor(mode, 5, 3.0f, 7.0f);
            actor.m_pos.y = -2.0f;
            // The single scripted draw becomes the start angle. It is loaded before the launch, so
            // the 250 found in the note also shows that no earlier draw took it.
            ScriptRandom({250});
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            AllowUnscriptedDraws(); // the ripples of 1569 draw too
            RunAt(*effect, 0);
            // Back to 0 as soon as the frame has run, ahead of the checks, because an ASSERT that
            // fails there leaves the lambda at once and the global switch would stay on.
            g_gameState.m_minEffect = 0;
            const std::vector<CEffectPrim*> prims = PrimsWithId(*effect, 156);
            ASSERT_EQ(prims.size(), 1u) << c.id;
            const CEffectPrim& prim = *prims[0];
            EXPECT_EQ(prim.m_texList[0], g_TexMgr.GetTexture(c.file, 0)) << c.id << " " << c.minEffect;
            const PrimScratch& note = prim.m_scratch[0];
            EXPECT_FLOAT_EQ(note.radius, 6.0f);
            EXPECT_EQ(note.alpha, 120);
            EXPECT_FLOAT_EQ(note.points[0].x, 3.0f);
            EXPECT_FLOAT_EQ(note.points[0].z, 7.0f);
            // Owner height -2 less 6 gives -8, in points[2], while x and z are the owner's own and
            // sit in points[0].
            EXPECT_FLOAT_EQ(note.points[2].y, -8.0f);
            EXPECT_EQ(note.angle, 250);
            EXPECT_EQ(note.arc, 45);
            EXPECT_EQ(note.flags[1], c.kind);
            EXPECT_EQ(prim.m_scratch[1].kind, 0);
        });
    }
}

// Three effects share one owner here. Their primitives do not get mixed up, because each lookup
// goes through the list of the effect that launched them.
TEST_F(FloatingBillboardTest, TreeStickSparkAndLightTakeTheirLooks) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 2.0f, 3.0f);
        actor.m_pos.y = -1.0f;
        CTesEffect* tree = actor.LaunchEffect(883, 0, 0, 0, 0); // kind 30
        ASSERT_NE(tree, nullptr);
        AllowUnscriptedDraws();
        RunAt(*tree, 0);
        const PrimScratch& crown = PrimsWithId(*tree, 160).at(0)->m_scratch[0];
        EXPECT_FLOAT_EQ(crown.radius, 36.0f);
        EXPECT_FLOAT_EQ(crown.points[2].y, -1.0f) << "at the owner's height";
        EXPECT_EQ(crown.flags[2], 19);
        EXPECT_EQ(crown.arc, 135);
        EXPECT_EQ(crown.flags[4], 30);

        CTesEffect* stick = actor.LaunchEffect(811, 0, 0, 0, 0);
        ASSERT_NE(stick, nullptr);
        RunAt(*stick, 0);
        const CEffectPrim& sticks = *PrimsWithId(*stick, 141).at(0);
        for (int k = 0; k < 4; ++k) {
            // The four sticks start 10 ticks apart, at 0, -10, -20 and -30. Their heights go down
            // with them from -31 to -21, -11 and -1, which is 30, 20, 10 and 0 above the owner at
            // -1.
            EXPECT_EQ(sticks.m_scratch[k].tick, -10 * k);
            EXPECT_FLOAT_EQ(sticks.m_scratch[k].points[2].y, -31.0f + 10.0f * static_cast<float>(k));
            EXPECT_EQ(sticks.m_scratch[k].alpha, 255);
            EXPECT_EQ(sticks.m_scratch[k].arc, 215);
        }

        CTesEffect* spark = actor.LaunchEffect(796, 0, 0, 0, 0);
        ASSERT_NE(spark, nullptr);
        RunAt(*spark, 0);
        const PrimScratch& glint = PrimsWithId(*spark, 136).at(0)->m_scratch[0];
        EXPECT_FLOAT_EQ(glint.points[0].x, 2.0f);
        EXPECT_FLOAT_EQ(glint.points[0].y, -1.0f);
        EXPECT_FLOAT_EQ(glint.points[0].z, 3.0f);
        EXPECT_EQ(glint.arc, 45);
        EXPECT_EQ(glint.flags[2], 1);
    });
}

// Kinds 30 and 31 share the large size at the owner's height and differ in style. The others,
// tried with 0 and 7, take the small look 10 units higher.
TEST_F(FloatingBillboardTest, TheTreeKindsPickSizeHeightAndStyle) {
    struct Case {
        int kind;
        float radius;
        float height;
        int style;
    } cases[] = {{30, 36.0f, 0.0f, 19}, {31, 36.0f, 0.0f, 21}, {0, 5.0f, -10.0f, 2}, {7, 5.0f, -10.0f, 2}};
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            CTesEffect* effect = actor.LaunchEffect(883, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            ScriptRandom({123});
            // Called directly, since 883 itself only runs kind 30. No frame is run on the effect,
            // so the primitive found below can only be the one launched by this call.
            effect->EffectTreeBillboard("effect\\ef_holytree.tga", static_cast<char>(c.kind));
            EXPECT_EQ(RandomLeft(), 0u);
            const PrimScratch& layer = PrimsWithId(*effect, 160).at(0)->m_scratch[0];
            EXPECT_FLOAT_EQ(layer.radius, c.radius) << c.kind;
            EXPECT_FLOAT_EQ(layer.points[2].y, c.height) << c.kind;
            EXPECT_EQ(layer.flags[2], c.style) << c.kind;
            EXPECT_EQ(layer.angle, 123);
        });
    }
}

TEST_F(FloatingBillboardTest, FallingStonesDrawEachPieceInOrder) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(857, 0, 0, 0, 0);
        ASSERT_NE(effect, nullptr);
        // Per piece: fall speed, size, direction, distance, height, picture.
        ScriptRandom({50, 30, 359, 32, 20, 2, 0, 0, 0, 0, 0, 0, 10, 10, 90, 16, 10, 1, 1, 1, 1, 1, 1, 4});
        RunAt(*effect, 10);
        EXPECT_EQ(RandomLeft(), 0u);
        const CEffectPrim& prim = *PrimsWithId(*effect, 157).at(0);
        struct Piece {
            float fall, size;
            int direction;
            float distance, height;
            int picture;
        } pieces[] = {{3.0f, 10.0f, 359, 32.0f, -60.0f, 2},
                      {2.5f, 7.0f, 0, 0.0f, -80.0f, 0},
                      {2.6f, 8.0f, 90, 16.0f, -70.0f, 1},
                      {2.51f, 7.1f, 1, 1.0f, -79.0f, 1}};
        for (int k = 0; k < 4; ++k) {
            const PrimScratch& stone = prim.m_scratch[k];
            EXPECT_NEAR(stone.height, pieces[k].fall, 1e-5f) << k;
            EXPECT_NEAR(stone.radius, pieces[k].size, 1e-5f) << k;
            EXPECT_EQ(stone.arc, pieces[k].direction) << k;
            EXPECT_FLOAT_EQ(stone.values[0], pieces[k].distance) << k;
            EXPECT_FLOAT_EQ(stone.points[0].y, pieces[k].height) << k;
            EXPECT_EQ(stone.flags[0], pieces[k].picture) << k;
            EXPECT_EQ(stone.kind, 1);
        }
    });
}

// 931 lights two circling lights in one step, kinds 2 and 1.
TEST_F(FloatingBillboardTest, WhiteLightsCircleAboveTheEffectWithTheirKinds) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(931, 0, 0, 0, 0);
        ASSERT_NE(effect, nullptr);
        effect->m_targetPos = {0.0f, 17.0f, 0.0f};
        // Four draws for each light, stored undivided in values[0] to values[3]. The first light
        // gets 10 to 40 and the second 50 to 80, which the formula 10 * (4 * i + j + 1) below
        // reproduces: i = 1, j = 0 gives 50.
        ScriptRandom({10, 20, 30, 40, 50, 60, 70, 80});
        RunAt(*effect, 0);
        EXPECT_EQ(RandomLeft(), 0u);
        const std::vector<CEffectPrim*> lights = PrimsWithId(*effect, 151);
        ASSERT_EQ(lights.size(), 2u);
        // In launch order, so the light of kind 2 has to be launched before that of kind 1.
        const int kinds[] = {2, 1};
        for (int i = 0; i < 2; ++i) {
            const PrimScratch& light = lights[static_cast<std::size_t>(i)]->m_scratch[0];
            EXPECT_EQ(light.flags[0], kinds[i]);
            EXPECT_FLOAT_EQ(light.radius, 2.5f);
            // The height of the target, set to 17 above, is kept apart from the points, whose
            // offsets are the same for both lights.
            EXPECT_FLOAT_EQ(light.values[10], 17.0f);
            for (int j = 0; j < 4; ++j) {
                EXPECT_FLOAT_EQ(light.values[j], static_cast<float>(10 * (4 * i + j + 1)));
            }
            EXPECT_FLOAT_EQ(light.points[1].x, 5.0f);
            EXPECT_FLOAT_EQ(light.points[2].x, -30.0f);
            EXPECT_FLOAT_EQ(light.points[2].y, -40.0f);
            EXPECT_EQ(lights[static_cast<std::size_t>(i)]->m_renderFlag, 5);
            EXPECT_EQ(lights[static_cast<std::size_t>(i)]->m_scratch[1].kind, 0);
        }
    });
}

// The entries of 753 and 944 sound on frame 1 and run the glints or the stones.
TEST_F(FloatingBillboardTest, EntriesOfTheirOwnSoundOnFrameOneAndRunTheRoutines) {
    struct Case {
        int id;
        int primId;
        const char* wave;
    } cases[] = {{753, 59, "effect\\\xBB\xFE\xC7\xC1\xBD\xB4\xC6\xC3.wav"},
                 {944, 157, "effect\\\xB8\xC5\xC1\xF7 \xC5\xA9\xB7\xA1\xBD\xAC.wav"}};
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            DrawsAlways(0);
            std::vector<std::string> heard;
            // This sink refers to a local vector as well, so it is taken off again as soon as both
            // frames have run.
            fx::SetWaveSink([&](const char* wave, float, float, float) { heard.emplace_back(wave); });
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            RunAt(*effect, 0);
            RunAt(*effect, 1);
            fx::SetWaveSink({});
            // One primitive after two frames, because the next launch is due on frame 4 for 753
            // and on frame 10 for 944.
            EXPECT_EQ(CountOf(*effect, c.primId), 1) << c.id;
            // Searched for rather than compared as a whole, so other sounds on these two frames do
            // not matter.
            EXPECT_NE(std::find(heard.begin(), heard.end(), c.wave), heard.end()) << c.id;
            if (c.id == 753) {
                EXPECT_EQ(PrimsWithId(*effect, 59)[0]->m_scratch[0].flags[2], 1) << "kind 1";
            }
        });
    }
}

} // namespace
} // namespace fxtest
