// The accept boxes: made by their ids, filled by their messages, answering OK and Cancel
// with their requests, the trade box's code line, the shop question, the two adoption
// boxes, the bound-item packet and the snapshots.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "locale/client_info.h"
#include "locale/ui_path.h"
#include "net/network.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/game_connection.h"
#include "support/golden_image.h"
#include "support/scripted_server.h"
#include "support/window_picture.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/windows/general/request_windows_fixture.h"
#include "ui/windows/general/ui_accept_boxes.h"
#include "ui/windows/general/wnd_state_chunk.h"

namespace {

// Message arguments are integers, so a string travels as its address. The characters must outlive
// the SendMsg call that carries them; literals do, and a std::string must still be in scope.
std::intptr_t Arg(const char* text) { return reinterpret_cast<std::intptr_t>(text); }

// Shared by all tests here. Box() makes or finds a box by its window id, and Rows() reads back the
// text it shows.
class AcceptBoxTest : public windowtest::RequestWindowTest {
protected:
    // The base fixture is set up before the texts are loaded. Most box texts are put after the
    // name in brackets, as in "(Bob)asks to trade", while 818 has a %s and takes the name inside
    // the sentence.
    void SetUp() override {
        RequestWindowTest::SetUp();
        LoadMessages({{92, "buy or sell?"},
                      {93, "asks to trade"},
                      {94, "asks you in"},
                      {377, "asks you to join"},
                      {737, "proposes"},
                      {794, "would adopt you"},
                      {818, "%s asks to be friends"},
                      {1028, "go there?"},
                      {1263, "go there now?"},
                      {1327, "it binds"},
                      {1584, "merge them?"},
                      {2965, "really?"}});
    }

    // The cast gives null when the id makes no window or one of another type. An id whose box is
    // still open can give that same box back, so tests that need a fresh one delete the old one
    // first.
    static UIExchangeAcceptWnd* Box(int id) { return dynamic_cast<UIExchangeAcceptWnd*>(g_windowMgr.MakeWindow(id)); }
    // Takes the shop question's type, which the accept boxes also convert to, so one helper reads
    // both kinds.
    static std::vector<std::string> Rows(const UIChooseSellBuyWnd* box) { return box->GetTextView()->GetRows(); }
};

// One expected request, compared field by field and in order with what InGame captured.
struct Reply {
    int message;
    std::intptr_t a, b, c;
};

TEST_F(AcceptBoxTest, EveryBoxShowsItsTextAndAnswersOkAndCancel) {
    // One box with its fill message and arguments, the text it must then show, and the requests
    // expected for OK and for Cancel. An empty list means that the answer sends no game request.
    struct Case {
        int id;
        int fill;
        std::intptr_t a, b, c;
        std::string text;
        std::vector<Reply> ok, cancel;
        bool recorded;
    };
    using namespace gamemsg;
    // Box 105 has no OK request because it hands on to the second adoption box, 110, which sends
    // the 1. Box 119 appears twice because its text depends on the first argument: 10 gives "go
    // there now?" and 3 gives "go there?". Box 138 sends nothing by this route for either answer.
    const Case cases[] = {
        {32,
         50,
         Arg("Bob"),
         0,
         0,
         "(Bob)asks to trade",
         {{MM_EXCHANGE_REPLY, 3, 0, 0}},
         {{MM_EXCHANGE_REPLY, 4, 0, 0}},
         true},
        {35,
         56,
         7,
         Arg("Wolves"),
         0,
         "(Wolves)asks you in",
         {{MM_PARTY_INVITE_REPLY, 7, 1, 0}},
         {{MM_PARTY_INVITE_REPLY, 7, 0, 0}},
         true},
        {70,
         73,
         9,
         Arg("Hawks"),
         0,
         "(Hawks)asks you to join",
         {{MM_GUILD_JOIN_REPLY, 9, 1, 0}},
         {{MM_GUILD_JOIN_REPLY, 9, 0, 0}},
         true},
        {104,
         90,
         11,
         Arg("Ann"),
         0,
         "(Ann)proposes",
         {{MM_COUPLE_REPLY, 11, 1, 0}},
         {{MM_COUPLE_REPLY, 11, 0, 0}},
         false},
        {105, 91, 12, Arg("Ma"), 0, "(Ma)would adopt you", {}, {{MM_ADOPT_REPLY, 12, 0, 0}}, true},
        {110, 91, 12, 0, 0, "really?", {{MM_ADOPT_REPLY, 12, 1, 0}}, {{MM_ADOPT_REPLY, 12, 0, 0}}, true},
        {109,
         95,
         21,
         22,
         Arg("Pal"),
         "Pal asks to be friends",
         {{MM_FRIEND_REPLY, 21, 22, 1}},
         {{MM_FRIEND_REPLY, 21, 22, 0}},
         true},
        {119, 91, 10, 0, 0, "go there now?", {{MM_STAR_PLACE_REPLY, 10, 0, 0}}, {}, true},
        {119, 91, 3, 0, 0, "go there?", {{MM_STAR_PLACE_REPLY, 3, 0, 0}}, {}, true},
        {163, 91, 5, 0, 0, "merge them?", {{MM_SPECIAL_SELL, 0, 0, 0}}, {}, false},
        {138, 91, 4, 2, 0, "it binds", {}, {}, false},
    };
    for (const Case& c : cases) {
        // Either answer closes the box, so each case runs twice, each time with a newly made box.
        for (const bool ok : {true, false}) {
            UIExchangeAcceptWnd* box = Box(c.id);
            ASSERT_NE(box, nullptr) << c.id;
            EXPECT_EQ(Rows(box), std::vector<std::string>{"deal"}) << "the text until the fill message";
            box->SendMsg(nullptr, c.fill, c.a, c.b, c.c, 0);
            EXPECT_EQ(Rows(box), std::vector<std::string>{c.text}) << c.id;
            // Created after the fill, so that only the answer falls within its life. A record does
            // not depend on a request going out: OK on 105 and Cancel on 119 send nothing, yet one
            // record is expected.
            testsupport::ReplayRecorder recorder;
            const std::vector<Sent> sent = InGame([&] { Command(box, ok ? CMD_OK : CMD_CANCEL); });
            const std::vector<Reply>& want = ok ? c.ok : c.cancel;
            // Must stop the test on a mismatch, because the loop below indexes sent by the length
            // of want.
            ASSERT_EQ(sent.size(), want.size()) << c.id << (ok ? " OK" : " Cancel");
            for (std::size_t i = 0; i < want.size(); ++i) {
                EXPECT_EQ(sent[i].message, want[i].message) << c.id;
                EXPECT_EQ(sent[i].a, want[i].a) << c.id;
                EXPECT_EQ(sent[i].b, want[i].b) << c.id;
                EXPECT_EQ(sent[i].c, want[i].c) << c.id;
            }
            EXPECT_EQ(recorder.Records().size(), c.recorded ? 1u : 0u) << c.id;
            EXPECT_EQ(g_windowMgr.GetWindow(c.id), nullptr) << c.id << " closes";
            // OK on the first adoption box opens this second one. Left open, it could be handed
            // back to a later pass already filled, and the check for "deal" would fail.
            g_windowMgr.DeleteWindow(WID_BABYACCEPTWND2);
            g_windowMgr.DeletePendingWindows();
        }
    }
}

// The value given to the first box, 44, must pass through to the second, whose answer finally
// sends it.
TEST_F(AcceptBoxTest, AdoptionTakesTwoSteps) {
    UIExchangeAcceptWnd* first = Box(WID_BABYACCEPTWND);
    first->SendMsg(nullptr, 91, 44, Arg("Ma"), 0, 0);
    const std::vector<Sent> accepted = InGame([&] { Command(first, CMD_OK); });
    EXPECT_TRUE(accepted.empty()) << "the first box only hands on";
    auto* second = dynamic_cast<UIExchangeAcceptWnd*>(g_windowMgr.GetWindow(WID_BABYACCEPTWND2));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetValue(), 44);
    EXPECT_EQ(Rows(second), std::vector<std::string>{"really?"});
    // The default message goes straight to the second box in place of a click on OK.
    const std::vector<Sent> answered = InGame([&] { second->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0); });
    ASSERT_EQ(Messages(answered), std::vector<int>{gamemsg::MM_ADOPT_REPLY}) << "Enter answers OK";
    EXPECT_EQ(answered[0].a, 44);
    EXPECT_EQ(answered[0].b, 1);
}

// The second fill replaces both the text and the stored value, so the box then stands for request
// 2 and no longer for request 1.
TEST_F(AcceptBoxTest, ARepeatedRequestReusesTheOpenBox) {
    UIExchangeAcceptWnd* box = Box(WID_JOINPARTYACCEPTWND);
    box->SendMsg(nullptr, 56, 1, Arg("First"), 0, 0);
    EXPECT_EQ(Box(WID_JOINPARTYACCEPTWND), box);
    box->SendMsg(nullptr, 56, 2, Arg("Second"), 0, 0);
    EXPECT_EQ(Rows(box), std::vector<std::string>{"(Second)asks you in"});
    EXPECT_EQ(box->GetValue(), 2);
    EXPECT_TRUE(InGame([&] { Command(box, 999); }).empty()) << "other commands are ignored";
    EXPECT_EQ(g_windowMgr.GetWindow(WID_JOINPARTYACCEPTWND), box);
}

TEST_F(AcceptBoxTest, TheCodeLineWritesTheCharacterIdAsLetters) {
    // An empty line means that CodeLine gives no text at all, as for id 0, level 0 or level 150.
    struct Case {
        std::uint32_t id;
        int level;
        int service;
        std::string line;
    };
    // Each decimal digit becomes one letter, with 0 to 9 giving K A T R E S N V O L, so 1234 reads
    // ATRE and 105 reads AKS. Service 12 writes "Nv." for the level, and service 6 leaves out the
    // code but keeps the spaces and level. For 1234567890 the last eight digits, 34567890, give
    // RESNVOLK. The id 4000000001 is above the signed 32-bit range, so it must be handled as
    // unsigned.
    const Case cases[] = {
        {1234, 99, 0, "PN : ATRE     Lv.99"},
        {1234, 150, 0, ""},
        {1234, 0, 0, ""},
        {0, 50, 0, ""},
        {105, 1, 12, "PN : AKS     Nv.1"},
        {105, 1, 6, "     Lv.1"},
        {999999999, 10, 0, "PN : LLLLLLLLL     Lv.10"},
        // From 1,000,000,000 up: the last eight digits, zeros included.
        {1000000000, 10, 0, "PN : KKKKKKKK     Lv.10"},
        {1234567890, 10, 0, "PN : RESNVOLK     Lv.10"},
        {4000000001u, 10, 0, "PN : KKKKKKKA     Lv.10"},
    };
    for (const Case& c : cases) {
        // CodeLine takes the service from this global and not from an argument, so it must be set
        // before each call.
        g_clientInfo.ServiceType = c.service;
        EXPECT_EQ(UIExchangeAcceptWnd::CodeLine(c.id, c.level), c.line) << c.id << " " << c.level;
    }
    // One letter for each decimal digit; a shorter table would leave some digit without a letter.
    EXPECT_EQ(std::string(kCharacterCodeLetters).size(), 10u);

    // Set again so that the box checks below do not depend on which row stands last in the table.
    g_clientInfo.ServiceType = 0;
    UIExchangeAcceptWnd* box = Box(WID_EXCHANGEACCEPTWND);
    // The trade fill carries the name, the character id and the level. The same box is filled
    // three times, and each fill must replace the rows, not add to them.
    box->SendMsg(nullptr, 50, Arg("Bob"), 1234, 99, 0);
    EXPECT_EQ(Rows(box), (std::vector<std::string>{"(Bob)asks to trade", "PN : ATRE     Lv.99"}));
    box->SendMsg(nullptr, 50, Arg("Bob"), 1234, 150, 0);
    EXPECT_EQ(Rows(box), std::vector<std::string>{"(Bob)asks to trade"}) << "no code line from level 150";
    box->SendMsg(nullptr, 50, Arg("Bob"), 0, 0, 0);
    EXPECT_EQ(Rows(box), std::vector<std::string>{"(Bob)asks to trade"}) << "id 0: only the name line";
}

// The whole text is 55 bytes: a bracket, 40 letters and the 14 bytes of ")asks to trade". The
// first row takes 38, the bracket and 37 letters, which leaves 17 for the rest.
TEST_F(AcceptBoxTest, TheTradeTextWrapsAsPlainTextAt38Bytes) {
    UIExchangeAcceptWnd* box = Box(WID_EXCHANGEACCEPTWND);
    // A named local, because the box is given only the address of its characters.
    const std::string name(40, 'n');
    box->SendMsg(nullptr, 50, Arg(name.c_str()), 0, 0, 0);
    EXPECT_TRUE(box->GetTextView()->IsPlainText()) << "wrap value 138 is the plain-text mode";
    const std::vector<std::string> rows = Rows(box);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].size(), 38u);
    // Joining the rows must give the text back exactly, which shows that wrapping neither drops
    // nor adds a byte at a break.
    std::string joined;
    for (const std::string& row : rows) {
        joined += row;
    }
    EXPECT_EQ(joined, "(" + name + ")asks to trade");
}

TEST_F(AcceptBoxTest, TheTradeBoxKeepsItsPlaceInItsRecord) {
    // A reference to the live record, not a copy, so the later checks see what the box writes. The
    // values must be set before the box is made, as it takes its place from them.
    UIWindowRect& record = g_windowMgr.GetRectInfo()[RECT_EXCHANGEACCEPT];
    record.x = 30;
    record.y = 40;
    record.w = 280;
    record.h = 120;
    UIExchangeAcceptWnd* box = Box(WID_EXCHANGEACCEPTWND);
    EXPECT_EQ(box->GetBoundRect(), &record);
    EXPECT_EQ(box->GetX(), 30);
    EXPECT_EQ(box->GetY(), 40);
    // The box uses the record itself as its bounds, so the move must still be there once the box
    // is gone.
    box->Move(50, 60);
    g_windowMgr.DeleteWindow(WID_EXCHANGEACCEPTWND);
    g_windowMgr.DeletePendingWindows();
    EXPECT_EQ(record.x, 50);
    EXPECT_EQ(record.y, 60);

    // A width of 300 does not match the box's 280, so the saved place is dropped: x becomes the
    // default 200 and the record's width is set back to 280.
    record.w = 300;
    box = Box(WID_EXCHANGEACCEPTWND);
    EXPECT_EQ(box->GetX(), 200) << "a record of another size falls back to the default";
    EXPECT_EQ(record.w, 280);
}

TEST_F(AcceptBoxTest, TheShopQuestionBuysOnEnterAndCancelCloses) {
    auto* shop = dynamic_cast<UIChooseSellBuyWnd*>(g_windowMgr.MakeWindow(WID_CHOOSESELLBUYWND));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(Rows(shop), std::vector<std::string>{"buy or sell?"});
    // Gives the box the NPC id, which must come back as the first argument of the buy and sell
    // requests.
    shop->SendMsg(nullptr, UIChooseSellBuyWnd::UIM_SETNPC, 555, 0, 0, 0);
    struct Case {
        int command;
        int message;
        int show;
        bool exists;
    };
    // Command 0 is a mark for pressing Enter and is not sent as a command. Cancel has to stay last
    // because it closes the window, and the loop uses the same pointer throughout.
    const Case cases[] = {{UIChooseSellBuyWnd::CMD_SELL, MM_NPC_SELL, 0, true},
                          {0, MM_NPC_BUY, 0, true},
                          {CMD_CANCEL, MM_CLOSE_GAME_WINDOWS, 0, false}};
    for (const Case& c : cases) {
        // Buying and selling hide the box without closing it, so it is shown again to make the
        // next hide visible to the check.
        shop->SetShow(1);
        g_gameState.ClearShopLists();
        const std::vector<Sent> sent = InGame([&] {
            if (c.command == 0) {
                shop->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
            } else {
                Command(shop, c.command);
            }
        });
        ASSERT_FALSE(sent.empty());
        // Only the first request is compared; others may follow it.
        EXPECT_EQ(sent[0].message, c.message);
        // After Cancel the window is closed, so shop must not be read in that case.
        if (c.message != MM_CLOSE_GAME_WINDOWS) {
            EXPECT_EQ(sent[0].a, 555);
            EXPECT_EQ(shop->GetShow(), c.show) << "buy and sell only hide the question";
        }
        EXPECT_EQ(g_windowMgr.GetWindow(WID_CHOOSESELLBUYWND) != nullptr, c.exists);
    }
}

TEST_F(AcceptBoxTest, EachBoxRestoresWhatItsSnapshotHolds) {
    // The begin value is the id of the chunk that opens the box's snapshot, and the reader needs
    // it to recognise the data.
    struct Case {
        int id;
        int fill;
        std::intptr_t a, b, c;
        WORD begin;
        std::string text; // after restoring into a fresh box
    };
    // Boxes 104, 163 and 138 open with the trade box's id, 21650, yet a fresh box restored from
    // their snapshots still shows "deal". Box 110 has its own id, 21550, and also stays at "deal".
    const Case cases[] = {
        {32, 50, Arg("Bob"), 0, 0, 21650, "(Bob)asks to trade"},
        {35, 56, 7, Arg("Wolves"), 0, 21750, "(Wolves)asks you in"},
        {70, 73, 9, Arg("Hawks"), 0, 21800, "(Hawks)asks you to join"},
        {109, 95, 1, 2, Arg("Pal"), 21600, "Pal asks to be friends"},
        {105, 91, 3, Arg("Ma"), 0, 21500, "(Ma)would adopt you"},
        {110, 91, 3, 0, 0, 21550, "deal"},
        {119, 91, 10, 0, 0, 21700, "go there now?"},
        {104, 90, 3, Arg("Ann"), 0, 21650, "deal"},
        {163, 91, 3, 0, 0, 21650, "deal"},
        {138, 91, 3, 0, 0, 21650, "deal"},
    };
    for (const Case& c : cases) {
        UIExchangeAcceptWnd* box = Box(c.id);
        box->SendMsg(nullptr, c.fill, c.a, c.b, c.c, 0);
        // The snapshot is held in its own vector, so it stays valid after the box that made it is
        // deleted below.
        const std::vector<BYTE> snapshot = box->MakeSnapshot();
        CWndStateReader reader(snapshot.data(), snapshot.size(), c.begin);
        EXPECT_TRUE(reader.IsValid()) << c.id;
        SWndStateChunkHeader header;
        const BYTE* data = nullptr;
        // The body is empty on purpose: stepping over every chunk is what lets ReachedEnd tell
        // whether the chunks fill the buffer exactly.
        while (reader.Next(header, data)) {
        }
        EXPECT_TRUE(reader.ReachedEnd()) << c.id;

        // The filled box must be gone before Box() is called again; otherwise the old box could be
        // returned and the restore would prove nothing.
        g_windowMgr.DeleteWindow(c.id);
        g_windowMgr.DeletePendingWindows();
        UIExchangeAcceptWnd* fresh = Box(c.id);
        fresh->SendMsg(nullptr, UIM_RESTORESTATE, reinterpret_cast<std::intptr_t>(snapshot.data()),
                       static_cast<std::intptr_t>(snapshot.size()), 0, 0);
        EXPECT_EQ(Rows(fresh), std::vector<std::string>{c.text}) << c.id;
        g_windowMgr.DeleteWindow(c.id);
        g_windowMgr.DeletePendingWindows();
    }
}

TEST_F(AcceptBoxTest, TheAllianceBoxDescribesItsGuildLikeTheTradeBox) {
    UIExchangeAcceptWnd* ally = Box(WID_ALLYGUILDACCEPTWND);
    ASSERT_NE(ally, nullptr);
    ally->SendMsg(nullptr, UIM_SETINVITER, 5, Arg("Hawks"), 0, 0);
    const std::vector<BYTE> snapshot = ally->MakeSnapshot();
    // Each chunk is a two-byte id and a four-byte length, low byte first, then the data. 0x5492 is
    // 21650, the trade box's opening id; 0x5494 holds the name and 0x5493 closes. The 5 after
    // 0x5494 is the length of "Hawks", not the inviter value 5, which is not stored.
    const std::vector<BYTE> want = {0x92, 0x54, 0,   0,   0,   0,    0x94, 0x54, 5, 0, 0, 0,
                                    'H',  'a',  'w', 'k', 's', 0x93, 0x54, 0,    0, 0, 0};
    EXPECT_EQ(snapshot, want);
}

TEST_F(AcceptBoxTest, TheStarPlaceChunkHoldsTheKindInOneByte) {
    UIExchangeAcceptWnd* box = Box(WID_STARPLACEACCEPTWND);
    box->SendMsg(nullptr, 91, 10, 0, 0, 0);
    const std::vector<BYTE> snapshot = box->MakeSnapshot();
    // 0x54C4 is 21700, the opening id of this box. The chunk 0x54C6 has length 1 and the single
    // byte 10, the value from the fill message, and 0x54C5 closes with length 0.
    const std::vector<BYTE> want = {0xC4, 0x54, 0, 0, 0, 0, 0xC6, 0x54, 1, 0, 0, 0, 10, 0xC5, 0x54, 0, 0, 0, 0};
    EXPECT_EQ(snapshot, want);
}

// The bound-item box sends its equip request to the server itself.
class BoundItemBoxTest : public AcceptBoxTest {
protected:
    // The key is destroyed first so that the packet id bytes compared below do not depend on one
    // left by an earlier test. The server must exist before the connection is opened. A failed
    // assertion here skips the test body, but TearDown still runs.
    void SetUp() override {
        AcceptBoxTest::SetUp();
        CPacketIdKey::Destroy();
        ASSERT_TRUE(InitNetwork());
        m_server = std::make_unique<testsupport::ScriptedServer>();
        ASSERT_TRUE(testsupport::ConnectToScriptedServer(*m_server));
    }
    // Undoes SetUp in reverse: the connection goes before the server it talks to, then the
    // network, and the base fixture last.
    void TearDown() override {
        DestroyConnection();
        m_server.reset();
        ShutdownNetwork();
        AcceptBoxTest::TearDown();
    }
    // Flushes first, since a packet may still wait in the send buffer, then returns the bytes that
    // reached the server, or an empty string if none did. Inside this fixture the name hides the
    // Sent type that InGame returns.
    std::string Sent() {
        GetConnection().FlushSend();
        return m_server->ReceiveAvailable(50);
    }

    // Owned by the fixture and released in TearDown, while the network is still up.
    std::unique_ptr<testsupport::ScriptedServer> m_server;
};

TEST_F(BoundItemBoxTest, OkSendsTheEquipRequestAndCancelOnlyCloses) {
    UIExchangeAcceptWnd* box = Box(WID_YOURITEMWND);
    box->SendMsg(nullptr, 91, 0x0102, 0x8000, 0, 0);
    Command(box, CMD_CANCEL);
    EXPECT_EQ(Sent(), "");
    EXPECT_EQ(g_windowMgr.GetWindow(WID_YOURITEMWND), nullptr);
    // Finishes the deletion of the cancelled box before another with the same id is made.
    g_windowMgr.DeletePendingWindows();

    box = Box(WID_YOURITEMWND);
    box->SendMsg(nullptr, 91, 0x0102, 0x8000, 0, 0);
    Command(box, CMD_OK);
    // The bytes are the id 0x0998, then 0x0102 in two bytes and 0x8000 in four, all low byte
    // first. The length 8 is given because the text contains zero bytes, which would otherwise end
    // the string early. The last two zeros also show that 0x8000 is not sign-extended.
    EXPECT_EQ(Sent(), std::string("\x98\x09\x02\x01\x00\x80\x00\x00", 8));
    EXPECT_EQ(g_windowMgr.GetWindow(WID_YOURITEMWND), nullptr);
}

} // namespace

namespace {

// tests/fixtures/ui/trade_request_box.png: the trade request with its code line.
TEST_F(AcceptBoxTest, TheTradeRequestLooksAsItDid) {
    // The pictures are written before the box is made, so that they are there when it loads its
    // skin. The size is the box's own, 280 by 120.
    WriteBitmap(std::string(kUIFolder) + "win_msgbox.bmp", 280, 120, std::vector<DWORD>(280 * 120, 0xFF405070u));
    for (const char* button : {"btn_ok", "btn_cancel"}) {
        for (const char* suffix : {".bmp", "_a.bmp", "_b.bmp"}) {
            WriteBitmap(std::string(kUIFolder) + button + suffix, 42, 20, std::vector<DWORD>(42 * 20, 0xFF70A050u));
        }
    }
    // The skin's face colour (2, 2) behind the text.
    std::vector<DWORD> chips(32 * 8, 0xFF808080u);
    // Pixels are stored row by row, so column 2 of row 2 in a picture 32 wide is index 66.
    chips[2 * 32 + 2] = 0xFFF4EEDCu;
    WriteBitmap(std::string(kUIFolder) + "colorchip.bmp", 32, 8, chips);
    UIExchangeAcceptWnd* box = Box(WID_EXCHANGEACCEPTWND);
    // Id 1234 at level 42 gives the second row "PN : ATRE     Lv.42".
    box->SendMsg(nullptr, 50, Arg("Bob"), 1234, 42, 0);
    // Marks everything for redrawing, so that the update below paints the whole box before its
    // picture is taken.
    box->InvalidateAll();
    box->UpdateSurface(1);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*box),
                                           TESSARAN_FIXTURE_DIR "/ui/trade_request_box.png", {3, 40, false}));
}

} // namespace
