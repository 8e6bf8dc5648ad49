// Name cards, player names by id, ranking lists and points, ranking numbers above actors,
// member marks and the small actor notices.
#include <gtest/gtest.h>

#include "actors/actor_name_card_holder.h"
#include "actors/npc.h"
#include "actors/pc.h"
#include "actors/player_name_dictionary.h"
#include "effects/skill/tes_effect.h"
#include "locale/client_info.h"
#include "modes/game/game_mode_social_ids.h"
#include "packets/notices/notice_packets.h"
#include "social_packet_fixture.h"
#include "world/map_property_mgr.h"
#include "ui/controls/ui_gage.h"
#include "world/world.h"

namespace {

using namespace socialtest;
using gamemodetest::RunInGameMode;
using noticetest::kMemberId;
using noticetest::kOwnId;
using noticetest::kStrangerId;

// These tests feed name, ranking, gauge and map-mark packets into a game mode and check the state
// they leave: name cards, the player-name dictionary, rank values on actors, effects, gauges and
// chat lines. Actors are found by id, so a test adds the ones it needs to the world before feeding
// packets about them. The ranking packets also need a ranking display, turned on by the map type
// or by a map property. The dictionary is a singleton that the fixture makes and destroys, and it
// resets the administrator list, title and rank-one time it shares with the client.
const std::map<int, std::string> kTexts = {
    {581, "(unknown)"},  {582, "%s rank %d"}, {583, "%s out at %d"},
    {901, "%d then %d"}, {953, "%d/%d"},      {2631, "npc busy"},
};

// Four names of 24 bytes each, in packet order. The fourth ends up as the card's guild position.
std::vector<BYTE> NameCard(std::uint32_t id, const std::string& name, const std::string& party,
                           const std::string& guild, const std::string& fourth) {
    return PacketBuilder(0x195).U32(id).Fixed(name, 24).Fixed(party, 24).Fixed(guild, 24).Fixed(fourth, 24).Build();
}
// The rank comes before the total here, but actors keep them the other way round: total at index
// 0, rank at index 1.
std::vector<BYTE> Ranking(std::uint32_t id, std::int32_t rank, std::int32_t total) {
    return PacketBuilder(0x19A).U32(id).I32(rank).I32(total).Build();
}

// The server's notice that the map is a ranking map (map type 5), through the dispatch.
void EnterRankingMap(CGameMode& mode) { worldpackets::Feed(mode, PacketBuilder(0x1D6).I16(5).Build()); }

class NameRankingPackets : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        LoadMessages(kTexts);
        // Made once the texts are loaded; a lookup of an id without a name answers with text 581,
        // "(unknown)".
        CPlayerNameDictionary::CreateInstance();
        // Zero means no rank-one time is running, so a test can tell a start from a leftover.
        g_timeAttackStart = 0;
    }
    void TearDown() override {
        CPlayerNameDictionary::DestroyInstance();
        g_clientInfo.AdminAids.clear();
        g_timeAttackStart = 0;
        g_gameState.m_titleId = 0;
        SocialTest::TearDown();
    }
};

TEST_F(NameRankingPackets, NameCardsOverwriteAsTheirPacketsSay) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        CActorNameCardHolder& cards = mode.GetNameCardHolder();
        // The name-only packet. For an unknown id it creates a card, but one that does not yet
        // count as resolved.
        Feed(mode, PacketBuilder(0x95).U32(kStrangerId).Fixed("Solo", 24).Build());
        EXPECT_TRUE(cards.HasNameCard(kStrangerId)) << "a card is made for a new id";
        EXPECT_EQ(cards.GetName(kStrangerId), "Solo");
        EXPECT_FALSE(cards.GetNameCard(kStrangerId).IsResolved()) << "holding only the name";

        // Gives the card a title beforehand, so that the check below can show the whole-card
        // packet removing it.
        cards.SetTitleName(kMemberId, "Hero");
        Feed(mode, NameCard(kMemberId, "Bob", "Crew", "Guild", "Chief"));
        // This is a copy of the card. It does not follow later packets, which is why it is read
        // again after the 0xADF packet.
        CActorNameCard card = cards.GetNameCard(kMemberId);
        EXPECT_EQ(card.partyName, "Crew");
        EXPECT_EQ(card.guildPositionName, "Chief");
        EXPECT_EQ(card.titleName, "") << "a whole card clears the title";
        EXPECT_TRUE(card.IsResolved());

        Feed(mode, PacketBuilder(0x95).U32(kMemberId).Fixed("Bobby", 24).Build());
        EXPECT_EQ(cards.GetNameCard(kMemberId).name, "Bobby");
        EXPECT_EQ(cards.GetNameCard(kMemberId).guildName, "Guild") << "only the name changes";

        // This packet carries a group id and a group name in place of the guild names, so party,
        // guild and position are emptied rather than left over from the earlier card.
        Feed(mode, PacketBuilder(0xADF).U32(kMemberId).U32(42).Fixed("Bob", 24).Fixed("Sixth", 24).Build());
        card = cards.GetNameCard(kMemberId);
        EXPECT_EQ(card.partyName, "");
        EXPECT_EQ(card.guildName, "");
        EXPECT_EQ(card.guildPositionName, "");
        EXPECT_EQ(card.groupName, "Sixth");
        EXPECT_EQ(card.groupId, 42u);
    });
}

TEST_F(NameRankingPackets, ThePetFollowsItsActorsName) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The pet is recognised by id: a name for this actor must also be copied into the pet's
        // own name field.
        g_gameState.m_petId = static_cast<std::int32_t>(kStrangerId);
        Feed(mode, PacketBuilder(0xADF).U32(kStrangerId).U32(0).Fixed("Fluff", 24).Fixed("", 24).Build());
        EXPECT_STREQ(g_gameState.m_petName, "Fluff");
        // The pet id is global and this fixture's TearDown does not touch it, so it is put back
        // here.
        g_gameState.m_petId = -1;
    });
}

TEST_F(NameRankingPackets, PlayerNamesAndListedIds) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        CPlayerNameDictionary& names = *CPlayerNameDictionary::GetInstance();
        Feed(mode, PacketBuilder(0x194).U32(11).Fixed("Ann", 24).Build());
        EXPECT_EQ(names.GetName(11), "Ann");
        // The leading number is a result code. Result 3 stores the name, while 4 and 5 leave the
        // dictionary as it was.
        Feed(mode, PacketBuilder(0xAF7).U16(3).U32(12).Fixed("Bea", 24).Build());
        EXPECT_EQ(names.GetName(12), "Bea");
        Feed(mode, PacketBuilder(0xAF7).U16(4).U32(13).Fixed("Ignored", 24).Build());
        EXPECT_EQ(names.GetName(13), "(unknown)");
        Feed(mode, PacketBuilder(0xAF7).U16(5).U32(14).Fixed("Cid", 24).Build());
        EXPECT_EQ(names.GetName(14), "(unknown)") << "result 5 names no one";

        // Id 21 waits twice. One answer must remove both entries and leave 22 waiting.
        g_gameState.m_accountNameRequests = {{21, 0}, {22, 0}, {21, 5}};
        Feed(mode, PacketBuilder(0x1E0).U32(21).Fixed("Dee", 24).Build());
        EXPECT_EQ(g_gameState.m_accountNameRequests, (std::vector<std::pair<std::int32_t, DWORD>>{{22, 0}}));
        // Checked first because back() on an empty vector is undefined.
        ASSERT_FALSE(g_gameState.m_receivedAccountNames.empty());
        EXPECT_EQ(g_gameState.m_receivedAccountNames.back(), (std::pair<std::int32_t, std::string>{21, "Dee"}));
        g_gameState.m_accountNameRequests.clear();
        g_gameState.m_receivedAccountNames.clear();
    });
}

TEST_F(NameRankingPackets, RankingListLines) {
    // Exactly as long as the packet's name field, so no room is left for a terminator and the
    // reader must stop at 24 bytes.
    const std::string full(24, 'z');
    PacketBuilder b(0x97D);
    // The body is the kind, ten names, ten point values in the same order, and last the player's
    // own points. The loops fill places three to ten with blanks and zeros so that the own points
    // land at the right offset.
    b.I16(7).Fixed(full, 24).Fixed("next", 24);
    for (int i = 2; i < 10; ++i) {
        b.Fixed("", 24);
    }
    b.I32(120).I32(99);
    for (int i = 2; i < 10; ++i) {
        b.I32(0);
    }
    b.I32(5);
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, b.Build());
        const std::vector<Line> lines = TakeLines();
        // Index 0 is the heading, entries start at index 1, and the player's own points and the
        // closing rule are the last two.
        ASSERT_EQ(lines.size(), 14u);
        const SRankingStyle& style = GetRankingStyle(7);
        // Kind 7 has no style of its own: colour 0, which the chat window shows in its default white.
        EXPECT_EQ(style.lineColour, 0u);
        EXPECT_EQ(style.frameColour, 0u);
        constexpr DWORD kShown = 0x00FFFFFF;
        EXPECT_EQ(lines[0], (Line{style.heading, kShown, 0}));
        EXPECT_EQ(lines[1], (Line{"[  1 ] " + full + "  :   120 POINT", kShown, 0}));
        // The points fill six characters after the colon: three spaces before 120, four before 99
        // and five before the player's 5.
        EXPECT_EQ(lines[2], (Line{"[  2 ] next                :    99 POINT", kShown, 0}));
        EXPECT_EQ(lines[12], (Line{"MY POINT    :     5 POINT ", kShown, 0}));
        EXPECT_EQ(lines[13].text, "===========================================");
    });
}

TEST_F(NameRankingPackets, RankingPointsByKind) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, PacketBuilder(0x97E).I16(0).U32(3).U32(4).Build());
        Feed(mode, PacketBuilder(0x97E).I16(3).U32(7).U32(8).Build());
        Feed(mode, PacketBuilder(0x97E).I16(4).U32(7).U32(8).Build());
        // Kind 0 puts its two numbers into text 901. Kinds 3 and 4 together add a single line,
        // made from text 953.
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"3 then 4", 0x00CDCDCD, 0}, {"7/8", 0x00CDCDCD, 0}}));
    });
}

TEST_F(NameRankingPackets, ThePlayersRankMoves) {
    struct Case {
        std::int32_t from;
        std::int32_t to;
        std::vector<Line> lines;
    };
    // A line appears when the rank crosses tenth place: 11 to 10 enters, 10 to 11 drops out. Moves
    // inside the top ten, or no move, print nothing.
    const std::vector<Case> cases = {
        {11, 10, {{"Tove rank 10", 0x0000FFFF, 0}}},
        {10, 11, {{"Tove out at 11", 0x0000FFFF, 0}}},
        {5, 4, {}},
        {4, 4, {}},
        {1, 1, {}},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            RecordingPlayer* player = PreparePlayer(mode);
            EnterRankingMap(mode);
            // Entering the map may already have sent messages to the player; dropping them lets
            // the effect count below cover the ranking packet alone.
            player->messages.clear();
            // The state before the packet: a total of 30 and the old rank. The packet brings a
            // total of 31, so both values can be seen to change.
            player->m_rankValues[0] = 30;
            player->m_rankValues[1] = c.from;
            // A recognisable running time. It survives when rank one is kept, from 1 to 1, and is
            // set to 0 for the other moves, which end below rank one.
            g_timeAttackStart = 777;
            Feed(mode, Ranking(kOwnId, c.to, 31));
            EXPECT_EQ(TakeLines(), c.lines) << c.from << " to " << c.to;
            EXPECT_EQ(player->m_rankValues[0], 31);
            EXPECT_EQ(player->m_rankValues[1], c.to);
            EXPECT_EQ(g_timeAttackStart, c.to == 1 ? 777u : 0u) << "rank one keeps its time when it was one";
            // The old mark is removed once per packet, even when the rank stays the same, as from
            // 4 to 4.
            EXPECT_EQ(player->Count(AM_REMOVE_EFFECT), 1);
        });
    }
}

TEST_F(NameRankingPackets, RankOneStartsTheRankOneTime) {
    RunInGameMode([&](CGameMode& mode) {
        RecordingPlayer* player = PreparePlayer(mode);
        EnterRankingMap(mode);
        // The old rank must differ from one, because a player who already held rank one keeps the
        // earlier time.
        player->m_rankValues[1] = 2;
        Feed(mode, Ranking(kOwnId, 1, 5));
        // The time is read from the fixture's clock, so the comparison can be exact.
        EXPECT_EQ(g_timeAttackStart, m_clock.Now());
    });
}

TEST_F(NameRankingPackets, RankingNeedsTheDisplayAndAVisibleActor) {
    RunInGameMode([&](CGameMode& mode) {
        RecordingPlayer* player = PreparePlayer(mode);
        std::vector<ActorMsg> log;
        worldpackets::RecordingActor* other = worldpackets::AddRecordingActor(mode, kMemberId, 0, &log);
        // Neither the map type nor the property is set yet, so both packets must be ignored, for
        // the player as well as for others.
        Feed(mode, Ranking(kOwnId, 3, 9));
        Feed(mode, Ranking(kMemberId, 3, 9));
        EXPECT_TRUE(log.empty()) << "no ranking display";
        EXPECT_EQ(player->m_rankValues[1], 0);

        CMapPropertyMgr::CreateInstance();
        // The second way to turn on the display: property 17 on the current map, without the
        // map-type packet.
        CMapPropertyMgr::GetInstance()->SetProperty(g_gameState.m_curMapId, 17, 1);
        // With this effect state the actor counts as hidden, and its rank must not give it away.
        other->m_effectState = 0x40;
        Feed(mode, Ranking(kMemberId, 3, 9));
        EXPECT_TRUE(log.empty()) << "a hidden actor shows no rank";

        other->m_effectState = 0;
        // Rank 12 of 9 is past ten. The values are still passed on, total in a1 and rank in a2,
        // and the old mark 159 is removed, but no new mark follows, hence two messages.
        Feed(mode, Ranking(kMemberId, 12, 9));
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0].message, AM_SET_RANK_VALUE);
        EXPECT_EQ(log[0].a1, 9);
        EXPECT_EQ(log[0].a2, 12);
        EXPECT_EQ(log[1].message, AM_REMOVE_EFFECT);
        EXPECT_EQ(log[1].a1, 159);

        log.clear();
        // The list is checked against the actor the packet is about, not against the player who
        // receives it.
        g_clientInfo.AdminAids = {kMemberId};
        Feed(mode, Ranking(kMemberId, 3, 9));
        EXPECT_TRUE(log.empty()) << "an administrator's rank is not shown to others";
        // Destroyed here because this test made it; left alive, its property would keep the
        // display on for later tests.
        CMapPropertyMgr::DestroyInstance();
    });
}

// A shown rank reaches the mark (effect 159) as its level, and the mark's red deepens with
// it: (250, 250 - 25 x rank, 250 - 25 x rank).
TEST_F(NameRankingPackets, TheRankMarkIsColouredByTheRank) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        EnterRankingMap(mode);
        std::vector<ActorMsg> log;
        worldpackets::RecordingActor* other = worldpackets::AddRecordingActor(mode, kMemberId, 0, &log);
        for (const int rank : {0, 1, 4, 10}) {
            // The size is taken anew before each packet, so the check counts what that packet
            // adds, and back() is then the new mark.
            const std::size_t before = other->GetEffects().size();
            Feed(mode, Ranking(kMemberId, rank, 20));
            ASSERT_EQ(other->GetEffects().size(), before + 1) << rank;
            CTesEffect* mark = other->GetEffects().back();
            ASSERT_EQ(mark->m_effectId, 159);
            EXPECT_EQ(mark->m_level, rank);
            // Called by hand because the test runs no world step; the mark's coloured card is
            // expected in its primitive list afterwards.
            mark->ProcessGroundMark(mark->m_effectId);
            ASSERT_FALSE(mark->m_primList.empty()) << rank;
            const CEffectPrim& card = *mark->m_primList.back();
            EXPECT_EQ(card.m_red, 250) << rank;
            // Rank 0 gives 250, rank 1 gives 225, rank 4 gives 150 and rank 10 gives 0. Rank 11
            // would give -25, outside a colour's range, and the last check shows that it adds no
            // mark.
            EXPECT_EQ(card.m_green, 250 - 25 * rank) << rank;
            EXPECT_EQ(card.m_blue, 250 - 25 * rank) << rank;
        }
        const std::size_t before = other->GetEffects().size();
        Feed(mode, Ranking(kMemberId, 11, 20));
        EXPECT_EQ(other->GetEffects().size(), before) << "ranks past ten show no mark";
    });
}

TEST_F(NameRankingPackets, MemberMarksAndGauges) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The negative coordinate checks that positions are read as signed 16-bit numbers; read as
        // unsigned, -3 would arrive as 65533.
        Feed(mode, PacketBuilder(0x107).U32(kMemberId).I16(-3).I16(40).Build());
        EXPECT_EQ(TakeModeMsgs(gamemsg::MM_SET_MEMBER_DOT),
                  (std::vector<WndMsg>{{gamemsg::MM_SET_MEMBER_DOT, kMemberId, -3, 40}}));
        // The player's own id is filtered out for this mark; the same packet about another member
        // must pass.
        Feed(mode, PacketBuilder(0x1EB).U32(kOwnId).I16(1).I16(2).Build());
        EXPECT_TRUE(TakeModeMsgs(gamemsg::MM_SET_MARK_DOT).empty()) << "the player's own position";
        Feed(mode, PacketBuilder(0x1EB).U32(kMemberId).I16(1).I16(2).Build());
        EXPECT_EQ(TakeModeMsgs(gamemsg::MM_SET_MARK_DOT),
                  (std::vector<WndMsg>{{gamemsg::MM_SET_MARK_DOT, kMemberId, 1, 2}}));

        std::vector<ActorMsg> log;
        worldpackets::AddRecordingActor(mode, kStrangerId, 0, &log);
        Feed(mode, PacketBuilder(0xA36).U32(kStrangerId).U8(10).Build());
        Feed(mode, PacketBuilder(0x977).U32(kStrangerId).I32(500).I32(900).Build());
        // No actor with this id was added, so the packet has nobody to reach and the log stays at
        // two messages.
        Feed(mode, PacketBuilder(0xA36).U32(kMemberId).U8(10).Build());
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0].message, AM_MONSTER_GAUGE);
        EXPECT_EQ(log[0].a1, 10);
        // This gauge packet carries one byte and no maximum, so the scale of 20 is supplied by the
        // client. The 0x977 packet brings both numbers itself.
        EXPECT_EQ(log[0].a2, 20) << "ten of twenty: half full";
        EXPECT_EQ(log[1].a1, 500);
        EXPECT_EQ(log[1].a2, 900);
    });
}

TEST_F(NameRankingPackets, AMonstersGaugeFollowsItAndAnswersTheMonsterHpSwitch) {
    g_gameState.BuildChatCommands(); // as start-up does
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // A real actor instead of a recording one, because the test looks at the gauge window the
        // actor itself keeps.
        auto* monster = new CNpc;
        monster->m_id = static_cast<int>(kStrangerId);
        monster->SetJob(1002);
        mode.GetWorld()->objects.push_back(monster);
        mode.GetWorld()->actors.push_back(monster);
        Feed(mode, PacketBuilder(0x977).U32(kStrangerId).I32(500).I32(900).Build());
        UIMonsterGage* gauge = monster->GetMonsterGage();
        ASSERT_NE(gauge, nullptr);
        // The position is remembered and compared by difference, so the test does not depend on
        // where the gauge is first placed.
        const int x = gauge->GetX();
        const int y = gauge->GetY();
        // The camera drew the monster elsewhere: the gauge goes with it on the next step.
        monster->m_screenX += 40;
        monster->m_screenY += 10;
        mode.GetWorld()->OnProcess();
        EXPECT_EQ(gauge->GetX(), x + 40);
        EXPECT_EQ(gauge->GetY(), y + 10);
        EXPECT_NE(gauge->GetShow(), 0);

        // Takes the path of a typed command: the line is parsed into a code and its parts, and
        // these go to the mode. The parser needs the command table built at the top of the test.
        auto type = [&](const char* line) {
            int code = 0;
            std::string parts[3];
            g_gameState.ParseChatCommand(line, code, parts);
            mode.SendMsg(MM_CHAT_LINE, code, reinterpret_cast<std::intptr_t>(parts), 0, 0);
        };
        // The same command turns the gauges off and on again, so the second use also leaves the
        // global switch as it was found.
        type("/monsterhp");
        ASSERT_EQ(g_gameState.m_isShowMonsterHp, 0);
        // The command changes the switch alone; the gauge takes it up on the next world step, so a
        // step is needed before each check.
        mode.GetWorld()->OnProcess();
        EXPECT_EQ(gauge->GetShow(), 0) << "switched off";
        type("/monsterhp");
        mode.GetWorld()->OnProcess();
        EXPECT_NE(gauge->GetShow(), 0) << "switched on again";

        // A cloaked monster hides its gauge; a dead one shows it empty.
        Feed(mode, PacketBuilder(0x977).U32(kStrangerId).I32(300).I32(900).Build());
        // The option bits are the third value after the id; the other fields stay zero so that
        // nothing but the bits changes.
        auto options = [&](std::uint32_t bits) {
            Feed(mode, PacketBuilder(0x229).U32(kStrangerId).I16(0).I16(0).U32(bits).U8(0).Build());
        };
        options(1u << 2);
        mode.GetWorld()->OnProcess();
        EXPECT_EQ(gauge->GetShow(), 0) << "option bit 2";
        // The cloak is lifted first, otherwise the gauge would be hidden for that reason and the
        // check on the dead monster would prove nothing.
        options(0);
        Feed(mode, PacketBuilder(0x80).U32(kStrangerId).U8(1).Build()); // died
        ASSERT_EQ(monster->m_state, ACTOR_DEAD);
        monster->OnProcess(); // its own step: the world would take the body away at once
        EXPECT_NE(gauge->GetShow(), 0);
        // Death empties the value, which was 300 after the last gauge packet, while the maximum of
        // 900 is kept.
        EXPECT_EQ(gauge->m_value1, 0);
        EXPECT_EQ(gauge->m_max1, 900);
    });
}

TEST_F(NameRankingPackets, TitledCardsChangeOnlyThePlayersOwnTitle) {
    // The whole card with a title id added at the end, built for any id so that both halves of the
    // test use the same contents.
    auto card = [](std::uint32_t id, std::uint32_t title) {
        return PacketBuilder(0xA30)
            .U32(id)
            .Fixed("Name", 24)
            .Fixed("Party", 24)
            .Fixed("Guild", 24)
            .Fixed("Fourth", 24)
            .U32(title)
            .Build();
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // A value different from the 9 in the packets, so that both a change and its absence can
        // be seen.
        g_gameState.m_titleId = 5;
        Feed(mode, card(kMemberId, 9));
        EXPECT_EQ(g_gameState.m_titleId, 5) << "another player's card";
        const CActorNameCard& other = mode.GetNameCardHolder().GetNameCard(kMemberId);
        EXPECT_EQ(other.guildPositionName, "Fourth");
        // The packet brings the title as a number; the card holds the text looked up for it.
        EXPECT_EQ(other.titleName, g_gameState.GetTitleString(9));
        EXPECT_TRUE(other.IsResolved());

        // The same packet for the player's own id does update the global title.
        Feed(mode, card(kOwnId, 9));
        EXPECT_EQ(g_gameState.m_titleId, 9);
    });
}

TEST_F(NameRankingPackets, DynamicNpcResults) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // Runs through result codes 0 to 4. With the 0xA15 packet that makes six packets, of which
        // three produce a line and the rest stay silent.
        for (std::uint32_t result : {0u, 1u, 2u, 3u, 4u}) {
            Feed(mode, PacketBuilder(0xA17).U32(result).Build());
        }
        Feed(mode, PacketBuilder(0xA15).Zeros(10).Build());
        // The first two texts are not in the message table above, so they do not depend on the
        // loaded messages; "npc busy" is message 2631.
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"dynamic npc create error found(unknown) ", 0x0064FFFF, 0},
                                                  {"dynamic npc not found ", 0x0064FFFF, 0},
                                                  {"npc busy", 0x0064FFFF, 0}}));
    });
}

} // namespace
