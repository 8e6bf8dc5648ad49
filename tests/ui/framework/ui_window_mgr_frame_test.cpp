// The window manager's per-frame side: the processing pass, invalidation, drawing the
// windows, the centre image and the login screen's background.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/mouse.h"
#include "graphics/dc_bitmap.h"
#include "graphics/formats/bitmap_res.h"
#include "graphics/surface.h"
#include "graphics/tex_mgr.h"
#include "support/ui_harness.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/windows/hud/cooltimer_mgr.h"
#include "ui/windows/hud/ui_short_cut_wnd.h"
#include "ui/windows/items/ui_item_wnd.h"
#include "window_mgr_fixture.h"

namespace {

using windowtest::WindowMgrTest;

// A window that counts its processing passes and draws, and may follow game values.
class CountingWindow : public UIWindow {
public:
    // Counts calls only, so a test can tell from the number how often the manager reached this
    // window.
    void OnProcess() override { ++processed; }
    void OnDraw() override {
        ++draws;
        ClearDC(0x00102030);
    }
    // RefreshDynamicWindows invalidates windows that answer true here. With the default false, a
    // window is redrawn only after something else invalidates it.
    bool NeedsFrameRefresh() override { return dynamic; }
    void OnPostRender() override { ++postRenders; }
    int processed = 0;
    int draws = 0;
    int postRenders = 0;
    bool dynamic = false;
};

// Adds one helper to the shared fixture. No test here deletes the windows it adds, because from
// AddWindow on their lifetime is the manager's business.
class FrameTest : public WindowMgrTest {
protected:
    CountingWindow* Window(bool dynamic = false) {
        auto* window = new CountingWindow();
        window->Create(40, 30);
        window->dynamic = dynamic;
        g_windowMgr.AddWindow(window);
        return window;
    }
};

// Runs two plain passes, then a third with one window queued for deletion, and reads the counters
// after each stage.
TEST_F(FrameTest, EveryWindowRunsOncePerPassEvenWhenOneClosesAnother) {
    CountingWindow* a = Window();
    CountingWindow* b = Window();
    g_windowMgr.OnProcess();
    g_windowMgr.OnProcess();
    EXPECT_EQ(a->processed, 2);
    EXPECT_EQ(b->processed, 2);
    // DestroyWindowLater only queues the window. The deletion waits for ProcessInput, which this
    // test never calls, so reading b after the next pass is still valid.
    g_windowMgr.DestroyWindowLater(b);
    g_windowMgr.OnProcess();
    EXPECT_EQ(b->processed, 3) << "a queued window is still processed until the input pass";
    EXPECT_TRUE(g_windowMgr.IsInZList(b)) << "the processing pass deletes nothing";
}

// A window that opens another and runs a pass of its own the first time it is processed.
class OpeningWindow : public CountingWindow {
public:
    // Counts itself first, then starts a pass from inside a pass. The nested pass comes straight
    // back into this method, so `opened` must be set before that call; otherwise each level would
    // open another window and recurse without end.
    void OnProcess() override {
        CountingWindow::OnProcess();
        if (opened == nullptr) {
            opened = new CountingWindow();
            opened->Create(10, 10);
            g_windowMgr.AddWindow(opened);
            g_windowMgr.OnProcess();
        }
    }
    CountingWindow* opened = nullptr;
};

// The outer pass holds opener and other. The nested pass, started by opener, also sees the new
// window, so it runs all three. That gives opener 2, other 2 and the new window 1. The next pass
// adds one to each: 3, 3 and 2.
TEST_F(FrameTest, APassRunsTheWindowsListedWhenItStartedAndANestedPassKeepsItsOwnList) {
    auto* opener = new OpeningWindow();
    opener->Create(40, 30);
    g_windowMgr.AddWindow(opener);
    CountingWindow* other = Window();
    g_windowMgr.OnProcess();
    ASSERT_NE(opener->opened, nullptr);
    EXPECT_EQ(opener->processed, 2) << "the outer pass and the nested one";
    EXPECT_EQ(other->processed, 2);
    EXPECT_EQ(opener->opened->processed, 1) << "opened during the outer pass: only the nested pass ran it";
    g_windowMgr.OnProcess();
    EXPECT_EQ(opener->processed, 3);
    EXPECT_EQ(other->processed, 3);
    EXPECT_EQ(opener->opened->processed, 2);
}

// A window whose slot draws a cool-time gauge while the window draws.
class GaugeWindow : public UIWindow {
public:
    // The gauge does not go into the window's own surface. It becomes a separate primitive placed
    // with the window's screen position, which is why its place in the drawing order needs a test
    // at all.
    void OnDraw() override {
        ClearDC(0x00304050);
        CCooltimerMgr::GetInstance()->DrawGauge(0, 0, 12, 12, 0xAA000000, &gauge, 0, GetX(), GetY());
    }
    CCooltimeGauge gauge{3, 20, 2, 8000, 0, 0, 0};
};

// The windows sit at two distinct positions, (10, 10) and (300, 200), so that their surfaces can
// be recognised by vertex coordinates in the render list. The gauge is recognised by having no
// texture.
TEST_F(FrameTest, EachWindowsCooltimeGaugesLieOverItAndUnderTheWindowsAbove) {
    // The cool-time manager is a single shared instance. The test creates one only if none exists
    // and later destroys only what it created, so an instance made elsewhere survives.
    const bool own = CCooltimerMgr::GetInstance() == nullptr;
    if (own) {
        ASSERT_TRUE(CCooltimerMgr::CreateInstance());
    }
    auto* lower = new GaugeWindow();
    lower->Create(40, 30);
    lower->Move(10, 10);
    g_windowMgr.AddWindow(lower);
    CountingWindow* upper = Window();
    upper->Move(300, 200);
    // Starts from empty lists, so that the indices compared below come from this one rendering.
    g_renderer->ClearLists();
    g_windowMgr.RenderWindows();
    // The gauges gathered while a window draws are passed on during RenderWindows, and none may be
    // left waiting afterwards.
    EXPECT_EQ(CCooltimerMgr::GetInstance()->WindowPrimitiveCount(), 0u);

    // The screen list in drawing order: the lower window, its gauge, then the upper window.
    const std::vector<CRenderer::Entry>& drawn = g_renderer->GetLists()[CRenderer::ListForFlags(0x201)];
    // Finds the index of the first textured primitive whose first vertex lies exactly at (x, y),
    // or -1 if there is none. Exact float comparison works because the windows stand at small
    // whole coordinates.
    auto firstAt = [&](float x, float y) {
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const CRenderPrim* prim = drawn[i].prim;
            if (prim->texture != nullptr && prim->vertices != nullptr && prim->vertices[0].x == x &&
                prim->vertices[0].y == y) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    // Stays -1 if no untextured primitive turns up. The comparison with lowerSurface, which is at
    // least 0, then fails, so a missing gauge is noticed as well as a second one.
    int gauge = -1;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i].prim->texture == nullptr) {
            EXPECT_EQ(gauge, -1) << "one gauge";
            gauge = static_cast<int>(i);
        }
    }
    const int lowerSurface = firstAt(10.0f, 10.0f);
    const int upperSurface = firstAt(300.0f, 200.0f);
    ASSERT_GE(lowerSurface, 0);
    ASSERT_GE(upperSurface, 0);
    EXPECT_GT(gauge, lowerSurface);
    EXPECT_LT(gauge, upperSurface);
    g_renderer->ClearLists();
    if (own) {
        CCooltimerMgr::DestroyInstance();
    }
}

// A speech balloon's dark backdrop covers the balloon only, not the screen from its corner
// to twice its position.
TEST_F(FrameTest, ABalloonsBackdropIsFilledOverTheBalloonAlone) {
    // The size given to Create is a placeholder: SetText lays the balloon out, so the width and
    // height have to be read after it.
    auto* balloon = new UITransBalloonText();
    balloon->Create(8, 8);
    balloon->SetText("Wren : Anyone seen a Burrower's fur?", 35);
    balloon->Move(300, 200);
    g_windowMgr.AddWindow(balloon);
    const int width = balloon->GetWidth();
    const int height = balloon->GetHeight();
    // Makes sure the balloon has grown well past its initial 8 pixels; on a tiny balloon the edge
    // checks below would prove little.
    ASSERT_GT(width, 12);
    g_renderer->ClearLists();
    g_windowMgr.RenderWindows();

    int backdrops = 0;
    for (const CRenderer::Entry& entry : g_renderer->GetLists()[CRenderer::ListForFlags(0x201)]) {
        const CRenderPrim* prim = entry.prim;
        // The backdrop is told from the other primitives by the blank texture together with its
        // colour, black with alpha 0x66 (102 of 255, or 40 percent).
        if (prim->texture != &g_BlankTexture || prim->vertices == nullptr || prim->vertices[0].diffuse != 0x66000000) {
            continue;
        }
        ++backdrops;
        // Starts with an inverted box and widens it over all vertices, so the result does not
        // depend on the order in which the corners are stored.
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        for (int i = 0; i < prim->vertexCount; ++i) {
            left = std::min(left, prim->vertices[i].x);
            top = std::min(top, prim->vertices[i].y);
            right = std::max(right, prim->vertices[i].x);
            bottom = std::max(bottom, prim->vertices[i].y);
        }
        EXPECT_FLOAT_EQ(left, 300.0f);
        EXPECT_FLOAT_EQ(top, 200.0f);
        EXPECT_FLOAT_EQ(right, 300.0f + static_cast<float>(width));
        EXPECT_FLOAT_EQ(bottom, 200.0f + static_cast<float>(height));
    }
    // Without this count the test would pass even if no primitive matched and the edge checks
    // never ran.
    EXPECT_EQ(backdrops, 1);
    g_renderer->ClearLists();
}

// The first rendering cleans both windows and EndFrame lifts the guard. Then one refresh marks the
// dynamic window, one rendering cleans it, and a further refresh has to wait for the next
// EndFrame. Only one rendering follows the stored count, hence draws + 1.
TEST_F(FrameTest, DynamicWindowsRefreshAtMostOncePerFrame) {
    CountingWindow* dynamic = Window(true);
    CountingWindow* still = Window(false);
    g_windowMgr.RenderWindows();
    g_windowMgr.EndFrame();
    const int draws = dynamic->draws;
    g_windowMgr.RefreshDynamicWindows();
    EXPECT_TRUE(dynamic->IsInvalidated());
    EXPECT_FALSE(still->IsInvalidated());
    g_windowMgr.RenderWindows();
    g_windowMgr.RefreshDynamicWindows(); // a second change in the same frame
    EXPECT_FALSE(dynamic->IsInvalidated()) << "the guard holds until the frame ends";
    g_windowMgr.EndFrame();
    g_windowMgr.RefreshDynamicWindows();
    EXPECT_TRUE(dynamic->IsInvalidated());
    EXPECT_EQ(dynamic->draws, draws + 1);
}

// Renders five windows, the third of them hidden, for two frames without any change in between,
// then invalidates one and finally all.
TEST_F(FrameTest, AnIdleFrameRedrawsAndChangesNoSurface) {
    std::vector<CountingWindow*> windows;
    for (int i = 0; i < 5; ++i) {
        windows.push_back(Window());
    }
    windows[2]->SetShow(0);
    g_windowMgr.RenderWindows();
    g_windowMgr.EndFrame();
    EXPECT_EQ(windows[2]->draws, 0) << "hidden windows are skipped entirely";
    EXPECT_EQ(windows[2]->postRenders, 0);
    for (CountingWindow* window : windows) {
        if (window->GetShow() != 0) {
            EXPECT_FALSE(window->GetSurface()->IsChanged()) << "the first frame put every surface on screen";
        }
    }
    g_windowMgr.RenderWindows();
    g_windowMgr.EndFrame();
    for (CountingWindow* window : windows) {
        // At most one rather than exactly one, because the loop includes the hidden window, whose
        // count stays 0.
        EXPECT_LE(window->draws, 1) << "clean windows are not drawn again";
        if (window->GetShow() != 0) {
            EXPECT_FALSE(window->GetSurface()->IsChanged()) << "and their surfaces are not uploaded again";
        }
    }
    // OnPostRender runs in every frame for a shown window, even when its clean surface spares it
    // OnDraw: two frames, two calls, one draw.
    EXPECT_EQ(windows[0]->postRenders, 2);

    // One invalidated window redraws alone.
    g_windowMgr.QueueInvalidate(windows[3]);
    // Queued requests take effect at the flush, which marks the windows and empties the queue. The
    // drawing itself waits for RenderWindows.
    g_windowMgr.FlushInvalidates();
    EXPECT_TRUE(g_windowMgr.GetInvalidateRequests().empty());
    g_windowMgr.RenderWindows();
    EXPECT_EQ(windows[3]->draws, 2);
    EXPECT_EQ(windows[0]->draws, 1);
    // Marks windows without drawing them, so the flag can still be seen here.
    g_windowMgr.InvalidateAll();
    EXPECT_TRUE(windows[0]->IsInvalidated());
}

TEST_F(FrameTest, QueuedScreenQuadsAreHandedOverOnce) {
    CountingWindow* window = Window();
    // The quad comes from the renderer's own allocator. RenderWindows must take it out of the
    // window's queue, or the next frame would submit it a second time.
    window->GetQueuedQuads().push_back(m_renderer.AllocScreenQuad());
    g_windowMgr.RenderWindows();
    EXPECT_TRUE(window->GetQueuedQuads().empty());
}

TEST_F(FrameTest, TheItemWindowsHearOfInventoryChanges) {
    auto* items = dynamic_cast<UIItemWnd*>(g_windowMgr.MakeWindow(WID_ITEMWND));
    // The slot refers to item 501 before the inventory holds one. The bar looks it up when it is
    // made and therefore shows id 0 at first.
    g_gameState.m_shortCutSlots[0] = SShortCutSlot{0, 501, 0};
    auto* bar = dynamic_cast<UIShortCutWnd*>(g_windowMgr.MakeWindow(WID_SHORTCUTWND));
    ASSERT_NE(items, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetSlots()[0].id, 0u) << "no such item yet";
    SItemRecord potion;
    potion.index = 2;
    potion.SetItemId(501);
    potion.count = 1;
    potion.identified = 1;
    // Adding the item changes the game state alone. The windows keep their old lists until
    // NotifyItemsChanged tells them to rebuild.
    g_gameState.AddInventoryItem(potion, false);
    EXPECT_TRUE(items->GetItemList().empty());
    g_windowMgr.NotifyItemsChanged();
    ASSERT_EQ(items->GetItemList().size(), 1u) << "the inventory rebuilt its list";
    EXPECT_EQ(items->GetItemList()[0].index, 2);
    EXPECT_EQ(bar->GetSlots()[0].id, 501u) << "the short-cut bar rebuilt its slots";
}

TEST_F(FrameTest, TheCentreImageKeepsItsFirstSurfaceAndNeverOverrunsIt) {
    CBitmapRes small;
    small.Create(64, 48);
    g_windowMgr.SetCenterImage(&small);
    CSurface* surface = g_windowMgr.GetCenterImage();
    ASSERT_NE(surface, nullptr);
    // Read from the surface instead of assuming the image's 64, since only its staying the same
    // matters. The 800 x 600 image that follows must be cut to this size, not given a larger
    // surface.
    const int width = surface->GetWidth();
    CBitmapRes large;
    large.Create(800, 600);
    g_windowMgr.SetCenterImage(&large); // copied as far as it fits
    EXPECT_EQ(g_windowMgr.GetCenterImage(), surface);
    EXPECT_EQ(surface->GetWidth(), width);
    g_windowMgr.EndFrame();
    g_windowMgr.SetCenterImage(nullptr);
    EXPECT_EQ(g_windowMgr.GetCenterImage(), nullptr);
}

TEST_F(FrameTest, TheLoginBackgroundDragsItsRibbonsAndKeepsTheTapeOnScreen) {
    // 640 x 480: q = 160, t = 160; the ribbons' grab area starts at 0.1 q + x and 0.3 t + y.
    const POINT start{g_windowMgr.GetDecorationX(), g_windowMgr.GetDecorationY()};
    // Plays one frame: position first, then an optional button message (0 means the mouse only
    // moves), then Update to take both in, and last the drawing, which also carries out the
    // dragging.
    auto frame = [](int x, int y, UINT message) {
        g_mouse.SetRawPosition(x, y);
        if (message != 0) {
            g_mouse.OnMessage(nullptr, message, 0, 0);
        }
        g_mouse.Update();
        g_windowMgr.DrawLoginBackground();
    };
    // The grab area starts 0.3 * 160 = 48 below the decoration's y, so 100 below it is inside. The
    // following frame moves the mouse by (30, 10), and the decoration follows by the same amount.
    frame(100, 100 + start.y, WM_LBUTTONDOWN);
    EXPECT_EQ(g_windowMgr.GetLoginGrabMode(), 1);
    frame(130, 110 + start.y, 0);
    EXPECT_EQ(g_windowMgr.GetDecorationX(), start.x + 30);
    EXPECT_EQ(g_windowMgr.GetDecorationY(), start.y + 10);
    // The release ends the ribbon drag; only then can the next press pick another part.
    frame(130, 110 + start.y, WM_LBUTTONUP);

    frame(300, 450, WM_LBUTTONDOWN); // the tape strip: 2.7 t to 3 t
    EXPECT_EQ(g_windowMgr.GetLoginGrabMode(), 4);
    frame(300, 440, 0);
    EXPECT_EQ(g_windowMgr.GetTapeY(), 0) << "the tape never goes above its place";
    // Dragging adds the movement since the last frame, not since the press. The step from 450 to
    // 440 was cut off at 0, so the step from 440 to 470 yields 30, where the distance from the
    // press would give 20.
    frame(300, 470, 0);
    EXPECT_EQ(g_windowMgr.GetTapeY(), 30);
    EXPECT_EQ(g_windowMgr.GetDecorationX(), start.x + 30) << "only the tape moved";
    frame(300, 470, WM_LBUTTONUP);
}

} // namespace
