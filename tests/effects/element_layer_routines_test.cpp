// The element-layer routines: which ids launch which primitives on which tick, the
// elements' start values by kind, and the burst of light swirls and fans in one tick.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

// Texture checks in these tests compare pointers, so they rely on the manager returning the same
// CTexture object for the same name, both here and inside the routine under test.
CTexture* Tex(const char* name) { return g_TexMgr.GetTexture(name, 0); }

// Element j of a layer lives in this point.
constexpr int kPoint[4] = {2, 0, 3, 1};

// The tests drive an effect in three ways. RunAt plays one chosen tick, Frame goes through the
// game mode, and a direct call to a routine checks how each drawn number ends up in a layer's
// fields. Smaller y is higher throughout: falling elements count up from -40 towards the ground.
class ElementLayerTest : public RoutineTest {
protected:
    // "tick:count" of the primitives of `primId` each tick launched, ticks 0 .. ticks - 1.
    std::string Ticks(CTesEffect& effect, int ticks, int primId) {
        std::string out;
        for (int tick = 0; tick < ticks; ++tick) {
            // The list size before the tick marks where new entries begin. Entries at that index
            // or later count as launched by this tick, which holds only while primitives are
            // appended and none leave the list during RunAt.
            const std::size_t before = effect.m_primList.size();
            RunAt(effect, tick);
            int count = 0;
            std::size_t index = 0;
            for (const CEffectPrim* p : effect.m_primList) {
                count += index++ >= before && p->m_primId == primId ? 1 : 0;
            }
            if (count > 0) {
                // Ticks without a matching launch leave no trace, so one launch on tick 35 of
                // thirty primitives gives "35:30". Comparing the whole string also proves that no
                // other tick launched any.
                out += (out.empty() ? "" : " ") + std::to_string(tick) + ":" + std::to_string(count);
            }
        }
        return out;
    }
    // Draws taken since the last DrawsAlways.
    std::size_t Taken() const { return 20000 - RandomLeft(); }
};

TEST_F(ElementLayerTest, EachIdLaunchesItsElementPrimitivesOnItsTick) {
    // Ids 411 and 1150 have two rows each because one run launches both primitives 96 and 94. Each
    // row launches its own effect and counts one of the two ids.
    const struct {
        int id;
        int primId;
        const char* launches;
    } rows[] = {
        {202, 29, "0:1"},   {362, 29, "0:1"},   {678, 29, "0:1"},  {692, 29, "0:1"},   {703, 29, "0:1"},
        {710, 29, "0:1"},   {711, 29, "0:2"},   {712, 29, "0:1"},  {651, 27, "0:10"},  {695, 27, "0:10"},
        {203, 35, "0:1"},   {455, 35, "0:1"},   {254, 35, "0:1"},  {518, 115, "30:4"}, {506, 111, "0:1"},
        {850, 111, "0:1"},  {932, 111, "0:1"},  {503, 109, "0:1"}, {411, 96, "35:30"}, {411, 94, "35:16"},
        {1150, 96, "0:30"}, {1150, 94, "0:16"}, {462, 96, "0:30"}, {463, 96, "0:30"},
    };
    DrawsAlways(5);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& row : rows) {
            CTesEffect* effect = actor.LaunchEffect(row.id, 0.0f, 0.0f, 0.0f, 0.0f);
            // A fatal assertion returns from the lambda, so a failed launch ends the remaining
            // rows instead of dereferencing null on the next line.
            ASSERT_NE(effect, nullptr) << row.id;
            // Forty ticks reach past the latest launch in the table, tick 35 for id 411, and leave
            // a few more ticks in which a repeated launch would show.
            EXPECT_EQ(Ticks(*effect, 40, row.primId), row.launches) << row.id;
        }
    });
}

TEST_F(ElementLayerTest, TheEntriesAroundTheLightsPlayTheirSoundsOnTheirFrames) {
    const struct {
        int id;
        const char* frames; // the ticks with a sound
    } rows[] = {{254, "0"}, {518, "30"}, {503, "0 145"}, {462, "15"}, {463, "15"}, {411, ""}, {1150, ""}};
    DrawsAlways(5);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& row : rows) {
            CTesEffect* effect = actor.LaunchEffect(row.id, 0.0f, 0.0f, 0.0f, 0.0f);
            TakeSounds();
            // The run has to pass tick 145, where id 503 plays its second sound; the forty ticks
            // used for the launches would miss it.
            for (int tick = 0; tick < 160; ++tick) {
                RunAt(*effect, tick);
            }
            std::string frames;
            for (const std::string& heard : m_heard) {
                // Each heard entry begins with its tick followed by a colon. Only that part is
                // kept, so the test fixes when a sound plays but not which sound it is.
                frames += (frames.empty() ? "" : " ") + heard.substr(0, heard.find(':'));
            }
            // Without this, the sounds of one id would be counted again for the next row, and the
            // silent ids 411 and 1150 would fail.
            m_heard.clear();
            EXPECT_EQ(frames, row.frames) << row.id;
        }
    });
}

TEST_F(ElementLayerTest, TheOrbitSparksOfTheTenCallsStandTwoUnitsHigherEach) {
    DrawsAlways(9);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (int id : {651, 695}) {
            CTesEffect* effect = actor.LaunchEffect(id, 0.0f, 0.0f, 0.0f, 0.0f);
            RunAt(*effect, 0);
            std::vector<const CEffectPrim*> sparks;
            for (const CEffectPrim* p : effect->m_primList) {
                if (p->m_primId == 27) {
                    sparks.push_back(p);
                }
            }
            // The count must be exact before the loop below, because a spark's index in the list
            // stands for the call that made it.
            ASSERT_EQ(sparks.size(), 10u) << id;
            for (std::size_t i = 0; i < sparks.size(); ++i) {
                EXPECT_EQ(sparks[i]->m_texList[0], Tex("effect\\mpa3.tga"));
                EXPECT_FLOAT_EQ(sparks[i]->m_curSize, 0.0f);
                for (const PrimScratch& layer : sparks[i]->m_scratch) {
                    const std::string what = std::to_string(id) + " call " + std::to_string(i);
                    EXPECT_EQ(layer.kind, 1) << what;
                    EXPECT_FLOAT_EQ(layer.height, 0.15f) << what;
                    EXPECT_FLOAT_EQ(layer.radius, 1.0f) << what;
                    for (int j = 0; j < 4; ++j) {
                        // The height depends on the call alone: with draws of 9, all four elements
                        // of call 0 stand at -4, those of call 1 at -8 and those of call 9 at -40.
                        EXPECT_FLOAT_EQ(layer.points[kPoint[j]].y, -4.0f * static_cast<float>(i + 1)) << what;
                    }
                    EXPECT_FLOAT_EQ(layer.values[7], 9.0f) << what;
                    EXPECT_EQ(layer.flags[0], 1) << what;
                    // This byte is the one checked value in which the two ids differ: 695 sets 2
                    // and 651 leaves 0.
                    EXPECT_EQ(layer.flags[1], id == 695 ? 2 : 0) << what;
                }
            }
        }
    });
}

// One row holds what a kind must produce when every draw is 7. The draw total is fixed too,
// because an added or dropped draw would shift all random numbers that follow. Divided by sixteen
// elements it gives the draws per element: 80 is five, 64 is four, 96 is six and 112 is seven.
struct QuadSparkCase {
    int kind;
    const char* texture;
    float size;
    int layers;
    float step;
    float radius;
    int mode;
    int byteFive;
    float x;    // every element, with draws of 7
    float y[4]; // per element
    float z;
    std::size_t draws; // four layers of four elements
};

TEST_F(ElementLayerTest, TheQuadSparkLayersPlaceTheirElementsByKind) {
    constexpr const char* kWhite = "effect\\whitelight.tga";
    // Kinds 4, 5 and 7 take only 64 draws, one per element fewer than the 80 of the kinds whose y
    // is 7, and their expected y values do not contain the draw.
    const QuadSparkCase cases[] = {
        {0, "effect\\freezing_circle.bmp", 0.0f, 4, 0.15f, 0.8f, 0, 0, 0.0f, {7, 7, 7, 7}, 0.0f, 80},
        {1, kWhite, 0.0f, 4, 0.15f, 2.4f, 1, 0, 0.0f, {7, 7, 7, 7}, 0.0f, 80},
        {2, kWhite, 7.0f, 4, 0.15f, 0.8f, 0, 0, 0.0f, {7, 7, 7, 7}, 0.0f, 80},
        {3, "effect\\ghost.bmp", 0.0f, 1, 0.6f, 3.2f, 11, 0, -1.0f, {7, 7, 7, 7}, -1.0f, 112},
        {4, kWhite, 0.0f, 4, 0.15f, 2.4f, 14, 0, 0.0f, {-40, -50, -60, -70}, 0.0f, 64},
        {5, kWhite, 0.0f, 4, 0.15f, 2.4f, 15, 5, 0.0f, {0, 0, 0, 0}, 0.0f, 64},
        {6, kWhite, 0.0f, 4, 0.15f, 2.4f, 16, 0, -10.0f, {-47, -47, -47, -47}, 0.0f, 96},
        {7, kWhite, 0.0f, 2, 0.15f, 0.8f, 15, 7, 0.0f, {0, 0, 0, 0}, 0.0f, 64},
        {8, kWhite, 0.0f, 2, 0.15f, 2.4f, 15, 8, 0.0f, {7, 7, 7, 7}, 0.0f, 80},
        {9, kWhite, 0.0f, 4, 0.15f, 2.4f, 0, 0, 0.0f, {7, 7, 7, 7}, 0.0f, 80},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const QuadSparkCase& c : cases) {
            // Id 202 only supplies an effect to work on. The kind under test is passed straight to
            // the routine below, so kinds are covered whatever id normally uses them.
            CTesEffect* effect = actor.LaunchEffect(202, 0.0f, 0.0f, 0.0f, 0.0f);
            // Set after the launch, so that Taken counts the draws of the routine alone and not
            // those a launch might make.
            DrawsAlways(7);
            effect->EffectQuadSparkLayers(c.kind);
            EXPECT_EQ(Taken(), c.draws) << c.kind;
            ASSERT_EQ(effect->m_primList.size(), 1u);
            const CEffectPrim& p = *effect->m_primList.front();
            const std::string kind = "kind " + std::to_string(c.kind);
            EXPECT_EQ(p.m_primId, 29);
            EXPECT_EQ(p.m_texList[0], Tex(c.texture)) << kind;
            EXPECT_FLOAT_EQ(p.m_curSize, c.size) << kind;
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& layer = p.m_scratch[k];
                const std::string what = kind + " layer " + std::to_string(k);
                // Only the layer's kind shows whether it is in use. The remaining checks run on
                // all four layers, since unused ones are filled in as well: kind 7 uses two layers
                // but still draws for sixteen elements, 64 in total.
                EXPECT_EQ(layer.kind, k < c.layers ? 1 : 0) << what;
                EXPECT_FLOAT_EQ(layer.height, c.step) << what;
                EXPECT_FLOAT_EQ(layer.radius, c.radius) << what;
                EXPECT_EQ(layer.flags[0], c.mode) << what;
                EXPECT_EQ(layer.flags[5], c.byteFive) << what;
                for (int j = 0; j < 4; ++j) {
                    // Elements are not stored in order. Element 0 is points[2], element 1 is
                    // points[0], element 2 is points[3] and element 3 is points[1], which matters
                    // for kind 4, where each element has its own y.
                    const C3dVector& at = layer.points[kPoint[j]];
                    EXPECT_FLOAT_EQ(at.x, c.x) << what << " element " << j;
                    EXPECT_FLOAT_EQ(at.y, c.y[j]) << what << " element " << j;
                    EXPECT_FLOAT_EQ(at.z, c.z) << what << " element " << j;
                    // Every fourth value, at 3, 7, 11 and 15, belongs to one element and holds its
                    // raw draw.
                    EXPECT_FLOAT_EQ(layer.values[4 * j + 3], 7.0f) << what;
                }
            }
        }
    });
}

TEST_F(ElementLayerTest, TheFallingSparksOfKindFourStartAgainAtFortyWhenTheyPassTheGround) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect* effect = actor.LaunchEffect(703, 0.0f, 0.0f, 0.0f, 0.0f);
        ASSERT_NE(effect, nullptr);
        Frame(mode, 1);
        CEffectPrim* sparks = nullptr;
        for (CEffectPrim* p : PrimsOf(*effect)) {
            // The effect may own other primitives, so the one with id 29 is picked out; if there
            // were several, the last would win.
            sparks = p->m_primId == 29 ? p : sparks;
        }
        ASSERT_NE(sparks, nullptr);
        // These are references into the primitive's own storage, so they show the new position
        // after each frame. They need the primitive to stay alive for the whole loop.
        const C3dVector& first = sparks->m_scratch[0].points[kPoint[0]];
        const C3dVector& last = sparks->m_scratch[0].points[kPoint[3]];
        float y = first.y;
        // One frame has already run, so the element may have fallen one step to -39.85; the limit
        // leaves room for that and no more than that single step.
        EXPECT_LE(y, -39.8f) << "element 0 starts at -40";
        EXPECT_LE(last.y, -69.8f) << "element 3 starts at -70";
        int restarts = 0;
        // At 0.15 a frame, the 40 units from -40 to the ground take about 267 frames. Three
        // hundred frames therefore contain one restart, and a second would need more than 500.
        for (int frame = 0; frame < 300; ++frame) {
            Frame(mode, 1);
            // Falling only raises y, so a smaller value than in the previous frame can only be a
            // restart.
            if (first.y < y) {
                ++restarts;
                // The restart and the next step happen in the same frame, so the element is first
                // seen at -39.85 and never at exactly -40.
                EXPECT_NEAR(first.y, -40.0f + 0.15f, 1e-3) << "frame " << frame;
            } else {
                EXPECT_NEAR(first.y - y, 0.15f, 1e-3) << "frame " << frame;
            }
            y = first.y;
        }
        EXPECT_EQ(restarts, 1);
    });
}

TEST_F(ElementLayerTest, TheQuadSparkLayersRestartWithoutEnd) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(202, 0.0f, 0.0f, 0.0f, 0.0f);
        // A finite duration and a counter already on the restart frame let a single call show the
        // whole restart: the counter returns to 0, the duration becomes endless and the layers are
        // launched in that same call.
        effect->m_duration = 50;
        effect->m_stateCnt = fx::kRestartFrame;
        effect->EffectQuadSparkLayers(0);
        EXPECT_EQ(effect->m_stateCnt, 0);
        EXPECT_EQ(effect->m_duration, fx::kEndlessDuration);
        EXPECT_EQ(effect->m_primList.size(), 1u) << "the first frame's work again";
    });
}

TEST_F(ElementLayerTest, TheSuperSparksUseOneLayerPerCountWithinFour) {
    const struct {
        int n;
        // The count is held between 0 and 4, so 6 gives four layers and -3 gives none. Even with
        // no layers the primitive itself is still created.
        int layers;
    } cases[] = {{1, 1}, {2, 2}, {4, 4}, {0, 0}, {6, 4}, {-3, 0}};
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(203, 0.0f, 0.0f, 0.0f, 0.0f);
            std::vector<int> draws;
            for (int k = 0; k < c.layers; ++k) {
                for (int j = 0; j < 4; ++j) {
                    // Each element takes three draws: its height, then its third and fourth
                    // values. For layer 2, element 1 they are 2, 3 and 121, which must appear as y
                    // -2, values[6] 3 and values[7] 121.
                    draws.insert(draws.end(), {j + 1, 4 - j, 100 + 10 * k + j});
                }
            }
            ScriptRandom(draws);
            effect->EffectSuperSparks(c.n, 3);
            // An empty script proves that the routine took exactly twelve draws per layer in use:
            // 48 for a count of 6 and none for -3.
            ASSERT_EQ(RandomLeft(), 0u) << c.n;
            ASSERT_EQ(effect->m_primList.size(), 1u);
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, 35);
            ASSERT_EQ(p.m_frameCount, 5);
            for (int i = 0; i < 5; ++i) {
                const std::string name = "effect\\super" + std::to_string(i + 1) + ".bmp";
                EXPECT_EQ(p.m_texList[i], Tex(name.c_str()));
            }
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& layer = p.m_scratch[k];
                const std::string what = "n " + std::to_string(c.n) + " layer " + std::to_string(k);
                ASSERT_EQ(layer.kind, k < c.layers ? 1 : 0) << what;
                if (k >= c.layers) {
                    continue;
                }
                EXPECT_FLOAT_EQ(layer.radius, 3.5f) << what;
                EXPECT_EQ(layer.flags[4], 3) << what;
                for (int j = 0; j < 4; ++j) {
                    EXPECT_FLOAT_EQ(layer.points[kPoint[j]].y, -static_cast<float>(j + 1)) << what;
                    EXPECT_FLOAT_EQ(layer.values[4 * j], 10.0f) << what;
                    // This value is spaced by element and not drawn: 70, 130, 190 and 250.
                    EXPECT_FLOAT_EQ(layer.values[4 * j + 1], 70.0f + 60.0f * j) << what;
                    EXPECT_FLOAT_EQ(layer.values[4 * j + 2], static_cast<float>(4 - j)) << what;
                    EXPECT_FLOAT_EQ(layer.values[4 * j + 3], static_cast<float>(100 + 10 * k + j)) << what;
                }
            }
        }
    });
}

TEST_F(ElementLayerTest, TheLightElementsAndTheTargetLightsDrawTheirAnglesAndCounters) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* lights = actor.LaunchEffect(518, 0.0f, 0.0f, 0.0f, 0.0f);
        std::vector<int> draws;
        for (int k = 0; k < 4; ++k) {
            // Eight draws per layer. The first widens the radius by a tenth each, from 2.6 on
            // layer 0 to 2.9 on layer 3; the last is stored plus one, so 2 becomes 3 in
            // values[15].
            draws.insert(draws.end(), {k + 1, 10, 20, 30, 40, 50, 60, 2});
        }
        ScriptRandom(draws);
        // The counter is put by hand on tick 30, the tick on which id 518 launches this primitive.
        lights->m_stateCnt = 30;
        lights->EffectLightElements("effect\\whitelight.tga", 0);
        ASSERT_EQ(RandomLeft(), 0u);
        ASSERT_EQ(lights->m_primList.size(), 1u);
        const CEffectPrim& p = *lights->m_primList.front();
        EXPECT_EQ(p.m_primId, 115);
        for (int k = 0; k < 4; ++k) {
            const PrimScratch& layer = p.m_scratch[k];
            EXPECT_EQ(layer.kind, 1);
            EXPECT_FLOAT_EQ(layer.radius, 2.5f + 0.1f * static_cast<float>(k + 1));
            EXPECT_FLOAT_EQ(layer.height, 1.0f);
            EXPECT_FLOAT_EQ(layer.values[0], 10.0f);
            EXPECT_FLOAT_EQ(layer.values[2], 20.0f);
            EXPECT_FLOAT_EQ(layer.values[4], 30.0f);
            EXPECT_FLOAT_EQ(layer.values[10], 60.0f);
            EXPECT_FLOAT_EQ(layer.values[12], 230.0f);
            EXPECT_FLOAT_EQ(layer.values[14], 230.0f);
            EXPECT_FLOAT_EQ(layer.values[15], 3.0f);
        }

        const struct {
            int kind;
            bool drawsLast;
            float last;
        } kinds[] = {{0, false, 0.0f}, {2, false, 4.0f}, {3, true, 2.0f}, {1, false, 0.0f}};
        for (const auto& c : kinds) {
            CTesEffect* target = actor.LaunchEffect(506, 0.0f, 0.0f, 0.0f, 0.0f);
            target->m_targetPos = C3dVector{11.0f, -3.0f, 12.0f};
            std::vector<int> targetDraws;
            for (int k = 0; k < 2; ++k) {
                // A layer takes one draw, then twelve from 0 to 220 in steps of 20, so values[11]
                // must hold the twelfth, 220. Kind 3 takes a fourteenth draw and stores it plus
                // one, giving 2, while kind 2 has a fixed 4.
                targetDraws.push_back(10);
                for (int i = 0; i < 12; ++i) {
                    targetDraws.push_back(i * 20);
                }
                if (c.drawsLast) {
                    targetDraws.push_back(1);
                }
            }
            ScriptRandom(targetDraws);
            target->EffectTargetLightElements("effect\\whitelight.tga", c.kind);
            ASSERT_EQ(RandomLeft(), 0u) << c.kind;
            const CEffectPrim& t = *target->m_primList.front();
            EXPECT_EQ(t.m_primId, 111);
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& layer = t.m_scratch[k];
                const std::string what = "kind " + std::to_string(c.kind) + " layer " + std::to_string(k);
                ASSERT_EQ(layer.kind, k < 2 ? 1 : 0) << what;
                if (k >= 2) {
                    continue;
                }
                EXPECT_FLOAT_EQ(layer.radius, 2.0f) << what;
                EXPECT_FLOAT_EQ(layer.height, 0.07f) << what;
                // Only the first three elements are checked to start at the target position;
                // nothing is asserted about the fourth.
                for (int j = 0; j < 3; ++j) {
                    EXPECT_FLOAT_EQ(layer.points[kPoint[j]].x, 11.0f) << what;
                    EXPECT_FLOAT_EQ(layer.points[kPoint[j]].y, -3.0f) << what;
                    EXPECT_FLOAT_EQ(layer.points[kPoint[j]].z, 12.0f) << what;
                }
                EXPECT_FLOAT_EQ(layer.values[11], 220.0f) << what;
                EXPECT_FLOAT_EQ(layer.values[15], c.last) << what;
            }
        }
    });
}

TEST_F(ElementLayerTest, TheLightOrbitStartsBesideAndAboveTheEffect) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(503, 0.0f, -25.0f, 0.0f, 0.0f);
        // The target's height is set to the same -25, so values[10] must be -25 and the first
        // element starts 15 units above it, at -40.
        effect->m_targetPos.y = -25.0f;
        ScriptRandom({1, 2, 3, 4});
        effect->EffectLightOrbit("effect\\whitelight.tga");
        ASSERT_EQ(RandomLeft(), 0u);
        const CEffectPrim& p = *effect->m_primList.front();
        EXPECT_EQ(p.m_primId, 109);
        const PrimScratch& layer = p.m_scratch[0];
        EXPECT_EQ(layer.kind, 1);
        EXPECT_FLOAT_EQ(layer.radius, 2.5f);
        EXPECT_FLOAT_EQ(layer.values[10], -25.0f);
        EXPECT_FLOAT_EQ(layer.values[3], 4.0f);
        EXPECT_FLOAT_EQ(layer.points[2].x, -30.0f);
        EXPECT_FLOAT_EQ(layer.points[2].y, -40.0f);
        EXPECT_FLOAT_EQ(layer.points[2].z, 0.0f);
        for (int k = 1; k < 4; ++k) {
            EXPECT_EQ(p.m_scratch[k].kind, 0);
        }
    });
}

TEST_F(ElementLayerTest, TheBurstFanTurnsItsElementsWithinAQuarterFromItsAngle) {
    const struct {
        int a;
        int turn; // the draw of rand() % 90
        // The expected tilt is the base angle plus the turn, wrapped to stay below 360: 270 + 89
        // gives 359, and 300 + 80 = 380 gives 20.
        int tilt;
    } cases[] = {{270, 0, 270}, {270, 89, 359}, {0, 45, 45}, {300, 80, 20}};
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(1150, 0.0f, 0.0f, 0.0f, 0.0f);
            std::vector<int> draws;
            for (int k = 0; k < 4; ++k) {
                // Seven draws per layer. The second is the turn, the third becomes a negative
                // start tick, so 10 gives -10, and the last ends up in values[3].
                draws.insert(draws.end(), {5, c.turn, 10, 1, 2, 3, 4});
            }
            ScriptRandom(draws);
            // Flag 1 acts on frame 0 and the counter is not set here, so this relies on a newly
            // launched effect standing at 0.
            effect->EffectBurstFan("effect\\peong1.tga", c.a, 1);
            ASSERT_EQ(RandomLeft(), 0u);
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, 94);
            for (const PrimScratch& layer : p.m_scratch) {
                const std::string what = "a " + std::to_string(c.a) + " turn " + std::to_string(c.turn);
                EXPECT_EQ(layer.kind, 1) << what;
                EXPECT_FLOAT_EQ(layer.radius, 3.5f) << what;
                EXPECT_EQ(layer.tilt, c.tilt) << what;
                EXPECT_EQ(layer.tick, -10) << what;
                EXPECT_EQ(layer.alpha, 0) << what;
                EXPECT_FLOAT_EQ(layer.height, 0.03f) << what;
                EXPECT_FLOAT_EQ(layer.points[2].x, 4.0f * CosDeg(c.tilt)) << what;
                EXPECT_FLOAT_EQ(layer.points[2].z, 4.0f * SinDeg(c.tilt)) << what;
                EXPECT_FLOAT_EQ(layer.points[0].y, -4.0f) << what;
                EXPECT_FLOAT_EQ(layer.values[3], 4.0f) << what;
            }
        }
    });
}

TEST_F(ElementLayerTest, TheSwirlAndFanActOnTheFrameTheirFlagNames) {
    const struct {
        int flag;
        // Flag 0 stands for frame 35 and flag 1 for frame 0, while 7 acts on the frame of its own
        // number.
        int frame;
    } cases[] = {{0, 35}, {1, 0}, {7, 7}};
    DrawsAlways(2);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(411, 0.0f, 0.0f, 0.0f, 0.0f);
            std::string frames;
            for (int tick = 0; tick < 40; ++tick) {
                effect->m_stateCnt = tick;
                const std::size_t before = effect->m_primList.size();
                effect->EffectLightSwirl("effect\\whitelight.tga", c.flag);
                effect->EffectBurstFan("effect\\peong1.tga", 90, c.flag);
                if (effect->m_primList.size() != before) {
                    frames += std::to_string(tick) + ":" + std::to_string(effect->m_primList.size() - before);
                }
            }
            // The count of 2 is one swirl and one fan, so both routines must read the flag alike
            // and stay idle on the other 39 ticks.
            EXPECT_EQ(frames, std::to_string(c.frame) + ":2") << c.flag;
        }
    });
}

TEST_F(ElementLayerTest, TheLightSwirlSetsOneOrFourLayersByItsFlag) {
    const struct {
        int flag;
        int layers;
        float step;
        float radius;
        float ring;
        int mode;
    } cases[] = {
        {0, 1, 0.1f + 0.01f * 10, 3.0f + 0.1f * 10, 2.5f, 1},
        {1, 4, 0.08f + 0.005f * 10, 2.0f + 0.05f * 10, 3.5f, 2},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(1150, 0.0f, 0.0f, 0.0f, 0.0f);
            // Each flag acts on one frame only, so the counter must stand there or the call would
            // launch nothing.
            effect->m_stateCnt = c.flag == 1 ? 0 : 35;
            std::vector<int> draws;
            for (int k = 0; k < c.layers; ++k) {
                // Nine draws per layer. The two tens feed step and radius, 25 becomes start tick
                // -25, 90 is the angle on the ring, 7 becomes height -7 and the following 1 lands
                // in values[0].
                draws.insert(draws.end(), {10, 10, 25, 90, 7, 1, 2, 3, 4});
            }
            ScriptRandom(draws);
            effect->EffectLightSwirl("effect\\whitelight.tga", c.flag);
            ASSERT_EQ(RandomLeft(), 0u) << c.flag;
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, 96);
            EXPECT_FLOAT_EQ(p.m_curSize, 0.0f);
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& layer = p.m_scratch[k];
                const std::string what = "flag " + std::to_string(c.flag) + " layer " + std::to_string(k);
                ASSERT_EQ(layer.kind, k < c.layers ? 1 : 0) << what;
                if (k >= c.layers) {
                    continue;
                }
                EXPECT_FLOAT_EQ(layer.height, c.step) << what;
                EXPECT_FLOAT_EQ(layer.radius, c.radius) << what;
                EXPECT_EQ(layer.tick, -25) << what;
                // The expected x goes through CosDeg instead of a literal zero, so any rounding in
                // the cosine is the same on both sides.
                EXPECT_FLOAT_EQ(layer.points[2].x, c.ring * CosDeg(90)) << what;
                EXPECT_FLOAT_EQ(layer.points[2].y, -7.0f) << what;
                EXPECT_FLOAT_EQ(layer.points[2].z, c.ring) << what;
                EXPECT_FLOAT_EQ(layer.values[0], 1.0f) << what;
                EXPECT_EQ(layer.flags[0], c.mode) << what;
            }
        }
    });
}

TEST_F(ElementLayerTest, Effect1150LaunchesThirtySwirlsAndSixteenFansInOneTickOfTheGameFrame) {
    const struct {
        int id;
        int ticksBefore; // ticks that launch nothing first
        int swirlLayers;
    } cases[] = {{1150, 0, 4}, {411, 35, 1}};
    DrawsAlways(3);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            ASSERT_NE(effect, nullptr);
            for (int i = 0; i < c.ticksBefore; ++i) {
                Frame(mode, 1);
                // An early launch has to stop the test here, since the checks below assume that
                // all primitives come from the next frame.
                ASSERT_TRUE(effect->m_primList.empty()) << c.id << " tick " << i;
            }
            Frame(mode, 1);
            const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
            ASSERT_EQ(prims.size(), 46u) << c.id;
            std::map<int, int> inWorld;
            for (const CEffectPrim* p : Prims(mode)) {
                // The world may still hold primitives of the previous row's effect, so only those
                // whose master is this effect are counted.
                inWorld[p->m_primId] += p->m_master == effect ? 1 : 0;
            }
            EXPECT_EQ(inWorld[96], 30) << c.id;
            EXPECT_EQ(inWorld[94], 16) << c.id;
            for (std::size_t i = 0; i < prims.size(); ++i) {
                EXPECT_EQ(prims[i]->m_primId, i < 30 ? 96 : 94) << c.id << " the swirls come first";
            }
            for (int k = 0; k < 4; ++k) {
                // The layer count shows which flag the swirls received: four layers for 1150 match
                // flag 1, and one layer for 411 matches flag 0.
                EXPECT_EQ(prims[0]->m_scratch[k].kind, k < c.swirlLayers ? 1 : 0) << c.id;
            }
            const char* const fans[4] = {"effect\\peong1.tga", "effect\\peong2.tga", "effect\\peong3.tga",
                                         "effect\\peong2.tga"};
            for (int i = 0; i < 16; ++i) {
                // The sixteen fans start at index 30, after the swirls, and repeat four textures
                // in turn; the second and fourth are the same, so fans 1, 3, 5 and 7 all use
                // peong2.
                EXPECT_EQ(prims[30 + static_cast<std::size_t>(i)]->m_texList[0], Tex(fans[i % 4])) << c.id;
            }
            Frame(mode, 1);
            // An unchanged 46 means that the second frame launched nothing more and that no
            // primitive has ended yet.
            EXPECT_EQ(effect->m_primList.size(), 46u) << c.id << " once";
        }
    });
}

} // namespace
} // namespace fxtest
