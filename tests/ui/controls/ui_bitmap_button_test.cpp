/*
 * Covers the buttons drawn from one bitmap per state: the plain kind, a second kind with its own
 * click messages, and two kinds that put text on top. Small one-colour bitmaps are written first,
 * so a single pixel tells which of them was drawn. Most tests build a button through MakeButton,
 * set its state or enabled flag, draw, and read the surface or the parent's recorded messages.
 * Looks 0 to 3 stand for normal, hover, pressed and disabled.
 */
#include <gtest/gtest.h>

#include <string>

#include "button_fixture.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_bmp_text_button.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

using buttontest::ButtonFixture;
using testsupport::FakeMode;
using testsupport::RecordingParentWindow;

// These are bitmap colours, which come back unchanged with 0xFF on top. ClearDC and the text
// styles take red in the low byte instead, so 0x0000FF there reads back as 0x00FF0000.
constexpr DWORD kRed = 0xFF0000;
constexpr DWORD kGreen = 0x00FF00;
constexpr DWORD kBlue = 0x0000FF;
constexpr DWORD kGrey = 0x808080;

class BitmapButtonTest : public ButtonFixture {
protected:
    // The sizes differ on purpose: the largest width of 22 comes from the hover bitmap and the
    // largest height of 20 from the pressed one. The disabled bitmap is smaller than both and
    // never changes the button's size.
    void SetUp() override {
        ButtonFixture::SetUp();
        WriteUIBitmap("b_normal.bmp", 20, 18, kRed);
        WriteUIBitmap("b_hover.bmp", 22, 18, kGreen);
        WriteUIBitmap("b_press.bmp", 20, 20, kBlue);
        WriteUIBitmap("b_off.bmp", 10, 10, kGrey);
    }

    // A button with the three state bitmaps, made at their largest size.
    template <class T = UIBitmapButton> T* MakeButton(bool withDisabled = false) {
        auto* button = new T();
        button->SetBitmapName(UIName("b_normal.bmp").c_str(), 0);
        button->SetBitmapName(UIName("b_hover.bmp").c_str(), 1);
        button->SetBitmapName(UIName("b_press.bmp").c_str(), 2);
        if (withDisabled) {
            button->SetBitmapName(UIName("b_off.bmp").c_str(), 3);
        }
        // The bitmaps must be named before this call, since the largest sizes are gathered while
        // they are set, and naming them does not give the button a size of its own.
        button->Create(button->GetLargestWidth(), button->GetLargestHeight());
        button->Move(10, 10);
        button->SetId(120);
        m_parent.AddChild(button);
        return button;
    }
};

// Naming bitmaps only measures them; width and height stay 0 until Create is called. A failed name
// leaves the stored one in place.
TEST_F(BitmapButtonTest, StateBitmapsGrowTheLargestSizeButTheButtonStaysUnmade) {
    UIBitmapButton button;
    EXPECT_TRUE(button.SetBitmapName(UIName("b_normal.bmp").c_str(), 0));
    EXPECT_TRUE(button.SetBitmapName(UIName("b_hover.bmp").c_str(), 1));
    EXPECT_TRUE(button.SetBitmapName(UIName("b_press.bmp").c_str(), 2));
    EXPECT_EQ(button.GetLargestWidth(), 22);
    EXPECT_EQ(button.GetLargestHeight(), 20);
    EXPECT_EQ(button.GetWidth(), 0);
    EXPECT_EQ(button.GetHeight(), 0);

    EXPECT_FALSE(button.SetBitmapName(UIName("missing.bmp").c_str(), 0));
    EXPECT_EQ(button.GetBitmapName(0), UIName("b_normal.bmp")) << "a missing bitmap stores nothing";
    EXPECT_FALSE(button.SetBitmapName(nullptr, 0));

    // Look 4 lies past the four stored looks. Its size still counts toward the largest, but its
    // name must not show up under any of them.
    WriteUIBitmap("big.bmp", 30, 25, kRed);
    EXPECT_TRUE(button.SetBitmapName(UIName("big.bmp").c_str(), 4)) << "looks above 3 are measured";
    EXPECT_EQ(button.GetLargestWidth(), 30);
    EXPECT_EQ(button.GetLargestHeight(), 25);
    for (int look = 0; look < 4; ++look) {
        EXPECT_NE(button.GetBitmapName(look), UIName("big.bmp"));
    }
}

TEST_F(BitmapButtonTest, EachStateDrawsItsBitmapOverWhatTheSurfaceHolds) {
    UIBitmapButton* button = MakeButton();
    const struct {
        int state;
        DWORD corner, outside;
    } cases[] = {
        {0, 0xFFFF0000, 0x00ABCDEF}, // 20 x 18: the pre-filled rest stays
        {1, 0xFF00FF00, 0x00ABCDEF}, // 22 x 18
        {2, 0xFF0000FF, 0xFF0000FF}, // 20 x 20
        {7, 0x00ABCDEF, 0x00ABCDEF}, // no bitmap for other states
    };
    for (const auto& c : cases) {
        // Fills the surface with a known colour, read back as 0x00ABCDEF, because the button draws
        // over what is there without clearing it. Row 19 lies below the 18-row bitmaps and inside
        // the 20-row one.
        button->ClearDC(0xEFCDAB);
        button->SetState(c.state);
        button->UpdateSurface(0);
        EXPECT_EQ(PixelAt(*button, 0, 0), c.corner) << c.state;
        EXPECT_EQ(PixelAt(*button, 5, 19), c.outside) << c.state;
    }
}

TEST_F(BitmapButtonTest, ADisabledButtonUsesItsDisabledBitmapWhenItHasOne) {
    UIBitmapButton* plain = MakeButton();
    plain->SetEnabled(false);
    // The hover state makes the fallback visible: green can come only from the state's own bitmap.
    plain->SetState(1);
    plain->UpdateSurface(0);
    EXPECT_EQ(PixelAt(*plain, 0, 0), 0xFF00FF00u) << "no disabled bitmap: the state's bitmap";

    UIBitmapButton* withOff = MakeButton(true);
    withOff->SetEnabled(false);
    // State 9 has no bitmap, yet the disabled one is still drawn, so the enabled flag is looked at
    // before the state.
    for (int state : {0, 2, 9}) {
        withOff->SetState(state);
        withOff->UpdateSurface(0);
        EXPECT_EQ(PixelAt(*withOff, 0, 0), 0xFF808080u) << state;
    }
}

TEST_F(BitmapButtonTest, AClickSendsTheCommandAndTheRedrawFlagMarksTheParent) {
    UIBitmapButton* button = MakeButton();
    // The user value travels as the second argument of the command, behind the button's id.
    button->m_userValue = 3;
    button->OnLBtnDown(2, 2);
    button->OnLBtnUp(2, 2);
    ASSERT_EQ(MessagesOf(UIM_COMMAND).size(), 1u);
    EXPECT_EQ(MessagesOf(UIM_COMMAND)[0].a, 120);
    EXPECT_EQ(MessagesOf(UIM_COMMAND)[0].b, 3);

    // Clears the parent's mark first, so that the redraw flag alone can set it again.
    m_parent.UpdateSurface(0);
    button->m_redrawParent = 1;
    Redraw(*button);
    EXPECT_TRUE(m_parent.IsInvalidated());
}

// Playback and a parent id of 15 would hold back an ordinary command. This kind sends its own
// click messages, which must arrive all the same.
TEST_F(BitmapButtonTest, TheSecondKindReportsBitmapButtonClicksWithoutTheReplayFilter) {
    testsupport::ReplayRecorder playback(kReplayStatePlaybackFirst);
    m_parent.SetId(15); // takes no commands during playback
    auto* button = MakeButton<UIBitmapButton2>();
    button->OnLBtnDown(2, 2);
    button->OnLBtnUp(2, 2);
    button->OnLBtnDown(2, 2);
    // The button is 22 wide, so a release at x 50 is outside: no second message, back to state 0,
    // and the capture is given up.
    button->OnLBtnUp(50, 2);
    ASSERT_EQ(m_parent.Messages().size(), 1u);
    EXPECT_EQ(m_parent.Messages()[0].message, UIM_BMPBUTTON_CLICK);
    EXPECT_EQ(m_parent.Messages()[0].a, 120);
    EXPECT_EQ(button->GetState(), 0);
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);

    m_parent.ClearMessages();
    button->OnRBtnDown(2, 2);
    ASSERT_EQ(m_parent.Messages().size(), 1u) << "the right press reports at once";
    EXPECT_EQ(m_parent.Messages()[0].message, UIM_BMPBUTTON_RCLICK);
    EXPECT_EQ(m_parent.Messages()[0].a, 120);
    button->OnRBtnUp(2, 2);
    EXPECT_EQ(m_parent.Messages().size(), 1u) << "the right release needs a capture a right press does not take";
    // A left press takes the capture, and with it held the right release reports a right click.
    // That makes two messages, counting the one from the right press above.
    button->OnLBtnDown(2, 2);
    button->OnRBtnUp(2, 2);
    ASSERT_EQ(m_parent.Messages().size(), 2u);
    EXPECT_EQ(m_parent.Messages()[1].message, UIM_BMPBUTTON_RCLICK);

    m_parent.ClearMessages();
    button->SetEnabled(false);
    button->OnRBtnDown(2, 2);
    EXPECT_TRUE(m_parent.Messages().empty());

    // Without a parent there is nobody to report to, and the click must still run through.
    // Released inside, the button ends in the hover state 1, not in 0 as after the release
    // outside.
    UIBitmapButton2 orphan;
    orphan.Create(10, 10);
    orphan.OnLBtnDown(1, 1);
    orphan.OnLBtnUp(1, 1);
    EXPECT_EQ(orphan.GetState(), 1) << "nothing to tell, still released";
}

// Notes the drops it gets.
class DropTarget : public RecordingParentWindow {
public:
    // Keeps the point and the bare pointer, so a test can tell that the button passed both on
    // unchanged.
    void OnDrop(int x, int y, const SDragInfo* drag) override { drops.push_back({x, y, drag}); }
    struct Drop {
        int x, y;
        const SDragInfo* drag;
    };
    std::vector<Drop> drops;
};

TEST_F(BitmapButtonTest, DropsGoToTheWindowUnlessTheTradeWindowIsOpen) {
    DropTarget window;
    window.Create(100, 100);
    auto* button = new UIBitmapButton2();
    button->Create(20, 20);
    button->Move(30, 40);
    window.AddChild(button);
    // Only an address to compare with. No SDragInfo stands behind it, so nothing along the way may
    // read through it.
    const auto* drag = reinterpret_cast<const SDragInfo*>(&window);
    // The first drop comes before the trade window exists, the second after it is made; only the
    // order separates the two cases. The mode's messages are returned for the check below. A
    // failed ASSERT in here leaves just the lambda, not the test.
    const auto messages = InMode([&](FakeMode&) {
        button->OnDrop(4, 5, drag);
        ASSERT_NE(g_windowMgr.MakeWindow(WID_EXCHANGEWND), nullptr);
        button->OnDrop(6, 7, drag);
    });
    ASSERT_EQ(window.drops.size(), 1u);
    EXPECT_EQ(window.drops[0].x, 4) << "the same point";
    EXPECT_EQ(window.drops[0].y, 5);
    EXPECT_EQ(window.drops[0].drag, drag);
    ASSERT_EQ(messages.size(), 1u) << "with the trade window open the drag is cancelled";
    EXPECT_EQ(messages[0].message, MM_CANCEL_DRAG);
}

// A suite name of its own for the text buttons, with the same bitmaps and MakeButton.
class BmpTextButtonTest : public BitmapButtonTest {};

TEST_F(BmpTextButtonTest, TheFirstStyleOfALookStaysAndCentringMeasuresTheCaptionThen) {
    auto* button = MakeButton<UIBmpTextButton>();
    // Must be set before the styles: centring is worked out once, in SetTextStyle, from the
    // caption of that moment.
    button->m_caption = "Hi";
    button->SetTextStyle(0, 12, 0x112233, false, true, kCentreCaption, kCentreCaption);
    // Look 0 already has a style, so this one is dropped; two entries remain, for looks 0 and 2.
    button->SetTextStyle(0, 14, 0x445566, true, false, 1, 2);
    button->SetTextStyle(2, 12, 0x778899, false, false, 4, kCentreCaption);
    ASSERT_EQ(button->GetTextStyles().size(), 2u);
    const UICaptionStyle& first = button->GetTextStyles()[0];
    EXPECT_EQ(first.colour, 0x112233);
    // The free space in the 22 x 20 button is halved and cut to a whole pixel, so a text 13 wide
    // would start at 4.
    EXPECT_EQ(first.x, static_cast<int>((22 - UIWindow::GetTextWidth("Hi", 0, 0, 12)) * 0.5));
    EXPECT_EQ(first.y, static_cast<int>((20 - UIWindow::GetTextHeight("Hi", 0, 0, 12)) * 0.5));
    EXPECT_EQ(button->GetTextStyles()[1].x, 4);
}

TEST_F(BmpTextButtonTest, TheStyledCaptionIsDrawnInTheLooksPassesOverAClearedSurface) {
    auto* button = MakeButton<UIBmpTextButton>(true);
    // Makes room around the bitmaps, so the corner at (79, 29) shows the colour the surface was
    // cleared to.
    button->Resize(80, 30);
    button->m_caption = "Go";
    // Look 1 gets no style on purpose, so hovering has to fall back to plain black text. Only the
    // disabled style is bold.
    button->SetTextStyle(0, 12, 0x0000FF, false, true, 30, 8);
    button->SetTextStyle(2, 12, 0x0000FF, false, true, 30, 8);
    button->SetTextStyle(3, 12, 0x0000FF, true, true, 30, 8);
    const DWORD text = 0x00FF0000; // the style colour 0x0000FF with red low
    Redraw(*button);
    EXPECT_EQ(PixelAt(*button, 0, 0), 0xFFFF0000u) << "normal bitmap";
    EXPECT_EQ(PixelAt(*button, 79, 29), 0xFFFF00FFu) << "cleared to the colour key first";
    const RECT normal = BoundsOf(*button, text);
    EXPECT_GE(normal.left, 30);
    EXPECT_TRUE(Has(*button, 0x00D7D7D7));

    button->SetState(2);
    button->UpdateSurface(0);
    const RECT pressed = BoundsOf(*button, text);
    EXPECT_EQ(pressed.left, normal.left + 1);
    EXPECT_EQ(pressed.top, normal.top + 1);
    EXPECT_TRUE(Has(*button, 0x00FFFFFF));

    button->SetState(1);
    button->UpdateSurface(0);
    EXPECT_TRUE(Has(*button, 0x0096A7C7)) << "no hover style: the plain hover shadow";
    EXPECT_TRUE(Has(*button, 0x00000000)) << "and black text";
    EXPECT_FALSE(Has(*button, text));

    button->SetEnabled(false);
    button->UpdateSurface(0);
    EXPECT_EQ(PixelAt(*button, 0, 0), 0xFF808080u);
    const RECT disabledText = BoundsOf(*button, text);
    const RECT disabledShadow = BoundsOf(*button, 0x00E2E2E2);
    // Disabled text stands one pixel further right than the normal text, as pressed text does.
    EXPECT_EQ(disabledText.left, normal.left + 1);
    EXPECT_LT(disabledShadow.right - disabledShadow.left, disabledText.right - disabledText.left)
        << "the disabled shadow is not bold";
}

// Unlike UIBitmapButton, this kind does not fall back to the state's bitmap when the disabled one
// is missing.
TEST_F(BmpTextButtonTest, ADisabledButtonWithoutADisabledBitmapShowsNoBitmap) {
    auto* button = MakeButton<UIBmpTextButton>();
    button->SetEnabled(false);
    Redraw(*button);
    EXPECT_EQ(CountDrawn(*button), 0);
}

TEST_F(BmpTextButtonTest, TextItemsAreReplacedByIndexAndReadBackWithTheirValues) {
    auto* button = MakeButton<UIBmpTextButton2>();
    button->SetTextItem("one", 0, 12, 0x0000FF, false, true, 2, 3);
    // Index 5 is past the end, so the item is appended and becomes number 1; the next call uses
    // index 0 again and replaces "one".
    button->SetTextItem("two", 5, 11, 0x00FF00, true, false, 4, 5);
    button->SetTextItem("uno", 0, 13, 0xFF0000, true, true, 6, 7);
    ASSERT_EQ(button->GetTextItemCount(), 2);
    int size = -1, colour = -1, x = -1, y = -1;
    bool bold = false, shadow = false;
    EXPECT_EQ(button->GetTextItem(0, &size, &colour, &bold, &shadow, &x, &y), "uno");
    EXPECT_EQ(size, 13);
    EXPECT_EQ(colour, 0xFF0000);
    EXPECT_TRUE(bold);
    EXPECT_TRUE(shadow);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 7);
    // Set to a value no item has, which shows that a read past the end returns an empty text and
    // leaves the outputs alone.
    size = -1;
    EXPECT_EQ(button->GetTextItem(2, &size, &colour, &bold, &shadow, &x, &y), "");
    EXPECT_EQ(size, -1) << "out of range leaves the values";
    EXPECT_EQ(button->GetTextItem(-1, &size, nullptr, nullptr, nullptr, nullptr, nullptr), "");

    button->SetTextItemText("dos", 1);
    EXPECT_EQ(button->GetTextItem(1, &size, &colour, &bold, &shadow, &x, &y), "dos");
    EXPECT_EQ(size, 11) << "only the text changes";
    // Drawing clears the invalidated mark, so the next call alone accounts for it being set again.
    button->UpdateSurface(0);
    button->SetTextItemText("nothing", 9);
    EXPECT_TRUE(button->IsInvalidated()) << "redrawn even out of range";
    EXPECT_EQ(button->GetTextItemCount(), 2);
}

TEST_F(BmpTextButtonTest, TextItemsAreGreyedInTheDisabledStateUntilAMoveSetsAnother) {
    auto* button = MakeButton<UIBmpTextButton2>();
    button->Resize(80, 30);
    button->SetTextItem("Go", 0, 12, 0x0000FF, false, true, kCentreCaption, kCentreCaption);
    Redraw(*button);
    const RECT normal = BoundsOf(*button, 0x00FF0000);
    ASSERT_NE(normal.right, 0);
    EXPECT_NEAR((normal.left + normal.right) / 2.0, 40.0, 2.0);
    EXPECT_TRUE(Has(*button, 0x00D7D7D7));

    button->SetEnabled(false);
    button->UpdateSurface(0);
    EXPECT_EQ(button->GetState(), 3);
    EXPECT_FALSE(Has(*button, 0x00FF0000));
    // The greyed text keeps its place, unlike the caption of UIBmpTextButton, which moves by one
    // pixel.
    EXPECT_EQ(BoundsOf(*button, 0x00ADADAD).left, normal.left);

    button->SetEnabled(true);
    button->UpdateSurface(0);
    EXPECT_EQ(button->GetState(), 3) << "state 3 stays until a move";
    // The point is outside the 80 x 30 button, so the move ends in state 0 and not in hover.
    button->OnMouseMove(100, 100);
    EXPECT_EQ(button->GetState(), 0);
}

} // namespace
