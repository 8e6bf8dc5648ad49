/*
 * Checks how render objects turn sprite clips into screen quads. The first tests call
 * CalcLayerRect alone and read its corners, its colour and whether it accepted the layer. The
 * fixture tests draw through a real renderer on a recording backend and then read back the quads
 * queued in its lists. Renderer, view distance, random source and resource manager are global
 * state, so the fixture sets them up and puts them back, and tests that draw several times clear
 * the lists between rounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "actor_fixture.h"
#include "actors/game_actor.h"
#include "actors/render_object.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/renderer.h"
#include "modes/game/game_mode.h"
#include "platform/d3d/d3d_layer.h"
#include "support/device_fixture.h"
#include "world/view.h"
#include "world/world.h"

namespace {

// The image of a clip, without a sprite file.
CSprImage Image(int width, int height) {
    CSprImage image;
    image.width = static_cast<SHORT>(width);
    image.height = static_cast<SHORT>(height);
    return image;
}

struct LayerResult {
    bool accepted = false;
    CSpriteQuad quad;
    DWORD color = 0;
};

// Keeps the remaining arguments fixed, so two results can differ only through the object, the
// clip, the image or the point (sx, sy), from which the clip offset is counted.
LayerResult Layer(CRenderObject& object, const CActClip& clip, const CSprImage& image, float sx, float sy) {
    LayerResult result;
    CLayerRect rect;
    float bottomDepth = 0.0f;
    float topDepth = 0.0f;
    result.accepted = object.CalcLayerRect(0, 0, 1.0f, clip, sx, sy, C3dVector{0.0f, 0.0f, 100.0f}, 0.0f, bottomDepth,
                                           topDepth, &image, result.quad, rect, result.color, 0, 0, false);
    return result;
}

// The right edge gets one pixel beyond the image width: 100 - 10 = 90 and 90 + 20 + 1 = 111.
// Mirroring negates the offset and runs the width leftwards, but the extra pixel is still added:
// 100 + 10 = 110 and 110 - 20 + 1 = 91. The mirrored quad therefore spans 19 and the plain one 21.
TEST(SpriteLayer, AMirroredClipRunsFromTheRightEdgeLeftwards) {
    InitTrigTables();
    CRenderObject object;
    CActClip clip;
    clip.x = -10;
    clip.y = 0;
    clip.mirror = 1;
    const CSprImage image = Image(20, 10);
    const LayerResult layer = Layer(object, clip, image, 100.0f, 100.0f);
    ASSERT_TRUE(layer.accepted);
    EXPECT_FLOAT_EQ(layer.quad.left, 110.0f);
    EXPECT_FLOAT_EQ(layer.quad.right, 91.0f);
    clip.mirror = 0;
    const LayerResult plain = Layer(object, clip, image, 100.0f, 100.0f);
    EXPECT_FLOAT_EQ(plain.quad.left, 90.0f);
    EXPECT_FLOAT_EQ(plain.quad.right, 111.0f);
    EXPECT_FLOAT_EQ(plain.quad.bottom, 111.0f);
}

TEST(SpriteLayer, LayersWhollyOffTheScreenAreRejected) {
    InitTrigTables();
    // Without a renderer the screen is 640 x 480; the image is 20 x 10, the point (0, 0).
    struct Case {
        int x, y;
        bool accepted;
    };
    // The extra pixel decides the near borders: at y -11 the bottom is -11 + 10 + 1 = 0 and the
    // layer is dropped, at -10 it is 1 and the layer stays. On the far side the first dropped
    // values are the screen sizes, 480 and 640.
    const Case cases[] = {
        {0, -11, false},                 // bottom exactly at row 0
        {0, -10, true},  {0, 479, true}, // top on the last row
        {0, 480, false}, {-21, 0, false}, {-20, 0, true}, {640, 0, false}, {639, 0, true},
    };
    CRenderObject object;
    const CSprImage image = Image(20, 10);
    for (const Case& c : cases) {
        CActClip clip;
        clip.x = c.x;
        clip.y = c.y;
        EXPECT_EQ(Layer(object, clip, image, 0.0f, 0.0f).accepted, c.accepted) << c.x << "," << c.y;
    }
}

// Channels multiply as fractions of 255: green 0x80 times the clip's 128 gives 128 * 128 / 255 =
// 64, or 0x40, while a clip channel of 255 changes nothing.
TEST(SpriteLayer, TheColourIsClipTimesObjectUnlessAnOverrideOtherThanTheNoneValueIsOn) {
    InitTrigTables();
    CRenderObject object;
    object.m_color = 0x80FF8040;
    CActClip clip;
    clip.r = 255;
    clip.g = 128;
    clip.b = 255;
    clip.a = 255;
    const CSprImage image = Image(4, 4);
    EXPECT_EQ(Layer(object, clip, image, 50, 50).color, 0x80FF4040u);
    // The switch alone has no effect, because a new object holds 0xFFFF0000 in m_colorOverride.
    // The value 0x11223344 set next replaces the whole product, alpha included, and stays stored
    // but unused once the switch is off again.
    object.m_useColorOverride = 1;
    EXPECT_EQ(Layer(object, clip, image, 50, 50).color, 0x80FF4040u) << "0xFFFF0000 means no override";
    object.m_colorOverride = 0x11223344;
    EXPECT_EQ(Layer(object, clip, image, 50, 50).color, 0x11223344u);
    object.m_useColorOverride = 0;
    EXPECT_EQ(Layer(object, clip, image, 50, 50).color, 0x80FF4040u);
}

TEST(SpriteLayer, TheJumpLiftsAndTheSquashLowersTheTopEdge) {
    InitTrigTables();
    CRenderObject::SetRandomSource([] { return 3; });
    // A jump moves both edges alike, so the height stays 101: at phase 19 the lift is 0.3 * 101 =
    // 30.3. A squash lowers the top and keeps the bottom at 101: 0.2 * 101 = 20.2 at phase 1 and
    // 0.63 * 101 = 63.63 at phase 10.
    struct Case {
        DWORD flags;
        int phase;
        float top, bottom;
    };
    // An image of 100 rows at y 0: top 0, bottom 101.
    const Case cases[] = {
        {EF_JUMP, 19, -30.3f, 70.7f},  {EF_JUMP, 22, -10.1f, 90.9f},    {EF_JUMP, 24, 0.0f, 101.0f},
        {EF_SQUASH, 1, 20.2f, 101.0f}, {EF_SQUASH, 10, 63.63f, 101.0f}, {EF_SQUASH, 34, 0.0f, 101.0f},
    };
    const CSprImage image = Image(10, 100);
    for (const Case& c : cases) {
        CRenderObject object;
        object.m_effectFlags = c.flags;
        object.m_effectPhase = static_cast<SHORT>(c.phase);
        const LayerResult layer = Layer(object, CActClip{}, image, 100.0f, 0.0f);
        EXPECT_NEAR(layer.quad.top, c.top, 1e-3) << c.flags << " " << c.phase;
        EXPECT_NEAR(layer.quad.bottom, c.bottom, 1e-3) << c.flags << " " << c.phase;
    }
    // The source is shared by the whole class, so later tests would go on drawing from this one.
    CRenderObject::SetRandomSource(nullptr);
}

class SpriteDrawTest : public testsupport::DeviceTest {
protected:
    // The backend is chosen before the renderer starts on it, and old resources are unloaded
    // before deco.spr is requested, so an earlier test's copy cannot answer.
    void SetUp() override {
        InitTrigTables();
        platform::d3d::SetBackend(platform::d3d::Backend::Recording);
        StartWithRenderer(640, 480);
        CResMgr::GetInstance().UnloadAll();
        g_spriteViewDistance = 400.0f;
        actortest::WriteSprite(m_env, "deco", actortest::SimpleAct(1, 1, 4.0f), 20, 20);
        m_spr = CResMgr::GetInstance().GetAs<CSprRes>("deco.spr");
        ASSERT_NE(m_spr, nullptr);
        m_spr->Lock();
        m_image = m_spr->GetSprite(0, 0);
        ASSERT_NE(m_image, nullptr);
    }
    // googletest also runs this after a failed ASSERT in SetUp, hence the null checks. The base
    // class goes last, because the steps before it still use what it set up.
    void TearDown() override {
        CRenderObject::SetRandomSource(nullptr);
        g_spriteViewDistance = 400.0f;
        if (m_spr != nullptr) {
            m_spr->Unlock();
        }
        if (g_renderer != nullptr) {
            g_renderer->ClearLists();
        }
        CResMgr::GetInstance().UnloadAll();
        DeviceTest::TearDown();
    }

    // The quads of one list in the order queued.
    static std::vector<const CScreenQuad*> Quads(CRenderer::List list) {
        // The cast is unchecked and holds only for lists of screen quads. The pointers refer to
        // queued primitives, so read them before the next ClearLists.
        std::vector<const CScreenQuad*> quads;
        for (const CRenderer::Entry& entry : g_renderer->GetLists()[list]) {
            quads.push_back(static_cast<const CScreenQuad*>(entry.prim));
        }
        return quads;
    }
    static float Width(const CScreenQuad* quad) { return quad->quad[1].x - quad->quad[0].x; }

    // One layer at (100, 100), 20 x 20, drawn with the decorations.
    void DrawDecorated(CRenderObject& object) {
        // The same quad, rectangle and flag pass through the drawing steps. Layer effects are
        // queued before the layer, so where they share a list the layer comes after its copies. A
        // rejected layer ends this helper but not the calling test.
        CActClip clip;
        CSpriteQuad quad;
        CLayerRect rect;
        DWORD color = 0;
        float bottomDepth = 0.0f;
        float topDepth = 0.0f;
        ASSERT_TRUE(object.CalcLayerRect(0, 0, 1.0f, clip, 100.0f, 100.0f, C3dVector{0.0f, 0.0f, 100.0f}, 0.0f,
                                         bottomDepth, topDepth, m_image, quad, rect, color, 0, 0, false));
        int flag = RF_LAYER;
        object.DrawLayerEffects(quad, clip, rect, 0.0f, m_spr->m_palette, flag);
        object.DrawSpriteQuad(quad, m_spr->m_palette, flag);
        object.DrawTintFlash(quad, m_spr->m_palette);
        object.DrawFlashCopies(quad, m_spr->m_palette);
    }

    testsupport::ClientEnv m_env;
    CSprRes* m_spr = nullptr;
    const CSprImage* m_image = nullptr; // 20 x 20
};

TEST_F(SpriteDrawTest, TheTintFlashFadesInHoldsAndFadesOut) {
    struct Case {
        int phase;
        int alpha; // -1: no flash copy
    };
    // Alpha climbs by 50 a phase (3 * 50 = 150), is full at phase 7 and falls by 80 a phase from 9
    // on: 175, 95, 15. At 12 it would be 15 - 80 = -65, so no copy is queued.
    const Case cases[] = {{3, 150}, {5, 250}, {7, 255}, {9, 175}, {10, 95}, {11, 15}, {12, -1}};
    for (const Case& c : cases) {
        g_renderer->ClearLists();
        CRenderObject object;
        object.m_effectFlags = EF_TINT_FLASH;
        object.m_effectPhase = static_cast<SHORT>(c.phase);
        DrawDecorated(object);
        const auto copies = Quads(CRenderer::kBlended);
        if (c.alpha < 0) {
            EXPECT_TRUE(copies.empty()) << c.phase;
            continue;
        }
        ASSERT_EQ(copies.size(), 1u) << c.phase;
        EXPECT_EQ(copies[0]->quad[0].diffuse, static_cast<DWORD>(c.alpha) << 24 | 0xFFFFFF) << c.phase;
        EXPECT_EQ(Quads(CRenderer::kCutOutSprites).size(), 1u) << "the layer itself";
    }
}

TEST_F(SpriteDrawTest, TheSpreadFlagWhitensTheLayerEvenWhenItsCopiesAreSkipped) {
    // Without EF_ADDITIVE the copies and the layer share the cut-out list, 4 + 1 = 5 with the
    // layer last. With it the copies are left out and the layer moves to the blended list in the
    // same colour.
    for (DWORD extra : {DWORD{0}, DWORD{EF_ADDITIVE}}) {
        g_renderer->ClearLists();
        CRenderObject object;
        object.m_effectFlags = EF_SPREAD | extra;
        DrawDecorated(object);
        const auto cutOut = Quads(CRenderer::kCutOutSprites);
        const auto additive = Quads(CRenderer::kBlended);
        if (extra == 0) {
            ASSERT_EQ(cutOut.size(), 5u) << "four copies and the layer";
            EXPECT_EQ(cutOut.back()->quad[0].diffuse, 0x96FFFFFFu);
        } else {
            ASSERT_EQ(additive.size(), 1u) << "only the additive layer";
            EXPECT_TRUE(cutOut.empty());
            EXPECT_EQ(additive[0]->quad[0].diffuse, 0x96FFFFFFu);
        }
    }
}

TEST_F(SpriteDrawTest, DecorationOffsetsShrinkAsTheCameraMovesAway) {
    float grown[2] = {};
    const float distances[2] = {400.0f, 800.0f};
    for (int i = 0; i < 2; ++i) {
        g_renderer->ClearLists();
        g_spriteViewDistance = distances[i];
        // A new object starts the counter at 89 again, so both distances are measured at the same
        // angle. The offset scales with 400 / distance: 6.5 pixels at 400 become 3.25 at 800.
        CRenderObject object;
        object.m_effectFlags = EF_PULSE;
        object.m_pulseCounter = 89; // the next draw is at 90 degrees: 6.5 pixels at 400
        DrawDecorated(object);
        const auto copies = Quads(CRenderer::kBlended);
        const auto layers = Quads(CRenderer::kCutOutSprites);
        ASSERT_EQ(copies.size(), 1u);
        ASSERT_EQ(layers.size(), 1u);
        grown[i] = (Width(copies[0]) - Width(layers[0])) / 2.0f;
    }
    EXPECT_NEAR(grown[0], 6.5f, 1e-3);
    EXPECT_NEAR(grown[1], grown[0] / 2.0f, 1e-3);
}

TEST_F(SpriteDrawTest, TheJitterMovesEachEdgeByItsOwnRandomNumber) {
    std::vector<int> numbers{0, 20, 5, 15};
    std::size_t next = 0;
    // A drawn number n moves an edge by n - 10, in the order top, bottom, left, right. The lambda
    // refers to locals of this test, so the source must be cleared before anything else draws;
    // TearDown does that.
    CRenderObject::SetRandomSource([&] { return numbers[next++ % numbers.size()]; });
    CRenderObject object;
    object.m_effectFlags = EF_JITTER;
    DrawDecorated(object);
    const auto layers = Quads(CRenderer::kCutOutSprites);
    ASSERT_EQ(layers.size(), 1u);
    // Top -10, bottom +10, left -5, right +5 around (100, 100)-(121, 121), plus the half pixel.
    EXPECT_FLOAT_EQ(layers[0]->quad[0].y, 90.5f);
    EXPECT_FLOAT_EQ(layers[0]->quad[2].y, 131.5f);
    EXPECT_FLOAT_EQ(layers[0]->quad[0].x, 95.5f);
    EXPECT_FLOAT_EQ(layers[0]->quad[1].x, 126.5f);
}

TEST_F(SpriteDrawTest, TheShadowLiesUnderObjectsThatHaveOneUnlessTheJobOrAScaleSaysNo) {
    actortest::WriteSprite(m_env, "shadow", actortest::SimpleAct(1, 1, 4.0f), 8, 8);
    struct Case {
        int job;
        BYTE hasShadow;
        float shadowScale;
        float scale;
        bool drawn;
    };
    // The first row draws, and each later row changes one value of it, so a missing quad can be
    // traced to that value.
    const Case cases[] = {
        {0, 1, 1.0f, 1.0f, true},  {kFlatJob, 1, 1.0f, 1.0f, false}, {0, 0, 1.0f, 1.0f, false},
        {0, 1, 0.0f, 1.0f, false}, {0, 1, 1.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        g_renderer->ClearLists();
        CRenderObject object;
        object.m_job = c.job;
        object.m_hasShadow = c.hasShadow;
        object.m_shadowScale = c.shadowScale;
        object.m_pos = C3dVector{0.0f, 0.0f, 100.0f};
        object.DrawShadow(g_identityMatrix, c.scale);
        const auto quads = Quads(CRenderer::kCutOutSprites);
        EXPECT_EQ(quads.size(), c.drawn ? 1u : 0u) << c.job << " " << int(c.hasShadow) << " " << c.shadowScale;
        if (c.drawn && !quads.empty()) {
            EXPECT_NEAR((quads[0]->quad[0].x + quads[0]->quad[1].x) / 2.0f, 320.5f, 10.0f) << "below the object";
        }
    }
}

// An empty name means that the job lacks the part. Jobs 6026 and 6046 are tenths of their groups;
// 6045 is one short, so its part 6 is empty. Job 6047 lies past the range and has no head either.
TEST(MercenaryFigure, EachJobHasItsHeadHeadgearAndTheTenthItsExtras) {
    // 인간족\머리통\여\21_여, 악세사리\여\여_가면괴물가면
    EXPECT_EQ(GetMercenaryPartName(6023, 1),
              "\xC0\xCE\xB0\xA3\xC1\xB7\\\xB8\xD3\xB8\xAE\xC5\xEB\\\xBF\xA9\\21_\xBF\xA9");
    EXPECT_EQ(GetMercenaryPartName(6023, 4),
              "\xBE\xC7\xBC\xBC\xBB\xE7\xB8\xAE\\\xBF\xA9\\\xBF\xA9_\xB0\xA1\xB8\xE9\xB1\xAB\xB9\xB0\xB0\xA1\xB8\xE9");
    EXPECT_TRUE(GetMercenaryPartName(6020, 3).empty()) << "archers carry no glow";
    EXPECT_FALSE(GetMercenaryPartName(6030, 3).empty());
    EXPECT_TRUE(GetMercenaryPartName(6045, 6).empty()) << "only the tenth wears extras";
    EXPECT_TRUE(GetMercenaryPartName(6046, 5).empty());
    EXPECT_FALSE(GetMercenaryPartName(6046, 6).empty());
    EXPECT_FALSE(GetMercenaryPartName(6026, 5).empty());
    EXPECT_TRUE(GetMercenaryPartName(6047, 1).empty());
}

TEST_F(SpriteDrawTest, AStandingSwordsmanDrawsEveryPartOnFrameZeroWithHeadgearInFront) {
    // Two motions per action: the second shows nothing, so a layer drawn means motion 0.
    CActWriterFile act = actortest::SimpleAct(16, 2, 4.0f);
    for (auto& action : act.actions) {
        action[1].clips[0].clip.spriteIndex = -1;
    }
    for (int part = 1; part < 8; ++part) {
        const std::string name = GetMercenaryPartName(6046, part);
        if (!name.empty()) {
            actortest::WriteSprite(m_env, name, act, 8, 8);
        }
    }
    actortest::WriteSprite(m_env, "merc_body", act, 8, 8);
    CGameActor actor;
    actor.SetSprite("merc_body.spr");
    actor.SetAction("merc_body.act");
    actor.m_pos = C3dVector{0.0f, 0.0f, 100.0f};
    // Action 3 is a standing one, so frame 1 must be ignored; if it counted, the empty motion
    // would show.
    actor.m_curAction = 3;
    actor.m_curFrame = 1;
    // A shadow quad would join the cut-out list and spoil the count of four.
    actor.m_hasShadow = 0;
    actor.SetJob(6046);
    actor.Render(g_identityMatrix);
    EXPECT_EQ(Quads(CRenderer::kCutOutSprites).size(), 4u) << "body, head, sword and its glow";
    const auto headgear = Quads(CRenderer::kTranslucent);
    ASSERT_EQ(headgear.size(), 3u) << "the headgear and parts 6 and 7";
    // rhw is the reciprocal of w and grows towards the viewer. Cut-out entry 1 is the head,
    // because the body is queued first.
    EXPECT_GT(headgear[0]->quad[0].rhw, Quads(CRenderer::kCutOutSprites)[1]->quad[0].rhw) << "in front of the head";
    g_renderer->ClearLists();
    actor.m_curAction = 8; // walking: the frame counts
    actor.DrawMercenary(g_identityMatrix, 6046);
    EXPECT_TRUE(Quads(CRenderer::kCutOutSprites).empty());
}

TEST_F(SpriteDrawTest, TheWorldsFrameDrawsEveryVisibleObjectsLayersAndSkipsClipsWithoutAnImage) {
    CActWriterFile act = actortest::SimpleAct(8, 1, 4.0f);
    CActWriterClip missing;
    missing.clip.spriteIndex = 7; // the sprite has one image
    act.actions[0][0].clips.push_back(missing);
    actortest::WriteSprite(m_env, "npc", act, 16, 16);
    actortest::InGameMode([&](CGameMode& mode) {
        ASSERT_NE(mode.GetWorld(), nullptr);
        mode.GetView()->OnProcess();
        auto* shown = new CGameActor;
        shown->SetSprite("npc.spr");
        shown->SetAction("npc.act");
        shown->m_pos = mode.GetView()->at;
        auto* hidden = new CGameActor;
        hidden->SetSprite("npc.spr");
        hidden->SetAction("npc.act");
        hidden->m_isVisible = 0;
        mode.GetWorld()->objects.push_back(shown);
        mode.GetWorld()->objects.push_back(hidden);
        g_renderer->ClearLists();
        mode.GetView()->Render();
        const auto layers = Quads(CRenderer::kCutOutSprites);
        // One quad proves three things: the good clip was drawn, the clip with sprite index 7 was
        // skipped, and the hidden actor added nothing.
        ASSERT_EQ(layers.size(), 1u);
        EXPECT_NE(layers[0]->texture, nullptr);
        // The look-at point is drawn at the screen's centre.
        EXPECT_NEAR((layers[0]->quad[0].x + layers[0]->quad[1].x) / 2.0f, 320.5f, 20.0f);
        EXPECT_EQ(shown->m_wasRendered, 1);
        g_renderer->ClearLists();
    });
}

} // namespace
