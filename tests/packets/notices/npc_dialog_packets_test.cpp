// NPC conversations, books and the return to the character server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/mode_mgr.h"
#include "gamedata/clan_info_mgr.h"
#include "locale/language.h"
#include "modes/login/login_mode.h"
#include "npc_notice_fixture.h"
#include "support/navi_tables.h"

namespace {

using namespace npcnoticetest;
using gamemodetest::RunInGameMode;
using noticetest::ChatLine;

// Drives NPC packets through a live game mode and checks what the dialog, warp, text input and
// book windows receive. Every test prepares a player inside RunInGameMode, hands built bytes to
// Feed and then inspects the outcome. TakeWindowMsgs empties a class's record as it reads it, so a
// second call sees only what came later. Service type and current language are globals that the
// cases set before entering the mode. The last test instead checks which navigation, clan and
// login state survives a 0xB3 packet.
constexpr std::uint32_t kNpcId = 110042;

class NpcDialogPackets : public NpcNoticeTest {
protected:
    // The book test leaves CurrentLanguage pointing at a CLanguage on its own stack, and the
    // restart test leaves a clan singleton alive. Both are dropped here so that the next test
    // doesn't inherit them.
    void TearDown() override {
        CClanInfoMgr::DestroyInstance();
        g_clientInfo.CurrentLanguage = nullptr;
        NpcNoticeTest::TearDown();
    }
    static std::vector<BYTE> Say(std::uint32_t npcId, const std::string& text) {
        return PacketBuilder(0xB4, true).U32(npcId).Text(text).Build();
    }
};

TEST_F(NpcDialogPackets, TheDialogTextGetsTheCharsetTagUnderTheTaggedService) {
    struct Case {
        DWORD service;
        const char* text;
        const char* shown;
    };
    // Service 10 puts "|a2" before the text, even before an empty one, while services 0 and 4 pass
    // it on unchanged. The "%s%n" row shows that the text is never run through a formatter on its
    // way to the window.
    const Case cases[] = {
        {0, "Welcome, traveller.", "Welcome, traveller."},
        {10, "Merhaba", "|a2Merhaba"},
        {10, "", "|a2"},
        {4, "%s%n", "%s%n"},
    };
    for (const Case& c : cases) {
        g_clientInfo.ServiceType = c.service;
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            Feed(mode, Say(kNpcId, c.text));
            EXPECT_EQ(mode.m_clickBlocked, 1);
            // Asking for 25 as well as 26 proves that the text alone brings no next button. The
            // recorder stores the text pointer as 0, so the NPC id is found in the second value.
            EXPECT_EQ(TakeWindowMsgs("UISayDialogWnd", {25, 26}), (std::vector<WndMsg>{{26, 0, kNpcId, 0, 0, c.shown}}))
                << c.service;
        });
    }
}

TEST_F(NpcDialogPackets, ALongDialogTextIsCutAt2050BytesOnAWholeCharacter) {
    const std::string hangul = "\xB0\xA1"; // one double-byte character of code page 949
    struct Case {
        DWORD service;
        std::string text;
        std::string shown;
    };
    // The limit counts bytes, tag included: 3 bytes of "|a2" leave room for 2047 of the text.
    // After 2049 x's only the first half of the two-byte character would fit, so the cut falls
    // back to 2049; after 2048 it ends exactly at 2050 and stays.
    const Case cases[] = {
        {0, std::string(3000, 'x'), std::string(2050, 'x')},
        {0, std::string(2049, 'x') + hangul + "yy", std::string(2049, 'x')},
        {0, std::string(2048, 'x') + hangul + "yy", std::string(2048, 'x') + hangul},
        {10, std::string(2050, 'x'), "|a2" + std::string(2047, 'x')},
    };
    for (const Case& c : cases) {
        g_clientInfo.ServiceType = c.service;
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            Feed(mode, Say(kNpcId, c.text));
            const std::vector<WndMsg> msgs = TakeWindowMsgs("UISayDialogWnd", {26});
            ASSERT_EQ(msgs.size(), 1u);
            EXPECT_EQ(msgs[0].text, c.shown) << c.text.size();
        });
    }
}

TEST_F(NpcDialogPackets, TheNextButton) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // This id differs from the one used elsewhere, and the window message carries no id at
        // all: all four of its values are 0.
        Feed(mode, PacketBuilder(0xB5).U32(kNpcId + 1).Build());
        EXPECT_EQ(mode.m_clickBlocked, 1);
        EXPECT_EQ(TakeWindowMsgs("UISayDialogWnd", {25, 26}), (std::vector<WndMsg>{{25, 0, 0, 0, 0, ""}}));
    });
}

TEST_F(NpcDialogPackets, TheWarpListLeavesOutEmptyNamesAndEndsWithCancel) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The packet holds a number and then four names of 16 bytes each. The third fills its
        // field completely and leaves no terminating zero, so the reader has to stop at the field
        // width.
        Feed(mode, PacketBuilder(0x11C)
                       .U16(27)
                       .Fixed("velmora.gat", 16)
                       .Fixed("", 16)
                       .Fixed(std::string(16, 'k'), 16)
                       .Fixed("", 16)
                       .Build());
        // Message 59 hands over the packet's number before any row is added. Its value 27 here
        // only happens to equal the number of the row message.
        EXPECT_EQ(TakeWindowMsgs("UIChooseWarpWnd", {27, 59}),
                  (std::vector<WndMsg>{{59, 27, 0, 0, 0, ""},
                                       {27, 0, 0, 0, 0, "velmora.gat"},
                                       {27, 0, 0, 0, 0, std::string(16, 'k')},
                                       {27, 0, 0, 0, 0, "cancel"}}));
        UIWindow* first = g_windowMgr.GetWindow(WID_CHOOSEWARPWND);
        ASSERT_NE(first, nullptr);
        // Four all-zero names leave the cancel row alone, with none of the earlier destinations
        // repeated.
        Feed(mode, PacketBuilder(0x11C).U16(26).Zeros(64).Build());
        EXPECT_EQ(TakeWindowMsgs("UIChooseWarpWnd", {27, 59}),
                  (std::vector<WndMsg>{{59, 26, 0, 0, 0, ""}, {27, 0, 0, 0, 0, "cancel"}}))
            << "the list is made anew";
    });
}

TEST_F(NpcDialogPackets, TextInputOnlyForAKnownNpcOrIdZero) {
    struct Case {
        std::uint32_t npcId;
        bool opens;
    };
    // Only kNpcId has an actor in the mode. Id 0 is accepted without one, while kNpcId + 5 matches
    // nobody and must open no window.
    const Case cases[] = {{kNpcId, true}, {0, true}, {kNpcId + 5, false}};
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            AddActor(mode, static_cast<int>(kNpcId), 10.0f, 10.0f);
            Feed(mode, PacketBuilder(0x1D4).U32(c.npcId).Build());
            EXPECT_EQ(g_windowMgr.GetWindow(WID_NPCTEXTEDITDIALOGWND) != nullptr, c.opens) << c.npcId;
            // Message 28 isn't one of the text messages, so the recorder keeps its first value,
            // the NPC id, as it was sent.
            const std::vector<WndMsg> expected =
                c.opens ? std::vector<WndMsg>{{28, static_cast<std::intptr_t>(c.npcId), 0, 0, 0, ""}}
                        : std::vector<WndMsg>{};
            EXPECT_EQ(TakeWindowMsgs("UINpcTextEditDialogWnd", {28}), expected) << c.npcId;
        });
    }
}

TEST_F(NpcDialogPackets, BooksPresentAndMissing) {
    CLanguage turkish;
    turkish.LanguageFolder = "turkish\\";
    m_env.WriteData("book\\4021.txt", "page one");
    m_env.WriteData("turkish\\book\\4022.txt", "sayfa bir");
    struct Case {
        DWORD service;
        std::uint32_t bookId;
        bool opens;
    };
    // Service 0 reads "book\" and service 10 reads "turkish\book\". Neither falls back to the
    // other folder: 4021 is missing for service 10 although the plain folder has it. Book 9 exists
    // in neither.
    const Case cases[] = {
        {0, 4021, true},  {0, 4022, false}, // only under the language folder
        {10, 4022, true}, {10, 4021, false}, {0, 9, false},
    };
    for (const Case& c : cases) {
        g_clientInfo.ServiceType = c.service;
        // The language is set for service 0 too, so those rows show that the service type, not a
        // set language, decides which folder is read.
        g_clientInfo.CurrentLanguage = &turkish;
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            Feed(mode, PacketBuilder(0x294).U32(c.bookId).U32(3).Build());
            const std::vector<testsupport::TestChatWindow::Message> chat = TakeMessages();
            if (c.opens) {
                // The book id travels as text and the packet's second number, 3, as the third
                // value. A book that opens must write nothing to the chat.
                EXPECT_EQ(TakeWindowMsgs("UIBookWnd", {94}),
                          (std::vector<WndMsg>{{94, 0, 276, 3, 0, std::to_string(c.bookId)}}));
                EXPECT_TRUE(noticetest::ChatLines(chat).empty());
            } else {
                EXPECT_EQ(g_windowMgr.GetWindow(WID_BOOKWND), nullptr) << c.bookId;
                EXPECT_EQ(noticetest::Shows(chat), 1);
                EXPECT_EQ(noticetest::ChatLines(chat),
                          (std::vector<ChatLine>{{UIM_ADDCHATLINE, "\xC3\xA5\xC0\xCC \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9",
                                                  0x000000FF, 0, ""}}))
                    << c.service << " " << c.bookId;
            }
        });
    }
}

TEST_F(NpcDialogPackets, RestartResetsTheGuideAndClansAndKindOneGoesToTheCharacterServer) {
    // Each pass fills the guide and the clan again, because the pass before has emptied them. Kind
    // 1 comes last and is the one that ends the game mode.
    for (const BYTE kind : {BYTE{0}, BYTE{2}, BYTE{1}}) {
        testsupport::ScopedNaviMaps maps({"velmora"});
        CNavi_ObjectList* velmora = g_naviMgr.FindMap("velmora");
        // Results, target, goal and marker are all filled, so that a reset which forgets one of
        // them is noticed.
        g_naviMgr.results.emplace_back(1, velmora, -1, -1, "velmora");
        g_naviMgr.target = SNaviSearchResult(1, velmora, -1, -1, "velmora");
        g_naviMgr.SetGoal(velmora, -1, -1);
        g_naviMgr.markerShown = true;
        CClanInfoMgr::DestroyInstance();
        ASSERT_TRUE(CClanInfoMgr::CreateInstance());
        CClanInfoMgr::GetInstance()->SetClanInfo(7, "Lanterns", "", "velmora.gat", {"Owls"}, {});
        g_firstLoginState = LS_LOGIN_INPUT;
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            Feed(mode, PacketBuilder(0xB3).U8(kind).Build());
            EXPECT_EQ(g_naviMgr.GetResultCount(), 0) << int(kind);
            EXPECT_EQ(g_naviMgr.GetTarget().entry, nullptr);
            EXPECT_EQ(g_naviMgr.GetGoalMap(), nullptr);
            EXPECT_FALSE(g_naviMgr.markerShown);
            // The clan manager is emptied but not destroyed: GetInstance must still return an
            // object after the packet.
            EXPECT_EQ(CClanInfoMgr::GetInstance()->m_clanName, "") << int(kind);
            EXPECT_TRUE(CClanInfoMgr::GetInstance()->m_relations.empty());
            // All three kinds clear the guide and the clan, but only kind 1 moves the login state
            // on, stops the mode and names "login.rsw" as the next world.
            if (kind == 1) {
                EXPECT_EQ(g_firstLoginState, LS_CHAR_CONNECT);
                EXPECT_EQ(mode.m_isRunning, 0);
                EXPECT_STREQ(g_modeMgr.GetNextWorldName(), "login.rsw");
            } else {
                EXPECT_EQ(g_firstLoginState, LS_LOGIN_INPUT) << int(kind);
                EXPECT_EQ(mode.m_isRunning, 1) << "the game goes on";
            }
        });
    }
}

} // namespace
