// The companion, family, mail, administrator and single requests: the packets as a
// scripted server receives them, the pet's food and performance guards, the feeding
// answers, the mail's lengths and the store password's two forms.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/main_window.h"
#include "foundation/lua_host.h"
#include "gamedata/forbidden_word_filter.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_social_ids.h"
#include "packets/services/storage_window_state.h"
#include "request_wire.h"
#include "state/game_state.h"
#include "support/scripted_server.h"
#include "support/test_chat_window.h"
#include "support/window_families.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_message_box.h"

using namespace gamemsg;

namespace {

using gamemodetest::Bytes;
using gamemodetest::Ptr;
using gamemodetest::RequestWireTest;
using Lines = std::vector<std::pair<std::string, DWORD>>;

std::string Hex(const std::string& bytes) { return testsupport::ToHex(bytes); }
// Low byte first, as the packets carry it: U16(0x1A5) gives A5 01. Bits above the sixteenth are
// dropped, so a value too large for the field is cut and not rejected.
std::string U16(int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF}); }
// The value is unsigned, so the top byte needs no mask after the shift, and a negative argument
// wraps to its two's complement bytes.
std::string U32(std::uint32_t v) {
    return Bytes({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)});
}
// The low half goes first, so the whole is little-endian: -2 becomes FE followed by seven FF
// bytes.
std::string I64(std::int64_t v) {
    return U32(static_cast<std::uint32_t>(v)) + U32(static_cast<std::uint32_t>(v >> 32));
}
// Pads with zero bytes up to the size, or cuts a longer text there. A text that fills the field
// has no terminating zero, so cases that expect one must spell it out.
std::string Field(const std::string& text, std::size_t size) {
    std::string f = text;
    f.resize(size, '\0');
    return f;
}

// An identified inventory record. The index is the slot the requests name, while the item id is
// what a food lookup matches.
SItemRecord Item(int index, int itemId, int count) {
    SItemRecord r;
    r.index = index;
    r.SetItemId(itemId);
    r.count = count;
    r.identified = 1;
    return r;
}

// One request and the raw bytes it must put on the wire. Empty bytes mean that the request must
// send nothing.
struct WireCase {
    const char* what;
    std::function<void()> send;
    std::string bytes;
};

class CompanionMailTest : public RequestWireTest {
protected:
    void SetUp() override {
        RequestWireTest::SetUp();
        RegisterGameWindowFamilies();
        // The lines are read from the test's chat window, not the game's.
        testsupport::RegisterTestChatWindow();
        LoadMessages(
            {{531, "too long"}, {591, "no %s"}, {3028, "forbidden"}, {3550, "trading"}, {3551, "homun trading"}});
    }
    // Both globals outlive a test. The Lua pointer aims at a member of this fixture and would
    // dangle in the next test, and this also covers a body that an ASSERT ended early. The filter
    // would otherwise keep the words of the mail test.
    void TearDown() override {
        g_gameState.m_luaState = nullptr;
        g_forbiddenWordFilter.Reset();
        RequestWireTest::TearDown();
    }
    // The first Received() discards whatever the setup sent. After that each call takes the bytes
    // of one case, so a wrong case is reported under its own name and does not shift the ones
    // after it.
    void RunCases(const WireCase* cases, std::size_t count) {
        Received();
        for (std::size_t i = 0; i < count; ++i) {
            cases[i].send();
            EXPECT_EQ(Received(), Hex(cases[i].bytes)) << cases[i].what;
        }
    }
    // Returns the text of a message box that the call opened, or an empty string. Comparing with
    // the box from before the call keeps an older one from passing as the answer. g_sysQuit is
    // raised for the length of the call only, so that later code runs with it at 0.
    static std::string LastBox(const std::function<void()>& call) {
        UIWindow* before = g_windowMgr.GetLastMessageBox();
        g_sysQuit = 1;
        call();
        g_sysQuit = 0;
        auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.GetLastMessageBox());
        return box != nullptr && box != before ? box->GetTextFormat() : "";
    }
    // Held by the fixture and not by a test body, so it is still alive when TearDown clears the
    // global pointer to it.
    CLuaHost m_lua;
};

TEST_F(CompanionMailTest, CompanionAndFamilyRequestsGoOutFieldByField) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        // The marriage and adoption answers take both ids from the mode and only the yes or no
        // from the message, in its second value. Distinct ids show that they go out in this order.
        mode.m_proposalIds[0] = 0x0A;
        mode.m_proposalIds[1] = 0x0B;
        // One byte too long for a 24-byte field that must end in zero: the rename is expected to
        // keep 23 letters and the terminator.
        const std::string name24(24, 'p');
        // The pet command here has 0 as its third value, which skips the food check, so no Lua
        // state or inventory is needed. The homunculus command differs from the pet's by a zero
        // 16-bit field ahead of the command byte. The last case expects silence because no AI is
        // running.
        const WireCase cases[] = {
            {"a pet name of 24 bytes", [&] { mode.SendMsg(MM_PET_RENAME, Ptr(name24.c_str()), 0, 0, 0); },
             U16(0x1A5) + std::string(23, 'p') + Bytes({0})},
            {"a homunculus name", [&] { mode.SendMsg(MM_HOMUN_RENAME, Ptr("lif"), 0, 0, 0); },
             U16(0x231) + Field("lif", 24)},
            {"an egg", [&] { mode.SendMsg(MM_PET_SELECT_EGG, 7, 0, 0, 0); }, U16(0x1A7) + U16(7)},
            {"request 0x1A8", [&] { mode.SendMsg(MM_PET_REQ_1A8, 3, 0, 0, 0); }, U16(0x1A8) + U16(3)},
            {"a catch", [&] { mode.SendMsg(MM_PET_CATCH, 900, 0, 0, 0); }, U16(0x19F) + U32(900)},
            {"a pet command without the food check", [&] { mode.SendMsg(MM_PET_COMMAND, 2, 0, 0, 0); },
             U16(0x1A1) + Bytes({2})},
            {"a marriage answer", [&] { mode.SendMsg(MM_COUPLE_REPLY, 0, 1, 0, 0); },
             U16(0x1E3) + U32(0x0A) + U32(0x0B) + U32(1)},
            {"an adoption answer", [&] { mode.SendMsg(MM_ADOPT_REPLY, 0, 0, 0, 0); },
             U16(0x1F7) + U32(0x0A) + U32(0x0B) + U32(0)},
            {"request 0x1F9", [&] { mode.SendMsg(MM_REQ_1F9, 44, 0, 0, 0); }, U16(0x1F9) + U32(44)},
            {"a homunculus command", [&] { mode.SendMsg(MM_HOMUN_COMMAND, 1, 0, 0, 0); },
             U16(0x22D) + U16(0) + Bytes({1})},
            {"a mercenary command", [&] { mode.SendMsg(MM_MER_COMMAND, 2, 0, 0, 0); }, U16(0x29F) + Bytes({2})},
            {"a star place answer", [&] { mode.SendMsg(MM_STAR_PLACE_REPLY, 1, 0, 0, 0); }, U16(0x254) + Bytes({1})},
            {"no AI command without a running homunculus AI", [&] { mode.SendMsg(MM_HOMUN_AI_COMMAND, 0, 0, 0, 0); },
             ""},
        };
        RunCases(cases, std::size(cases));
    });
}

TEST_F(CompanionMailTest, APetPerformsLowNumbersOnlyWhenCloseEnough) {
    struct Case {
        std::intptr_t number;
        int intimacy;
        bool sent;
    };
    // The pair at 21 fixes the threshold: 899 is refused and 900 is enough. Number 25 goes out
    // even at intimacy 0, so the guard covers only lower numbers. A negative number is refused
    // however high the intimacy is.
    const Case cases[] = {{21, 899, false}, {21, 900, true}, {25, 0, true}, {-1, 1000, false}, {10, 899, false}};
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        Received();
        for (const Case& c : cases) {
            // The guard reads the intimacy from the global state and not from the message, so it
            // has to be set before each send.
            g_gameState.m_petIntimacy = c.intimacy;
            mode.SendMsg(MM_PET_EMOTION, c.number, 0, 0, 0);
            // The number takes a full 32-bit field. For refused cases the expected string is
            // empty, which also catches a packet sent with a wrong number.
            EXPECT_EQ(Received(), c.sent ? Hex(U16(0x1A9) + U32(static_cast<std::uint32_t>(c.number))) : "")
                << c.number << " at " << c.intimacy;
        }
    });
}

TEST_F(CompanionMailTest, ThePetIsFedOnlyWithItsFoodAtHand) {
    // The script gives food 537 for every job, so the job set below only has to be there and its
    // value does not affect the outcome.
    m_env.WriteFile("pets.lua", "function GetPetFood(job) return 537 end\n");
    m_lua.Open();
    ASSERT_TRUE(m_lua.LoadScript("pets", false, true));
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        // The food lookup goes through this global pointer, so the script must be loaded and the
        // pointer set before the feeding command is sent.
        g_gameState.m_luaState = &m_lua;
        g_gameState.m_petJob = 1002;
        Received();
        TakeLines();
        // The third value of 1 asks for the food check. With an empty inventory the command must
        // end in a chat line and no packet.
        mode.SendMsg(MM_PET_COMMAND, 1, 0, 1, 0);
        EXPECT_EQ(Received(), "") << "no food";
        std::vector<std::pair<int, std::string>> shown;
        // The window's messages are read directly because the test needs the message kind as well
        // as the text: the same line is expected once by each of the two chat paths.
        if (auto* chat = dynamic_cast<testsupport::TestChatWindow*>(g_windowMgr.GetWindow(WID_NEWCHATWND))) {
            for (const auto& m : chat->messages) {
                // The window records other messages too. Skipping them keeps the count below to
                // chat lines alone.
                if (m.message != UIM_ADDCHATLINE && m.message != UIM_ADDCHATLINE2) {
                    continue;
                }
                shown.emplace_back(m.message, m.text);
                EXPECT_EQ(static_cast<DWORD>(m.b), 0x1E1EF5u);
            }
        }
        // An ASSERT, since the checks after it index both entries.
        ASSERT_EQ(shown.size(), 2u) << "both chat paths";
        EXPECT_EQ(shown[0].first, UIM_ADDCHATLINE);
        EXPECT_EQ(shown[1].first, UIM_ADDCHATLINE2);
        // Only the fixed start of message 591 is compared; the rest is whatever name is put in for
        // the food.
        EXPECT_EQ(shown[0].second.substr(0, 3), "no ");
        EXPECT_EQ(shown[0].second, shown[1].second);
        TakeLines();
        // A single piece of item 537 is enough for the same command to go out now.
        g_gameState.AddInventoryItem(Item(4, 537, 1), false);
        mode.SendMsg(MM_PET_COMMAND, 1, 0, 1, 0);
        EXPECT_EQ(Received(), Hex(U16(0x1A1) + Bytes({1})));
        // Cleared while the mode is still running, so nothing later in it reaches the script.
        // TearDown repeats this for the case where an ASSERT left early.
        g_gameState.m_luaState = nullptr;
    });
}

TEST_F(CompanionMailTest, AFeedingAnswerWhileTradingOnlyShowsALine) {
    gamemodetest::RunInGameMode([&](CGameMode&) {
        Received();
        TakeLines();
        // An open exchange window is what counts as trading here; no trade partner or other state
        // is set up.
        ASSERT_NE(g_windowMgr.MakeWindow(WID_EXCHANGEWND), nullptr);
        OnPetFeedConfirmed();
        OnHomunFeedConfirmed();
        EXPECT_EQ(Received(), "");
        // Each handler shows its own message, 3550 for the pet and 3551 for the homunculus, in the
        // order of the calls and in the same colour.
        EXPECT_EQ(TakeLines(), (Lines{{"trading", 0xFF}, {"homun trading", 0xFF}}));
        // With the window gone the same two calls must send. Their packets equal those of the pet
        // and homunculus commands with number 1, and are compared as one run of bytes.
        g_windowMgr.DeleteWindow(WID_EXCHANGEWND);
        OnPetFeedConfirmed();
        OnHomunFeedConfirmed();
        EXPECT_EQ(Received(), Hex(U16(0x1A1) + Bytes({1}) + U16(0x22D) + U16(0) + Bytes({1})));
    });
}

TEST_F(CompanionMailTest, AdministratorAndSingleRequestsGoOutFieldByField) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        TakeLines();
        // Two pending changes, so that the check after the table can tell a reset that touches the
        // first from one that touches both.
        g_gameState.m_skillLevelChanges = {{5, {2, 4}}, {6, {1, 3}}};
        // The arguments are the type byte, the id, the count and then the slot. The case for slot
        // 2 expects them as 1, 0x01020304 and 9 after the slot number.
        g_gameState.SetShortCutSlot(1, 0x01020304, 9, 2);
        // The lengths on either side of a full 24-byte field. With 23 letters the last byte is
        // zero, while with 24 the checks and mail returns send the name whole and without a
        // terminator, unlike the pet's rename.
        const std::string name23(23, 'a');
        const std::string name24(24, 'b');
        // The order matters near the end: request 0xA8E must run before the case that sets
        // g_storePasswordFamily, since the flag stays set. Values are also narrowed on the way:
        // reset 2 goes out as 0, cell type 9 as 1, and an attach count of 70000 as its low 16
        // bits, 4464. Mail ids keep all 64 bits, so 2^31 must not turn negative and 2^32 must not
        // become 0.
        const WireCase cases[] = {
            {"disconnect", [&] { mode.SendMsg(MM_GM_KILL, 77, 0, 0, 0); }, U16(0xCC) + U32(77)},
            {"disconnect everyone", [&] { mode.SendMsg(MM_GM_KILL_ALL, 0, 0, 0, 0); }, U16(0xCE)},
            {"create", [&] { mode.SendMsg(MM_GM_CREATE, Ptr("LEVEL"), 0, 0, 0); }, U16(0x9CE) + Field("LEVEL", 100)},
            {"create without a text", [&] { mode.SendMsg(MM_GM_CREATE, 0, 0, 0, 0); }, ""},
            {"a map move", [&] { mode.SendMsg(MM_GM_MAP_MOVE, Ptr("plain"), 5, 6, 0); },
             U16(0x140) + Field("plain", 16) + U16(5) + U16(6)},
            {"a reset", [&] { mode.SendMsg(MM_GM_RESET, 1, 0, 0, 0); }, U16(0x197) + U16(1)},
            {"another reset", [&] { mode.SendMsg(MM_GM_RESET, 2, 0, 0, 0); }, U16(0x197) + U16(0)},
            {"a cell type", [&] { mode.SendMsg(MM_GM_MAP_TYPE, 3, 4, 9, 0); }, U16(0x198) + U16(3) + U16(4) + U16(1)},
            {"hide", [&] { mode.SendMsg(MM_GM_HIDE, 1, 0, 0, 0); }, U16(0x19D) + U32(1)},
            {"summon", [&] { mode.SendMsg(MM_GM_SUMMON, Ptr("kim"), 0, 0, 0); }, U16(0x1BD) + Field("kim", 24)},
            {"remove", [&] { mode.SendMsg(MM_GM_REMOVE, Ptr("kim"), 0, 0, 0); }, U16(0x1BA) + Field("kim", 24)},
            {"a check of a 23-byte name", [&] { mode.SendMsg(MM_GM_CHECK, Ptr(name23.c_str()), 0, 0, 0); },
             U16(0x213) + Field(name23, 24)},
            {"a check of a 24-byte name", [&] { mode.SendMsg(MM_GM_CHECK, Ptr(name24.c_str()), 0, 0, 0); },
             U16(0x213) + name24},
            {"a mail return to a 23-byte name", [&] { mode.SendMsg(MM_MAIL_RETURN, 8, Ptr(name23.c_str()), 0, 0); },
             U16(0x273) + U32(8) + Field(name23, 24)},
            {"a mail return to a 24-byte name", [&] { mode.SendMsg(MM_MAIL_RETURN, 8, Ptr(name24.c_str()), 0, 0); },
             U16(0x273) + U32(8) + name24},
            {"recall", [&] { mode.SendMsg(MM_GM_RC, Ptr("kim"), 0, 0, 0); }, U16(0x212) + Field("kim", 24)},
            {"play time", [&] { mode.SendMsg(MM_REQ_PLAY_TIME, 0, 0, 0, 0); }, U16(0x1C0)},
            {"a character name", [&] { mode.SendMsg(MM_REQ_CHAR_NAME, 12, 0, 0, 0); }, U16(0x1DF) + U32(12)},
            {"mail refresh", [&] { mode.SendMsg(MM_MAIL_REFRESH, 0, 0, 0, 0); }, U16(0x23F)},
            {"mail read", [&] { mode.SendMsg(MM_MAIL_READ, -2, 1, 0, 0); }, U16(0x9EA) + Bytes({1}) + I64(-2)},
            {"mail delete", [&] { mode.SendMsg(MM_MAIL_DELETE, 5, 0, 0, 0); }, U16(0x9F5) + Bytes({0}) + I64(5)},
            {"mail read of id 2^31", [&] { mode.SendMsg(MM_MAIL_READ, std::intptr_t{1} << 31, 0, 0, 0); },
             U16(0x9EA) + Bytes({0}) + I64(std::int64_t{1} << 31)},
            {"mail delete of id 2^32", [&] { mode.SendMsg(MM_MAIL_DELETE, std::intptr_t{1} << 32, 2, 0, 0); },
             U16(0x9F5) + Bytes({2}) + I64(std::int64_t{1} << 32)},
            {"mail attach", [&] { mode.SendMsg(MM_MAIL_ATTACH_ITEM, 4, 70000, 0, 0); },
             U16(0xA04) + U16(4) + U16(70000 & 0xFFFF)},
            {"mail detach", [&] { mode.SendMsg(MM_MAIL_DETACH_ITEM, 4, 2, 0, 0); }, U16(0xA06) + U16(4) + U16(2)},
            {"a making choice", [&] { mode.SendMsg(MM_MAKING_SELECT, 0x01020304, 6, 0, 0); },
             U16(0x25B) + U16(6) + U32(0x01020304)},
            {"a short-cut slot", [&] { mode.SendMsg(MM_SAVE_SHORTCUT, 2, 0, 0, 0); },
             U16(0x2BA) + U16(2) + Bytes({1}) + U32(0x01020304) + U16(9)},
            {"no short-cut slot past the bar", [&] { mode.SendMsg(MM_SAVE_SHORTCUT, 400, 0, 0, 0); }, ""},
            {"equipment open", [&] { mode.SendMsg(MM_SET_EQUIP_OPEN, 1, 0, 0, 0); }, U16(0x2D8) + U32(0) + U32(1)},
            {"a name check", [&] { mode.SendMsg(MM_CHECK_NAME, Ptr(name23.c_str()), 0, 0, 0); },
             U16(0xA08) + Field(name23, 24)},
            {"a name check without a name", [&] { mode.SendMsg(MM_CHECK_NAME, 0, 0, 0, 0); },
             U16(0xA08) + Field("", 24)},
            {"ranking", [&] { mode.SendMsg(MM_REQ_RANKING, 3, 0, 0, 0); }, U16(0x97C) + U16(3)},
            {"no shop-closed notice without a shop window",
             [&] {
                 // Both notices share one case, so the empty result covers the pair. Neither
                 // window is open at this point.
                 mode.SendMsg(MM_SPECIAL_SHOP_CLOSED, 0, 0, 0, 0);
                 mode.SendMsg(MM_SPECIAL_RESULT_CLOSED, 0, 0, 0, 0);
             },
             ""},
            {"compose cancelled", [&] { mode.SendMsg(MM_MAIL_COMPOSE_CANCEL, 0, 0, 0, 0); }, U16(0xA03)},
            {"request 0xA8E", [&] { mode.SendMsg(MM_REQ_A8B, 0, 0, 0, 0); }, U16(0xA8E)},
            {"request 0xA8B in the second form",
             [&] {
                 // Set inside the lambda, so the flag changes when the case runs and not when the
                 // table is built. Setting it earlier would turn the 0xA8E case into this one.
                 g_storePasswordFamily = 1;
                 mode.SendMsg(MM_REQ_A8B, 0, 0, 0, 0);
             },
             U16(0xA8B)},
            {"my shop", [&] { mode.SendMsg(MM_MYSHOP_REQ, 5, 0, 0, 0); }, U16(0xA80) + U32(5)},
            {"the memorial command", [&] { mode.SendMsg(MM_MEMORIAL_COMMAND, 0, 0, 0, 0); }, U16(0x2CF) + U32(3)},
        };
        RunCases(cases, std::size(cases));
        // Skill 5 started at 2 and skill 6 at 1, so only the first pending change has lost its
        // starting level after the resets.
        EXPECT_EQ(g_gameState.m_skillLevelChanges[5].first, 0) << "the reset starts the first change from 0";
        EXPECT_EQ(g_gameState.m_skillLevelChanges[6].first, 1);
        EXPECT_EQ(g_storePasswordFamily, 1) << "request 0xA8B leaves the flag";
        // The flag is global and this request does not use it up, so it is cleared by hand to keep
        // it out of other tests.
        g_storePasswordFamily = 0;
        const Lines lines = TakeLines();
        // The whole table may leave just two lines, though the 23-byte name goes out in three
        // cases and the 24-byte one in two. The longer name is shown in full as well.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], std::make_pair("[ " + name23 + " ]", DWORD{0x6EFA9B}));
        EXPECT_EQ(lines[1], std::make_pair("[ " + name24 + " ]", DWORD{0x6EFA9B}));
    });
}

TEST_F(CompanionMailTest, AMailCarriesItsTextsWithTheirOwnLengths) {
    m_env.WriteData("manner.txt", "grumble#\r\n");
    // Drops words left from elsewhere before loading, so that only the word in this test's file
    // can block the mail.
    g_forbiddenWordFilter.Reset();
    ASSERT_TRUE(g_forbiddenWordFilter.Load("manner.txt"));
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        char name[CGameState::kNameBufferSize] = "tove";
        g_gameState.SetPlayerName(name);
        // The item counts as attached while it is pending. A blocked mail must leave it there, and
        // a sent one must clear it.
        g_gameState.PutPendingItem(Item(3, 501, 2));
        // The values are the recipient's id, the name, a title of 10, a body that contains the
        // forbidden word, and an amount. The negative amount shows that the field goes out as a
        // signed 64-bit value.
        SMailRecord mail{0x44, "kim", std::string(10, 't'), "grumble " + std::string(12, 'b'), -3};
        Received();
        EXPECT_EQ(LastBox([&] { mode.SendMsg(MM_MAIL_SEND, Ptr(&mail), 0, 0, 0); }), "forbidden");
        EXPECT_EQ(Received(), "");
        EXPECT_EQ(g_gameState.CountPendingItems(), 1) << "the attached item stays";

        mail.body = std::string(20, 'b');
        // The mail goes from its compose window, as in the game.
        ASSERT_NE(g_windowMgr.MakeWindow(WID_TSDEXCOMPOSEWND), nullptr);
        Received();
        mode.SendMsg(MM_MAIL_SEND, Ptr(&mail), 0, 0, 0);
        // The fixed part takes 2 + 2 + 24 + 24 + 8 + 2 + 2 + 4 = 68 bytes. The title and body
        // lengths count their terminating zeros, 11 and 21, which makes the total 100. The
        // sender's name comes from the global state, not from the mail record.
        const std::string expected = U16(0xA6E) + U16(100) + Field("kim", 24) + Field("tove", 24) + I64(-3) + U16(11) +
                                     U16(21) + U32(0x44) + std::string(10, 't') + Bytes({0}) + std::string(20, 'b') +
                                     Bytes({0});
        // The compose window's closing sends its own request after the mail.
        EXPECT_EQ(Received(), Hex(expected + U16(0xA03)));
        EXPECT_EQ(g_gameState.CountPendingItems(), 0);

        // Twenty-four letters leave no room for the terminator in the recipient field, so the mail
        // is refused and not cut.
        mail.recipient = std::string(24, 'k');
        mode.SendMsg(MM_MAIL_SEND, Ptr(&mail), 0, 0, 0);
        mail.recipient = "kim";
        // With its terminator the body takes 65,457 bytes, and 68 + 11 + 65,457 = 65,536, one more
        // than the packet's 16-bit length can hold. One letter fewer would just fit.
        mail.body = std::string(65535 - 68 - 11, 'b');
        mode.SendMsg(MM_MAIL_SEND, Ptr(&mail), 0, 0, 0);
        // Covers both refused sends at once, as nothing was received between them.
        EXPECT_EQ(Received(), "") << "a 24-byte recipient, and 65,536 bytes in all";
    });
}

TEST_F(CompanionMailTest, TheStorePasswordTakesTheSecondFormOnce) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        std::uint8_t first[16];
        std::uint8_t second[16];
        // The expected fields come from the same routine the request uses, so this test checks
        // their place and order in the packet, not the encryption itself.
        CGameMode::EncryptPasswordField(1234, first);
        CGameMode::EncryptPasswordField(5678, second);
        // The message's middle value, 3, goes ahead of both passwords. The lengths are given
        // explicitly because encrypted bytes may include zeros, which would end a C string early.
        const std::string fields =
            U16(3) + std::string(reinterpret_cast<char*>(first), 16) + std::string(reinterpret_cast<char*>(second), 16);
        Received();
        g_storePasswordFamily = 1;
        // The same request twice: the first finds the flag set and goes out as 0x2AB, which uses
        // the flag up, so the second falls back to 0x23B. Request 0xA8B, in contrast, leaves the
        // flag set.
        mode.SendMsg(MM_STORE_PASSWORD, 1234, 3, 5678, 0);
        mode.SendMsg(MM_STORE_PASSWORD, 1234, 3, 5678, 0);
        EXPECT_EQ(Received(), Hex(U16(0x2AB) + fields + U16(0x23B) + fields));
    });
}

} // namespace
