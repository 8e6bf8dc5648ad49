// Map kinds and the small actor notices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/msg_effect.h"
#include "chat_line_records.h"
#include "effects/primitives/actor_id_slot.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/tes_effect.h"
#include "locale/client_info.h"
#include "notice_fixture.h"
#include "support/packet_builder.h"
#include "world/map_property_mgr.h"

namespace {

using namespace noticetest;
using gamemodetest::RunInGameMode;
using testsupport::PacketBuilder;
using worldpackets::ActorMsg;
using worldpackets::AddRecordingActor;
using worldpackets::CountModeMsgs;

// The map state a notice can change, held as one value so that a case table can list it and a
// single EXPECT_EQ can compare all five fields.
struct Flags {
    int ranking, guildWar, key19, mapKind2, reduced;
    bool operator==(const Flags&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Flags. Without it a failed comparison would print the struct as raw bytes.
void PrintTo(const Flags& f, std::ostream* out) {
    *out << "ranking " << f.ranking << " guild war " << f.guildWar << " key 19 " << f.key19 << " kind 2 " << f.mapKind2
         << " reduced " << f.reduced;
}
// Filled by position: the four world flags go to ranking, guildWar, key19 and mapKind2 in that
// order, and the fifth value comes from the global game state. Reordering the fields of Flags
// means reordering this list and both case tables.
Flags ReadFlags(CGameMode& mode) {
    const CWorld& world = *mode.GetWorld();
    return {world.mapKindFlag1, world.mapKindFlag2, world.mapKindFlag3, world.mapKindFlag4,
            g_gameState.m_reducedEffectMap};
}

// Keeps only the message numbers, in the order received, so a test can compare a whole sequence
// without spelling out the arguments.
std::vector<std::int64_t> Numbers(const std::vector<ActorMsg>& messages) {
    std::vector<std::int64_t> numbers;
    for (const ActorMsg& msg : messages) {
        numbers.push_back(msg.message);
    }
    return numbers;
}

// Adds to the notice fixture a message table with one known text and a live map property manager.
// The base is set up first and torn down last.
class MapActorNoticePackets : public NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        // Text 855 is the chat line that map kind 4 is expected to show in
        // MapKindsSetTheWorldsFlags.
        LoadMessages({{855, "arena rules"}});
        CMapPropertyMgr::CreateInstance();
    }
    void TearDown() override {
        CMapPropertyMgr::DestroyInstance();
        // MapKindsSetTheWorldsFlags leaves the service type at 1, and this global would otherwise
        // carry over into later tests.
        g_clientInfo.ServiceType = 0;
        NoticeTest::TearDown();
    }
    // Recording actors get a pointer to this list. GoogleTest builds a new fixture object for each
    // test, so it starts empty; within a test it grows until it is cleared.
    std::vector<ActorMsg> m_msgs;
};

// Feeds notice 0x1D6 with a map id and checks how the id combines with map properties 9 and 15.
// Map 19 shows the interplay: alone it sets ranking and key 19, property 15 adds the reduced flag,
// and property 9 turns it into a guild-war map instead.
TEST_F(MapActorNoticePackets, MapTypesSetTheWorldsFlags) {
    struct Case {
        std::int16_t mapId;
        int property9;
        int property15;
        Flags flags;
    };
    // Rows where a property has no visible effect matter too: map 6 stays a ranking map and map 11
    // stays plain although property 9 is set. Map 12 gets the reduced flag from property 15 alone.
    // The id -2 checks that the 16-bit field is read as signed, both for the current map and for
    // the property lookup.
    const Case cases[] = {
        {5, 0, 0, {1, 0, 0, 0, 0}},  {6, 1, 0, {1, 0, 0, 0, 0}},  {19, 0, 0, {1, 0, 1, 0, 0}},
        {19, 0, 1, {1, 0, 1, 0, 1}}, {19, 1, 0, {0, 1, 0, 0, 1}}, {8, 0, 0, {0, 1, 0, 0, 1}},
        {18, 0, 0, {0, 1, 0, 0, 1}}, {11, 1, 0, {0, 0, 0, 0, 0}}, {12, 0, 1, {0, 0, 0, 0, 1}},
        {3, 0, 0, {0, 0, 0, 0, 0}},  {-2, 1, 0, {0, 1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        // Drops what earlier rows stored, so a case sees only its own two properties.
        CMapPropertyMgr::GetInstance()->Clear();
        CMapPropertyMgr::GetInstance()->SetProperty(c.mapId, 9, c.property9);
        CMapPropertyMgr::GetInstance()->SetProperty(c.mapId, 15, c.property15);
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // Starts at 1 so that an expected 0 proves the notice wrote the flag rather than left
            // it alone.
            g_gameState.m_reducedEffectMap = 1;
            Feed(mode, PacketBuilder(0x1D6).I16(c.mapId).Build());
            EXPECT_EQ(g_gameState.m_curMapId, c.mapId);
            EXPECT_EQ(ReadFlags(mode), c.flags) << c.mapId << " " << c.property9 << " " << c.property15;
        });
    }
}

// Damage numbers stay hidden on guild-war maps (map types 8 and 18) and team maps (map type
// 19); ranking maps and map kind 2 show them.
TEST_F(MapActorNoticePackets, GuildWarAndTeamMapsHideDamageNumbers) {
    const struct {
        const char* what;
        // The packet is built in the table because the rows mix two notices: 0x1D6 with a map id
        // and 0x199 with a map kind.
        std::vector<BYTE> notice;
        bool shown;
    } cases[] = {
        {"an open map", PacketBuilder(0x1D6).I16(3).Build(), true},
        {"a ranking map", PacketBuilder(0x1D6).I16(5).Build(), true},
        {"map kind 2", PacketBuilder(0x199).U16(2).Build(), true},
        {"a guild-war map", PacketBuilder(0x1D6).I16(8).Build(), false},
        {"a team map", PacketBuilder(0x1D6).I16(19).Build(), false},
    };
    for (const auto& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            CGameActor* actor = GameModeTest::AddActor(mode, 2300, 0.0f, 0.0f);
            Feed(mode, c.notice);
            // The number is sent after the notice, so the map flags are already in place. 123 has
            // three digits and each becomes its own CMsgEffect in the world's object list, hence 3
            // when shown and 0 when hidden.
            actor->SendMsg(nullptr, AM_SHOW_NUMBER, 123, 0xFFFFFF, 21, 0);
            int digits = 0;
            for (CGameObject* object : mode.GetWorld()->objects) {
                digits += dynamic_cast<CMsgEffect*>(object) != nullptr ? 1 : 0;
            }
            EXPECT_EQ(digits, c.shown ? 3 : 0) << c.what;
        });
    }
}

TEST_F(MapActorNoticePackets, AMapTypeReappliesTheStatusVisualsUnlessAReplaySnapshotBroughtThem) {
    for (const bool snapshot : {false, true}) {
        RunInGameMode([&](CGameMode& mode) {
            RecordingPlayer* player = PreparePlayer(mode);
            g_statusIconList = {SStatusIconEntry{2, {}}}; // tint 166
            if (snapshot) {
                // A replay's map entry reads the statuses back from its snapshot.
                g_statusIconList = {SStatusIconEntry{12, {999999, 0, 0, 0}}};
                // Writes the status list and reads it straight back in the same mode. A positive
                // result and g_statusListRestored at 1 show that the restore happened before the
                // map notice arrives.
                ASSERT_GT(mode.ReadStatusSnapshot(mode.WriteStatusSnapshot()), 0);
                ASSERT_EQ(g_statusListRestored, 1);
            }
            // Makes the later check meaningful: if effect 166 shows up afterwards, the notice put
            // it there.
            ASSERT_FALSE(player->HasEffect(166));
            Feed(mode, PacketBuilder(0x1D6).I16(3).Build());
            EXPECT_EQ(player->HasEffect(166), !snapshot) << snapshot;
            EXPECT_EQ(g_gameState.m_curMapId, 3) << "the rest of the notice still runs";
        });
        // These globals outlive the game mode. A failed ASSERT above returns only from the lambda,
        // so the cleanup still runs before the next round.
        g_statusListRestored = 0;
        g_statusIconList.clear();
    }
}

// The restore shows the level aura only as the player's level and the aura options call for
// it: at the level cap, and not while "/aura2" is on.
TEST_F(MapActorNoticePackets, AMapTypeShowsTheLevelAuraOnlyAtTheLevelCap) {
    // Level 99 equals the cap set below. Levels 50 and 1 fall short of it, and the last row is at
    // the cap but has the second aura option on.
    const struct {
        int level;
        int aura2;
        bool aura;
    } cases[] = {{99, 0, true}, {50, 0, false}, {1, 0, false}, {99, 1, false}};
    for (const auto& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            RecordingPlayer* player = PreparePlayer(mode);
            // The only ASSERT in this lambda comes before the globals are changed, so an early
            // return here leaves nothing to reset.
            ASSERT_FALSE(player->HasEffect(976));
            g_gameState.m_externalSettings.baseLevel = 99;
            g_gameState.m_optAura = 1;
            g_gameState.m_optAura2 = c.aura2;
            g_gameState.m_baseLevel = c.level;
            // Forgets messages from the setup, so the count below covers the map notice alone.
            player->messages.clear();
            Feed(mode, PacketBuilder(0x1D6).I16(3).Build());
            // The marker takes the player's level in all four cases, aura or not. The marker
            // message and effects 200 and 976 then have to appear or stay away together.
            EXPECT_EQ(player->m_markerKind, c.level);
            EXPECT_EQ(player->Count(AM_MARKER_EFFECT_A), c.aura ? 1 : 0) << c.level << " " << c.aura2;
            EXPECT_EQ(player->HasEffect(200), c.aura) << c.level << " " << c.aura2;
            EXPECT_EQ(player->HasEffect(976), c.aura) << c.level << " " << c.aura2;
            g_gameState.m_externalSettings.baseLevel = 0;
            g_gameState.m_optAura = 0;
            g_gameState.m_optAura2 = 0;
            g_gameState.m_baseLevel = 0;
        });
    }
}

// Feeds notice 0x199 with a map kind. Kinds 1 and 5 set ranking, 2 sets its own flag, 3 sets guild
// war and reduced, and 4 sets no kind flag but shows a chat line. Kind 9 stands for a value
// without a meaning of its own and must clear the flags.
TEST_F(MapActorNoticePackets, MapKindsSetTheWorldsFlags) {
    struct Case {
        std::uint16_t kind;
        int property15;
        Flags flags;
        bool line;
    };
    const Case cases[] = {
        {1, 0, {1, 0, 0, 0, 0}, false}, {5, 0, {1, 0, 0, 0, 0}, false}, {2, 0, {0, 0, 0, 1, 0}, false},
        {3, 0, {0, 1, 0, 0, 1}, false}, {4, 0, {0, 0, 0, 0, 0}, true},  {4, 1, {0, 0, 0, 0, 1}, true},
        {9, 0, {0, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        // The notice carries no map id, so property 15 is looked up for the current map, which has
        // to be set first. With kind 4, property 15 at 1 gives the reduced flag and at 0 does not.
        g_gameState.m_curMapId = 40;
        CMapPropertyMgr::GetInstance()->SetProperty(40, 15, c.property15);
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_gameState.m_reducedEffectMap = 1;
            Feed(mode, PacketBuilder(0x199).U16(c.kind).Build());
            EXPECT_EQ(ReadFlags(mode), c.flags) << c.kind;
            const auto lines = ChatLines(TakeMessages());
            // Comparing the whole list also proves that the other kinds add no chat line and that
            // kind 4 adds exactly one.
            const std::vector<ChatLine> expected =
                c.line ? std::vector<ChatLine>{{UIM_ADDCHATLINE, "arena rules", 0x009B9BFF, 0, ""}}
                       : std::vector<ChatLine>{};
            EXPECT_EQ(lines, expected) << c.kind;
        });
    }
    // Kind 0 is tried under two service types on the same stored value. The first half must leave
    // it at 1, or the 0 read at the end would say nothing about clearing.
    CMapPropertyMgr::GetInstance()->SetProperty(40, 15, 1);
    RunInGameMode([&](CGameMode& mode) { Feed(mode, PacketBuilder(0x199).U16(0).Build()); });
    EXPECT_EQ(CMapPropertyMgr::GetInstance()->GetProperty(40, 15), 1) << "service type 0 keeps the properties";
    g_clientInfo.ServiceType = 1;
    RunInGameMode([&](CGameMode& mode) { Feed(mode, PacketBuilder(0x199).U16(0).Build()); });
    EXPECT_EQ(CMapPropertyMgr::GetInstance()->GetProperty(40, 15), 0) << "other service types clear them";
}

// A party position notice names the member and its map. The same map as the player's sets the mark
// without a mode message; a different map clears the mark and sends mode message 172 with the
// member's id.
TEST_F(MapActorNoticePackets, PartyMembersOnAnotherMapLoseTheirMark) {
    std::snprintf(g_gameState.m_currentMap, sizeof(g_gameState.m_currentMap), "%s", "velmora.gat");
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        CGameActor* member = AddRecordingActor(mode, 2100, 0, &m_msgs);
        Feed(mode, PacketBuilder(0x1EC).U32(0).U32(2100).Fixed("velmora.gat", 16).Build());
        EXPECT_EQ(member->m_partyMark, 1);
        EXPECT_EQ(CountModeMsgs(172, 2100), 0);
        Feed(mode, PacketBuilder(0x1EC).U32(0).U32(2100).Fixed("ostrand.gat", 16).Build());
        EXPECT_EQ(member->m_partyMark, 0);
        EXPECT_EQ(CountModeMsgs(172, 2100), 1);
        // No actor 2200 was added, so the mode message must not depend on finding one.
        Feed(mode, PacketBuilder(0x1EC).U32(0).U32(2200).Fixed("ostrand.gat", 16).Build());
        EXPECT_EQ(CountModeMsgs(172, 2200), 1) << "also for a member out of view";
    });
}

TEST_F(MapActorNoticePackets, FacingBalloonStyleCastEndAndEmotion) {
    RunInGameMode([&](CGameMode& mode) {
        RecordingPlayer* player = PreparePlayer(mode);
        CGameActor* other = AddRecordingActor(mode, 2100, 0, &m_msgs);

        // The body direction in the last byte becomes an angle of 180 plus 45 degrees per step: 0
        // gives 180 here, and 7 gives 180 + 315 = 495 below, not wrapped to 360. The head
        // direction travels as a signed message argument, so -1 must arrive as -1.
        Feed(mode, PacketBuilder(0x9C).U32(2100).I16(-1).U8(0).Build());
        EXPECT_FLOAT_EQ(other->m_angle, 180.0f);
        ASSERT_EQ(m_msgs.size(), 1u);
        EXPECT_EQ(m_msgs[0].message, AM_SET_DIRECTION);
        EXPECT_EQ(m_msgs[0].a1, -1);
        Feed(mode, PacketBuilder(0x9C).U32(kOwnId).I16(2).U8(7).Build());
        EXPECT_FLOAT_EQ(player->m_angle, 495.0f);
        EXPECT_EQ(player->Count(AM_SET_DIRECTION), 1);

        // For the player, 0x0102 is kept as 2, its low byte, in the game state. Another actor
        // stores the full 16-bit value.
        Feed(mode, PacketBuilder(0x2EF).U32(kOwnId).U16(0x0102).Build());
        EXPECT_EQ(g_gameState.m_ownBalloonStyle, 2);
        Feed(mode, PacketBuilder(0x2EF).U32(2100).U16(0x0102).Build());
        EXPECT_EQ(other->m_chatStyle, 0x0102);

        m_msgs.clear();
        Feed(mode, PacketBuilder(0x1B9).U32(2100).Build());
        // Checks the order as well as the set: the cast effect ends first, then the circle, then
        // the progress bar.
        EXPECT_EQ(Numbers(m_msgs),
                  (std::vector<std::int64_t>{AM_END_CAST_EFFECT, AM_END_CAST_CIRCLE, AM_HIDE_PROGRESS}));
        Feed(mode, PacketBuilder(0x1B9).U32(kOwnId).Build());
        EXPECT_EQ(player->Count(AM_HIDE_PROGRESS), 1);

        m_msgs.clear();
        Feed(mode, PacketBuilder(0xC0).U32(2100).U8(9).Build());
        Feed(mode, PacketBuilder(0x10C).U32(2100).Build());
        // Excluded only after the first emotion and the elite effect have gone through, so emotion
        // 10 is the one that must be dropped and two messages remain.
        g_gameState.AddExcludedId(2100);
        Feed(mode, PacketBuilder(0xC0).U32(2100).U8(10).Build());
        ASSERT_EQ(m_msgs.size(), 2u) << "an ignored id shows no emotion";
        EXPECT_EQ(m_msgs[0].message, AM_EMOTION);
        EXPECT_EQ(m_msgs[0].a1, 9);
        EXPECT_EQ(m_msgs[1].message, AM_ELITE_EFFECT);
    });
}

TEST_F(MapActorNoticePackets, MotionTimePositionAndEmblem) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        CGameActor* other = AddRecordingActor(mode, 2100, 0, &m_msgs);
        Feed(mode, PacketBuilder(0x1D2).U32(2300).U32(1500).Build()); // an actor out of view: nothing to do

        Feed(mode, PacketBuilder(0x1FF).U32(2100).I16(12).I16(30).Build());
        float x = 0.0f;
        float z = 0.0f;
        // The expected position comes from the mode's own cell conversion, so the test does not
        // depend on the map's size or origin.
        mode.CellToWorld(12, 30, &x, &z);
        EXPECT_FLOAT_EQ(other->m_pos.x, x);
        EXPECT_FLOAT_EQ(other->m_pos.z, z);
        EXPECT_TRUE(m_msgs.empty()) << "placed at once, without a move";

        Feed(mode, PacketBuilder(0x1B4).U32(2100).U32(77).I16(3).Build());
        EXPECT_EQ(other->m_guildId, 77);
        Feed(mode, PacketBuilder(0x1B4).U32(kOwnId).U32(78).I16(3).Build());
        EXPECT_NE(mode.GetWorld()->player->m_guildId, 78) << "the emblem notice never reaches the player";
    });
}

TEST_F(MapActorNoticePackets, DevotionLinksFollowTheEffectsOption) {
    // Builds a devotion notice with its fixed five target fields. The list is taken by value, so
    // resizing changes only the copy: {2200, 2300} is sent as 2200, 2300, 0, 0, 0, and entries
    // past the fifth would be cut off.
    const auto devotion = [](std::uint32_t source, std::vector<std::uint32_t> targets) {
        PacketBuilder packet(0x1CF);
        packet.U32(source);
        targets.resize(5, 0);
        for (std::uint32_t target : targets) {
            packet.U32(target);
        }
        return packet.Zeros(2).Build();
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        CGameActor* source = AddRecordingActor(mode, 2100, 0, &m_msgs);
        g_gameState.m_isEffectOn = 0;
        Feed(mode, devotion(2100, {2200, 2300}));
        EXPECT_TRUE(m_msgs.empty()) << "the effects option off changes nothing";
        EXPECT_TRUE(source->GetEffects().empty());

        g_gameState.m_isEffectOn = 1;
        Feed(mode, devotion(2100, {}));
        // One removal of effect 232 per target field, sent even though no target is named, so old
        // links go before new ones are made.
        EXPECT_EQ(m_msgs.size(), 5u);
        for (const ActorMsg& msg : m_msgs) {
            EXPECT_EQ(msg.message, AM_REMOVE_EFFECT);
            EXPECT_EQ(msg.a1, 232);
        }
        EXPECT_TRUE(source->GetEffects().empty()) << "no targets: only the old links go";

        m_msgs.clear();
        // The zero sits between two targets to show that an empty field is skipped and does not
        // end the list.
        Feed(mode, devotion(2100, {2200, 0, 2300}));
        EXPECT_EQ(m_msgs.size(), 5u);
        ASSERT_EQ(source->GetEffects().size(), 2u) << "one link per target";
        // Each link holds its two ends, the source and target ids in id slots.
        const std::int32_t targets[] = {2200, 2300};
        int index = 0;
        for (const CTesEffect* link : source->GetEffects()) {
            EXPECT_EQ(link->m_effectId, 232);
            // The ids are stored in the float fields of a position, so they have to be read
            // through ActorIdFromSlot and not compared as numbers.
            EXPECT_EQ(ActorIdFromSlot(link->m_targetPos.x), 2100) << index;
            EXPECT_EQ(ActorIdFromSlot(link->m_targetPos.y), targets[index]) << index;
            EXPECT_EQ(link->m_targetPos.z, 0.0f) << index;
            ++index;
        }
    });
}

TEST_F(MapActorNoticePackets, ADevotionLinkIsABeamFromTheSourceToItsTarget) {
    // The second id is past what a float counts exactly.
    const std::uint32_t targetIds[] = {2200, 20000001};
    PacketBuilder packet(0x1CF);
    packet.U32(2100).U32(targetIds[0]).U32(0).U32(targetIds[1]).U32(0).U32(0).Zeros(2);
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.m_isEffectOn = 1;
        CGameActor* source = AddRecordingActor(mode, 2100, 0, &m_msgs);
        std::vector<CGameActor*> targets;
        for (int i = 0; i < 2; ++i) {
            CGameActor* target = AddRecordingActor(mode, static_cast<int>(targetIds[i]), 0, &m_msgs);
            // The targets stand at x 10 and x 15, so a beam that ends at the wrong one is noticed.
            target->m_pos = C3dVector{10.0f + 5.0f * static_cast<float>(i), 2.0f, -7.0f};
            targets.push_back(target);
        }
        Feed(mode, packet.Build());
        ASSERT_EQ(source->GetEffects().size(), 2u);
        const DWORD ticksBefore = g_logicTicksDue;
        // Gives the links one logic tick to work with when OnProcess is called by hand. The
        // counter is global, so its old value is put back after the loop.
        g_logicTicksDue = 1;
        std::size_t index = 0;
        for (CTesEffect* link : source->GetEffects()) {
            link->OnProcess();
            ASSERT_FALSE(link->m_primList.empty()) << index;
            const PrimScratch& beam = link->m_primList.front()->m_scratch[0];
            EXPECT_EQ(beam.kind, 1) << "the beam stays on: it found its target " << index;
            // The last of the points checked here is the beam's far end, which must match the
            // target's position exactly. Comparing as vectors prints all three coordinates when it
            // fails.
            const C3dVector& end = beam.points[3];
            const C3dVector& at = targets[index]->m_pos;
            EXPECT_EQ((std::vector<float>{end.x, end.y, end.z}), (std::vector<float>{at.x, at.y, at.z})) << index;
            ++index;
        }
        g_logicTicksDue = ticksBefore;
    });
}

} // namespace
