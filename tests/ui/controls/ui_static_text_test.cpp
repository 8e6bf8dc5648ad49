// The label: its setters, shortening with a tooltip, its drawing and the mouse it passes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "controls_fixture.h"
#include "graphics/dc.h"
#include "support/fake_mode.h"
#include "ui/controls/ui_static_text.h"
#include "ui/controls/ui_trans_balloon_text.h"

namespace {

using controlstest::ControlsTest;

DWORD Rgb(DWORD pixel) { return pixel & 0x00FFFFFF; }
// The yardstick for label widths. Its font arguments have to agree with the font the label
// measures with, or the checks at the exact limit fail.
int Width(const std::string& text) { return UIWindow::GetTextWidth(text.c_str(), 0, 0, 12); }

// A parent that records the mouse events its children pass on.
class MouseParent : public UIWindow {
public:
    void OnLBtnDown(int x, int y) override { Add("down", x, y); }
    void OnLBtnDblClk(int x, int y) override { Add("dblclk", x, y); }
    void OnMouseMove(int x, int y) override { Add("move", x, y); }
    void OnMouseHover(int x, int y) override { Add("hover", x, y); }
    void OnSetCursor(int x, int y) override { Add("cursor", x, y); }
    void OnLBtnUp(int x, int y) override { Add("up", x, y); }
    void OnRBtnDown(int x, int y) override { Add("rdown", x, y); }
    void OnRBtnUp(int x, int y) override { Add("rup", x, y); }
    void OnRBtnDblClk(int x, int y) override { Add("rdblclk", x, y); }
    void OnWheel(int delta) override { events.push_back("wheel " + std::to_string(delta)); }
    // Writes an event as its name and point, such as "down 21,32", so that a whole sequence can be
    // compared as one list.
    void Add(const char* what, int x, int y) {
        events.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    std::vector<std::string> events;
};

class StaticTextTest : public ControlsTest {
protected:
    // The parent's place (100, 50) and the label's (20, 30) add up to the screen position from
    // which the balloon is placed.
    void SetUp() override {
        ControlsTest::SetUp();
        m_parent = new MouseParent();
        m_parent->Create(300, 200);
        m_parent->Move(100, 50);
        g_windowMgr.AddWindow(m_parent);
    }
    // Create comes before any text is set, because the shortening setters cut the text only once
    // the label has its surface.
    UIStaticText* MakeLabel(int width, int height = 14) {
        auto* label = new UIStaticText();
        label->Create(width, height);
        label->Move(20, 30);
        m_parent->AddChild(label);
        return label;
    }
    MouseParent* m_parent = nullptr;
};

TEST_F(StaticTextTest, AShortenedLabelShowsTheLongestStartThatFitsAndTipsTheFullText) {
    std::string text = "Longer than the label";
    // Grows the text until it is at least 80 wide in whatever font is in use, so it can't fit the
    // 50 wide label.
    while (Width(text) < 80) {
        text += "x";
    }
    UIStaticText* label = MakeLabel(50);
    label->SetTextShortened(text.c_str());
    ASSERT_NE(label->GetShownText(), label->GetText());
    const std::string shown = label->GetShownText();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    const std::string kept = shown.substr(0, shown.size() - 3);
    EXPECT_EQ(text.compare(0, kept.size(), kept), 0);
    EXPECT_LE(Width(shown), 50);
    // One more byte would no longer fit, so nothing shorter than necessary was kept. Stepping by
    // one byte is right here because the text is plain ASCII.
    EXPECT_GT(Width(text.substr(0, kept.size() + 1) + "..."), 50) << "the longest start";
    // The full text stays in the label; only the shown text is cut. The tooltip below is taken
    // from the full one.
    EXPECT_STREQ(label->GetText(), text.c_str());

    testsupport::FakeModeScript script;
    script.body = [&](testsupport::FakeMode& mode) {
        // The balloon stands 6 left of and 4 above the label's screen position: 120 - 6 = 114, 80
        // - 4 = 76. The hover point (5, 5) isn't part of it.
        label->OnMouseHover(5, 5);
        ASSERT_NE(mode.m_balloon, nullptr);
        ASSERT_EQ(mode.m_balloon->GetLines().size(), 1u);
        EXPECT_EQ(mode.m_balloon->GetLines()[0], text);
        EXPECT_EQ(mode.m_balloon->GetX(), 100 + 20 - 6);
        EXPECT_EQ(mode.m_balloon->GetY(), 50 + 30 - 4);
        EXPECT_EQ(mode.m_balloon->m_fontColor, 0xFFFFFFu);
        EXPECT_EQ(mode.m_balloon->m_colorCodeMode, 0);
    };
    testsupport::UseFakeModes(script);
    // The hover has to run inside a mode, since the mode holds the balloon. The script captures
    // the label and the text by reference, so both must still exist during this call.
    g_modeMgr.Run(MODE_LOGIN, "login.rsw");
    testsupport::ClearFakeModes();

    // Before the label has its surface the text is kept whole.
    UIStaticText early;
    early.SetTextShortened(text.c_str());
    EXPECT_EQ(early.GetShownText(), early.GetText());
    EXPECT_EQ(early.GetShownText(), text);
}

// Double-byte characters are cut whole, also those whose second byte is below 0x80.
TEST_F(StaticTextTest, ShorteningStepsBackByWholeCharacters) {
    // In two of the units the second byte is an ASCII letter, 0x41 or 0x5A. Looking at the last
    // byte alone would take it for a character of its own and leave the lead byte behind.
    const struct { std::string unit; } cases[] = {{"\xC7\xD1"}, {"\x81\x41"}, {"\xB0\xA1"}, {"\x8F\x5A"}};
    for (const auto& c : cases) {
        std::string text;
        for (int i = 0; i < 20; ++i) {
            text += c.unit;
        }
        UIStaticText* label = MakeLabel(40);
        label->SetTextShortened(text.c_str());
        const std::string shown = label->GetShownText();
        ASSERT_NE(label->GetShownText(), label->GetText());
        const std::string kept = shown.substr(0, shown.size() - 3);
        // Each unit has two bytes, so an odd length would mean that a lead byte was kept without
        // its second byte.
        EXPECT_EQ(kept.size() % 2, 0u) << "a split character";
        EXPECT_EQ(text.compare(0, kept.size(), kept), 0);
    }
    // The wide form cuts whole characters too and keeps the longest start that fits.
    std::string korean;
    for (int i = 0; i < 20; ++i) {
        korean += "\xC7\xD1";
    }
    UIStaticText* wide = MakeLabel(40);
    wide->SetTextShortenedWide(korean.c_str());
    ASSERT_NE(wide->GetShownText(), wide->GetText());
    const std::string kept = wide->GetShownText().substr(0, wide->GetShownText().size() - 3);
    EXPECT_EQ(kept.size() % 2, 0u);
    EXPECT_LE(Width(wide->GetShownText()), 40);
    // The next character has two bytes, so the start that must no longer fit is two bytes longer,
    // not one.
    EXPECT_GT(Width(korean.substr(0, kept.size() + 2) + "..."), 40);

    // One byte wider than the label: the byte and "...", still too wide.
    UIStaticText* tiny = MakeLabel(3);
    // The cut stops at one byte: the label never shows the dots alone, even when the result is
    // wider than it.
    tiny->SetTextShortened("W");
    EXPECT_EQ(tiny->GetShownText(), "W...");
}

// The steps share one label, and each starts from the size the one before left, so their order
// matters.
TEST_F(StaticTextTest, TheSettersSizeTheLabelOrKeepIt) {
    UIStaticText* label = MakeLabel(40);
    const std::string wide = "a rather wide text for it";
    label->SetText(wide.c_str(), 0);
    EXPECT_EQ(label->GetWidth(), 40) << "SetText keeps the size and never cuts";
    EXPECT_EQ(label->GetShownText(), wide);

    label->SetTextAutoWidth("auto");
    EXPECT_EQ(label->GetWidth(), Width("auto") + 2);

    label->SetTextFitted("fit", 0);
    EXPECT_EQ(label->GetWidth(), Width("fit"));
    // The limit is the width at the time of the call, which "fit" has just set. The text doesn't
    // fit into it, so it is cut and the width stays.
    label->SetTextFitted(wide.c_str(), 1);
    EXPECT_EQ(label->GetWidth(), Width("fit")) << "too wide: shortened instead";
    EXPECT_NE(label->GetShownText(), label->GetText());
    EXPECT_EQ(label->m_outline, 1);

    // Unlike the fitted setter this one widens the label, so the text is shown whole again.
    label->SetTextSized(wide.c_str(), 1);
    EXPECT_EQ(label->GetWidth(), Width(wide) + 2) << "always sized, outline adds 2";
    EXPECT_EQ(label->GetShownText(), label->GetText());

    // Makes the label too narrow again, so that the next setter has something to cut.
    label->Resize(30, 14);
    label->SetTextClipped(wide.c_str(), 0);
    EXPECT_EQ(label->GetWidth(), 30);
    EXPECT_NE(label->GetShownText(), label->GetText());

    label->SetNumber(-42);
    EXPECT_STREQ(label->GetText(), "-42");
    label->SetBackColor(0x00123456);
    // The colour is stored with its top byte filled: 0x00123456 becomes 0xFF123456.
    EXPECT_EQ(label->m_backColor, 0xFF123456u);
}

TEST_F(StaticTextTest, ShadowOutlineAndTextAreDrawnInTheirPlaces) {
    UIStaticText* label = MakeLabel(60, 20);
    label->m_shadow = 1;
    label->m_outlineColor = 0x00FF00;
    label->SetTextColor(255, 0, 0);
    label->SetText("I", 1);
    Draw(*label);
    // The bounds start inside out, beyond the 60 x 20 surface on one side and at -1 on the other.
    // The first pixel found sets all four sides, and a colour that is never drawn keeps left >
    // right and fails the ASSERTs below. Right and bottom are the last pixel itself here.
    RECT red{100, 100, -1, -1};
    RECT green{100, 100, -1, -1};
    RECT white{100, 100, -1, -1};
    auto extend = [](RECT& r, int x, int y) {
        // The type is named because x and y are int and the sides are LONG, from which std::min
        // can't deduce one type.
        r.left = std::min<LONG>(r.left, x);
        r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x);
        r.bottom = std::max<LONG>(r.bottom, y);
    };
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 60; ++x) {
            const DWORD pixel = Rgb(PixelAt(*label, x, y));
            // Only exact colours count. The text is red and the outline green as set above; white
            // is the shadow, whose colour the test leaves at its default.
            if (pixel == 0xFF0000) {
                extend(red, x, y);
            } else if (pixel == 0x00FF00) {
                extend(green, x, y);
            } else if (pixel == 0xFFFFFF) {
                extend(white, x, y);
            }
        }
    }
    ASSERT_LE(red.left, red.right);
    ASSERT_LE(green.left, green.right);
    ASSERT_LE(white.left, white.right);
    // If the text's last column is 4, the outline's is 5. The shadow is checked the same way for
    // the last row.
    EXPECT_EQ(green.right, red.right + 1) << "an outline copy one pixel right";
    EXPECT_GE(green.top, red.top) << "no copy above the text";
    EXPECT_EQ(white.bottom, red.bottom + 1) << "the shadow one pixel down";
    EXPECT_EQ(PixelAt(*label, 59, 0), kDCColorKey) << "a transparent background by default";
}

TEST_F(StaticTextTest, TheMouseGoesToTheParentInItsCoordinates) {
    UIStaticText* label = MakeLabel(60);
    label->OnLBtnDown(1, 2);
    label->OnLBtnDblClk(1, 2);
    label->OnSetCursor(1, 2);
    label->OnLBtnUp(1, 2);
    label->OnRBtnDown(1, 2);
    label->OnRBtnUp(1, 2);
    label->OnRBtnDblClk(1, 2);
    label->OnWheel(-120);
    label->OnMouseMove(3, 4);
    // The parent gets (1 + 20, 2 + 30) = (21, 32) and, for the move, (3 + 20, 4 + 30) = (23, 34),
    // in the order of the calls. The wheel has no point to convert.
    EXPECT_EQ(m_parent->events, (std::vector<std::string>{"down 21,32", "dblclk 21,32", "cursor 21,32", "up 21,32",
                                                          "rdown 21,32", "rup 21,32", "wheel -120", "move 23,34"}));
}

} // namespace
