/*
 * Plays small hand-made .str animations through CEZ2STRParticle and checks its timing, key
 * handling and quads. Keys are gathered into layers and a StrFile, which Play writes to disk and
 * loads into a new particle. Advance then moves the animation by one tick and updates the
 * per-layer state, and Render turns that state into quads for a hook or the renderer. Ticks are
 * counted from 0, so the first Advance plays frame 0. A particle made in a test is given back with
 * FreeParticle before the game closes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "effects/particle_fixture.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/ez2str_particle.h"
#include "graphics/formats/ezeffect_res.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "modes/game/game_mode.h"
#include "world/view.h"

namespace {

using testsupport::StrFile;
using testsupport::StrKey;
using testsupport::StrLayer;

// A key at a frame; absolute unless a kind is given.
StrKey Key(int frame, int kind = 0) {
    StrKey key;
    key.frame = frame;
    key.kind = kind;
    // Corners clockwise from the top-left, as the files keep them.
    const float x[4] = {-16.0f, 16.0f, 16.0f, -16.0f};
    // Screen y grows downwards, so -16 is the top edge. The corners form a 32 by 32 square around
    // the key's own x and y.
    const float y[4] = {-16.0f, -16.0f, 16.0f, 16.0f};
    std::memcpy(key.xOffset, x, sizeof(x));
    std::memcpy(key.yOffset, y, sizeof(y));
    return key;
}

// A delta key that changes nothing but the texture index.
StrKey TextureDelta(int frame, int animKind, float step, float texIndex = 0.0f) {
    StrKey key;
    key.frame = frame;
    key.kind = 1;
    // A delta key is added again on each tick, so a value left at a non-zero default would pile
    // up. That is why position, texture window, corners and colour are all cleared.
    key.x = key.y = key.u = key.v = key.uSize = key.vSize = 0.0f;
    std::memset(key.xOffset, 0, sizeof(key.xOffset));
    std::memset(key.yOffset, 0, sizeof(key.yOffset));
    std::memset(key.color, 0, sizeof(key.color));
    key.animKind = animKind;
    key.animStep = step;
    key.texIndex = texIndex;
    return key;
}

StrLayer Layer(std::vector<StrKey> keys, int textures = 1) {
    StrLayer layer;
    // The number of names matters as much as the names: it is the limit at which texture animation
    // stops or wraps.
    for (int i = 0; i < textures; ++i) {
        layer.textures.push_back("tex" + std::to_string(i) + ".bmp");
    }
    layer.keys = std::move(keys);
    return layer;
}

class StrParticles : public fxtest::ParticleTest {
protected:
    void SetUp() override {
        ParticleTest::SetUp();
        StartRecording();
    }

    CEZ2STRParticle* Play(const std::string& name, const StrFile& file) {
        WriteStr(name, file);
        // The flags 0x201 reach the hook and choose the renderer's list, and the render tests look
        // for this same value.
        CEZ2STRParticle* p = NewStrParticle(C3dVector{0.0f, 0.0f, 0.0f}, 0x201);
        p->Load(name);
        // This is an EXPECT because ASSERT cannot be used in a function that returns a value. A
        // failed load is reported and the particle is still returned.
        EXPECT_NE(p->m_res, nullptr) << name;
        return p;
    }

    // The active flag of a layer on each of the first `ticks` ticks.
    static std::vector<int> ActiveOn(CEZ2STRParticle* p, int layer, int ticks) {
        // Entry i is the flag after tick i. The call really advances the particle, so whatever the
        // caller checks next is the state after `ticks` ticks.
        std::vector<int> active;
        for (int i = 0; i < ticks; ++i) {
            p->Advance(0.0f, 0.0f, 0.0f);
            active.push_back(p->m_layerActive[layer]);
        }
        return active;
    }
};

TEST_F(StrParticles, ALayerWaitsForItsFirstKeyFrame) {
    RunInGame([&](CGameMode&) {
        StrFile file;
        // Layer 0 runs from the first tick and keeps the animation alive while layer 1 waits for
        // frame 10.
        file.layers = {Layer({Key(0), Key(30)}), Layer({Key(10), Key(30)})};
        CEZ2STRParticle* p = Play("late.str", file);
        std::vector<int> expected(12, 0);
        // Ticks 0 to 9 leave the layer inactive, and tick 10 is the first with it active.
        expected[10] = expected[11] = 1;
        EXPECT_EQ(ActiveOn(p, 1, 12), expected);
        FreeParticle(p);
    });
}

TEST_F(StrParticles, LayerZeroCountsTowardsTheEndOnlyWhenItHasKeys) {
    struct Case {
        const char* name;
        std::vector<StrKey> layer0;
        int ticks; // ticks that return true
    };
    // The end is reported on the tick after the last counting layer runs out. With keys 0 and 5,
    // ticks 0 to 5 return true, which makes 6, and the seventh call returns false. With keys in
    // layer 0 up to frame 20, that layer lasts longer and the count becomes 21.
    const Case cases[] = {
        {"nokeys.str", {}, 6},               // layer 1's keys 0 and 5: runs out on tick 5
        {"keys.str", {Key(0), Key(20)}, 21}, // layer 0 runs out on tick 20
    };
    RunInGame([&](CGameMode&) {
        for (const Case& c : cases) {
            StrFile file;
            StrLayer zero = Layer(c.layer0);
            file.layers = {zero, Layer({Key(0), Key(5)})};
            CEZ2STRParticle* p = Play(c.name, file);
            int ticks = 0;
            // The limit of 100 keeps a particle that fails to end from hanging the test.
            while (ticks < 100 && p->Advance(0.0f, 0.0f, 0.0f)) {
                ++ticks;
            }
            EXPECT_EQ(ticks, c.ticks) << c.name;
            // A life of -1 marks an animation that has ended.
            EXPECT_EQ(p->m_life, -1.0f) << c.name;
            EXPECT_FALSE(p->Advance(0.0f, 0.0f, 0.0f)) << "stays ended";
            FreeParticle(p);
        }
    });
}

TEST_F(StrParticles, TextureAnimationKindsStepTheIndex) {
    struct Case {
        const char* name;
        int kind;
        float step;
        int textures;
        float texIndex; // the delta key's own index value (kind 1)
        std::vector<float> indices;
    };
    // An absolute key at frame 0 (index 0), the delta key from frame 1 on.
    const Case cases[] = {
        {"kind1.str", 1, 0.0f, 4, 2.0f, {0, 2, 4, 6, 8}},
        {"kind2.str", 2, 1.0f, 4, 0.0f, {0, 1, 2, 3, 3, 3}},
        {"kind3.str", 3, 1.0f, 4, 0.0f, {0, 1, 2, 3, 0, 1}},
        {"kind4.str", 4, 1.0f, 4, 0.0f, {0, 3, 2, 1, 0, 3}},
        {"kind5.str", 5, 1.0f, 4, 0.0f, {0, 0, 1, 3, 0, 2, 1}},
        {"kind5one.str", 5, 1.0f, 1, 0.0f, {0, 0, 0, 0}}, // one texture: stays on it
        {"kind3none.str", 3, 1.0f, 0, 0.0f, {0, 0, 0}},   // no texture: nothing to wrap round
        {"kind9.str", 9, 1.0f, 4, 0.0f, {0, 0, 0}},
    };
    RunInGame([&](CGameMode&) {
        for (const Case& c : cases) {
            StrFile file;
            // Layer 0 stays empty and the closing key lies at frame 100, so layer 1 remains on its
            // delta key for the whole run.
            file.layers = {Layer({}),
                           Layer({Key(0), TextureDelta(1, c.kind, c.step, c.texIndex), Key(100)}, c.textures)};
            CEZ2STRParticle* p = Play(c.name, file);
            std::vector<float> seen;
            for (std::size_t i = 0; i < c.indices.size(); ++i) {
                p->Advance(0.0f, 0.0f, 0.0f);
                seen.push_back(p->m_layerState[1].texIndex);
            }
            EXPECT_EQ(seen, c.indices) << c.name;
            FreeParticle(p);
        }
    });
}

TEST_F(StrParticles, DeltaKeysAddOnEveryTickAndAbsoluteKeysCopy) {
    RunInGame([&](CGameMode&) {
        // The key at frame 0 is copied and holds for ticks 0 and 1.
        StrKey start = Key(0);
        start.x = 100.0f;
        start.color[3] = 10.0f;
        start.angle = 4.0f;
        start.render[0] = 2;
        // The delta key takes over at frame 2 and is added on ticks 2, 3 and 4. Three additions
        // give x = 100 + 3 * 5 = 115, alpha = 10 + 3 * 20 = 70 and angle = 4 + 3 * 1 = 7.
        StrKey delta = TextureDelta(2, 0, 0.0f);
        delta.x = 5.0f;
        delta.color[3] = 20.0f;
        delta.angle = 1.0f;
        delta.render[0] = 9; // not added
        StrFile file;
        file.layers = {Layer({}), Layer({start, delta, Key(10)})};
        CEZ2STRParticle* p = Play("delta.str", file);
        std::vector<float> x;
        for (int i = 0; i < 5; ++i) {
            p->Advance(0.0f, 0.0f, 0.0f);
            x.push_back(p->m_layerState[1].x);
        }
        EXPECT_EQ(x, (std::vector<float>{100, 100, 105, 110, 115}));
        EXPECT_EQ(p->m_layerState[1].color[3], 70.0f);
        EXPECT_EQ(p->m_layerState[1].angle, 7.0f);
        // The blend setting keeps the 2 of the absolute key; the delta key's 9 has no effect on
        // it.
        EXPECT_EQ(p->m_layerState[1].render[0], 2.0f);
        FreeParticle(p);
    });
}

TEST_F(StrParticles, TwoAbsoluteKeysOnOneFrameTakeTwoTicks) {
    RunInGame([&](CGameMode&) {
        StrKey first = Key(2);
        first.x = 100.0f;
        StrKey second = Key(2);
        second.x = 200.0f;
        StrKey later = Key(10);
        later.x = 300.0f;
        StrFile file;
        // The two keys share frame 2, but the cursor moves on by one key per tick. So 100 shows on
        // tick 2 and 200 from tick 3. The key at frame 10 lies beyond the five ticks played.
        file.layers = {Layer({}), Layer({first, second, later})};
        CEZ2STRParticle* p = Play("twice.str", file);
        std::vector<float> x;
        for (int i = 0; i < 5; ++i) {
            p->Advance(0.0f, 0.0f, 0.0f);
            // -1 stands for a tick on which the layer is not yet active.
            x.push_back(p->m_layerActive[1] != 0 ? p->m_layerState[1].x : -1.0f);
        }
        EXPECT_EQ(x, (std::vector<float>{-1, -1, 100, 200, 200}));
        FreeParticle(p);
    });
}

TEST_F(StrParticles, ALoopingAnimationRestartsOnTheTickAfterItsEnd) {
    RunInGame([&](CGameMode&) {
        StrFile file;
        file.layers = {Layer({Key(0), Key(3)})};
        for (int loop : {0, 1}) {
            CEZ2STRParticle* p = Play("loop.str", file);
            p->m_loop = static_cast<BYTE>(loop);
            // Keys 0 and 3 cover ticks 0 to 3, so these four calls succeed whether or not the
            // animation loops.
            for (int i = 0; i < 4; ++i) {
                EXPECT_TRUE(p->Advance(0.0f, 0.0f, 0.0f));
            }
            // The fifth call makes the difference. A looping particle starts over and plays frame
            // 0 in that same call, which leaves its frame at 1 and its cursor on key 0. One that
            // does not loop ends, with its frame still 4 and its cursor at -1.
            EXPECT_EQ(p->Advance(0.0f, 0.0f, 0.0f), loop == 1);
            EXPECT_EQ(p->m_strFrame, loop == 1 ? 1 : 4);
            EXPECT_EQ(p->m_life, loop == 1 ? 0.0f : -1.0f);
            EXPECT_EQ(p->m_keyCursor[0], loop == 1 ? 0 : -1);
            // Both rounds load the same file name, so the first particle must be freed before the
            // second is made for the count to be 1 again.
            EXPECT_EQ(p->m_res->GetLockCount(), 1) << "restarting takes no further lock";
            FreeParticle(p);
        }
    });
}

TEST_F(StrParticles, ACursorOnItsLayersLastKeyStaysThere) {
    RunInGame([&](CGameMode&) {
        StrFile file;
        file.layers = {Layer({Key(0)}), Layer({Key(2)})};
        CEZ2STRParticle* p = Play("single.str", file);
        // Layer 1 turns active at its only key, on tick 2, and stays active with no later key to
        // move to.
        EXPECT_EQ(ActiveOn(p, 1, 6), (std::vector<int>{0, 0, 1, 1, 1, 1}));
        EXPECT_EQ(p->m_keyCursor[0], 0);
        EXPECT_EQ(p->m_keyCursor[1], 0);
        // With neither layer counted as finished, the animation has no end of its own and Advance
        // goes on returning true.
        EXPECT_EQ(p->m_finishedLayers, 0) << "a layer of one key never runs out";
        EXPECT_TRUE(p->Advance(0.0f, 0.0f, 0.0f));
        FreeParticle(p);
    });
}

TEST_F(StrParticles, AMissingFileLeavesTheParticleEmptyAndUntouched) {
    RunInGame([&](CGameMode& mode) {
        CEZ2STRParticle* p = NewStrParticle(C3dVector{0.0f, 0.0f, 0.0f}, 0);
        p->Load("nothing\\here.str");
        EXPECT_EQ(p->m_res, nullptr);
        EXPECT_EQ(p->m_strName, "nothing\\here.str");
        // The folder keeps its trailing backslash, so a texture name can be put straight after it.
        EXPECT_EQ(p->m_strDir, "nothing\\");
        EXPECT_FALSE(p->Advance(0.0f, 0.0f, 0.0f));
        // Advance returns false here without setting the life to -1, so an empty particle differs
        // from one that has played to its end.
        EXPECT_EQ(p->m_life, 0.0f);
        p->Render(mode.GetView()->viewMatrix);
        EXPECT_TRUE(Queued().empty());
        FreeParticle(p);
    });
}

TEST_F(StrParticles, RenderSkipsLayerZeroAndHandsEachLayerQuadToTheHook) {
    RunInGame([&](CGameMode& mode) {
        StrKey key = Key(0);
        // The design screen is 640 by 480 with its centre at 320, 240, so x = 330 moves the quad
        // 10 units to the right before scaling.
        key.x = 330.0f; // 10 design pixels right of the centre
        key.y = 240.0f;
        key.u = 0.25f;
        key.v = 0.5f;
        key.uSize = 0.5f;
        key.vSize = 0.25f;
        // Colours are floats, and each is cut to the low byte of its integer value, not clamped:
        // 300 is 0x12C and gives 0x2C, and -5 gives 0xFB. With 64 as 0x40 and the alpha of 128 as
        // 0x80, the packed colour is 0x802C40FB.
        key.color[0] = 300.0f; // low byte 0x2C
        key.color[1] = 64.0f;
        key.color[2] = -5.0f; // low byte 0xFB
        key.color[3] = 128.0f;
        key.render[0] = 2;
        key.render[1] = 6;
        key.render[2] = 1;
        StrFile file;
        // Layers 1 and 2 hold the same key, so the two quads differ only by what the layer index
        // adds, which is their depth.
        file.layers = {Layer({Key(0), Key(50)}), Layer({key, Key(50)}), Layer({key, Key(50)})};
        CEZ2STRParticle* p = Play("fx\\ring.str", file);
        p->m_pos = C3dVector{0.0f, 0.0f, 0.0f};
        std::vector<CRenderPrim*> handed;
        std::vector<int> flags;
        p->m_renderHook = [&](CRenderPrim* prim, int f) {
            handed.push_back(prim);
            flags.push_back(f);
        };
        // The first two arguments are a shift on screen. It is added after scaling, so the
        // vertices move by exactly 2 and -3.
        ASSERT_TRUE(p->Advance(2.0f, -3.0f, 0.0f));
        p->Render(mode.GetView()->viewMatrix);
        EXPECT_TRUE(Queued().empty()) << "everything goes through the hook";
        ASSERT_EQ(handed.size(), 2u) << "layers 1 and 2; layer 0 is never drawn";
        EXPECT_EQ(flags, (std::vector<int>{0x201, 0x201}));

        const fxtest::ScreenPoint origin = fxtest::Project(0.0f, 0.0f, 0.0f);
        // The corner offsets grow and shrink with distance through the projected rhw, while the
        // projected point itself is only added.
        const float scale = g_renderer->ScaleByFocal(origin.rhw);
        const CRenderPrim* quad = handed[0];
        ASSERT_EQ(quad->vertexCount, 4);
        // Clockwise corners become the strip bottom-left, top-left, bottom-right, top-right.
        const float x[4] = {-16, -16, 16, 16};
        const float y[4] = {16, -16, 16, -16};
        // The window starts at u = 0.25, v = 0.5 and measures 0.5 by 0.25, so both far edges lie
        // at 0.75.
        const float u[4] = {0.25f, 0.25f, 0.75f, 0.75f};
        const float v[4] = {0.75f, 0.5f, 0.75f, 0.5f};
        CTexture* texture = quad->texture;
        ASSERT_NE(texture, nullptr);
        // The image may fill only part of its texture, so u and v are scaled by the share it
        // covers.
        const float su = static_cast<float>(texture->GetImageWidth()) / static_cast<float>(texture->GetWidth());
        const float sv = static_cast<float>(texture->GetImageHeight()) / static_cast<float>(texture->GetHeight());
        for (int k = 0; k < 4; ++k) {
            const CScreenVertex& vertex = quad->vertices[k];
            EXPECT_NEAR(vertex.x, (x[k] + 10.0f) * scale + origin.x + 2.0f, 1e-3f) << k;
            EXPECT_NEAR(vertex.y, y[k] * scale + origin.y - 3.0f, 1e-3f) << k;
            EXPECT_FLOAT_EQ(vertex.u, u[k] * su) << k;
            EXPECT_FLOAT_EQ(vertex.v, v[k] * sv) << k;
            EXPECT_EQ(vertex.diffuse, 0x802C40FBu) << k;
            EXPECT_EQ(vertex.specular, 0xFFFFFFFFu);
            EXPECT_NEAR(vertex.z, 0.000031021f, 1e-9f);
            // Each layer index takes 0.00001 off rhw, so layers at one position keep a fixed order
            // in depth: layer 1 loses 0.00001 and layer 2 loses 0.00002.
            EXPECT_NEAR(vertex.rhw, origin.rhw - 0.00001f, 1e-8f);
        }
        EXPECT_NEAR(handed[1]->vertices[0].rhw, origin.rhw - 0.00002f, 1e-8f) << "layer 2 lies further back";
        EXPECT_EQ(quad->srcBlend, 2);
        EXPECT_EQ(quad->destBlend, 6);
        EXPECT_EQ(quad->blendMode, 1u);
        EXPECT_STREQ(texture->GetName(), "effect\\fx\\tex0.bmp") << "textures are looked up in the file's folder";
        FreeParticle(p);
    });
}

TEST_F(StrParticles, MirroredCornersFlipTheTextureAndAnIndexOutOfRangeDrawsTheBlankTexture) {
    RunInGame([&](CGameMode& mode) {
        StrKey key = Key(0);
        // Counter-clockwise from the top-right: both comparisons take their other branch.
        const float x[4] = {16.0f, -16.0f, -16.0f, 16.0f};
        // Corner 0 is now bottom-right and corner 2 top-left, so left and right as well as top and
        // bottom are swapped against the usual order.
        const float y[4] = {16.0f, 16.0f, -16.0f, -16.0f};
        std::memcpy(key.xOffset, x, sizeof(x));
        std::memcpy(key.yOffset, y, sizeof(y));
        key.uSize = 1.0f;
        key.vSize = 1.0f;
        StrKey outOfRange = key;
        // Unlike an index that fits no int, which falls back to the first texture, a plain index
        // past the end selects the blank texture. The quad is still handed over.
        outOfRange.texIndex = 5.0f; // the layer has two textures
        StrFile file;
        file.layers = {Layer({}), Layer({key, Key(50)}, 2), Layer({outOfRange, Key(50)}, 2)};
        CEZ2STRParticle* p = Play("mirror.str", file);
        std::vector<CRenderPrim*> handed;
        p->m_renderHook = [&](CRenderPrim* prim, int) { handed.push_back(prim); };
        p->Advance(0.0f, 0.0f, 0.0f);
        p->Render(mode.GetView()->viewMatrix);
        ASSERT_EQ(handed.size(), 2u);
        const CScreenVertex* v = handed[0]->vertices;
        const fxtest::ScreenPoint origin = fxtest::Project(0.0f, 0.0f, 0.0f);
        const float scale = g_renderer->ScaleByFocal(origin.rhw);
        // x = (x2, x1, x3, x0), u reversed; y = (y0, y3, y1, y2), v = (v, v + vs, v, v + vs).
        const float ex[4] = {-16, -16, 16, 16};
        const float ey[4] = {16, -16, 16, -16};
        const float eu[4] = {1, 1, 0, 0};
        const float ev[4] = {0, 1, 0, 1};
        EXPECT_STREQ(handed[0]->texture->GetName(), "effect\\tex0.bmp");
        EXPECT_EQ(handed[1]->texture, &g_BlankTexture);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(v[k].x, ex[k] * scale + origin.x, 1e-3f) << k;
            EXPECT_NEAR(v[k].y, ey[k] * scale + origin.y, 1e-3f) << k;
            EXPECT_FLOAT_EQ(v[k].u, eu[k]) << k;
            EXPECT_FLOAT_EQ(v[k].v, ev[k]) << k;
        }
        FreeParticle(p);
    });
}

TEST_F(StrParticles, ByDefaultTheQuadsGoToTheRenderer) {
    RunInGame([&](CGameMode& mode) {
        StrFile file;
        file.layers = {Layer({}), Layer({Key(0), Key(50)})};
        CEZ2STRParticle* p = Play("plain.str", file);
        p->Advance(0.0f, 0.0f, 0.0f);
        p->Render(mode.GetView()->viewMatrix);
        // No hook is set, so the single quad of layer 1 must arrive in the list that belongs to
        // the particle's flags, 0x201.
        ASSERT_EQ(g_renderer->GetLists()[CRenderer::ListForFlags(0x201)].size(), 1u);
        // The file name has no folder part, so the texture is looked up directly under effect.
        EXPECT_STREQ(Queued()[0]->texture->GetName(), "effect\\tex0.bmp");
        FreeParticle(p);
    });
}

} // namespace
