// NPC hit-point bars, monster talk, player-name answers and ranking styles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/player_name_dictionary.h"
#include "gamedata/item_record.h"
#include "gamedata/item_text_tables.h"
#include "locale/client_info.h"
#include "notice_fixture.h"
#include "packets/notices/notice_packets.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "ui/controls/item_link.h"
#include "ui/controls/ui_chat_his_box.h"

namespace {

using namespace noticetest;
using gamemodetest::RunInGameMode;
using testsupport::PacketBuilder;
using worldpackets::ActorMsg;

// Checks hit-point bars and name answers by feeding packets, and monster talk and ranking styles
// by calling their functions directly. Results are read from messages recorded by actors, from
// chat lines, from the name dictionary and from the returned style. Several tests change globals
// such as g_gameState, g_clientInfo and the item table, and put values back at their end or in
// TearDown so that later tests are not affected. HpBar builds the 0xA0E packet from an actor id
// and two signed 32-bit values, current before maximum.
std::vector<BYTE> HpBar(std::uint32_t id, std::int32_t hp, std::int32_t maximum) {
    return PacketBuilder(0xA0E).U32(id).I32(hp).I32(maximum).Build();
}

class SharedNotices : public NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        // The %s is filled with the player's name, so "tove" gives "tove arrives" or "tove
        // leaves".
        LoadMessages({{485, "%s arrives"}, {486, "%s leaves"}});
        // Makes a dictionary only if none exists, and the flag records that, so TearDown destroys
        // only one made here and leaves an existing one alone.
        if (CPlayerNameDictionary::GetInstance() == nullptr) {
            CPlayerNameDictionary::CreateInstance();
            m_ownDictionary = true;
        }
    }
    void TearDown() override {
        if (m_ownDictionary) {
            CPlayerNameDictionary::DestroyInstance();
        }
        // The monster talk test ends with one of these options set, which would keep talk out of
        // the chat in later tests.
        g_gameState.m_optNoTalkMsg = 0;
        g_gameState.m_optNoTalkMsg2 = 0;
        NoticeTest::TearDown();
    }
    bool m_ownDictionary = false;
};

TEST_F(SharedNotices, AnNpcHitPointBarGoesToActorsInViewButNotToOwnCompanions) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        std::vector<ActorMsg> npcMsgs;
        std::vector<ActorMsg> homunMsgs;
        worldpackets::AddRecordingActor(mode, 5001, 1002, &npcMsgs);
        worldpackets::AddRecordingActor(mode, 5002, 6001, &homunMsgs);
        // Marks actor 5002 as the player's own companion. It is set before the feeds, because the
        // packet for 5002 must be dropped even though that actor is in view.
        g_gameState.m_homunId = 5002;
        Feed(mode, HpBar(5001, 70, 100));
        Feed(mode, HpBar(5001, -1, 90));
        Feed(mode, HpBar(5002, 10, 20));
        // No actor has the id 5003, so this packet must pass without reaching either recorder.
        Feed(mode, HpBar(5003, 10, 20));
        // The checks below index both entries, so the test stops here if the count is wrong.
        ASSERT_EQ(npcMsgs.size(), 2u);
        EXPECT_EQ(npcMsgs[0].message, AM_SHOW_HP_GAUGE);
        EXPECT_EQ(npcMsgs[0].a1, 70);
        EXPECT_EQ(npcMsgs[0].a2, 100);
        // The field holds the bits 0xFFFFFFFF, which must arrive as -1 and not as 4294967295.
        EXPECT_EQ(npcMsgs[1].a1, -1) << "sign-extended";
        EXPECT_TRUE(homunMsgs.empty());
    });
}

TEST_F(SharedNotices, ANameAnswerFillsTheDictionaryAndWakesAWaitingLoginNotice) {
    struct Case {
        const char* name;
        bool pending;
        int state;
        int loginSwitch;
        std::vector<Line> lines;
    };
    // A pending state of 1 gives the arrival line and 0 the leaving line. With nothing pending, or
    // with the switch off, the chat stays empty.
    const Case cases[] = {
        {"no pending notice", false, 1, 1, {}},
        {"logged in", true, 1, 1, {{"tove arrives", 0x00FFFF00, 4}}},
        {"logged out", true, 0, 1, {{"tove leaves", 0x00FFFF00, 4}}},
        {"switch off", true, 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_gameState.m_friendStateNotice = c.loginSwitch;
            if (c.pending) {
                // The notice waits under the player's id, the same 4242 that the name answer
                // carries.
                mode.m_pendingLoginNotices[4242] = c.state;
            }
            Feed(mode, PacketBuilder(0x194).U32(4242).Fixed("tove", 24).Build());
            EXPECT_EQ(GetPlayerName(4242), "tove");
            // Holds with the switch off too: the answer uses up the waiting entry even when no
            // line is shown.
            EXPECT_TRUE(mode.m_pendingLoginNotices.empty());
            EXPECT_EQ(TakeLines(), c.lines);
        });
    }
    // The last case leaves the switch at 0, so it is turned on again for later tests.
    g_gameState.m_friendStateNotice = 1;
}

// A chat line links a knife whose maker the client does not know yet: its label carries
// the placeholder, and the maker's name answer reaches the chat window once.
TEST_F(SharedNotices, AnAwaitedMakerNameReachesTheChatWindowOnce) {
    // This text stands in the label while the maker's name is unknown.
    LoadMessages({{581, "someone's"}});
    g_itemDescTable[1201].identifiedDisplayName = "Knife";
    SItemRecord knife;
    knife.SetItemId(1201);
    knife.identified = 1;
    knife.type = 4;
    knife.cards[0] = 255; // made by a player
    // The maker's id, which the answers below must match to count as the awaited name.
    knife.cards[2] = 4243;
    const std::string line = "look <ITEML>" + EncodeItemLink(knife) + "</ITEML>";
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The box is handed to the chat window as its child, and the test does not delete it.
        auto* box = new UIChatHisBox();
        box->Setup(0, 0, 300, 140, 0);
        Chat()->AddChild(box);
        box->AddChatLine(line.c_str(), 0, nullptr);
        box->AddChatLine(line.c_str(), 0, nullptr); // asked for once
        auto answer = [&](const std::string& name) {
            Feed(mode, PacketBuilder(0x194).U32(4243).Fixed(name, 24).Build());
        };
        // The empty answer must also leave the id waiting: the count is 0 here and rises to 1 with
        // the first real name, which could not happen if the empty one had ended the wait.
        answer("");
        EXPECT_EQ(Chat()->Count(154), 0) << "an empty name delivers nothing";
        answer("brightling");
        EXPECT_EQ(Chat()->Count(154), 1);
        answer("brightling");
        EXPECT_EQ(Chat()->Count(154), 1) << "the id left the list";
    });
    // The table is global, so the knife's entry is taken out again.
    g_itemDescTable.erase(1201);
}

TEST_F(SharedNotices, AMonsterWithoutTalkSaysNothing) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        std::vector<ActorMsg> msgs;
        CGameActor* jellop = worldpackets::AddRecordingActor(mode, 5001, 1002, &msgs);
        ShowMonsterTalk(jellop, 1002, 1, 5, 5001);
        // Talk can come out in two places, over the actor and in the chat, so both are checked.
        EXPECT_TRUE(msgs.empty());
        EXPECT_TRUE(TakeLines().empty());
    });
}

TEST_F(SharedNotices, AMonsterSaysItsLineAndTheChatShowsItUnlessHidden) {
    struct Case {
        int hide1;
        int hide2;
        bool inChat;
    };
    // Kept so that the global service type can be put back after the loop.
    const int serviceType = static_cast<int>(g_clientInfo.ServiceType);
    g_clientInfo.ServiceType = 1; // plain talk documents
    // The second and third cases set one option each, proving that either alone keeps the line out
    // of the chat.
    for (const Case c : {Case{0, 0, true}, Case{1, 0, false}, Case{0, 1, false}}) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // Index 1 matches the job number passed to ShowMonsterTalk below, and the empty name
            // fills index 0. The talk table spells the same name in lower case.
            g_gameState.m_jobNames = {"", "Jellop"};
            const std::string table = "<enemy_monster_talk_table><jellop><attack>Blub!</attack></jellop>"
                                      "</enemy_monster_talk_table>";
            g_gameState.m_xmlMonsterTalk.SetRawText(table.data(), table.data() + table.size());
            std::vector<ActorMsg> msgs;
            CGameActor* jellop = worldpackets::AddRecordingActor(mode, 5001, 1002, &msgs);
            // The speaker's name in the chat line comes from this card: the expected text has a
            // small "jellop", while the job name is "Jellop".
            mode.GetNameCardHolder().SetName(5001, "jellop");
            g_gameState.m_optNoTalkMsg = c.hide1;
            g_gameState.m_optNoTalkMsg2 = c.hide2;
            ShowMonsterTalk(jellop, 1, 0, 0, 5001);
            // The actor gets its AM_SAY in all three cases. The options affect only the chat line.
            ASSERT_EQ(msgs.size(), 1u);
            EXPECT_EQ(msgs[0].message, AM_SAY);
            const std::vector<Line> lines = TakeLines();
            ASSERT_EQ(lines.size(), c.inChat ? 1u : 0u) << c.hide1 << c.hide2;
            if (c.inChat) {
                EXPECT_EQ(lines[0].text, "jellop : Blub!");
                EXPECT_EQ(lines[0].colour, 0x00FAFAFAu);
            }
        });
    }
    g_clientInfo.ServiceType = serviceType;
    // Replaces the talk with an empty table, so later tests do not find the line set up in the
    // loop.
    const std::string none = "<enemy_monster_talk_table></enemy_monster_talk_table>";
    g_gameState.m_xmlMonsterTalk.SetRawText(none.data(), none.data() + none.size());
}

TEST_F(SharedNotices, RankingStylesByKind) {
    struct Case {
        int kind;
        std::string heading;
        DWORD line;
        DWORD frame;
    };
    // Kinds 0 to 3 have their own headings, though 0 and 3 share their colours, so there only the
    // heading tells them apart. 7 and -1 lie above and below the known kinds and must both give
    // the plain rule with zero colours.
    const Case cases[] = {
        {0, "========== BLACKSMITH RANK ============", 0x009B9B9B, 0x00CDCDCD},
        {1, "=========== ALCHEMIST RANK =============", 0x009BCD9B, 0x00CDFFCD},
        {2, "============ QUANFA RANK =============", 0x00CD9B9B, 0x00FFCDCD},
        {3, "=========== KILLER RANK ==============", 0x009B9B9B, 0x00CDCDCD},
        {7, "===========================================", 0, 0},
        {-1, "===========================================", 0, 0},
    };
    for (const Case& c : cases) {
        const SRankingStyle& style = GetRankingStyle(c.kind);
        EXPECT_EQ(style.heading, c.heading) << c.kind;
        EXPECT_EQ(style.lineColour, c.line) << c.kind;
        EXPECT_EQ(style.frameColour, c.frame) << c.kind;
    }
}

} // namespace
