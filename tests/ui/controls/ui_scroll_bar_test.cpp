// Scroll bars: the thumb arithmetic, the requests sent to the owner, dragging, the
// inactive bar that passes the mouse on, and the skins' drawing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "controls_fixture.h"
#include "graphics/dc.h"
#include "image_writer.h"
#include "locale/ui_path.h"
#include "support/fake_mode.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/ui_messages.h"

namespace {

using controlstest::ControlsTest;
using testsupport::RecordingParentWindow;

// Drives the scroll bars the way an owner window and a mouse would, then compares the result with
// numbers worked out by hand. A test sets range, page, total and position, and from these four the
// bar derives its thumb; hit testing, dragging and drawing are all checked against that same
// geometry. Input goes straight into the bar's handlers, and the outcome is read from a recording
// owner, from the capture in g_windowMgr or from drawn pixels. A bar needs a range before it
// reacts by itself; until then it hands the mouse to its owner. The skin tests write solid
// one-colour pictures first, so a pixel's colour names the picture it came from.
DWORD Rgb(DWORD pixel) { return pixel & 0x00FFFFFF; }

// An owner that records the mouse events its bar passes on, besides its messages.
class Owner : public RecordingParentWindow {
public:
    // The handlers log the coordinates they receive, so a test can see that the bar has added its
    // own position: a press at (3, 4) in a bar at (20, 30) must arrive as "down 23,34".
    void OnLBtnDown(int x, int y) override { events.push_back("down " + Point(x, y)); }
    void OnLBtnDblClk(int x, int y) override { events.push_back("dblclk " + Point(x, y)); }
    void OnMouseMove(int x, int y) override { events.push_back("move " + Point(x, y)); }
    void OnLBtnUp(int x, int y) override { events.push_back("up " + Point(x, y)); }
    void OnRBtnUp(int x, int y) override { events.push_back("rup " + Point(x, y)); }
    void OnWheel(int delta) override { events.push_back("wheel " + std::to_string(delta)); }
    // Answers with a flag the test can flip, which shows whether a bar asks its owner or answers
    // for itself.
    bool IsMouseTransparent() override { return transparent; }

    static std::string Point(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    std::vector<std::string> events;
    bool transparent = false;
};

// Gives each test a fresh 200 x 200 owner registered with g_windowMgr. Both the owner and the bars
// from MakeBar come from new and are handed on through AddWindow and AddChild; nothing in this
// class deletes them, so tests must not either.
class ScrollBarTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_owner = new Owner();
        m_owner->Create(200, 200);
        g_windowMgr.AddWindow(m_owner);
    }

    // A bar of the class in the owner at (20, 30).
    template <class T = UIScrollBar> T* MakeBar(int orientation, int length) {
        // T defaults to the base skin, and a skin test names another class. Repeated calls put
        // every bar at the same place in the same owner, which does no harm because the tests call
        // a bar's handlers directly instead of routing the mouse through the owner.
        auto* bar = new T();
        bar->Setup(20, 30, orientation, length);
        m_owner->AddChild(bar);
        return bar;
    }

    // Reduces the owner's log to message and first argument, so that a whole sequence can be
    // compared in one expectation. The sender is dropped here; a test that cares about it has to
    // look at Messages() itself.
    std::vector<std::pair<int, std::intptr_t>> Sent() const {
        std::vector<std::pair<int, std::intptr_t>> sent;
        for (const auto& m : m_owner->Messages()) {
            sent.emplace_back(m.message, m.a);
        }
        return sent;
    }

    // Writes a solid picture under the interface folder.
    void WritePicture(const std::string& name, int width, int height, DWORD argb) {
        // The name may carry a subfolder of its own, ending in a backslash, since it is simply
        // appended to the folder. The picture is written with 24 bits per pixel, so the top byte
        // of argb does not survive; that is why comparisons go through Rgb.
        m_env.WriteData(std::string("texture\\") + kUIFolder + name,
                        WriteBmp24(width, height, std::vector<DWORD>(static_cast<std::size_t>(width * height), argb)));
    }

    Owner* m_owner = nullptr;
};

// The track is the length without the two 13-pixel buttons, 100 - 26 = 74. The thumb takes page /
// total of it, 74 x 4 / 10 = 29, and the rest, 45, is the space it can move in. Its offset is
// space x pos / range, 45 x 3 / 6 = 22, counted from the start of the track and rounded down.
TEST_F(ScrollBarTest, TheThumbFollowsRangePageAndTotal) {
    // With 4 of 1000 lines the share rounds to 0 and the minimum of 8 applies. A total of 0 cannot
    // be a divisor, so the thumb gets all 74 pixels and no space is left. The 30-pixel bar has a
    // track of 4, smaller than the minimum: the space becomes 4 - 8 = -4 and the offset -4 x 1 / 2
    // = -2, and neither is raised to 0.
    const struct {
        int length, range, page, total, pos;
        int thumb, space, offset;
    } cases[] = {
        {100, 6, 4, 10, 3, 29, 45, 22},                                   // 10 lines, 4 visible
        {100, 6, 4, 10, 6, 29, 45, 45},                                   // at the end
        {100, 996, 4, 1000, 0, 8, 66, 0},                                 // many lines: the 8-pixel minimum
        {100, 996, 4, 1000, 996, 8, 66, 66}, {100, 5, 4, 0, 2, 74, 0, 0}, // no total: the thumb fills the track
        {30, 2, 1, 3, 1, 8, -4, -2},                                      // a track shorter than the minimum thumb
    };
    for (const auto& c : cases) {
        UIScrollBar* bar = MakeBar(UIScrollBar::kVertical, c.length);
        bar->SetRange(c.range, c.page, c.total);
        bar->SetPos(c.pos);
        EXPECT_EQ(bar->GetThumbLength(), c.thumb) << c.total;
        EXPECT_EQ(bar->GetTrackSpace(), c.space) << c.total;
        EXPECT_EQ(bar->GetThumbPos(), c.offset) << c.total;
    }
}

// Parts are numbered along the bar: 0 the first button, 1 the track before the thumb, 2 the thumb,
// 3 the track after it, 4 the last button. Before SetRange the bar has no parts at all, even for a
// point well inside it.
TEST_F(ScrollBarTest, PartsUnderThePointFollowTheThumb) {
    UIScrollBar* bar = MakeBar(UIScrollBar::kVertical, 100);
    EXPECT_EQ(bar->HitTestPart(5, 50), UIScrollBar::kPartNone) << "inactive";
    bar->SetRange(6, 4, 10);
    bar->SetPos(3); // the thumb spans 35 .. 63
    // The points sit on both sides of each border. The thumb begins at 13 + 22 = 35 and is 29
    // long, so 63 is its last row and 64 is already track. Length and thickness are exclusive
    // limits: y 100 and x 13 are outside, as is a negative x.
    const struct {
        int x, y, part;
    } cases[] = {
        {5, 0, 0},  {5, 12, 0}, {5, 13, 1}, {5, 34, 1},   {5, 35, 2},   {5, 63, 2},   {5, 64, 3},
        {5, 86, 3}, {5, 87, 4}, {5, 99, 4}, {5, 100, -1}, {13, 50, -1}, {-1, 50, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bar->HitTestPart(c.x, c.y), c.part) << c.y;
    }
}

// A press does not move the thumb by itself; it asks the owner, and the message depends on part
// and orientation. The buttons send UIM_VSCROLL or UIM_HSCROLL with a step of -1 or 1, while the
// track sends page messages that carry no step.
TEST_F(ScrollBarTest, PressesSendOneRequestPerPartToTheOwner) {
    UIScrollBar* vertical = MakeBar(UIScrollBar::kVertical, 100);
    vertical->SetRange(6, 4, 10);
    UIScrollBar* horizontal = MakeBar(UIScrollBar::kHorizontal, 100);
    horizontal->SetRange(6, 4, 10);
    horizontal->SetPos(3);
    vertical->SetPos(3);
    // At position 3 the thumb spans 35 to 63, so the four presses hit the first button, the track
    // before the thumb, the track after it and the last button. The thumb itself is left out
    // because pressing it starts a drag.
    for (int c : {5, 20, 80, 95}) {
        vertical->OnLBtnDown(5, c);
        horizontal->OnLBtnDown(c, 5);
    }
    using Sent = std::vector<std::pair<int, std::intptr_t>>;
    // The local alias Sent hides the fixture's method of the same name, hence the explicit this.
    // Vertical and horizontal requests alternate because the loop presses the two bars in turn.
    EXPECT_EQ(this->Sent(), (Sent{{UIM_VSCROLL, -1},
                                  {UIM_HSCROLL, -1},
                                  {UIM_PAGEUP, 0},
                                  {UIM_SCROLLLEFT, 0},
                                  {UIM_PAGEDOWN, 0},
                                  {UIM_SCROLLRIGHT, 0},
                                  {UIM_VSCROLL, 1},
                                  {UIM_HSCROLL, 1}}));
    for (const auto& m : m_owner->Messages()) {
        EXPECT_TRUE(m.sender == vertical || m.sender == horizontal);
    }

    // At position 0 the up button still asks for -1; a double click is one more press.
    m_owner->ClearMessages();
    // The bar does not hold back a request at the end of its range, so an owner has to limit the
    // position itself.
    vertical->SetPos(0);
    vertical->OnLBtnDown(5, 5);
    vertical->OnLBtnDblClk(5, 5);
    EXPECT_EQ(this->Sent(), (Sent{{UIM_VSCROLL, -1}, {UIM_VSCROLL, -1}}));
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr) << "buttons take no capture";
}

// A drag works on the difference between the position under the mouse and the one reached so far.
// The owner's answer to each message says how many steps it really took, and only those count as
// done; the remainder is asked for again at the next move.
TEST_F(ScrollBarTest, DraggingTheThumbSendsStepsAndMakesUpWhatTheOwnerDidNotTake) {
    UIScrollBar* bar = MakeBar(UIScrollBar::kVertical, 100);
    bar->SetRange(6, 4, 10);
    bar->SetPos(0); // the thumb spans 13 .. 41
    bar->OnLBtnDown(5, 20);
    EXPECT_EQ(g_windowMgr.GetCapture(), bar);
    EXPECT_EQ(bar->GetState(), UIScrollBar::kStateDragging);
    EXPECT_TRUE(m_owner->Messages().empty());

    // Half the track space (45 / 2 = 22) down: 22 x 7 / 45 = 3 steps.
    m_owner->SetAnswer(2); // the owner takes only 2
    bar->OnMouseMove(5, 42);
    ASSERT_EQ(m_owner->Messages().size(), 1u);
    EXPECT_EQ(m_owner->Messages()[0].message, UIM_VSCROLL);
    EXPECT_EQ(m_owner->Messages()[0].a, 3);
    m_owner->SetAnswer(1);
    // The mouse has not moved, yet this call must send a message: the target is still 3 and the
    // bar has reached 2. Once the answer 1 brings it to 3, the same move sends nothing.
    bar->OnMouseMove(5, 42);
    ASSERT_EQ(m_owner->Messages().size(), 2u);
    EXPECT_EQ(m_owner->Messages()[1].a, 1) << "the difference again";
    bar->OnMouseMove(5, 42);
    EXPECT_EQ(m_owner->Messages().size(), 2u) << "nothing left to send";
    // Back at the pressed row the target is 0 again, so the request is the full -3. It is measured
    // from where the drag began, and no error builds up from the partial answers.
    bar->OnMouseMove(5, 20);
    EXPECT_EQ(m_owner->Messages().back().a, -3) << "back to the start";

    bar->OnLBtnUp(5, 20);
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
    const std::size_t sent = m_owner->Messages().size();
    // Row 90 is far from the pressed one and would surely produce steps if the drag were still
    // running, so an unchanged message count shows that the release ended it.
    bar->OnMouseMove(5, 90);
    EXPECT_EQ(m_owner->Messages().size(), sent) << "no drag without the capture";
}

TEST_F(ScrollBarTest, HoverFollowsThePartsUnlessTheThumbFillsTheTrack) {
    UIScrollBar* bar = MakeBar(UIScrollBar::kVertical, 100);
    bar->SetRange(6, 4, 10);
    // The states follow the part under the mouse: 1 for the first button, 2 for the last, 3 for
    // the thumb, 0 for the track. The range is set with the position at 0, so the thumb covers 13
    // to 41. The final row returns to state 1 on purpose, as the next check needs a state that the
    // last button would change.
    const struct { int y, state; } cases[] = {{5, 1}, {20, 3}, {95, 2}, {70, 0}, {5, 1}};
    for (const auto& c : cases) {
        bar->OnMouseMove(5, c.y);
        EXPECT_EQ(bar->GetState(), c.state) << c.y;
    }
    // Row 95 is on the last button and would give state 2 if hovering still worked. With no space
    // to move in, a press at 50 lands on a thumb that fills the track, and the move to 90 must not
    // ask for any steps.
    bar->SetRange(6, 4, 0); // no total: the thumb fills the track
    bar->OnMouseMove(5, 95);
    EXPECT_EQ(bar->GetState(), 1) << "unchanged";
    bar->OnLBtnDown(5, 50);
    bar->OnMouseMove(5, 90);
    EXPECT_TRUE(std::none_of(m_owner->Messages().begin(), m_owner->Messages().end(), [](const auto& m) {
        return m.message == UIM_VSCROLL;
    })) << "no dragging";
}

// A bar that has had no SetRange behaves as if it were part of its owner: mouse events go on in
// the owner's coordinates, transparency is the owner's answer, and nothing is drawn.
TEST_F(ScrollBarTest, AnInactiveBarPassesTheMouseToItsOwner) {
    UIScrollBar* bar = MakeBar(UIScrollBar::kVertical, 100);
    bar->OnLBtnDown(3, 4);
    bar->OnLBtnDblClk(3, 4);
    bar->OnMouseMove(5, 6);
    bar->OnLBtnUp(7, 8);
    bar->OnRBtnUp(9, 10);
    bar->OnWheel(-120);
    // The second "down" belongs to the double click, which is handed on as a press followed by the
    // double click itself. The wheel carries a delta instead of a point, so nothing is added to
    // it.
    EXPECT_EQ(m_owner->events, (std::vector<std::string>{"down 23,34", "down 23,34", "dblclk 23,34", "move 25,36",
                                                         "up 27,38", "rup 29,40", "wheel -120"}));
    EXPECT_TRUE(m_owner->Messages().empty());
    EXPECT_FALSE(bar->IsMouseTransparent());
    m_owner->transparent = true;
    EXPECT_TRUE(bar->IsMouseTransparent());
    Draw(*bar);
    EXPECT_EQ(CountDrawn(*bar), 0);

    // Active: only the wheel goes on.
    bar->SetRange(3, 4, 7);
    m_owner->events.clear();
    bar->OnRBtnUp(1, 1);
    bar->OnWheel(120);
    EXPECT_EQ(m_owner->events, (std::vector<std::string>{"wheel 120"}));
    EXPECT_FALSE(bar->IsMouseTransparent());
}

TEST_F(ScrollBarTest, ABarWithoutAnOwnerSendsNothing) {
    // This bar has no parent, so every path that reports to an owner has to cope with that. The
    // four rows cover the first button, the thumb at position 0, the track after it and the last
    // button.
    UIScrollBar bar;
    bar.Setup(0, 0, UIScrollBar::kVertical, 100);
    bar.SetRange(6, 4, 10);
    for (int y : {5, 20, 50, 95}) {
        bar.OnLBtnDown(5, y);
        bar.OnLBtnDblClk(5, y);
    }
    bar.OnLBtnDown(5, 20);
    bar.OnMouseMove(5, 80);
    bar.OnWheel(1);
    bar.OnLBtnUp(5, 80);
    // Makes the bar inactive again, so the calls below take the path that passes events on, this
    // time with nobody to receive them.
    bar.SetRange(0, 0, 0);
    bar.OnLBtnDown(1, 1);
    bar.OnMouseMove(1, 1);
    bar.OnLBtnUp(1, 1);
    bar.OnRBtnUp(1, 1);
    EXPECT_FALSE(bar.IsMouseTransparent());
    // The bar is a local that ends with the test, so it must not stay behind as the capture window
    // after its drag.
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
}

// The owner decides both values, and only SetRange corrects the position: 8 does not fit a range
// of 5 and becomes 5. SetPos takes 40 although the range ends at 5, so a caller has to limit the
// value beforehand.
TEST_F(ScrollBarTest, RangeAndPositionAreTheOwners) {
    UIScrollBar* bar = MakeBar(UIScrollBar::kVertical, 100);
    bar->SetRange(10, 4, 14);
    bar->SetPos(8);
    EXPECT_EQ(bar->SetRange(5, 4, 9), 5);
    EXPECT_EQ(bar->GetPos(), 5) << "lowered into the range";
    bar->SetPos(40);
    EXPECT_EQ(bar->GetPos(), 40) << "SetPos stores as given";
}

// Only the length of a bar can be resized: Resize(40, 50) leaves a vertical bar 13 wide and takes
// the 50, while a horizontal one takes the 40 and stays 13 high. SetupEx also receives the button
// length, 5, and the thickness, 7, in place of the skin's own.
TEST_F(ScrollBarTest, SetupAndResizeKeepTheThickness) {
    const struct {
        int orientation, length, width, height, exWidth, exHeight;
    } cases[] = {
        {UIScrollBar::kVertical, 90, 13, 90, 7, 90},
        {UIScrollBar::kHorizontal, 90, 90, 13, 90, 7},
        {5, 90, 90, 90, 0, 0},
    };
    for (const auto& c : cases) {
        UIScrollBar* bar = MakeBar(c.orientation, c.length);
        EXPECT_EQ(bar->GetWidth(), c.width);
        EXPECT_EQ(bar->GetHeight(), c.height);
        EXPECT_EQ(bar->GetX(), 20);
        EXPECT_EQ(bar->GetY(), 30);
        bar->Resize(40, 50);
        EXPECT_EQ(bar->GetWidth(), c.orientation == UIScrollBar::kVertical ? 13 : 40);
        EXPECT_EQ(bar->GetHeight(), c.orientation == UIScrollBar::kHorizontal ? 13 : 50);
        UIScrollBar other;
        other.SetupEx(1, 2, c.length, c.orientation, 5, 7);
        EXPECT_EQ(other.GetWidth(), c.exWidth);
        EXPECT_EQ(other.GetHeight(), c.exHeight);
        EXPECT_EQ(other.GetButtonLength(), 5);
    }
    // An orientation that is neither draws nothing and has no parts.
    UIScrollBar* odd = MakeBar(5, 40);
    // The range makes the bar active, so the missing parts and the empty drawing come from the
    // orientation and not from the inactive state.
    odd->SetRange(3, 1, 4);
    EXPECT_EQ(odd->HitTestPart(5, 5), -1);
    Draw(*odd);
    EXPECT_EQ(CountDrawn(*odd), 0);
}

TEST_F(ScrollBarTest, AnActiveBarShowsThePointingCursor) {
    UIScrollBar* bar = MakeBar(UIScrollBar::kVertical, 100);
    testsupport::FakeModeScript script;
    // The cursor type is read from the running mode, so the calls have to happen inside the
    // script's body while Run is under way. Without a range the bar leaves the type at 0; with one
    // it sets 2.
    script.body = [&](testsupport::FakeMode& mode) {
        bar->OnSetCursor(5, 5);
        EXPECT_EQ(mode.m_cursorType, 0);
        bar->SetRange(3, 1, 4);
        bar->OnSetCursor(5, 5);
        EXPECT_EQ(mode.m_cursorType, 2);
    };
    testsupport::UseFakeModes(script);
    g_modeMgr.Run(MODE_LOGIN, "login.rsw");
    testsupport::ClearFakeModes();
}

// The base skin on a 100-pixel bar at position 3 of 6 (thumb 35 .. 63), from solid pictures;
// the track tiles cover the up button's last row.
TEST_F(ScrollBarTest, TheBaseSkinPutsItsPicturesAlongTheBar) {
    WritePicture("scroll0up.bmp", 13, 13, 0xFF110000);
    WritePicture("scroll0mid.bmp", 13, 13, 0xFF220000);
    WritePicture("scroll0down.bmp", 13, 13, 0xFF330000);
    WritePicture("scroll0bar_up.bmp", 13, 4, 0xFF440000);
    WritePicture("scroll0bar_mid.bmp", 13, 4, 0xFF550000);
    WritePicture("scroll0bar_down.bmp", 13, 4, 0xFF660000);
    UIScrollBar* bar = MakeBar(UIScrollBar::kVertical, 100);
    bar->SetRange(6, 4, 10);
    bar->SetPos(3);
    Draw(*bar);
    // The button pictures lie one pixel in from each end, so rows 0 and 99 keep the colour key.
    // The thumb's 29 rows are split into 4 for its top, 39 to 59 for the tiled middle and 4 for
    // its bottom. Note that the last button is painted from row 86, while hit testing starts it at
    // 87.
    const struct {
        int y;
        DWORD rgb;
    } cases[] = {
        {0, Rgb(kDCColorKey)}, {1, 0x110000},  {12, 0x110000}, {13, 0x220000},         {34, 0x220000}, {35, 0x440000},
        {38, 0x440000},        {39, 0x550000}, {59, 0x550000}, {60, 0x660000},         {63, 0x660000}, {64, 0x220000},
        {85, 0x220000},        {86, 0x330000}, {98, 0x330000}, {99, Rgb(kDCColorKey)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Rgb(PixelAt(*bar, 6, c.y)), c.rgb) << c.y;
    }
    // The horizontal bar mirrors it.
    WritePicture("scroll1left.bmp", 13, 13, 0xFF110000);
    WritePicture("scroll1mid.bmp", 13, 13, 0xFF220000);
    WritePicture("scroll1right.bmp", 13, 13, 0xFF330000);
    WritePicture("scroll1bar_left.bmp", 4, 13, 0xFF440000);
    WritePicture("scroll1bar_mid.bmp", 4, 13, 0xFF550000);
    WritePicture("scroll1bar_right.bmp", 4, 13, 0xFF660000);
    UIScrollBar* horizontal = MakeBar(UIScrollBar::kHorizontal, 100);
    horizontal->SetRange(6, 4, 10);
    horizontal->SetPos(3);
    Draw(*horizontal);
    // The same table serves with the axes swapped: c.y is now the column, and row 6 runs through
    // the middle of the 13-pixel thickness.
    for (const auto& c : cases) {
        EXPECT_EQ(Rgb(PixelAt(*horizontal, c.y, 6)), c.rgb) << c.y;
    }
}

TEST_F(ScrollBarTest, TheFilledSkinsDrawTrackAndThumbInTheirColours) {
    const std::string basic = "basic_interface\\";
    WritePicture(basic + "dialscr_up.bmp", 10, 10, 0xFF0000AA);
    WritePicture(basic + "dialscr_down.bmp", 10, 10, 0xFF0000BB);
    WritePicture(basic + "dialscr_up1.bmp", 9, 9, 0xFF0000CC);
    WritePicture(basic + "dialscr_down1.bmp", 9, 9, 0xFF0000DD);
    // Bars of 100 pixels, range 6 of 10 rows, position 3; pixel (3, y) expected.
    struct Case {
        std::function<UIScrollBar*()> make;
        std::vector<std::pair<int, DWORD>> pixels;
    };
    // Each skin has its own button length, so the same range puts the thumb elsewhere. In the
    // first skin rows 34 to 65 belong to the thumb, but its grey starts at 35, and the first row
    // keeps the track's black. The last skin is sampled only on both sides of the thumb's two
    // borders, so it needs no button pictures.
    const std::vector<Case> cases = {
        // Thumb: 80 x 4 / 10 = 32 long at 10 + 48 x 3 / 6 = 34.
        {[&] { return MakeBar<UIScrollBar2>(UIScrollBar::kVertical, 100); },
         {{0, 0x0000AA},
          {20, 0x000000},
          {34, 0x000000},
          {35, 0xA5AAAF},
          {65, 0xA5AAAF},
          {66, 0x000000},
          {89, 0x0000BB},
          {99, Rgb(kDCColorKey)}}},
        // Thumb: 82 x 4 / 10 = 32 long at 9 + 50 x 3 / 6 = 34.
        {[&] { return MakeBar<UIScrollBar3>(UIScrollBar::kVertical, 100); },
         {{0, 0x0000CC}, {20, 0xF1F1F1}, {35, 0xE9E9E9}, {65, 0xE9E9E9}, {66, 0xF1F1F1}, {91, 0x0000DD}}},
        // Thumb: 90 x 4 / 10 = 36 long at 5 + 54 x 3 / 6 = 32.
        {[&] { return MakeBar<UITsdexScrollBar>(UIScrollBar::kVertical, 100); },
         {{31, 0xFFFFFF}, {32, 0xE9E9E9}, {67, 0xE9E9E9}, {68, 0xFFFFFF}}},
    };
    for (const Case& c : cases) {
        UIScrollBar* bar = c.make();
        bar->SetRange(6, 4, 10);
        bar->SetPos(3);
        Draw(*bar);
        for (const auto& [y, rgb] : c.pixels) {
            EXPECT_EQ(Rgb(PixelAt(*bar, 3, y)), rgb) << typeid(*bar).name() << " y " << y;
        }
    }
}

// For 4 of 1000 lines the proportional length rounds down to 0 in all of these skins. SetRange
// raises it to 8, but three skins compute it again while drawing, without the minimum. After that
// no row hits the thumb, so the bar can no longer be dragged.
TEST_F(ScrollBarTest, SomeSkinsKeepTheMinimumThumbOnlyUntilTheFirstDraw) {
    const struct {
        std::function<UIScrollBar*()> make;
        bool keeps;
    } cases[] = {
        {[&] { return MakeBar<UIScrollBar>(UIScrollBar::kVertical, 100); }, true},
        {[&] { return MakeBar<UIScrollBar2>(UIScrollBar::kVertical, 100); }, true},
        {[&] { return MakeBar<UIAchScrollBar>(UIScrollBar::kVertical, 100); }, true},
        {[&] { return MakeBar<UIScrollBar3>(UIScrollBar::kVertical, 100); }, false},
        {[&] { return MakeBar<UIScrollBar_Navi>(UIScrollBar::kVertical, 100); }, false},
        {[&] { return MakeBar<UITsdexScrollBar>(UIScrollBar::kVertical, 100); }, false},
    };
    for (const auto& c : cases) {
        UIScrollBar* bar = c.make();
        bar->SetRange(996, 4, 1000);
        EXPECT_EQ(bar->GetThumbLength(), 8);
        Draw(*bar);
        EXPECT_EQ(bar->GetThumbLength() == 8, c.keeps) << typeid(*bar).name();
        if (!c.keeps) {
            EXPECT_EQ(bar->GetThumbLength(), 0);
            for (int y = 0; y < 100; ++y) {
                EXPECT_NE(bar->HitTestPart(3, y), UIScrollBar::kPartThumb) << y;
            }
        }
    }
}

TEST_F(ScrollBarTest, TheSkinsSizes) {
    // The bars are only constructed, without Setup, so the sizes compared are those the
    // constructors set. The table owns them through unique_ptr, which is why the loop has to go by
    // reference.
    const struct {
        std::unique_ptr<UIScrollBar> bar;
        int button, thickness;
    } cases[] = {
        {std::make_unique<UIScrollBar>(), 13, 13},        {std::make_unique<UIScrollBar2>(), 10, 13},
        {std::make_unique<UIScrollBar3>(), 9, 13},        {std::make_unique<UIScrollBar4>(), 0, 6},
        {std::make_unique<UIScrollBar_Custom>(), 13, 13}, {std::make_unique<UIScrollBar_Navi>(), 7, 7},
        {std::make_unique<UIAchScrollBar>(), 11, 11},     {std::make_unique<UITsdexScrollBar>(), 5, 13},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.bar->GetButtonLength(), c.button) << typeid(*c.bar).name();
        EXPECT_EQ(c.bar->GetThickness(), c.thickness) << typeid(*c.bar).name();
    }
    UIScrollBar4 thin;
    thin.Setup(0, 0, UIScrollBar::kHorizontal, 100);
    // A share of the track would be 100 x 1 / 11 = 9, so the 12 shows that page and total have no
    // effect on this thumb. The buttons have length 0, which leaves the whole 100 pixels as track:
    // the offset is 88 x 5 / 10 = 44.
    thin.SetRange(10, 1, 11);
    EXPECT_EQ(thin.GetThumbLength(), 12) << "a fixed thumb";
    thin.SetPos(5);
    EXPECT_EQ(thin.GetThumbPos(), (100 - 12) * 5 / 10);
}

// The navigation bar's thumb: its top, a body tiled with the "down" picture over the
// thumb's length, then the "mid" picture closing it; at three thumb lengths.
TEST_F(ScrollBarTest, TheNaviBarTilesItsThumbWithDownAndClosesItWithMid) {
    const std::string folder = "navigation_interface3\\";
    WritePicture(folder + "Navi_scroll_up.bmp", 7, 7, 0xFF000011);
    WritePicture(folder + "Navi_scroll_mid.bmp", 7, 7, 0xFF000022);
    WritePicture(folder + "Navi_scroll_down.bmp", 7, 7, 0xFF000033);
    WritePicture(folder + "Navi_bar_up.bmp", 7, 3, 0xFF000044);
    WritePicture(folder + "Navi_bar_mid.bmp", 7, 5, 0xFF000055);
    WritePicture(folder + "Navi_bar_down.bmp", 7, 3, 0xFF000066);
    constexpr DWORD kTrack = 0x000022, kTop = 0x000044, kClose = 0x000055, kBody = 0x000066;
    const struct {
        int range, page, total, pos;
        int thumb, top; // the thumb's length and its first row
    } cases[] = {
        {6, 4, 10, 3, 22, 24}, // track 56: 56 x 4 / 10; 7 + 34 x 3 / 6
        {1, 9, 10, 0, 50, 7},
        {45, 5, 50, 20, 8, 28}, // the 8-pixel least thumb of a first drawing: 7 + 48 x 20 / 45
    };
    for (const auto& c : cases) {
        auto* bar = MakeBar<UIScrollBar_Navi>(UIScrollBar::kVertical, 70);
        bar->SetRange(c.range, c.page, c.total);
        bar->SetPos(c.pos);
        ASSERT_EQ(bar->GetThumbLength(), c.thumb);
        ASSERT_EQ(bar->GetThumbPos() + 7, c.top);
        // Cleared right before drawing, so that the flag checked afterwards can come only from
        // Draw: drawing this bar invalidates its owner.
        m_owner->ClearInvalidated();
        Draw(*bar);
        EXPECT_TRUE(m_owner->IsInvalidated());
        // The thumb length counts only the body. With the 3-row top and the 5-row closing picture
        // the painted thumb is 8 rows longer than GetThumbLength: for the first case 24 to 26, 27
        // to 48 and 49 to 53.
        const int body = c.top + 3;
        const int close = body + c.thumb;
        for (int y = 0; y < 70; ++y) {
            // Buttons and track come first and the thumb overrides them, as in the drawing. With a
            // thumb of 50 at row 7 the closing picture covers rows 60 to 64 and so lies over the
            // first two rows of the down button.
            DWORD expected = y < 7 ? 0x000011 : y >= 63 ? 0x000033 : kTrack;
            if (y >= c.top && y < body) {
                expected = kTop;
            } else if (y >= body && y < close) {
                expected = kBody;
            } else if (y >= close && y < close + 5) {
                expected = kClose;
            }
            EXPECT_EQ(Rgb(PixelAt(*bar, 3, y)), expected) << c.thumb << " at " << y;
        }
    }
}

// Every picture of the navigation bar, its thumb too, is taken from the selected skin
// when the skin has one.
TEST_F(ScrollBarTest, TheNaviBarTakesItsPicturesFromTheSkin) {
    const std::string folder = "navigation_interface3\\";
    // The plain folder holds all six pictures in one colour, 0x000011, which is not among the
    // expected rows. Any piece taken from there instead of from the skin would show at once.
    for (const char* name : {"Navi_scroll_up.bmp", "Navi_scroll_mid.bmp", "Navi_scroll_down.bmp", "Navi_bar_up.bmp",
                             "Navi_bar_mid.bmp", "Navi_bar_down.bmp"}) {
        WritePicture(folder + name, 7, 3, 0xFF000011);
    }
    const struct {
        const char* name;
        int height;
        DWORD argb;
    } skinned[] = {{"Navi_scroll_mid.bmp", 7, 0xFF0000A1},
                   {"Navi_bar_up.bmp", 3, 0xFF0000A2},
                   {"Navi_bar_down.bmp", 3, 0xFF0000A3},
                   {"Navi_bar_mid.bmp", 5, 0xFF0000A4}};
    for (const auto& picture : skinned) {
        m_env.WriteData("texture\\skin\\blue\\" + folder + picture.name,
                        WriteBmp24(7, picture.height, std::vector<DWORD>(7 * picture.height, picture.argb)));
    }
    // The services are global. They are set before the bar is made and put back to the default as
    // soon as it is drawn; the pixels are already in the bar by then, and later tests must not see
    // the skin.
    UIPathServices services;
    services.isGameMode = [] { return true; };
    services.hasSelectedSkin = [] { return true; };
    services.skinFolder = [] { return std::string("skin\\blue\\"); };
    SetUIPathServices(services);
    auto* bar = MakeBar<UIScrollBar_Navi>(UIScrollBar::kVertical, 70);
    bar->SetRange(6, 4, 10); // thumb 22 from row 24
    bar->SetPos(3);
    Draw(*bar);
    SetUIPathServices(UIPathServices());
    // With the thumb at 24 and 22 long, its top starts at 24, the body runs from 27 to 48 and the
    // closing picture from 49 to 53. Row 53 also proves the height, since the plain closing
    // picture has only 3 rows.
    const struct {
        int y;
        DWORD rgb;
    } rows[] = {{10, 0x0000A1}, {24, 0x0000A2}, {27, 0x0000A3}, {48, 0x0000A3}, {49, 0x0000A4}, {53, 0x0000A4}};
    for (const auto& row : rows) {
        EXPECT_EQ(Rgb(PixelAt(*bar, 3, row.y)), row.rgb) << row.y;
    }
}

} // namespace
