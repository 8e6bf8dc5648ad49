/*
 * Pins down how the check box and the two kinds of radio button react to clicks, program calls and
 * disabling, and what they paint. The tests call a control's handlers directly, then read either
 * the messages that reached m_parent or single pixels of the control's surface. Bitmaps are plain
 * colours, so one pixel names the image that was chosen. A state change reaches the pixels only
 * with the next UpdateSurface or Redraw, so a drawing check needs one of them first.
 */
#include <gtest/gtest.h>

#include <string>

#include "button_fixture.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_radio_btn.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"

namespace {

using buttontest::Balloon;
using buttontest::ButtonFixture;
using testsupport::FakeMode;
using testsupport::RecordingParentWindow;

// The two bitmaps share one size and differ in colour: green stands for checked, red for
// unchecked.
class CheckBoxTest : public ButtonFixture {
protected:
    void SetUp() override {
        // An override replaces the base version, so the shared set-up has to be called by hand.
        ButtonFixture::SetUp();
        WriteUIBitmap("on.bmp", 12, 10, 0x00FF00);
        WriteUIBitmap("off.bmp", 12, 10, 0xFF0000);
    }

    // The position (20, 30) and the size 100 by 16 feed the sums in the tests below: balloon
    // position, bitmap centring and unchanged width.
    UICheckBox* MakeBox(const char* label = "Show names") {
        auto* box = AddControl<UICheckBox>(20, 30, 100, 16);
        box->SetBitmapsAndText(UIName("on.bmp").c_str(), UIName("off.bmp").c_str(), label);
        return box;
    }
};

TEST_F(CheckBoxTest, AClickFlipsTheStateAndReportsItThenTheNotifyId) {
    UICheckBox* box = MakeBox();
    EXPECT_EQ(box->GetId(), 202);
    box->m_notify = 1;
    box->m_notifyId = 31;
    box->OnLBtnDown(1, 1);
    EXPECT_EQ(box->GetCheck(), 1);
    const auto& messages = m_parent.Messages();
    // Asserted rather than expected, because the lines below index both entries and would read
    // past the end of a shorter list.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, UIM_COMMAND);
    EXPECT_EQ(messages[0].sender, box);
    EXPECT_EQ(messages[0].a, 202);
    EXPECT_EQ(messages[0].b, 1);
    // The notification comes second and carries m_notifyId in a, whereas the command before it
    // carries the control's id there and the new state in b.
    EXPECT_EQ(messages[1].message, UIM_CHECKBOX_NOTIFY);
    EXPECT_EQ(messages[1].a, 31);

    m_parent.ClearMessages();
    // With m_notify at 0 the second message disappears and the command remains, now with state 0.
    box->m_notify = 0;
    box->OnLBtnDown(1, 1);
    EXPECT_EQ(box->GetCheck(), 0);
    ASSERT_EQ(m_parent.Messages().size(), 1u);
    EXPECT_EQ(m_parent.Messages()[0].b, 0);
}

TEST_F(CheckBoxTest, SetCheckTellsTheParentAndRedrawsTheTopWindowWhileTheQuietFormDoesNot) {
    RecordingParentWindow top;
    top.Create(300, 300);
    m_parent.Move(0, 0);
    UICheckBox* box = MakeBox();
    top.AddChild(&m_parent);
    // Drawing clears the invalid mark, so a mark seen after SetCheck can only come from that call.
    top.UpdateSurface(0);
    ASSERT_FALSE(top.IsInvalidated());
    box->SetCheck(1);
    EXPECT_TRUE(top.IsInvalidated()) << "the topmost ancestor";
    EXPECT_TRUE(box->IsInvalidated());
    ASSERT_EQ(MessagesOf(UIM_COMMAND).size(), 1u) << "also for a state the window set itself";
    // The state does change here; the message count staying at 1 is what separates the quiet form
    // from SetCheck.
    box->SetCheckQuiet(0);
    EXPECT_EQ(box->GetCheck(), 0);
    EXPECT_EQ(MessagesOf(UIM_COMMAND).size(), 1u);
    // top is a local while m_parent belongs to the fixture, so the link is undone before top is
    // destroyed at the end of the body.
    top.RemoveChild(&m_parent, false);
}

TEST_F(CheckBoxTest, ReplayPlaybackBlocksClicksButNotTheProgram) {
    // Lives until the end of the body, so both the click and the SetCheck call below run in the
    // playback state.
    testsupport::ReplayRecorder playback(kReplayStatePlaybackLast);
    UICheckBox* box = MakeBox();
    box->OnLBtnDown(1, 1);
    // The blocked click leaves neither a new state nor a message, while SetCheck below still gets
    // through.
    EXPECT_EQ(box->GetCheck(), 0);
    EXPECT_TRUE(m_parent.Messages().empty());
    box->SetCheck(1);
    EXPECT_EQ(box->GetCheck(), 1);
}

TEST_F(CheckBoxTest, ADisabledBoxVanishesIgnoresClicksAndShowsNoTooltip) {
    InMode([&](FakeMode& mode) {
        UICheckBox* box = MakeBox();
        box->SetToolTip("Show the names of players");
        Redraw(*box);
        EXPECT_GT(CountDrawn(*box), 0);
        box->OnSetCursor(1, 1);
        EXPECT_EQ(mode.m_cursorType, 2);
        box->OnMouseHover(1, 1);
        const Balloon balloon = BalloonOf(mode);
        EXPECT_EQ(balloon.text, "Show the names of players");
        // The balloon lands at (120, 60): the box's own (20, 30) shifted by 100 and 50, then
        // lifted by 20.
        EXPECT_EQ(balloon.x, 100 + 20);
        EXPECT_EQ(balloon.y, 50 + 30 - 20);

        // Clears what the enabled box left behind, so the checks below see only what the disabled
        // box does.
        mode.HideBalloonText();
        mode.SetCursor(0);
        box->m_disabled = 1;
        Redraw(*box);
        EXPECT_EQ(CountDrawn(*box), 0) << "cleared to the colour key";
        box->OnLBtnDown(1, 1);
        // Disabling is stricter than replay playback: here the program's own SetCheck is refused
        // as well.
        box->SetCheck(1);
        EXPECT_EQ(box->GetCheck(), 0);
        EXPECT_TRUE(m_parent.Messages().empty());
        box->OnMouseHover(1, 1);
        EXPECT_FALSE(BalloonOf(mode).shown);
        // 5 differs from the 2 an enabled box sets, so finding it again proves the cursor was not
        // touched.
        mode.SetCursor(5);
        box->OnSetCursor(1, 1);
        EXPECT_EQ(mode.m_cursorType, 5) << "a disabled box leaves the cursor alone";
    });
}

TEST_F(CheckBoxTest, TheBoxDrawsItsStateBitmapCentredAndTheLabelBesideIt) {
    UICheckBox* box = MakeBox("Names");
    // The label colour keeps red in its low byte, but surface pixels keep it in the third, so
    // 0x0000FF is looked for as 0x00FF0000.
    box->m_labelColor = 0x0000FF;
    Redraw(*box);
    EXPECT_EQ(PixelAt(*box, 0, 3), 0xFFFF0000u) << "unchecked, (16 - 10) / 2 = 3 down";
    // Row 2 lies just above the centred bitmap and still shows the magenta colour key.
    EXPECT_EQ(PixelAt(*box, 0, 2), 0xFFFF00FFu);
    // The unchecked bitmap is red too. Its pixels read 0xFFFF0000 and the label's 0x00FF0000, so
    // the top byte keeps the bitmap out of these bounds.
    const RECT label = BoundsOf(*box, 0x00FF0000);
    // 15 is the bitmap width 12 plus a gap of 3; the slack up to 17 leaves room for blank columns
    // before the first glyph.
    EXPECT_GE(label.left, 15);
    EXPECT_LE(label.left, 17);
    box->SetCheck(1);
    box->UpdateSurface(0);
    EXPECT_EQ(PixelAt(*box, 0, 3), 0xFF00FF00u);

    // SetHidden and GetShow have opposite senses: hidden true reads back as show 0.
    box->SetHidden(true);
    EXPECT_EQ(box->GetShow(), 0);
    box->SetHidden(false);
    EXPECT_EQ(box->GetShow(), 1);

    auto* unnamed = AddControl<UICheckBox>(0, 0, 20, 20);
    // The box is unchecked, so the null name is the one it needs. The count of 0 covers the whole
    // surface, which means the label is left out too.
    unnamed->SetBitmapsAndText(UIName("on.bmp").c_str(), nullptr, "x");
    Redraw(*unnamed);
    EXPECT_EQ(CountDrawn(*unnamed), 0) << "an empty bitmap name draws nothing";
}

TEST_F(CheckBoxTest, SetBitmapsTakesTheCheckedBitmapsSizeAndFitToLabelWidensTheBox) {
    UICheckBox box;
    // The unchecked bitmap exists, yet the width stays 0: the size comes from the checked bitmap,
    // the first argument.
    box.SetBitmaps(UIName("missing.bmp").c_str(), UIName("off.bmp").c_str());
    EXPECT_EQ(box.GetWidth(), 0);
    box.SetBitmaps(UIName("on.bmp").c_str(), UIName("off.bmp").c_str());
    EXPECT_EQ(box.GetWidth(), 12);
    EXPECT_EQ(box.GetHeight(), 10);
    EXPECT_EQ(box.GetSurface(), nullptr) << "the surface is not made";

    UICheckBox* labelled = MakeBox("Show item names");
    // A size other than 12, so a measurement that followed m_labelSize would give a different
    // width below.
    labelled->m_labelSize = 20;
    labelled->FitToLabel();
    EXPECT_EQ(labelled->GetWidth(), UIWindow::GetTextWidth("Show item names", 0, 0, 12) + 12 + 3)
        << "measured at size 12 whatever the label size";
    EXPECT_EQ(labelled->GetHeight(), 16);
    UICheckBox* empty = MakeBox("");
    empty->FitToLabel();
    // An empty label leaves the width of 100 from MakeBox instead of shrinking the box to its
    // bitmap.
    EXPECT_EQ(empty->GetWidth(), 100);
}

// No test hands these names to a button, so the standard look has to find the bitmaps by name. Red
// is off, green is on and blue is the alternative on look.
class RadioTest : public ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        WriteUIBitmap("radiobtn_off.bmp", 11, 11, 0xFF0000);
        WriteUIBitmap("radiobtn_on.bmp", 11, 11, 0x00FF00);
        WriteUIBitmap("radiobtn_on1.bmp", 11, 11, 0x0000FF);
    }
};

TEST_F(RadioTest, AClickOnlyReportsAndTheWindowChecksTheButtonWithMessageThirteen) {
    auto* radio = AddControl<UIRadioBtn>(10, 10, 80, 14);
    EXPECT_EQ(radio->GetId(), 204);
    // This value comes back in b of the command, where a check box would report its state.
    radio->m_userValue = 2;
    radio->OnLBtnDown(1, 1);
    ASSERT_EQ(MessagesOf(UIM_COMMAND).size(), 1u);
    EXPECT_EQ(MessagesOf(UIM_COMMAND)[0].a, 204);
    EXPECT_EQ(MessagesOf(UIM_COMMAND)[0].b, 2);
    EXPECT_EQ(radio->GetState(), 0) << "it does not check itself";
    // For a radio button this message sets the checked state from a. The click only asks; choosing
    // which button of a group is on stays with the window.
    EXPECT_EQ(radio->SendMsg(&m_parent, UIM_DRAG_BEGIN, 1, 0, 0, 0), 0);
    EXPECT_EQ(radio->GetState(), 1);
    EXPECT_TRUE(radio->IsInvalidated());

    m_parent.ClearMessages();
    radio->m_enabled = 0;
    radio->OnLBtnDown(1, 1);
    EXPECT_TRUE(m_parent.Messages().empty());
}

TEST_F(RadioTest, TheStandardLookPicksTheRadioBitmapAndGreysTheCaptionOfAnInactiveButton) {
    auto* radio = AddControl<UIRadioBtn>(10, 10, 80, 14);
    radio->SetText("Party");
    radio->m_captionColor = 0x0000FF;
    Redraw(*radio);
    EXPECT_EQ(PixelAt(*radio, 0, 0), 0xFFFF0000u);
    // The caption starts to the right of the 11 pixel wide bitmap; as with the check box, the top
    // byte separates its red from the bitmap's.
    EXPECT_GE(BoundsOf(*radio, 0x00FF0000).left, 13);
    radio->SendMsg(nullptr, UIM_DRAG_BEGIN, 1, 0, 0, 0);
    radio->UpdateSurface(0);
    EXPECT_EQ(PixelAt(*radio, 0, 0), 0xFF00FF00u);
    // The button is still checked, so only the choice between the two on bitmaps changes, from
    // green to blue.
    radio->m_altOnLook = 1;
    Redraw(*radio);
    EXPECT_EQ(PixelAt(*radio, 0, 0), 0xFF0000FFu);
    radio->m_enabled = 0;
    Redraw(*radio);
    EXPECT_FALSE(Has(*radio, 0x00FF0000));
    // An inactive button swaps m_captionColor for the grey 0xB5B5B5, so the red is gone
    // altogether.
    EXPECT_TRUE(Has(*radio, 0x00B5B5B5));
}

TEST_F(RadioTest, CustomBitmapsAreKeyedCentredAndPutTheCaptionAfterThem) {
    std::vector<DWORD> pixels(8 * 6, 0x00FF00);
    pixels[0] = 0xFF00FF; // a colour-key pixel stays transparent
    WriteUIBitmapPixels("my_on.bmp", 8, 6, pixels);
    WriteUIBitmap("my_off.bmp", 8, 6, 0x0000FF);
    auto* radio = AddControl<UIRadioBtn>(10, 10, 80, 20);
    radio->m_customChecked = UIName("my_on.bmp");
    radio->m_customUnchecked = UIName("my_off.bmp");
    radio->SetText("Trade");
    Redraw(*radio);
    EXPECT_EQ(PixelAt(*radio, 0, 7), 0xFF0000FFu) << "(20 - 6) / 2 = 7";
    EXPECT_EQ(PixelAt(*radio, 0, 6), 0xFFFF00FFu);
    // No caption colour was set, so black is searched for; 11 is the bitmap width 8 plus 3.
    EXPECT_GE(BoundsOf(*radio, 0x00000000).left, 11);
    radio->SendMsg(nullptr, UIM_DRAG_BEGIN, 1, 0, 0, 0);
    radio->UpdateSurface(0);
    // Column 1 is read because column 0 of the first row is the colour-key pixel, which must let
    // the background through.
    EXPECT_EQ(PixelAt(*radio, 1, 7), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(*radio, 0, 7), 0xFFFF00FFu);
    radio->m_enabled = 2;
    Redraw(*radio);
    EXPECT_TRUE(Has(*radio, 0x00B5B5B5)) << "custom look: only enabled 1 shows the caption colour";
}

TEST_F(RadioTest, TheTooltipStandsTenPixelsInAndTwentyAbove) {
    InMode([&](FakeMode& mode) {
        auto* radio = AddControl<UIRadioBtn>(10, 10, 80, 14);
        radio->m_toolTip = "Share experience";
        radio->OnMouseHover(2, 2);
        const Balloon balloon = BalloonOf(mode);
        // Gives (120, 40). Unlike the check box, the radio button adds 10 to its own x.
        EXPECT_EQ(balloon.x, 100 + 10 + 10);
        EXPECT_EQ(balloon.y, 50 + 10 - 20);
    });
}

TEST_F(RadioTest, TheBitmapRadioGrowsToItsBitmapsAndReportsEvenWhileDisabled) {
    // The widest and the tallest bitmap are different ones: r_n is 30 by 12 and r_h is 24 by 16.
    // The final 30 by 16 therefore shows that width and height grow separately.
    WriteUIBitmap("r_n.bmp", 30, 12, 0x110000);
    WriteUIBitmap("r_h.bmp", 24, 16, 0x220000);
    WriteUIBitmap("r_c.bmp", 30, 16, 0x330000);
    WriteUIBitmap("r_d.bmp", 30, 16, 0x440000);
    auto* radio = AddUnsized<UIBmpRadioBtn>();
    EXPECT_FALSE(radio->SetBitmap(UIName("missing.bmp").c_str(), 0));
    ASSERT_TRUE(radio->SetBitmap(UIName("r_n.bmp").c_str(), 0));
    ASSERT_TRUE(radio->SetBitmap(UIName("r_h.bmp").c_str(), 1));
    ASSERT_TRUE(radio->SetBitmap(UIName("r_c.bmp").c_str(), 2));
    ASSERT_TRUE(radio->SetBitmap(UIName("r_d.bmp").c_str(), 3));
    EXPECT_EQ(radio->GetWidth(), 30);
    EXPECT_EQ(radio->GetHeight(), 16);
    ASSERT_NE(radio->GetSurface(), nullptr);

    // The slots rank as disabled, checked, hover, normal. Row three is checked and hovered and
    // takes slot 2; row four adds m_disabled 1 and takes slot 3. A value of 2 does not count as
    // disabled for the picture.
    const struct {
        int disabled, state;
        bool hover;
        DWORD pixel;
    } cases[] = {{0, 0, false, 0xFF110000},
                 {0, 0, true, 0xFF220000},
                 {0, 1, true, 0xFF330000},
                 {1, 1, true, 0xFF440000},
                 {2, 0, false, 0xFF110000}};
    for (const auto& c : cases) {
        radio->m_disabled = c.disabled;
        radio->SendMsg(nullptr, UIM_DRAG_BEGIN, c.state, 0, 0, 0);
        c.hover ? radio->OnMouseEnter() : radio->OnMouseLeave();
        radio->UpdateSurface(0);
        EXPECT_EQ(PixelAt(*radio, 1, 1), c.pixel) << c.disabled << c.state << c.hover;
    }
    // The disabled value changes the picture only: the click still sends its command, unlike
    // UIRadioBtn with m_enabled at 0.
    radio->m_disabled = 1;
    radio->OnLBtnDown(1, 1);
    ASSERT_EQ(MessagesOf(UIM_COMMAND).size(), 1u);
    EXPECT_EQ(MessagesOf(UIM_COMMAND)[0].a, 204);
    EXPECT_EQ(MessagesOf(UIM_COMMAND)[0].b, 0);
}

} // namespace
