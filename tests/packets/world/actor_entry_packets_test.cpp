// Actors entering the view: every layout, the kinds of actor, names, marks, ranks, emblems
// and entry effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/pc.h"
#include "actors/player_name_dictionary.h"
#include "effects/skill/tes_effect.h"
#include "entry_test_actor.h"
#include "modes/game/game_mode.h"
#include "modes/replay/replay_mgr.h"
#include "packets/dispatch/game_packet_routes.h"
#include "packets/world/world_packets.h"
#include "state/game_state.h"
#include "support/dispatch_harness.h"
#include "support/packet_builder.h"
#include "world_packet_fixture.h"

namespace {

using entrytest::AddKeepingActor;
using entrytest::SentMsg;
using gamemodetest::RunInGameMode;
using testsupport::PacketBuilder;
using worldpackets::Feed;

// Where the fields the tests write lie, per id (-1: not carried), and what a present
// player character and a present non-player actor are sent.
struct EntryRow {
    // The key Row() searches by; the other fields describe the bytes sent under this id.
    WORD id;
    char kind;  // 'S' stand, 'P' spawn, 'M' move
    // For a variable row this counts the part before the name, so a nameless 0x7F9 packet is
    // exactly 67 bytes long.
    int length; // fixed length or minimum
    // Handed to PacketBuilder. The variable rows are the ones with room for a name, so nameAt is
    // not -1 exactly where this is true.
    bool variable;
    // Byte offsets from the start of the packet. `type` is an offset as well, unlike Entry::type,
    // which is the value written there. In the table posAt is always sexAt + 1, and nameAt, where
    // carried, equals length, because the name follows the fixed part directly.
    int type, idAt, jobAt, sexAt, posAt, nameAt;
    // Numbers of the first message an actor already in view must receive. Move rows expect the
    // same one for both kinds of actor; stand and spawn rows after the oldest of each expect 124
    // for a player character and 3 for others.
    int pcMessage, npcMessage;
};

// clang-format off
const EntryRow kRows[] = {
    {0x078, 'S', 55, false, 2, 3, 15, 46, 47, -1, 3, 3},
    {0x1D8, 'S', 58, false, -1, 2, 14, 49, 50, -1, 124, 3},
    {0x22A, 'S', 62, false, -1, 2, 16, 53, 54, -1, 124, 3},
    {0x2EE, 'S', 64, false, -1, 2, 16, 53, 54, -1, 124, 3},
    {0x7F9, 'S', 67, true, 4, 5, 19, 58, 59, 67, 124, 3},
    {0x857, 'S', 69, true, 4, 5, 19, 58, 59, 69, 124, 3},
    {0x915, 'S', 78, true, 4, 5, 19, 58, 59, 78, 124, 3},
    {0x9DD, 'S', 82, true, 4, 5, 23, 62, 63, 82, 124, 3},
    {0x9FF, 'S', 84, true, 4, 5, 23, 62, 63, 84, 124, 3},
    {0x079, 'P', 53, false, -1, 2, 14, 45, 46, -1, 3, 3},
    {0x1D9, 'P', 57, false, -1, 2, 14, 49, 50, -1, 124, 3},
    {0x22B, 'P', 61, false, -1, 2, 16, 53, 54, -1, 124, 3},
    {0x2ED, 'P', 63, false, -1, 2, 16, 53, 54, -1, 124, 3},
    {0x7F8, 'P', 66, true, 4, 5, 19, 58, 59, 66, 124, 3},
    {0x858, 'P', 68, true, 4, 5, 19, 58, 59, 68, 124, 3},
    {0x90F, 'P', 77, true, 4, 5, 19, 58, 59, 77, 124, 3},
    {0x9DC, 'P', 81, true, 4, 5, 23, 62, 63, 81, 124, 3},
    {0x9FE, 'P', 83, true, 4, 5, 23, 62, 63, 83, 124, 3},
    {0x07B, 'M', 60, false, -1, 2, 14, 49, 50, -1, 5, 5},
    {0x1DA, 'M', 64, false, -1, 2, 14, 53, 54, -1, 123, 123},
    {0x22C, 'M', 69, false, 2, 3, 17, 58, 59, -1, 123, 123},
    {0x2EC, 'M', 71, false, 4, 5, 19, 62, 63, -1, 123, 123},
    {0x7F7, 'M', 73, true, 4, 5, 19, 62, 63, 73, 123, 123},
    {0x856, 'M', 75, true, 4, 5, 19, 62, 63, 75, 123, 123},
    {0x914, 'M', 84, true, 4, 5, 19, 62, 63, 84, 123, 123},
    {0x9DB, 'M', 88, true, 4, 5, 23, 66, 67, 88, 123, 123},
    {0x9FD, 'M', 90, true, 4, 5, 23, 66, 67, 90, 123, 123},
};
// clang-format on

const EntryRow& Row(WORD id) {
    for (const EntryRow& row : kRows) {
        if (row.id == id) {
            return row;
        }
    }
    // An id that is not in the table yields the 0x078 row instead of an error, so a new test must
    // use an id listed in kRows or it will check the wrong layout.
    return kRows[0];
}

// What one packet says about an actor. The defaults describe a player character with id 700 on
// cell (30, 31), walking to (33, 34) when the layout is a move, so a test only sets what it is
// about.
struct Entry {
    std::uint32_t id = 700;
    int job = 1;
    // Type 0 with job 1 gives a player character; the tests use type 5 or 7 with job 1002 for
    // others. Layouts without a type byte have to tell the two apart without it.
    int type = 0;
    int sex = 0;
    int x = 30;
    int y = 31;
    int goalX = 33;
    int goalY = 34;
    // Left empty, no name bytes are written and a variable packet ends at its fixed part.
    std::string name;
};

// The row's packet with the entry's fields; `extra` writes more fields at offsets.
PacketBuilder Build(const EntryRow& row, const Entry& e) {
    PacketBuilder b(row.id, row.variable);
    // Padding comes first so that the writes below land inside a packet of full length, in
    // whatever order the offsets come. Fields nobody writes keep the padding.
    b.PadTo(static_cast<std::size_t>(row.length));
    // Rows marked -1 have no type byte; writing one would overwrite another field.
    if (row.type >= 0) {
        b.At(row.type).U8(static_cast<std::uint8_t>(e.type));
    }
    b.At(row.idAt).U32(e.id);
    b.At(row.jobAt).I16(static_cast<std::int16_t>(e.job));
    b.At(row.sexAt).U8(static_cast<std::uint8_t>(e.sex));
    // Six bytes hold the larger form, a walk with start, goal and sub-cells. A standing position
    // uses only the first three.
    BYTE pos[6] = {};
    if (row.kind == 'M') {
        // The two 8s are the sub-cell values, which the move entry test expects back as subX and
        // subY.
        EncodeMove(e.x, e.y, e.goalX, e.goalY, 8, 8, pos);
        b.At(row.posAt).Bytes(std::vector<BYTE>(pos, pos + 6));
    } else {
        EncodePosDir(e.x, e.y, 2, pos);
        b.At(row.posAt).Bytes(std::vector<BYTE>(pos, pos + 3));
    }
    // A name given for a fixed-length layout is dropped without notice. Otherwise it starts at the
    // end of the padding and makes the packet longer.
    if (row.nameAt >= 0 && !e.name.empty()) {
        b.At(row.nameAt).Text(e.name);
    }
    return b;
}

// Counts instead of searching, so that an actor registered twice shows up as 2 and not merely as
// found.
int CountIn(const std::vector<CGameActor*>& list, const CGameActor* actor) {
    int count = 0;
    for (const CGameActor* a : list) {
        count += a == actor ? 1 : 0;
    }
    return count;
}
// The same count over the world's object list, which holds actors through their base class.
int CountObject(const CWorld& world, const CGameObject* object) {
    int count = 0;
    for (const CGameObject* o : world.objects) {
        count += o == object ? 1 : 0;
    }
    return count;
}

// Fixture for the entry tests. Actors made by AddKeepingActor report their messages into m_sent,
// while RunInGameMode supplies the game mode for each pass.
class ActorEntryPackets : public gamemodetest::GameModeTest {
protected:
    // These globals outlive a test, so the playback flag and the pet values are put back before
    // the base class takes its own state down. Otherwise a later test could see pet 900 or a
    // running playback.
    void TearDown() override {
        g_isReplayPlayback = 0;
        g_gameState.m_petId = -1;
        g_gameState.m_petAccessory = 0;
        GameModeTest::TearDown();
    }
    // Starts empty for each test, but not for each pass of a loop inside one. Tests that read
    // m_sent[0] in a loop clear it first, or they would look at the message of an earlier pass.
    std::vector<SentMsg> m_sent;
};

// Feeds each layout twice per kind of actor: first with id 700, which is not in view and must
// create an actor, then with id 701, which is already there and must only be sent a message.
TEST_F(ActorEntryPackets, EveryLayoutMakesOneActorOnANewIdAndSendsAPresentOneItsMessage) {
    for (const EntryRow& row : kRows) {
        for (const bool pc : {true, false}) {
            m_sent.clear();
            RunInGameMode([&](CGameMode& mode) {
                Entry e;
                // Both values are set together because some layouts carry no type byte, and there
                // the job has to be enough to pick the class.
                e.job = pc ? 1 : 1002;
                e.type = pc ? 0 : 5;
                const std::size_t before = mode.GetWorld()->actors.size();
                Feed(mode, Build(row, e).Build());
                CGameActor* made = mode.GetWorld()->FindActor(700);
                ASSERT_NE(made, nullptr) << std::hex << row.id << " pc " << pc;
                EXPECT_EQ(mode.GetWorld()->actors.size(), before + 1) << std::hex << row.id;
                // A new actor belongs on the actor list and on the object list, once on each.
                EXPECT_EQ(CountIn(mode.GetWorld()->actors, made), 1);
                EXPECT_EQ(CountObject(*mode.GetWorld(), made), 1);
                EXPECT_EQ(dynamic_cast<CPc*>(made) != nullptr, pc) << std::hex << row.id;
                // The cell is checked only for stand and spawn entries; for a move entry this test
                // leaves it open.
                if (row.kind != 'M') {
                    // Placed by its message: non-player actors of every layout get one they take.
                    EXPECT_EQ(made->m_cellX, 30) << std::hex << row.id << " pc " << pc;
                    EXPECT_EQ(made->m_cellY, 31) << std::hex << row.id << " pc " << pc;
                }

                // Put in the world by hand so that its messages can be recorded. The actor the
                // first packet made is of the game's own class and records nothing.
                AddKeepingActor(mode, 701, e.job, &m_sent);
                e.id = 701;
                // Taken after 701 was added, so the count already includes both actors and must
                // stay the same.
                const std::size_t present = mode.GetWorld()->actors.size();
                Feed(mode, Build(row, e).Build());
                EXPECT_EQ(mode.GetWorld()->actors.size(), present) << "nothing made";
                // A failed ASSERT leaves only this lambda; the loops go on to the next layout,
                // which is why the id is printed with it.
                ASSERT_FALSE(m_sent.empty()) << std::hex << row.id;
                EXPECT_EQ(m_sent[0].message, pc ? row.pcMessage : row.npcMessage) << std::hex << row.id << " pc " << pc;
                // A move message fills a different record from a stand message, so the id has to
                // be read from the one that matches the row's kind.
                const std::int32_t sentId = row.kind == 'M' ? m_sent[0].move.entry.id : m_sent[0].stand.entry.id;
                EXPECT_EQ(sentId, 701);
            });
        }
    }
}

// Entry{} has no name, so each packet is exactly row.length bytes. A handler that reads one field
// too many then runs off the end and raises the failed read counter.
TEST_F(ActorEntryPackets, EveryLayoutAtItsShortestLengthReadsNothingPastItsEnd) {
    for (const EntryRow& row : kRows) {
        RunInGameMode([&](CGameMode& mode) {
            // The counter keeps running across packets, so it is compared with its value just
            // before the feed and not with zero.
            const std::uint64_t failed = g_gameDispatchCounters.failedReads;
            Feed(mode, Build(row, Entry{}).Build());
            EXPECT_EQ(g_gameDispatchCounters.failedReads, failed) << std::hex << row.id;
            // Guards against a pass by doing nothing: the short packet must still have made its
            // actor.
            EXPECT_NE(mode.GetWorld()->FindActor(700), nullptr) << std::hex << row.id;
        });
    }
}

// The six ids form three pairs. The second of each pair has two more bytes before the name, for
// example 0x7F9 with the name at 67 and 0x857 with the balloon style at 67 and the name at 69.
// Reading either with the other's offsets would spoil the name.
TEST_F(ActorEntryPackets, TheFifthLayoutsTakeTheirNameAtTheEndOfTheirOwnFixedPartAndCarryNoBalloonStyle) {
    struct Case {
        WORD id;
        int balloonAt; // -1: not carried
    };
    for (const Case c :
         {Case{0x7F9, -1}, Case{0x857, 67}, Case{0x7F8, -1}, Case{0x858, 66}, Case{0x7F7, -1}, Case{0x856, 73}}) {
        m_sent.clear();
        RunInGameMode([&](CGameMode& mode) {
            entrytest::KeepingActor* actor = AddKeepingActor(mode, 700, 1, &m_sent);
            // A value no packet here sends. It must survive the layouts without a balloon style
            // and give way to 4 in the others.
            actor->m_chatStyle = 9;
            Entry e;
            e.name = "Lorna";
            PacketBuilder b = Build(Row(c.id), e);
            if (c.balloonAt >= 0) {
                // Two bytes that end right where the name begins, at nameAt - 2 in each of the
                // three layouts that have them.
                b.At(c.balloonAt).U16(4);
                b.At(Row(c.id).nameAt).Text("Lorna");
            }
            Feed(mode, b.Build());
            EXPECT_EQ(mode.GetNameCardHolder().GetName(700), "Lorna") << std::hex << c.id;
            EXPECT_EQ(actor->m_chatStyle, c.balloonAt >= 0 ? 4 : 9) << std::hex << c.id;
        });
    }
}

// Unlike the balloon style, which stays as it was when a layout lacks it, a marker kind that is
// not carried counts as 0 and overwrites the old one.
TEST_F(ActorEntryPackets, TheFourthMoveLayoutHasNoMarkerKindAndNoName) {
    RunInGameMode([&](CGameMode& mode) {
        entrytest::KeepingActor* actor = AddKeepingActor(mode, 700, 1, &m_sent);
        actor->m_markerKind = 5;
        const std::vector<BYTE> packet = Build(Row(0x2EC), Entry{}).Build();
        // Confirms that the packet stops at its fixed length, so the lack of a name card below
        // comes from the layout.
        ASSERT_EQ(packet.size(), 71u);
        Feed(mode, packet);
        EXPECT_EQ(actor->m_markerKind, 0);
        EXPECT_FALSE(mode.GetNameCardHolder().HasNameCard(700));
        ASSERT_EQ(actor->Of(AM_ENTRY_MOVE2).size(), 1u);
    });
}

// The newest stand entry carries the signed marker at offset 55: a negative one puts the
// lasting emotion above the character, once however often it comes; another takes it away.
TEST_F(ActorEntryPackets, ANegativeSignedMarkerShowsTheLastingEmotionUntilAnotherMarkerComes) {
    RunInGameMode([&](CGameMode& mode) {
        const Entry e;
        Feed(mode, Build(Row(0x9FF), e).At(55).I16(-1).Build());
        auto* pc = dynamic_cast<CPc*>(mode.GetWorld()->FindActor(700));
        ASSERT_NE(pc, nullptr);
        EXPECT_EQ(pc->m_markerValue, -1);
        // Kept to compare the pointer later: the same pointer means the slot still holds the first
        // effect.
        const CMsgEffect* bubble = pc->GetSlot(SLOT_EMOTION);
        ASSERT_NE(bubble, nullptr) << "the marked character shows emotion 34";
        // A different negative value, so the emotion depends on the sign and not on -1 itself.
        Feed(mode, Build(Row(0x9FF), e).At(55).I16(-3).Build());
        EXPECT_EQ(pc->GetSlot(SLOT_EMOTION), bubble) << "still the one emotion";
        Feed(mode, Build(Row(0x9FF), e).At(55).I16(0).Build());
        EXPECT_EQ(pc->m_markerValue, 0);
        EXPECT_EQ(pc->GetSlot(SLOT_EMOTION), nullptr);
    });
}

// Job 4042 turns a sent 0 into 1 and job 20 turns a sent 1 into 0, while job 1 keeps either byte.
// The last block covers an actor that is not a player character, where the sent 1 is ignored.
TEST_F(ActorEntryPackets, SomeJobsForceTheSexAndANewNonPlayerActorHasNone) {
    struct Case {
        int job;
        int sexByte;
        int sent;
    };
    for (const Case c : {Case{4042, 0, 1}, Case{20, 1, 0}, Case{1, 1, 1}, Case{1, 0, 0}}) {
        m_sent.clear();
        RunInGameMode([&](CGameMode& mode) {
            AddKeepingActor(mode, 700, c.job, &m_sent);
            Entry e;
            e.job = c.job;
            e.sex = c.sexByte;
            Feed(mode, Build(Row(0x9FF), e).Build());
            ASSERT_EQ(m_sent.size() > 0, true);
            // The sex is stored in both parts of the record, and the forced value has to reach
            // both.
            EXPECT_EQ(m_sent[0].stand.entry.sex, c.sent) << c.job;
            EXPECT_EQ(m_sent[0].stand.look.sex, c.sent) << c.job;
        });
    }
    // No actor is placed beforehand here, because the rule concerns one that the packet itself
    // creates.
    RunInGameMode([&](CGameMode& mode) {
        Entry e;
        e.job = 1002;
        e.type = 5;
        e.sex = 1;
        Feed(mode, Build(Row(0x9FE), e).Build());
        ASSERT_NE(mode.GetWorld()->FindActor(700), nullptr);
        EXPECT_EQ(mode.GetWorld()->FindActor(700)->m_sex, 0);
    });
}

// This layout has a single 16-bit weapon and no shield of its own. The shield comes out as the
// sign of the weapon: 0 for weapon 5 and -1 for weapon -3.
TEST_F(ActorEntryPackets, TheOldestSixteenBitWeaponFillsTheWeaponAndTheShield) {
    struct Case {
        std::int16_t weapon;
        std::int32_t shield;
    };
    for (const Case c : {Case{5, 0}, Case{-3, -1}}) {
        m_sent.clear();
        RunInGameMode([&](CGameMode& mode) {
            AddKeepingActor(mode, 700, 1, &m_sent);
            // The three writes follow on from each other: weapon at 19, first accessory at 21,
            // robe at 23.
            Feed(mode, Build(Row(0x78), Entry{}).At(19).I16(c.weapon).I16(8).I16(9).Build());
            ASSERT_EQ(m_sent.size() > 0, true);
            const SPcEntryRecord& record = m_sent[0].stand;
            EXPECT_EQ(record.look.weapon, c.weapon);
            EXPECT_EQ(record.look.shield, c.shield);
            // Despite their names these two fields are filled, with the same weapon and shield
            // pair as the look.
            EXPECT_EQ(record.entry.unused11, c.weapon);
            EXPECT_EQ(record.entry.unused12, c.shield);
            EXPECT_EQ(record.look.accessory1, 8);
            EXPECT_EQ(record.look.robe, 9) << "the oldest robe value";
        });
    }
}

TEST_F(ActorEntryPackets, AMoveEntryCarriesItsWalkAndTheNewestValues) {
    RunInGameMode([&](CGameMode& mode) {
        AddKeepingActor(mode, 700, 1, &m_sent);
        Entry e;
        e.name = "Tamsin";
        // The owner value lies at 9, the walk's start tick at 37 and the body style at 88, the
        // last two bytes before the name at 90.
        Feed(mode, Build(Row(0x9FD), e).At(9).U32(77).At(37).U32(5000).At(88).I16(2).Build());
        ASSERT_EQ(m_sent.size() > 0, true);
        const SPcMoveEntryRecord& record = m_sent[0].move;
        EXPECT_EQ(m_sent[0].message, AM_ENTRY_MOVE2);
        EXPECT_EQ(record.entry.startX, 30);
        EXPECT_EQ(record.entry.startY, 31);
        EXPECT_EQ(record.entry.goalX, 33);
        EXPECT_EQ(record.entry.goalY, 34);
        EXPECT_EQ(record.entry.subX, 8);
        EXPECT_EQ(record.entry.subY, 8);
        EXPECT_EQ(record.entry.moveStartTick, 5000);
        EXPECT_EQ(record.entry.ownerExtra, 77);
        EXPECT_EQ(record.look.bodyStyle, 2);
        // The name is looked up by actor id in the name card holder; it is not checked in the move
        // record.
        EXPECT_EQ(mode.GetNameCardHolder().GetName(700), "Tamsin");
    });
}

// An entry whose id equals m_petId also updates the accessory kept in the game state.
TEST_F(ActorEntryPackets, TheOwnPetSetsTheOwnPetAccessory) {
    for (const int accessory : {0, 3}) {
        RunInGameMode([&](CGameMode& mode) {
            g_gameState.m_petId = 900;
            // Neither 0 nor 3, so both passes prove that the packet's value was stored.
            g_gameState.m_petAccessory = 5;
            Entry e;
            e.id = 900;
            e.job = 1002;
            e.type = 7;
            Feed(mode, Build(Row(0x915), e).At(31).I16(static_cast<std::int16_t>(accessory)).Build());
            EXPECT_EQ(g_gameState.m_petAccessory, accessory);
            CGameActor* pet = mode.GetWorld()->FindActor(900);
            ASSERT_NE(pet, nullptr);
            EXPECT_EQ(pet->m_objectType, 7);
            if (accessory == 0) {
                EXPECT_EQ(pet->GetActName(), nullptr) << "no accessory file";
            }
        });
    }
}

// Two entries arrive with ranks 3 and 7. The first rank sticks, and both entries send a gauge
// message, but only the first has a3 set to 1.
TEST_F(ActorEntryPackets, TheRankByteIsKeptOnceAndRebuildsTheGaugeOnlyThen) {
    RunInGameMode([&](CGameMode& mode) {
        entrytest::KeepingActor* actor = AddKeepingActor(mode, 700, 1002, &m_sent);
        // Set by hand because this actor was not created from a packet that could give it its
        // type.
        actor->m_objectType = 5;
        Entry e;
        e.job = 1002;
        e.type = 5;
        for (const int rank : {3, 7}) {
            // Offset 69 holds 500 and 73 holds 420, followed by the rank at 77, the last byte of
            // the fixed part. The gauge message has the two numbers the other way round: a1 is 420
            // and a2 is 500.
            Feed(mode, Build(Row(0x915), e).At(69).U32(500).U32(420).U8(static_cast<std::uint8_t>(rank)).Build());
        }
        EXPECT_EQ(actor->m_rank, 3);
        const std::vector<SentMsg> gauges = actor->Of(AM_MONSTER_GAUGE);
        ASSERT_EQ(gauges.size(), 2u);
        EXPECT_EQ(gauges[0].a1, 420);
        EXPECT_EQ(gauges[0].a2, 500);
        EXPECT_EQ(gauges[0].a3, 1);
        EXPECT_EQ(gauges[1].a3, 0);
    });
}

TEST_F(ActorEntryPackets, AMarkedMemberGetsItsPartyMarkAndItsWalkMovesTheMarks) {
    RunInGameMode([&](CGameMode& mode) {
        // Both dot lists are keyed by actor id and filled before the actor appears, so its first
        // entry already finds a mark.
        mode.m_minimapDotsA[700] = SMinimapDot{1, 1, 0};
        mode.m_minimapDotsB[700] = SMinimapDot{1, 1, 0};
        Entry e;
        Feed(mode, Build(Row(0x914), e).Build());
        CGameActor* member = mode.GetWorld()->FindActor(700);
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->m_partyMark, 1);
        // Only the goal changes for the second entry. The dots must jump to (44, 45), the end of
        // the walk, and not to its start at (30, 31).
        e.goalX = 44;
        e.goalY = 45;
        Feed(mode, Build(Row(0x914), e).Build());
        EXPECT_EQ(mode.m_minimapDotsA[700].x, 44);
        EXPECT_EQ(mode.m_minimapDotsA[700].y, 45);
        EXPECT_EQ(mode.m_minimapDotsB[700].x, 44);
        EXPECT_EQ(mode.m_minimapDotsB[700].y, 45);

        // Has no dot in either list, so it shows that the party mark depends on them.
        Entry stranger;
        stranger.id = 701;
        Feed(mode, Build(Row(0x914), stranger).Build());
        ASSERT_NE(mode.GetWorld()->FindActor(701), nullptr);
        EXPECT_EQ(mode.GetWorld()->FindActor(701)->m_partyMark, 0);
    });
}

// The two 16-bit accessories are joined into one guild id with the first as the high half: 1 and 2
// give 0x00010002. A guild id that is already set, here 77, stays.
TEST_F(ActorEntryPackets, ANonPlayerEntryTakesItsGuildFromTheAccessoriesWhenItHasNone) {
    for (const int guild : {0, 77}) {
        RunInGameMode([&](CGameMode& mode) {
            entrytest::KeepingActor* actor = AddKeepingActor(mode, 700, 1002, &m_sent);
            actor->m_guildId = guild;
            Entry e;
            e.job = 1002;
            e.type = 5;
            Feed(mode, Build(Row(0x915), e).At(33).I16(1).I16(2).Build());
            EXPECT_EQ(actor->m_guildId, guild == 0 ? 0x00010002 : 77);
        });
    }
}

// The flags lie at offset 53. However many bits are set there is one effect 166, and the lowest
// set bit decides its colour in these cases: 0x7 gives 200, 0x6 gives 250 and 0x4 gives 180.
TEST_F(ActorEntryPackets, EffectFlagsAddToAVisiblePlayerCharacterAndClearAHiddenOne) {
    struct Case {
        std::uint32_t flags;
        float colour; // the first colour value effect 166 takes from its signal
    };
    for (const Case c : {Case{0x7, 200.0f}, Case{0x6, 250.0f}, Case{0x4, 180.0f}}) {
        RunInGameMode([&](CGameMode& mode) {
            entrytest::KeepingActor* actor = AddKeepingActor(mode, 700, 1, &m_sent, true);
            // The recording actor has to be marked as a player character by hand; the test for
            // other actors below leaves this out.
            actor->m_isPlayerChar = 1;
            Feed(mode, Build(Row(0x915), Entry{}).At(53).U32(c.flags).Build());
            EXPECT_EQ(actor->CountEffects(166), 1) << c.flags;
            ASSERT_NE(actor->FindEffect(166), nullptr);
            EXPECT_EQ(actor->FindEffect(166)->m_pos.x, c.colour) << c.flags;
            // A second entry adds nothing.
            Feed(mode, Build(Row(0x915), Entry{}).At(53).U32(c.flags).Build());
            EXPECT_EQ(actor->CountEffects(166), 1) << c.flags;
        });
    }
    RunInGameMode([&](CGameMode& mode) {
        entrytest::KeepingActor* actor = AddKeepingActor(mode, 700, 1, &m_sent, true);
        actor->m_isPlayerChar = 1;
        // 586 is started twice to show that hiding removes each copy and not just the first one
        // found.
        for (const int effect : {203, 254, 418, 586, 586}) {
            actor->LaunchEffect(effect, 0.0f, 0.0f, 0.0f, 0.0f);
        }
        // Option bit 1: hidden.
        actor->m_effectState = 0x2;
        // The packet repeats the hidden option at offset 15 and also carries flags that would give
        // a visible character effect 166. Hidden wins, so nothing is added.
        Feed(mode, Build(Row(0x915), Entry{}).At(15).U32(0x2).At(53).U32(0x7).Build());
        for (const int effect : {166, 203, 254, 418, 586}) {
            EXPECT_EQ(actor->CountEffects(effect), 0) << effect;
        }
    });
}

TEST_F(ActorEntryPackets, EffectFlagsSetOrClearTheEffectsOfOtherActors) {
    RunInGameMode([&](CGameMode& mode) {
        entrytest::KeepingActor* actor = AddKeepingActor(mode, 700, 1002, &m_sent, true);
        // Present beforehand so that its removal by the entry can be seen.
        actor->LaunchEffect(427, 0.0f, 0.0f, 0.0f, 0.0f);
        Entry e;
        e.job = 1002;
        e.type = 5;
        // Flags 0x22 leave one effect 420, no 427, and an actor that is both frozen and tinted.
        Feed(mode, Build(Row(0x915), e).At(53).U32(0x2 | 0x20).Build());
        EXPECT_EQ(actor->CountEffects(420), 1);
        EXPECT_EQ(actor->CountEffects(427), 0);
        EXPECT_EQ(actor->m_isMotionFrozen, 1);
        EXPECT_EQ(actor->m_isTinted, 1);
        // The bit cleared: each removal of 420 leaves 540 behind.
        Feed(mode, Build(Row(0x915), e).Build());
        EXPECT_EQ(actor->CountEffects(420), 0);
        EXPECT_EQ(actor->CountEffects(540), 1);
    });
}

// Being without a name is not enough to drop the entry: the same bytes make an actor when they
// arrive outside playback, and a named entry makes one during playback.
TEST_F(ActorEntryPackets, ANamelessNewestMoveEntryIsDroppedOnlyDuringPlayback) {
    struct Case {
        int playback;
        const char* name;
        bool made;
    };
    for (const WORD id : {WORD{0x9DB}, WORD{0x9FD}}) {
        for (const Case c : {Case{1, "", false}, Case{1, "Bo", true}, Case{0, "", true}}) {
            RunInGameMode([&](CGameMode& mode) {
                Entry e;
                e.name = c.name;
                const std::vector<BYTE> bytes = Build(Row(id), e).Build();
                if (c.playback != 0) {
                    // Playback depends on time passing, so the harness gets a callback that moves
                    // the fixture's clock forward.
                    ASSERT_TRUE(testsupport::PlayBackThrough(mode, {bytes}, [this](DWORD ms) { m_clock.Advance(ms); }));
                } else {
                    Feed(mode, bytes);
                }
                EXPECT_EQ(mode.GetWorld()->FindActor(700) != nullptr, c.made) << std::hex << id << c.playback;
            });
        }
    }
}

TEST_F(ActorEntryPackets, TheNewestLayoutsKeepPlayerNamesByCharacterId) {
    // The dictionary is one shared instance. The test creates it only if there is none and
    // destroys only what it created, so one that was already there stays.
    const bool made = CPlayerNameDictionary::GetInstance() == nullptr;
    if (made) {
        CPlayerNameDictionary::CreateInstance();
    }
    RunInGameMode([&](CGameMode& mode) {
        Entry e;
        e.name = "Wendeline";
        // Offset 9 holds the character id. The dictionary files the name under 4321, while the
        // name card uses the actor id 700.
        Feed(mode, Build(Row(0x9FF), e).At(9).U32(4321).Build());
        EXPECT_EQ(GetPlayerName(4321), "Wendeline");
        EXPECT_EQ(mode.GetNameCardHolder().GetName(700), "Wendeline");
        // A name longer than the field is cut to it.
        e.id = 701;
        // Forty characters go out and 24 are kept.
        e.name = std::string(40, 'q');
        Feed(mode, Build(Row(0x9FF), e).Build());
        EXPECT_EQ(mode.GetNameCardHolder().GetName(701), std::string(24, 'q'));
    });
    if (made) {
        CPlayerNameDictionary::DestroyInstance();
    }
}

// Type 0 and job 1 make a player character in the other layouts, so this packet would too if it
// shared their choice of class.
TEST_F(ActorEntryPackets, TheShortNonPlayerEntryAlwaysMakesANonPlayerActor) {
    RunInGameMode([&](CGameMode& mode) {
        BYTE pos[3] = {};
        EncodePosDir(12, 13, 0, pos);
        PacketBuilder b(0x7C);
        b.PadTo(44);
        // Type at 2, id at 3, job at 21, and the three position bytes at 37. The marker kind
        // written next fills 42 and 43, the end of the 44 bytes.
        b.At(2).U8(0).U32(710).At(21).I16(1).At(36).U8(1).At(37).Bytes(std::vector<BYTE>(pos, pos + 3));
        b.At(42).I16(6);
        Feed(mode, b.Build());
        CGameActor* actor = mode.GetWorld()->FindActor(710);
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(dynamic_cast<CPc*>(actor), nullptr) << "type 0 still makes a non-player actor";
        EXPECT_EQ(actor->m_cellX, 12);
        EXPECT_EQ(actor->m_markerKind, 6);
    });
}

// 0x1B0 gives an actor in view a new job; an id not in view changes nothing.
TEST_F(ActorEntryPackets, AJobChangeNoticeGivesTheActorInViewItsNewJob) {
    RunInGameMode([&](CGameMode& mode) {
        BYTE pos[3] = {};
        EncodePosDir(12, 13, 0, pos);
        PacketBuilder b(0x7C);
        b.PadTo(44);
        b.At(2).U8(0).U32(710).At(21).I16(1002).At(36).U8(1).At(37).Bytes(std::vector<BYTE>(pos, pos + 3));
        Feed(mode, b.Build());
        CGameActor* actor = mode.GetWorld()->FindActor(710);
        ASSERT_NE(actor, nullptr);
        // Pins the starting job, so that 1031 below can only come from the notice.
        ASSERT_EQ(actor->GetDisplayJob(), 1002);

        Feed(mode, PacketBuilder(0x1B0).U32(710).U8(9).U32(1031).Build());
        EXPECT_EQ(actor->GetDisplayJob(), 1031);
        // Id 711 is not in view; its job 1063 must not reach the actor that is.
        Feed(mode, PacketBuilder(0x1B0).U32(711).U8(0).U32(1063).Build());
        EXPECT_EQ(actor->GetDisplayJob(), 1031);
    });
}

} // namespace
