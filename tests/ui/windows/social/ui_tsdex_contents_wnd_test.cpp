// The mail read window: which buttons a letter gets, the no-reply title, taking zell and
// items, deleting and closing, through the real game mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "../items/merchant_windows_fixture.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_social_ids.h"
#include "net/network.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_edit_ctrl3.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/social_windows.h"
#include "ui/windows/social/tsdex_system_mgr.h"
#include "ui/windows/social/ui_tsdex_contents_wnd.h"

using namespace gamemsg;

namespace {

using Read = UITsdexContentsWnd;
using itemtest::Request;

// Puts a letter into the mail manager, opens the read window on it and checks the buttons it gets
// and what its commands cause. The letter lives in CTsdexSystemMgr, its items in the pending slots
// of g_gameState, and m_openMailType with m_openMailId say which letter is being read. Show fills
// all of these before it makes the window and sends UIM_REFRESHITEMS after. Taking zell is
// followed to the bytes sent, while deleting and replying are checked by the messages that reach
// the mode. TearDown clears the slots and destroys the manager, as both outlast the window.
class MailReadTest : public merchanttest::MerchantWindowTest {
protected:
    void SetUp() override {
        MerchantWindowTest::SetUp();
        RegisterSocialWindowClasses();
        ASSERT_TRUE(CTsdexSystemMgr::CreateInstance());
        LoadMessages({{356, "delete this letter?"}, {2612, "keep attachments"}, {2727, "Letter"}, {3542, "Delete"},
                      {3543, "Reply"}});
    }
    void TearDown() override {
        g_gameState.ClearPendingItems();
        CTsdexSystemMgr::DestroyInstance();
        MerchantWindowTest::TearDown();
    }
    static CTsdexSystemMgr& Mail() { return *CTsdexSystemMgr::GetInstance(); }

    // The letter as the contents packet leaves it: current in its box, items in the
    // pending slots, then the window made and refreshed as the handler does.
    static Read* Show(int box, const std::string& title, int flags, std::uint64_t zell, int items,
                      const std::string& text = "Dear friend") {
        // The id is 77 in every test, so a second letter in the same box overwrites the first,
        // field by field.
        STsdexMail& letter = Mail().m_mails[box][77];
        letter.sender = "Brenna";
        letter.title = title;
        letter.text = text;
        letter.attachFlags = static_cast<std::uint8_t>(flags);
        letter.amount = zell;
        letter.itemCount = static_cast<std::uint8_t>(items);
        letter.read = 1;
        Mail().m_openMailType = static_cast<std::uint8_t>(box);
        Mail().m_openMailId = 77;
        // Items of an earlier letter would otherwise count as attachments of this one.
        g_gameState.ClearPendingItems();
        for (int i = 0; i < items; ++i) {
            // The attachments are stacks of three, with indices from 2 and item ids from 501.
            g_gameState.PutPendingItem(itemtest::Carried(i + 2, 501 + i, 0, 3));
        }
        auto* read = dynamic_cast<Read*>(g_windowMgr.MakeWindow(WID_TSDEXCONTENTSWND));
        if (read != nullptr) {
            read->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
            read->OnDraw();
        }
        return read;
    }
};

TEST_F(MailReadTest, TheLetterDecidesItsButtons) {
    struct Case {
        const char* what;
        int box;
        std::string title;
        int flags;
        std::uint64_t zell;
        int items;
        bool takeItems, takeZell, reply, replyEnabled;
        std::string shownTitle;
    };
    // A letter from the sent box and one with flag 8 get no reply button at all. A title starting
    // with <NR> keeps the button but disables it, and the mark is cut from the title shown. The
    // take buttons appear in the case that has both zell and items.
    const Case cases[] = {
        {"nothing attached", 0, "hello", 0, 0, 0, false, false, true, true, "hello"},
        {"zell and items", 0, "hello", 6, 1500, 2, true, true, true, true, "hello"},
        {"sent box", 1, "hello", 0, 0, 0, false, false, false, false, "hello"},
        {"no reply flag", 0, "hello", 8, 0, 0, false, false, false, false, "hello"},
        {"no-reply title", 0, "<NR>notice", 0, 0, 0, false, false, true, false, "notice"},
    };
    for (const Case& c : cases) {
        Run([&](CGameMode&) {
            Read* read = Show(c.box, c.title, c.flags, c.zell, c.items);
            ASSERT_NE(read, nullptr) << c.what;
            EXPECT_EQ(read->GetTakeItemsButton() != nullptr, c.takeItems) << c.what;
            EXPECT_EQ(read->GetTakeZellButton() != nullptr, c.takeZell) << c.what;
            // An ASSERT, because the button is used just below. It leaves only the lambda, so the
            // remaining cases still run.
            ASSERT_EQ(read->GetReplyButton() != nullptr, c.reply) << c.what;
            if (c.reply) {
                EXPECT_EQ(!read->GetReplyButton()->IsDisabled(), c.replyEnabled) << c.what;
            }
            ASSERT_NE(read->GetDeleteButton(), nullptr) << c.what;
            EXPECT_EQ(read->GetTitle(), c.shownTitle) << c.what;
            EXPECT_EQ(read->GetSender(), "Brenna") << c.what;
            EXPECT_EQ(read->GetAttachments().size(), static_cast<std::size_t>(c.items)) << c.what;
            g_windowMgr.DeleteWindow(WID_TSDEXCONTENTSWND);
        });
    }
}

TEST_F(MailReadTest, ANavigationLinkInTheBodyBecomesALinkButton) {
    for (const bool link : {true, false}) {
        Run([&](CGameMode&) {
            // Both texts mention a harbor, so it is the tag and not the wording that makes the
            // button.
            const std::string text = link ? "Meet me at <NAVIL>harbor0a0b</NAVIL> soon" : "Meet me at the harbor";
            Read* read = Show(0, "hello", 0, 0, 0, text);
            ASSERT_NE(read, nullptr);
            ASSERT_NE(read->GetBody(), nullptr);
            EXPECT_EQ(read->GetBody()->GetLinkButtons().size(), link ? 1u : 0u) << text;
            g_windowMgr.DeleteWindow(WID_TSDEXCONTENTSWND);
        });
    }
}

TEST_F(MailReadTest, TakingZellSendsTheCurrentLetterAndHoldsTheButton) {
    ConnectServer();
    std::string sent;
    Run([&](CGameMode&) {
        Read* read = Show(2, "refund", 2, 1234567, 0);
        ASSERT_NE(read, nullptr);
        Received();
        read->SendMsg(nullptr, UIM_COMMAND, Read::kCmdTakeZell, 0, 0, 0);
        sent = Received();
        EXPECT_TRUE(read->GetTakeZellButton()->IsDisabled()) << "busy until the result";
        // Plays the server's result by hand: first the button is released from waiting, then the
        // zell is marked as taken. It stays disabled because the amount is now 0.
        read->SetZellBusy(0);
        read->OnZellTaken();
        EXPECT_EQ(read->GetZell(), 0u);
        EXPECT_TRUE(read->GetTakeZellButton()->IsDisabled());
        // The command goes straight to the window and so gets past the disabled button; the window
        // itself has to refuse when no zell is left.
        read->SendMsg(nullptr, UIM_COMMAND, Read::kCmdTakeZell, 0, 0, 0);
        EXPECT_EQ(Received(), "") << "nothing left to take";
    });
    // The id 0x9F1 with its low byte first, the letter id 77 (0x4d) in eight bytes, and the box,
    // 2, in one.
    EXPECT_EQ(sent, "f109" "4d00000000000000" "02");
}

TEST_F(MailReadTest, DeletingALetterWithZellIsRefused) {
    const auto requests = Run([&](CGameMode&) {
        Read* read = Show(0, "pay", 2, 50, 0);
        ASSERT_NE(read, nullptr);
        TakeChatLines();
        read->SendMsg(nullptr, UIM_COMMAND, Read::kCmdDelete, 0, 0, 0);
        const auto lines = TakeChatLines();
        // Text and colour must both match, and the line must appear exactly once.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), std::pair<std::string, DWORD>{"keep attachments", 0x64FFFF}),
                  1);
        EXPECT_NE(g_windowMgr.GetWindow(WID_TSDEXCONTENTSWND), nullptr);
    });
    for (const Request& r : requests) {
        EXPECT_NE(r.message, MM_MAIL_DELETE);
    }
    // The refusal comes before the question, so no message box is opened.
    EXPECT_TRUE(Boxes().empty()) << "no question is asked";
}

TEST_F(MailReadTest, DeletingAnEmptiedLetterAsksThenCloses) {
    const auto requests = Run(
        [&](CGameMode&) {
            Read* read = Show(0, "done", 0, 0, 0);
            ASSERT_NE(read, nullptr);
            read->SendMsg(nullptr, UIM_COMMAND, Read::kCmdDelete, 0, 0, 0);
            // The planned CMD_YES answers the question while the command is handled, so the window
            // is already gone here.
            EXPECT_EQ(g_windowMgr.GetWindow(WID_TSDEXCONTENTSWND), nullptr);
        },
        {CMD_YES});
    std::vector<Request> deletes;
    // The run may gather other messages as well, so the delete requests are picked out before the
    // comparison.
    std::copy_if(requests.begin(), requests.end(), std::back_inserter(deletes),
                 [](const Request& r) { return r.message == MM_MAIL_DELETE; });
    EXPECT_EQ(deletes, (std::vector<Request>{{MM_MAIL_DELETE, 77, 0}}));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"delete this letter?"}));
}

TEST_F(MailReadTest, ReplyNamesTheSenderAndCloseForgetsTheLetter) {
    std::vector<std::string> names;
    Run([&](CGameMode&) {
        Read* read = Show(0, "hi", 0, 0, 0);
        ASSERT_NE(read, nullptr);
        read->SendMsg(nullptr, UIM_COMMAND, Read::kCmdReply, 0, 0, 0);
        for (const gamemodetest::ModeMsg& m : gamemodetest::ModeMessages()) {
            if (m.message == MM_CHECK_NAME) {
                // The message carries the sender's name as a pointer in an integer. It is copied
                // into a string here, while the letter is still open.
                names.push_back(reinterpret_cast<const char*>(m.a));
            }
        }
        read->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_TSDEXCONTENTSWND), nullptr);
        // Closing also resets the id of the letter being read, and 0 stands for none.
        EXPECT_EQ(Mail().m_openMailId, 0u);
    });
    EXPECT_EQ(names, std::vector<std::string>{"Brenna"});
}

} // namespace
