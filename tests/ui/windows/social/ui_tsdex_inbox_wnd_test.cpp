// The mailbox: the list request when it opens, the waiting notice, pages, expiry on a test
// clock, ticked-row actions, deleting, taking, searching and the reading and answering
// requests through the real game mode, with whole 64-bit mail ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "../items/merchant_windows_fixture.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_social_ids.h"
#include "net/network.h"
#include "net/tes_connection.h"
#include "platform/win32/win_time.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_radio_btn.h"
#include "ui/controls/ui_text_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/mail_inbox_rows.h"
#include "ui/windows/social/social_windows.h"
#include "ui/windows/social/tsdex_system_mgr.h"
#include "ui/windows/social/ui_tsdex_inbox_wnd.h"

using namespace gamemsg;

namespace {

using Inbox = UITsdexInboxWnd;
using itemtest::Request;
using merchanttest::BoxAnswerer;

// Drives the mailbox window inside a running game mode and checks it through three kinds of
// evidence: the requests the mode recorded, the bytes that arrived at the test server, and the
// window's own rows and buttons. Each test puts letters straight into the mail manager, makes the
// window within Run, acts on it by messages and clicks, and compares the results. The manager is
// one shared instance that outlives the window, so tests that loop over cases reset it at the
// start of each case. Time is m_now in seconds, and moves only when a test changes it.
constexpr std::int64_t kNow = 1800000000;

// Writes the low byte first, as the packets carry it: 0xAC0 becomes "c00a".
std::string Hex16(int v) {
    char text[8];
    std::snprintf(text, sizeof(text), "%02x%02x", v & 0xFF, (v >> 8) & 0xFF);
    return text;
}
// Eight bytes, lowest first, two digits each: 9 gives "0900000000000000" and 2^32 gives
// "0000000001000000". Swapping the order here would break each expected packet that holds a mail
// id.
std::string Hex64(std::uint64_t v) {
    std::string out;
    for (int i = 0; i < 8; ++i) {
        char text[4];
        std::snprintf(text, sizeof(text), "%02x", static_cast<unsigned>((v >> (8 * i)) & 0xFF));
        out += text;
    }
    return out;
}

class MailInboxTest : public merchanttest::MerchantWindowTest {
protected:
    void SetUp() override {
        MerchantWindowTest::SetUp();
        RegisterSocialWindowClasses();
        ASSERT_TRUE(CTsdexSystemMgr::CreateInstance());
        // The wall clock counts milliseconds and m_now seconds, hence the factor. The lambda reads
        // m_now at each call, so a test moves the clock just by adding to m_now.
        platform::SetWallClock([this] { return m_now * 1000; });
        // The tests compare these texts literally. The %s of 3590 and 3594 takes a box name, so
        // taking all of box 1 asks "Take all of Sent?".
        LoadMessages({{2612, "keep attachments"},
                      {2850, "%d min"},
                      {2851, "%d h"},
                      {2852, "%d days"},
                      {2854, "delete ticked?"},
                      {2907, "(deleted)"},
                      {3546, "Sent"},
                      {3547, "Received"},
                      {3548, "Returned"},
                      {3549, "Found"},
                      {3588, "Del ticked"},
                      {3589, "Del all"},
                      {3590, "Delete all of %s?"},
                      {3591, "Take ticked"},
                      {3592, "Take all"},
                      {3593, "take ticked?"},
                      {3594, "Take all of %s?"}});
    }
    void TearDown() override {
        // The clock lambda holds a pointer to this fixture, so it has to be taken out before the
        // fixture is destroyed.
        platform::SetWallClock(nullptr);
        CTsdexSystemMgr::DestroyInstance();
        MerchantWindowTest::TearDown();
    }

    // There is no null check: the instance exists only between SetUp and TearDown.
    static CTsdexSystemMgr& Mail() { return *CTsdexSystemMgr::GetInstance(); }

    // A letter as the list packets store it, expiring `seconds` from now.
    STsdexMail& Letter(int box, std::uint64_t id, const std::string& title, const std::string& sender = "Aldric",
                       int flags = 0, std::int64_t seconds = 86400 * 3) {
        // A new id creates the letter; an id already in that box would overwrite the earlier
        // letter instead of adding one.
        STsdexMail& letter = Mail().m_mails[box][id];
        letter.title = title;
        letter.sender = sender;
        // In these tests bit 2 stands for zell, bit 4 for items, 6 for both, and 8 stops a click
        // on the sender from answering.
        letter.attachFlags = static_cast<std::uint8_t>(flags);
        // The expiry is an absolute time in seconds held in 32 bits; the default of three days
        // gives 1800259200, which fits.
        letter.expireTime = static_cast<std::uint32_t>(m_now + seconds);
        return letter;
    }

    // The inbox made as the button bar makes it, with the list arrived and drawn.
    static Inbox* Open() {
        // The cast gives null when no window of this class was made, so callers assert on the
        // result before using it.
        auto* inbox = dynamic_cast<Inbox*>(g_windowMgr.MakeWindow(WID_TSDEXINBOXWND));
        if (inbox != nullptr) {
            // Making the window clears this flag, so it has to be set afterwards. Left at 0, the
            // window would go on waiting and ignore everything but close.
            Mail().m_listComplete = 1;
            inbox->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
            inbox->OnDraw();
        }
        return inbox;
    }
    static void Command(Inbox* inbox, int command, UIWindow* sender = nullptr) {
        inbox->SendMsg(sender, UIM_COMMAND, command, 0, 0, 0);
        // Draws at once so that rows and buttons show the result of the command. A command that
        // closes the window must be sent directly instead, since this draw would then use a window
        // that is gone.
        inbox->OnDraw();
    }
    static void Tick(Inbox* inbox, int row) {
        // The click toggles the box, so a second Tick on the same row unticks it.
        mailtest::RowCheck(*inbox, row)->OnLBtnDown(2, 2);
        inbox->OnDraw();
    }
    // The result has one entry per row whatever the number of letters; a row whose check box is
    // hidden counts as empty and gives "-".
    static std::vector<std::string> Titles(Inbox* inbox) {
        std::vector<std::string> titles;
        for (int row = 0; row < Inbox::kRows; ++row) {
            titles.push_back(mailtest::RowCheck(*inbox, row)->IsHidden() ? "-"
                                                                         : mailtest::RowTitle(*inbox, row)->GetText());
        }
        return titles;
    }
    // Keeps the requests in the order they were made, so callers can compare whole sequences of
    // ids.
    static std::vector<Request> Only(const std::vector<Request>& requests, int message) {
        std::vector<Request> found;
        for (const Request& r : requests) {
            if (r.message == message) {
                found.push_back(r);
            }
        }
        return found;
    }

    std::int64_t m_now = kNow;
};

TEST_F(MailInboxTest, OpeningAsksForTheListWithTheLargestIdsOfBoxZeroTwoOne) {
    ConnectServer();
    // Box 0 gets two ids, so that sending the first one (3) instead of the largest (9) would show.
    Letter(0, 3, "a");
    Letter(0, 9, "b");
    Letter(1, 40, "c");
    Letter(2, 7, "d");
    // Starts at 1 so that the 0 expected below can only come from opening the window.
    Mail().m_listComplete = 1;
    std::string sent;
    Run([&](CGameMode&) {
        // Received hands over what arrived since the last call; this one drops earlier traffic so
        // that `sent` holds the list request alone.
        Received();
        ASSERT_NE(g_windowMgr.MakeWindow(WID_TSDEXINBOXWND), nullptr);
        sent = Received();
        EXPECT_EQ(Mail().m_listComplete, 0) << "the window waits for the list it asked for";
    });
    EXPECT_EQ(sent, Hex16(0xAC0) + Hex64(9) + Hex64(7) + Hex64(40));
}

TEST_F(MailInboxTest, BeforeTheListArrivesOnlyCloseWorks) {
    ConnectServer();
    Letter(0, 1, "one");
    std::string sent;
    const auto requests = Run([&](CGameMode&) {
        // Made directly and not through Open, which would mark the list as arrived.
        auto* inbox = dynamic_cast<Inbox*>(g_windowMgr.MakeWindow(WID_TSDEXINBOXWND));
        ASSERT_NE(inbox, nullptr);
        inbox->OnDraw();
        Received();
        Command(inbox, Inbox::kCmdWrite);
        Command(inbox, Inbox::kCmdRefresh);
        EXPECT_TRUE(mailtest::RowCheck(*inbox, 0)->IsHidden()) << "no rows while waiting";
        EXPECT_EQ(Received(), "");
        // Sent without the Command helper, because the window no longer exists to be drawn
        // afterwards.
        inbox->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
        sent = Received();
        EXPECT_EQ(g_windowMgr.GetWindow(WID_TSDEXINBOXWND), nullptr);
    });
    EXPECT_TRUE(Only(requests, MM_CHECK_NAME).empty());
    EXPECT_EQ(sent, Hex16(0x9E9));
    EXPECT_EQ(Mail().m_mails[0].size(), 1u) << "the letters outlive the window";
}

TEST_F(MailInboxTest, PagesHoldSixLetters) {
    struct Case {
        int letters;
        int pageAfterNext;
        std::vector<std::string> shown;
    };
    // Six letters fill page 0 exactly, so there is no next page; the seventh stands alone on page
    // 1.
    const Case cases[] = {
        {6, 0, {"t1", "t2", "t3", "t4", "t5", "t6"}},
        {7, 1, {"t7", "-", "-", "-", "-", "-"}},
    };
    for (const Case& c : cases) {
        // Without this the letters of the first case would still be in the box for the second.
        Mail().Reset();
        for (int i = 1; i <= c.letters; ++i) {
            Letter(0, static_cast<std::uint64_t>(i), "t" + std::to_string(i));
        }
        Run([&](CGameMode&) {
            Inbox* inbox = Open();
            ASSERT_NE(inbox, nullptr);
            Command(inbox, Inbox::kCmdPrevPage);
            EXPECT_EQ(inbox->GetPage(), 0) << "previous on page 0";
            Command(inbox, Inbox::kCmdNextPage);
            EXPECT_EQ(inbox->GetPage(), c.pageAfterNext) << c.letters;
            EXPECT_EQ(Titles(inbox), c.shown) << c.letters;
            g_windowMgr.DeleteWindow(WID_TSDEXINBOXWND);
        });
    }
}

TEST_F(MailInboxTest, AnExpiredLetterLeavesItsBoxOnTheNextDraw) {
    Letter(0, 1, "short", "Aldric", 0, 10);
    Letter(0, 2, "long");
    Run([&](CGameMode&) {
        Inbox* inbox = Open();
        ASSERT_NE(inbox, nullptr);
        EXPECT_EQ(Titles(inbox), (std::vector<std::string>{"short", "long", "-", "-", "-", "-"}));
        // The clock reaches the expiry time exactly, so a letter is already gone when the time
        // left is 0, not one second later.
        m_now += 10;
        inbox->OnDraw();
        EXPECT_EQ(Titles(inbox), (std::vector<std::string>{"long", "-", "-", "-", "-", "-"}));
        EXPECT_EQ(Mail().m_mails[0].count(1), 0u);
        EXPECT_EQ(Mail().m_mails[0].count(2), 1u);
    });
}

TEST_F(MailInboxTest, TickedRowsSwitchTheBottomButtons) {
    Letter(0, 1, "one");
    Letter(0, 2, "two");
    Run([&](CGameMode&) {
        Inbox* inbox = Open();
        ASSERT_NE(inbox, nullptr);
        EXPECT_EQ(inbox->GetLeftButton()->GetText(), "Del all");
        // The same button carries both commands: its id changes together with its text, and the id
        // decides what a press does.
        EXPECT_EQ(inbox->GetLeftButton()->GetId(), Inbox::kCmdDeleteAll);
        Tick(inbox, 0);
        Tick(inbox, 1);
        EXPECT_EQ(inbox->GetLeftButton()->GetText(), "Del ticked");
        EXPECT_EQ(inbox->GetLeftButton()->GetId(), Inbox::kCmdDeleteTicked);
        EXPECT_EQ(inbox->GetRightButton()->GetText(), "Take ticked");
        EXPECT_EQ(inbox->GetRightButton()->GetId(), Inbox::kCmdTakeTicked);
        Tick(inbox, 0);
        EXPECT_EQ(inbox->GetLeftButton()->GetId(), Inbox::kCmdDeleteTicked) << "one row is still ticked";
        Tick(inbox, 1);
        EXPECT_EQ(inbox->GetLeftButton()->GetText(), "Del all");
        EXPECT_EQ(inbox->GetRightButton()->GetText(), "Take all");
        EXPECT_EQ(inbox->GetRightButton()->GetId(), Inbox::kCmdTakeAll);
    });
}

TEST_F(MailInboxTest, DeletingRefusesLettersWithAttachments) {
    struct Case {
        const char* what;
        int command;
        std::vector<std::uint64_t> deleted;
        bool keptLine;
    };
    // Letters 1 and 3 carry attachments, 2 and 4 do not. Ticking rows 0 and 1 deletes only 2, the
    // whole box gives 2 and 4, and ticking row 1 alone keeps nothing back, so no line is printed.
    const Case cases[] = {
        {"ticked", Inbox::kCmdDeleteTicked, {2}, true},
        {"whole box", Inbox::kCmdDeleteAll, {2, 4}, true},
        {"ticked, none kept", Inbox::kCmdDeleteTicked, {2}, false},
    };
    for (const Case& c : cases) {
        Mail().Reset();
        Letter(0, 1, "zell", "Aldric", 2);
        Letter(0, 2, "plain");
        Letter(0, 3, "items", "Aldric", 4);
        Letter(0, 4, "plain too");
        const auto requests = Run(
            [&](CGameMode&) {
                Inbox* inbox = Open();
                ASSERT_NE(inbox, nullptr);
                // Drops lines printed so far, so that the count below covers the delete action
                // alone.
                TakeChatLines();
                if (c.command == Inbox::kCmdDeleteTicked) {
                    if (c.keptLine) {
                        Tick(inbox, 0);
                    }
                    Tick(inbox, 1);
                }
                // Pressing whatever command the button now holds also checks the switch: with
                // ticks it is the ticked delete, without them the whole box.
                Command(inbox, inbox->GetLeftButton()->GetId());
            },
            {CMD_YES});
        std::vector<std::uint64_t> deleted;
        // The request carries the mail id in a and the box in b.
        for (const Request& r : Only(requests, MM_MAIL_DELETE)) {
            EXPECT_EQ(r.b, 0) << c.what;
            deleted.push_back(static_cast<std::uint64_t>(r.a));
        }
        EXPECT_EQ(deleted, c.deleted) << c.what;
        // Once per action, whatever the number of letters kept.
        const std::pair<std::string, DWORD> kept{"keep attachments", 0x64FFFF};
        const auto lines = TakeChatLines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), kept), c.keptLine ? 1 : 0) << c.what;
    }
}

TEST_F(MailInboxTest, ADeletedLetterIsNeverCollectedAndItsTitleSendsNothing) {
    Letter(0, 5, "gone");
    Letter(0, 6, "kept");
    const auto requests = Run(
        [&](CGameMode&) {
            Inbox* inbox = Open();
            ASSERT_NE(inbox, nullptr);
            Mail().FindMail(0, 5)->deleted = 1; // as the delete result marks it
            inbox->OnDraw();
            EXPECT_EQ(Titles(inbox), (std::vector<std::string>{"(deleted)", "kept", "-", "-", "-", "-"}))
                << "listed until purged";
            inbox->SendMsg(mailtest::RowTitle(*inbox, 0), UIM_LINKCLICK, Inbox::kCmdTitle, -1, 0, 0);
            // The deleted letter can still be ticked, and the confirmation would be answered with
            // yes, so a delete request would appear if the letter were collected.
            Tick(inbox, 0);
            Command(inbox, Inbox::kCmdDeleteTicked);
            Command(inbox, Inbox::kCmdRefresh);
            EXPECT_EQ(Mail().m_mails[0].count(5), 0u) << "a refresh purges it";
        },
        {CMD_YES});
    EXPECT_TRUE(Only(requests, MM_MAIL_READ).empty());
    EXPECT_TRUE(Only(requests, MM_MAIL_DELETE).empty());
}

TEST_F(MailInboxTest, SearchWalksTheBoxesInOrderByteExact) {
    Letter(2, 1, "Hello back");
    Letter(0, 8, "hello there");
    Letter(1, 3, "other");
    Letter(0, 2, "say hello");
    Run([&](CGameMode&) {
        Inbox* inbox = Open();
        ASSERT_NE(inbox, nullptr);
        Command(inbox, Inbox::kCmdSearch);
        EXPECT_EQ(mailtest::Tab(*inbox, Inbox::kSearchTab)->GetState(), 1) << "the search tab is chosen";
        // Hits go by box 0, 1, 2 and by rising id within a box, so letter 1 of box 2 comes last
        // although it was added first.
        EXPECT_EQ(inbox->GetSearchHits(), (std::vector<STsdexSearchHit>{{0, 2}, {0, 8}, {1, 3}, {2, 1}}))
            << "an empty text finds every letter";
        EXPECT_EQ(Titles(inbox), (std::vector<std::string>{"say hello", "hello there", "other", "Hello back", "-", "-"}));
        inbox->GetSearchEdit()->SetText("hello");
        Command(inbox, Inbox::kCmdSearch);
        EXPECT_EQ(inbox->GetSearchHits(), (std::vector<STsdexSearchHit>{{0, 2}, {0, 8}}));
        inbox->GetSearchEdit()->SetText("HELLO");
        Command(inbox, Inbox::kCmdSearch);
        EXPECT_TRUE(inbox->GetSearchHits().empty()) << "case counts";
        // Switches the search from titles to senders. All four letters have the default sender
        // "Aldric", so the partial text "Ald" finds each of them.
        Command(inbox, Inbox::kCmdRadio, mailtest::SearchKind(*inbox, 1));
        inbox->GetSearchEdit()->SetText("Ald");
        Command(inbox, Inbox::kCmdSearch);
        EXPECT_EQ(inbox->GetSearchHits().size(), 4u) << "by sender";
    });
}

TEST_F(MailInboxTest, SenderClicksAnswerOnlyInBoxZeroWithoutTheNoReplyTag) {
    struct Case {
        const char* what;
        int box;
        std::string title;
        int flags;
        bool answers;
    };
    // A reply is refused for the <NR> title prefix or for flag 8 alone, and in boxes 1 and 2 even
    // for a plain letter.
    const Case cases[] = {
        {"received", 0, "hi", 0, true},
        {"received, no reply", 0, "<NR>notice", 0, false},
        {"received, flag 8", 0, "hi", 8, false},
        {"sent", 1, "hi", 0, false},
        {"returned", 2, "hi", 0, false},
    };
    for (const Case& c : cases) {
        Mail().Reset();
        Letter(c.box, 4, c.title, "Brenna", c.flags);
        // Chooses the box the window shows, so it is set before the window is made.
        Mail().m_openMailType = static_cast<std::uint8_t>(c.box);
        std::vector<std::string> names;
        Run([&](CGameMode& mode) {
            Inbox* inbox = Open();
            ASSERT_NE(inbox, nullptr);
            (void)mode;
            inbox->SendMsg(mailtest::RowSender(*inbox, 0), UIM_LINKCLICK, Inbox::kCmdSender, 4, 0, 0);
            for (const gamemodetest::ModeMsg& m : gamemodetest::ModeMessages()) {
                if (m.message == MM_CHECK_NAME) {
                    // The message carries the name as an address inside an integer; it is copied
                    // into a string before the window is deleted.
                    names.push_back(reinterpret_cast<const char*>(m.a));
                }
            }
            g_windowMgr.DeleteWindow(WID_TSDEXINBOXWND);
        });
        EXPECT_EQ(names, c.answers ? std::vector<std::string>{"Brenna"} : std::vector<std::string>{}) << c.what;
    }
}

// Ids past 32 bits reach the read and delete requests whole.
TEST_F(MailInboxTest, LargeIdsAreReadAndDeletedWhole) {
    // Each id catches a different narrowing: 2^31 turns negative in a signed 32-bit value, and
    // 2^32 becomes 0 when cut to 32 bits.
    const std::uint64_t ids[] = {std::uint64_t{1} << 31, std::uint64_t{1} << 32};
    for (std::uint64_t id : ids) {
        Mail().Reset();
        Letter(0, id, "big");
        // Rows follow rising ids, so this letter takes row 0 and the large one row 1. An id
        // narrowed to 0 or a negative value would sort first and fail the title check.
        Letter(0, 1, "small");
        ConnectServer();
        std::string read;
        std::string deleted;
        Run(
            [&](CGameMode&) {
                Inbox* inbox = Open();
                ASSERT_NE(inbox, nullptr);
                Received();
                ASSERT_EQ(mailtest::RowTitle(*inbox, 1)->GetText(), "big") << "the letter of the large id";
                inbox->SendMsg(mailtest::RowTitle(*inbox, 1), UIM_LINKCLICK, Inbox::kCmdTitle, 0, 0, 0);
                read = Received();
                Tick(inbox, 1);
                Command(inbox, Inbox::kCmdDeleteTicked);
                deleted = Received();
            },
            {CMD_YES});
        // The read and delete requests put the box byte before the id, unlike the take requests,
        // where it follows.
        EXPECT_EQ(read, Hex16(0x9EA) + "00" + Hex64(id)) << id;
        EXPECT_EQ(deleted, Hex16(0x9F5) + "00" + Hex64(id)) << id;
        // Each pass connects anew, so the connection, the server and the network are taken down
        // before the next one.
        DestroyConnection();
        m_server.reset();
        ShutdownNetwork();
    }
}

TEST_F(MailInboxTest, TakingSendsARequestPerAttachmentKind) {
    ConnectServer();
    Letter(0, 1, "both", "Aldric", 6);
    Letter(0, 2, "none");
    Letter(1, 3, "zell", "Aldric", 2);
    std::string ticked;
    std::string all;
    Run(
        [&](CGameMode&) {
            Inbox* inbox = Open();
            ASSERT_NE(inbox, nullptr);
            Received();
            Tick(inbox, 0);
            Tick(inbox, 1);
            Command(inbox, Inbox::kCmdTakeTicked);
            ticked = Received();
            EXPECT_EQ(mailtest::RowCheck(*inbox, 0)->GetCheck(), 0) << "unticked after taking";
            // Changing tabs changes the box that the whole-box command works on: from here it is
            // box 1, which holds only letter 3.
            Command(inbox, Inbox::kCmdRadio, mailtest::Tab(*inbox, 0));
            EXPECT_EQ(Mail().m_openMailType, 1) << "the first tab is box 1";
            Command(inbox, Inbox::kCmdTakeAll);
            all = Received();
        },
        {CMD_YES, CMD_YES});
    // Letter 1 has flags 6 and sends two requests, items (0x9F3) before zell (0x9F1), each with
    // its id and box 0. Letter 2 is ticked as well but has nothing attached and sends none.
    EXPECT_EQ(ticked, Hex16(0x9F3) + Hex64(1) + "00" + Hex16(0x9F1) + Hex64(1) + "00");
    EXPECT_EQ(all, Hex16(0x9F1) + Hex64(3) + "01");
    // Each take asks once, however many letters or requests follow, and the whole-box question
    // names the open box.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"take ticked?", "Take all of Sent?"}));
}

} // namespace
