/*
 * Draws basic, invisible and colour buttons onto their surfaces and checks single pixels, text
 * bounds and the messages sent to the parent. The fixture supplies the parent window, the bitmap
 * files and the pixel readers. A test sets the caption and state, has the surface drawn, then
 * reads it back, so each state change needs a new draw before the pixels are looked at. Bitmap
 * pixels read back with a high byte of 0xFF, text and fills with 0, which keeps the two apart even
 * in the same colour.
 */
#include <gtest/gtest.h>

#include <string>

#include "button_fixture.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/framework/ui_messages.h"

namespace {

using buttontest::ButtonFixture;

// Text and fills keep the colour word's zero high byte.
constexpr DWORD kBlackPixel = 0x00000000;
// Colour words for text have red in the low byte while pixels have it in the high one, so shadow
// 0xC7A796 reads back as 0x0096A7C7. Black, white and greys are the same either way.
constexpr DWORD kWhitePixel = 0x00FFFFFF;

// Adds the three-piece face bitmaps to the shared button fixture; tests that look only at the
// caption do without them.
class BasicButtonTest : public ButtonFixture {
protected:
    // Left, middle and right pieces of a look, 6 x 20; the middle and right pieces start
    // with a marker column.
    void WriteFace(const std::string& look, DWORD colour) {
        // The marker columns show where each middle and right piece begins, since pieces of one
        // plain colour would run together.
        const std::string base = "basic_interface\\btn_" + look;
        WriteUIBitmap(base + "_left.bmp", 6, 20, colour);
        WriteMarkedBitmap(base + "_mid.bmp", 6, 20, colour, 0x123456);
        WriteMarkedBitmap(base + "_right.bmp", 6, 20, colour, 0x654321);
    }
};

TEST_F(BasicButtonTest, TheFaceIsALeftPieceMiddlePiecesEverySixPixelsAndARightPiece) {
    WriteFace("out", 0x0000FF);
    auto* button = AddUnsized<UIBasicButton>();
    EXPECT_EQ(button->GetHeight(), 20) << "a new basic button is 20 high";
    ASSERT_TRUE(button->SetText(40, ""));
    Redraw(*button);
    std::string starts;
    for (int x = 0; x < 40; ++x) {
        const DWORD pixel = PixelAt(*button, x, 10);
        if (pixel == 0xFF123456) {
            starts += " mid" + std::to_string(x);
        } else if (pixel == 0xFF654321) {
            starts += " right" + std::to_string(x);
        }
    }
    // Middle pieces step by 6 from the left piece. The last one is set back to 40 - 6 - 6 = 28 so
    // that it ends where the right piece starts at 34, and it covers part of the piece at 24.
    EXPECT_EQ(starts, " mid6 mid12 mid18 mid24 mid28 right34");
    EXPECT_EQ(PixelAt(*button, 0, 10), 0xFF0000FFu) << "left piece";
    EXPECT_EQ(PixelAt(*button, 39, 10), 0xFF0000FFu);
}

TEST_F(BasicButtonTest, TheLookPicksThePiecesAndDisabledWinsOverTheState) {
    WriteFace("out", 0x000011);
    WriteFace("over", 0x000022);
    WriteFace("press", 0x000033);
    WriteFace("disable", 0x000044);
    auto* button = AddUnsized<UIBasicButton>();
    button->SetText(30, "");
    // State 5 has no look of its own and falls back to "out". A disabled button shows "disable"
    // even while its state is pressed.
    const struct {
        int state;
        bool disabled;
        DWORD left;
    } cases[] = {{0, false, 0xFF000011}, {1, false, 0xFF000022}, {2, false, 0xFF000033},
                 {0, true, 0xFF000044},  {2, true, 0xFF000044},  {5, false, 0xFF000011}};
    for (const auto& c : cases) {
        // Set in every round, because the last row needs the button enabled again after two
        // disabled ones.
        button->SetEnabled(!c.disabled);
        button->SetState(c.state);
        button->UpdateSurface(0);
        EXPECT_EQ(PixelAt(*button, 2, 2), c.left) << c.state << (c.disabled ? " disabled" : "");
    }
}

TEST_F(BasicButtonTest, TheCaptionIsCentredWithAShadowAndMovesDownRightWhenPressed) {
    auto* button = AddUnsized<UIBasicButton>();
    ASSERT_TRUE(button->SetText(80, "OK"));
    Redraw(*button);
    const RECT normal = BoundsOf(*button, kBlackPixel);
    // Without any black pixel the bounds would say nothing, and the later comparisons of left and
    // top rest on them.
    ASSERT_NE(normal.right, 0);
    EXPECT_TRUE(Has(*button, 0x00D7D7D7)) << "light shadow";
    const int textWidth = UIWindow::GetTextWidth("OK", 0, 0, 12);
    EXPECT_NEAR((normal.left + normal.right) / 2.0, 40.0, 2.0) << "centred in " << textWidth;

    button->SetState(UIButton::STATE_HOVER);
    button->UpdateSurface(0);
    EXPECT_TRUE(Has(*button, 0x0096A7C7)) << "hover shadow 0xC7A796 (red low)";
    EXPECT_EQ(BoundsOf(*button, kBlackPixel).left, normal.left);

    button->SetState(UIButton::STATE_PRESSED);
    button->UpdateSurface(0);
    const RECT pressed = BoundsOf(*button, kBlackPixel);
    // The pressed caption moves by one pixel both ways; hovering changes only the shadow colour.
    EXPECT_EQ(pressed.left, normal.left + 1);
    EXPECT_EQ(pressed.top, normal.top + 1);
    EXPECT_TRUE(Has(*button, kWhitePixel));

    button->SetEnabled(false);
    button->UpdateSurface(0);
    EXPECT_FALSE(Has(*button, kBlackPixel));
    const RECT greyed = BoundsOf(*button, 0x006F6F6F);
    EXPECT_EQ(greyed.left, normal.left + 1) << "the grey text stands below the light copy";
    EXPECT_TRUE(Has(*button, 0x00E2E2E2));
}

// A false result has two meanings. A null text is refused and leaves the button as it was, while a
// caption wider than the given width is stored, sized and drawn, and false only reports that it
// does not fit.
TEST_F(BasicButtonTest, SetTextKeepsAWiderCaptionAndTheSizeButReportsIt) {
    auto* button = AddUnsized<UIBasicButton>();
    EXPECT_FALSE(button->SetText(50, nullptr));
    EXPECT_EQ(button->GetWidth(), 0) << "a null text changes nothing";
    const std::string wide = "A caption far wider than fifty pixels";
    EXPECT_FALSE(button->SetText(50, wide.c_str()));
    EXPECT_EQ(button->GetWidth(), 50);
    EXPECT_EQ(button->GetHeight(), 20);
    EXPECT_EQ(button->GetText(), wide);
    Redraw(*button);
    EXPECT_TRUE(Has(*button, kBlackPixel)) << "shown, cut by the surface";
    EXPECT_TRUE(button->SetText(300, wide.c_str()));
}

TEST_F(BasicButtonTest, TheRedrawParentFlagMarksTheParentAfterEveryDraw) {
    auto* button = AddUnsized<UIBasicButton>();
    button->SetText(40, "x");
    // Drawing the parent clears the mark it got while the button was set up, so a later mark can
    // come only from the button.
    m_parent.UpdateSurface(0);
    ASSERT_FALSE(m_parent.IsInvalidated());
    Redraw(*button);
    EXPECT_FALSE(m_parent.IsInvalidated());
    button->m_redrawParent = 1;
    Redraw(*button);
    EXPECT_TRUE(m_parent.IsInvalidated());
}

TEST_F(BasicButtonTest, AnInvisibleButtonDrawsNothingButClicks) {
    // The button draws nothing, yet a press and release inside it still send its id as a command.
    auto* button = AddControl<UINoneVisibleButton>(5, 5, 30, 30);
    button->SetId(44);
    Redraw(*button);
    EXPECT_EQ(CountDrawn(*button), 0);
    button->OnLBtnDown(1, 1);
    button->OnLBtnUp(1, 1);
    ASSERT_EQ(MessagesOf(UIM_COMMAND).size(), 1u);
    EXPECT_EQ(MessagesOf(UIM_COMMAND)[0].a, 44);
}

TEST_F(BasicButtonTest, TheColourButtonPaintsItsFaceInTheSkinChartColours) {
    // The chip at (6, 2) gives the hover and pressed face, (18, 2) the normal face and (22, 2) the
    // one-pixel frame.
    WriteChips({{{6, 2}, 0x00AA00}, {{18, 2}, 0x0000AA}, {{22, 2}, 0xAA0000}});
    auto* button = AddControl<UIColorButton>(0, 0, 60, 20);
    button->SetCaption("Go");
    Redraw(*button);
    EXPECT_EQ(PixelAt(*button, 0, 0), 0x00AA0000u) << "frame";
    EXPECT_EQ(PixelAt(*button, 1, 1), 0x000000AAu) << "normal face";
    const RECT normal = BoundsOf(*button, kBlackPixel);
    ASSERT_NE(normal.right, 0);
    EXPECT_TRUE(Has(*button, kWhitePixel));
    button->SetState(UIButton::STATE_HOVER);
    button->UpdateSurface(0);
    EXPECT_EQ(PixelAt(*button, 1, 1), 0x0000AA00u) << "hover face";
    EXPECT_EQ(BoundsOf(*button, kBlackPixel).left, normal.left);
    button->SetState(UIButton::STATE_PRESSED);
    button->UpdateSurface(0);
    EXPECT_EQ(PixelAt(*button, 1, 1), 0x0000AA00u);
    EXPECT_EQ(BoundsOf(*button, kBlackPixel).left, normal.left + 1);
    EXPECT_EQ(BoundsOf(*button, kBlackPixel).top, normal.top + 1);

    // Only the frame chip differs from the first set, so the pixel at (0, 0) has to change with
    // the next draw.
    WriteChips({{{6, 2}, 0x00AA00}, {{18, 2}, 0x0000AA}, {{22, 2}, 0x00BBBB}});
    button->UpdateSurface(0);
    Redraw(*button);
    EXPECT_EQ(PixelAt(*button, 0, 0), 0x0000BBBBu) << "the frame colour is read at every draw";
    EXPECT_EQ(PixelAt(*button, 1, 1), 0x0000AA00u) << "the face colours were read once";
}

} // namespace
