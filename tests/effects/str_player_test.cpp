/*
 * Checks how a CTesEffect plays layered key-frame files: which file an id picks, how
 * ProcessStrAnim moves the state of each layer, and what Render queues from that state. The probe
 * tests build a file in memory, write it with WriteProbe, attach it to an actor's effect with
 * Holding and then step it by hand. The step reads its frame from m_stateCnt, which the helpers
 * advance after the call, as a running game would. Recording or drawing starts before RunInGame,
 * and the render lists are cleared just before Render, so the quads counted come from that one
 * call. Layer 0 is never drawn, so tests that look at quads put their subject in layer 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "effects/effect_fixture.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/str_file_table.h"
#include "effects/skill/tes_effect.h"
#include "graphics/3d_device.h"
#include "graphics/formats/ezeffect_res.h"
#include "graphics/renderer.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "support/golden_image.h"
#include "world/view.h"
#include "world/world.h"

namespace fxtest {
namespace {

using testsupport::StrFile;
using testsupport::StrKey;
using testsupport::StrLayer;

// An id that loads no file and does nothing for a long time: the player is driven by hand.
constexpr int kQuietEffect = 357;

// Everything but the frame stays at StrKey's defaults. Some expectations lean on those defaults,
// such as x = 320 and colour channels of 255, so changing them breaks numbers further down.
StrKey SetKey(int frame) {
    StrKey key;
    key.frame = frame;
    return key;
}

// Kind 1 makes the key's values increments that are added on each step. The defaults meant for a
// set key would move the layer, so offsets, sizes, position and colour are zeroed here and a test
// sets only the increment it studies.
StrKey DeltaKey(int frame) {
    StrKey key;
    key.frame = frame;
    key.kind = 1;
    for (float& value : key.xOffset) {
        value = 0.0f;
    }
    for (float& value : key.yOffset) {
        value = 0.0f;
    }
    key.uSize = 0.0f;
    key.vSize = 0.0f;
    key.x = 0.0f;
    key.y = 0.0f;
    for (float& value : key.color) {
        value = 0.0f;
    }
    return key;
}

// Names the textures tex0.bmp, tex1.bmp and so on. A count of 0 leaves the list empty, which the
// cases without textures need in order to reach the wrap-around with nothing to divide by.
StrLayer Layer(std::vector<StrKey> keys, int textures = 1) {
    StrLayer layer;
    for (int i = 0; i < textures; ++i) {
        layer.textures.push_back("tex" + std::to_string(i) + ".bmp");
    }
    layer.keys = std::move(keys);
    return layer;
}

StrFile File(std::vector<StrLayer> layers) {
    StrFile file;
    file.layers = std::move(layers);
    return file;
}

class StrPlayerTest : public EffectTest {
protected:
    // Writes the file under a name of its own (loaded files stay cached) and returns it.
    std::string WriteProbe(const StrFile& file) {
        // The counter goes up before use, so the first file of a test is probe1.str. gtest builds
        // a new fixture object for each test, so names are unique within one test, not across
        // tests.
        const std::string name = "probe" + std::to_string(++m_probes) + ".str";
        WriteStr(name, file);
        return name;
    }
    int m_probes = 0;
    // An effect on the actor holding the file written under `name`.
    CTesEffect* Holding(CGameActor& actor, const std::string& name, int maxRepeat = 0) {
        // The file must already be written, since it is loaded by name here. The repeat limit is
        // assigned last, so the argument is the value that stands whatever the launch or the load
        // left there.
        CTesEffect* effect = actor.LaunchEffect(kQuietEffect, 0, 0, 0, 0);
        effect->LoadStrFile(name.c_str());
        effect->m_strMaxRepeat = maxRepeat;
        return effect;
    }
    // Steps the animation as the dispatch does until it says it has played out (at most
    // `limit` steps); the number of steps that returned true.
    static int PlayOut(CTesEffect& effect, int limit = 1000) {
        int steps = 0;
        // The limit is tested first, so a stopped run makes no extra call. The step that returns
        // false neither counts nor advances m_stateCnt. With keys at 0 and 3, the calls at counts
        // 0, 1, 2 and 3 return true and the fifth returns false, which gives 4.
        while (steps < limit && effect.ProcessStrAnim(0.0f, -80.0f, 0.0f)) {
            ++steps;
            ++effect.m_stateCnt;
        }
        return steps;
    }
    // Unlike PlayOut, this advances the counter whatever the step returned. A step that resets the
    // counter to 0 for a replay therefore leaves it at 1.
    static int Step(CTesEffect& effect) {
        const bool result = effect.ProcessStrAnim(0.0f, -80.0f, 0.0f);
        ++effect.m_stateCnt;
        return result;
    }
};

TEST_F(StrPlayerTest, EffectIdsPickTheirFilesWithReducedAndNumberedVariants) {
    struct Case {
        int id;
        int reduced;
        std::vector<int> draws;
        std::string file;
        int maxRepeat;
    };
    // The numbered names fit one plus the draw modulo the number of variants: draw 5 gives
    // FireHit3 (5 % 3 = 2), draw 7 gives Bubble4 (7 % 4 = 3) and draw 3 gives FireHit1 (3 % 3 =
    // 0).
    const Case cases[] = {
        {10, 0, {}, "Maemor.str", 0},
        {10, 1, {}, "memor_min.str", 0},
        {41, 1, {}, "jong_mini.str", 0},
        {717, 0, {}, "Angelus.str", 0},
        {25, 0, {1}, "Firewall2.str", 0},
        {25, 1, {2}, "Firewall1.str", 0}, // no smaller file: still a variant
        {49, 0, {5}, "FireHit3.str", 0},
        {603, 0, {3}, "FireHit1.str", 0},
        {109, 0, {7}, "Bubble4.str", 0},
        {1020, 0, {2}, "bubble3_1.str", 0},
        {1021, 0, {}, "dust.str", 10},
        {1040, 1, {}, "gc_nightraven.str", 9999},
        {369, 0, {}, "TwoHand.str", 0},
        {204, 0, {}, "\xBB\xA1\xB0\xA3\xC6\xF7\xBC\xC7.str", 0}, // "빨간포션.str"
        {1049, 0, {}, "GN_ILLUSIONDOPING.str", 0},
        {24, 0, {}, "", 0},
        {1664, 0, {}, "", 0},
    };
    for (const Case& c : cases) {
        g_gameState.m_reducedEffectMap = c.reduced;
        ScriptRandom(c.draws);
        // Starts at a value no row expects, so a lookup that forgets to write the repeat limit
        // fails even where the limit is 0.
        int maxRepeat = -1;
        EXPECT_EQ(fx::StrFileOf(c.id, &maxRepeat), c.file) << c.id;
        EXPECT_EQ(maxRepeat, c.maxRepeat) << c.id;
        // A scripted draw left over would mean that the id picked its name without asking for a
        // random number.
        EXPECT_EQ(RandomLeft(), 0u) << c.id;
    }
}

TEST_F(StrPlayerTest, PlaysRepeatsAndCountsLayersAsTheFileSays) {
    StartRecording();
    struct Case {
        const char* what;
        StrFile file;
        int maxRepeat;
        int steps; // steps that returned true before the end
    };
    // A play lasts from frame 0 through the last key's frame, so keys at 0 and 3 take 4 steps. A
    // limit of 10 repeats means 11 plays, and 11 x 4 = 44 because the step that finds a play over
    // is also the first of the next. With two layers the later end counts: frames 0 to 5 make 6
    // steps. The 1000 is PlayOut's own limit, reached because a single key gives no end.
    const Case cases[] = {
        {"one play", File({Layer({SetKey(0), SetKey(3)})}), 0, 4},
        {"eleven plays", File({Layer({SetKey(0), SetKey(3)})}), 10, 44},
        {"layer 0 without keys counts one layer less", File({Layer({}), Layer({SetKey(0), SetKey(2)})}), 0, 3},
        {"one layer without keys is over at once", File({Layer({})}), 0, 0},
        {"the last of two layers decides", File({Layer({SetKey(0), SetKey(1)}), Layer({SetKey(2), SetKey(5)})}), 0, 6},
        {"a layer with one key never finishes", File({Layer({SetKey(0)})}), 0, 1000},
    };
    for (const Case& c : cases) {
        const std::string probe = WriteProbe(c.file);
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            CTesEffect* effect = Holding(actor, probe, c.maxRepeat);
            // An ASSERT returns from the lambda only, so a file that fails to load ends this case
            // and the loop goes on with the next one.
            ASSERT_NE(effect->m_strRes, nullptr) << c.what;
            EXPECT_EQ(PlayOut(*effect), c.steps) << c.what;
            // The case that never finishes is left out, since its next step would still return
            // true.
            if (c.steps < 1000) {
                EXPECT_FALSE(effect->ProcessStrAnim(0, 0, 0)) << c.what << ": stays over";
            }
        });
    }
}

TEST_F(StrPlayerTest, AReplayStartsTheCounterAgainAndTheLayersAtTheirFirstKey) {
    StartRecording();
    StrKey first = SetKey(0);
    first.x = 100.0f;
    StrKey last = SetKey(2);
    last.x = 300.0f;
    const std::string probe = WriteProbe(File({Layer({first, last})}));
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = Holding(actor, probe, 1);
        // Three steps cover counts 0, 1 and 2, so the last key at frame 2 has just been applied.
        // The limit stops PlayOut before the step that would start the replay.
        EXPECT_EQ(PlayOut(*effect, 3), 3);
        EXPECT_FLOAT_EQ(effect->m_strLayerState[0].x, 300.0f);
        // Index -1 marks a layer that has used up its keys, while its values still hold what the
        // last key set.
        EXPECT_EQ(effect->m_strKeyIndex[0], -1);
        // The fourth step finds the play over and starts the second one.
        EXPECT_TRUE(Step(*effect));
        // The step put the counter back to 0 and the helper then added one. The first key was
        // applied within the same step, so the replay loses no frame.
        EXPECT_EQ(effect->m_stateCnt, 1);
        EXPECT_EQ(effect->m_strRepeatCount, 1);
        EXPECT_FLOAT_EQ(effect->m_strLayerState[0].x, 100.0f);
        EXPECT_EQ(effect->m_strKeyIndex[0], 0);
    });
}

TEST_F(StrPlayerTest, DeltaKeysMoveValuesAndTheTextureFrameByTheirMode) {
    StartRecording();
    struct Case {
        const char* what;
        int textures;
        float start;
        int mode;
        float speed;
        std::vector<float> frames; // after each delta step
    };
    // Traces with the numbers: in mode 4, 0.2 - 0.5 = -0.3 wraps by the 4 textures to 3.7. In mode
    // 3, 2 + 1 = 3 wraps by 3 to 0. Mode 2 is held at the last index, 2. The mode 5 frames are
    // what results when the increment grows with the frames since the key: 0 + 0, 0 + 1, then 1 +
    // 2 = 3 folded at 2 to 1, then 1 + 3 = 4 folded to 0.
    const Case cases[] = {
        {"mode 4 loops backwards", 4, 0.2f, 4, 0.5f, {3.7f, 3.2f}},
        {"mode 2 stops at the last texture", 3, 0.0f, 2, 1.0f, {1.0f, 2.0f, 2.0f, 2.0f}},
        {"mode 3 loops", 3, 1.0f, 3, 1.0f, {2.0f, 0.0f, 1.0f}},
        {"mode 5 ping-pongs", 3, 0.0f, 5, 1.0f, {0.0f, 1.0f, 1.0f, 0.0f}},
        {"mode 5 with one texture stays on it", 1, 0.0f, 5, 1.0f, {0.0f, 0.0f}},
        {"mode 3 without textures divides nothing", 0, 0.0f, 3, 1.0f, {0.0f, 0.0f}},
        {"mode 4 without textures divides nothing", 0, 0.0f, 4, 1.0f, {0.0f, 0.0f}},
        {"mode 1 adds the key's frame", 4, 0.0f, 1, 0.0f, {0.5f, 1.0f}},
        {"other modes leave it", 4, 1.5f, 9, 1.0f, {1.5f, 1.5f}},
    };
    for (const Case& c : cases) {
        StrKey set = SetKey(0);
        set.texIndex = c.start;
        StrKey delta = DeltaKey(1);
        delta.animKind = c.mode;
        delta.animStep = c.speed;
        // Set in all cases but used by mode 1 alone, which adds 0.5 per step. The other rows would
        // drift from their expected frames if their mode read it too.
        delta.texIndex = 0.5f;
        delta.x = 2.0f;
        // The set key at frame 100 lies beyond the steps taken, so the delta key stays current and
        // is applied again on each of them.
        const std::string probe = WriteProbe(File({Layer({set, delta, SetKey(100)}, c.textures)}));
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            CTesEffect* effect = Holding(actor, probe);
            // This step applies the set key at frame 0. The delta key begins with the next one,
            // which is why the expected frames start after it.
            Step(*effect);
            for (std::size_t i = 0; i < c.frames.size(); ++i) {
                Step(*effect);
                const SStrLayerState& state = effect->m_strLayerState[0];
                EXPECT_NEAR(state.texIndex, c.frames[i], 1e-4) << c.what << " step " << i;
                // Position moves by the same 2 units whatever the texture mode does: 322, 324 and
                // so on from the default 320.
                EXPECT_FLOAT_EQ(state.x, 320.0f + 2.0f * static_cast<float>(i + 1)) << c.what;
            }
        });
    }
}

TEST_F(StrPlayerTest, ASetKeyFollowedByADeltaKeyOnOneFrameAppliesTheDeltaFromTheNextStep) {
    StartRecording();
    StrKey set = SetKey(0);
    set.x = 100.0f;
    StrKey delta = DeltaKey(0);
    delta.x = 5.0f;
    const std::string probe = WriteProbe(File({Layer({set, delta, SetKey(10)})}));
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = Holding(actor, probe);
        // The set key alone decides the first step, although the delta key has the same frame.
        // From the second step on, 5 is added each time.
        const float expected[] = {100.0f, 105.0f, 110.0f};
        for (float x : expected) {
            Step(*effect);
            EXPECT_FLOAT_EQ(effect->m_strLayerState[0].x, x);
        }
        // Index 1 is the delta key. It stays current until the counter reaches the key at frame
        // 10.
        EXPECT_EQ(effect->m_strKeyIndex[0], 1);
    });
}

TEST_F(StrPlayerTest, ALayerShowsFromItsFirstKeyAndGoesTheStepAfterItsLast) {
    StartRecording();
    // Layer 0 runs to frame 9 to keep the play going through all six steps, so that the end of
    // layer 1 is seen by itself and not as the end of the animation.
    const std::string probe = WriteProbe(File({Layer({SetKey(0), SetKey(9)}), Layer({SetKey(2), SetKey(3)})}));
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = Holding(actor, probe);
        std::vector<int> visible;
        for (int i = 0; i < 6; ++i) {
            Step(*effect);
            visible.push_back(effect->m_strLayerVisible[1]);
        }
        // The steps stand for frames 0 to 5. Keys at 2 and 3 show the layer on both of those
        // frames, the last key's included, and hide it from frame 4.
        EXPECT_EQ(visible, (std::vector<int>{0, 0, 1, 1, 0, 0}));
    });
}

TEST_F(StrPlayerTest, TheLockIsHeldOnceAndGivenBackWithTheEffect) {
    StartRecording();
    const std::string probe = WriteProbe(File({Layer({SetKey(0), SetKey(3)})}));
    const std::string other = WriteProbe(File({Layer({SetKey(0), SetKey(3)})}));
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = Holding(actor, probe);
        // From here the name means the loaded resource and hides the string of the same name. The
        // call above had to read the string first, and the same holds for the second file below.
        CEZeffectRes* probe = effect->m_strRes;
        const int locked = probe->GetLockCount();
        effect->LoadStrFile(other.c_str());
        EXPECT_EQ(probe->GetLockCount(), locked - 1) << "a second file gives the first back";
        CEZeffectRes* other = effect->m_strRes;
        const int otherLocked = other->GetLockCount();
        effect->LoadStrFile("missing.str");
        // A failed load must not drop the held file first, or the effect would be left without a
        // resource in the middle of its play.
        EXPECT_EQ(effect->m_strRes, other) << "a missing file keeps what is held";
        // A duration of 1 lets the next frame end the effect, so the count is read after the
        // effect has gone. The resource pointer was taken beforehand because the effect can no
        // longer be asked for it.
        effect->HandleMsg(nullptr, EM_SET_DURATION, 1, 0, 0);
        Frame(mode, 1);
        EXPECT_FALSE(actor.HasEffect(kQuietEffect));
        EXPECT_EQ(other->GetLockCount(), otherLocked - 1);
    });
}

// Where each vertex of the layer lies around the layer's centre, in design-screen
// units, and its texture coordinates.
struct Corner {
    float x, y, u, v;
};

TEST_F(StrPlayerTest, LayersAreQueuedAsScreenQuadsAroundTheOwnersScreenPoint) {
    StartRecording();
    struct Case {
        const char* what;
        float xOffset[4];
        float yOffset[4];
        float angle;
        Corner strip[4]; // bottom-left, top-left, bottom-right, top-right
    };
    // The key lists its corners around the rectangle, while the quad is a strip. Mirroring leaves
    // the four positions as they are and swaps u or v between them. The quarter turn maps (x, y)
    // to (-y, x), so the bottom-left corner (-16, 8) lands at (-8, -16) with its texture
    // coordinates unchanged.
    const Case cases[] = {
        {"plain",
         {-16, 16, 16, -16},
         {-8, -8, 8, 8},
         0,
         {{-16, 8, 0.25f, 1}, {-16, -8, 0.25f, 0}, {16, 8, 0.75f, 1}, {16, -8, 0.75f, 0}}},
        {"mirrored left to right",
         {16, -16, -16, 16},
         {-8, -8, 8, 8},
         0,
         {{-16, 8, 0.75f, 1}, {-16, -8, 0.75f, 0}, {16, 8, 0.25f, 1}, {16, -8, 0.25f, 0}}},
        {"mirrored top to bottom",
         {-16, 16, 16, -16},
         {8, 8, -8, -8},
         0,
         {{-16, 8, 0.25f, 0}, {-16, -8, 0.25f, 1}, {16, 8, 0.75f, 0}, {16, -8, 0.75f, 1}}},
        {"a quarter turn",
         {-16, 16, 16, -16},
         {-8, -8, 8, 8},
         256,
         {{-8, -16, 0.25f, 1}, {8, -16, 0.25f, 0}, {-8, 16, 0.75f, 1}, {8, 16, 0.75f, 0}}},
    };
    WriteTexture("effect\\tex0.bmp", 8, 8, 0xFFFFFFFF);
    for (const Case& c : cases) {
        StrKey key = SetKey(0);
        // Placed 10 units right of and below (320, 240), the point that falls on the owner's
        // screen position. The vertex checks take these 10 units off again.
        key.x = 330.0f;
        key.y = 250.0f;
        key.u = 0.25f;
        key.uSize = 0.5f;
        std::copy(std::begin(c.xOffset), std::end(c.xOffset), key.xOffset);
        std::copy(std::begin(c.yOffset), std::end(c.yOffset), key.yOffset);
        // Angles count 1024 to a full turn, so 256 is 90 degrees.
        key.angle = c.angle;
        key.color[0] = 200;
        key.color[1] = 100;
        key.color[2] = 50;
        key.color[3] = 128;
        key.render[0] = 5;
        key.render[1] = 2;
        const std::string probe = WriteProbe(File({Layer({SetKey(0), SetKey(50)}), Layer({key, SetKey(50)})}));
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5, 6.0f, 4.0f);
            CTesEffect* effect = Holding(actor, probe);
            Step(*effect);
            const ScreenPoint anchor = Project(6.0f, 0.0f, 4.0f);
            EXPECT_NEAR(effect->m_screenX, anchor.x, 1e-3) << c.what;
            // The -80 that Step passes is added to the projected point in screen pixels and is not
            // scaled with distance.
            EXPECT_NEAR(effect->m_screenY, anchor.y - 80.0f, 1e-3) << c.what;
            g_renderer->ClearLists();
            effect->Render(mode.GetView()->viewMatrix);
            const std::vector<CRenderPrim*> queued = Queued();
            ASSERT_EQ(queued.size(), 1u) << c.what << ": layer 0 is never drawn";
            EXPECT_EQ(g_renderer->GetLists()[CRenderer::kBlended].size(), 1u);
            const CRenderPrim& quad = *queued[0];
            EXPECT_EQ(quad.vertexCount, 4);
            // 5 is Direct3D's triangle strip, so the order of the four vertices matters: any other
            // order would fold the quad.
            EXPECT_EQ(quad.primitiveType, 5);
            EXPECT_EQ(quad.srcBlend, 5);
            EXPECT_EQ(quad.destBlend, 2);
            const float scale = g_renderer->ScaleByFocal(anchor.rhw);
            for (int k = 0; k < 4; ++k) {
                const CScreenVertex& vertex = quad.vertices[k];
                // Dividing by the scale at the owner's depth turns pixels back into design units,
                // which lets one table serve whatever the distance of the actor.
                EXPECT_NEAR((vertex.x - effect->m_screenX) / scale - 10.0f, c.strip[k].x, 1e-3) << c.what << k;
                EXPECT_NEAR((vertex.y - effect->m_screenY) / scale - 10.0f, c.strip[k].y, 1e-3) << c.what << k;
                EXPECT_NEAR(vertex.u, c.strip[k].u, 1e-5) << c.what << k;
                EXPECT_NEAR(vertex.v, c.strip[k].v, 1e-5) << c.what << k;
                // Packed as alpha, red, green, blue: 128 is 80, 200 is C8, 100 is 64 and 50 is 32
                // in hexadecimal.
                EXPECT_EQ(vertex.diffuse, 0x80C86432u) << c.what;
                EXPECT_FLOAT_EQ(vertex.rhw, anchor.rhw);
                EXPECT_LT(vertex.z, 0.0001f);
            }
        });
    }
}

TEST_F(StrPlayerTest, LayerColoursKeepTheirLowBytesWhenDeltaKeysOvershoot) {
    StartRecording();
    StrKey set = SetKey(0);
    set.color[0] = 250;
    set.color[3] = 10;
    StrKey delta = DeltaKey(1);
    delta.color[0] = 10;  // red climbs past 255
    delta.color[3] = -20; // alpha falls below 0
    const std::string probe = WriteProbe(File({Layer({SetKey(0), SetKey(50)}), Layer({set, delta, SetKey(50)})}));
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = Holding(actor, probe);
        Step(*effect);
        Step(*effect);
        g_renderer->ClearLists();
        effect->Render(mode.GetView()->viewMatrix);
        const std::vector<CRenderPrim*> queued = Queued();
        ASSERT_EQ(queued.size(), 1u);
        // Alpha -10 and red 260 wrap as stored files expect.
        EXPECT_EQ(queued[0]->vertices[0].diffuse, 0xF604FFFFu);
    });
}

TEST_F(StrPlayerTest, ValuesFarOutOfRangeStayWithinTheLayersTexturesAndColours) {
    StartRecording();
    // The smallest and largest int as frames put the layer's start far before the counter and its
    // end far behind it. The distance from the first one to frame 0 does not fit in a 32-bit int.
    StrKey set = SetKey(std::numeric_limits<std::int32_t>::min());
    set.color[3] = std::numeric_limits<float>::quiet_NaN();
    set.color[0] = 1e30f;
    set.texIndex = 2.0f;
    StrKey delta = DeltaKey(1);
    delta.animKind = 5;
    delta.animStep = 1e30f;
    StrKey last = SetKey(std::numeric_limits<std::int32_t>::max());
    const std::string probe = WriteProbe(File({Layer({SetKey(0), SetKey(50)}), Layer({set, delta, last}, 3)}));
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = Holding(actor, probe);
        for (int i = 0; i < 3; ++i) {
            Step(*effect);
            const float frame = effect->m_strLayerState[1].texIndex;
            // Three textures allow indices 0 to 2. The check is written so that a NaN fails it
            // too, since both comparisons are then false.
            EXPECT_TRUE(frame >= 0.0f && frame <= 2.0f) << frame;
        }
        g_renderer->ClearLists();
        effect->Render(mode.GetView()->viewMatrix);
        const std::vector<CRenderPrim*> queued = Queued();
        ASSERT_EQ(queued.size(), 1u);
        // The shift leaves alpha and red. A float of 1e30 is a multiple of 256, so the low byte of
        // red is zero, and the NaN alpha has to become 0 as well.
        EXPECT_EQ(queued[0]->vertices[0].diffuse >> 16, 0x0000u)
            << "no alpha from a non-number, red without a low byte";
    });
}

TEST_F(StrPlayerTest, WithEffectsSwitchedOffOnlyForcedEffectsDrawButAllAdvance) {
    StartRecording();
    const std::string probe = WriteProbe(File({Layer({SetKey(0), SetKey(50)}), Layer({SetKey(0), SetKey(50)})}));
    struct Case {
        int shown;
        int forced;
        std::size_t quads;
    };
    // A quad is expected when effects are shown or the effect is forced; only the row with both
    // off expects none.
    for (const Case& c : {Case{1, 0, 1}, Case{0, 0, 0}, Case{0, 1, 1}, Case{1, 1, 1}}) {
        RunInGame([&](CGameMode& mode) {
            g_gameState.m_isEffectOn = c.shown;
            CGameActor& actor = AddActor(mode, 5);
            CTesEffect* effect = Holding(actor, probe);
            effect->SetForceRender(c.forced);
            Step(*effect);
            Step(*effect);
            // Checked in every row, so an effect that is switched off must still advance its
            // layers and appear at the right frame when it is switched on again.
            EXPECT_EQ(effect->m_strLayerVisible[1], 1);
            g_renderer->ClearLists();
            effect->Render(mode.GetView()->viewMatrix);
            EXPECT_EQ(Queued().size(), c.quads) << c.shown << c.forced;
        });
    }
}

TEST_F(StrPlayerTest, AnimationEffectsPlayThroughTheGameModesFrame) {
    StartRecording();
    // 136 ignores the step's result and lives out its 80 frames; 52 passes it on.
    WriteTexture("effect\\tex0.bmp", 8, 8, 0xFFFFFFFF);
    WriteStr("slowp.str", File({Layer({SetKey(0), SetKey(50)}), Layer({SetKey(0), SetKey(3)})}));
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* plays = actor.LaunchEffect(136, 0, 0, 0, 0);
        // Scripts the one draw that 52 uses to pick its file, so the launch does not depend on
        // chance.
        ScriptRandom({0});
        actor.LaunchEffect(52, 0, 0, 0, 0);
        Frame(mode, 1);
        EXPECT_FALSE(actor.HasEffect(52)) << "52 without its file ends at its first step";
        // Layer 1, texture 0. Counting by texture pointer keeps other primitives in the frame out
        // of the sum.
        const CTexture* layerTexture = plays->m_strRes->GetTexture(1, 0);
        int layerQuads = 0;
        for (const DrawnPrim* drawn : DrawnOutsidePrims(mode)) {
            layerQuads += drawn->texture == layerTexture ? 1 : 0;
        }
        EXPECT_EQ(layerQuads, 1) << "136's layer reached the frame lists";
        // One frame has already run, so this loop brings the total to 80. The effect must be alive
        // after 79 frames and gone after the last one, although its file has played out soon after
        // frame 50.
        for (int i = 1; i < 80; ++i) {
            EXPECT_TRUE(actor.HasEffect(136)) << i;
            Frame(mode, 1);
        }
        EXPECT_FALSE(actor.HasEffect(136)) << "ended by its duration";
    });
}

TEST_F(StrPlayerTest, ALayerPicture) {
    StartDrawing(160, 120);
    std::vector<DWORD> pixels;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // White on top, orange on the left and blue on the right make a mirrored, turned or
            // flipped picture tell itself apart from the expected one.
            pixels.push_back(y < 2 ? 0xFFFFFFFF : (x < 4 ? 0xFFFF8000 : 0xFF2040FF));
        }
    }
    m_env.WriteData("texture\\effect\\tex0.bmp", WriteBmp24(8, 8, pixels));
    StrKey key = SetKey(0);
    key.x = 300.0f;
    key.y = 240.0f;
    const float xs[4] = {70, -70, -70, 70}; // mirrored left to right
    const float ys[4] = {-42, -42, 42, 42};
    std::copy(xs, xs + 4, key.xOffset);
    std::copy(ys, ys + 4, key.yOffset);
    // 30 x 1024 / 360 = 85.33.
    key.angle = 85.333333f; // 30 degrees
    key.color[3] = 200;
    key.render[0] = 5; // source alpha
    key.render[1] = 2; // one: added onto the scene
    const std::string probe = WriteProbe(File({Layer({SetKey(0), SetKey(50)}), Layer({key, SetKey(50)})}));
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = Holding(actor, probe);
        // Passes no offset, unlike Step, so the layer is placed from the owner's screen point
        // itself and not 80 pixels above it.
        ASSERT_TRUE(effect->ProcessStrAnim(0.0f, 0.0f, 0.0f));
        g_renderer->ClearLists();
        // Blending adds to what is already in the target, so the picture depends on starting from
        // black.
        g_3dDevice.ClearTarget(0xFF000000);
        effect->Render(mode.GetView()->viewMatrix);
        EXPECT_TRUE(g_renderer->DrawFrame());
        EXPECT_TRUE(testsupport::SurfaceMatchesGolden(g_3dDevice.GetRenderTarget(),
                                                      std::string(TESSARAN_FIXTURE_DIR "/effects/effect_str_layer.png"),
                                                      testsupport::GoldenOptions{3, 20, false}));
    });
}

} // namespace
} // namespace fxtest
