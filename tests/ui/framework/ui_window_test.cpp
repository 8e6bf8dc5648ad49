/*
 * Exercises the base window on small trees built mostly with the AddChild helper. Invalidate marks
 * a window dirty, UpdateSurface lets a dirty one draw and composes it into its parent's surface,
 * and PixelAt and the draw counter show what happened. Other tests follow hit tests, fades,
 * messages, focus and removal through the same parent links. Time comes from the fixture's clock,
 * which SetNow and Advance move. The window manager, the current mode and the renderer are
 * globals, so tests that set them also put them back or clear what they stored.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "graphics/dc.h"
#include "graphics/render_prim.h"
#include "graphics/renderer.h"
#include "support/ui_harness.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

using testsupport::FakeMode;
using testsupport::RecordingParentWindow;

// A window that counts its draws and fills itself with one colour.
class PaintedWindow : public UIWindow {
public:
    // The fill is in GDI order with red in the low byte, so the default 0x0000FF reads back from
    // the surface as 0xFF0000.
    explicit PaintedWindow(DWORD fill = 0x0000FF, int renderMode = 0) : UIWindow(renderMode), m_fill(fill) {}
    // Counting here separates a real redraw from a reused surface. The clear covers the whole
    // surface, so pixels painted from outside are lost at the next redraw.
    void OnDraw() override {
        ++draws;
        ClearDC(m_fill);
    }
    bool IsHitTestable() override { return hitTestable; }
    bool CanFocus() override { return focusable; }

    int draws = 0;
    // Public so that a test can switch the answers of the overrides after the window is already in
    // a tree.
    bool hitTestable = true;
    bool focusable = false;

private:
    DWORD m_fill;
};

// Makes a child of the size at the position and adds it.
template <class T = PaintedWindow> T* AddChild(UIWindow& parent, int x, int y, int w, int h) {
    // T needs a default constructor. The returned pointer is for looking at the child; the tests
    // leave it with the parent and do not delete it.
    auto* child = new T();
    child->Create(w, h);
    child->Move(x, y);
    parent.AddChild(child);
    return child;
}

class UIWindowTest : public testsupport::UITest {};

TEST_F(UIWindowTest, ANewWindowIsShownOpaqueDirtyAndDrawsOnceOnItsFirstUpdate) {
    PaintedWindow window;
    EXPECT_EQ(window.GetId(), WID_NONE);
    EXPECT_EQ(window.GetShow(), 1);
    EXPECT_EQ(window.GetCurrentAlpha(), 255u);
    EXPECT_EQ(window.GetTargetAlpha(), 255u);
    EXPECT_EQ(window.GetColor(), 0xFFFFFFFFu);
    EXPECT_TRUE(window.IsInvalidated());
    EXPECT_EQ(window.GetSurface(), nullptr) << "no surface before Create";
    window.Create(20, 10);
    ASSERT_NE(window.GetSurface(), nullptr);
    EXPECT_EQ(PixelAt(window, 5, 5), kDCColorKey) << "a new surface is all colour key";
    // The first call draws and clears the dirty mark, the second finds the window clean, so the
    // count below stays at 1. Both return false because the result is about a change in a parent's
    // surface.
    EXPECT_FALSE(window.UpdateSurface(0)) << "a top-level window composes nothing";
    EXPECT_FALSE(window.UpdateSurface(0));
    EXPECT_EQ(window.draws, 1);
    EXPECT_FALSE(window.IsInvalidated());
    EXPECT_EQ(PixelAt(window, 5, 5), 0xFF0000u) << "red in GDI order becomes 0x00FF0000";
}

TEST_F(UIWindowTest, SerialsCountEveryWindowMade) {
    UIWindow first;
    UIWindow second;
    // Other windows may have been made earlier in the same process, so the first serial has only a
    // lower bound and the rest is checked by difference.
    EXPECT_GE(first.GetSerial(), 1);
    EXPECT_EQ(second.GetSerial(), first.GetSerial() + 1);
    auto* child = new UIWindow();
    second.AddChild(child);
    EXPECT_EQ(child->GetSerial(), first.GetSerial() + 2);
    EXPECT_EQ(second.FindChildBySerial(first.GetSerial() + 2), child);
    // The search stays within the subtree: the first window exists, but it is not below the
    // second.
    EXPECT_EQ(second.FindChildBySerial(first.GetSerial()), nullptr);
}

struct HitCase {
    int x, y;
    const char* expected; // "parent", "low", "high", "none"
};

TEST_F(UIWindowTest, HitTestFindsTheDeepestTopmostShownWindowWithExclusiveRightAndBottomEdges) {
    PaintedWindow parent;
    parent.Create(100, 50);
    parent.Move(10, 20);
    PaintedWindow* low = AddChild(parent, 0, 0, 40, 30);
    PaintedWindow* high = AddChild(parent, 30, 10, 40, 30); // overlaps low; added last
    // Points are in the coordinates the parent is placed in. The parent covers x 10 to 109 and y
    // 20 to 69, low covers 10 to 49 and 20 to 49, high covers 40 to 79 and 30 to 59. At (49, 49)
    // both children match and the later one wins; (45, 25) lies above high and gives low. (109,
    // 69) is the parent's last pixel, while x = 110 or y = 70 is already outside.
    const HitCase cases[] = {
        {10, 20, "low"},   {49, 49, "high"},    {45, 25, "low"}, {75, 40, "high"}, {40, 30, "high"},
        {110, 20, "none"}, {109, 69, "parent"}, {9, 20, "none"}, {10, 70, "none"}, {100, 45, "parent"},
    };
    auto name = [&](UIWindow* hit) -> std::string {
        return hit == &parent ? "parent" : hit == low ? "low" : hit == high ? "high" : "none";
    };
    for (const HitCase& c : cases) {
        EXPECT_EQ(name(parent.HitTest(c.x, c.y)), c.expected) << c.x << "," << c.y;
    }
    high->SetShow(0);
    EXPECT_EQ(name(parent.HitTest(75, 40)), "parent") << "a hidden child is not hit";
    high->SetShow(1);
    // Turning a window off for hit tests also cuts off its subtree, so the point falls through to
    // the parent although a willing grandchild lies there.
    high->hitTestable = false;
    AddChild(*high, 0, 0, 40, 30); // hit-testable, but inside a window that is not
    EXPECT_EQ(name(parent.HitTest(75, 40)), "parent");
    EXPECT_EQ(name(parent.HitTest(20, 25)), "low");
}

TEST_F(UIWindowTest, ChildrenAreComposedIntoTheParentWithoutTheirColourKeyPixels) {
    RecordingParentWindow parent;
    parent.SetFill(0x00FF00); // green
    parent.Create(30, 30);
    PaintedWindow* child = AddChild(parent, 5, 5, 10, 10);
    child->FillRect(0, 0, 10, 10, 0x0000FF);
    // One call on the top window is enough: it draws itself, then the dirty child, and copies the
    // child to 5 to 14 in both directions. The pixels at 4 and 15 prove that the edges are not
    // overrun.
    EXPECT_FALSE(parent.UpdateSurface(0));
    EXPECT_EQ(PixelAt(parent, 4, 4), 0x00FF00u);
    EXPECT_EQ(PixelAt(parent, 5, 5), 0xFF0000u);
    EXPECT_EQ(PixelAt(parent, 14, 14), 0xFF0000u);
    EXPECT_EQ(PixelAt(parent, 15, 15), 0x00FF00u);

    // A key-coloured hole in the child shows the parent after the next redraw.
    child->Invalidate();
    parent.Invalidate();
    struct Holed : PaintedWindow {
        // The base fill must come first, because it would paint over the hole. The hole at (2, 2)
        // lands on (22, 22) in the parent, next to an ordinary red pixel at (21, 22).
        void OnDraw() override {
            PaintedWindow::OnDraw();
            FillRect(2, 2, 1, 1, 0xFFFF00FF);
        }
    };
    auto* holed = AddChild<Holed>(parent, 20, 20, 5, 5);
    parent.UpdateSurface(0);
    EXPECT_EQ(PixelAt(parent, 22, 22), 0x00FF00u);
    EXPECT_EQ(PixelAt(parent, 21, 22), 0xFF0000u);
    EXPECT_EQ(holed->draws, 1);
}

TEST_F(UIWindowTest, AHiddenChildIsNotComposedAndReportsNoChange) {
    RecordingParentWindow parent;
    parent.SetFill(0x00FF00);
    parent.Create(30, 30);
    PaintedWindow* child = AddChild(parent, 0, 0, 10, 10);
    parent.UpdateSurface(0);
    EXPECT_EQ(child->draws, 1);

    child->SetShow(0);
    // The mark is set while the child is hidden and survives the parent's update, which skips the
    // child. That leftover mark is what makes it draw once it is shown again.
    child->Invalidate();
    parent.Invalidate();
    parent.UpdateSurface(0);
    EXPECT_EQ(PixelAt(parent, 1, 1), 0x00FF00u) << "the parent redrew over it; the hidden child stayed away";
    EXPECT_EQ(child->draws, 1);

    // Shown again while dirty: it reports the change, so a rendering parent would re-render.
    child->SetShow(1);
    // Called on the child itself, this draws it and copies it straight into the parent's surface,
    // without the parent being updated.
    EXPECT_TRUE(child->UpdateSurface(0));
    EXPECT_EQ(child->draws, 2);
    EXPECT_EQ(PixelAt(parent, 1, 1), 0xFF0000u);
    // Clean and not forced: no redraw, no change.
    EXPECT_FALSE(child->UpdateSurface(0));
    EXPECT_EQ(child->draws, 2);
}

TEST_F(UIWindowTest, AParentWithoutABackSurfaceIsNotComposedInto) {
    UIWindow parent; // never created
    PaintedWindow* child = AddChild(parent, 0, 0, 10, 10);
    EXPECT_FALSE(parent.UpdateSurface(0));
    // The child still draws into its own surface; only the copy into the parent is dropped.
    EXPECT_EQ(child->draws, 1);
    // The child is clean by now, so the true result comes from the force argument alone.
    EXPECT_TRUE(child->UpdateSurface(1)) << "forced: a change, and nothing to draw into";
}

TEST_F(UIWindowTest, AChangeInsideARenderModeOneWindowMarksThatWindow) {
    UIWindow parent(1);
    parent.Create(20, 20);
    parent.ClearInvalidated();
    PaintedWindow* child = AddChild(parent, 0, 0, 10, 10);
    // Marks are cleared again once the tree is complete, so that the one seen below can only come
    // from the child's Invalidate.
    child->ClearInvalidated();
    parent.ClearInvalidated();
    child->Invalidate();
    EXPECT_TRUE(parent.IsInvalidated());

    UIWindow plain;
    plain.Create(20, 20);
    plain.ClearInvalidated();
    PaintedWindow* other = AddChild(plain, 0, 0, 10, 10);
    other->Invalidate();
    EXPECT_FALSE(plain.IsInvalidated()) << "a render-mode-0 parent hears of it through UpdateSurface";
}

// The time is counted from the start of the fade, not from the row before, but the alpha does
// depend on the earlier rows because each query moves it on.
struct FadeStep {
    DWORD after;
    DWORD alpha;
};

TEST_F(UIWindowTest, TheAlphaFadesByTheWholeTimeSinceTheFadeBeganAndStopsAtTheTarget) {
    UIWindow window;
    window.SetTargetAlpha(128);
    const DWORD start = Now();
    // Each query moves the alpha by the time since the fade began divided by 16, starting from the
    // value the last query left: 255 - 1 = 254, 254 - 2 = 252, 252 - 20 = 232. At 2000 the step of
    // 125 would pass the target, so it stops at 128.
    const FadeStep down[] = {{16, 254}, {32, 252}, {320, 232}, {2000, 128}, {4000, 128}};
    for (const FadeStep& step : down) {
        SetNow(start + step.after);
        // GetColor is not a plain getter: it advances the fade, so an extra call here would change
        // every later row.
        EXPECT_EQ(window.GetColor(), step.alpha << 24 | 0x00FFFFFFu) << step.after;
    }
    window.SetTargetAlpha(255);
    // A new target also restarts the time base. Nothing has elapsed at first, so the alpha stays
    // 128, then grows by 10 to 138 and by 100 to 238, and a step of 200 is held at 255.
    const DWORD back = Now();
    const FadeStep up[] = {{0, 128}, {160, 138}, {1600, 238}, {3200, 255}};
    for (const FadeStep& step : up) {
        SetNow(back + step.after);
        EXPECT_EQ(window.GetColor() >> 24, step.alpha) << step.after;
    }
}

TEST_F(UIWindowTest, DefaultAndCancelGoToTheParentAndEverythingElseIsIgnored) {
    RecordingParentWindow parent;
    auto* control = new UIWindow();
    parent.AddChild(control);
    // The arguments are non-zero and the sender is null on purpose: the parent must see zeros and
    // the control itself as sender.
    EXPECT_EQ(control->SendMsg(nullptr, UIM_DEFAULT, 1, 2, 3, 4), 0);
    EXPECT_EQ(control->SendMsg(nullptr, UIM_CANCEL, 1, 2, 3, 4), 0);
    // The two commands return 0 as well, so only the parent's message count of 2 shows that they
    // were not passed on.
    EXPECT_EQ(control->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0), 0);
    EXPECT_EQ(control->SendMsg(nullptr, UIM_COMMAND, WID_NONE, 0, 0, 0), 0);
    ASSERT_EQ(parent.Messages().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& m = parent.Messages()[i];
        EXPECT_EQ(m.sender, control);
        EXPECT_EQ(m.message, i == 0 ? UIM_DEFAULT : UIM_CANCEL);
        EXPECT_EQ(m.a + m.b + m.c + m.d, 0) << "the arguments are not passed on";
    }
    UIWindow alone;
    EXPECT_EQ(alone.SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0), 0);
}

TEST_F(UIWindowTest, RemovingAChildWithDeleteForgetsItAndItsSubtreeInTheManagerAtOnce) {
    auto* top = new UIWindow();
    top->Create(100, 100);
    g_windowMgr.AddWindow(top);
    auto* panel = new UIWindow();
    panel->Create(80, 80);
    auto* edit = new UIWindow();
    edit->Create(40, 20);
    panel->AddChild(edit);
    top->AddChild(panel);
    // The three windows share the corner (0, 0) and all cover this point, so the hover must pick
    // the edit, two levels down.
    RestMouseOn(10, 10);
    ASSERT_EQ(g_windowMgr.GetHover(), edit) << "the mouse rests on the innermost window";
    // Focus goes to the grandchild and capture to the removed window itself, so both the subtree
    // and its root are checked.
    g_windowMgr.SetFocus(edit);
    g_windowMgr.SetCapture(panel);

    // From here on panel and edit point to deleted windows and must not be used.
    top->RemoveChild(panel, true);
    EXPECT_EQ(g_windowMgr.GetFocus(), nullptr) << "no pointer into the deleted subtree survives";
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
    EXPECT_EQ(g_windowMgr.GetHover(), nullptr);
    EXPECT_TRUE(top->GetChildren().empty());
    g_windowMgr.ProcessInput(); // the next pass deletes nothing twice

    // Without delete the child is only unlinked; a window that is no child is left alone.
    auto* kept = new UIWindow();
    top->AddChild(kept);
    g_windowMgr.SetFocus(kept);
    top->RemoveChild(kept, false);
    EXPECT_EQ(g_windowMgr.GetFocus(), kept);
    EXPECT_TRUE(top->GetChildren().empty());
    UIWindow stranger;
    // The stranger lives on the stack, so this call must not delete it.
    top->RemoveChild(&stranger, false);
    // Unlinking left the focus on this window, so it has to be cleared before the test deletes the
    // window it now owns.
    g_windowMgr.SetFocus(nullptr);
    delete kept;
}

TEST_F(UIWindowTest, FocusMovesBetweenFocusableChildrenWithoutWrapping) {
    UIWindow parent;
    PaintedWindow* a = AddChild(parent, 0, 0, 1, 1);
    PaintedWindow* label = AddChild(parent, 0, 0, 1, 1);
    PaintedWindow* b = AddChild(parent, 0, 0, 1, 1);
    PaintedWindow* c = AddChild(parent, 0, 0, 1, 1);
    a->focusable = b->focusable = c->focusable = true;
    UIWindow stranger;
    // The label between them is skipped, since it keeps the default of not taking focus.
    EXPECT_EQ(parent.FindNextFocusable(a), b);
    EXPECT_EQ(parent.FindNextFocusable(b), c);
    EXPECT_EQ(parent.FindNextFocusable(c), nullptr) << "the last one has no next";
    EXPECT_EQ(parent.FindPrevFocusable(c), b);
    EXPECT_EQ(parent.FindPrevFocusable(a), nullptr);
    // Null although b stands after the label: the search needs a focusable child to start from and
    // does not fall back to the position.
    EXPECT_EQ(parent.FindNextFocusable(label), nullptr) << "a child that cannot focus is no start";
    EXPECT_EQ(parent.FindNextFocusable(&stranger), nullptr);
}

TEST_F(UIWindowTest, TreeQueriesFollowTheParentLinks) {
    UIWindow root;
    root.Move(100, 50);
    auto* mid = new UIWindow();
    mid->Move(10, 5);
    root.AddChild(mid);
    auto* leaf = new UIWindow();
    leaf->Move(1, 2);
    mid->AddChild(leaf);
    UIWindow stranger;
    EXPECT_TRUE(leaf->IsDescendantOf(&root));
    EXPECT_FALSE(leaf->IsDescendantOf(leaf)) << "not its own descendant";
    EXPECT_FALSE(root.IsDescendantOf(leaf));
    EXPECT_TRUE(root.IsSelfOrDescendant(&root));
    // The direction is the reverse of IsDescendantOf: here the argument is the window looked for
    // below the one the call is made on.
    EXPECT_TRUE(root.IsSelfOrDescendant(leaf));
    EXPECT_FALSE(mid->IsSelfOrDescendant(&root));
    EXPECT_FALSE(root.IsSelfOrDescendant(nullptr));
    EXPECT_FALSE(root.IsSelfOrDescendant(&stranger));
    EXPECT_EQ(leaf->GetRootWindow(), &root);
    int x = 3;
    int y = 4;
    // Adds the position of the window and of each ancestor to the values passed in: 3 + 1 + 10 +
    // 100 = 114 and 4 + 2 + 5 + 50 = 61.
    leaf->GetGlobalCoor(x, y);
    EXPECT_EQ(x, 114);
    EXPECT_EQ(y, 61);
    x = y = 0;
    root.GetGlobalCoor(x, y);
    EXPECT_EQ(x, 100) << "a top-level window adds just its own position";
    EXPECT_EQ(y, 50);
}

TEST_F(UIWindowTest, InvalidateAllSkipsHiddenChildren) {
    UIWindow parent;
    auto* shown = new UIWindow();
    auto* hidden = new UIWindow();
    parent.AddChild(shown);
    parent.AddChild(hidden);
    hidden->SetShow(0);
    // New windows start out dirty, so the marks must go before the call for the result to mean
    // anything.
    for (UIWindow* w : {&parent, shown, hidden}) {
        w->ClearInvalidated();
    }
    parent.InvalidateAll();
    EXPECT_TRUE(parent.IsInvalidated());
    EXPECT_TRUE(shown->IsInvalidated());
    EXPECT_FALSE(hidden->IsInvalidated());
}

TEST_F(UIWindowTest, ADropCancelsTheDragAndTheCursorGoesBackToTheArrowInTheCurrentMode) {
    UIWindow window;
    int cursorType = -1;
    const auto messages = testsupport::RunInFakeMode(MODE_GAME, [&](FakeMode& mode) {
        // Starts from a cursor other than 0, so that the reset by OnSetCursor can be seen. The
        // type is copied out while the mode still exists.
        mode.SetCursor(5);
        window.OnDrop(3, 4, nullptr);
        window.OnSetCursor(1, 1);
        cursorType = mode.m_cursorType;
    });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, MM_CANCEL_DRAG);
    EXPECT_EQ(messages[0].a + messages[0].b + messages[0].c + messages[0].d, 0);
    EXPECT_EQ(cursorType, 0);
    window.OnDrop(0, 0, nullptr); // no mode: nothing to tell
}

TEST_F(UIWindowTest, TheRenderQuadCoversTheWindowInItsParentsCoordinatesWithItsColour) {
    auto renderer = std::make_unique<CRenderer>();
    // MakeRenderQuad is run with the global renderer set. The global is a plain pointer to the
    // local object and is cleared right after the call, before an assertion can leave the test
    // early.
    g_renderer = renderer.get();
    UIWindow window;
    window.Create(40, 20);
    window.Move(7, 9);
    window.SetTargetAlpha(128);
    Advance(32);
    CRenderPrim* prim = window.MakeRenderQuad();
    g_renderer = nullptr;
    ASSERT_NE(prim, nullptr);
    auto* quad = static_cast<CScreenQuad*>(prim);
    // The corners run top left, top right, bottom left, bottom right: x goes from 7 to 7 + 40 and
    // y from 9 to 9 + 20.
    const float expected[4][2] = {{7, 9}, {47, 9}, {7, 29}, {47, 29}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(quad->quad[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(quad->quad[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(quad->quad[i].z, 0.000001f);
        EXPECT_FLOAT_EQ(quad->quad[i].rhw, 0.999999f);
    }
    // The colour is asked once per vertex, and each call steps by the whole time elapsed.
    EXPECT_EQ(quad->quad[0].diffuse >> 24, 253u);
    EXPECT_EQ(quad->quad[3].diffuse >> 24, 247u);
}

} // namespace
