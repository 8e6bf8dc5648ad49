// The NPC dialog: texts accumulating until "next", the next and close buttons and their
// answers, the 300 ms click guard shared with the menu, the button row, the mail-composer
// guard, the layout record, the replay record and playback, and the snapshot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "locale/ui_path.h"
#include "modes/game/game_mode_fixture.h"
#include "net/tes_connection.h"
#include "npc_windows_fixture.h"
#include "support/packet_builder.h"
#include "support/ui_harness.h"
#include "support/window_picture.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_list_box.h"
#include "ui/controls/ui_text_button.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/windows/general/ui_choose_wnd.h"

namespace {

// The id sent along with the texts and expected back as the first value of the dialog's answers.
constexpr std::intptr_t kNpc = 5001;

class SayDialogTest : public windowtest::NpcWindowTest {
protected:
    // The messages and bitmaps are put in place before the dialog is made. The four widths all
    // differ, so a position in the button row tells which button stands there.
    void SetUp() override {
        NpcWindowTest::SetUp();
        LoadMessages({{2730, "finish the mail first"}});
        for (const auto& [name, width] : std::vector<std::pair<std::string, int>>{
                 {"btn_next", 40}, {"btn_close", 44}, {"btn_agree", 60}, {"btn_disagree", 70}}) {
            // Each button has three pictures of the same size, the plain one and the _a and _b
            // variants.
            for (const char* suffix : {".bmp", "_a.bmp", "_b.bmp"}) {
                WriteBitmap(std::string(kUIFolder) + name + suffix, width, 20,
                            std::vector<DWORD>(static_cast<std::size_t>(width) * 20, 0xFF3060A0u));
            }
        }
        m_dialog = dynamic_cast<UISayDialogWnd*>(g_windowMgr.MakeWindow(WID_SAYDIALOGWND));
        ASSERT_NE(m_dialog, nullptr) << "the factory makes the dialog";
    }

    // Ends each row with a bar, so that two rows "a" and "b" give "a|b|" and cannot be mistaken
    // for one row "ab". An empty viewer gives an empty string.
    std::string Shown() const {
        std::string all;
        for (const std::string& line : m_dialog->GetViewer()->GetRows()) {
            all += line + "|";
        }
        return all;
    }
    // Sends the button's command without touching the button, so it also reaches the dialog when
    // no button is there.
    void Click() { Send(m_dialog, UIM_COMMAND, CMD_PAGE_NEXT); }

    // The window manager makes and deletes this window. A test that deletes it must fetch or make
    // a new one before using the pointer again.
    UISayDialogWnd* m_dialog = nullptr;
};

TEST_F(SayDialogTest, TextsAccumulateUntilNextAndTheFirstTextAfterItReplacesThem) {
    // InGame runs the steps and returns the messages that were sent meanwhile, so they can be
    // checked after the lambda has ended.
    std::vector<Sent> sent = InGame([&] {
        SendText(m_dialog, UISayDialogWnd::UIM_SAY_ADDTEXT, "Hello there.", kNpc);
        SendText(m_dialog, UISayDialogWnd::UIM_SAY_ADDTEXT, "Fine day.", kNpc);
        Send(m_dialog, UISayDialogWnd::UIM_SAY_SHOWNEXT);
        EXPECT_EQ(Shown(), "Hello there.|Fine day.|");
        ASSERT_EQ(m_dialog->GetButtons().size(), 1u);
        EXPECT_EQ(m_dialog->GetButtons()[0]->GetBitmapName(0), std::string(kUIFolder) + "btn_next.bmp");
        EXPECT_EQ(m_dialog->GetDefaultCommand(), CMD_PAGE_NEXT);
        Click();
        EXPECT_TRUE(m_dialog->GetButtons().empty()) << "the click takes the button away";
        EXPECT_EQ(m_dialog->GetDefaultCommand(), 559);
        EXPECT_EQ(Shown(), "Hello there.|Fine day.|") << "the page stays until the next text";
        // The click left the old page standing and only marked it as finished. This text finds the
        // mark, clears both rows and then adds itself, so it ends up alone.
        SendText(m_dialog, UISayDialogWnd::UIM_SAY_ADDTEXT, "Second page.", kNpc);
    });
    EXPECT_EQ(Shown(), "Second page.|");
    // The two texts and the show-next message send nothing; the click alone gives the one answer,
    // with the NPC's id and the command as its values.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, MM_NPC_NEXT);
    EXPECT_EQ(sent[0].a, kNpc);
    EXPECT_EQ(sent[0].b, CMD_PAGE_NEXT);
}

// An NPC's text from the server, with a message reference and a web link: while the chat
// window exists the dialog shows it as the chat would, and the link stands over its words.
TEST_F(SayDialogTest, AServerTextIsShownAsTheChatShowsItWithItsLinkInPlace) {
    LoadMessages({{120, "the old well"}, {2730, "finish the mail first"}});
    const std::string text = "Go to <MSG>120</MSG> and <URL>ask<INFO>http://x</INFO></URL>";
    // The same text runs without and with the chat window. The message reference is replaced only
    // when the chat exists, while the link's tags disappear in both rounds.
    for (const bool chat : {false, true}) {
        gamemodetest::RunInGameMode([&](CGameMode& mode) {
            // The dialog made by SetUp is removed first, so the one found after the dispatch must
            // have been made by handling the packet.
            g_windowMgr.DeleteWindow(WID_SAYDIALOGWND);
            g_windowMgr.ProcessInput();
            if (chat) {
                ASSERT_NE(g_windowMgr.MakeWindow(WID_NEWCHATWND), nullptr);
            } else {
                g_windowMgr.DeleteWindow(WID_NEWCHATWND);
            }
            std::vector<BYTE> say = testsupport::PacketBuilder(0xB4, true).U32(kNpc).Text(text).Build();
            // Puts the packet's bytes into the connection as received data, so DispatchPackets
            // handles them as it would a server's.
            GetConnection().Unreceive(static_cast<int>(say.size()), say.data());
            mode.DispatchPackets();
            auto* dialog = dynamic_cast<UISayDialogWnd*>(g_windowMgr.GetWindow(WID_SAYDIALOGWND));
            ASSERT_NE(dialog, nullptr);
            const std::string shown = chat ? "Go to the old well and ask" : "Go to <MSG>120</MSG> and ask";
            EXPECT_EQ(dialog->GetViewer()->GetRows(), std::vector<std::string>{shown})
                << (chat ? "with" : "without") << " the chat window";
            ASSERT_EQ(dialog->GetViewer()->GetLinkButtons().size(), 1u);
            // "ask" is the last three characters, so the width of everything before it is where
            // the link starts, plus 2 pixels. The unresolved reference makes that text different
            // in the round without chat, so the link has to follow the text as displayed.
            const int before = UIWindow::GetTextWidth(shown.substr(0, shown.size() - 3).c_str(), 0, 0, 12);
            EXPECT_EQ(dialog->GetViewer()->GetLinkButtons()[0]->GetX(), before + 2) << "over \"ask\"";
        });
    }
}

TEST_F(SayDialogTest, ANullTextSetsOnlyTheNpcId) {
    SendText(m_dialog, UISayDialogWnd::UIM_SAY_ADDTEXT, "Kept.", kNpc);
    // The null text still carries an id, so 5001 gives way to 77 while the row stays.
    SendText(m_dialog, UISayDialogWnd::UIM_SAY_ADDTEXT, nullptr, 77);
    EXPECT_EQ(m_dialog->GetNpcId(), 77u);
    EXPECT_EQ(Shown(), "Kept.|");
}

TEST_F(SayDialogTest, ClicksWithin300MsOfAnAcceptedOneAreIgnoredByTheDialogAndTheMenu) {
    auto* menu = dynamic_cast<UIChooseWnd*>(g_windowMgr.MakeWindow(WID_CHOOSEWND));
    ASSERT_NE(menu, nullptr);
    SendText(menu, UIChooseWnd::UIM_CHOOSE_ADD, "Yes");
    Send(menu, UIChooseWnd::UIM_CHOOSE_SETNPC, kNpc);
    // Selects the first row, so that OK has an option to answer with.
    menu->GetList()->OnLBtnDown(2, 2);
    std::vector<Sent> sent = InGame([&] {
        SendText(m_dialog, UISayDialogWnd::UIM_SAY_ADDTEXT, "One.", kNpc);
        Send(m_dialog, UISayDialogWnd::UIM_SAY_SHOWNEXT);
        Click();
        // Counted from the accepted click at 0, the next tries come at 150, 299 and 300 ms, and
        // only the last gets through. It does so although the ignored click at 150 is just 150 ms
        // old, so an ignored click must not restart the guard.
        Advance(150);
        // The accepted click removed the button, so it has to be put back before a second click
        // can be seen to leave it.
        Send(m_dialog, UISayDialogWnd::UIM_SAY_SHOWNEXT);
        Click();
        EXPECT_EQ(m_dialog->GetButtons().size(), 1u) << "the ignored click leaves the button";
        Advance(149);
        Send(menu, UIM_COMMAND, CMD_OK);
        // The menu has had no click of its own yet, so what holds it back is the dialog's click
        // 299 ms earlier.
        EXPECT_EQ(g_windowMgr.GetWindow(WID_CHOOSEWND), menu) << "the menu's OK came too soon";
        Advance(1);
        Send(menu, UIM_COMMAND, CMD_OK);
    });
    EXPECT_EQ(Messages(sent), (std::vector<int>{MM_NPC_NEXT, MM_NPC_CHOOSE}));
    // Options are numbered from 1, not by their row index from 0.
    EXPECT_EQ(sent[1].a, 1) << "the first option";
}

TEST_F(SayDialogTest, EnterAnswersTheShownButtonAndEscNothing) {
    struct Case {
        int show;
        int key;
        std::vector<int> messages;
        std::intptr_t command;
    };
    // UIM_DEFAULT is what Enter sends and UIM_CANCEL what Esc sends. The last case has no button
    // at all, so even Enter stays without an answer.
    const Case cases[] = {
        {UISayDialogWnd::UIM_SAY_SHOWCLOSE, UIM_DEFAULT, {MM_NPC_CLOSE}, CMD_CLOSE},
        {UISayDialogWnd::UIM_SAY_SHOWCLOSE, UIM_CANCEL, {}, 0},
        {UISayDialogWnd::UIM_SAY_SHOWNEXT, UIM_DEFAULT, {MM_NPC_NEXT}, CMD_PAGE_NEXT},
        {UISayDialogWnd::UIM_SAY_SHOWNEXT, UIM_CANCEL, {}, 0},
        {UISayDialogWnd::UIM_SAY_REMOVEBUTTON, UIM_DEFAULT, {}, 0},
    };
    for (const Case& c : cases) {
        g_windowMgr.DeleteWindow(WID_SAYDIALOGWND);
        g_windowMgr.ProcessInput();
        // The click time is kept outside the dialog and outlives it, so without the reset an
        // answer in one case could silence the next.
        ResetNpcClickTime();
        m_dialog = dynamic_cast<UISayDialogWnd*>(g_windowMgr.MakeWindow(WID_SAYDIALOGWND));
        ASSERT_NE(m_dialog, nullptr);
        SendText(m_dialog, UISayDialogWnd::UIM_SAY_ADDTEXT, "Bye.", kNpc);
        Send(m_dialog, c.show);
        const std::vector<Sent> sent = InGame([&] { Send(m_dialog, c.key); });
        EXPECT_EQ(Messages(sent), c.messages) << c.show << " " << c.key;
        // Cases that expect no message have nothing to compare, so their command value of 0 is
        // never read.
        if (!sent.empty()) {
            EXPECT_EQ(sent[0].a, kNpc);
            EXPECT_EQ(sent[0].b, c.command);
        }
    }
    // The close button itself carries 207 and stays until the game mode closes the window.
    Send(m_dialog, UISayDialogWnd::UIM_SAY_SHOWCLOSE);
    ASSERT_EQ(m_dialog->GetButtons().size(), 1u);
    EXPECT_EQ(m_dialog->GetButtons()[0]->GetId(), CMD_PAGE_NEXT);
    // The clock is not advanced between the two, so a guard on this path would swallow the second.
    const std::vector<Sent> sent = InGame([&] {
        Send(m_dialog, UIM_DEFAULT);
        Send(m_dialog, UIM_DEFAULT);
    });
    EXPECT_EQ(Messages(sent), (std::vector<int>{MM_NPC_CLOSE, MM_NPC_CLOSE})) << "Enter on close has no 300 ms guard";
}

TEST_F(SayDialogTest, TheAgreementButtonsLineUpFromTheRightFourPixelsApart) {
    m_dialog->Resize(400, 300);
    // The viewer follows the resize with 20 pixels less in width and 40 less in height than the
    // window.
    EXPECT_EQ(m_dialog->GetViewer()->GetWidth(), 380);
    EXPECT_EQ(m_dialog->GetViewer()->GetHeight(), 260);
    SendText(m_dialog, UISayDialogWnd::UIM_SAY_ADDBUTTON, nullptr, 0);
    Send(m_dialog, UISayDialogWnd::UIM_SAY_ADDBUTTON, CMD_CLOSE, reinterpret_cast<std::intptr_t>("btn_disagree"));
    Send(m_dialog, UISayDialogWnd::UIM_SAY_ADDBUTTON, CMD_PAGE_NEXT, reinterpret_cast<std::intptr_t>("btn_agree"));
    // Sets the message that the dialog's button commands will send, which the last step of this
    // test reads back.
    Send(m_dialog, UISayDialogWnd::UIM_SAY_SETBUTTONMSG, 10018);
    // A reference to the dialog's own list, so the drops below show in it without asking again.
    const auto& buttons = m_dialog->GetButtons();
    ASSERT_EQ(buttons.size(), 2u) << "a button without a name is not made";
    // The button added first stands furthest right: 400 - 4 - 70 = 326. The second starts 4 pixels
    // and its own width further left, at 400 - 4 - 74 - 60 = 262.
    EXPECT_EQ(buttons[0]->GetX(), 400 - 4 - 70);
    EXPECT_EQ(buttons[1]->GetX(), 400 - 4 - (70 + 4) - 60);
    EXPECT_EQ(buttons[0]->GetY(), 300 - 24);
    EXPECT_EQ(buttons[1]->GetY(), 300 - 24);

    Send(m_dialog, UISayDialogWnd::UIM_SAY_DROPBUTTON, 999);
    EXPECT_EQ(buttons.size(), 2u) << "no button carries 999";
    // Remembers the button itself, because its index changes from 1 to 0 once the first one is
    // dropped.
    UIBitmapButton* agree = buttons[1];
    Send(m_dialog, UISayDialogWnd::UIM_SAY_DROPBUTTON, CMD_CLOSE);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0], agree);
    EXPECT_EQ(agree->GetX(), 400 - 4 - (70 + 4) - 60) << "the others keep their places";

    // The button with this command is already gone, yet the dialog still answers the command, with
    // the message set above.
    const std::vector<Sent> sent = InGame([&] { Send(m_dialog, UIM_COMMAND, CMD_CLOSE); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, 10018);
    EXPECT_EQ(sent[0].b, CMD_CLOSE);
}

TEST_F(SayDialogTest, TheNpcWindowsTakeNoMessageWhileTheMailComposerIsOpen) {
    // The refusals are written to the chat, so it has to be open before the first one happens.
    OpenChat();
    auto* menu = dynamic_cast<UIChooseWnd*>(g_windowMgr.MakeWindow(WID_CHOOSEWND));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(g_windowMgr.MakeWindow(WID_TSDEXCOMPOSEWND), nullptr);
    SendText(m_dialog, UISayDialogWnd::UIM_SAY_ADDTEXT, "Lost.", kNpc);
    SendText(menu, UIChooseWnd::UIM_CHOOSE_ADD, "Lost too");
    EXPECT_TRUE(m_dialog->GetViewer()->GetRows().empty());
    // The id that came with the refused text is not taken over either, so it is still 0.
    EXPECT_EQ(m_dialog->GetNpcId(), 0u);
    EXPECT_TRUE(menu->GetList()->GetRows().empty());
    const auto lines = ChatLines();
    // One line for the dialog and one for the menu: each refused message is reported once.
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) {
        EXPECT_EQ(line.text, "finish the mail first");
        EXPECT_EQ(line.colour, 0x64FFFF);
    }
    g_windowMgr.DeleteWindow(WID_TSDEXCOMPOSEWND);
    g_windowMgr.ProcessInput();
    SendText(m_dialog, UISayDialogWnd::UIM_SAY_ADDTEXT, "Heard.", kNpc);
    EXPECT_EQ(Shown(), "Heard.|");
}

TEST_F(SayDialogTest, AStoredRecordOfAnotherSizeOrOffTheScreenIsReset) {
    struct Case {
        UIWindowRect stored;
        int x, y;
    };
    auto rect = [](int x, int y, int w, int h) {
        UIWindowRect r;
        r.x = x;
        r.y = y;
        r.w = w;
        r.h = h;
        return r;
    };
    // The first two records have the dialog's size of 280 by 180 and fit, so their place is used.
    // A width of 300 or a height of 181 resets to 200,100, and so does a place outside: x of -1,
    // 361 + 280 = 641, or 301 + 180 = 481.
    const Case cases[] = {
        {rect(100, 120, 280, 180), 100, 120}, {rect(300, 250, 280, 180), 300, 250},
        {rect(100, 120, 300, 180), 200, 100}, {rect(100, 120, 280, 181), 200, 100},
        {rect(361, 120, 280, 180), 200, 100}, {rect(-1, 120, 280, 180), 200, 100},
        {rect(100, 301, 280, 180), 200, 100},
    };
    // The manager's own entry: the dialog writes its place back when it goes.
    UIWindowRect& stored = g_windowMgr.GetRectInfo()[RECT_SAYDIALOG];
    for (const Case& c : cases) {
        stored = c.stored;
        // Binding hands over the record's address. The dialog reads its place from it at once and
        // later writes back into the same record.
        Send(m_dialog, UIM_BINDRECTINFO, reinterpret_cast<std::intptr_t>(&stored));
        EXPECT_EQ(m_dialog->GetX(), c.x) << c.stored.x << "," << c.stored.y << " " << c.stored.w;
        EXPECT_EQ(m_dialog->GetY(), c.y) << c.stored.x << "," << c.stored.y << " " << c.stored.w;
        // The size is corrected in the record too, so a stored 300 or 181 does not survive the
        // binding.
        EXPECT_EQ(stored.w, 280);
        EXPECT_EQ(stored.h, 180);
        m_dialog->Move(150, 160);
        // Writes the moved place into the bound record, which is then compared with where the
        // dialog really is.
        m_dialog->StoreInfo();
        EXPECT_EQ(stored.x, m_dialog->GetX()) << "the window keeps its place in the record";
        EXPECT_EQ(stored.y, m_dialog->GetY());
    }
    // A null record ends the binding once the cases are done.
    Send(m_dialog, UIM_BINDRECTINFO, 0);
}

TEST_F(SayDialogTest, TheSnapshotBringsBackALongTextAndTheClearFlag) {
    const std::string longText = "One line far longer than any restore buffer: " + std::string(400, 'x') + " end";
    SendText(m_dialog, UISayDialogWnd::UIM_SAY_ADDTEXT, longText.c_str(), kNpc, 1000);
    SendText(m_dialog, UISayDialogWnd::UIM_SAY_ADDTEXT, "Short.", kNpc);
    Send(m_dialog, UISayDialogWnd::UIM_SAY_SHOWNEXT);
    // The click comes before the snapshot, so the snapshot is taken with the page marked for
    // clearing. The "Next page." check relies on that.
    InGame([&] { Click(); });
    ASSERT_GT(m_dialog->GetViewer()->GetRows().front().size(), 259u) << "the fixture holds a line past 259 bytes";
    const std::vector<std::string> rows = m_dialog->GetViewer()->GetRows();
    // Rows and snapshot are copied out while the dialog still exists, since it is deleted next.
    const std::vector<BYTE> snapshot = m_dialog->MakeSnapshot();

    g_windowMgr.DeleteWindow(WID_SAYDIALOGWND);
    g_windowMgr.ProcessInput();
    auto* restored = dynamic_cast<UISayDialogWnd*>(g_windowMgr.MakeWindow(WID_SAYDIALOGWND));
    ASSERT_NE(restored, nullptr);
    restored->SendMsg(nullptr, UIM_RESTORESTATE, reinterpret_cast<std::intptr_t>(snapshot.data()),
                      static_cast<std::intptr_t>(snapshot.size()), 0, 0);
    // The rows are joined before comparing, so only the text and its order count and not where the
    // rows break.
    std::string before, after;
    for (const std::string& row : rows) {
        before += row;
    }
    for (const std::string& row : restored->GetViewer()->GetRows()) {
        after += row;
    }
    EXPECT_EQ(after, before) << "the text comes back whole";
    // The marker stands behind the 400 filler characters, so finding it shows that the tail was
    // not cut off.
    EXPECT_NE(after.find(" end"), std::string::npos);
    // The restored window still clears the page before the next text.
    SendText(restored, UISayDialogWnd::UIM_SAY_ADDTEXT, "Next page.", kNpc);
    EXPECT_EQ(restored->GetViewer()->GetRows(), std::vector<std::string>{"Next page."});

    // A list of another window, and one cut short, change nothing.
    auto* other = dynamic_cast<UISayDialogWnd*>(g_windowMgr.MakeWindow(WID_SAYDIALOGWND));
    const std::vector<BYTE> foreign = {0x8C, 0x55, 0, 0, 0, 0};
    other->SendMsg(nullptr, UIM_RESTORESTATE, reinterpret_cast<std::intptr_t>(foreign.data()), 6, 0, 0);
    // The buffer is the complete snapshot but the length says 20, so the restore must go by the
    // length it is given and must not apply part of a list.
    other->SendMsg(nullptr, UIM_RESTORESTATE, reinterpret_cast<std::intptr_t>(snapshot.data()), 20, 0, 0);
    EXPECT_EQ(other->GetViewer()->GetRows(), restored->GetViewer()->GetRows()) << "the same window, unchanged";
}

TEST_F(SayDialogTest, RecordingKeepsTheButtonMessageAndPlaybackTakesItFromTheRecord) {
    Send(m_dialog, UISayDialogWnd::UIM_SAY_SHOWCLOSE);
    {
        // The inner scope ends this recorder before the player below is made, so the two are never
        // active together.
        testsupport::ReplayRecorder recorder(kReplayStateRecording);
        InGame([&] { Send(m_dialog, UIM_COMMAND, CMD_CLOSE, 0, 0, 0); });
        ASSERT_EQ(recorder.Records().size(), 1u);
        const std::string& record = recorder.Records()[0].bytes;
        // The reads below reach back 20 bytes from the end, so a shorter record would make the
        // offset wrap around.
        ASSERT_GE(record.size(), 20u);
        // Reads two bytes, low byte first, at a distance from the record's end: 0x34 0x12 gives
        // 0x1234. The casts to BYTE keep bytes from 0x80 up from turning negative. The last 20
        // bytes hold five values of four bytes: the window id at 20, the command at 16, and the
        // fourth value at 4.
        const auto tail = [&](std::size_t back) {
            const std::size_t at = record.size() - back;
            return static_cast<int>(static_cast<BYTE>(record[at]) | static_cast<BYTE>(record[at + 1]) << 8);
        };
        EXPECT_EQ(tail(20), WID_SAYDIALOGWND);
        EXPECT_EQ(tail(16), CMD_CLOSE);
        EXPECT_EQ(tail(4), MM_NPC_CLOSE) << "the fourth value is the button message";
    }
    testsupport::ReplayRecorder player(7);
    // The dialog still holds the close message from UIM_SAY_SHOWCLOSE. In this state the fourth
    // value, 4242, replaces it, is sent in its place and stays set afterwards.
    const std::vector<Sent> sent = InGame([&] { Send(m_dialog, UIM_COMMAND, CMD_CLOSE, 0, 0, 4242); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, 4242);
    EXPECT_EQ(m_dialog->GetButtonMessage(), 4242);
}

TEST_F(SayDialogTest, TheDialogWithItsNextButtonDrawsAsItsPicture) {
    // A system box of its own: a dark frame around a light face.
    for (const char* piece : {"lu", "mu", "ru", "lm", "rm", "ld", "md", "rd"}) {
        // All eight border pieces get the same size and colour, so the frame in the picture
        // depends only on bitmaps written here.
        WriteBitmap(std::string(kUIFolder) + "sysbox_" + piece + ".bmp", 14, 14,
                    std::vector<DWORD>(14 * 14, 0xFF283848u));
    }
    SendText(m_dialog, UISayDialogWnd::UIM_SAY_ADDTEXT, "Welcome to Velmora, traveller. The square is quiet today.",
             kNpc);
    Send(m_dialog, UISayDialogWnd::UIM_SAY_SHOWNEXT);
    m_dialog->InvalidateAll();
    m_dialog->UpdateSurface(1);
    // The button is 40 by 20, so its left edge is at 280 - 4 - 40 = 236 and its top at 180 - 24 =
    // 156. The pixel at 256,166 is therefore its middle, and it must have the colour that SetUp
    // wrote.
    EXPECT_EQ(PixelAt(*m_dialog, 280 - 4 - 20, 180 - 24 + 10), 0xFF3060A0u) << "the next button at the bottom right";
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*m_dialog),
                                           TESSARAN_FIXTURE_DIR "/ui/npc_dialog_next.png", {3, 60, false}));
}

} // namespace
