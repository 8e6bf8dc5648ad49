// A letter written from start to end against a scripted server: the new-mail notice, the
// inbox opened from its icon, the write button, the compose window the server opens, the
// name check, an item dropped from the inventory and attached by the server, the letter
// sent and its result; every server packet goes through the game mode's dispatch and
// every request is read on the wire. Also the compose window and an attachment drawn
// over pictures of our own, held against tests/fixtures/ui/mail_compose_window.png.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../items/merchant_windows_fixture.h"
#include "mail_compose_fixture.h"
#include "gamedata/item_text_tables.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "support/window_picture.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/controls/ui_bmp_text_button.h"
#include "ui/controls/ui_edit_ctrl3.h"
#include "ui/controls/ui_edit_ctrl_custom.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/social_windows.h"
#include "ui/windows/social/tsdex_system_mgr.h"
#include "ui/windows/social/ui_open_mail_box_wnd.h"
#include "ui/windows/social/ui_tsdex_compose_wnd.h"
#include "ui/windows/social/ui_tsdex_inbox_wnd.h"

namespace {

using itemtest::Carried;
using testsupport::PacketBuilder;

using mailtest::kCopperBlade;
using mailtest::kMossTonic;

// The expected requests below are written as hex text, so bytes go through the same
// two-digits-per-byte form before they are compared.
std::string Hex(const std::string& bytes) { return testsupport::ToHex(bytes); }
// The low byte goes first, as on the wire: 0xA08 becomes the bytes 08 0A. Only the lower 16 bits
// of the value are kept.
std::string Hex16(int v) { return Hex(std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}); }
// Pads with zero bytes to the fixed 24-byte name field, so "Brenna" gets 18 of them. The name must
// not be longer than 24, or the subtraction wraps round and building the padding throws.
std::string Name24(const std::string& name) { return name + std::string(24 - name.size(), '\0'); }

// A w x h picture of one colour with a one-pixel edge of another.
std::vector<DWORD> Framed(int w, int h, DWORD fill, DWORD edge) {
    std::vector<DWORD> pixels(static_cast<std::size_t>(w * h), fill);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                pixels[static_cast<std::size_t>(y * w + x)] = edge;
            }
        }
    }
    return pixels;
}

// Adds to the merchant-window fixture what the mail windows need: their window classes, the mail
// manager, the message texts and the two item descriptions. It also holds the helpers that play
// the server's side and fill in edit boxes.
class MailComposeRoadTest : public merchanttest::MerchantWindowTest {
protected:
    void SetUp() override {
        MerchantWindowTest::SetUp();
        RegisterSocialWindowClasses();
        // A failure here ends SetUp and the test body is skipped, but TearDown still runs.
        ASSERT_TRUE(CTsdexSystemMgr::CreateInstance());
        // The first test expects text 2587 as its only chat line after the letter is sent, so the
        // two must be changed together.
        LoadMessages({{2587, "letter sent"},
                      {2594, "attached"},
                      {3035, "Weight"},
                      {3544, "Send"},
                      {3545, "Check"},
                      {3546, "Sent"},
                      {3547, "Received"},
                      {3548, "Returned"},
                      {3549, "Found"}});
        mailtest::DescribeMailItems();
    }
    void TearDown() override {
        // The mail state goes first, while the base fixture it was built on is still up.
        mailtest::ClearMailState();
        MerchantWindowTest::TearDown();
    }

    // The server sends the bytes; the game mode reads and dispatches them.
    void Arrive(CGameMode& mode, const std::vector<BYTE>& bytes) {
        // Bytes sent by the server take a moment to reach the client's socket, so dispatching
        // waits until it is readable, for 2000 ms at most. A failed assertion leaves only this
        // helper; the calling test goes on.
        ASSERT_TRUE(m_server->Send(std::string(bytes.begin(), bytes.end())));
        ASSERT_TRUE(testsupport::WaitReadable(static_cast<int>(GetConnection().GetSocket()), 2000));
        mode.DispatchPackets();
    }
    static std::vector<BYTE> AttachResult(std::int16_t index, std::int16_t count, std::uint32_t itemId,
                                          std::int16_t weight) {
        // Builds the server's answer to an attach request. Only the index, count, item id and
        // weight vary between calls; the other fields are fixed filler that keeps each of those at
        // its place in the packet.
        return PacketBuilder(0xA05)
            .U8(0)
            .I16(index)
            .I16(count)
            .U32(itemId)
            .U8(0)
            .U8(1)
            .U8(0)
            .U8(0)
            .Zeros(16)
            .Zeros(25)
            .I16(weight)
            .U8(0)
            .U32(0)
            .Build();
    }
    // Focus is given to the box for the change and then taken away again, so no edit box is left
    // focused between steps.
    static void Type(UIEditCtrl* edit, const std::string& text) {
        g_windowMgr.SetFocus(edit);
        edit->SetText(text.c_str());
        g_windowMgr.SetFocus(nullptr);
    }
};

TEST_F(MailComposeRoadTest, ALetterWithAnAttachmentIsWrittenAndSent) {
    ConnectServer();
    g_gameState.StorePlayerName("Aldric");
    // Results are gathered here inside Run and checked after it. A fatal assertion in the lambda
    // leaves only the lambda, so the flags still show how far the exchange got.
    struct Seen {
        bool icon = false, inbox = false, compose = false, confirmed = false, closed = false;
        std::size_t attachments = 0;
        std::int64_t postage = 0;
        int drawn = 0;
        std::vector<std::string> lines;
    } seen;
    std::vector<std::string> sent;
    Run([&](CGameMode& mode) {
        // The purse covers both the 1000 put in the letter and the postage of 2520 expected below.
        g_gameState.m_zell = 20000;
        SItemRecord tonic = Carried(20, kMossTonic, 0, 4);
        tonic.placedInTab = 1;
        g_gameState.AddInventoryItem(tonic, false);
        // Drops whatever was sent so far, so that each later read holds just the request of its
        // own step.
        Received();

        Arrive(mode, PacketBuilder(0x9E7).U8(1).Build());
        auto* icon = dynamic_cast<UIOpenMailBoxWnd*>(g_windowMgr.GetWindow(WID_OPENMAILBOXWND));
        ASSERT_NE(icon, nullptr) << "the notice shows the icon";
        seen.icon = true;
        icon->SendMsg(nullptr, UIM_COMMAND, UIOpenMailBoxWnd::kCmdToggleInbox, 0, 0, 0);
        auto* inbox = dynamic_cast<UITsdexInboxWnd*>(g_windowMgr.GetWindow(WID_TSDEXINBOXWND));
        ASSERT_NE(inbox, nullptr);
        seen.inbox = true;
        sent.push_back(Received());
        Arrive(mode, PacketBuilder(0xA7D, true).U8(0).U8(0).U8(1).Build());
        inbox->SendMsg(nullptr, UIM_COMMAND, UITsdexInboxWnd::kCmdWrite, 0, 0, 0);
        sent.push_back(Received());

        // The compose window is never made directly in this test; it has to appear as the result
        // of dispatching this answer to the write request.
        Arrive(mode, PacketBuilder(0xA12).Fixed("", 24).U8(1).Build());
        auto* compose = dynamic_cast<UITsdexComposeWnd*>(g_windowMgr.GetWindow(WID_TSDEXCOMPOSEWND));
        ASSERT_NE(compose, nullptr) << "the server's answer opens the compose window";
        seen.compose = true;
        Type(compose->GetRecipientEdit(), "Brenna");
        compose->SendMsg(compose->GetCheckButton(), UIM_COMMAND, UITsdexComposeWnd::kCmdCheckName, 0, 0, 0);
        sent.push_back(Received());
        // The 5150 given here must come back in the letter: it is 0x141E, hence the bytes 1e 14 00
        // 00 in the expected packet.
        Arrive(mode, PacketBuilder(0xA51).U32(5150).U16(3).U16(45).Fixed("Brenna", 24).Build());
        seen.confirmed = compose->GetConfirmedRecipient()->GetShow() != 0;

        // The move fixes where the drop lands: with the window at (300, 40) the item is released
        // at (420, 340), inside the window rather than on its edge.
        compose->Move(300, 40);
        mode.BeginItemDrag(1, g_gameState.GetInventoryItem(20), 4, -1);
        EXPECT_TRUE(g_windowMgr.DropAt(compose->GetX() + 120, compose->GetY() + 300, &mode.m_drag));
        sent.push_back(Received());
        // The answer repeats the index 20 and count 4 of the attach request, and the attachments
        // are counted only after it has been dispatched.
        Arrive(mode, AttachResult(20, 4, kMossTonic, 12));
        seen.attachments = compose->GetAttachments().size();

        Type(compose->GetTitleEdit(), "Harvest");
        Type(compose->GetBody(), "For the road");
        Type(compose->GetZellEdit(), "1,000");
        g_windowMgr.RenderWindows();
        seen.drawn = CountDrawn(*compose);
        seen.postage = compose->GetPostage();
        // Throws away the chat lines of the earlier steps, so that only the line caused by the
        // send result is left to collect.
        TakeChatLines();
        compose->SendMsg(compose->GetSendButton(), UIM_COMMAND, UITsdexComposeWnd::kCmdSend, 0, 0, 0);
        sent.push_back(Received());
        // Read before the result packet arrives, which pins that sending the letter closes the
        // window without waiting for the server's answer.
        seen.closed = g_windowMgr.GetWindow(WID_TSDEXCOMPOSEWND) == nullptr;
        Arrive(mode, PacketBuilder(0x9ED).U8(0).Build());
        for (const auto& line : TakeChatLines()) {
            seen.lines.push_back(line.first);
        }
    });
    EXPECT_TRUE(seen.icon);
    EXPECT_TRUE(seen.inbox);
    EXPECT_TRUE(seen.compose);
    // Fatal on purpose: an early return from the lambda leaves fewer requests, and the indexing
    // below would run past the end.
    ASSERT_EQ(sent.size(), 5u);
    // Four hex digits are the packet id alone; the rest of the list request is not checked here.
    EXPECT_EQ(sent[0].substr(0, 4), Hex16(0xAC0)) << "the inbox asks for its list";
    EXPECT_EQ(sent[1], Hex16(0xA08) + Hex(Name24(""))) << "the write button asks to open with no name";
    EXPECT_EQ(sent[2], Hex16(0xA13) + Hex(Name24("Brenna")));
    EXPECT_TRUE(seen.confirmed);
    EXPECT_EQ(sent[3], Hex16(0xA04) + Hex16(20) + Hex16(4));
    EXPECT_EQ(seen.attachments, 1u);
    EXPECT_EQ(seen.postage, 2520);
    EXPECT_GT(seen.drawn, 0);
    // The length is 68 fixed bytes (2 id, 2 length, 24 and 24 for the names, 8 for the money, 2
    // and 2 for the text lengths, 4 for the recipient's number) plus the texts. "Harvest" takes 8
    // and "For the road" 13 with their end zeros, 89 in all. The typed "1,000" travels as 1000,
    // 0x3E8, low byte first. Explicit string lengths keep the embedded zeros.
    const std::string mail = Hex16(0xA6E) + Hex16(68 + 8 + 13) + Hex(Name24("Brenna")) + Hex(Name24("Aldric")) +
                             Hex(std::string("\xe8\x03\0\0\0\0\0\0", 8)) + Hex16(8) + Hex16(13) +
                             Hex(std::string("\x1e\x14\0\0", 4)) + Hex(std::string("Harvest") + '\0') +
                             Hex(std::string("For the road") + '\0');
    EXPECT_EQ(sent[4], mail + Hex16(0xA03)) << "the letter, then the window's close";
    EXPECT_TRUE(seen.closed);
    EXPECT_EQ(seen.lines, std::vector<std::string>{"letter sent"});
}

TEST_F(MailComposeRoadTest, TheComposeWindowWithAConfirmedNameAndTwoAttachmentsLooksAsItDid) {
    // The pictures are written before Run makes the window. Each has its own fill and edge colour,
    // so a misplaced or swapped picture shows up in the comparison.
    const std::string folder = std::string(kUIFolder) + "basic_interface\\tsdexsystem\\verdant\\";
    WriteBitmap(folder + "bg_tsdex_read.bmp", 300, 400, Framed(300, 400, 0xFFF4F0E4u, 0xFF8090A0u));
    WriteBitmap(folder + "bg_id_balloon.bmp", 130, 44, Framed(130, 44, 0xFFFFF4D0u, 0xFFC0A060u));
    WriteBitmap(folder + "bg_weight.bmp", 90, 20, Framed(90, 20, 0xFFE0E8F0u, 0xFF90A0B0u));
    WriteBitmap(folder + "bg_tax.bmp", 100, 18, Framed(100, 18, 0xFFE0F0E0u, 0xFF80A080u));
    WriteBitmap(folder + "icon_zell.bmp", 14, 14, Framed(14, 14, 0xFFE0C040u, 0xFF806010u));
    WriteBitmap(folder + "shadow_item_off.bmp", 32, 14, Framed(32, 14, 0xFFD0D0D0u, 0xFFA0A0A0u));
    WriteBitmap(folder + "shadow_item_on.bmp", 32, 14, Framed(32, 14, 0xFFB0C8E8u, 0xFF6080B0u));
    // The three looks share one picture, so the button's state cannot change the drawing.
    for (const char* look : {"out", "over", "press"}) {
        WriteBitmap(folder + "btn_confirm_id_empty_" + look + ".bmp", 60, 18, Framed(60, 18, 0xFF5070B0u, 0xFF304070u));
    }
    const std::string ui = kUIFolder;
    // The file names must match the resource names set in DescribeMailItems, or the attachments
    // have no picture to be found by.
    WriteBitmap(ui + "item\\moss_tonic.bmp", 24, 24, Framed(24, 24, 0xFF40A040u, 0xFF205020u));
    WriteBitmap(ui + "item\\copper_blade.bmp", 24, 24, Framed(24, 24, 0xFFC08040u, 0xFF604020u));
    Run([&](CGameMode&) {
        g_gameState.m_zell = 125000;
        g_gameState.m_mailAttachWeight = 23;
        auto* compose = dynamic_cast<UITsdexComposeWnd*>(g_windowMgr.MakeWindow(WID_TSDEXCOMPOSEWND));
        ASSERT_NE(compose, nullptr);
        compose->SetRecipient("Brenna");
        // Takes the place of the server's name check, with the same values the first test sends in
        // its packet.
        compose->OnNameChecked(5150, 3, 45, "Brenna");
        g_gameState.PutPendingItem(Carried(20, kMossTonic, 0, 4));
        g_gameState.PutPendingItem(Carried(21, kCopperBlade, 4, 1));
        // The items were put straight into the game state, so the window is told to read them
        // again; the count of two below depends on it.
        compose->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
        Type(compose->GetTitleEdit(), "Harvest");
        Type(compose->GetBody(), "For the road");
        Type(compose->GetZellEdit(), "1,000");
        g_windowMgr.SetFocus(nullptr);
        compose->InvalidateAll();
        compose->UpdateSurface(1);
        ASSERT_EQ(compose->GetAttachments().size(), 2u);
        // The expected 60 is the width of the confirm-button bitmaps written above.
        EXPECT_EQ(compose->GetCheckButton()->GetWidth(), 60) << "the button takes its picture's size";
        EXPECT_EQ(compose->GetCheckButton()->GetShow(), 0) << "a disabled button leaves the balloon in view";
        EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*compose),
                                               TESSARAN_FIXTURE_DIR "/ui/mail_compose_window.png", {3, 60, false}));
    });
}

} // namespace
