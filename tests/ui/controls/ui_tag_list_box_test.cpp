// The tag list box: rows cut by bytes, tags shown as labels with buttons over them, and
// where a click on a label leads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "button_fixture.h"
#include "gamedata/item_text_tables.h"
#include "support/navi_tables.h"
#include "support/recording_placeholder_wnd.h"
#include "ui/controls/item_link.h"
#include "ui/controls/ui_tag_list_box.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_item_collection_wnd.h"

namespace {

using buttontest::ButtonFixture;

// Sets up one box with two known maps and one named item, so that a click on a label can be
// followed to the guide or the item window.
class TagListBoxTest : public ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        // A click on short navigation data has to find this object by map and position, so 150 and
        // 180 are repeated in the link the test adds.
        g_naviMgr.FindMap("velmora")->AddNpc(
            new CNavi_Object(100, 50, "Smith", "", 150, 180, g_naviMgr.FindMap("velmora")));
        g_naviMgr.FindMap("gef")->AddMonster(new CNavi_Object(300, 55, "Puffball", "PUFFBALL", 3, 0, g_naviMgr.FindMap("gef")));
        // Item links show this name. The table is global, so TearDown resets it or the name would
        // leak into later tests.
        g_itemDescTable[1201].identifiedDisplayName = std::string("Knife");
        m_box = new UITagListBox();
        m_parent.AddChild(m_box);
        // The height holds three rows of 18 pixels plus 4, so a fourth row makes the box scroll.
        m_box->Setup(0, 0, 190, 18 * 3 + 4, 0);
    }
    void TearDown() override {
        ResetItemTextTables();
        ButtonFixture::TearDown();
    }
    // The value b sets the bytes in a row, such as 4, or asks for plain mode; 0 keeps the box's
    // own limit.
    void Add(const std::string& text, int b = 0) {
        m_box->SendMsg(nullptr, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(text.c_str()), b, 0, 0);
    }
    static std::string Navi(const std::string& label, const std::string& data) {
        return "<NAVI>" + label + "<INFO>" + data + "</INFO></NAVI>";
    }
    // Encodes a real record, so the tests also show that the id and the refine of 4 survive the
    // way through the text and back.
    static std::string KnifeLink() {
        SItemRecord knife;
        knife.SetItemId(1201);
        knife.type = 5;
        knife.location = 2;
        knife.refine = 4;
        return std::string("<ITEML>") + EncodeItemLink(knife) + "</ITEML>";
    }
    std::vector<int> RowLengths() const {
        std::vector<int> lengths;
        for (const std::string& row : m_box->GetRows()) {
            lengths.push_back(static_cast<int>(row.size()));
        }
        return lengths;
    }
    // Sends what a button would send when clicked. The user value holds the row of the label.
    void Click(UITagButton* button) {
        m_box->SendMsg(button, UIM_LINKCLICK, button->GetId(), button->m_userValue, 0, 0);
    }

    // As a member it is built before SetUp runs, which needs both maps to exist for its FindMap
    // calls.
    testsupport::ScopedNaviMaps m_maps{"velmora", "gef"};
    UITagListBox* m_box = nullptr;
};

// The box holds 35 visible bytes a row, so 80 letters split into 35, 35 and 10. A colour code of 7
// bytes is kept in the row but not counted: 7 + 35 = 42, then 5. A line break ends its row and
// stays in it.
TEST_F(TagListBoxTest, RowsAreCutByBytesAndCodesTakeNoRoom) {
    Add(std::string(80, 'a'));
    EXPECT_EQ(RowLengths(), (std::vector<int>{35, 35, 10}));
    m_box->ClearItems();
    Add("^FF0000" + std::string(40, 'b'));
    EXPECT_EQ(RowLengths(), (std::vector<int>{42, 5}));
    m_box->ClearItems();
    Add("ab\ncd");
    EXPECT_EQ(m_box->GetRows(), (std::vector<std::string>{"ab\n", "cd"}));
    m_box->ClearItems();
    Add(std::string(10, 'c'), 4);
    EXPECT_EQ(RowLengths(), (std::vector<int>{4, 4, 2}));
}

// The tag is replaced by its label in the row text, and a button is laid over exactly that place:
// the width of the text before it plus 2. The data after the label is never shown.
TEST_F(TagListBoxTest, ANavigationTagShowsItsLabelWithAButtonThatStartsTheGuide) {
    Add("Go " + Navi("Velmora", "velmora,150,180") + " now");
    EXPECT_EQ(m_box->GetRows(), (std::vector<std::string>{"Go Velmora now"}));
    ASSERT_EQ(m_box->GetTagButtons().size(), 1u);
    UITagButton* button = m_box->GetTagButtons()[0];
    EXPECT_EQ(button->GetText(), "Velmora");
    EXPECT_EQ(button->GetNormalColor(), 0x00F4934Au);
    EXPECT_TRUE(button->IsUnderlined());
    EXPECT_EQ(button->GetId(), 427);
    EXPECT_EQ(button->GetX(), UIWindow::GetTextWidth("Go ", 0, 0, 12) + 2);
    EXPECT_EQ(button->GetY(), 3);
    EXPECT_EQ(button->GetParent(), m_box);
    Click(button);
    EXPECT_EQ(testsupport::DescribeNaviStart(), "guide 2 velmora Smith 101 0");
}

// The fifth field chooses the route flags and is read as a number padded to three digits, so 10
// becomes 010 and 0 becomes 000. The value -222 starts a search instead of a guided route.
TEST_F(TagListBoxTest, LongNavigationDataChoosesTheRouteFlags) {
    struct Case {
        const char* code;
        const char* call;
    };
    for (const Case& c : {Case{"111", "guide 3 gef Puffball 111 1"}, Case{"10", "guide 3 gef Puffball 010 1"},
                          Case{"0", "guide 3 gef Puffball 000 1"}, Case{"-222", "search $$DB gef 3"}}) {
        m_box->ClearItems();
        // Forgets the previous route, so each case is judged by its own click.
        g_naviMgr.Reset(true);
        Add(Navi("Ostmark", std::string("gef,10,20,3,") + c.code + ",0,55"));
        ASSERT_EQ(m_box->GetTagButtons().size(), 1u) << c.code;
        Click(m_box->GetTagButtons()[0]);
        EXPECT_EQ(testsupport::DescribeNaviStart(), c.call) << c.code;
    }
}

TEST_F(TagListBoxTest, AnItemLinkShowsTheItemsNameAndOpensTheItemWindow) {
    Add("Sell " + KnifeLink() + "!");
    EXPECT_EQ(m_box->GetRows(), (std::vector<std::string>{"Sell <Knife>!"})) << "the byte after the tag stays";
    ASSERT_EQ(m_box->GetTagButtons().size(), 1u);
    UITagButton* button = m_box->GetTagButtons()[0];
    EXPECT_EQ(button->m_item.GetItemId(), 1201);
    EXPECT_EQ(button->m_item.refine, 4);
    Click(button);
    auto* info = dynamic_cast<UIItemCollectionWnd*>(g_windowMgr.GetWindow(WID_ITEMCOLLECTIONWND));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetItem().GetItemId(), 1201);
    EXPECT_EQ(info->GetItem().refine, 4);

    m_box->ClearItems();
    // Navigation tags are looked for before item links, so the order of discovery differs from the
    // order in the text. The buttons have to end up sorted by place, as the two x values show.
    Add(KnifeLink() + " and " + Navi("Here", "prt,1,2"));
    ASSERT_EQ(m_box->GetTagButtons().size(), 2u);
    EXPECT_EQ(m_box->GetTagButtons()[0]->GetText(), "<Knife>") << "found after the navigation tag, placed first";
    EXPECT_EQ(m_box->GetTagButtons()[0]->GetX(), 2);
    EXPECT_EQ(m_box->GetTagButtons()[1]->GetText(), "Here");
    EXPECT_EQ(m_box->GetTagButtons()[1]->GetX(), UIWindow::GetTextWidth("<Knife> and ", 0, 0, 12) + 2);
}

// The 30 letters and the 7 of the label make 37, past the limit of 35. Cutting the label would
// need two buttons, so it moves to row 1 as a whole and the text after it follows on.
TEST_F(TagListBoxTest, ALabelThatWouldCrossTheRowEndStartsTheNextRow) {
    Add(std::string(30, 'x') + Navi("Velmora", "prt,1,2") + "!");
    EXPECT_EQ(m_box->GetRows(), (std::vector<std::string>{std::string(30, 'x'), "Velmora!"}));
    ASSERT_EQ(m_box->GetTagButtons().size(), 1u);
    EXPECT_EQ(m_box->GetTagButtons()[0]->m_userValue, 1);
    EXPECT_EQ(m_box->GetTagButtons()[0]->GetX(), 2);
    EXPECT_EQ(m_box->GetTagButtons()[0]->GetY(), 18 + 3);
}

// A label of 50 bytes fits no row of 35, so moving it down is not enough. It gets a row longer
// than the limit, and the text around it goes into separate rows.
TEST_F(TagListBoxTest, ALabelLongerThanARowGetsARowOfItsOwn) {
    const std::string label(50, 'L');
    Add("ab" + Navi(label, "prt,1,2") + "cd");
    EXPECT_EQ(m_box->GetRows(), (std::vector<std::string>{"ab", label, "cd"}));
    ASSERT_EQ(m_box->GetTagButtons().size(), 1u);
    EXPECT_EQ(m_box->GetTagButtons()[0]->m_userValue, 1);
}

TEST_F(TagListBoxTest, MalformedTagsStayTextAndNeverLeaveTheText) {
    struct Case {
        std::string text;
        std::string shown;
        std::size_t buttons;
    };
    // A stray or unclosed tag stays as text, and a closed tag without info vanishes with its
    // label. In the nested case the outer tag's label runs to the first <INFO>, giving "<NAVI>in".
    // In the crossed one the cut ends at </NAVI>, so </ITEM> is left over.
    for (const Case& c : {Case{"a</NAVI>b<NAVI>c", "a</NAVI>b<NAVI>c", 0}, Case{"x<NAVI>no info</NAVI>y", "xy", 0},
                          Case{"<NAVI>n<INFO>d</NAVI></INFO>", "</INFO>", 0},
                          Case{"<ITEM>" + Navi("in", "p,1,2") + "<INFO>5</INFO></ITEM>z", "<NAVI>inz", 1},
                          Case{"<NAVI>p<INFO></INFO><ITEM>q<INFO>1</INFO></NAVI></ITEM>", "p</ITEM>", 1},
                          Case{"<ITEML></ITEML>", "<Unknown Item>", 1}}) {
        m_box->ClearItems();
        Add(c.text);
        std::string shown;
        for (const std::string& row : m_box->GetRows()) {
            shown += row;
        }
        EXPECT_EQ(m_box->GetTagButtons().size(), c.buttons) << c.text;
        // For the empty item link only the button is checked, since the name shown for it is not
        // what this test is about.
        if (c.shown != "<Unknown Item>") {
            EXPECT_EQ(shown, c.shown) << c.text;
        }
    }
}

// Five rows in a box for three can scroll. A button whose row leaves the view must be hidden and
// disabled, or it could still be clicked there; scrolling back shows the same button at its old
// place.
TEST_F(TagListBoxTest, KeysScrollALongBoxAndTheButtonsFollow) {
    Add(Navi("First", "a,1,2"));
    m_box->SendMsg(nullptr, UIM_SELECTNEXT, 0, 0, 0, 0);
    EXPECT_EQ(m_box->GetTopRow(), 0) << "everything fits";
    for (int i = 0; i < 4; ++i) {
        Add("row " + std::to_string(i));
    }
    UITagButton* first = m_box->GetTagButtons()[0];
    EXPECT_EQ(first->GetShow(), 1);
    m_box->SendMsg(nullptr, UIM_SELECTNEXT, 0, 0, 0, 0);
    EXPECT_EQ(m_box->GetTopRow(), 1);
    EXPECT_EQ(first->GetShow(), 0);
    EXPECT_TRUE(first->IsDisabled());
    m_box->SendMsg(nullptr, UIM_SELECTPREV, 0, 0, 0, 0);
    EXPECT_EQ(first->GetShow(), 1);
    EXPECT_EQ(first->GetY(), 3);
}

// Plain mode holds for the text it was asked for: the next ordinary text switches it off and gets
// a button, while the earlier tag still has none.
TEST_F(TagListBoxTest, PlainTextGetsNoButtonsAndClearingRemovesThem) {
    Add("plain " + Navi("Nowhere", "a,1,2"), UITagListBox::kPlainMode);
    EXPECT_TRUE(m_box->IsPlainMode());
    EXPECT_TRUE(m_box->GetTagButtons().empty());
    Add(Navi("Here", "a,1,2"));
    EXPECT_FALSE(m_box->IsPlainMode());
    ASSERT_EQ(m_box->GetTagButtons().size(), 1u);
    Redraw(*m_box);
    m_box->ClearItems();
    EXPECT_TRUE(m_box->GetTagButtons().empty());
    // The buttons are children of the box as well as entries in its list, so clearing must take
    // them out of both.
    for (UIWindow* child : m_box->GetChildren()) {
        EXPECT_EQ(dynamic_cast<UITagButton*>(child), nullptr);
    }
}

TEST(TagTextTest, StrippingAndSnappingKeepOffsetsInTheText) {
    // The code fills bytes 2 to 8, so a cut at 9 covers it whole and drops it, while a cut at 5
    // would split it and keeps the part. A length past the end is clamped.
    EXPECT_EQ(StripTextCodes("ab^FF0000cd", 9), "ab");
    EXPECT_EQ(StripTextCodes("ab^FF0000cd", 5), "ab^FF") << "a code that ends later stays";
    EXPECT_EQ(StripTextCodes("abc", 99), "abc");
    std::vector<UITagListBox::STagInfoV2> entries(1);
    entries[0].labelStart = 4;
    entries[0].labelEnd = 9;
    // An offset inside a label, 4 to 8 here, snaps back to its start; 9 is already behind the
    // label and stays.
    EXPECT_EQ(SnapToLabelStart(6, entries), 4);
    EXPECT_EQ(SnapToLabelStart(4, entries), 4);
    EXPECT_EQ(SnapToLabelStart(9, entries), 9);
    // Even with a limit of 0 a row takes one byte, otherwise cutting a text into rows would never
    // move forward.
    EXPECT_EQ(TagLineLength("abc", 3, 0), 1) << "a row always holds a character";
    // The counter is shared by the whole program, so only the step between two calls can be
    // checked.
    const int first = NextTagListSerial();
    EXPECT_EQ(NextTagListSerial(), first + 1);
}

} // namespace
