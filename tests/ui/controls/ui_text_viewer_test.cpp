// The text viewer: lines, colour codes carried from line to line, and link buttons for
// item, navigation and web links.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "controls_fixture.h"
#include "gamedata/item_record.h"
#include "platform/win32/win_shell.h"
#include "support/recording_placeholder_wnd.h"
#include "ui/controls/ui_text_button.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "support/navi_tables.h"

namespace {

using controlstest::ControlsTest;

// RecordOpen is a free function that cannot reach the fixture, so the addresses go into a variable
// of the namespace. SetUp empties it, which keeps one test's clicks out of the next.
std::vector<std::string> g_opened;

// Stands in for the system's opener: it notes the address and reports success, so a click in a
// test starts no browser.
bool RecordOpen(const std::string& address) {
    g_opened.push_back(address);
    return true;
}

// Every test shares one viewer in a window known to g_windowMgr. Text goes in through UIM_ADDTEXT,
// and the tests then read the rows, the scroll position and the link buttons that the viewer made
// from it.
class TextViewerTest : public ControlsTest {
protected:
    // The base fixture is set up first because the window is handed to g_windowMgr here. The
    // opener is replaced last, before any test body can click a link.
    void SetUp() override {
        ControlsTest::SetUp();
        m_window = new UIWindow();
        m_window->Create(400, 300);
        g_windowMgr.AddWindow(m_window);
        m_viewer = new UITextViewer();
        m_viewer->Setup(10, 10, 300, 90, 0); // five lines of 18
        m_window->AddChild(m_viewer);
        g_opened.clear();
        platform::SetUrlOpener(RecordOpen);
    }
    // The opener is state outside the fixture and would outlive it, so it is put back to null
    // before the base class clears up.
    void TearDown() override {
        platform::SetUrlOpener(nullptr);
        ControlsTest::TearDown();
    }
    // The three trailing numbers choose how the text is taken: the tests pass 138 in b for plain
    // text, 1 in c for texts with "\r" breaks, and 1 in d for outlined text. The viewer gets a raw
    // pointer, valid until this call returns.
    void Add(const std::string& text, int b = 0, int c = 0, int d = 0) {
        m_viewer->SendMsg(nullptr, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(text.c_str()), b, c, d);
    }
    // Imitates the message of a pressed button. The sender matters as much as the id, since
    // several links of one kind share the same id and differ just in which button sent the
    // message.
    void Click(UITextButton* button) { m_viewer->SendMsg(button, UIM_LINKCLICK, button->GetId(), 0, 0, 0); }

    UIWindow* m_window = nullptr;
    UITextViewer* m_viewer = nullptr;
};

TEST_F(TextViewerTest, AnItemLinkShowsItsWordsWithAButtonThatShowsTheItem) {
    // The INFO part is the link's target and stays out of the row. Just "Potion" and the words
    // around the link are shown.
    Add("<ITEM>Potion<INFO>512,0</INFO></ITEM> is here");
    ASSERT_EQ(m_viewer->GetRows(), (std::vector<std::string>{"Potion is here"}));
    ASSERT_EQ(m_viewer->GetLinkButtons().size(), 1u);
    UITextButton* button = m_viewer->GetLinkButtons()[0];
    EXPECT_EQ(button->GetId(), CMD_LINK_ITEM);
    EXPECT_TRUE(button->IsUnderlined());
    // The link starts the first row, so its X and Y are the bare margins of 2 and 3 pixels that
    // later positions are added to.
    EXPECT_EQ(button->GetX(), 2);
    EXPECT_EQ(button->GetY(), 3);
    EXPECT_TRUE(button->GetShow());
    Click(button);
    auto* info = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.GetWindow(WID_ITEMCOLLECTIONWND));
    ASSERT_NE(info, nullptr);
    // The item window is a recording placeholder here, so the proof of the click is that exactly
    // one item message reached it.
    ASSERT_EQ(info->CountMessages(UIM_SHOWITEMINFO), 1);
}

TEST_F(TextViewerTest, NavigationLinksStartTheGuideByTheirTargets) {
    testsupport::ScopedNaviMaps maps({"town01"});
    // The NPC stands exactly on the point 150,180 that the first three targets name. This lets the
    // first case find it by position and put its name into the guide.
    g_naviMgr.FindMap("town01")->AddNpc(new CNavi_Object(100, 50, "Tool Dealer", "", 150, 180, g_naviMgr.FindMap("town01")));
    struct Case {
        const char* target;
        const char* start;
    };
    // One point gives three outcomes. The bare target guides to the NPC by name, a fifth field of
    // 111 guides without a name, and a fifth field of -222 starts a search instead.
    for (const Case& c : {Case{"town01,150,180", "guide 2 town01 Tool Dealer 101 0"},
                          Case{"town01,150,180,1,111,0,3", "guide 1 town01 111 1"},
                          Case{"town01,150,180,1,-222,0,3", "search $$DB town01 1"},
                          Case{"town01,1,2,0,5,1,0", "guide 0 town01 001 0"}}) {
        // Text and guide are both reset for each case. Otherwise a start left over from the case
        // before could pass for the result of this click.
        m_viewer->ClearItems();
        g_naviMgr.Reset(true);
        Add(std::string("go <NAVI>there<INFO>") + c.target + "</INFO></NAVI>");
        ASSERT_EQ(m_viewer->GetLinkButtons().size(), 1u) << c.target;
        Click(m_viewer->GetLinkButtons()[0]);
        EXPECT_EQ(testsupport::DescribeNaviStart(), c.start) << c.target;
    }
    m_viewer->ClearItems();
    g_naviMgr.Reset(true);
    Add("<NAVI>nowhere</NAVI>");
    // A link without INFO still gets its button; at() throws if it did not, instead of reading
    // past the end.
    Click(m_viewer->GetLinkButtons().at(0));
    EXPECT_EQ(testsupport::DescribeNaviStart(), "") << "a link without a target does nothing";
}

// Addresses come from servers: only web addresses are handed to the opener.
TEST_F(TextViewerTest, WebLinksOpenOnlyWebAddresses) {
    // The first address is a proper web address, the second has a file scheme, and the third has
    // the right scheme but a blank inside. The last two must be refused.
    Add("<URL>site<INFO>https://example.org/news</INFO></URL> and "
        "<URL>file<INFO>file:///etc/passwd</INFO></URL> and <URL>cmd<INFO>http://a b</INFO></URL>");
    ASSERT_EQ(m_viewer->GetLinkButtons().size(), 3u);
    // A refused address still gets a normal button with the same id. The check comes at the click,
    // so all three are clicked and one address arrives.
    for (UITextButton* button : m_viewer->GetLinkButtons()) {
        EXPECT_EQ(button->GetId(), CMD_LINK_URL);
        Click(button);
    }
    EXPECT_EQ(g_opened, (std::vector<std::string>{"https://example.org/news"}));
    // The second button stands behind the visible text before it, "site and ", plus the margin of
    // 2. The hidden address of the first link adds nothing.
    EXPECT_EQ(m_viewer->GetLinkButtons()[1]->GetX(), UIWindow::GetTextWidth("site and ", 0, 0, 12) + 2);
}

TEST_F(TextViewerTest, PlainOutlinedTextAndColourCodesAcrossLines) {
    // With 138 in the second argument the viewer goes into plain mode and cuts rows by bytes, none
    // longer than 38.
    Add("a plain line of text that is cut into pieces of at most thirty eight bytes", 138);
    EXPECT_TRUE(m_viewer->IsPlainText());
    for (const std::string& line : m_viewer->GetRows()) {
        EXPECT_LE(line.size(), 38u);
    }
    Add("^0000FFblue", 0, 0, 1);
    EXPECT_FALSE(m_viewer->IsPlainText()) << "any later text switches back";
}

TEST_F(TextViewerTest, ScrollingHidesAndShowsTheButtonsOfLines) {
    std::string text;
    for (int i = 0; i < 8; ++i) {
        text += "line " + std::to_string(i) + "\r";
    }
    // Eight numbered lines come first so that the link falls on the last row, outside the five
    // that fit.
    Add(text + "<ITEM>end<INFO>512</INFO></ITEM>", 0, 1);
    const int lines = static_cast<int>(m_viewer->GetRows().size());
    ASSERT_GT(lines, 5);
    UITextButton* button = m_viewer->GetLinkButtons().at(0);
    EXPECT_FALSE(button->GetShow()) << "its line is below the view";
    // The request for 100 is far too large on purpose. The top row stops at the row count minus 5,
    // which keeps the last page full.
    m_viewer->SendMsg(nullptr, UIM_VSCROLL, 100, 0, 0, 0);
    EXPECT_TRUE(button->GetShow());
    // A button's height follows its row's distance from the top row. At the end of the scroll the
    // last row is four below the top, so the button stands at 4 * 18 + 3 = 75.
    EXPECT_EQ(button->GetY(), (lines - 1 - m_viewer->GetTopRow()) * 18 + 3);
    m_viewer->SendMsg(nullptr, UIM_SELECTPREV, 0, 0, 0, 0);
    // One step up from the clamped end. With nine rows the top goes from 4 to 3, which also
    // confirms where the large scroll had stopped.
    EXPECT_EQ(m_viewer->GetTopRow(), lines - 5 - 1);

    m_viewer->ClearItems();
    EXPECT_TRUE(m_viewer->GetLinkButtons().empty());
    Add("short");
    m_viewer->SendMsg(nullptr, UIM_SELECTNEXT, 0, 0, 0, 0);
    EXPECT_EQ(m_viewer->GetTopRow(), 0) << "a text that fits does not scroll";
}

TEST_F(TextViewerTest, CopyTextJoinsTheLinesWithoutATerminator) {
    Add("first line\rsecond", 0, 1);
    const int length = m_viewer->GetTextLength();
    // The "\r" ends a row and is not part of the text: 10 bytes of "first line" and 6 of "second"
    // make 16.
    ASSERT_EQ(length, static_cast<int>(std::string("first linesecond").size()));
    // Four spare bytes are filled with a marker character, so that a terminator written behind the
    // text would be noticed. Callers that need a C string must add the zero themselves.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 4, '#');
    ASSERT_TRUE(m_viewer->CopyText(buffer.data(), 0));
    EXPECT_EQ(std::string(buffer.data(), static_cast<std::size_t>(length)), "first linesecond");
    EXPECT_EQ(buffer[static_cast<std::size_t>(length)], '#');
    EXPECT_FALSE(m_viewer->CopyText(nullptr, 0));
    // The colour code takes seven of the ten bytes, the caret and six digits, which leaves the
    // three letters of "red".
    EXPECT_EQ(UITextViewer::GetVisibleLength("^FF0000red"), 3);
}

} // namespace
