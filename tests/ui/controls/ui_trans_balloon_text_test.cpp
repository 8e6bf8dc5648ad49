// The balloons over the scene: translucent text balloons, the colour-code balloon and the
// achievement banner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_fixture.h"
#include "ui/controls/ui_trans_balloon_text.h"

namespace {

using controlstest::ControlsTest;

// The value a pixel keeps where nothing was drawn. It is compared with all four bytes, unlike
// drawn colours, which are compared after Rgb has removed the top byte.
constexpr DWORD kKey = 0xFFFF00FF;
constexpr COLORREF kRedWord = 0x0000FF; // GDI words; pixels read 0x00RRGGBB
constexpr DWORD kRedPixel = 0xFF0000;
constexpr DWORD kWhitePixel = 0xFFFFFF;

// Drops the top byte, so a check for a colour does not depend on the alpha that the drawing left
// there.
DWORD Rgb(DWORD pixel) { return pixel & 0x00FFFFFF; }

int Height(const std::string& line, int size = 12) { return UIWindow::GetTextHeight(line.c_str(), 0, 0, size); }
int Width(const std::string& line, int size = 12) { return UIWindow::GetTextWidth(line.c_str(), 0, 0, size); }

// The tests check a balloon in two ways: through its stored lines and size, and through the pixels
// it leaves on its surface. Pixel checks need a Draw after the last change to the balloon.
class BalloonTest : public ControlsTest {
protected:
    // The balloon starts at 8 by 8, too small for any text used here, so a larger size later on
    // must come from the balloon's own layout or an explicit Resize. The window manager is given
    // the pointer, and the tests do not delete it.
    template <class T> T& Make() {
        auto* balloon = new T();
        balloon->Create(8, 8);
        g_windowMgr.AddWindow(balloon);
        return *balloon;
    }

    // Pixels of one colour in the rows [top, bottom).
    static int Count(const UIWindow& window, DWORD rgb, int top, int bottom) {
        // The key is tested before the top byte is masked away, so untouched background is not
        // counted, whatever colour is being looked for.
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < window.GetWidth(); ++x) {
                count += PixelAt(window, x, y) != kKey && Rgb(PixelAt(window, x, y)) == rgb ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(BalloonTest, AHundredBytesAt35MakeThreeLinesAndTheBalloonFitsThem) {
    auto& balloon = Make<UITransBalloonText>();
    const std::string text(100, 'w');
    // The limit counts bytes, and a text without blanks is cut hard at it: 35, 35 and 30.
    balloon.SetText(text.c_str(), 35);
    ASSERT_EQ(balloon.GetLines().size(), 3u);
    EXPECT_EQ(balloon.GetLines()[0].size(), 35u);
    EXPECT_EQ(balloon.GetLines()[1].size(), 35u);
    EXPECT_EQ(balloon.GetLines()[2].size(), 30u);
    // The widest line sets the width, with 12 pixels added for the margins.
    EXPECT_EQ(balloon.GetWidth(), Width(std::string(35, 'w')) + 12);
    // The 16 pixels around the text are 4 above the first line, two gaps of 4 between the three
    // lines, and 4 below the last.
    EXPECT_EQ(balloon.GetHeight(), 4 + 3 * Height(std::string(35, 'w')) + 12);

    balloon.SetText("", 35);
    EXPECT_EQ(balloon.GetLines().size(), 3u) << "an empty text changes nothing";
    // A new font size lays the stored lines out again at once, without another SetText.
    balloon.SetFontSize(20);
    EXPECT_EQ(balloon.GetHeight(), 4 + 3 * Height(std::string(35, 'w'), 20) + 12);
}

TEST_F(BalloonTest, LinesTakeTheirOwnColourOrTheTextColour) {
    auto& balloon = Make<UITransBalloonText>();
    balloon.m_fontColor = 0xFFFFFF;
    // The three calls give one line a colour of its own, one no colour, and one the value 0. Since
    // 0 stands for the text colour, black cannot be asked for this way.
    balloon.SetColoredLine("first line", kRedWord);
    balloon.AddLine("second line");
    balloon.AddColoredLine("third line", 0);
    ASSERT_EQ(balloon.GetLines().size(), 3u);
    Draw(balloon);
    const int h = Height("first line");
    EXPECT_GT(Count(balloon, kRedPixel, 4, 4 + h), 0);
    // The rows searched start after the first line and its gap of 4, so red found here would mean
    // that the first line's colour had spilled into the others.
    EXPECT_EQ(Count(balloon, kRedPixel, 4 + h + 4, balloon.GetHeight()), 0) << "colour 0 is the text colour";
    EXPECT_GT(Count(balloon, kWhitePixel, 4 + h + 4, 4 + 2 * h + 4), 0);

    // New text keeps the stored colours: its first line is red.
    balloon.SetText("replaced words", 35);
    ASSERT_EQ(balloon.GetLines().size(), 1u);
    EXPECT_EQ(balloon.GetLineColors().front(), kRedWord);
    Draw(balloon);
    EXPECT_GT(Count(balloon, kRedPixel, 0, balloon.GetHeight()), 0);
}

TEST_F(BalloonTest, AGreyCutCornerFrameOverATransparentSurface) {
    auto& balloon = Make<UITransBalloonText>();
    balloon.SetText("hello", 35);
    Draw(balloon);
    EXPECT_EQ(PixelAt(balloon, 0, 0), kKey) << "the corner is cut";
    // The frame shows at 3 pixels along the top and the left edge but not in the corner itself.
    // Its grey is compared without alpha, while the gaps must be exactly the key.
    EXPECT_EQ(Rgb(PixelAt(balloon, 3, 0)), 0x5C5C5Cu);
    EXPECT_EQ(Rgb(PixelAt(balloon, 0, 3)), 0x5C5C5Cu);
    EXPECT_EQ(PixelAt(balloon, 2, 2), kKey) << "the backdrop shows through";

    // Without lines nothing is drawn at all.
    UITransBalloonText empty;
    // This balloon lives on the stack and is not given to the window manager, so it can go away at
    // the end of the test without a pointer to it staying behind.
    empty.Create(20, 20);
    Draw(empty);
    EXPECT_EQ(CountDrawn(empty), 0);
}

TEST_F(BalloonTest, TheBackdropFollowsTheWindowAndTheMousePassesThrough) {
    auto& balloon = Make<UITransBalloonText>();
    RECT rect{};
    DWORD colour = 0;
    // Even before any text the rectangle is available, with a default colour whose top byte 0x66
    // holds the opacity.
    ASSERT_TRUE(balloon.GetBackdropRect(&rect, &colour));
    EXPECT_EQ(colour, 0x66000000u);
    balloon.SetText("some words", 35);
    balloon.Move(40, 60);
    balloon.SetBackdropColor(0x88000000);
    // The rectangle is asked for again after the text, the move and the colour have changed,
    // because it is worked out from the window's current place and size.
    ASSERT_TRUE(balloon.GetBackdropRect(&rect, &colour));
    EXPECT_EQ(rect.left, 40);
    EXPECT_EQ(rect.top, 60);
    EXPECT_EQ(rect.right, 40 + balloon.GetWidth());
    EXPECT_EQ(rect.bottom, 60 + balloon.GetHeight());
    EXPECT_EQ(colour, 0x88000000u);
    EXPECT_FALSE(balloon.IsHitTestable());
    // The balloon stays at the back of the window list while the hit test lets the mouse through.
    EXPECT_EQ(g_windowMgr.GetZList().back(), &balloon);

    balloon.OnProcess();
    balloon.OnProcess();
    EXPECT_EQ(balloon.GetFrameCount(), 2);
}

TEST_F(BalloonTest, ReplaceLineTakesOnlyExistingNonEmptyLines) {
    auto& balloon = Make<UITransBalloonText>();
    EXPECT_EQ(balloon.ReplaceLine("x", 0), 0) << "no lines";
    balloon.AddLine("one");
    balloon.AddLine("");
    balloon.AddLine("three");
    // Taken before any replacement, to show afterwards that other words in a line do not change
    // the width.
    const int width = balloon.GetWidth();
    const struct {
        int n, answer;
        std::vector<std::string> lines;
    } cases[] = {
        {0, 1, {"ONE", "", "three"}}, {-1, 1, {"ONE", "", "THREE"}}, {1, 0, {"ONE", "", "THREE"}},
        {3, 0, {"ONE", "", "THREE"}}, {-2, 0, {"ONE", "", "THREE"}}, {99, 0, {"ONE", "", "THREE"}},
    };
    // Runs in step with the cases: entry i is the text offered in case i. "TWO" is offered to the
    // empty line and must not appear.
    const char* texts[] = {"ONE", "THREE", "TWO", "x", "x", "x"};
    int i = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(balloon.ReplaceLine(texts[i++], c.n), c.answer) << c.n;
        EXPECT_EQ(balloon.GetLines(), c.lines) << c.n;
    }
    EXPECT_EQ(balloon.GetWidth(), width) << "no relayout";
}

TEST_F(BalloonTest, ColourCodeModeWrapsWithoutCountingCodesAndColoursThePieces) {
    auto& balloon = Make<UITransBalloonText>();
    balloon.m_colorCodeMode = 1;
    // The text has 15 bytes, of which the code takes 7. The remaining 8 letters fit the limit
    // exactly, so it stays one line, and the code is kept in it for the drawing to read.
    balloon.SetText("abc^FF0000defgh", 8);
    ASSERT_EQ(balloon.GetLines(), std::vector<std::string>{"abc^FF0000defgh"});
    Draw(balloon);
    EXPECT_GT(Count(balloon, kRedPixel, 0, balloon.GetHeight()), 0);

    balloon.m_colorCodeMode = 0;
    // With the mode off the code counts as ordinary text, so the same 15 bytes break at 8 into two
    // lines.
    balloon.SetText("abc^FF0000defgh", 8);
    EXPECT_EQ(balloon.GetLines().size(), 2u);
}

TEST_F(BalloonTest, TheColourBalloonDrawsItsFirstLineOnlyWithoutAFrame) {
    auto& balloon = Make<UIColorTransBalloonText>();
    balloon.m_colorCodeMode = 1;
    // Without the code the words are "red white", and the limit of 6 parts them at the blank. The
    // text must make a second line, or the test could not show that it is left undrawn.
    balloon.SetText("^FF0000red white", 6);
    ASSERT_GE(balloon.GetLines().size(), 2u);
    Draw(balloon);
    const int h = Height("red");
    EXPECT_GT(Count(balloon, kRedPixel, 4, 4 + h), 0);
    EXPECT_EQ(PixelAt(balloon, 3, 0), kKey) << "no frame";
    EXPECT_EQ(balloon.GetLines()[1], "white");
    // The two counts are added so that one check covers both faults: red below the first line and
    // white anywhere in the balloon.
    EXPECT_EQ(Count(balloon, kRedPixel, 4 + h + 4, balloon.GetHeight()) +
                  Count(balloon, kWhitePixel, 0, balloon.GetHeight()),
              0)
        << "the first line is red from its start; the second is not drawn";
}

TEST_F(BalloonTest, TheAchievementBannerCentresItsLinesAndKeepsItsSize) {
    auto& banner = Make<UIAchBalloonText>();
    // The size is set before the text. The other balloons would fit themselves to their lines, so
    // the width and height read back below show that the banner does not.
    banner.Resize(640, 50);
    banner.SetText("Deep Caves Explorer", 11);
    banner.SetFontSize(20);
    ASSERT_EQ(banner.GetLines().size(), 2u);
    EXPECT_EQ(banner.GetWidth(), 640);
    EXPECT_EQ(banner.GetHeight(), 50);
    Draw(banner);
    const RECT drawn = DrawnBounds(banner);
    const int h = UIWindow::GetTextHeight(banner.GetLines()[0].c_str(), 0, 0, 20, true);
    // Two lines with a gap of 4 take 2h + 4 pixels, and half of what remains of 50 goes above
    // them. With h = 20 the block is 44 high and starts at 3.
    const int y0 = (50 - 2 * (h + 4) + 4) / 2;
    EXPECT_GE(drawn.top, y0);
    EXPECT_LE(drawn.bottom, y0 + 2 * h + 4 + 1);
    const int w = UIWindow::GetTextWidth(banner.GetLines()[0].c_str(), 0, 0, 20, true);
    // The first line is centred by itself, so nothing may be drawn to the left of half the free
    // width. This holds as long as the second line is not the wider one.
    EXPECT_GE(drawn.left, (640 - w) / 2);

    // Types 1, 2 and 3 each select a font of their own, while 0, 9 and 10 all end at 28.
    const struct { int type, font; } fonts[] = {{1, 21}, {2, 20}, {3, 22}, {9, 28}, {0, 28}, {10, 28}};
    for (const auto& f : fonts) {
        banner.SetFontType(f.type);
        EXPECT_EQ(banner.m_fontIndex, f.font) << f.type;
    }
}

} // namespace
