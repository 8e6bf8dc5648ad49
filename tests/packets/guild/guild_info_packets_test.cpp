// Guild information and lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "guild_packet_fixture.h"

namespace {

using namespace guildtest;
using gamemodetest::RunInGameMode;
using noticetest::Line;

// Builds one 104-byte member record: two ids, five 16-bit values, three 32-bit values, a 50-byte
// memo and a 24-byte name. The record holds online before position, while the parameters take
// position first and online last. The fixed 7 and 55 are what the list test expects back as job
// and list number.
std::vector<BYTE> MemberEntry(std::uint32_t account, std::uint32_t character, std::uint32_t exp, std::uint32_t position,
                              const std::string& name, std::uint32_t online = 1) {
    return PacketBuilder::Entry()
        .U32(account)
        .U32(character)
        .I16(3)
        .I16(4)
        .I16(1)
        .I16(7)
        .I16(55)
        .U32(exp)
        .U32(online)
        .U32(position)
        .Fixed("memo", 50)
        .Fixed(name, 24)
        .Build();
}

// The entries follow each other with no count in front, so the number of members has to come from
// the size of the packet.
std::vector<BYTE> MemberList(const std::vector<std::vector<BYTE>>& entries) {
    PacketBuilder packet(0x154, true);
    for (const auto& entry : entries) {
        packet.Bytes(entry);
    }
    return packet.Build();
}

// Each pair becomes 28 bytes, the position id and then its name in a 24-byte field.
std::vector<BYTE> PositionNames(const std::vector<std::pair<std::uint32_t, std::string>>& names) {
    PacketBuilder packet(0x166, true);
    for (const auto& [id, name] : names) {
        packet.U32(id).Fixed(name, 24);
    }
    return packet.Build();
}

class GuildInfoPackets : public GuildPacketTest {};

// The master flag comes from comparing the master name in the packet with the player's own name,
// and case counts: "aldric" leaves the flag at 0 for the player Aldric.
TEST_F(GuildInfoPackets, InfoStoresValuesAndSetsTheMasterFlagByExactName) {
    struct Case {
        const char* master;
        int isMaster;
    };
    for (const Case& c : {Case{"Aldric", 1}, Case{"aldric", 0}, Case{"Someone", 0}}) {
        RunInGameMode([&](CGameMode& mode) {
            PrepareNamedPlayer(mode, "Aldric");
            const std::vector<BYTE> packet = PacketBuilder(0x150)
                                                 .U32(77)
                                                 .U32(49)
                                                 .U32(12)
                                                 .U32(56)
                                                 .U32(4)
                                                 .U32(5)
                                                 .U32(6)
                                                 .U32(7)
                                                 .U32(8)
                                                 .U32(9)
                                                 .U32(3)
                                                 .Fixed("Lanterns", 24)
                                                 .Fixed(c.master, 24)
                                                 .Bytes(std::string(16, 'T'))
                                                 .Build();
            // The id takes 2 bytes, the eleven numbers 44, the two names 48 and the territory 16,
            // which makes 110. A slip in the builder chain stops the test here, before the handler
            // reads shifted fields.
            ASSERT_EQ(packet.size(), 110u);
            Feed(mode, packet);
            const CGuildInfoStore& store = g_guildInfoStore;
            EXPECT_EQ(store.m_isMaster, c.isMaster) << c.master;
            EXPECT_EQ(store.m_guildName, "Lanterns");
            // The 16 bytes are filled with no terminator and the packet ends right behind them, so
            // the reader has to stop at the field's width.
            EXPECT_EQ(store.m_thirdName, std::string(16, 'T')) << "the territory ends with its 16 bytes";
            EXPECT_EQ(store.m_guildId, 77);
            EXPECT_EQ(store.m_guildValue1, 49);
            EXPECT_EQ(store.m_memberCount, 12);
            EXPECT_EQ(store.m_maxMembers, 56);
            EXPECT_EQ(store.m_markX, 8);
            EXPECT_EQ(store.m_markY, 9);
            EXPECT_EQ(store.m_emblemVersion, 3);
            EXPECT_EQ(GuildRefreshes(), 0) << "no tab window is open";
        });
    }
}

// Follows position names and shares through three kinds of packet. Names are looked up when a list
// or a new member is taken in, so the order in which the packets are fed decides which names the
// members show.
TEST_F(GuildInfoPackets, MemberListSharesAndPositionNames) {
    RunInGameMode([&](CGameMode& mode) {
        PrepareNamedPlayer(mode, "Aldric");
        g_windowMgr.MakeWindow(WID_GUILDMEMBERMANAGEWND);
        // The messages from making the window are taken away first, so that the refresh count
        // below holds only what the packets cause.
        itemtest::TakeWindowMsgs("UIGuildMemberManageWnd");
        Feed(mode, PositionNames({{1, "Captain"}}));
        Feed(mode, MemberList({MemberEntry(10, 100, 0, 1, "Bea"), MemberEntry(11, 101, 0, 2, "Cid")}));
        ASSERT_EQ(g_guildInfoStore.m_members.size(), 2u);
        EXPECT_EQ(g_guildInfoStore.m_memberCount, 2);
        const SGuildMemberInfo& bea = g_guildInfoStore.m_members.front();
        const SGuildMemberInfo& cid = g_guildInfoStore.m_members.back();
        // The experience of both members adds up to 0, so a plain division by the total would have
        // no valid result. The expected share in that case is 0.
        EXPECT_EQ(bea.share, 0.0f) << "all at 0 experience: every share is 0";
        EXPECT_EQ(bea.positionName, "Captain");
        EXPECT_EQ(cid.positionName, "") << "a position without a name";
        EXPECT_EQ(bea.characterName, "Bea");
        EXPECT_EQ(bea.memo, "memo");
        EXPECT_EQ(bea.job, 7);
        EXPECT_EQ(bea.listNumber, 55);
        EXPECT_EQ(GuildRefreshes(), 2);

        // A later name does not rename listed members until shares are worked out again.
        Feed(mode, PositionNames({{2, "Scout"}}));
        EXPECT_EQ(g_guildInfoStore.m_members.back().positionName, "");
        // The packet 0x182 is dropped while the members flag is clear, so the flag has to be set
        // before the new member is fed.
        g_guildInfoStore.m_requested[GUILD_TAB_MEMBERS] = 1;
        Feed(mode, PacketBuilder(0x182).Bytes(MemberEntry(12, 102, 300, 2, "Dot")).Build());
        ASSERT_EQ(g_guildInfoStore.m_members.size(), 3u);
        // The total is now 0 + 0 + 300, so Dot holds 300 of 300, or 100 percent. The same pass
        // over the list gives Cid the name "Scout", which had arrived earlier without any effect
        // on him.
        EXPECT_EQ(g_guildInfoStore.m_members.back().share, 100.0f);
        auto second = std::next(g_guildInfoStore.m_members.begin());
        EXPECT_EQ(second->positionName, "Scout");
        // The new member's name is filed under the character id 102, not under the account id 12.
        EXPECT_TRUE(CPlayerNameDictionary::GetInstance()->HasName(102));
    });
}

// The three page flags: while a flag is clear the packet that depends on it is dropped.
TEST_F(GuildInfoPackets, PageFlagsDropTheirPackets) {
    // The predicate `changed` looks at the global store after the packet. It must be false for the
    // starting records set up in the loop, so that one predicate proves both the dropped packet
    // and the applied one.
    struct Case {
        const char* what;
        int tab;
        std::vector<BYTE> packet;
        std::function<bool()> changed;
    };
    const std::vector<Case> cases = {
        {"member add", GUILD_TAB_MEMBERS, PacketBuilder(0x182).Bytes(MemberEntry(12, 102, 0, 0, "Dot")).Build(),
         [] { return g_guildInfoStore.m_members.size() == 1; }},
        {"position change", GUILD_TAB_POSITIONS,
         PacketBuilder(0x174, true).U32(4).U32(0x111).U32(2).U32(3).Fixed("Chief", 24).Build(),
         [] { return g_guildInfoStore.m_positions.front().positionName == "Chief"; }},
        {"relation add", GUILD_TAB_INFO, PacketBuilder(0x185).U32(1).U32(500).Fixed("Rivals", 24).Build(),
         [] { return g_guildInfoStore.m_relations.size() == 2; }},
        {"relation remove", GUILD_TAB_INFO, PacketBuilder(0x184).U32(400).U32(0).Build(),
         [] { return g_guildInfoStore.m_relations.empty(); }},
    };
    for (const Case& c : cases) {
        for (int flag : {0, 1}) {
            RunInGameMode([&](CGameMode& mode) {
                PrepareNamedPlayer(mode, "Aldric");
                // Every run begins with a new store holding one position and one relation, so no
                // record or flag carries over from the run before. The position id 4 and the
                // relation id 400 are the ones the packets name, while the added relation 500
                // becomes the second record.
                g_guildInfoStore = CGuildInfoStore();
                g_guildInfoStore.m_positions.push_back(SGuildPositionInfo{0, 4, "Old", 0, 0, 0, 0});
                g_guildInfoStore.m_relations.push_back(SGuildRelationInfo{400, 0, "Friends"});
                g_guildInfoStore.m_requested[c.tab] = flag;
                Feed(mode, c.packet);
                EXPECT_EQ(c.changed(), flag == 1) << c.what << " with the flag " << flag;
            });
        }
    }
}

// The rights come as one number with a bit for each: 0x1 is right1, 0x10 is right2 and 0x100 is
// right3. So 0x101 gives 1, 0, 1, and the later 0x10 turns right2 on.
TEST_F(GuildInfoPackets, PositionChangeKeepsTheNameAndTheBits) {
    RunInGameMode([&](CGameMode& mode) {
        PrepareNamedPlayer(mode, "Aldric");
        g_guildInfoStore.m_requested[GUILD_TAB_POSITIONS] = 1;
        Feed(mode, PacketBuilder(0x160, true).U32(4).U32(0x101).U32(2).U32(3).Build());
        ASSERT_EQ(g_guildInfoStore.m_positions.size(), 1u);
        EXPECT_EQ(g_guildInfoStore.m_positions.front().right1, 1);
        EXPECT_EQ(g_guildInfoStore.m_positions.front().right2, 0);
        EXPECT_EQ(g_guildInfoStore.m_positions.front().right3, 1);
        // Two 40-byte entries, each with a name behind its four numbers. Position 4 is already in
        // the list and is changed in place. Position 6 is not, so only the table of names takes
        // something from it.
        Feed(mode, PacketBuilder(0x174, true)
                       .U32(4)
                       .U32(0x10)
                       .U32(8)
                       .U32(9)
                       .Fixed("Chief", 24)
                       .U32(6)
                       .U32(0)
                       .U32(0)
                       .U32(0)
                       .Fixed("Nobody", 24)
                       .Build());
        const SGuildPositionInfo& position = g_guildInfoStore.m_positions.front();
        EXPECT_EQ(position.positionName, "Chief");
        EXPECT_EQ(position.right2, 1);
        EXPECT_EQ(position.numberA, 8);
        EXPECT_EQ(position.numberB, 9);
        EXPECT_EQ(g_guildInfoStore.m_positions.size(), 1u) << "an unknown position adds no record";
        EXPECT_EQ(g_guildInfoStore.m_positionNames[6], "Nobody") << "but its name is kept";
    });
}

// The two status packets share their rules. A notice needs a name in the dictionary for the
// character id, whether the member comes or goes, and the map mark is erased only when the member
// goes offline. The stored state and the window refresh depend on neither the name nor the
// direction.
TEST_F(GuildInfoPackets, MemberStatusNoticesAndMarks) {
    struct Case {
        WORD id;
        bool knownName;
        std::uint32_t online;
        int notices;
        int markDrops;
    };
    for (const Case& c : {Case{0x16D, false, 0, 0, 1}, Case{0x16D, true, 1, 1, 0}, Case{0x1F2, true, 0, 1, 1},
                          Case{0x1F2, false, 1, 0, 0}}) {
        RunInGameMode([&](CGameMode& mode) {
            PrepareNamedPlayer(mode, "Aldric");
            g_windowMgr.MakeWindow(WID_GUILDINFOMANAGEWND);
            itemtest::TakeWindowMsgs("UIGuildInfoManageWnd");
            SGuildMemberInfo member;
            member.accountId = 10;
            member.characterId = 100;
            // The member starts in the opposite state from the one in the packet, so the later
            // check cannot pass on a value that was left alone.
            member.online = 1 - static_cast<int>(c.online);
            g_guildInfoStore.AddMember(member);
            // The dictionary is a single shared instance. Clearing it keeps a "Bea" inserted by an
            // earlier case from giving a notice in a case that expects an unknown name.
            CPlayerNameDictionary::GetInstance()->Clear();
            if (c.knownName) {
                CPlayerNameDictionary::GetInstance()->Insert(100, "Bea");
            }
            gamemodetest::ModeMessages().clear();
            PacketBuilder packet(c.id);
            packet.U32(10).U32(100).U32(c.online);
            // Only 0x1F2 carries three more 16-bit values. The second is the head style and is
            // read as signed, so -2 stays -2, and the third is the head palette.
            if (c.id == 0x1F2) {
                packet.I16(1).I16(-2).I16(5);
            }
            Feed(mode, packet.Build());
            const SGuildMemberInfo& stored = g_guildInfoStore.m_members.front();
            EXPECT_EQ(stored.online, static_cast<int>(c.online)) << std::hex << c.id;
            if (c.id == 0x1F2) {
                EXPECT_EQ(stored.headStyle, -2);
                EXPECT_EQ(stored.headPalette, 5);
            }
            EXPECT_EQ(GuildRefreshes(), 1) << std::hex << c.id;
            const auto notices = ModeMsgs(MM_SHOW_NOTICE_TEXT);
            ASSERT_EQ(static_cast<int>(notices.size()), c.notices) << std::hex << c.id;
            if (!notices.empty()) {
                EXPECT_EQ(notices.front().b, static_cast<std::intptr_t>(c.online));
            }
            const auto drops = ModeMsgs(gamemsg::MM_ERASE_MARK_DOT);
            ASSERT_EQ(static_cast<int>(drops.size()), c.markDrops) << std::hex << c.id;
            if (!drops.empty()) {
                // The mark is named by the account id 10, not by the character id 100.
                EXPECT_EQ(drops.front().a, 10);
            }
        });
    }
}

TEST_F(GuildInfoPackets, NoticeLinesSkipAnEmptySubject) {
    RunInGameMode([&](CGameMode& mode) {
        PrepareNamedPlayer(mode, "Aldric");
        // This option decides only whether chat lines are written. The second packet arrives with
        // it off, and its subject is still stored.
        g_gameState.m_friendStateNotice = 1;
        // The empty subject gives no line of its own, so one line is expected. The text fills all
        // 120 bytes, of which 119 are kept.
        Feed(mode, PacketBuilder(0x16F).Fixed("", 60).Bytes(std::string(120, 'b')).Build());
        EXPECT_EQ(g_guildInfoStore.m_noticeText, std::string(119, 'b')) << "the field's last byte is not used";
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"[ " + std::string(119, 'b') + " ]", 0x0080FFFF, 0}}));

        g_gameState.m_friendStateNotice = 0;
        Feed(mode, PacketBuilder(0x16F).Fixed("Meeting", 60).Fixed("Tonight", 120).Build());
        EXPECT_EQ(g_guildInfoStore.m_noticeSubject, "Meeting");
        EXPECT_TRUE(TakeLines().empty()) << "the notice option is off";
    });
}

// The "Gone" records are put in first to tell replacing from appending: appending would leave
// three relations and two banished members.
TEST_F(GuildInfoPackets, ListsReplaceTheirRecords) {
    RunInGameMode([&](CGameMode& mode) {
        PrepareNamedPlayer(mode, "Aldric");
        g_guildInfoStore.m_relations.push_back(SGuildRelationInfo{1, 0, "Gone"});
        g_guildInfoStore.m_banished.push_back(SGuildBanishInfo{0, "Gone", "", ""});
        // Each relation takes 32 bytes: kind, guild id and a 24-byte name. The five zero bytes at
        // the end are too few for a third one.
        Feed(mode, PacketBuilder(0x14C, true)
                       .U32(0)
                       .U32(400)
                       .Fixed("Friends", 24)
                       .U32(1)
                       .U32(401)
                       .Fixed("Foes", 24)
                       .Zeros(5)
                       .Build());
        ASSERT_EQ(g_guildInfoStore.m_relations.size(), 2u) << "a remainder is no entry";
        EXPECT_EQ(g_guildInfoStore.m_relations.back().guildName, "Foes");
        EXPECT_EQ(g_guildInfoStore.m_relations.back().kind, 1);
        Feed(mode, PacketBuilder(0x163, true).Fixed("Eve", 24).Fixed("eve01", 24).Bytes(std::string(40, 'r')).Build());
        ASSERT_EQ(g_guildInfoStore.m_banished.size(), 1u);
        EXPECT_EQ(g_guildInfoStore.m_banished.front().secondName, "eve01");
        EXPECT_EQ(g_guildInfoStore.m_banished.front().reason, std::string(40, 'r'));
        SGuildMemberInfo member;
        member.accountId = 10;
        member.characterId = 100;
        g_guildInfoStore.m_members.push_back(member);
        // Entries are account, character and position. The second has the same account 10 but
        // character 999, so a match by account alone would end with position 4 instead of 3.
        Feed(mode, PacketBuilder(0x156, true).U32(10).U32(100).U32(3).U32(10).U32(999).U32(4).Build());
        EXPECT_EQ(g_guildInfoStore.m_members.front().positionId, 3) << "both ids must match";
    });
}

// The player's guild id is stored first, because the emblem packets that follow are judged against
// it. Guild 78 is passed over, while guild 77 updates the player, the stored version and the open
// window.
TEST_F(GuildInfoPackets, MyInfoAndEmblem) {
    RunInGameMode([&](CGameMode& mode) {
        EmblemPlayer* player = PrepareNamedPlayer(mode, "Aldric");
        // The value 0x11 sets the first and second right, with the same bits as in the position
        // packets. The guild id has to reach both the guild store and the game state.
        Feed(mode, PacketBuilder(0x16C).U32(77).U32(5).U32(0x11).U8(1).PadTo(43).Build());
        EXPECT_EQ(g_guildInfoStore.m_guildId, 77);
        EXPECT_EQ(g_guildInfoStore.m_right1, 1);
        EXPECT_EQ(g_guildInfoStore.m_right2, 1);
        EXPECT_EQ(g_guildInfoStore.m_isMaster, 1);
        EXPECT_EQ(g_gameState.m_guildId, 77);
        EXPECT_EQ(player->emblems, (std::vector<std::pair<int, int>>{{77, 5}}));

        g_windowMgr.MakeWindow(WID_GUILDINFOMANAGEWND);
        itemtest::TakeWindowMsgs("UIGuildInfoManageWnd");
        const std::string emblem = "EMBLEMDATA";
        Feed(mode, PacketBuilder(0x152, true).U32(78).U32(6).Text(emblem).Build());
        EXPECT_EQ(player->emblems.size(), 1u) << "another guild's emblem leaves the player's";
        EXPECT_EQ(Count(itemtest::TakeWindowMsgs("UIGuildInfoManageWnd"), UIM_UPDATE), 0);
        Feed(mode, PacketBuilder(0x152, true).U32(77).U32(7).Text(emblem).Build());
        EXPECT_EQ(player->emblems.back(), (std::pair<int, int>{77, 7}));
        EXPECT_EQ(g_guildInfoStore.m_emblemVersion, 7);
        EXPECT_EQ(Count(itemtest::TakeWindowMsgs("UIGuildInfoManageWnd"), UIM_UPDATE), 1);
        bool written = false;
        std::error_code listError;
        // With an error code passed in, a missing folder gives an empty loop instead of an
        // exception, and the test then fails at the check below. The file is found by the guild id
        // and version at the end of its name, here "_77_7.ebm", and its size must be the 10 bytes
        // of the emblem.
        for (const auto& entry : std::filesystem::directory_iterator("_tmpEmblem", listError)) {
            written = written || (entry.path().filename().string().find("_77_7.ebm") != std::string::npos &&
                                  std::filesystem::file_size(entry.path()) == emblem.size());
        }
        EXPECT_TRUE(written) << "the emblem file holds the bytes of the packet";
    });
}

} // namespace
