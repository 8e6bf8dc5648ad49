// The chat history boxes: coloured rows, kept messages laid out again, the row limit and
// link buttons over item and navigation links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_fixture.h"
#include "gamedata/item_record.h"
#include "gamedata/item_text_tables.h"
#include "graphics/dc_bitmap.h"
#include "locale/client_info.h"
#include "support/recording_placeholder_wnd.h"
#include "ui/controls/ui_chat_his_box.h"
#include "ui/controls/ui_item_tag_button.h"
#include "ui/controls/ui_navi_link_button.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "support/navi_tables.h"

namespace {

using controlstest::ControlsTest;

const std::string kKnifeLink = "<ITEML>000000jn&00)00)00)00</ITEML>";

// Records what the boxes tell their parent: the number of every message, the speaker names picked
// and the points of right button releases. Messages still go on to the base class. A picked name
// arrives as a pointer to a string and is copied, so the record does not depend on how long the
// sender keeps it.
class ChatWindow : public UIWindow {
public:
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override {
        messages.push_back(message);
        if (message == UIM_COMMAND && a == CMD_CHATNAMEPICK) {
            picked.push_back(*reinterpret_cast<const std::string*>(b));
        }
        return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
    void OnRBtnUp(int x, int y) override { releases.push_back({x, y}); }
    std::vector<int> messages;
    std::vector<std::string> picked;
    std::vector<std::pair<int, int>> releases;
};

class ChatHisBoxTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        ResetItemTextTables();
        // The item text tables are global, so they are reset before and after each test. Item 1201
        // is the one the knife link resolves to, and this name is what its label "<Knife>" is made
        // from.
        g_itemDescTable[1201].identifiedDisplayName = "Knife";
        m_window = new ChatWindow();
        m_window->Create(400, 200);
        g_windowMgr.AddWindow(m_window);
        m_box = Make<UIChatHisBox>(300, 140); // ten rows of 14
    }
    void TearDown() override {
        ResetItemTextTables();
        ControlsTest::TearDown();
    }
    template <class T> T* Make(int width, int height) {
        auto* box = new T();
        // Every box stands at (10, 20) of the window, also when a test makes several. They
        // overlap, which does no harm because the tests call each box directly.
        box->Setup(10, 20, width, height, 0);
        m_window->AddChild(box);
        return box;
    }
    int Count(int message) const {
        return static_cast<int>(std::count(m_window->messages.begin(), m_window->messages.end(), message));
    }

    ChatWindow* m_window = nullptr;
    UIChatHisBox* m_box = nullptr;
};

TEST_F(ChatHisBoxTest, RowsKeepTheirColourAndSpeaker) {
    m_box->AddChatLine("hello", 0x0000FF, "Alice");
    m_box->AddChatLine("plain", 0x00FF00, nullptr);
    EXPECT_EQ(m_box->GetRows(), (std::vector<std::string>{"hello", "plain"}));
    EXPECT_EQ(m_box->GetRowColors(), (std::vector<COLORREF>{0x0000FF, 0x00FF00}));
    EXPECT_EQ(*m_box->GetRowExtra(0), "Alice");
    // A null speaker is stored as an empty string, while a row number past the end gives a null
    // pointer. Code that reads the extra has to tell these two apart.
    EXPECT_EQ(*m_box->GetRowExtra(1), "");
    EXPECT_EQ(m_box->GetRowExtra(2), nullptr);
    EXPECT_TRUE(m_box->IsMouseTransparent());

    m_box->OnLBtnDown(5, 3);
    m_box->OnLBtnDblClk(5, 3);
    EXPECT_EQ(m_window->picked, (std::vector<std::string>{"Alice"}));
    // Rows are 14 pixels high, so y 17 falls in the second row, which has no speaker.
    m_box->OnLBtnDown(5, 17);
    m_box->OnLBtnDblClk(5, 17);
    EXPECT_EQ(m_window->picked.size(), 1u) << "a row without a speaker sends nothing";

    Draw(*m_box);
    EXPECT_GE(Count(UIM_REDRAWN), 1) << "the box tells its window that it redraws";
}

TEST_F(ChatHisBoxTest, AFullBoxDropsItsOlderHalfWithTheirButtons) {
    for (int i = 0; i < 240; ++i) {
        // Both strings are temporaries that live until the end of this statement, so the pointers
        // are good during the call. Every 60th row holds a link: rows 0, 60, 120 and 180.
        m_box->AddChatLine(i % 60 == 0 ? ("x " + kKnifeLink).c_str() : ("row " + std::to_string(i)).c_str(), 0,
                           nullptr);
    }
    ASSERT_EQ(m_box->GetRows().size(), 240u);
    ASSERT_EQ(m_box->GetItemButtons().size(), 4u);
    m_box->AddChatLine("new", 0, nullptr);
    // The 241st row first drops the older 120, and then the new one joins the 120 that are left.
    ASSERT_EQ(m_box->GetRows().size(), 121u);
    EXPECT_EQ(m_box->GetRows().front(), "x <Knife>") << "row 120 is the first kept";
    EXPECT_EQ(m_box->GetRows().back(), "new");
    EXPECT_EQ(m_box->GetRowColors().size(), 121u);
    EXPECT_EQ(m_box->GetRowExtras().size(), 121u);
    std::vector<int> lines;
    for (UIItemTagButton* button : m_box->GetItemButtons()) {
        lines.push_back(button->m_line);
    }
    // The buttons of rows 0 and 60 went with their rows. The others must move with theirs, or they
    // would lie over the wrong text: 120 - 120 = 0 and 180 - 120 = 60.
    EXPECT_EQ(lines, (std::vector<int>{0, 60})) << "rows 120 and 180, 120 lower";
    EXPECT_EQ(m_box->GetTopRow(), 121 - 10) << "a box at the bottom stays there";
}

// Dropping rows while the view is scrolled up never leaves the top row past the rows.
TEST_F(ChatHisBoxTest, DroppingRowsKeepsTheTopRowInsideTheRows) {
    for (int i = 0; i < 240; ++i) {
        m_box->AddChatLine(("row " + std::to_string(i)).c_str(), 0, nullptr);
    }
    // With 240 rows and ten in view the bottom is at top row 230, so five rows up gives 225.
    m_box->SendMsg(nullptr, UIM_VSCROLL, -5, 0, 0, 0);
    ASSERT_EQ(m_box->GetTopRow(), 225);
    m_box->AddChatLine("new", 0, nullptr);
    // Row 225 no longer exists once 120 rows are left, so the top row is pulled back to 110. The
    // new row then makes 121, but the view is no longer taken to the bottom.
    EXPECT_EQ(m_box->GetTopRow(), 120 - 10) << "the last top row of the rows left";
    EXPECT_EQ(m_box->GetVertBar()->GetPos(), 120 - 10);

    // Scrolled further up, the index is kept: the view shows newer rows.
    for (int i = 0; i < 119; ++i) {
        m_box->AddChatLine("more", 0, nullptr);
    }
    // Scrolling up by more than there is stops at row 0, so the next scroll of 30 gives exactly
    // top row 30.
    m_box->SendMsg(nullptr, UIM_VSCROLL, -200, 0, 0, 0);
    m_box->SendMsg(nullptr, UIM_VSCROLL, 30, 0, 0, 0);
    m_box->AddChatLine("last", 0, nullptr);
    EXPECT_EQ(m_box->GetTopRow(), 30);
}

TEST_F(ChatHisBoxTest, KeptMessagesAreLaidOutAgainForANewWidth) {
    const std::string longLine(60, 'w');
    m_box->AddLine(longLine.c_str(), 0x123456, "Bob");
    // A message takes both calls: AddLine keeps the text for later layouts, and AddWrappedText
    // makes the rows shown now.
    m_box->AddWrappedText(longLine.c_str(), 0x123456, "Bob");
    const std::size_t wideRows = m_box->GetRows().size();
    ASSERT_GE(wideRows, 2u);
    for (std::size_t r = 0; r < wideRows; ++r) {
        EXPECT_EQ(*m_box->GetRowExtra(static_cast<int>(r)), "Bob") << "every piece of a plain message";
    }
    m_box->ResizeBox(150, 140, true);
    EXPECT_GT(m_box->GetRows().size(), wideRows);
    std::string joined;
    for (const std::string& row : m_box->GetRows()) {
        joined += row;
    }
    // The pieces join to exactly one copy of the message, so wrapping loses no character and the
    // old rows were replaced, not added to.
    EXPECT_EQ(joined, longLine);
    m_box->ResizeBox(150, 100, true);
    EXPECT_EQ(m_box->GetMessages().size(), 1u) << "a new height alone keeps the rows";
}

TEST_F(ChatHisBoxTest, The241stMessageKeepsTheNewestHalf) {
    for (int i = 0; i < 241; ++i) {
        m_box->AddLine(("m" + std::to_string(i)).c_str(), 0, nullptr);
    }
    ASSERT_EQ(m_box->GetMessages().size(), 121u);
    EXPECT_EQ(m_box->GetMessages().front(), "m120");
    EXPECT_EQ(m_box->GetMessages().back(), "m240");
    // There is one row fewer than messages because m240 is only kept so far. Its row would come
    // from the AddWrappedText call that goes with AddLine, which this test leaves out.
    EXPECT_EQ(m_box->GetRows().size(), 120u) << "the rows were rebuilt from the kept messages";
}

TEST_F(ChatHisBoxTest, AnItemLinkReadsAsItsLabelWithAButtonOverIt) {
    m_box->AddChatLine(("see " + kKnifeLink + " here").c_str(), 0x00FFFF, "Alice");
    ASSERT_EQ(m_box->GetRows(), (std::vector<std::string>{"see <Knife> here"}));
    const std::vector<UIItemTagButton*> buttons = m_box->GetItemButtons();
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->GetText(), "<Knife>");
    EXPECT_EQ(buttons[0]->GetToolTip(), "Knife");
    // The button's place is checked after drawing, against the width of the text in front of the
    // link.
    Draw(*m_box);
    EXPECT_EQ(buttons[0]->GetX(), UIWindow::GetTextWidth("see ", 0, 0, 12) + 1);
    EXPECT_EQ(buttons[0]->GetY(), 3);

    buttons[0]->OnLBtnDown(1, 1);
    auto* info = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.GetWindow(WID_ITEMCOLLECTIONWND));
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->CountMessages(UIM_SHOWITEMINFO), 1);
    EXPECT_EQ(reinterpret_cast<const SItemRecord*>(info->Messages().back().a)->GetItemId(), 1201);

    // A label that would pass the row's end starts the next row whole.
    auto* narrow = Make<UIChatHisBox>(UIWindow::GetTextWidth("abcdefghij <Kn", 0, 0, 12) + 16, 140);
    narrow->AddChatLine(("abcdefghij " + kKnifeLink + " tail").c_str(), 0, "Bob");
    ASSERT_EQ(narrow->GetRows().size(), 2u);
    EXPECT_EQ(narrow->GetRows()[0], "abcdefghij ");
    EXPECT_EQ(narrow->GetRows()[1].rfind("<Knife>", 0), 0u) << narrow->GetRows()[1];
    EXPECT_EQ(*narrow->GetRowExtra(0), "Bob");
    EXPECT_EQ(*narrow->GetRowExtra(1), "") << "rows after the first have no speaker";
    ASSERT_EQ(narrow->GetItemButtons().size(), 1u);
    EXPECT_EQ(narrow->GetItemButtons()[0]->m_line, 1);

    // A link that does not decode stays as written, without a button.
    m_box->AddChatLine("bad <ITEML>00000zz</ITEML>", 0, nullptr);
    EXPECT_EQ(m_box->GetRows().back(), "bad <ITEML>00000zz</ITEML>");
    // The count is still 1, the button of the first link.
    EXPECT_EQ(m_box->GetItemButtons().size(), 1u);
}

TEST_F(ChatHisBoxTest, ANavigationLinkStartsTheRouteGuide) {
    // The link names the map "prt", so that map has to be known while the link is read.
    testsupport::ScopedNaviMaps maps({"prt"});
    m_box->AddChatLine("go <NAVIL>prt0a0b</NAVIL> now", 0, nullptr);
    // The two pairs after the map name are hexadecimal: 0a is 10 and 0b is 11.
    ASSERT_EQ(m_box->GetRows(), (std::vector<std::string>{"go <prt 10,11> now"}));
    const std::vector<UINaviLinkButton*> buttons = m_box->GetNaviButtons();
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->GetLinkCode(), "<NAVIL>prt0a0b</NAVIL>");
    Draw(*m_box);
    EXPECT_EQ(buttons[0]->GetY(), 2);
    buttons[0]->OnLBtnDown(1, 1);
    EXPECT_EQ(g_naviMgr.GetSelected().name, "prt 10,11");
    EXPECT_EQ(g_naviMgr.GetSelected().x, 10);
}

TEST_F(ChatHisBoxTest, RightToLeftRowsEndBeforeTheRightEdge) {
    m_box->AddChatLine("abc", 0x0000FF, nullptr);
    g_clientInfo.ServiceType = 19;
    g_windowMgr.SetRightToLeft(true);
    Draw(*m_box);
    // The service type is global and only the drawing needs it, so it is put back before any check
    // can end the test.
    g_clientInfo.ServiceType = 0;
    const DWORD* pixels = m_box->GetSurface()->GetPixels();
    int right = -1;
    for (int x = 0; x < 300; ++x) {
        for (int y = 0; y < 14; ++y) {
            // The text colour is a COLORREF with red in the low byte, while the surface keeps red
            // in the high one, so 0x0000FF is looked for as 0xFF0000. The mask leaves out the
            // alpha byte.
            if ((pixels[y * 300 + x] & 0xFFFFFF) == 0xFF0000) {
                right = x;
            }
        }
    }
    // right is the rightmost text pixel in the first row, expected at about 281. The margin of 2
    // allows for the shape of the last letter, and a row with nothing drawn leaves -1 and fails.
    EXPECT_NEAR(right, 300 - 19, 2);
}

TEST_F(ChatHisBoxTest, TheOpaqueBoxAndTheMemberList) {
    auto* whisper = Make<UIChatHisBox2>(200, 70);
    EXPECT_FALSE(whisper->IsMouseTransparent());
    whisper->OnRBtnUp(4, 5);
    // The opaque box passes the release on in the window's coordinates: (10 + 4, 20 + 5).
    EXPECT_EQ(m_window->releases, (std::vector<std::pair<int, int>>{{14, 25}}));

    auto* members = Make<UIMemberListBox>(60, 70);
    members->AddChatLine("Al", 0, nullptr);
    members->AddChatLine("A very long member name", 0, nullptr);
    // y 16 lies in the second row, so the press selects member 1. The release then sends the one
    // message to the window.
    members->OnRBtnDown(3, 16);
    EXPECT_EQ(members->GetSelected(), 1);
    members->OnRBtnUp(3, 16);
    EXPECT_EQ(Count(UIM_MEMBERRCLICK), 1);
}

} // namespace
