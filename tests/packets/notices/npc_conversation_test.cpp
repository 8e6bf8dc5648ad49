// An NPC conversation from the server's packets through the game mode's dispatch into the
// real dialog, menu, input and book windows, drawn by the window manager, with the
// player's answers leaving as the game mode's requests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gamedata/item_text_tables.h"
#include "net/network.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "notice_fixture.h"
#include "support/game_connection.h"
#include "support/packet_builder.h"
#include "support/scripted_server.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_list_box.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/windows/general/general_windows.h"
#include "ui/windows/general/ui_book_wnd.h"
#include "ui/windows/general/ui_choose_wnd.h"
#include "ui/windows/general/ui_npc_edit_dialog_wnd.h"
#include "ui/windows/general/ui_say_dialog_wnd.h"

namespace {

using testsupport::PacketBuilder;

// All four bytes differ, so a wrong byte order in a request cannot go unnoticed.
constexpr std::uint32_t kNpc = 0x01020304;
// Serves both as the item id that gives the book its name and as the number in the name of its
// text file.
constexpr std::uint32_t kBook = 7001;

// Builds the string byte by byte because packets contain zeros, which would end a string made from
// a plain literal.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (const int v : values) {
        out += static_cast<char>(v);
    }
    return out;
}
const std::string kNpcBytes = Bytes({0x04, 0x03, 0x02, 0x01});

// Connects the game to a scripted server, so the tests can compare the exact bytes that the
// player's answers put on the wire.
class NpcConversation : public noticetest::NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        RegisterGeneralWindowClasses();
        ResetNpcClickTime();
        ResetItemTextTables();
        g_itemDescTable[kBook].identifiedDisplayName = "Tale of Ash";
        m_env.WriteData("book\\7001.txt", "%FFEEDD\r\nOnce upon a time\r\nthe square was quiet.\r\n");
        // Done before connecting, so the requests carry the plain ids that the test compares, such
        // as B9 00.
        CPacketIdKey::Destroy();
        ASSERT_TRUE(InitNetwork());
        m_server = std::make_unique<testsupport::ScriptedServer>();
        ASSERT_TRUE(testsupport::ConnectToScriptedServer(*m_server));
    }
    void TearDown() override {
        // Takes things down in the reverse of the order in SetUp: the connection, then the server,
        // then the network both depend on. It also runs when SetUp stopped early, in which case
        // the reset may find no server.
        DestroyConnection();
        m_server.reset();
        ShutdownNetwork();
        ResetItemTextTables();
        ResetNpcClickTime();
        NoticeTest::TearDown();
    }
    // What the server receives of everything sent so far.
    std::string Received() {
        // Requests may still wait in the send buffer, so they are flushed before the server is
        // asked for them.
        GetConnection().FlushSend();
        return m_server->ReceiveAvailable(50);
    }
    // Draws every shown window as a frame does; true when the window drew.
    static bool Drawn(UIWindow* window) {
        g_windowMgr.RenderWindows();
        // A null window counts as not drawn, so a missing window fails the check instead of
        // crashing the test.
        return window != nullptr && !window->IsInvalidated() && window->GetSurface() != nullptr;
    }
    static std::vector<BYTE> Fixed(int id, std::uint32_t value) { return PacketBuilder(id).U32(value).Build(); }

    std::unique_ptr<testsupport::ScriptedServer> m_server;
};

TEST_F(NpcConversation, TextNextMenuNumberTextCloseAndBookRunFromPacketsToRequests) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        AddActor(mode, static_cast<int>(kNpc), 0.0f, 0.0f);
        // Discards anything sent while the mode was starting, so the first comparison holds just
        // the answer to "next".
        Received();

        // The NPC talks and offers "next".
        Feed(mode, PacketBuilder(0xB4, true).U32(kNpc).Text("Welcome to Velmora.").Build());
        Feed(mode, Fixed(0xB5, kNpc));
        auto* dialog = dynamic_cast<UISayDialogWnd*>(g_windowMgr.GetWindow(WID_SAYDIALOGWND));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetViewer()->GetRows(), std::vector<std::string>{"Welcome to Velmora."});
        ASSERT_EQ(dialog->GetButtons().size(), 1u);
        EXPECT_TRUE(Drawn(dialog));
        dialog->SendMsg(nullptr, UIM_COMMAND, CMD_PAGE_NEXT, 0, 0, 0);
        EXPECT_EQ(testsupport::ToHex(Received()), testsupport::ToHex(Bytes({0xB9, 0x00}) + kNpcBytes));
        m_clock.Advance(500);

        // A menu: the second choice.
        Feed(mode, PacketBuilder(0xB7, true).U32(kNpc).Text("Buy apples:Leave").Build());
        auto* menu = dynamic_cast<UIChooseWnd*>(g_windowMgr.GetWindow(WID_CHOOSEWND));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->GetList()->GetRows(), (std::vector<std::string>{"Buy apples", "Leave"}));
        EXPECT_TRUE(Drawn(menu));
        // A click two pixels below the top of the second row. The answer sent is 2, so choices are
        // counted from 1.
        menu->GetList()->OnLBtnDown(2, menu->GetList()->m_rowHeight + 2);
        menu->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
        EXPECT_EQ(testsupport::ToHex(Received()), testsupport::ToHex(Bytes({0xB8, 0x00}) + kNpcBytes + Bytes({2})));
        // The menu leaves the window manager only by this step, so its pointer must not be used
        // afterwards.
        g_windowMgr.ProcessInput();
        EXPECT_EQ(g_windowMgr.GetWindow(WID_CHOOSEWND), nullptr);

        // A number, typed and sent with Enter.
        Feed(mode, Fixed(0x142, kNpc));
        auto* number = dynamic_cast<UINpcEditDialogWnd*>(g_windowMgr.GetWindow(WID_NPCEDITDIALOGWND));
        ASSERT_NE(number, nullptr);
        EXPECT_TRUE(Drawn(number));
        // Only the leading number counts: "12 apples" is sent as 12 in four bytes, low byte first.
        number->GetEdit()->SetText("12 apples");
        number->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
        EXPECT_EQ(testsupport::ToHex(Received()),
                  testsupport::ToHex(Bytes({0x43, 0x01}) + kNpcBytes + Bytes({12, 0, 0, 0})));

        // A text.
        Feed(mode, Fixed(0x1D4, kNpc));
        auto* text = dynamic_cast<UINpcTextEditDialogWnd*>(g_windowMgr.GetWindow(WID_NPCTEXTEDITDIALOGWND));
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(Drawn(text));
        text->GetEdit()->SetText("Ari");
        text->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
        // This request has a length field: 2 bytes of id, 2 of length, 4 of NPC id and 3 letters
        // make 11. The text is sent without a closing zero.
        EXPECT_EQ(testsupport::ToHex(Received()), testsupport::ToHex(Bytes({0xD5, 0x01, 11, 0}) + kNpcBytes + "Ari"));
        g_windowMgr.ProcessInput();

        // The NPC says goodbye; Enter answers "close" and the game mode closes the dialog.
        Feed(mode, PacketBuilder(0xB4, true).U32(kNpc).Text("Farewell.").Build());
        Feed(mode, Fixed(0xB6, kNpc));
        // The pointer from the first page is still used, because the dialog stays open through the
        // conversation. Its earlier text must be gone and not merely followed by the new one.
        EXPECT_EQ(dialog->GetViewer()->GetRows(), std::vector<std::string>{"Farewell."}) << "a new page";
        // Enter runs the default command, so this is what makes the UIM_DEFAULT below send the
        // close request.
        EXPECT_EQ(dialog->GetDefaultCommand(), CMD_CLOSE);
        EXPECT_TRUE(Drawn(dialog));
        dialog->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
        EXPECT_EQ(testsupport::ToHex(Received()), testsupport::ToHex(Bytes({0x46, 0x01}) + kNpcBytes));
        g_windowMgr.ProcessInput();
        EXPECT_EQ(g_windowMgr.GetWindow(WID_SAYDIALOGWND), nullptr);

        // A book, on its colour page.
        Feed(mode, PacketBuilder(0x294).U32(kBook).U32(1).Build());
        auto* book = dynamic_cast<UIBookWnd*>(g_windowMgr.GetWindow(WID_BOOKWND));
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->GetBookName(), "Tale of Ash");
        // The first line of the file sets the page colour and is not part of the text, so only two
        // rows remain.
        EXPECT_EQ(book->GetViewer()->GetRows(),
                  (std::vector<std::string>{"Once upon a time", "the square was quiet."}));
        // The file's FFEEDD is written red first, while the stored colour has red in its low byte,
        // hence 0xDDEEFF.
        EXPECT_EQ(book->GetPageColour(), 0xDDEEFFu);
        EXPECT_TRUE(Drawn(book));
        // A book whose file is missing never reaches the window.
        Feed(mode, PacketBuilder(0x294).U32(kBook + 1).U32(1).Build());
        EXPECT_EQ(book->GetBookName(), "Tale of Ash");
    });
}

} // namespace
