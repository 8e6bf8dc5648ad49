// The scrolled container: bars only where the content needs them, the scroll position
// within the content, and the children drawn where the position puts them.
#include <gtest/gtest.h>

#include <string>

#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_scroll_wnd.h"
#include "ui/framework/window_mgr_fixture.h"

namespace {

using windowtest::WindowMgrTest;

// GDI colour words (red in the low byte) and the pixels they give.
constexpr DWORD kBlue = 0xFF0000;
constexpr DWORD kGreen = 0x00FF00;
constexpr DWORD kYellow = 0x00FFFF;
constexpr DWORD kBluePixel = 0x0000FF;
constexpr DWORD kGreenPixel = 0x00FF00;
constexpr DWORD kYellowPixel = 0xFFFF00;
constexpr DWORD kKeyPixel = 0xFF00FF;

// A child in one colour whose first column is yellow; counts its draws.
class Tile : public UIWindow {
public:
    explicit Tile(DWORD colour) : m_colour(colour) {}
    void OnDraw() override {
        ++draws;
        ClearDC(m_colour);
        FillRect(0, 0, 1, m_h, kYellow);
    }
    int draws = 0;

private:
    DWORD m_colour;
};

class ScrollWndTest : public WindowMgrTest {
protected:
    // A 100 x 80 container on a parent surface.
    UIScrollWnd* Container(int renderMode = 0) {
        m_parent.Create(200, 200);
        auto* window = new UIScrollWnd(100, 80, renderMode);
        window->Move(10, 20);
        m_parent.AddChild(window);
        return window;
    }
    static Tile* Place(UIScrollWnd& window, int x, int y, int w, int h, DWORD colour = kGreen) {
        auto* tile = new Tile(colour);
        tile->Create(w, h);
        tile->Move(x, y);
        window.AddScrolledChild(tile);
        return tile;
    }

    // The colour of a surface pixel, without its alpha.
    static DWORD Rgb(const UIWindow& window, int x, int y) { return PixelAt(window, x, y) & 0x00FFFFFF; }

    UIWindow m_parent;
};

TEST_F(ScrollWndTest, BarsShowOnlyWhereTheContentNeedsThemAndOneBarCanCallTheOther) {
    const struct {
        const char* name;
        int x, y, w, h;
        bool horz, vert;
        int viewW, viewH, contentW, contentH;
    } cases[] = {
        {"fits", 0, 0, 50, 50, false, false, 100, 80, 100, 80},
        {"fits exactly", 0, 0, 100, 80, false, false, 100, 80, 100, 80},
        {"10 wider", 0, 0, 110, 50, true, false, 100, 67, 110, 67},
        {"10 wider and taller than the view left", 0, 0, 110, 70, true, true, 87, 67, 110, 70},
        {"taller", 0, 0, 50, 90, false, true, 87, 80, 87, 90},
        {"taller and wider than the view left", 0, 0, 95, 90, true, true, 87, 67, 95, 90},
        {"placed beyond the corner", 90, 75, 20, 20, true, true, 87, 67, 110, 95},
    };
    for (const auto& c : cases) {
        UIScrollWnd* window = Container();
        Place(*window, c.x, c.y, c.w, c.h);
        EXPECT_EQ(window->GetHorzBar()->GetShow() != 0, c.horz) << c.name;
        EXPECT_EQ(window->IsVertBarShown(), c.vert) << c.name;
        EXPECT_EQ(window->GetHorzBar()->GetShow(), c.horz ? 1 : 0) << c.name;
        EXPECT_EQ(window->GetVertBar()->GetShow(), c.vert ? 1 : 0) << c.name;
        EXPECT_EQ(window->GetViewWidth(), c.viewW) << c.name;
        EXPECT_EQ(window->GetViewHeight(), c.viewH) << c.name;
        EXPECT_EQ(window->GetContentWidth(), c.contentW) << c.name;
        EXPECT_EQ(window->GetContentHeight(), c.contentH) << c.name;
        if (c.horz) {
            EXPECT_EQ(window->GetHorzBar()->GetWidth(), c.viewW) << c.name;
            EXPECT_EQ(window->GetHorzBar()->GetRange(), c.contentW - c.viewW) << c.name;
            EXPECT_EQ(window->GetHorzBar()->GetPage(), c.viewW) << c.name;
        }
        if (c.vert) {
            EXPECT_EQ(window->GetVertBar()->GetHeight(), c.viewH) << c.name;
            EXPECT_EQ(window->GetVertBar()->GetRange(), c.contentH - c.viewH) << c.name;
        }
        m_parent.RemoveChild(window, true);
    }
}

TEST_F(ScrollWndTest, HiddenChildrenDoNotCountAndTheBarsStayTheLastChildren) {
    UIScrollWnd* window = Container();
    Tile* big = Place(*window, 0, 0, 300, 300);
    EXPECT_TRUE(window->IsVertBarShown());
    big->SetShow(0);
    window->UpdateScrollArea();
    EXPECT_FALSE(window->IsVertBarShown());
    EXPECT_EQ(window->GetHorzBar()->GetShow(), 0);

    Tile* other = Place(*window, 5, 5, 10, 10);
    const auto& children = window->GetChildren();
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[1], other);
    EXPECT_EQ(children[2], window->GetHorzBar());
    EXPECT_EQ(children[3], window->GetVertBar());

    // A removed child leaves the content area with its place.
    Tile* tall = Place(*window, 5, 20, 10, 300);
    EXPECT_TRUE(window->IsVertBarShown());
    window->RemoveScrolledChild(tall, true);
    window->UpdateScrollArea();
    EXPECT_FALSE(window->IsVertBarShown());
    EXPECT_EQ(window->GetChildren().size(), 4u);
    window->RemoveScrolledChild(other, true);
    EXPECT_EQ(window->GetChildren().size(), 3u);
}

TEST_F(ScrollWndTest, ScrollMessagesMoveWithinTheContentAndAnswerTheChangeMade) {
    UIScrollWnd* window = Container();
    Place(*window, 0, 0, 150, 100); // view 87 x 67: ranges 63 and 33
    const struct {
        int message;
        std::intptr_t a;
        int answer, x, y;
    } steps[] = {
        {UIM_VSCROLL, 10, 10, 0, 10},   {UIM_PAGEDOWN, 0, 1, 0, 11},    {UIM_PAGEUP, 0, -1, 0, 10},
        {UIM_VSCROLL, 100, 23, 0, 33},  {UIM_PAGEDOWN, 0, 0, 0, 33},    {UIM_VSCROLL, -50, -33, 0, 0},
        {UIM_HSCROLL, 70, 63, 63, 0},   {UIM_SCROLLRIGHT, 0, 0, 63, 0}, {UIM_SCROLLLEFT, 0, -1, 62, 0},
        {UIM_HSCROLL, -100, -62, 0, 0},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(window->SendMsg(nullptr, s.message, s.a, 0, 0, 0), s.answer) << s.message << " " << s.a;
        EXPECT_EQ(window->GetScrollX(), s.x);
        EXPECT_EQ(window->GetScrollY(), s.y);
        EXPECT_EQ(window->GetVertBar()->GetPos(), s.y);
        EXPECT_EQ(window->GetHorzBar()->GetPos(), s.x);
    }
    // A narrower content cuts the position back into the new range.
    window->SendMsg(nullptr, UIM_VSCROLL, 30, 0, 0, 0);
    window->Resize(100, 90);
    EXPECT_EQ(window->GetScrollY(), 100 - 77);
}

TEST_F(ScrollWndTest, TheWheelScrollsThreeRowsOnlyWhileTheVerticalBarShows) {
    UIScrollWnd* window = Container();
    Place(*window, 0, 0, 150, 50); // only the horizontal bar
    window->OnWheel(-120);
    EXPECT_EQ(window->GetScrollY(), 0);
    EXPECT_EQ(window->GetScrollX(), 0);
    Place(*window, 0, 0, 50, 200);
    window->OnWheel(-120);
    EXPECT_EQ(window->GetScrollY(), 3);
    window->OnWheel(120);
    EXPECT_EQ(window->GetScrollY(), 0);
}

TEST_F(ScrollWndTest, ChildrenAreDrawnWhereTheScrollPutsThemAndCutAtTheEdges) {
    UIScrollWnd* window = Container();
    Tile* left = Place(*window, 0, 0, 20, 20, kBlue);
    Tile* cut = Place(*window, 90, 30, 40, 20, kGreen); // sticks out on the right
    Place(*window, 0, 150, 10, 10);                     // makes the vertical bar
    EXPECT_TRUE(window->UpdateSurface(0));
    EXPECT_EQ(Rgb(*window, 90, 35), kYellowPixel) << "its first column at its place";
    EXPECT_EQ(Rgb(*window, 99, 35), kGreenPixel) << "cut at the window's edge";
    EXPECT_EQ(Rgb(*window, 89, 35), kKeyPixel);
    EXPECT_EQ(Rgb(m_parent, 10 + 5, 20 + 5), kBluePixel) << "the window went into its parent's surface";

    // Scrolled right by 30: the blue child lies wholly to the left and is not drawn; the
    // cut one shows from its own first column at 60.
    const int drawsBefore = left->draws;
    window->SendMsg(nullptr, UIM_HSCROLL, 30, 0, 0, 0);
    left->Invalidate();
    cut->Invalidate();
    window->UpdateSurface(0);
    EXPECT_EQ(left->GetX(), -30);
    EXPECT_EQ(left->draws, drawsBefore) << "nothing of it lies inside";
    EXPECT_EQ(cut->GetX(), 60);
    EXPECT_EQ(Rgb(*window, 60, 35), kYellowPixel);
    EXPECT_EQ(Rgb(*window, 61, 35), kGreenPixel);

    // Scrolled so that the cut child sticks out on the left: the part inside is copied
    // from the right source column, colour-key pixels included.
    window->SendMsg(nullptr, UIM_HSCROLL, 67, 0, 0, 0); // to 97 at most: the range is 43
    EXPECT_EQ(window->GetScrollX(), 43);
    window->Invalidate();
    window->UpdateSurface(0);
    EXPECT_EQ(cut->GetX(), 47);
    window->SendMsg(nullptr, UIM_HSCROLL, -43, 0, 0, 0);
    Tile* wide = Place(*window, 0, 60, 60, 5, kGreen);
    window->SendMsg(nullptr, UIM_HSCROLL, 10, 0, 0, 0);
    window->Invalidate();
    window->UpdateSurface(0);
    EXPECT_EQ(wide->GetX(), -10);
    EXPECT_EQ(Rgb(*window, 0, 62), kGreenPixel) << "column 10 of the child, not its yellow first one";
    EXPECT_EQ(Rgb(*window, 49, 62), kGreenPixel);
    EXPECT_EQ(Rgb(*window, 50, 62), kKeyPixel) << "the rest of the row shows the window's own surface";
}

} // namespace
