// The rich text viewer: how a text becomes word and tagged elements, how they flow into
// lines, and what a click on a link or picture opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "button_fixture.h"
#include "support/recording_placeholder_wnd.h"
#include "ui/controls/ui_text_view_ex.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/picture_wnds.h"
#include "ui/windows/general/ui_item_collection_wnd.h"

namespace {

using buttontest::ButtonFixture;
using testsupport::FakeMode;

// Expected positions are built from the same text measurement at size 12 instead of fixed pixel
// numbers, so they hold for whatever glyph widths the font gives.
int Width(const std::string& text) { return UIWindow::GetTextWidth(text.c_str(), 0, 0, 12); }

// Each test hangs a viewer under m_parent, feeds it tagged text through UIM_ADDTEXT, draws it, and
// then reads back the elements and layout lines. Elements belong to the current text: a pointer
// taken from GetElements must not be used after the next Add.
class TextViewEXTest : public ButtonFixture {
protected:
    // The 21 pixel line step that the newline test checks makes the default height of 105 equal to
    // five lines. A test that needs scrolling passes a smaller height.
    UITextViewEX* MakeViewer(int width = 200, int height = 105) {
        auto* viewer = new UITextViewEX();
        m_parent.AddChild(viewer);
        viewer->Setup(10, 10, width, height, 0);
        return viewer;
    }
    // The message carries the text as a raw pointer in an integer argument, so the string must
    // stay alive through SendMsg. The redraw follows so that positions and show flags are read
    // after a draw.
    static void Add(UITextViewEX& viewer, const std::string& text) {
        viewer.SendMsg(nullptr, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
        Redraw(viewer);
    }
    // Collects what the reader would see, in element order. Tags and colour codes are gone from
    // displayText, so a mistake in parsing shows up as an extra, missing or altered entry.
    static std::vector<std::string> Texts(const UITextViewEX& viewer) {
        std::vector<std::string> texts;
        for (const UIString* element : viewer.GetElements()) {
            texts.push_back(element->displayText);
        }
        return texts;
    }
    // The display texts of each layout line.
    static std::vector<std::vector<std::string>> Lines(const UITextViewEX& viewer) {
        // A layout line without elements is kept as an empty inner vector. The test with the
        // overlong word depends on seeing it.
        std::vector<std::vector<std::string>> lines;
        for (const auto& line : viewer.GetLayoutLines()) {
            lines.emplace_back();
            for (const UIString* element : line) {
                lines.back().push_back(element->displayText);
            }
        }
        return lines;
    }
};

// An element with glued set to 1 touches the one before it, while 0 puts a gap of 5 pixels in
// front. The first element counts as glued because there is nothing to keep apart from.
TEST_F(TextViewEXTest, WordsFlowFiveApartAndATagGluesToTheWordAfterIt) {
    UITextViewEX* viewer = MakeViewer();
    Add(*viewer, "One two");
    ASSERT_EQ(Texts(*viewer), (std::vector<std::string>{"One", "two"}));
    // This reference is to the viewer's own container and is read again after the second Add,
    // where it shows the four new elements instead of the two old ones.
    const auto& elements = viewer->GetElements();
    EXPECT_EQ(elements[0]->glued, 1);
    EXPECT_EQ(elements[1]->glued, 0);
    EXPECT_EQ(elements[0]->GetX(), 0);
    EXPECT_EQ(elements[0]->GetY(), 7);
    EXPECT_EQ(elements[1]->GetX(), Width("One") + 5);
    EXPECT_EQ(elements[0]->GetShow(), 1);

    // The second text replaces the first. It covers both cases after an end tag: "dog" follows
    // directly and is glued to "Hot", while "cat" comes after a blank and keeps its gap.
    Add(*viewer, "<color= FF0000 >Hot<\\end>dog <link=\"Jellop\">Pink<\\end> cat");
    ASSERT_EQ(Texts(*viewer), (std::vector<std::string>{"Hot", "dog", "Pink", "cat"}));
    EXPECT_EQ(elements.size(), 4u);
    EXPECT_EQ(viewer->GetElements()[1]->glued, 1) << "no blank after the end tag";
    EXPECT_EQ(viewer->GetElements()[1]->GetX(), Width("Hot"));
    EXPECT_EQ(viewer->GetElements()[3]->glued, 0) << "a blank after the end tag";
    EXPECT_EQ(viewer->GetElements()[0]->red, 255);
    EXPECT_EQ(viewer->GetElements()[2]->linkTarget, "Jellop");
    // GetColor gives a COLORREF, with blue in the high byte: 0xFF0A0A is red 0x0A, green 0x0A,
    // blue 0xFF, so a link without a colour attribute is blue.
    EXPECT_EQ(viewer->GetElements()[2]->GetColor(), 0xFF0A0Au);
    int children = 0;
    // The child list is counted apart from the element list, since old strings could leave one and
    // stay in the other. The cast skips any child that is not a UIString.
    for (UIWindow* child : viewer->GetChildren()) {
        children += dynamic_cast<UIString*>(child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(children, 4) << "the first text's elements are gone";
}

TEST_F(TextViewEXTest, ColourPairsColourTheirWords) {
    UITextViewEX* viewer = MakeViewer();
    // The second code stands directly after "red", but the blank behind it still parts the words,
    // so "rest" starts at the width of "red" plus 5. The code itself takes no room.
    Add(*viewer, "^FF0000red^000000 rest");
    ASSERT_EQ(Texts(*viewer), (std::vector<std::string>{"red", "rest"}));
    // The text writes colours as RRGGBB and GetColor answers in COLORREF order, so FF0000 comes
    // back as 0x0000FF.
    EXPECT_EQ(viewer->GetElements()[0]->GetColor(), 0x0000FFu);
    EXPECT_EQ(viewer->GetElements()[1]->GetColor(), 0u);
    EXPECT_EQ(viewer->GetElements()[1]->GetX(), Width("red") + 5);
}

TEST_F(TextViewEXTest, UnclosedPairsAndTagsRunToTheEndOfTheText) {
    UITextViewEX* viewer = MakeViewer();
    struct Case {
        const char* text;
        std::vector<std::string> elements;
    };
    // Broken input must end quietly. A colour code cut short ("^00F") or a lone "^" leaves no
    // element, whereas an opened tag that is never closed leaves one element with an empty text.
    for (const Case& c : {Case{"a ^00FF00green to the end", {"a", "green", "to", "the", "end"}}, Case{"a ^00F", {"a"}},
                          Case{"word <color= 0000FF >blue", {"word", "blue"}}, Case{"x <", {"x", ""}},
                          Case{"<image=\"501", {""}}, Case{"^", {}}}) {
        Add(*viewer, c.text);
        EXPECT_EQ(Texts(*viewer), c.elements) << c.text;
    }
    // The colour is checked on the first and the last word after the code, which shows that it
    // stays in force across blanks until the text ends.
    Add(*viewer, "a ^00FF00green to the end");
    EXPECT_EQ(viewer->GetElements()[1]->GetColor(), 0x00FF00u);
    EXPECT_EQ(viewer->GetElements()[4]->GetColor(), 0x00FF00u);
}

TEST_F(TextViewEXTest, ElementAttributesNeedTheirQuotesOrABlankBeforeTheValue) {
    UITextViewEX* viewer = MakeViewer();
    // Both value forms appear in one tag: color and size take a blank after the equals sign, image
    // and font take quotes. The blanks inside the image quotes are trimmed, so " 501 " is stored
    // as "501".
    Add(*viewer, "<color= 00FF00 size= 14 image=\" 501 \" font=\"Gulim\" bold=1>Potion<\\end>");
    ASSERT_EQ(viewer->GetElements().size(), 1u);
    const UIString& potion = *viewer->GetElements()[0];
    EXPECT_EQ(potion.displayText, "Potion");
    EXPECT_EQ(potion.image, "501");
    EXPECT_EQ(potion.GetColor(), 0x00FF00u);
    EXPECT_EQ(potion.fontSize, 14);
    EXPECT_EQ(potion.fontName, "Gulim");
    // The picture adds 24 pixels to the width of the word and also sets the height of the whole
    // element.
    EXPECT_EQ(potion.GetWidth(), Width("Potion") + 24);
    EXPECT_EQ(potion.GetHeight(), 24);
    EXPECT_EQ(potion.GetY(), 0) << "pictures stand 7 higher";

    Add(*viewer, "<color=FF0000>Plain<\\end>");
    EXPECT_EQ(viewer->GetElements()[0]->GetColor(), 0u) << "no blank after the =";
    // Each bad digit counts as 0 and keeps its place: ZZ, 0x, 0F reads as red 0, green 0, blue 15,
    // which is 0x0F0000 as a COLORREF.
    Add(*viewer, "<color= ZZ0x0F >Odd<\\end>");
    EXPECT_EQ(viewer->GetElements()[0]->GetColor(), 0x0F0000u) << "wrong digits read as 0";
}

TEST_F(TextViewEXTest, LinesBreakOnWidthAndOnABlankBeforeANewline) {
    UITextViewEX* viewer = MakeViewer();
    // A newline straight after a word merely separates it from the next one. With a blank before
    // it, the newline becomes an element of its own and opens a new line.
    Add(*viewer, "one\ntwo");
    EXPECT_EQ(Lines(*viewer), (std::vector<std::vector<std::string>>{{"one", "two"}}));
    Add(*viewer, "one \ntwo");
    EXPECT_EQ(Lines(*viewer), (std::vector<std::vector<std::string>>{{"one"}, {"\n", "two"}}));
    // Index 2 is "two", because "\n" holds index 1. That "\n" takes no width and causes no gap, so
    // "two" still starts at 0, one step of 21 below the first line's 7.
    EXPECT_EQ(viewer->GetElements()[2]->GetY(), 7 + 21);
    EXPECT_EQ(viewer->GetElements()[2]->GetX(), 0);

    const std::string wide(60, 'W');
    // Guards the premise: if the font made the word fit into 200 pixels, the lines expected below
    // would prove nothing.
    ASSERT_GT(Width(wide), 200);
    Add(*viewer, wide + " end");
    // A word wider than the view is not split. The break before it happens even when the line is
    // still empty, which leaves the empty first line, and "end" then moves on to a third.
    EXPECT_EQ(Lines(*viewer), (std::vector<std::vector<std::string>>{{}, {wide}, {"end"}}));
}

TEST_F(TextViewEXTest, ScrollingHidesTheLinesAboveAndMovesTheRestUp) {
    // A height of 42 holds two steps of 21, so the four lines added next cannot all be in view.
    UITextViewEX* viewer = MakeViewer(200, 42);
    Add(*viewer, "a \nb \nc \nd");
    ASSERT_EQ(viewer->GetLayoutLines().size(), 4u);
    EXPECT_EQ(viewer->SendMsg(nullptr, UIM_SELECTNEXT, 0, 0, 0, 0), 0);
    Redraw(*viewer);
    EXPECT_EQ(viewer->GetFirstLine(), 1);
    // The elements run a, newline, b, newline and so on, which puts b at index 2. Both pointers
    // are used up before the next Add replaces the elements.
    UIString* a = viewer->GetElements()[0];
    UIString* b = viewer->GetElements()[2];
    EXPECT_EQ(a->GetShow(), 0);
    // With the first line scrolled away, b takes the height that the top line normally has.
    EXPECT_EQ(b->GetY(), 7);
    // The answer is a clamped amount and not the 10 that was asked for. Paging up afterwards
    // answers a negative number, so the sign tells the direction.
    EXPECT_EQ(viewer->SendMsg(nullptr, UIM_VSCROLL, 10, 0, 0, 0), 1) << "clamped to lines - visible";
    EXPECT_EQ(viewer->SendMsg(nullptr, UIM_PAGEUP, 0, 0, 0, 0), -1);

    Add(*viewer, "short");
    EXPECT_EQ(viewer->GetFirstLine(), 0) << "a new text starts in view";
    EXPECT_EQ(viewer->GetElements()[0]->GetShow(), 1);
    viewer->SendMsg(nullptr, UIM_SELECTNEXT, 0, 0, 0, 0);
    EXPECT_EQ(viewer->GetFirstLine(), 0) << "everything fits: the keys do nothing";
    viewer->ClearItems();
    EXPECT_TRUE(viewer->GetElements().empty());
    EXPECT_TRUE(viewer->GetLayoutLines().empty());
}

TEST_F(TextViewEXTest, ALinkOpensTheMonsterWindowAndAPictureTheItemWindow) {
    UITextViewEX* viewer = MakeViewer();
    Add(*viewer, "<link=\"Jellop\">Pink<\\end> <image=\"501\">Potion<\\end>");
    ASSERT_EQ(viewer->GetElements().size(), 2u);
    // The quest window has to exist before the click: the monster window is placed relative to its
    // corner, although the viewer here is a child of m_parent.
    UIWindow* quest = g_windowMgr.MakeWindow(WID_NEWQUESTWND);
    ASSERT_NE(quest, nullptr);
    quest->Move(300, 200);
    // The clicks run inside a fake mode because the hover sets the cursor type there, which is the
    // one visible effect of OnSetCursor that is checked.
    InMode([&](FakeMode& mode) {
        viewer->GetElements()[0]->OnSetCursor(1, 1);
        EXPECT_EQ(mode.m_cursorType, 2);
        viewer->GetElements()[0]->OnLBtnUp(1, 1);
        viewer->GetElements()[1]->OnLBtnUp(1, 1);
    });
    auto* monster = dynamic_cast<UIMonsterDisplayWnd*>(g_windowMgr.GetWindow(WID_MONSTERDISPLAYWND));
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->GetPictureName(), "Jellop");
    // The sum is the quest window's corner, the viewer's own offset of 10 from Setup, the
    // element's position, and a fixed shift of 100 right and 60 up. The link starts its line at 0,
    // so X comes to 410.
    EXPECT_EQ(monster->GetX(), 300 + 10 + viewer->GetElements()[0]->GetX() + 100);
    EXPECT_EQ(monster->GetY(), 200 + 10 + viewer->GetElements()[0]->GetY() - 60);
    auto* info = dynamic_cast<UIItemCollectionWnd*>(g_windowMgr.GetWindow(WID_ITEMCOLLECTIONWND));
    ASSERT_NE(info, nullptr);
    // The image attribute is text, "501", and reaches the item window as the number 501.
    EXPECT_EQ(info->GetItem().GetItemId(), 501);
}

} // namespace
