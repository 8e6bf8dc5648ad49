/*
 * Exercises frame windows through the messages and mouse calls they receive, together with the
 * drawing and formatting helpers they offer. A press takes the capture and starts a drag, moves
 * shift the window while it holds the capture, and a release with the capture ends the drag. The
 * drag state is not readable directly, so the tests infer it from transparency and from the Escape
 * order. Drawing is checked by reading pixels back, and fitting and timing by plain numbers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gamedata/item_record.h"
#include "gamedata/item_text_tables.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/spr_res.h"
#include "locale/ui_path.h"
#include "support/ui_harness.h"
#include "ui/framework/snap_mgr.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_messages.h"
#include "window_mgr_fixture.h"

namespace {

using windowtest::WindowMgrTest;

// A frame window that records the messages it gets.
class RecordingFrame : public UIFrameWnd {
public:
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override {
        // Recorded before the base class handles it, so a message the window sends itself while
        // doing so comes later in the list.
        received.push_back({sender, message, a});
        return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
    struct Message {
        UIWindow* sender;
        int message;
        std::intptr_t a;
    };
    std::vector<Message> received;
};

class FrameWndTest : public WindowMgrTest {
protected:
    // A listed frame window of 100 x 80 at (200, 150), away from every edge.
    RecordingFrame* Listed(int id = 77) {
        auto* window = new RecordingFrame();
        window->Create(100, 80);
        // This is the snapping move, so the place has to be clear of the screen edges for the
        // window to stay exactly there.
        window->Move(200, 150);
        window->SetId(id);
        // From here the window manager lists the window; no test deletes one directly.
        g_windowMgr.AddWindow(window);
        return window;
    }
    // Puts another id first for Escape, presses the window and answers whether the press
    // put the window's id first again: a press on the window whose drag is in progress does not.
    static bool PressCountsAsNew(UIFrameWnd* window, int x, int y) {
        // With another id in front, finding the window's own id there again can only come from the
        // press below. The press also starts or continues a drag, so callers release the button
        // afterwards.
        g_windowMgr.TouchWindowId(kOtherId);
        window->OnLBtnDown(x, y);
        return g_windowMgr.GetEscapeOrder().front() == window->GetId();
    }
    // Must differ from the ids the tests give their windows, 77 and 78.
    static constexpr int kOtherId = 400;
};

TEST_F(FrameWndTest, EnterAndEscapeBecomeTheDefaultAndCancelCommands) {
    RecordingFrame* window = Listed();
    window->SetDefaultCommand(CMD_OK);
    window->SetCancelCommand(CMD_CLOSE);
    EXPECT_EQ(window->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0), 0);
    // The first entry is the Enter message itself, the second the command it turned into.
    ASSERT_EQ(window->received.size(), 2u);
    EXPECT_EQ(window->received[1].message, UIM_COMMAND);
    EXPECT_EQ(window->received[1].a, CMD_OK);
    EXPECT_EQ(window->received[1].sender, window) << "the window sends it to itself";
    window->SendMsg(nullptr, UIM_CANCEL, 0, 0, 0, 0);
    EXPECT_EQ(window->received.back().a, CMD_CLOSE);

    window->received.clear();
    window->SetDefaultCommand(0);
    EXPECT_EQ(window->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0), 0);
    EXPECT_EQ(window->received.size(), 1u) << "command 0 sends nothing";

    RecordingFrame fresh;
    EXPECT_EQ(fresh.GetDefaultCommand(), WID_NONE);
    EXPECT_EQ(fresh.GetCancelCommand(), WID_NONE);
}

TEST_F(FrameWndTest, LinkClicksStopAtTheFrameWindow) {
    testsupport::RecordingParentWindow parent;
    auto* child = new UIFrameWnd();
    parent.AddChild(child);
    EXPECT_EQ(child->SendMsg(nullptr, UIM_LINKCLICK, 1, 2, 0, 0), 0);
    EXPECT_TRUE(parent.Messages().empty());
    child->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
    // The window has no default command set, and still the message is not handed up to the parent.
    EXPECT_TRUE(parent.Messages().empty()) << "a frame window answers Enter itself";
}

TEST_F(FrameWndTest, DraggingMovesTheWindowHalfTransparentAndOpaqueAgainAfterwards) {
    RecordingFrame* window = Listed();
    window->OnLBtnDown(10, 10);
    EXPECT_EQ(g_windowMgr.GetCapture(), window);
    EXPECT_EQ(window->GetTargetAlpha(), 128u);
    EXPECT_EQ(g_windowMgr.GetEscapeOrder().front(), 77) << "a pressed window comes first for Escape";
    EXPECT_FALSE(PressCountsAsNew(window, 10, 10)) << "its drag is in progress";
    // Coordinates are relative to the window. The press was at 10, so 40 means 30 to the right:
    // 200 becomes 230.
    window->OnMouseMove(40, 10);
    EXPECT_EQ(window->GetX(), 230);
    EXPECT_EQ(window->GetY(), 150);
    window->OnMouseMove(10, 25); // relative to the window's new place: 15 further down
    EXPECT_EQ(window->GetX(), 230);
    EXPECT_EQ(window->GetY(), 165);
    window->OnLBtnUp(10, 25);
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
    EXPECT_EQ(window->GetTargetAlpha(), 255u);
    EXPECT_TRUE(PressCountsAsNew(window, 10, 25)) << "its drag ended";
    // Ends the drag that the check above started.
    window->OnLBtnUp(10, 25);
}

TEST_F(FrameWndTest, MovesNeedTheCaptureAndSnapToTheScreenEdges) {
    RecordingFrame* window = Listed();
    RecordingFrame* other = Listed(78);
    g_windowMgr.SetCapture(other);
    // Move and release are both ignored here: the window keeps its place and the other one its
    // capture.
    window->OnMouseMove(50, 50);
    window->OnLBtnUp(50, 50);
    EXPECT_EQ(window->GetX(), 200) << "another window holds the capture";
    EXPECT_EQ(g_windowMgr.GetCapture(), other);
    g_windowMgr.ReleaseCapture();

    // The window is 100 x 80, so its bottom edge would be at 395 + 80 = 475 on a screen 480 high.
    // Snapping gives y = 400.
    window->Move(6, 395); // 6 from the left edge, 5 from the bottom
    EXPECT_EQ(window->GetX(), 0);
    EXPECT_EQ(window->GetY(), 400);
    EXPECT_EQ(g_windowMgr.GetSnapRects().at(window).x, 0) << "a moved window keeps its snap rectangle";
    other->Move(300, 150);
    // 193 + 100 = 293 falls 7 short of 300, so the window is pulled to 200.
    window->Move(193, 150); // its right edge 7 pixels from the other's left edge
    EXPECT_EQ(window->GetX(), 200);
}

TEST_F(FrameWndTest, AWindowLosingTheCaptureMidDragStaysHalfTransparentUntilItsNextRelease) {
    RecordingFrame* window = Listed();
    window->OnLBtnDown(5, 5);
    RecordingFrame* thief = Listed(78);
    g_windowMgr.SetCapture(thief);
    EXPECT_EQ(window->GetTargetAlpha(), 128u) << "the window is not told";
    window->OnMouseMove(40, 5);
    window->OnLBtnUp(40, 5);
    EXPECT_EQ(window->GetX(), 200) << "without the capture the window neither moves";
    EXPECT_EQ(window->GetTargetAlpha(), 128u) << "nor ends its drag";
    EXPECT_EQ(g_windowMgr.GetCapture(), thief);

    g_windowMgr.ReleaseCapture();
    // The press does not count as new, yet it takes the capture back, which lets the release below
    // finish the old drag.
    EXPECT_FALSE(PressCountsAsNew(window, 5, 5)) << "its drag is still in progress";
    window->OnLBtnUp(5, 5);
    EXPECT_EQ(window->GetTargetAlpha(), 255u) << "the next press and release on it";
    EXPECT_TRUE(PressCountsAsNew(window, 5, 5)) << "its drag ended";
    window->OnLBtnUp(5, 5);

    ASSERT_TRUE(PressCountsAsNew(thief, 5, 5));
    // A second press without a release leaves the thief in mid-drag, the state in which it is
    // destroyed next.
    ASSERT_FALSE(PressCountsAsNew(thief, 5, 5)) << "the thief's drag is in progress";
    g_windowMgr.DestroyWindowLater(thief);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
    // A new window gets the same id, so a drag left over from the destroyed one would show up here
    // as a press that is not new.
    EXPECT_TRUE(PressCountsAsNew(Listed(78), 5, 5)) << "the dragged window went, and its drag with it";
}

TEST(FrameWndMoney, ColoursFollowTheAmount) {
    struct Case {
        std::int64_t amount;
        DWORD first;
        DWORD second;
    };
    // Neighbouring amounts such as 1000000 and 999999, 1000 and 999, or 10 and 9 stand on either
    // side of a change of colours. Negative amounts get the colours of the lowest step.
    const Case cases[] = {
        {2000000000, 0x7F00FF, 0xFF}, {100000000, 0x64C8C8, 0x000000}, {10000000, 0xFF, 0xFFFFFFFF},
        {1000000, 0xFF00, 0x000000},  {999999, 0xFF0000, 0xFFFFFFFF},  {10000, 0xFF1EFF, 0xFFFFFFFF},
        {1000, 0xFFFF, 0xFF},         {999, 0xFFFF00, 0xFF0000},       {10, 0xC800C8, 0xFF0000},
        {9, 0xFFFF00, 0x000000},      {-5, 0xFFFF00, 0x000000},
    };
    for (const Case& c : cases) {
        const MoneyColour colour = GetMoneyColor(c.amount);
        EXPECT_EQ(colour.first, c.first) << c.amount;
        EXPECT_EQ(colour.second, c.second) << c.amount;
    }
}

TEST_F(FrameWndTest, EllipsisKeepsWholeCharactersAndFallsBackToTheText) {
    UIFrameWnd window;
    const char* fits = "abc";
    // Comparing two char pointers compares addresses, so this demands the caller's own pointer and
    // not an equal copy.
    EXPECT_EQ(window.EllipsizeText(fits, 500, 0, 12, false), fits) << "the very same text";
    const char* longText = "abcdefghijklmnopqrstuvwxyz";
    // Measuring a sample makes the limit independent of the font: five letters and the dots are
    // known to fit.
    const int limit = UIWindow::GetTextWidth("abcde...", 0, 0, 12, false);
    const std::string shortened = window.EllipsizeText(longText, limit, 0, 12, false);
    EXPECT_EQ(shortened.substr(shortened.size() - 3), "...");
    EXPECT_LE(UIWindow::GetTextWidth(shortened.c_str(), 0, 0, 12, false), limit);
    EXPECT_GE(shortened.size(), 5u);
    // Text that cannot be shortened comes back whole, although it is wider than the limit.
    EXPECT_EQ(window.EllipsizeText(longText, 1, 0, 12, false), longText) << "not one character fits";
    EXPECT_EQ(window.EllipsizeText(nullptr, 10, 0, 12, false), nullptr);
}

TEST_F(FrameWndTest, TheSystemBoxPlacesItsTilesByWidth) {
    // Each piece a 14 x 14 square of its own colour.
    const char* pieces[] = {"lu", "mu", "ru", "lm", "rm", "ld", "md", "rd"};
    DWORD colour = 0x101010;
    for (const char* piece : pieces) {
        // The pieces have to be on disk before the first box is drawn. Distinct colours let a
        // single pixel tell which piece covers it.
        WriteBitmap(std::string(kUIFolder) + "sysbox_" + piece + ".bmp", 14, 14, std::vector<DWORD>(14 * 14, colour));
        colour += 0x101010;
    }
    auto topMiddleTiles = [this](int width) {
        UIFrameWnd window;
        window.Create(100, 60);
        window.DrawSysBox(0, 0, width, 60);
        // The top middle pieces are the second colour.
        int tiles = 0;
        // Samples the left column of each possible tile. At width 28 the two corners fill the row
        // and x = 14 shows the right one. At 29 one column is left between them, which takes a
        // tile.
        for (int x = 14; x + 14 <= width; x += 14) {
            if ((PixelAt(window, x, 1) & 0xFFFFFF) == 0x202020) {
                ++tiles;
            }
        }
        return tiles;
    };
    EXPECT_EQ(topMiddleTiles(28), 0);
    EXPECT_EQ(topMiddleTiles(29), 1);
    // 56 - 28 leaves 28 pixels, exactly two tiles; the sample at 42 meets the right corner.
    EXPECT_EQ(topMiddleTiles(56), 2);
}

TEST_F(FrameWndTest, ItemCountsStandOutlinedBesideTheIconBySize) {
    g_itemDescTable.clear();
    SItemRecord item;
    item.SetItemId(501);
    auto drawnAt = [this, &item](int count, bool compact = false) {
        // A new window for each call, so that earlier drawing cannot widen the measured bounds.
        // Without an icon file only the digits are measured.
        UIFrameWnd window;
        window.Create(80, 40);
        item.count = count;
        window.DrawItemIconWithCount(0, 0, item, true, compact);
        return DrawnBounds(window);
    };
    EXPECT_EQ(drawnAt(0).right, 0) << "no count, and no icon file";
    EXPECT_EQ(drawnAt(-1).right, 0);
    const RECT small = drawnAt(15);
    const RECT large = drawnAt(1500);
    // The outline should begin at 13; the bound of 12 leaves one pixel of slack.
    EXPECT_GE(small.left, 12) << "the outline starts one pixel left of x + 14";
    EXPECT_LE(small.left, 15);
    EXPECT_LT(large.left, 3) << "counts of 1000 and more start at x";
    EXPECT_GE(small.top, 13);
    const RECT compact = drawnAt(5, true);
    EXPECT_GE(compact.left, 16) << "a compact count stands plain at x + 16";
    EXPECT_GE(compact.top, 20);
}

} // namespace

namespace {

TEST_F(FrameWndTest, AMotionIsFittedIntoItsBoxCentredOrScaledDown) {
    CSprRes sprite;
    CSprImage* image = sprite.AddImage(CSprRes::SPRITE_PALETTE);
    image->width = 20;
    image->height = 30;
    CActMotion motion;
    motion.SetClipCount(1);
    // The clip's offset is minus half the image size, so the image lies centred on the motion's
    // origin.
    motion.clips[0].x = -10;
    motion.clips[0].y = -15;
    motion.clips[0].spriteIndex = 0;
    int x = 0;
    int y = 0;
    float scale = 0;
    ASSERT_TRUE(FitMotionInBox(motion, sprite, 100, 100, x, y, scale));
    EXPECT_EQ(scale, 1.0f);
    // A 20 x 30 image in a 100 x 100 box starts at (40, 35); taking off the clip offset (-10, -15)
    // puts the origin at (50, 50). There is room to spare, yet the scale stays 1.
    EXPECT_EQ(x, 50) << "centred both ways";
    EXPECT_EQ(y, 50);
    ASSERT_TRUE(FitMotionInBox(motion, sprite, 10, 10, x, y, scale));
    // Height allows 10 / 30 and width 10 / 20; the smaller factor wins so that both sides fit.
    EXPECT_FLOAT_EQ(scale, 10.0f / 30.0f) << "the taller side decides";
    EXPECT_EQ(x, 4) << "centred across";
    EXPECT_EQ(y, 5);
    // A box without width is refused.
    EXPECT_FALSE(FitMotionInBox(motion, sprite, 0, 10, x, y, scale));
    // The sprite holds one image, at index 0, so index 3 finds none.
    motion.clips[0].spriteIndex = 3;
    EXPECT_FALSE(FitMotionInBox(motion, sprite, 100, 100, x, y, scale)) << "the first clip shows no image";
}

TEST_F(FrameWndTest, TheAnimationFrameFollowsTheClock) {
    SetNow(250);
    // The period is split evenly among the frames: with 4 frames in 1000 ms each lasts 250, so 250
    // is the first moment of frame 1.
    EXPECT_EQ(PickAnimFrame(4, 1000), 1);
    SetNow(1999);
    // 1999 is 999 into the second round, still within the last frame.
    EXPECT_EQ(PickAnimFrame(4, 1000), 3);
    EXPECT_EQ(PickAnimFrame(4, 0), 0) << "no period";
}

} // namespace
