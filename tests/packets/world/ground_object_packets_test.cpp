// Ground items and ground skill objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/graffi_skill.h"
#include "actors/item.h"
#include "packets/world/world_packets.h"
#include "support/packet_builder.h"
#include "world_packet_fixture.h"

namespace {

using gamemodetest::RunInGameMode;
using testsupport::PacketBuilder;
using worldpackets::Feed;

// A ground skill object that keeps a copy of every set-up record it is sent.
class RecordingSkill : public CSkill {
public:
    // The object keeps a plain pointer to the caller's vector, so the vector must outlive the game
    // mode that runs the object.
    explicit RecordingSkill(int id, std::vector<SSkillUnitSetupRecord>* setups) : CSkill(id), m_setups(setups) {}
    // The set-up and the reveal stop here and return 0, so the base class does not act on them and
    // the object keeps the job it was given. Other messages go on to CSkill.
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override {
        if (message == AM_SKILL_UNIT_SETUP) {
            // The first argument holds the record's address. The record itself is copied, because
            // the pointer need not stay good after the call.
            m_setups->push_back(*reinterpret_cast<const SSkillUnitSetupRecord*>(static_cast<std::intptr_t>(a1)));
            return 0;
        }
        if (message == AM_SKILL_UNIT_REVEAL) {
            ++reveals;
            return 0;
        }
        return CSkill::SendMsg(sender, message, a1, a2, a3, a4);
    }
    int reveals = 0;

private:
    std::vector<SSkillUnitSetupRecord>* m_setups;
};

// The object goes into the world's object list and into the ground skill list. The second is the
// one where the packets look for an id, so without it they would make a new object instead of
// using this one.
RecordingSkill* AddRecordingSkill(CGameMode& mode, int id, int kind, std::vector<SSkillUnitSetupRecord>* setups) {
    auto* skill = new RecordingSkill(id, setups);
    skill->SetJob(kind);
    mode.GetWorld()->objects.push_back(skill);
    mode.GetWorld()->groundSkills.push_back(skill);
    return skill;
}

// Builds the 0x9CA notice with a fixed creator 2000001, cell 40, 41 and level 5. The range -2
// travels as the byte 254 and must be read back as a signed value. The text is empty unless a
// graffiti needs one.
std::vector<BYTE> Appear9CA(std::uint32_t id, std::uint32_t kind, const std::string& text = "") {
    return PacketBuilder(0x9CA, true)
        .U32(id)
        .U32(2000001)
        .I16(40)
        .I16(41)
        .U32(kind)
        .U8(static_cast<std::uint8_t>(-2))
        .U8(0)
        .U8(5)
        .Text(text)
        .Build();
}

// Builds one of three item notices whose layouts differ. 0x84B has two extra bytes after the item
// id, and 0x9D puts the amount before the two sub-cell bytes while the others put it after them. A
// field in the wrong place would shift everything behind it.
std::vector<BYTE> ItemAppear(WORD packetId, std::uint32_t objectId, int x, int y, std::int16_t amount) {
    PacketBuilder packet(packetId);
    packet.U32(objectId).U32(501);
    if (packetId == 0x84B) {
        packet.U16(7);
    }
    packet.U8(1).I16(static_cast<std::int16_t>(x)).I16(static_cast<std::int16_t>(y));
    if (packetId == 0x9D) {
        packet.I16(amount).U8(4).U8(12);
    } else {
        packet.U8(4).U8(12).I16(amount);
    }
    return packet.Build();
}

class GroundObjectPackets : public gamemodetest::GameModeTest {};

// The first packet makes the item and the second, with the same id 42, must find it again and move
// it. Whether the item falls depends on the packet: 0x9D places it at rest, while 0x9E and 0x84B
// let it drop.
TEST_F(GroundObjectPackets, AnItemIsPlacedOnceAndPlacedAgainByARepeat) {
    struct Case {
        WORD id;
        int falling;
    };
    for (const Case c : {Case{0x9D, 0}, Case{0x9E, 1}, Case{0x84B, 1}}) {
        RunInGameMode([&](CGameMode& mode) {
            Feed(mode, ItemAppear(c.id, 42, 10, 11, 3));
            CItem* item = mode.GetWorld()->FindItem(42);
            ASSERT_NE(item, nullptr) << c.id;
            EXPECT_EQ(item->m_objectId, 42);
            EXPECT_EQ(item->m_itemId, 501);
            EXPECT_EQ(item->m_falling, c.falling) << c.id;
            if (c.id == 0x84B) {
                EXPECT_EQ(item->m_extraByte, 7);
            }
            float x = 0;
            float z = 0;
            // The repeat is a 0x9D in all three cases, so an item that was falling must come to
            // rest at the new place. The amount of -5 does not keep the item from being placed.
            Feed(mode, ItemAppear(0x9D, 42, 20, 21, -5));
            // The expected position uses the sub-cell values 4 and 12 that ItemAppear writes into
            // each packet.
            mode.SubCellToWorld(20, 21, 4, 12, &x, &z);
            EXPECT_EQ(mode.GetWorld()->items.size(), 1u) << "one object per id";
            EXPECT_EQ(mode.GetWorld()->FindItem(42), item);
            EXPECT_FLOAT_EQ(item->m_pos.x, x) << "at the place of the second packet";
            EXPECT_FLOAT_EQ(item->m_pos.z, z);
            EXPECT_EQ(item->m_falling, 0);
        });
    }
}

TEST_F(GroundObjectPackets, AVanishRemovesTheItem) {
    RunInGameMode([&](CGameMode& mode) {
        Feed(mode, ItemAppear(0x9E, 42, 10, 11, 1));
        // The count is taken once the item lies there, so that the vanish of the unknown id 99 can
        // be compared with it.
        const std::size_t objects = mode.GetWorld()->objects.size();
        Feed(mode, PacketBuilder(0xA1).U32(99).Build());
        EXPECT_EQ(mode.GetWorld()->objects.size(), objects) << "an unknown id changes nothing";
        Feed(mode, PacketBuilder(0xA1).U32(42).Build());
        EXPECT_EQ(mode.GetWorld()->FindItem(42), nullptr);
        EXPECT_TRUE(mode.GetWorld()->items.empty());
    });
}

TEST_F(GroundObjectPackets, NewObjectsAreMadeOnlyForTheAcceptedKinds) {
    struct Case {
        std::uint32_t kind;
        bool made;
    };
    // The rows stand on both sides of each edge: 44 is refused and 45 taken, 999 taken and 1000
    // refused, 1001 and 3998 taken and 3999 refused, 20020 refused and 20021 taken, 31999 taken
    // and 32000 refused.
    const Case cases[] = {{44, false},   {45, true},     {999, true},   {1000, false}, {1001, true},  {3998, true},
                          {3999, false}, {20020, false}, {20021, true}, {31999, true}, {32000, false}};
    for (const Case& c : cases) {
        // The rule is asked directly and then through the packet, so the two cannot drift apart
        // unnoticed.
        EXPECT_EQ(IsGroundSkillKindAccepted(static_cast<int>(c.kind)), c.made) << c.kind;
        RunInGameMode([&](CGameMode& mode) {
            Feed(mode, Appear9CA(300, c.kind));
            CSkill* skill = mode.GetWorld()->FindGroundSkill(300);
            EXPECT_EQ(skill != nullptr, c.made) << c.kind;
            if (skill != nullptr) {
                EXPECT_EQ(skill->GetDisplayJob(), static_cast<int>(c.kind));
                EXPECT_EQ(skill->m_creatorId, 2000001);
                EXPECT_EQ(skill->m_range, -2);
                EXPECT_EQ(skill->m_level, 5);
            }
        });
    }
}

// An object with id 300 is already on the ground, so each packet must hand it a new set-up record
// instead of making a second object. The rows carry the same kind of data in five layouts.
TEST_F(GroundObjectPackets, EachVersionHandsAFoundObjectItsFieldsAgain) {
    struct Case {
        std::vector<BYTE> packet;
        int kind, visible, range, level;
    };
    // Fields that a layout lacks arrive as a default: 0x11F has neither range nor level, and both
    // become 0. The kind 260 in 0x99F needs more than one byte, as a single byte would turn it
    // into 4. The 0x1C9 row has 2 in its graffiti flag, so it is handled as an ordinary object.
    const Case cases[] = {
        {PacketBuilder(0x11F).U32(300).U32(7).I16(-3).I16(4).U8(130).U8(0).Build(), 130, 1, 0, 0},
        {PacketBuilder(0x1C9).U32(300).U32(7).I16(-3).I16(4).U8(130).U8(0).U8(2).Fixed("", 80).Build(), 130, 1, 0, 0},
        {PacketBuilder(0x8C7, true).U32(300).U32(7).I16(-3).I16(4).U8(130).U8(3).U8(0).Build(), 130, 0, 3, 0},
        {PacketBuilder(0x99F, true).U32(300).U32(7).I16(-3).I16(4).U32(260).U8(1).U8(1).Build(), 260, 1, 1, 0},
        {Appear9CA(300, 1001), 1001, 0, -2, 5},
    };
    for (const Case& c : cases) {
        std::vector<SSkillUnitSetupRecord> setups;
        RunInGameMode([&](CGameMode& mode) {
            AddRecordingSkill(mode, 300, 45, &setups);
            Feed(mode, c.packet);
            // The same packet comes twice, which shows that a repeat is handed on again and not
            // dropped as already known.
            Feed(mode, c.packet);
            EXPECT_EQ(mode.GetWorld()->groundSkills.size(), 1u) << "no second object";
            ASSERT_EQ(setups.size(), 2u) << c.kind;
            const SSkillUnitSetupRecord& r = setups.back();
            EXPECT_EQ(r.unitId, 300);
            EXPECT_EQ(r.kind, c.kind);
            EXPECT_EQ(r.visible, c.visible) << c.kind;
            EXPECT_EQ(r.range, c.range);
            EXPECT_EQ(r.level, c.level);
            // Appear9CA writes its own cell and creator, so these three checks fit the other rows
            // alone.
            if (c.kind != 1001) {
                EXPECT_EQ(r.cellX, -3);
                EXPECT_EQ(r.cellY, 4);
                EXPECT_EQ(r.creatorId, 7);
            }
        });
    }
}

// Graffiti are the exception to one object per id. The test lays two under id 310, takes them away
// one by one, and then tries the empty ones and the older packet.
TEST_F(GroundObjectPackets, EveryGraffitiMakesANewObjectEvenForAnIdOnTheGroundAndAnEmptyOneMakesNothing) {
    RunInGameMode([&](CGameMode& mode) {
        CWorld& world = *mode.GetWorld();
        Feed(mode, Appear9CA(310, 176, "hello velmora"));
        ASSERT_EQ(world.groundSkills.size(), 1u);
        auto* first = dynamic_cast<CGraffiSkill*>(world.FindGroundSkill(310));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetText(), "hello velmora");
        // The count already includes the first graffiti. That is why it is one higher after the
        // second and one lower once both are gone.
        const std::size_t objects = world.objects.size();
        // The length of 10 is given because the text holds a zero: five letters, the zero and four
        // more letters. Without it the string would end before the packet is even built.
        Feed(mode, Appear9CA(310, 176, std::string("again\0tail", 10)));
        ASSERT_EQ(world.groundSkills.size(), 2u) << "the old graffiti stays";
        EXPECT_EQ(world.groundSkills.front(), first);
        // The second object is taken from the end of the list, since a search for id 310 still
        // finds the first.
        auto* second = dynamic_cast<CGraffiSkill*>(world.groundSkills.back());
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->GetText(), "again") << "the text ends at its first zero";
        EXPECT_EQ(world.objects.size(), objects + 1);
        // Each vanish of the id takes one of them, the oldest first.
        Feed(mode, PacketBuilder(0x120).U32(310).Build());
        ASSERT_EQ(world.groundSkills.size(), 1u);
        EXPECT_EQ(world.FindGroundSkill(310), second);
        Feed(mode, PacketBuilder(0x120).U32(310).Build());
        EXPECT_EQ(world.FindGroundSkill(310), nullptr);
        EXPECT_EQ(world.objects.size(), objects - 1);
        // Kind 176 with no text: nothing at all.
        Feed(mode, Appear9CA(311, 176));
        // The same rule through 0x99F, whose packet has no text here: kind 176 alone does not make
        // an object.
        Feed(mode, PacketBuilder(0x99F, true).U32(312).U32(1).I16(1).I16(1).U32(176).U8(0).U8(1).Build());
        EXPECT_EQ(world.FindGroundSkill(311), nullptr);
        EXPECT_EQ(world.FindGroundSkill(312), nullptr);
        // The old packet's graffiti flag: the text of its 80-byte field.
        Feed(mode, PacketBuilder(0x1C9).U32(313).U32(1).I16(2).I16(3).U8(0).U8(0).U8(1).Fixed("tove", 80).Build());
        // The kind byte of this packet is 0, so it is the flag of 1 that turns the object into a
        // graffiti.
        auto* old = dynamic_cast<CGraffiSkill*>(world.FindGroundSkill(313));
        ASSERT_NE(old, nullptr);
        EXPECT_EQ(old->GetText(), "tove");
    });
}

// The rows mark the edges of the trap kinds: 139 and 153 are revealed, while 138 and 154 just
// outside them are not.
TEST_F(GroundObjectPackets, ATrapIsRevealedOnlyForTheTrapKinds) {
    struct Case {
        int kind;
        int reveals;
    };
    for (const Case c : {Case{138, 0}, Case{139, 1}, Case{153, 1}, Case{154, 0}}) {
        std::vector<SSkillUnitSetupRecord> setups;
        RunInGameMode([&](CGameMode& mode) {
            RecordingSkill* skill = AddRecordingSkill(mode, 320, c.kind, &setups);
            Feed(mode, PacketBuilder(0x1AC).U32(320).Build());
            // No object has the id 321. The notice must do nothing, and above all not reveal the
            // object 320 a second time.
            Feed(mode, PacketBuilder(0x1AC).U32(321).Build());
            EXPECT_EQ(skill->reveals, c.reveals) << c.kind;
        });
    }
}

} // namespace
