// The book window: pages of 19 lines, the page buttons and keys, colour pages, opening
// the shown book again, reading aloud on a test clock, the bookmark in the registry
// store, and the ids and files it refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gamedata/item_text_tables.h"
#include "locale/ui_path.h"
#include "npc_windows_fixture.h"
#include "state/game_state.h"
#include "support/ui_harness.h"
#include "support/window_picture.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/skin_mgr.h"
#include "ui/windows/general/ui_book_wnd.h"

namespace {

// The book window is driven here only through messages, and its state is read back through its
// getters and drawn pixels. A test writes a text file named after an item id, sends UIM_BOOK_OPEN
// with that id as text, then checks pages, lines, colour or chat. Book names come from the item
// description table, which is global and is reset around each test. A closed or stopped window
// stays with the window manager until ProcessInput runs, so a test that wants a fresh one must
// stop, run that pass and call MakeWindow, in that order.
constexpr std::int32_t kBook = 7001;

class BookWndTest : public windowtest::NpcWindowTest {
protected:
    void SetUp() override {
        NpcWindowTest::SetUp();
        ResetItemTextTables();
        // The display name is what the heading shows and what the bookmark is looked up by, so
        // these strings return in the expectations below.
        g_itemDescTable[kBook].identifiedDisplayName = "Tale of Ash";
        g_itemDescTable[kBook + 1].identifiedDisplayName = "Ember Songs";
        SetCharacter("Ari");
        m_book = dynamic_cast<UIBookWnd*>(g_windowMgr.MakeWindow(WID_BOOKWND));
        // A fatal failure in SetUp keeps the test body from running, so the tests use m_book
        // without checking it for null.
        ASSERT_NE(m_book, nullptr) << "the factory makes the book window";
    }
    void TearDown() override {
        // The table outlives the fixture; entries left in it would name books in later tests.
        ResetItemTextTables();
        NpcWindowTest::TearDown();
    }
    static void SetCharacter(const char* name) {
        // The buffer has the full size of the player name field and starts zeroed. snprintf cuts a
        // longer name and still ends it with a zero.
        char field[sizeof(g_gameState.m_playerName)] = {};
        std::snprintf(field, sizeof(field), "%s", name);
        g_gameState.SetPlayerName(field);
    }
    // A book of `count` lines "line 1" ... after an optional first line.
    void WriteBook(std::int32_t id, int count, const std::string& first = "") {
        std::string text = first.empty() ? "" : first + "\r\n";
        for (int i = 1; i <= count; ++i) {
            text += "line " + std::to_string(i) + "\r\n";
        }
        WriteBookText(id, text);
    }
    void WriteBookText(std::int32_t id, const std::string& text) {
        m_env.WriteData("book\\" + std::to_string(id) + ".txt", text);
    }
    // The id travels as a pointer to its text, not as a number, so malformed ids can be sent too.
    // A kind of 0 reads aloud instead of showing, and page 0 asks for the bookmarked page.
    void Open(const char* id, std::intptr_t kind = UIBookWnd::kShowKind, std::intptr_t page = 1) {
        Send(m_book, UIBookWnd::UIM_BOOK_OPEN, reinterpret_cast<std::intptr_t>(id), kind, page);
    }
    std::vector<std::string> Shown() const { return m_book->GetViewer()->GetRows(); }
    // Runs the window manager's process pass at the test clock's time.
    static void Process() { g_windowMgr.OnProcess(); }

    // The window manager owns the window. The pointer goes stale once ProcessInput has removed a
    // stopped or closed book and must then be fetched again.
    UIBookWnd* m_book = nullptr;
};

TEST_F(BookWndTest, PagesHoldNineteenLines) {
    struct Case {
        int lines;
        int pages;
    };
    // The counts sit on both sides of a full page: 38 lines fill two pages exactly, and 39 need a
    // third. The line break after the last line must not count as a line, or 19 lines would give
    // two pages.
    for (const Case& c : {Case{38, 2}, Case{39, 3}, Case{19, 1}, Case{20, 2}, Case{1, 1}}) {
        WriteBook(kBook, c.lines);
        // Without a new window the second case would open a book already shown, which leaves the
        // pages as they are.
        Send(m_book, UIBookWnd::UIM_BOOK_STOP);
        g_windowMgr.ProcessInput();
        m_book = dynamic_cast<UIBookWnd*>(g_windowMgr.MakeWindow(WID_BOOKWND));
        Open("7001", UIBookWnd::kShowKind, c.pages);
        EXPECT_EQ(m_book->GetPageCount(), c.pages) << c.lines;
        EXPECT_EQ(m_book->GetPage(), c.pages);
        // For 39 lines the last page is 3, so first is 2 * 19 + 1 = 39 and one line is left. For
        // 38 lines first is 20 and 19 lines are left.
        const int first = (c.pages - 1) * 19 + 1;
        ASSERT_EQ(static_cast<int>(Shown().size()), c.lines - first + 1) << c.lines;
        EXPECT_EQ(Shown().front(), "line " + std::to_string(first));
        EXPECT_EQ(m_book->Heading(),
                  "Tale of Ash ( " + std::to_string(c.pages) + " / " + std::to_string(c.pages) + " )");
    }
}

TEST_F(BookWndTest, ThePageButtonsAndKeysStopAtBothEnds) {
    WriteBook(kBook, 39);
    Open("7001");
    struct Step {
        int message;
        std::intptr_t a;
        int page;
    };
    // The steps form one chain, each starting from the page the last one left. A step at either
    // end of the three pages must leave the page alone, not wrap round.
    const Step steps[] = {
        {UIM_COMMAND, UIBookWnd::CMD_BOOK_PREV, 1},
        {UIM_COMMAND, UIBookWnd::CMD_BOOK_NEXT, 2},
        {UIM_KEYRIGHT, 0, 3},
        {UIM_COMMAND, UIBookWnd::CMD_BOOK_NEXT, 3},
        {UIM_KEYLEFT, 0, 2},
        {UIM_COMMAND, UIBookWnd::CMD_BOOK_PREV, 1},
    };
    for (const Step& s : steps) {
        Send(m_book, s.message, s.a);
        EXPECT_EQ(m_book->GetPage(), s.page) << s.message << " " << s.a;
        EXPECT_EQ(Shown().front(), "line " + std::to_string((s.page - 1) * 19 + 1));
    }
}

TEST_F(BookWndTest, APercentAndSixHexDigitsColourThePage) {
    int red = 0, green = 0, blue = 0;
    g_skinMgr.GetColorChip(2, 2, red, green, blue);
    // This is the page colour when the first line holds no valid code.
    const COLORREF skin = RgbColorWord(red, green, blue);
    struct Case {
        std::string first;
        COLORREF colour;
        int lines;
    };
    // A valid code is taken out of the text, so three lines remain; a refused one stays as
    // ordinary text and makes four. The digits are red, green, blue while COLORREF keeps red in
    // the low byte: "%00ff80" becomes 0x80FF00. Lower-case digits count as well.
    const Case cases[] = {
        {"%FF0000", 0x0000FF, 3},  {"%00ff80", 0x80FF00, 3}, {"%FF00", skin, 4},
        {"%GG0000 red?", skin, 4}, {"FF0000", skin, 4},      {"%", skin, 4},
    };
    for (const Case& c : cases) {
        WriteBook(kBook, 3, c.first);
        Send(m_book, UIBookWnd::UIM_BOOK_STOP);
        g_windowMgr.ProcessInput();
        m_book = dynamic_cast<UIBookWnd*>(g_windowMgr.MakeWindow(WID_BOOKWND));
        Open("7001");
        EXPECT_EQ(m_book->GetPageColour(), c.colour) << c.first;
        EXPECT_EQ(static_cast<int>(m_book->GetLines().size()), c.lines) << c.first;
        // The surface has to be drawn anew before its pixels are read.
        m_book->InvalidateAll();
        m_book->UpdateSurface(1);
        EXPECT_EQ(m_book->GetViewer()->m_backColor, 0xFF000000u | c.colour) << "opaque: " << c.first;
        // The surface holds red in the high byte, so red and blue change places: 0x80FF00 becomes
        // 0x00FF80.
        const DWORD argb = (c.colour & 0xFF) << 16 | (c.colour & 0xFF00) | (c.colour >> 16 & 0xFF);
        EXPECT_EQ(PixelAt(*m_book, 10, 300) & 0xFFFFFF, argb) << "the page area: " << c.first;
        EXPECT_EQ(PixelAt(*m_book, 300, 300) & 0xFFFFFF, argb) << "the page behind the text: " << c.first;
    }
}

TEST_F(BookWndTest, OpeningTheShownBookAgainChangesNothingAndReadingItAloudGoesOnFromThePage) {
    WriteBook(kBook, 39);
    Open("7001");
    Send(m_book, UIM_COMMAND, UIBookWnd::CMD_BOOK_NEXT);
    // Page 3 is asked for and ignored, because the same book is already shown.
    Open("7001", UIBookWnd::kShowKind, 3);
    EXPECT_EQ(m_book->GetPage(), 2) << "the shown book stays where it is";
    Open("7001", 0, 3);
    EXPECT_EQ(m_book->GetShow(), 0) << "reading aloud hides the window";
    EXPECT_EQ(m_book->GetPage(), 2);
    // The read line counts from 0 over the whole book, so page 2 begins at (2 - 1) * 19 = 19.
    EXPECT_EQ(m_book->GetReadLine(), 19);
    Send(m_book, UIM_COMMAND, UIBookWnd::CMD_BOOK_NEXT);
    EXPECT_EQ(m_book->GetPage(), 2) << "no page turning while reading";
    Open("7001", UIBookWnd::kShowKind, 3);
    EXPECT_EQ(m_book->GetShow(), 1);
    EXPECT_EQ(m_book->GetPage(), 2);
    Send(m_book, UIM_COMMAND, UIBookWnd::CMD_BOOK_PREV);
    EXPECT_EQ(m_book->GetPage(), 1) << "showing it again stops reading: the pages turn";

    // Fifty lines make three pages, so page 3 exists and can be opened directly.
    WriteBook(kBook + 1, 50);
    Open("7002", UIBookWnd::kShowKind, 3);
    EXPECT_EQ(m_book->GetBookName(), "Ember Songs");
    EXPECT_EQ(m_book->GetPage(), 3) << "another book starts at the page asked";
}

TEST_F(BookWndTest, ReadingAloudGivesOneLineEveryFourSecondsSkippingOneBlankLine) {
    OpenChat();
    // One blank line stands before "Second" and two before "Third". The single one is skipped; of
    // the two, the first is skipped and the second is given as a space, taking a turn of its own.
    WriteBookText(kBook, "First\r\n\r\nSecond\r\n\r\n\r\nThird\r\n");
    Open("7001", 0, 1);
    ASSERT_EQ(m_book->GetShow(), 0) << "reading aloud";
    std::vector<std::string> heard;
    const auto listen = [&] {
        // ChatLines returns all lines so far, so the list is rebuilt on each call.
        heard.clear();
        for (const ChatLine& line : ChatLines()) {
            EXPECT_EQ(line.colour, 0xE1E4FF);
            heard.push_back(line.text);
        }
    };
    Process();
    listen();
    EXPECT_EQ(heard, std::vector<std::string>{"First"}) << "the first line at once";
    UITransBalloonText* balloon = m_book->GetBalloon();
    ASSERT_NE(balloon, nullptr);
    EXPECT_TRUE(g_windowMgr.IsInZList(balloon));
    EXPECT_EQ(balloon->GetLines(), std::vector<std::string>{"First"});
    EXPECT_EQ(balloon->GetY(), 81);
    // The balloon is centred on x 320: one 100 wide would start at 270.
    EXPECT_EQ(balloon->GetX(), 320 - balloon->GetWidth() / 2);
    Advance(3999);
    Process();
    listen();
    EXPECT_EQ(heard.size(), 1u) << "not before four seconds";
    // The clock stands at 3999, so the passes run at 7999, 11999 and 15999, and each gives one
    // line.
    for (int i = 0; i < 3; ++i) {
        Advance(4000);
        Process();
    }
    listen();
    EXPECT_EQ(heard, (std::vector<std::string>{"First", "Second", " ", "Third"}));
    EXPECT_FALSE(g_windowMgr.IsPendingDelete(m_book));
    // The book does not end with its last line but on the next turn, four seconds later. The
    // window and the balloon are then only marked; ProcessInput removes them.
    Advance(4000);
    Process();
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(m_book)) << "the book ends by itself";
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(balloon));
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(WID_BOOKWND), nullptr);
    EXPECT_FALSE(g_windowMgr.HoldsReference(balloon));
}

TEST_F(BookWndTest, ReadingAloudTakesColourCodesOut) {
    EXPECT_EQ(UIBookWnd::StripColorCodes("^FF0000Red^000000 and black"), "Red and black");
    // A code needs six hex digits after the caret; here a space follows the second, so the text
    // stays whole.
    EXPECT_EQ(UIBookWnd::StripColorCodes("plain ^12 not a code"), "plain ^12 not a code");
}

TEST_F(BookWndTest, TheBookmarkGoesThroughTheRegistryStorePerCharacter) {
    WriteBook(kBook, 50);
    Open("7001");
    EXPECT_EQ(UIBookWnd::ReadLastPage("Tale of Ash"), 1) << "no bookmark yet";
    Send(m_book, UIM_COMMAND, UIBookWnd::CMD_BOOK_NEXT);
    Send(m_book, UIM_COMMAND, UIBookWnd::CMD_BOOK_MARK);
    EXPECT_EQ(UIBookWnd::ReadLastPage("Tale of Ash"), 2);
    Send(m_book, UIM_COMMAND, UIBookWnd::CMD_BOOK_NEXT);
    // Page 3 is saved by closing alone, since the mark button was last pressed on page 2.
    Send(m_book, UIM_COMMAND, CMD_CLOSE);
    EXPECT_EQ(UIBookWnd::ReadLastPage("Tale of Ash"), 3) << "closing saves the bookmark";
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(m_book));
    SetCharacter("Bren");
    EXPECT_EQ(UIBookWnd::ReadLastPage("Tale of Ash"), 1) << "another character has its own";
    SetCharacter("Ari");
    g_windowMgr.ProcessInput();

    struct Case {
        int stored;
        int page;
    };
    // The book has three pages. A stored page outside 1 to 3, such as 9, 0 or -4, falls back to
    // page 1.
    for (const Case& c : {Case{2, 2}, Case{3, 3}, Case{9, 1}, Case{0, 1}, Case{-4, 1}}) {
        UIBookWnd::WriteLastPage("Tale of Ash", c.stored);
        m_book = dynamic_cast<UIBookWnd*>(g_windowMgr.MakeWindow(WID_BOOKWND));
        // Page 0 makes the window take the stored page; any of the real page numbers would hide
        // the bookmark.
        Open("7001", UIBookWnd::kShowKind, 0);
        EXPECT_EQ(m_book->GetPage(), c.page) << c.stored;
        Send(m_book, UIBookWnd::UIM_BOOK_STOP);
        g_windowMgr.ProcessInput();
    }
}

TEST_F(BookWndTest, AMissingFileOrAnIdThatIsNotDigitsOpensNothing) {
    WriteBook(kBook, 5);
    // The decoy exists under the name that "7001x" would lead to, so only the check of the id can
    // keep it shut.
    m_env.WriteData("book\\7001x.txt", "decoy\r\n");
    // Signs, spaces and letters are refused, and so is the last id, which is all digits but larger
    // than a 32-bit integer holds.
    for (const char* id : {"7001x", "", "-7001", " 7001", "70 01", "99999999999"}) {
        Open(id);
        EXPECT_TRUE(m_book->GetBookName().empty()) << "'" << id << "'";
        EXPECT_TRUE(m_book->GetLines().empty()) << "'" << id << "'";
    }
    // A null id pointer must be taken like an empty id.
    Send(m_book, UIBookWnd::UIM_BOOK_OPEN, 0, UIBookWnd::kShowKind, 1);
    EXPECT_TRUE(m_book->GetLines().empty());
    Open("7002");
    EXPECT_EQ(m_book->GetBookName(), "Ember Songs") << "a missing file changes only the name";
    EXPECT_TRUE(m_book->GetLines().empty());
    EXPECT_EQ(BookFileName(7001), "book\\7001.txt");
}

TEST_F(BookWndTest, TheBookAtAColourPageDrawsAsItsPicture) {
    // A title bar of its own, 17 pixels high: the heading stands on it.
    const std::string frame = std::string(kUIFolder) + "basic_interface\\";
    for (const char* piece : {"titlebar_left.bmp", "titlebar_mid.bmp", "titlebar_right.bmp"}) {
        WriteBitmap(frame + piece, 12, 17, std::vector<DWORD>(12 * 17, 0xFFB8C8D8u));
    }
    // The first line sets the page colour and is not drawn, so the picture begins with "Chapter
    // One".
    WriteBookText(kBook, "%F0E0C0\r\nChapter One\r\n\r\nThe ash fell on the square\r\nlike quiet snow.\r\n");
    Open("7001");
    m_book->InvalidateAll();
    m_book->UpdateSurface(1);
    EXPECT_EQ(PixelAt(*m_book, 300, 300) & 0xFFFFFF, 0xF0E0C0u) << "the page colour behind the text";
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*m_book),
                                           TESSARAN_FIXTURE_DIR "/ui/book_colour_page.png", {3, 80, false}));
}

} // namespace
