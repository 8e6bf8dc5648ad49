// Map properties, the boss notice, the newer equip results and the small actor notices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat_line_records.h"
#include "modes/game/game_mode_social_ids.h"
#include "notice_fixture.h"
#include "server_window_records.h"
#include "support/packet_builder.h"
#include "world/map_property_mgr.h"

namespace {

using namespace noticetest;
using gamemodetest::RunInGameMode;
using testsupport::PacketBuilder;
using worldpackets::ActorMsg;
using worldpackets::AddRecordingActor;
using worldpackets::CountModeMsgs;

constexpr int L1 = UIM_ADDCHATLINE;
constexpr int L2 = UIM_ADDCHATLINE2;
constexpr DWORD kMapNoticeColour = 0x00FFFF64;
// This is the whole two-byte request, 0x0447 in little-endian order. Every map property packet fed
// in the first test must be answered with exactly these bytes, even when its bits are all 0.
const std::vector<BYTE> kPropertyAnswer = {0x47, 0x04};

// Snapshot of the six map flags, so that one comparison covers those that should change and those
// that should not. The members f15 to f18 carry the number of the property key that sets them, and
// guildWar follows key 9. The defaulted equality serves EXPECT_EQ, and PrintTo makes a mismatch
// readable.
struct MapFlags {
    int f15, f16, f17, f18, guildWar, key19;
    bool operator==(const MapFlags&) const = default;
};
void PrintTo(const MapFlags& f, std::ostream* out) {
    *out << f.f15 << f.f16 << f.f17 << f.f18 << " world " << f.guildWar << f.key19;
}
// The flags have three owners: the global game state holds the first three, the mode the fourth
// and the mode's world the last two. This matters for lifetime, because the two world flags start
// at 0 again with a new mode.
MapFlags ReadFlags(CGameMode& mode) {
    return {g_gameState.m_reducedEffectMap, g_gameState.m_mapFlag16,       g_gameState.m_mapFlag17,
            mode.m_partyMakeRefused,        mode.GetWorld()->mapKindFlag2, mode.GetWorld()->mapKindFlag3};
}

// Builds a map property packet from a signed 16-bit map id and a 32-bit mask. Bit n of the mask
// stands for the nth entry of the key list in the first test, so 1u << 6 means key 18.
std::vector<BYTE> Property(std::int16_t mapId, std::uint32_t bits) {
    return PacketBuilder(0x99B).I16(mapId).U32(bits).Build();
}

// The tests feed raw packets to a running game mode and then read the result from global state,
// recorded messages, sent bytes or windows. Taking a log also empties it, so a take with an unused
// result marks the point from which later checks count. Globals outlive a single mode, hence the
// resets here and inside the case loops.
class MapPropertyPackets : public NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        LoadMessages({{372, "cannot wear"},
                      {1223, "the boss is gone"},
                      {1224, "%s returns in %d:%d"},
                      {1225, "%s has appeared"},
                      {1261, "%s returns soon"},
                      {1772, "a special map"},
                      {1953, "not now"},
                      {2381, "your job cannot fight here"}});
        // A new manager for each test keeps properties stored for one map id from reaching another
        // test.
        CMapPropertyMgr::CreateInstance();
        // Job 0 draws no job line, so tests that don't set a job see only the lines they cause
        // themselves.
        g_gameState.SetJob(0);
    }
    void TearDown() override {
        CMapPropertyMgr::DestroyInstance();
        // The marks are global and would otherwise be found by the next test.
        g_tempMinimapMarks.clear();
        NoticeTest::TearDown();
    }
    // Recording actors receive the address of this vector, so it lives in the fixture and outlasts
    // the modes that hold those actors. Actors in one test share it, which means an empty vector
    // shows that none of them was messaged.
    std::vector<ActorMsg> m_msgs;
};

TEST_F(MapPropertyPackets, BitsBecomePropertiesFlagsAndAnAnswer) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        SentRequests sent;
        ASSERT_TRUE(sent.Connected());
        // Drops whatever was sent before the first packet, so the next take holds the answer
        // alone.
        sent.Take();
        // The index is the bit number and the value is the property key. The keys have gaps, so no
        // fixed offset converts one to the other: bit 2 is key 9, but bit 3 is key 15.
        const int keys[] = {7, 8, 9, 15, 16, 17, 18, 19, 20, 40, 41};
        // The mask comes to 0xFFFFFFFF. Only the low 11 bits have a key in the list, and setting
        // the other 21 as well must not disturb the result.
        Feed(mode, Property(33, 0x7FF | 0xFFFFF800));
        for (const int key : keys) {
            EXPECT_EQ(CMapPropertyMgr::GetInstance()->GetProperty(33, key), 1) << key;
        }
        EXPECT_EQ(g_gameState.m_curMapId, 33);
        EXPECT_EQ(ReadFlags(mode), (MapFlags{1, 1, 1, 1, 1, 1}));
        EXPECT_EQ(sent.Take(), kPropertyAnswer);
        // Throws away the lines caused by map 33, so the later check for no chat lines speaks of
        // map 34 only.
        TakeMessages();

        // All bits 0: the game-state flags clear, the world's stay; the answer still goes.
        Feed(mode, Property(34, 0));
        EXPECT_EQ(g_gameState.m_curMapId, 34);
        EXPECT_EQ(ReadFlags(mode), (MapFlags{0, 0, 0, 0, 1, 1}));
        EXPECT_EQ(sent.Take(), kPropertyAnswer);
        EXPECT_TRUE(ChatLines(TakeMessages()).empty());

        // One bit per flag.
        const std::pair<int, MapFlags> single[] = {
            {3, {1, 0, 0, 0, 1, 1}}, {4, {0, 1, 0, 0, 1, 1}}, {5, {0, 0, 1, 0, 1, 1}}, {6, {0, 0, 0, 1, 1, 1}}};
        // Each packet replaces the first four flags, so the flag of the previous round must be
        // gone again. The last two stay 1 because the world kept them from the first packet. Bit
        // 4, for example, gives key 16 and leaves f16 as the only one of the four that is set.
        for (const auto& [bit, flags] : single) {
            Feed(mode, Property(35, 1u << bit));
            EXPECT_EQ(ReadFlags(mode), flags) << bit;
            EXPECT_EQ(CMapPropertyMgr::GetInstance()->GetProperty(35, keys[bit]), 1) << bit;
        }
    });
    // A second mode is needed because the world flags in the first are already 1 and are not
    // cleared by a packet. Here they start at 0, so keys 9 and 19 can be told apart.
    RunInGameMode([&](CGameMode& mode) {
        Feed(mode, Property(36, 1u << 2));
        EXPECT_EQ(ReadFlags(mode), (MapFlags{0, 0, 0, 0, 1, 0})) << "key 9 alone sets the guild-war flag";
        // This mask holds only key 19, yet guildWar is still expected to be 1, left over from the
        // packet for map 36.
        Feed(mode, Property(37, 1u << 7));
        EXPECT_EQ(ReadFlags(mode), (MapFlags{0, 0, 0, 0, 1, 1})) << "key 19 sets its own flag";
    });
}

TEST_F(MapPropertyPackets, TheKey18FlagRefusesPartyMaking) {
    LoadMessages({{1387, "no parties here"}});
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // Bit 6 is key 18, which sets m_partyMakeRefused. The party request that follows then ends
        // in message 1387 instead of going ahead.
        Feed(mode, Property(40, 1u << 6));
        // The party name travels as a pointer inside an integer argument, so the text has to stay
        // alive for the whole call. A string literal does.
        mode.SendMsg(gamemsg::MM_PARTY_MAKE_UI2, reinterpret_cast<std::intptr_t>("band"), 0, 0, 0);
        EXPECT_EQ(ChatLines(TakeMessages()), (std::vector<ChatLine>{{L1, "no parties here", 0x6E96FF, 0, ""}}));
        Feed(mode, Property(40, 0));
        EXPECT_EQ(mode.m_partyMakeRefused, 0);
    });
}

// Two independent rules decide the lines. Bit 8 (key 20) shows the special-map line whatever the
// job, while some jobs get a refusal line unless bit 10 (key 41) is set. Job 4047 gets the refusal
// with mask 0 and nothing with 1u << 10. Jobs 4048 and 4123 check that near or related ids are not
// caught.
TEST_F(MapPropertyPackets, JobAndMapNoticeLines) {
    struct Case {
        int job;
        std::uint32_t bits;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {4047, 0, {"your job cannot fight here"}},
        {4123, 0, {}}, // a variant the packet layer's fold keeps apart
        {4226, 0, {"your job cannot fight here"}},
        {4234, 1u << 8, {"a special map"}},
        {4047, 1u << 10, {}},
        {4226, 1u << 10, {}},
        {4048, 0, {}},
        {1, 1u << 8, {"a special map"}},
    };
    for (const Case& c : cases) {
        // The job must be in place before the packet is fed, because the lines are chosen while it
        // is handled.
        g_gameState.SetJob(c.job);
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            Feed(mode, Property(50, c.bits));
            std::vector<ChatLine> expected;
            for (const std::string& text : c.lines) {
                expected.push_back({L1, text, kMapNoticeColour, 0, ""});
            }
            EXPECT_EQ(ChatLines(TakeMessages()), expected) << c.job << " " << c.bits;
        });
    }
}

// The kind decides both the mark and the line. Kinds 1 and 2 place the mark at the sent position,
// and the others set it to -1, -1 although the packet still carries 120 and 85. Kind 3 formats the
// two 16-bit values as a time, except that 0 and 1 select the "soon" text: 0, 2 already gives
// "0:2", without zero padding.
TEST_F(MapPropertyPackets, BossNoticesMoveTheMarkAndShowTheirLine) {
    struct Case {
        BYTE kind;
        std::uint16_t first, second;
        int x, y;
        std::string line;
    };
    const Case cases[] = {
        {0, 0, 0, -1, -1, "the boss is gone"},
        {1, 0, 0, 120, 85, ""},
        {2, 0, 0, 120, 85, "Gorrak has appeared"},
        {3, 0, 1, -1, -1, "Gorrak returns soon"},
        {3, 0, 2, -1, -1, "Gorrak returns in 0:2"},
        {3, 12, 30, -1, -1, "Gorrak returns in 12:30"},
        {4, 0, 0, -1, -1, ""},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // Starting from 7, 8 proves that the handler writes the position for every kind, since
            // neither -1, -1 nor 120, 85 could be left over.
            mode.m_bossX = 7;
            mode.m_bossY = 8;
            Feed(mode, PacketBuilder(0x293)
                           .U8(c.kind)
                           .U32(120)
                           .U32(85)
                           .U16(c.first)
                           .U16(c.second)
                           .Zeros(4)
                           .Fixed("Gorrak", 51)
                           .Build());
            EXPECT_EQ(mode.m_bossX, c.x) << int(c.kind);
            EXPECT_EQ(mode.m_bossY, c.y) << int(c.kind);
            EXPECT_EQ(mode.m_bossMarkShown, c.x != -1 ? 1 : 0) << "the minimap draws the mark while it is placed";
            const auto messages = TakeMessages();
            std::vector<ChatLine> expected;
            if (!c.line.empty()) {
                // A line is delivered twice, once through each chat message, with the same text
                // and colour. A kind without a line must send neither.
                expected = {{L1, c.line, 0x00FFFFFF, 0, ""}, {L2, c.line, 0x00FFFFFF, 0, ""}};
            }
            EXPECT_EQ(ChatLines(messages), expected) << int(c.kind);
            EXPECT_EQ(Shows(messages), c.line.empty() ? 0 : 1) << int(c.kind);
        });
    }
}

TEST_F(MapPropertyPackets, BossNameFillsItsWholeFieldAndLongLinesAreCut) {
    // The name and the dots make 51 + 230 = 281 bytes, which is more than a line may hold. The
    // expected text keeps the 51 name bytes and 255 - 51 = 204 dots.
    LoadMessages({{1225, "%s" + std::string(230, '.')}});
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The name fills all 51 bytes and leaves no room for a terminating zero, so the reader has
        // to stop at the field's width. The eight zeros cover the two time values and the four
        // bytes after them.
        Feed(mode, PacketBuilder(0x293).U8(2).U32(1).U32(2).Zeros(8).Bytes(std::string(51, 'N')).Build());
        const auto lines = ChatLines(TakeMessages());
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, std::string(51, 'N') + std::string(204, '.')) << "255 bytes at most";
    });
}

// Only result 0 with an index found in the inventory wears the item. Index 9 is not there, so that
// case changes nothing and prints nothing. Results 1 and 2 each have their own line, and 3 is
// refused silently.
TEST_F(MapPropertyPackets, EquipResults) {
    struct Case {
        BYTE result;
        std::int32_t index;
        bool worn;
        std::vector<Line> lines;
    };
    const Case cases[] = {
        {0, 6, true, {}},
        {0, 9, false, {}},
        {1, 6, false, {{"not now", 0x000000FF, 6}}},
        {2, 6, false, {{"cannot wear", 0x000000FF, 6}}},
        {3, 6, false, {}},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_gameState.ClearInventory();
            g_gameState.ClearEquipSlots();
            SItemRecord item;
            item.Clear();
            item.index = 6;
            item.SetItemId(1201);
            item.type = 4;
            item.count = 1;
            g_gameState.AddInventoryItem(item, false);
            // Zeroed first so the check below proves a write. The time is expected for every
            // result, refusals included, at 2000 before the clock's present value.
            mode.m_lastEquipTime = 0;
            Feed(mode,
                 PacketBuilder(0x999).U16(static_cast<std::uint16_t>(c.index)).U32(2).U16(13).U8(c.result).Build());
            EXPECT_EQ(mode.m_lastEquipTime, m_clock.Now() - 2000);
            // The packet's location 2 is a bit mask, 1 << 1, so the item is looked for in slot 1.
            const SItemRecord worn = g_gameState.GetEquipSlotItem(1);
            EXPECT_EQ(worn.index == 6, c.worn) << int(c.result) << " " << c.index;
            // Wearing moves the item: it is either in the slot or in the inventory, not in both.
            EXPECT_EQ(g_gameState.HasInventoryIndex(6), !c.worn);
            std::vector<Line> lines = TakeLines();
            if (c.worn) {
                EXPECT_EQ(worn.lookId, 13u);
                EXPECT_EQ(worn.wearLocation, 2u);
                // The game state prints a line of its own when an item is worn. Only its presence
                // is checked, then it is dropped so that the common comparison below can expect an
                // empty list.
                ASSERT_EQ(lines.size(), 1u) << "the game state's wear line";
                lines.clear();
            }
            EXPECT_EQ(lines, c.lines) << int(c.result) << " " << c.index;
        });
    }
}

// The reverse of wearing: a successful result puts the item back into the inventory. Location 0
// takes nothing off even with result 0, and 0x400 addresses the costume slots. Result 1 prints a
// line, and 2 fails silently.
TEST_F(MapPropertyPackets, TakeOffResults) {
    struct Case {
        BYTE result;
        std::uint32_t location;
        bool takenOff;
        std::vector<Line> lines;
    };
    const Case cases[] = {
        {0, 2, true, {}},  {0, 0, false, {}}, {0, 0x400, true, {}}, {1, 2, false, {{"not now", 0x000000FF, 6}}},
        {2, 2, false, {}},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_gameState.ClearInventory();
            g_gameState.ClearEquipSlots();
            g_gameState.ClearCostumeEquipSlots();
            SItemRecord worn;
            worn.Clear();
            worn.index = 6;
            worn.SetItemId(1201);
            worn.type = 4;
            worn.count = 1;
            // For the case with location 0 the item is still worn at 2. There is thus something
            // that could be taken off, and the test shows that it stays.
            worn.wearLocation = c.location == 0x400 ? 0x400 : 2;
            // The conditional is used for its calls: an item at 0x400 goes into the costume slots,
            // any other into the ordinary ones.
            worn.wearLocation == 0x400 ? g_gameState.SetCostumeEquipSlots(worn) : g_gameState.SetEquipSlots(worn);
            mode.m_lastTakeOffTime = 0;
            Feed(mode, PacketBuilder(0x99A).U16(6).U32(c.location).U8(c.result).Build());
            EXPECT_EQ(mode.m_lastTakeOffTime, m_clock.Now() - 2000);
            EXPECT_EQ(g_gameState.HasInventoryIndex(6), c.takenOff) << int(c.result) << " " << c.location;
            std::vector<Line> lines = TakeLines();
            if (c.takenOff) {
                ASSERT_EQ(lines.size(), 1u) << "the game state's take-off line";
                lines.clear();
            }
            EXPECT_EQ(lines, c.lines) << int(c.result) << " " << c.location;
        });
    }
}

TEST_F(MapPropertyPackets, ProgressGaugeInMillisecondsWithoutOverflow) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        AddRecordingActor(mode, 2100, 0, &m_msgs);
        // Seconds become milliseconds, capped at 2147483647. 2147484 is the first count over the
        // cap, as it gives 2147484000. 4294967 gives 4294967000, which still fits 32 unsigned bits
        // but not 32 signed ones, and 0xFFFFFFFF would wrap in either.
        const std::pair<std::uint32_t, std::int64_t> cases[] = {
            {5, 5000}, {0, 0}, {4294967, 2147483647}, {2147484, 2147483647}, {0xFFFFFFFF, 2147483647}};
        for (const auto& [seconds, ms] : cases) {
            m_msgs.clear();
            Feed(mode, PacketBuilder(0x9D1).U32(2100).U32(0).U32(seconds).Build());
            ASSERT_EQ(m_msgs.size(), 1u) << seconds;
            EXPECT_EQ(m_msgs[0].message, AM_SHOW_PROGRESS);
            EXPECT_EQ(m_msgs[0].a1, ms) << seconds;
        }
        m_msgs.clear();
        Feed(mode, PacketBuilder(0x9D1).U32(2101).U32(0).U32(5).Build());
        EXPECT_TRUE(m_msgs.empty()) << "an actor out of view";
    });
}

// The order of the packets matters. The own side is set to 2 first, and another actor's side is
// then compared with it: 1 differs and opens a word display, 2 matches and removes it.
TEST_F(MapPropertyPackets, SidesOfThePlayerAndOfOtherActors) {
    RunInGameMode([&](CGameMode& mode) {
        RecordingPlayer* player = PreparePlayer(mode);
        CGameActor* other = AddRecordingActor(mode, 2100, 0, &m_msgs);
        Feed(mode, PacketBuilder(0x2DD).U32(kOwnId).Zeros(24).U8(2).U8(0).Build());
        EXPECT_EQ(g_gameState.m_side, 2);
        EXPECT_EQ(player->m_side, 0) << "the own side touches no actor";
        EXPECT_EQ(player->m_wordDisplayWnd, nullptr);

        Feed(mode, PacketBuilder(0x2DD).U32(2100).Zeros(24).U8(1).U8(0).Build());
        EXPECT_EQ(other->m_side, 1);
        // Kept in a local because the actor's own pointer is null after the next packet, while the
        // window still has to be looked up as pending deletion.
        UIWindow* word = other->m_wordDisplayWnd;
        ASSERT_NE(word, nullptr) << "another side gets the word display";
        EXPECT_TRUE(g_windowMgr.IsWindowOpen(word));

        Feed(mode, PacketBuilder(0x2DD).U32(2100).Zeros(24).U8(2).U8(0).Build());
        EXPECT_EQ(other->m_side, 2);
        EXPECT_EQ(other->m_wordDisplayWnd, nullptr) << "the same side loses it";
        EXPECT_TRUE(g_windowMgr.IsPendingDelete(word));

        Feed(mode, PacketBuilder(0x2DD).U32(2200).Zeros(24).U8(1).U8(0).Build());
        EXPECT_EQ(g_gameState.m_side, 2) << "an actor out of view changes nothing";
    });
}

TEST_F(MapPropertyPackets, PartyMemberPositionsAndHitPoints) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        AddRecordingActor(mode, 2100, 0, &m_msgs);
        AddRecordingActor(mode, 2300, 0, &m_msgs);
        Feed(mode, PacketBuilder(0x2DF).U32(kOwnId).Zeros(26).I16(10).I16(11).Build());
        EXPECT_EQ(CountModeMsgs(gamemsg::MM_SET_MEMBER_DOT, kOwnId), 0) << "the own position is not marked";
        Feed(mode, PacketBuilder(0x2DF).U32(2100).Zeros(26).I16(-4).I16(77).Build());
        ASSERT_EQ(CountModeMsgs(gamemsg::MM_SET_MEMBER_DOT, 2100), 1);
        // Other mode messages may be recorded too, so the loop picks out the dot. The coordinates
        // are signed: -4 must not arrive as 65532.
        for (const gamemodetest::ModeMsg& msg : gamemodetest::ModeMessages()) {
            if (msg.message == gamemsg::MM_SET_MEMBER_DOT) {
                EXPECT_EQ(msg.b, -4);
                EXPECT_EQ(msg.c, 77);
            }
        }

        // Actor 2300 exists and records into the same vector, so the missing message is due to
        // this id and not to an absent actor.
        g_gameState.m_mercId = 2300;
        Feed(mode, PacketBuilder(0x2E0).U32(2300).Zeros(24).I16(50).I16(100).Build());
        EXPECT_TRUE(m_msgs.empty()) << "an own companion";
        // Negative hit points are passed on unchanged, neither clamped nor read as unsigned. The
        // packet after this one names an actor that was not added, so the count stays at one.
        Feed(mode, PacketBuilder(0x2E0).U32(2100).Zeros(24).I16(-5).I16(-1).Build());
        Feed(mode, PacketBuilder(0x2E0).U32(2101).Zeros(24).I16(5).I16(9).Build());
        ASSERT_EQ(m_msgs.size(), 1u);
        EXPECT_EQ(m_msgs[0].message, AM_SHOW_HP_GAUGE);
        EXPECT_EQ(m_msgs[0].a1, -5);
        EXPECT_EQ(m_msgs[0].a2, -1);
        // The game state is global, so the companion id is put back for later tests.
        g_gameState.m_mercId = -1;
    });
}

TEST_F(MapPropertyPackets, MinimapMarksAreInsertedAndRenewed) {
    RunInGameMode([&](CGameMode& mode) {
        g_tempMinimapMarks.clear();
        Feed(mode, PacketBuilder(0x9C1).U32(4).I16(30).I16(-40).Build());
        // The count is checked before the first indexing, because operator[] would itself insert a
        // missing mark.
        ASSERT_EQ(g_tempMinimapMarks.count(4), 1u);
        EXPECT_EQ(g_tempMinimapMarks[4].x, 30);
        EXPECT_EQ(g_tempMinimapMarks[4].y, -40);
        EXPECT_EQ(g_tempMinimapMarks[4].framesLeft, 120);
        // Ages the mark so that the second packet with the same id visibly sets the counter back
        // to 120 and replaces the position, rather than adding another entry.
        g_tempMinimapMarks[4].framesLeft = 3;
        Feed(mode, PacketBuilder(0x9C1).U32(4).I16(31).I16(41).Build());
        EXPECT_EQ(g_tempMinimapMarks.size(), 1u);
        EXPECT_EQ(g_tempMinimapMarks[4].x, 31);
        EXPECT_EQ(g_tempMinimapMarks[4].y, 41);
        EXPECT_EQ(g_tempMinimapMarks[4].framesLeft, 120);
    });
}

// The packet holds seven values. Zeros are skipped, the rest are added in packet order with
// message 31, and the window is made only if there is something to add. 0xFFFFFFFF must arrive as
// 4294967295, not as -1.
TEST_F(MapPropertyPackets, FixedSpellListAddsTheNonZeroValues) {
    RegisterRecordingWindow<WID_SPELLLISTWND>("UISpellListWnd");
    struct Case {
        std::vector<std::uint32_t> values;
        std::vector<std::intptr_t> added;
    };
    const Case cases[] = {{{0, 0, 0, 0, 0, 0, 0}, {}}, {{0, 9, 0, 0, 0xFFFFFFFF, 0, 4}, {9, 0xFFFFFFFF, 4}}};
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // Removes any window and log entries from the previous case, so that both checks below
            // depend on this packet alone.
            g_windowMgr.DeleteWindow(WID_SPELLLISTWND);
            WindowLog().clear();
            PacketBuilder packet(0x1CD);
            for (const std::uint32_t value : c.values) {
                packet.U32(value);
            }
            Feed(mode, packet.Build());
            EXPECT_EQ(g_windowMgr.GetWindow(WID_SPELLLISTWND) != nullptr, !c.added.empty());
            std::vector<WindowMsg> expected;
            for (const std::intptr_t value : c.added) {
                expected.push_back({WID_SPELLLISTWND, 31, value, 0, 0, {}});
            }
            EXPECT_EQ(TakeWindowLog(), expected);
        });
    }
    WindowLog().clear();
}

TEST_F(MapPropertyPackets, ServerTriggeredRequest) {
    RunInGameMode([&](CGameMode& mode) {
        SentRequests sent;
        ASSERT_TRUE(sent.Connected());
        sent.Take();
        // Little-endian: the request id 0x09AB, then 0x001E8481, which is account 2000001.
        const std::vector<BYTE> request = {0xAB, 0x09, 0x81, 0x84, 0x1E, 0x00}; // the own account id
        Feed(mode, PacketBuilder(0xA38).U8(0).Build());
        EXPECT_EQ(sent.Take(), request);
        for (const BYTE value : {1, 2, 255}) {
            Feed(mode, PacketBuilder(0xA38).U8(value).Build());
            EXPECT_TRUE(sent.Take().empty()) << int(value);
        }
        // The window-open notice uses the same request for kinds 0 to 4.
        Feed(mode, PacketBuilder(0xAE2).U8(0).U32(5).Build());
        EXPECT_EQ(sent.Take(), request);
        // Of the kinds tried here, only 0 sends the request; 1 and 4 send nothing.
        for (const BYTE kind : {1, 4}) {
            Feed(mode, PacketBuilder(0xAE2).U8(kind).U32(5).Build());
            EXPECT_TRUE(sent.Take().empty()) << int(kind);
        }
    });
}

} // namespace
