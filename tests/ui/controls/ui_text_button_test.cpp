/*
 * Tests buttons that are drawn as text: the plain link, the link that starts the route guide, and
 * the label and node button of a tree. The tests call the mouse handlers directly and then read
 * the outcome from the messages the parent recorded, the mouse capture, the guide's destination or
 * the pixels of the surface. A text button takes the capture on a press and reports on the
 * release, while a tree label keeps a pressed flag of its own and a guide link acts on the press.
 * Recorded messages and the guide's state outlast a step, so tests clear them before checking the
 * next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "button_fixture.h"
#include "ui/controls/ui_navi_link_button.h"
#include "ui/controls/ui_text_button.h"
#include "ui/controls/ui_tv_buttons.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "support/navi_tables.h"

namespace {

using buttontest::ButtonFixture;
using testsupport::FakeMode;
using testsupport::RecordingParentWindow;

constexpr COLORREF kBlueWord = 0xFF0000; // GDI blue
// Pixels store red and blue the other way round from a COLORREF, so each colour has a value to set
// and a value to look for.
constexpr DWORD kBluePixel = 0x000000FF;
constexpr COLORREF kRedWord = 0x0000FF;
constexpr DWORD kRedPixel = 0x00FF0000;

class TextButtonTest : public ButtonFixture {
protected:
    // The id 77 and the user value 5 are what the click tests expect back in a and b. The hover
    // colour is left as SetText sets it, equal to the text colour.
    UITextButton* MakeLink(const char* text, bool outlined = false, bool underlined = false) {
        auto* button = AddUnsized<UITextButton>();
        button->SetText(text, kBlueWord, 0, 12, outlined, underlined);
        button->Move(10, 20);
        button->SetId(77);
        button->m_userValue = 5;
        return button;
    }
};

// SetText does not measure: it guesses half the font size per byte plus 12, and an outlined
// caption gets 4 more. FitToText replaces the guess with the measured width plus 2.
TEST_F(TextButtonTest, SetTextEstimatesTheSizeFromTheBytesAndFitToTextMeasures) {
    UITextButton* plain = MakeLink("abc");
    EXPECT_EQ(plain->GetWidth(), 30) << "3 x 12 / 2 + 12";
    EXPECT_EQ(plain->GetHeight(), 14);
    UITextButton* outlined = MakeLink("abc", true);
    EXPECT_EQ(outlined->GetWidth(), 34);
    EXPECT_EQ(outlined->GetHeight(), 14);
    EXPECT_EQ(plain->GetCurrentColor(), kBlueWord);
    EXPECT_EQ(plain->m_hoverColor, kBlueWord);

    plain->FitToText();
    EXPECT_EQ(plain->GetWidth(), UIWindow::GetTextWidth("abc", 0, 0, 12) + 2);
    EXPECT_EQ(plain->GetHeight(), 14);
    outlined->FitToText();
    EXPECT_EQ(outlined->GetWidth(), UIWindow::GetTextWidth("abc", 0, 0, 12, true) + 2) << "measured bold";
    // The margin takes the place of the usual 2 in the height: 12 + 6 = 18.
    plain->FitToTextMargin(6);
    EXPECT_EQ(plain->GetHeight(), 18);

    // Without text there is nothing to measure, so all three fitting calls must leave the first
    // estimate as it was.
    UITextButton* empty = MakeLink("");
    const int width = empty->GetWidth();
    empty->FitToText();
    empty->FitToTextMargin(9);
    empty->SetTextClipped(5, 5);
    EXPECT_EQ(empty->GetWidth(), width) << "an empty caption keeps its size";
    EXPECT_EQ(empty->GetHeight(), 14);
}

// The shortened text is stored beside the caption, so GetText still gives the whole name. A
// tooltip set by the creator must not be replaced by the clipped caption either.
TEST_F(TextButtonTest, SetTextClippedShortensAWideCaptionWithAnEllipsisAndKeepsTheCaption) {
    const std::string caption = "A rather long name of a merchant's shop";
    ASSERT_GT(UIWindow::GetTextWidth(caption.c_str(), 0, 0, 12), 100);
    UITextButton* button = MakeLink(caption.c_str());
    button->SetToolTip("creator's tip");
    button->SetTextClipped(60, 14);
    EXPECT_EQ(button->GetWidth(), 60);
    EXPECT_EQ(button->GetHeight(), 14);
    const std::string& shown = button->GetShownText();
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    // A reverse search that may start only at 0 finds a match just when the shown text without its
    // dots begins the caption.
    EXPECT_EQ(caption.rfind(shown.substr(0, shown.size() - 3), 0), 0u) << "a beginning of the caption";
    EXPECT_LE(UIWindow::GetTextWidth(shown.c_str(), 0, 0, 12), 60);
    EXPECT_EQ(button->GetText(), caption);
    EXPECT_EQ(button->GetToolTip(), "creator's tip");

    UITextButton* fits = MakeLink("Tom");
    // The given size is an upper limit and not a demand: a caption that fits shrinks the button to
    // the text and leaves the height of 30 unused.
    fits->SetTextClipped(60, 30);
    EXPECT_EQ(fits->GetWidth(), UIWindow::GetTextWidth("Tom", 0, 0, 12) + 2);
    EXPECT_EQ(fits->GetHeight(), 14) << "a caption that fits keeps the fitted size";
    EXPECT_EQ(fits->GetShownText(), "Tom");
}

// In this code page a character takes two bytes, and a cut after the first would leave half a
// character before the dots. An even number of bytes without the three dots shows that the cut
// fell between characters.
TEST_F(TextButtonTest, AKoreanCaptionIsCutBetweenWholeCharacters) {
    // "가나다라마바사아자차" in code page 949, two bytes a character.
    const std::string caption = "\xB0\xA1\xB3\xAA\xB4\xD9\xB6\xF3\xB8\xB6\xB9\xD9\xBB\xE7\xBE\xC6\xC0\xDA\xC2\xF7";
    UITextButton* button = MakeLink(caption.c_str());
    button->SetTextClipped(50, 14);
    const std::string& shown = button->GetShownText();
    // More than three bytes means that at least part of the caption is left. It also keeps the
    // unsigned size - 3 below from wrapping round.
    ASSERT_GT(shown.size(), 3u);
    EXPECT_EQ((shown.size() - 3) % 2, 0u) << "no half character";
    EXPECT_EQ(caption.compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0);
}

TEST_F(TextButtonTest, CenterInMovesTheButtonToTheMiddleOfABoxAtItsCorner) {
    UITextButton* button = MakeLink("abc"); // 30 x 14 at (10, 20)
    // The box starts at the button's own corner, so half the spare room is added to the position:
    // (101 - 30) / 2 = 35, rounded down, and (30 - 14) / 2 = 8. A second call would move it again.
    button->CenterIn(101, 30);
    EXPECT_EQ(button->GetX(), 10 + 35);
    EXPECT_EQ(button->GetY(), 20 + 8);
}

TEST_F(TextButtonTest, TheColourFollowsThePointerAtOnceButARedrawWaitsForAStateChange) {
    UITextButton* button = MakeLink("abc");
    button->m_hoverColor = kRedWord;
    // Drawing clears the invalidated flag, so the check after the move sees only what the move
    // itself caused.
    button->UpdateSurface(0);
    button->OnMouseMove(2, 2);
    EXPECT_EQ(button->GetCurrentColor(), kRedWord);
    EXPECT_EQ(button->GetState(), 1);
    EXPECT_TRUE(button->IsInvalidated());
    button->UpdateSurface(0);
    EXPECT_TRUE(Has(*button, kRedPixel));

    // The pointer is already inside, so the next move changes the colour but not the state. The
    // new colour stays off the surface until something else asks for a redraw.
    button->m_hoverColor = 0x00FF00;
    button->OnMouseMove(3, 3);
    EXPECT_EQ(button->GetCurrentColor(), 0x00FF00u) << "changed at once";
    EXPECT_FALSE(button->IsInvalidated()) << "the same state: no redraw";
    // The button is 30 wide, so x 50 is outside: the state changes back, and with it the colour
    // and the need to redraw.
    button->OnMouseMove(50, 3);
    EXPECT_EQ(button->GetCurrentColor(), kBlueWord);
    EXPECT_TRUE(button->IsInvalidated());
}

TEST_F(TextButtonTest, ALeftClickInsideSendsTheLinkClickAndTheRightButtonItsOwnMessage) {
    UITextButton* button = MakeLink("abc");
    button->OnLBtnDown(2, 2);
    // A release outside cancels the click but still resets the state, so the button does not stay
    // pressed.
    button->OnLBtnUp(60, 2);
    EXPECT_TRUE(m_parent.Messages().empty()) << "released outside";
    EXPECT_EQ(button->GetState(), 0);
    button->OnLBtnDown(2, 2);
    button->OnLBtnUp(2, 2);
    ASSERT_EQ(m_parent.Messages().size(), 1u);
    EXPECT_EQ(m_parent.Messages()[0].message, UIM_LINKCLICK);
    EXPECT_EQ(m_parent.Messages()[0].a, 77);
    EXPECT_EQ(m_parent.Messages()[0].b, 5);
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);

    m_parent.ClearMessages();
    button->OnRBtnDown(2, 2);
    button->OnRBtnUp(2, 2);
    ASSERT_EQ(m_parent.Messages().size(), 1u) << "the right release needs the capture";
    EXPECT_EQ(m_parent.Messages()[0].message, UIM_TEXTBUTTON_RCLICK);
    EXPECT_EQ(m_parent.Messages()[0].b, 5);
    // Either press takes the capture, and the right release asks only for that. A left press
    // followed by a right release therefore counts as a right click.
    button->OnLBtnDown(2, 2);
    button->OnRBtnUp(2, 2);
    ASSERT_EQ(m_parent.Messages().size(), 2u);
    EXPECT_EQ(m_parent.Messages()[1].message, UIM_TEXTBUTTON_RCLICK);

    m_parent.ClearMessages();
    // A disabled button must stay silent for both presses and moves.
    button->SetEnabled(false);
    button->OnRBtnDown(2, 2);
    button->OnMouseMove(2, 2);
    EXPECT_TRUE(m_parent.Messages().empty());
}

// Notes the hovers it gets.
class HoverParent : public RecordingParentWindow {
public:
    // Overrides the hover to record the point, which shows whether the button converted it to the
    // parent's coordinates.
    void OnMouseHover(int x, int y) override { hovers.push_back({x, y}); }
    std::vector<POINT> hovers;
};

// The parent may have its own use for a hover over its text, so the button passes it on as well as
// showing its tooltip. The point is shifted by the button's position: 3 + 30 = 33 and 4 + 40 = 44.
TEST_F(TextButtonTest, TheHoverReachesTheParentInItsCoordinatesBeforeTheTooltip) {
    HoverParent viewer;
    viewer.Create(200, 100);
    auto* button = new UITextButton();
    button->SetText("link", 0, 0, 12, false, false);
    button->Move(30, 40);
    button->SetToolTip("Open the link");
    viewer.AddChild(button);
    InMode([&](FakeMode& mode) {
        button->OnMouseHover(3, 4);
        ASSERT_EQ(viewer.hovers.size(), 1u);
        EXPECT_EQ(viewer.hovers[0].x, 33);
        EXPECT_EQ(viewer.hovers[0].y, 44);
        EXPECT_EQ(BalloonOf(mode).text, "Open the link");
    });
}

TEST_F(TextButtonTest, TheCaptionIsDrawnOutlinedOrUnderlinedInTheCurrentColour) {
    UITextButton* plain = MakeLink("Hi");
    Redraw(*plain);
    const RECT text = BoundsOf(*plain, kBluePixel);
    EXPECT_GE(text.left, 1);
    EXPECT_GE(text.top, 1);
    // A plain caption leaves no white on the surface, so white found in the next case can come
    // only from the outline.
    EXPECT_FALSE(Has(*plain, 0x00FFFFFF));

    UITextButton* outlined = MakeLink("Hi", true);
    Redraw(*outlined);
    EXPECT_TRUE(Has(*outlined, 0x00FFFFFF)) << "white outline";
    EXPECT_TRUE(Has(*outlined, kBluePixel));

    UITextButton* underlined = MakeLink("Hi", false, true);
    Redraw(*underlined);
    for (int x = 0; x < underlined->GetWidth(); ++x) {
        // The underline takes the last of the 14 rows and runs across the full width, not just
        // under the letters.
        EXPECT_EQ(PixelAt(*underlined, x, 13), kBluePixel) << x;
    }

    // The parent is drawn first to clear its flag, otherwise an earlier invalidation would hide
    // what the button's redraw does.
    m_parent.UpdateSurface(0);
    ASSERT_FALSE(m_parent.IsInvalidated());
    Redraw(*plain);
    EXPECT_TRUE(m_parent.IsInvalidated()) << "a text button redraws its parent every time";
}

TEST_F(TextButtonTest, LinkFieldsAreKeptInOrder) {
    UITextButton* button = MakeLink("x");
    button->AddLinkField("lakeside");
    // A null field is stored as an empty one and keeps its place, so later fields do not move up.
    // As a bad index also gives an empty text, GetLinkFieldCount is the way to tell the two apart.
    button->AddLinkField(nullptr);
    EXPECT_EQ(button->GetLinkFieldCount(), 2);
    EXPECT_EQ(button->GetLinkField(0), "lakeside");
    EXPECT_EQ(button->GetLinkField(1), "");
    EXPECT_EQ(button->GetLinkField(2), "");
    EXPECT_EQ(button->GetLinkField(-1), "");
}

class NaviLinkButtonTest : public TextButtonTest {
protected:
    // The destination the guide shows: its text, empty when none.
    static std::string Shown() { return g_naviMgr.GetSelected().name; }

    // These names must match what is left of each code after the tags and coordinates are cut
    // away, down to the trailing space and the leading '>'.
    testsupport::ScopedNaviMaps m_maps{"lakeside ", "ostmark", "harbour", ">harrowby", "saltby", "glenhaven"};
};

TEST_F(NaviLinkButtonTest, APressFollowsTheLinkCodeToTheRouteGuide) {
    // Base 62: 1000 = "g8", 10 = "0a", 150 = "2q", 99 = "1B".
    const struct {
        // The last four characters before the closing tag are x and y, two base 62 digits each,
        // with 0-9, a-z and A-Z as digits: "2q" is 2 x 62 + 26 = 150. What stands before them is
        // the map name. No closing tag, too few characters or an empty name starts nothing, and
        // text after the first closing tag is ignored.
        const char* code;
        const char* expected; // empty: nothing started
    } cases[] = {
        {"<NAVIL>lakeside g80a</NAVIL>", "lakeside "}, // x 1000: the whole map
        {"<NAVIL>ostmark2q1B</NAVIL>", "ostmark 150,99"},
        {"harbour2q1B</NAVIL>", "harbour 150,99"},
        {"x<NAVIL>harrowby2q1B</NAVIL>", ">harrowby 150,99"}, // its first 7 characters go
        {"<NAVIL>pines2q1B", ""},
        {"2q1</NAVIL>", ""},
        {"<NAVIL>2q1B</NAVIL>", ""},
        {"2q1B</NAVIL>", ""},
        {"<NAVIL>saltby2q1B</NAVIL>tail</NAVIL>", "saltby 150,99"},
    };
    for (const auto& c : cases) {
        // Without the reset, a code that starts nothing would still show the destination of the
        // case before it.
        g_naviMgr.Reset(true);
        auto* link = AddUnsized<UINaviLinkButton>();
        link->SetText("[map]", 0, 0, 12, false, false);
        link->SetLinkCode(c.code);
        link->OnLBtnDown(1, 1);
        EXPECT_EQ(Shown(), c.expected) << c.code;
        // The press does all the work at once, so the button neither looks pressed nor holds the
        // mouse afterwards.
        EXPECT_EQ(link->GetState(), 0);
        EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
    }
}

TEST_F(NaviLinkButtonTest, ADoubleClickFollowsTheLinkAgainAndTheRowPlaceIsKept) {
    auto* link = AddUnsized<UINaviLinkButton>();
    link->SetText("[map]", 0, 0, 12, false, false);
    link->SetLinkCode("<NAVIL>glenhaven0a0a</NAVIL>");
    link->SetRowX(42);
    link->SetRow(3);
    link->OnLBtnDown(1, 1);
    EXPECT_EQ(Shown(), "glenhaven 10,10");
    // Clears the destination, so that the same text appearing again proves that the double click
    // started the guide.
    g_naviMgr.Reset(true);
    link->OnLBtnDblClk(1, 1);
    EXPECT_EQ(Shown(), "glenhaven 10,10");
    link->OnLBtnUp(1, 1);
    EXPECT_TRUE(m_parent.Messages().empty()) << "a release does nothing without the capture";
    EXPECT_EQ(link->GetRowX(), 42);
    EXPECT_EQ(link->GetRow(), 3);

    g_naviMgr.Reset(true);
    // The code is well formed, but this map is not among those the fixture registers.
    link->SetLinkCode("<NAVIL>elsewhere0a0a</NAVIL>");
    link->OnLBtnDown(1, 1);
    EXPECT_EQ(Shown(), "") << "a map the guide does not know: nothing";
}

// Nodes are plain numbers here, and the parent's messages are turned into short texts, so a whole
// run of events can be compared as one list.
class TreeButtonTest : public ButtonFixture {
protected:
    UITVTextButton* MakeLabel(const char* caption, int node) {
        auto* label = AddUnsized<UITVTextButton>();
        label->SetCaption(caption);
        label->SetNode(NodeOf(node));
        return label;
    }
    // The pointer is made from a number and refers to no object, so a button may only hand it on.
    // Log divides by the same 16 to get the number back.
    static void* NodeOf(int node) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(node) * 16); }
    static std::intptr_t Node(int node) { return static_cast<std::intptr_t>(node) * 16; }

    // The parent's messages as "number node x y".
    std::vector<std::string> Log() const {
        std::vector<std::string> log;
        for (const auto& m : m_parent.Messages()) {
            log.push_back(std::to_string(m.message) + " " + std::to_string(m.a / 16) + " " + std::to_string(m.b) + " " +
                          std::to_string(m.c));
        }
        return log;
    }
};

// A label takes no capture and remembers the press itself. While that flag is set, leaving and
// entering again sends no hover message, which is why the moves after the press add nothing to the
// list.
TEST_F(TreeButtonTest, ALabelReportsPressHoverDoubleClickAndTheReleaseWhereItWasPressed) {
    UITVTextButton* label = MakeLabel("Quests", 1);
    label->OnMouseMove(2, 2);
    label->OnMouseMove(3, 2);
    label->OnLBtnDown(2, 3);
    EXPECT_EQ(label->GetState(), 2);
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr) << "a label never captures";
    label->OnMouseMove(90, 2);
    label->OnMouseMove(2, 2);
    label->OnLBtnUp(4, 5);
    label->OnLBtnDblClk(6, 7);
    label->OnRBtnDown(8, 9);
    label->OnRBtnUp(8, 9);
    const std::vector<std::string> expected = {
        "108 1 0 0", // the pointer enters once
        "107 1 0 0", // press
        "98 1 4 5",  // released where pressed (no hover message while pressed)
        "97 1 6 7",  "99 1 8 9", "99 1 8 9",
    };
    EXPECT_EQ(Log(), expected);
    // The first release cleared the flag, so this one looks like something dragged from elsewhere
    // and let go over the label.
    label->OnLBtnUp(4, 5);
    EXPECT_EQ(Log().back(), "109 1 0 0") << "released once: a further release reports a drop";
}

// The label under the pointer knows nothing of the press on the other one, so it reports a drop,
// and nobody tells the first label that the press is over. Its flag lasts until its own next
// release, wherever that happens.
TEST_F(TreeButtonTest, AReleaseOverAnotherLabelIsADropAndThePressedLabelKeepsItsFlag) {
    UITVTextButton* from = MakeLabel("Pots", 1);
    UITVTextButton* onto = MakeLabel("Arrows", 2);
    from->OnLBtnDown(1, 1);
    onto->OnLBtnUp(1, 1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"107 1 0 0", "109 2 0 0"}));
    from->OnLBtnUp(50, 50);
    EXPECT_EQ(Log().back(), "98 1 50 50") << "still pressed; the point need not lie inside";
    from->OnLBtnUp(50, 50);
    EXPECT_EQ(Log().back(), "109 1 0 0") << "the release cleared the flag";
}

TEST_F(TreeButtonTest, LeavingALabelClearsItsHighlightsAndTheCursorStaysAnArrow) {
    UITVTextButton* label = MakeLabel("Guild", 3);
    label->m_framed = 1;
    label->m_frameColor = kRedWord;
    label->SetHighlight(true);
    label->SetDropHighlight(true, 0x0000FF);
    label->OnMouseMove(1, 1);
    Redraw(*label);
    EXPECT_EQ(PixelAt(*label, 5, 0), kRedPixel) << "entering keeps the highlight box";
    // Leaving clears both kinds of highlight without a call from the owner, so whoever wants one
    // kept has to set it again.
    label->OnMouseMove(200, 1);
    Redraw(*label);
    EXPECT_FALSE(Has(*label, kRedPixel)) << "leaving clears the highlight box";
    EXPECT_FALSE(label->IsDropHighlighted());
    InMode([&](FakeMode& mode) {
        // Another cursor is set first, so the 0 afterwards must come from the label.
        mode.SetCursor(2);
        label->OnSetCursor(1, 1);
        EXPECT_EQ(mode.m_cursorType, 0);
    });
    label->SetEnabled(false);
    m_parent.ClearMessages();
    label->OnLBtnDown(1, 1);
    label->OnLBtnUp(1, 1);
    EXPECT_TRUE(m_parent.Messages().empty());
}

// An unframed label adds 2 to the text width and to the height of 12; a framed one adds 4 to each.
TEST_F(TreeButtonTest, LabelsFitTheirCaptionAndClipToANarrowerWidth) {
    UITVTextButton* plain = MakeLabel("Inventory", 1);
    const int width = UIWindow::GetTextWidth("Inventory", 0, 0, 12);
    EXPECT_EQ(plain->GetWidth(), width + 2);
    EXPECT_EQ(plain->GetHeight(), 14);
    auto* framed = AddUnsized<UITVTextButton>();
    framed->m_framed = 1;
    framed->SetCaption("Inventory");
    EXPECT_EQ(framed->GetWidth(), width + 4);
    EXPECT_EQ(framed->GetHeight(), 16);

    // GetText gives the clipped text, but the full caption is kept inside: widening to 300 brings
    // "Inventory" back.
    plain->SetWidthClipped(30, 14);
    EXPECT_EQ(plain->GetText().substr(plain->GetText().size() - 3), "...");
    EXPECT_EQ(plain->GetWidth(), 30) << "30 + 2 - 2 unframed";
    plain->SetWidthClipped(300, 14);
    EXPECT_EQ(plain->GetText(), "Inventory");
    EXPECT_EQ(plain->GetWidth(), width + 2) << "the caption's width + 4 - 2";
    framed->SetWidthClipped(30, 16);
    // The frame keeps the 2 pixels that an unframed label gives up: 30 + 2 = 32.
    EXPECT_EQ(framed->GetWidth(), 32);
    const int before = framed->GetWidth();
    // The label compares the width first and returns if it is unchanged, so the new height of 99
    // is not taken over.
    framed->SetWidthClipped(before, 99);
    EXPECT_EQ(framed->GetHeight(), 16) << "the same width changes nothing";
}

TEST_F(TreeButtonTest, TheHighlightBoxDrawsAFrameAndFillBehindTheText) {
    UITVTextButton* label = AddUnsized<UITVTextButton>();
    label->m_framed = 1;
    label->m_filled = 1;
    label->m_frameColor = kRedWord;
    label->m_fillColor = 0x00FF00;
    label->m_textColor = kBlueWord;
    label->SetCaption("Map");
    Redraw(*label);
    // Setting m_framed and m_filled only allows the box; it is drawn once the label is
    // highlighted.
    EXPECT_FALSE(Has(*label, kRedPixel));
    EXPECT_TRUE(Has(*label, kBluePixel));
    label->SetHighlight(true);
    label->UpdateSurface(0);
    EXPECT_EQ(PixelAt(*label, 5, 0), kRedPixel) << "frame";
    EXPECT_EQ(PixelAt(*label, 1, 1), 0x0000FF00u) << "fill inside the frame";
    // The drop highlight replaces the text colour with its own, so no blue is left although
    // m_textColor is unchanged.
    label->SetDropHighlight(true, kRedWord);
    label->UpdateSurface(0);
    EXPECT_FALSE(Has(*label, kBluePixel)) << "the text in the highlight colour";
}

// Four clicks give three messages: a left click, a right click, and a left press ended by a right
// release, which counts as a right click. The last press is released at x 20, outside the 12
// pixels, and reports nothing.
TEST_F(TreeButtonTest, TheNodeButtonReportsClicksWithItsNode) {
    auto* button = AddControl<UITVBitmapButton>(0, 0, 12, 12);
    button->SetNode(NodeOf(4));
    button->OnLBtnDown(1, 1);
    button->OnLBtnUp(1, 1);
    button->OnRBtnDown(1, 1);
    button->OnRBtnUp(1, 1);
    button->OnLBtnDown(1, 1);
    button->OnRBtnUp(1, 1);
    button->OnLBtnDown(1, 1);
    button->OnLBtnUp(20, 1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"100 4 0 0", "101 4 0 0", "101 4 0 0"}));
    EXPECT_EQ(button->GetState(), 0);
}

} // namespace
