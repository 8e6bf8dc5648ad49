// A letter's attachments while it is read: they wait in the pending item slots but are not
// the player's, so no path that ends a compose window gives them to the inventory. Also
// system letters whose sender, title and body are message references. Every server packet
// goes through the game mode's dispatch and every request is read on the wire.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../items/merchant_windows_fixture.h"
#include "app/mouse.h"
#include "mail_compose_fixture.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/controls/ui_edit_ctrl3.h"
#include "ui/controls/ui_text_button.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/mail_inbox_rows.h"
#include "ui/windows/social/social_windows.h"
#include "ui/windows/social/tsdex_system_mgr.h"
#include "ui/windows/social/ui_tsdex_compose_wnd.h"
#include "ui/windows/social/ui_tsdex_contents_wnd.h"
#include "ui/windows/social/ui_tsdex_inbox_wnd.h"

namespace {

using itemtest::Carried;
using testsupport::PacketBuilder;

using mailtest::kCopperBlade;
using mailtest::kMossTonic;

// The list and the contents packet must carry the same id, since the contents answer the request
// for the listed letter.
constexpr std::uint64_t kLetterId = 7;

// Two bytes with the low one first, as numbers go on the wire: 0x9EA becomes EA and then 09.
std::string Hex16(int v) {
    return testsupport::ToHex(std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)});
}

// Runs the mail windows against a scripted server: Arrive delivers one packet, OpenInbox lists one
// letter, and Read clicks that letter and answers with its contents. Read needs the row that
// OpenInbox has drawn.
class MailAttachmentsRoadTest : public merchanttest::MerchantWindowTest {
protected:
    void SetUp() override {
        MerchantWindowTest::SetUp();
        // The window classes and the mail manager have to be there before a test opens the inbox.
        RegisterSocialWindowClasses();
        ASSERT_TRUE(CTsdexSystemMgr::CreateInstance());
        LoadMessages({{121, "Welcome gift"}, {122, "%d days left"}, {123, "Keeper"}, {3543, "Reply"}});
        mailtest::DescribeMailItems();
    }
    void TearDown() override {
        // Mail state is cleared while the base fixture still stands, the reverse of the order in
        // SetUp.
        mailtest::ClearMailState();
        MerchantWindowTest::TearDown();
    }

    // The bytes cross a real loopback socket, so the wait is needed: dispatching at once could run
    // before they arrive and find nothing. A failed assertion leaves this helper but not the test
    // body that called it.
    void Arrive(CGameMode& mode, const std::vector<BYTE>& bytes) {
        ASSERT_TRUE(m_server->Send(std::string(bytes.begin(), bytes.end())));
        ASSERT_TRUE(testsupport::WaitReadable(static_cast<int>(GetConnection().GetSocket()), 2000));
        mode.DispatchPackets();
    }

    // The inbox opened as the button bar opens it, its list arrived with one letter of box 0.
    UITsdexInboxWnd* OpenInbox(CGameMode& mode, const std::string& sender, const std::string& title, BYTE flags) {
        auto* inbox = dynamic_cast<UITsdexInboxWnd*>(g_windowMgr.MakeWindow(WID_TSDEXINBOXWND));
        // A gtest ASSERT works only in a void function, so a failure is handed back as null and
        // the caller asserts on it.
        if (inbox == nullptr) {
            return nullptr;
        }
        // The sender fills a fixed 24 bytes, while the title has no padding and needs its length
        // in front: "Gift" is sent as 4 and then four characters.
        Arrive(mode, PacketBuilder(0xAC2, true)
                         .U8(1)
                         .U8(0)
                         .U64(kLetterId)
                         .U8(0)
                         .U8(flags)
                         .Fixed(sender, 24)
                         .U32(86400)
                         .I16(static_cast<std::int16_t>(title.size()))
                         .Text(title)
                         .Build());
        // Drawn once here, before a test looks up the row's title or sender.
        inbox->OnDraw();
        return inbox;
    }

    // A click on the letter's title; the server answers with its contents.
    UITsdexContentsWnd* Read(CGameMode& mode, UITsdexInboxWnd* inbox, const std::string& body, int blades) {
        inbox->SendMsg(mailtest::RowTitle(*inbox, 0), UIM_LINKCLICK, UITsdexInboxWnd::kCmdTitle, 0, 0, 0);
        // The text length and the attachment count stand before the text and the entry after it,
        // so both numbers must match what follows. "For you" with two blades gives length 7, count
        // 1, the text and one entry.
        PacketBuilder contents(0x9EB, true);
        contents.U8(0)
            .U64(kLetterId)
            .I16(static_cast<std::int16_t>(body.size()))
            .U64(0)
            .U8(blades > 0 ? 1 : 0)
            .Text(body);
        // However many blades there are, they travel as one entry with an amount, so two blades
        // make one attachment. Amount, item id and flag take 7 bytes, and padding brings the entry
        // to 59.
        if (blades > 0) {
            contents.Bytes(PacketBuilder::Entry()
                               .U16(static_cast<std::uint16_t>(blades))
                               .U32(kCopperBlade)
                               .U8(1)
                               .PadTo(59)
                               .Build());
        }
        Arrive(mode, contents.Build());
        return dynamic_cast<UITsdexContentsWnd*>(g_windowMgr.GetWindow(WID_TSDEXCONTENTSWND));
    }
};

// The read letter's blades stay out of the inventory whether window 264 is deleted alone
// or the refining window closes every mail window; 0xA03 goes out only for an open compose
// window.
TEST_F(MailAttachmentsRoadTest, EndingAComposeWindowThatIsNotOpenGivesNothing) {
    ConnectServer();
    // Values are gathered while the mode runs and checked after it ends. An ASSERT inside the
    // lambda leaves just the lambda, so several fields start at values the checks reject, such as
    // deleted = true and -1 for the counts; a run cut short then fails.
    struct Seen {
        std::string readRequest, afterDelete, afterRefining;
        bool deleted = true;
        int pendingWhileRead = 0, pendingAfterDelete = 0, pendingAfterRefining = -1;
        std::size_t shownAfterDelete = 0;
        int slotZeroAfterDelete = -1, slotZeroAfterRefining = -1;
        bool refining = false, inboxClosed = false, readClosed = false;
    } seen;
    Run([&](CGameMode& mode) {
        UITsdexInboxWnd* inbox = OpenInbox(mode, "Brenna", "Gift", 4);
        ASSERT_NE(inbox, nullptr);
        // Throws away what opening the inbox sent, so that readRequest holds the read request
        // alone.
        Received();
        UITsdexContentsWnd* read = Read(mode, inbox, "For you", 2);
        ASSERT_NE(read, nullptr);
        seen.readRequest = Received();
        // Counts entries, not pieces: the two blades are one pending item.
        seen.pendingWhileRead = g_gameState.CountPendingItems();

        // No compose window exists at this point. The call must report that and do nothing else:
        // send no packet, keep the pending item and hand nothing to the inventory.
        seen.deleted = g_windowMgr.DeleteWindow(WID_TSDEXCOMPOSEWND);
        seen.afterDelete = Received();
        seen.pendingAfterDelete = g_gameState.CountPendingItems();
        seen.shownAfterDelete = read->GetAttachments().size();
        // The letter's entry carries no inventory index, so a copy given out by mistake is looked
        // for in slot 0.
        seen.slotZeroAfterDelete = g_gameState.GetInventoryItem(0).count;

        // This packet opens the refining window, which closes the inbox and the read window with
        // it. The pending blades must go then without reaching the inventory.
        Arrive(mode, PacketBuilder(0xAA0).Build());
        seen.refining = g_windowMgr.GetWindow(WID_REFININGWND) != nullptr;
        seen.inboxClosed = g_windowMgr.GetWindow(WID_TSDEXINBOXWND) == nullptr;
        seen.readClosed = g_windowMgr.GetWindow(WID_TSDEXCONTENTSWND) == nullptr;
        seen.afterRefining = Received();
        seen.pendingAfterRefining = g_gameState.CountPendingItems();
        seen.slotZeroAfterRefining = g_gameState.GetInventoryItem(0).count;
    });
    // The request is the packet id, one byte for box 0, and letter id 7 in eight bytes with the
    // low byte first.
    EXPECT_EQ(seen.readRequest, Hex16(0x9EA) + "00" + "0700000000000000");
    EXPECT_EQ(seen.pendingWhileRead, 1);

    EXPECT_FALSE(seen.deleted) << "no compose window was open";
    EXPECT_EQ(seen.afterDelete, "") << "no 0xA03 without a compose window";
    EXPECT_EQ(seen.pendingAfterDelete, 1) << "the letter's blades stay with the read window";
    EXPECT_EQ(seen.shownAfterDelete, 1u);
    EXPECT_EQ(seen.slotZeroAfterDelete, 0) << "no copy reaches the inventory";

    EXPECT_TRUE(seen.refining);
    EXPECT_TRUE(seen.inboxClosed);
    EXPECT_TRUE(seen.readClosed);
    EXPECT_EQ(seen.afterRefining, Hex16(0x9E9)) << "only the inbox's close, no 0xA03";
    EXPECT_EQ(seen.pendingAfterRefining, 0);
    EXPECT_EQ(seen.slotZeroAfterRefining, 0);
}

// A reply: the compose window that 0xA12 opens starts empty and the letter's blades never
// reach the inventory; what the player attaches comes back when the compose window closes,
// even after the read window closed first.
TEST_F(MailAttachmentsRoadTest, AReplyGivesBackOnlyWhatTheComposeWindowHeld) {
    ConnectServer();
    struct Seen {
        // -1 is a count the game state would not give in these checks, so a step that was not
        // reached shows up as a failure.
        std::size_t composeAttachments = 9;
        int pendingAtOpen = -1, slotZeroAtOpen = -1;
        int tonicsAttached = -1, pendingAfterReadClosed = -1;
        std::string closeRequest;
        int tonicsBack = -1, slotZeroAtEnd = -1, pendingAtEnd = -1;
    } seen;
    Run([&](CGameMode& mode) {
        // Four tonics in slot 20 are the player's own goods; the blades belong to the letter. Two
        // different items let the end of the test tell which of them came back.
        g_gameState.AddInventoryItem(Carried(20, kMossTonic, 0, 4), false);
        UITsdexInboxWnd* inbox = OpenInbox(mode, "Brenna", "Gift", 4);
        ASSERT_NE(inbox, nullptr);
        UITsdexContentsWnd* read = Read(mode, inbox, "For you", 2);
        ASSERT_NE(read, nullptr);
        ASSERT_NE(read->GetReplyButton(), nullptr);
        read->SendMsg(read->GetReplyButton(), UIM_COMMAND, UITsdexContentsWnd::kCmdReply, 0, 0, 0);
        // Empties the record of sent bytes, so that closeRequest later holds only what followed
        // the reply request.
        Received();

        Arrive(mode, PacketBuilder(0xA12).Fixed("Brenna", 24).U8(1).Build());
        auto* compose = dynamic_cast<UITsdexComposeWnd*>(g_windowMgr.GetWindow(WID_TSDEXCOMPOSEWND));
        ASSERT_NE(compose, nullptr);
        // Read before the player attaches anything: the new compose window must not take over the
        // letter's blades, although the read window is still open.
        seen.composeAttachments = compose->GetAttachments().size();
        seen.pendingAtOpen = g_gameState.CountPendingItems();
        seen.slotZeroAtOpen = g_gameState.GetInventoryItem(0).count;

        // The server accepts three tonics from slot 20. Of the four carried, 4 - 3 = 1 stays in
        // the inventory and the three become one pending item.
        Arrive(mode, PacketBuilder(0xA05)
                         .U8(0)
                         .I16(20)
                         .I16(3)
                         .U32(kMossTonic)
                         .U8(0)
                         .U8(1)
                         .U8(0)
                         .U8(0)
                         .Zeros(16)
                         .Zeros(25)
                         .I16(3)
                         .U8(0)
                         .U32(0)
                         .Build());
        seen.tonicsAttached = g_gameState.GetInventoryItem(20).count;
        // The read window closes first on purpose. The pending items now belong to the compose
        // window, so this close must leave them alone.
        read->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
        seen.pendingAfterReadClosed = g_gameState.CountPendingItems();

        // Closing the compose window returns the three tonics to the one left, 1 + 3 = 4, and
        // empties the pending items.
        compose->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
        seen.closeRequest = Received();
        seen.tonicsBack = g_gameState.GetInventoryItem(20).count;
        seen.slotZeroAtEnd = g_gameState.GetInventoryItem(0).count;
        seen.pendingAtEnd = g_gameState.CountPendingItems();
    });
    EXPECT_EQ(seen.composeAttachments, 0u);
    EXPECT_EQ(seen.pendingAtOpen, 0);
    EXPECT_EQ(seen.slotZeroAtOpen, 0) << "the letter's blades are not given to the player";
    EXPECT_EQ(seen.tonicsAttached, 1);
    EXPECT_EQ(seen.pendingAfterReadClosed, 1) << "closing the read window keeps the compose window's tonics";
    // A single packet id is expected, which also shows that closing the read window sent nothing.
    EXPECT_EQ(seen.closeRequest, Hex16(0xA03));
    EXPECT_EQ(seen.tonicsBack, 4);
    EXPECT_EQ(seen.slotZeroAtEnd, 0);
    EXPECT_EQ(seen.pendingAtEnd, 0);
}

// A system letter names its sender, title and body by message references; the inbox row
// and the read window show the messages' texts.
TEST_F(MailAttachmentsRoadTest, MessageReferencesShowAsTheirTexts) {
    ConnectServer();
    struct Seen {
        std::string rowTitle, rowSender, title, sender, body;
        bool replyDisabled = false;
    } seen;
    Run([&](CGameMode& mode) {
        // The sender refers to message 123, "Keeper", and the title to 121, "Welcome gift". The
        // <NR> in front is not shown as text but disables the reply button.
        UITsdexInboxWnd* inbox = OpenInbox(mode, "<MSG>123</MSG>", "<NR><MSG>121</MSG>", 0);
        ASSERT_NE(inbox, nullptr);
        seen.rowTitle = mailtest::RowTitle(*inbox, 0)->GetText();
        seen.rowSender = mailtest::RowSender(*inbox, 0)->GetText();
        // The number after the comma fills the message's placeholder: 122 is "%d days left", so
        // 122,3 reads "3 days left".
        UITsdexContentsWnd* read = Read(mode, inbox, "<MSG>122,3</MSG>", 0);
        ASSERT_NE(read, nullptr);
        seen.title = read->GetTitle();
        seen.sender = read->GetSender();
        seen.body = read->GetBody()->GetText();
        // A missing button counts as not disabled, so the check fails cleanly instead of using a
        // null pointer.
        seen.replyDisabled = read->GetReplyButton() != nullptr && read->GetReplyButton()->IsDisabled();
    });
    EXPECT_EQ(seen.rowTitle, "Welcome gift");
    EXPECT_EQ(seen.rowSender, "Keeper");
    EXPECT_EQ(seen.title, "Welcome gift");
    EXPECT_EQ(seen.sender, "Keeper");
    EXPECT_EQ(seen.body, "3 days left");
    EXPECT_TRUE(seen.replyDisabled) << "the no-reply tag still counts";
}

// A received letter is read, not edited: the mouse resting on an unidentified blade shows
// its name in the item-name colour (grey), not white; a click in the body gives it no caret,
// so nothing typed reaches it; Enter goes to the window; its item links take magenta.
TEST_F(MailAttachmentsRoadTest, AReceivedLetterShowsItsAttachmentInItsColourAndCannotBeEdited) {
    ConnectServer();
    const std::string body = "For you and the blade";
    struct Seen {
        std::string balloon;
        COLORREF balloonColour = 0;
        // Starts at true, the value the test rejects, so a run that ends early cannot pass for a
        // body without focus.
        bool bodyFocused = true;
        int enterForwards = 0;
        COLORREF linkColour = 0;
        std::string expectedName;
    } seen;
    Run([&](CGameMode& mode) {
        UITsdexInboxWnd* inbox = OpenInbox(mode, "Brenna", "Gift", 4);
        ASSERT_NE(inbox, nullptr);
        // Read is not used here because it sends the blade with flag 1; this test needs 0, an
        // unidentified one.
        inbox->SendMsg(mailtest::RowTitle(*inbox, 0), UIM_LINKCLICK, UITsdexInboxWnd::kCmdTitle, 0, 0, 0);
        PacketBuilder contents(0x9EB, true);
        contents.U8(0).U64(kLetterId).I16(static_cast<std::int16_t>(body.size())).U64(0).U8(1).Text(body);
        // One blade, not identified.
        contents.Bytes(PacketBuilder::Entry().U16(1).U32(kCopperBlade).U8(0).PadTo(59).Build());
        Arrive(mode, contents.Build());
        auto* read = dynamic_cast<UITsdexContentsWnd*>(g_windowMgr.GetWindow(WID_TSDEXCONTENTSWND));
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->GetAttachments().size(), 1u);
        // The expected text comes from the attachment itself, so the test compares the balloon
        // with the item's own name and not with a fixed string.
        seen.expectedName = read->GetAttachments()[0].GetDisplayName();
        g_windowMgr.RenderWindows();

        // The pointer rests on the first slot for two passes.
        int x = 40;
        int y = 320;
        // Turns the point from the window's coordinates into screen coordinates in place, since
        // the mouse takes screen positions.
        read->GetGlobalCoor(x, y);
        for (int pass = 0; pass < 2; ++pass) {
            g_mouse.SetRawPosition(x, y);
            g_mouse.Update();
            g_windowMgr.ProcessInput();
        }
        // Without a balloon the text stays empty and the colour 0, and the colour check fails.
        // Lines are joined with nothing between them.
        if (mode.m_balloon != nullptr) {
            for (const std::string& line : mode.m_balloon->GetLines()) {
                seen.balloon += line;
            }
            seen.balloonColour = mode.m_balloon->m_fontColor;
        }

        UITsdexEditCtrl3* letter = read->GetBody();
        ASSERT_NE(letter, nullptr);
        int bx = 20;
        int by = 20;
        letter->GetGlobalCoor(bx, by);
        // The pointer is moved over the body in a pass of its own, so that the press below lands
        // on a control already under the mouse.
        g_mouse.SetRawPosition(bx, by);
        g_mouse.Update();
        g_windowMgr.ProcessInput();
        // Press and release each get their own update and input pass, so the window manager sees a
        // full click and not two changes at once.
        for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP}) {
            g_mouse.OnMessage(nullptr, message, 0, 0);
            g_mouse.Update();
            g_windowMgr.ProcessInput();
        }
        seen.bodyFocused = g_windowMgr.GetFocus() == letter;
        // Read while the mode still runs, because the control belongs to a window that need not
        // outlive it.
        seen.enterForwards = letter->m_enterForwards;
        seen.linkColour = letter->m_linkLabelColour;
        // The mouse is global; the reset keeps this position and click from reaching the next
        // test.
        g_mouse.Reset();
    });
    EXPECT_EQ(seen.balloon, seen.expectedName);
    EXPECT_EQ(seen.balloonColour, 0xAAAAAAu) << "an unidentified item's name is grey, not white";
    EXPECT_FALSE(seen.bodyFocused) << "no caret in a received letter";
    EXPECT_EQ(seen.enterForwards, 1) << "Enter belongs to the window";
    // A COLORREF keeps red in the lowest byte, so red 169, green 48 and blue 214 make 0xD630A9.
    // The shifts bind tighter than the bars, so no brackets are needed.
    EXPECT_EQ(seen.linkColour, static_cast<COLORREF>(169 | 48 << 8 | 214 << 16)) << "links of a letter are magenta";
}

} // namespace
