// Render mode 1: a window's quads rendered into its texture through the 3D device, the
// quad operations of the window base, and the render-target window that shows a posed
// character (held against tests/fixtures/ui/render_target_figure.png).
#include <gtest/gtest.h>

#include <string>

#include "character_fixture.h"
#include "device_stats.h"
#include "effects/particles/effect.h"
#include "effects/particles/effect_mgr.h"
#include "graphics/3d_device.h"
#include "graphics/render_prim.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "platform/d3d/d3d_layer.h"
#include "support/golden_image.h"
#include "support/window_families.h"
#include "ui/framework/character_render.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_render_target_wnd.h"
#include "ui/framework/ui_scroll_wnd.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"

namespace {

using charactertest::CharacterTest;
using charactertest::Clip;
using charactertest::Layer;
using charactertest::Motion;
using charactertest::NoClip;
using testsupport::GoldenOptions;

// Channel differences the software rasteriser may show between machines.
constexpr GoldenOptions kTolerance{3, 20, false};

// The top-left width x height of a picture.
testsupport::Picture Crop(const testsupport::Picture& picture, int width, int height) {
    // Rows are appended from the top down, so pixel (x, y) lands at index y * width + x, the
    // layout a picture of this width needs.
    testsupport::Picture part;
    part.width = width;
    part.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            part.pixels.push_back(picture.At(x, y));
        }
    }
    return part;
}

// Adds a 640 x 480 window manager with the game's window families to the character fixture. Both
// the manager and the class registry are global, so they are emptied before and after each test.
class RenderTargetTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        g_windowMgr.Reset();
        g_windowMgr.SetScreenSize(640, 480);
        ClearWindowClasses();
        RegisterGameWindowFamilies();
    }
    void TearDown() override {
        // Windows go before the effect manager: a render-target window has an effect registered
        // there and stops it when it is deleted. The base class comes last.
        g_windowMgr.Reset();
        ClearWindowClasses();
        CEffectMgr::DestroyInstance();
        CharacterTest::TearDown();
    }

    static DWORD Pixel(const CTexture* texture, int x, int y) { return RawPixel(texture->GetSurface(), x, y); }
    static std::uint64_t DrawCalls() { return platform::d3d::GetDeviceStats(g_3dDevice.GetDevice()).drawCalls; }

    // The window's figure: the pose of the render-target window, drawn large.
    void PoseFigure() {
        m_figureJob = 4073;
        m_figureHead = 1;
        // The three gear ids appear in three places that must agree: here, as keys of the
        // accessory table that gives their sprite names, and in the script's priorities. The
        // priorities 1, 3 and 2 rank them 1267, 873, 495.
        m_figureGear[0] = 1267;
        m_figureGear[1] = 495;
        m_figureGear[2] = 873;
        m_figureRobe = 17;
        m_tables.accessory[1267] = "_gear_low";
        m_tables.accessory[495] = "_gear_top";
        m_tables.accessory[873] = "_gear_mid";
        m_body = Layer{{{40, 60}}, charactertest::kRed, {Motion({Clip(0, -20, -60, 40, 60)}, 0, -50)}, {}};
        m_headLayer =
            Layer{{{24, 24}}, charactertest::kGreen, {Motion({NoClip(), Clip(0, -12, -24, 24, 24)}, 0, 0)}, {}};
        m_gear[0] = Layer{{{20, 8}}, charactertest::kBlue, {Motion({Clip(0, -10, -8, 20, 8)}, 0, 0)}, {}};
        m_gear[1] = Layer{{{16, 12}}, charactertest::kYellow, {Motion({Clip(0, -8, -34, 16, 12)}, 0, 0)}, {}};
        m_gear[2] = Layer{{{28, 6}}, charactertest::kWhite, {Motion({Clip(0, -14, -16, 28, 6)}, 0, 0)}, {}};
        m_robeLayer = Layer{{{56, 40}}, charactertest::kCyan, {Motion({Clip(0, -28, -50, 56, 40)}, 0, 0)}, {}};
        // Everything set above has to be in place before Write() and UseScript().
        Write();
        UseScript("priorities = {[1267] = 1, [495] = 3, [873] = 2}\nrobeOnTop = false");
    }
};

TEST_F(RenderTargetTest, AnEmptyWindowRendersATransparentTextureOnceAndKeepsItsTarget) {
    UIWindow window(1);
    window.Create(32, 16);
    // The count is taken after Create, so it isolates what UpdateSurface itself causes.
    const std::uint64_t before = DrawCalls();
    EXPECT_FALSE(window.UpdateSurface(0)) << "a window without a parent reports nothing";
    CTexture* texture = window.GetRenderTexture();
    ASSERT_NE(texture, nullptr);
    IDirectDrawSurface7* target = window.GetRenderTarget();
    ASSERT_NE(target, nullptr);
    for (int y : {0, 8, 15}) {
        for (int x : {0, 16, 31}) {
            EXPECT_EQ(Pixel(texture, x, y), 0u) << x << "," << y;
        }
    }
    EXPECT_EQ(DrawCalls(), before) << "no quads, nothing drawn";

    // Unchanged: the texture stays and the device is not asked again.
    window.SetColorBackground(32, 16, 0xFFFF0000);
    // Setting a background replaces the quad list but does not mark the window. Pixel (5, 5)
    // therefore stays 0 here and turns red only after Invalidate() below.
    window.UpdateSurface(0);
    EXPECT_EQ(Pixel(texture, 5, 5), 0u);
    EXPECT_EQ(DrawCalls(), before);

    // Marked: the same target and texture take the new picture.
    window.Invalidate();
    window.UpdateSurface(0);
    EXPECT_EQ(window.GetRenderTarget(), target);
    EXPECT_EQ(window.GetRenderTexture(), texture);
    EXPECT_EQ(Pixel(texture, 5, 5), 0xFFFF0000u);

    // Another size needs another target.
    window.Resize(40, 16);
    window.UpdateSurface(0);
    EXPECT_NE(window.GetRenderTarget(), nullptr);
}

TEST_F(RenderTargetTest, QuadsShowTheirPartOfThePicture) {
    // A 20 x 10 picture in a texture of its own size rounded up.
    auto* texture = new CTexture(20, 10, 4);
    ASSERT_EQ(texture->GetImageWidth(), 20);
    // The same offset is used for u and v in the table, so the expected v values count on both
    // texel offsets being equal.
    const float du = g_TexelOffset.u;
    // Texture coordinates are fractions of the texture's full size, which can exceed the 20 x 10
    // picture, so the divisor is GetWidth() and not GetImageWidth().
    const float tw = static_cast<float>(texture->GetWidth());
    const float th = static_cast<float>(texture->GetHeight());
    // The quad starts at (5, 3), and a width or height of 0 means the picture's own. "cut" asks
    // for 8 x 4, so it ends at (13, 7) and shows 8 x 4 picture pixels. "wider" asks for 30, so it
    // ends at 5 + 30 = 35, but u stops at the picture's 20. With whole set, 40 x 40 shows all of
    // the picture however large the quad is.
    const struct {
        const char* name;
        int width, height;
        bool whole;
        float right, bottom, u1, v1;
    } cases[] = {
        {"own size", 0, 0, false, 25, 13, (20 + du) / tw, (10 + du) / th},
        {"cut", 8, 4, false, 13, 7, (8 + du) / tw, (4 + du) / th},
        {"wider than the picture", 30, 0, false, 35, 13, (20 + du) / tw, (10 + du) / th},
        {"stretched", 40, 40, true, 45, 43, (20 + du) / tw, (10 + du) / th},
    };
    for (const auto& c : cases) {
        UIWindow window(1);
        window.AddTextureQuad(5, 3, texture, 0xFFFFFFFF, c.width, c.height, c.whole);
        ASSERT_EQ(window.GetQuadList().size(), 1u) << c.name;
        // Vertex 0 is the top-left corner and vertex 3 the bottom-right one, so these two describe
        // the whole rectangle.
        const CScreenVertex* v = window.GetQuadList().front()->vertices;
        EXPECT_FLOAT_EQ(v[3].x, c.right) << c.name;
        EXPECT_FLOAT_EQ(v[3].y, c.bottom) << c.name;
        EXPECT_FLOAT_EQ(v[0].u, du / tw) << c.name;
        EXPECT_FLOAT_EQ(v[3].u, c.u1) << c.name;
        EXPECT_FLOAT_EQ(v[3].v, c.v1) << c.name;
    }
    UIWindow window(1);
    window.AddTextureQuad(0, 0, nullptr, 0, 0, 0, false);
    window.AddTextureQuad(0, 0, nullptr, 0, 10, 10, true);
    EXPECT_TRUE(window.GetQuadList().empty()) << "no texture, no quad";
    window.AddTextureQuad(0, 0, texture, 0xFFFFFFFF, 0, 0, false);
    window.SetColorBackground(10, 10, 0xFF00FF00);
    ASSERT_EQ(window.GetQuadList().size(), 1u) << "the background replaces the list";
    // A background quad has no texture; its colour comes from the vertices alone.
    EXPECT_EQ(window.GetQuadList().front()->texture, nullptr);
    EXPECT_EQ(window.GetQuadList().front()->vertices[0].diffuse, 0xFF00FF00u);
    delete texture;
}

TEST_F(RenderTargetTest, ARefusedTargetLeavesTheDeviceOnTheOneItHad) {
    // A plain off-screen surface cannot be a render target.
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = 16;
    desc.dwHeight = 16;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    IDirectDrawSurface7* plain = nullptr;
    ASSERT_EQ(g_3dDevice.GetDirectDraw()->CreateSurface(&desc, &plain, nullptr), DD_OK);
    // GetRenderTarget adds a reference to the surface it returns, so both before and after are
    // released at the end.
    IDirectDrawSurface7* before = nullptr;
    ASSERT_EQ(g_3dDevice.GetDevice()->GetRenderTarget(&before), D3D_OK);
    CTexture* texture = nullptr;
    IDirectDrawSurface7* target = plain;
    EXPECT_FALSE(RenderQuadsToTexture(16, 16, {}, &texture, &target));
    IDirectDrawSurface7* after = nullptr;
    ASSERT_EQ(g_3dDevice.GetDevice()->GetRenderTarget(&after), D3D_OK);
    EXPECT_EQ(after, before);
    after->Release();
    before->Release();
    // Released through target, because its address was handed to RenderQuadsToTexture, which can
    // change the pointer.
    target->Release();
    delete texture;
}

TEST_F(RenderTargetTest, TheWindowMadeByItsIdShowsThePosedCharacter) {
    // The pose comes before the window, so the figure finds its sprites, tables and script when it
    // is composed.
    PoseFigure();
    UIWindow* made = g_windowMgr.MakeWindow(WID_RENDERTARGETWND);
    auto* window = dynamic_cast<UIRenderTargetWnd*>(made);
    ASSERT_NE(window, nullptr) << "the factory makes the render-target window";
    EXPECT_EQ(window->GetRenderMode(), 1);
    EXPECT_EQ(window->GetWidth(), 160);
    CCharacterRender* figure = window->GetCharacterRender();
    ASSERT_NE(figure, nullptr);
    // Job 4073 and robe 17 are the values PoseFigure set, which ties the figure in the window to
    // the written sprites.
    EXPECT_EQ(figure->m_job, 4073);
    EXPECT_EQ(figure->m_action, 4);
    EXPECT_EQ(figure->m_robe, 17);

    // Two frames: the robe behind the body shows from the second composition on.
    for (int frame = 0; frame < 2; ++frame) {
        g_windowMgr.OnProcess();
        g_windowMgr.RenderWindows();
        ASSERT_TRUE(g_renderer->DrawFrame());
    }
    ASSERT_NE(window->GetRenderTexture(), nullptr);
    testsupport::Picture texture;
    ASSERT_TRUE(testsupport::ReadSurface(window->GetRenderTexture()->GetSurface(), &texture));
    // The surface may be larger than the 160 x 120 window, so only the window's part is compared
    // with the stored picture.
    EXPECT_TRUE(testsupport::MatchesGolden(Crop(texture, 160, 120), TESSARAN_FIXTURE_DIR "/ui/render_target_figure.png",
                                           kTolerance));
    // The manager put the texture on the screen at the window's place.
    testsupport::Picture screen;
    ASSERT_TRUE(testsupport::ReadSurface(g_3dDevice.GetRenderTarget(), &screen));
    int same = 0;
    // Every seventh pixel is sampled: 18 rows (0 to 119) by 23 columns (0 to 154), 414 points in
    // all. The limit below works out to 351, so at least 352 points must be identical, which
    // leaves room for some pixels to differ on the screen.
    for (int y = 0; y < 120; y += 7) {
        for (int x = 0; x < 160; x += 7) {
            same += screen.At(window->GetX() + x, window->GetY() + y) == texture.At(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(same, 17 * 23 * 9 / 10);
}

TEST_F(RenderTargetTest, EffectQuadsShowInTheNextDrawOnlyAndNeverOutliveTheWindow) {
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    auto* window = dynamic_cast<UIRenderTargetWnd*>(g_windowMgr.MakeWindow(WID_RENDERTARGETWND));
    ASSERT_NE(window, nullptr);
    // The window starts its effect itself; nothing in the test adds one.
    ASSERT_EQ(window->GetEffects().size(), 1u);
    CEffect* effect = window->GetEffects().front();
    EXPECT_EQ(effect->m_type, UIRenderTargetWnd::kEffectId);
    EXPECT_EQ(CEffectMgr::GetInstance()->FindEffect(0, UIRenderTargetWnd::kEffectId), effect) << "without an owner";

    CRenderPrim* stale = g_renderer->AllocScreenQuad();
    // OnEffectQuad is static and gets no window, so it has to find the living render-target window
    // by itself. The quad waits in that window's pending list until the next draw.
    UIRenderTargetWnd::OnEffectQuad(stale);
    g_windowMgr.OnProcess(); // a new frame: what an earlier frame left is dropped
    EXPECT_TRUE(window->GetPendingQuads().empty());
    CRenderPrim* fresh = g_renderer->AllocScreenQuad();
    UIRenderTargetWnd::OnEffectQuad(fresh);
    ASSERT_EQ(window->GetPendingQuads().size(), 1u);
    // OnDraw moves the pending quads to the end of the window's quad list and empties the pending
    // list, so a quad is handed over once.
    window->OnDraw();
    EXPECT_TRUE(window->GetPendingQuads().empty());
    ASSERT_FALSE(window->GetQuadList().empty());
    EXPECT_EQ(window->GetQuadList().back(), fresh) << "effect quads come after the background and the figure";
    EXPECT_EQ(window->GetQuadList().front()->vertices[0].diffuse, 0xFF000000u) << "opaque black first";
    // Nothing is pending any more, so the second draw has no effect quad to append and the list
    // shrinks to a single quad.
    window->OnDraw();
    EXPECT_EQ(window->GetQuadList().size(), 1u) << "each draw starts the list again";

    g_windowMgr.DeleteWindow(WID_RENDERTARGETWND);
    // The window is looked up only after ProcessInput has run; DeleteWindow alone is not taken as
    // proof that it is gone.
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(WID_RENDERTARGETWND), nullptr);
    EXPECT_EQ(CEffectMgr::GetInstance()->FindEffect(0, UIRenderTargetWnd::kEffectId), nullptr) << "its effect stops";
    EXPECT_EQ(CEffectMgr::GetInstance()->GetQueuedCount(), 1u);
    // The callback can still be called after the window was deleted, so it must cope with finding
    // none.
    UIRenderTargetWnd::OnEffectQuad(g_renderer->AllocScreenQuad()); // dropped, no window
}

TEST_F(RenderTargetTest, AScrolledWindowRendersItsContentIntoATextureNoLargerThanTheDeviceAllows) {
    // The device is stopped and started again around the override, because the size limits have to
    // be in place when the device reads its capabilities.
    StopDevice();
    platform::d3d::SetCapsOverride([](D3DDEVICEDESC7& desc) {
        desc.dwMaxTextureWidth = 256;
        desc.dwMaxTextureHeight = 256;
    });
    StartWithRenderer(640, 480);
    ASSERT_EQ(g_3dDevice.GetMaxTextureWidth(), 256u);

    UIScrollWnd window(100, 80, 1);
    window.Move(30, 40);
    auto* tall = new UIWindow();
    // 200 rows do not fit into 80, so the vertical bar takes 13 columns and leaves a view 87 wide.
    // The child's 60 columns fit into that, so the content counts as 87 x 200. The texture adds 13
    // in both directions, although only the vertical bar is needed, and 100 x 213 stays below the
    // limit of 256.
    tall->Create(60, 200);
    window.AddScrolledChild(tall);
    EXPECT_TRUE(window.UpdateSurface(0));
    CTexture* texture = window.GetRenderTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetImageWidth(), 87 + 13) << "the whole content and the bar";
    EXPECT_EQ(texture->GetImageHeight(), 200 + 13);

    // The window shows the part of the texture the scroll position starts at.
    EXPECT_EQ(window.SendMsg(nullptr, UIM_VSCROLL, 30, 0, 0, 0), 30);
    const CRenderPrim* quad = window.MakeRenderQuad();
    ASSERT_NE(quad, nullptr);
    const float th = static_cast<float>(texture->GetHeight());
    // This 30 is the window's x from Move(30, 40), not the scroll position. On the screen the quad
    // stays at the window's place and size; scrolling moves only the v coordinates, here from row
    // 30 to row 30 + 80 = 110.
    EXPECT_FLOAT_EQ(quad->vertices[0].x, 30.0f);
    EXPECT_FLOAT_EQ(quad->vertices[3].y, 40.0f + 80.0f);
    EXPECT_FLOAT_EQ(quad->vertices[0].v, (30.0f + g_TexelOffset.v) / th);
    EXPECT_FLOAT_EQ(quad->vertices[3].v, (110.0f + g_TexelOffset.v) / th);
    window.UpdateSurface(0);
    // The child was placed at 0 and is moved to 0 - 30 by the update, so its position is relative
    // to the visible part and not to the content.
    EXPECT_EQ(tall->GetY(), -30) << "placed as shown for the hit test";

    // Content wider than the device allows: the texture stops at its limit.
    auto* wide = new UIWindow();
    wide->Create(400, 10);
    // Its place counts towards the content: the bottom edge is 205 + 10 = 215, and with the bar
    // 228 rows still fit. The width would be 400 + 13 = 413, so only that side is cut to 256.
    wide->Move(0, 205);
    window.AddScrolledChild(wide);
    window.Invalidate();
    EXPECT_TRUE(window.UpdateSurface(0));
    ASSERT_NE(window.GetRenderTexture(), nullptr);
    EXPECT_EQ(window.GetRenderTexture()->GetImageWidth(), 256);
    EXPECT_EQ(window.GetRenderTexture()->GetImageHeight(), 215 + 13);
}

} // namespace
