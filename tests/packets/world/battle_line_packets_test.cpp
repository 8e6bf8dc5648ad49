// The battle lines of the chat: an action notice queues the hit on its target, and the chat
// tells of the hit when the target shows it: the player's own hits dealt and taken, and a
// party member's.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../notices/notice_fixture.h"
#include "actors/npc.h"
#include "actors/pc.h"
#include "support/packet_builder.h"

namespace {

using namespace noticetest;
using gamemodetest::RunInGameMode;
using testsupport::PacketBuilder;

// The two monsters differ in more than their ids: the first gets a name card and the second none,
// which brings both the named and the "someone" wording into the chat.
constexpr std::uint32_t kMonsterId = 3000020;
constexpr std::uint32_t kOtherMonsterId = 3000021;

// The lines are filled from these texts by number. 1604 stands in for a name that has no card,
// 1605 and 1607 tell of the player's own hits, and 1606 and 1608 of a party member's.
const std::map<int, std::string> kTexts{{1604, "someone"},
                                        {1605, "%s hit you for %d"},
                                        {1606, "%s was hit by %s for %d"},
                                        {1607, "You hit %s for %d"},
                                        {1608, "%s hit %s for %d"}};

// An attack of one hit (action 0) from source on target.
std::vector<BYTE> Attack(std::uint32_t source, std::uint32_t target, std::int16_t damage) {
    return PacketBuilder(0x8A)
        .U32(source)
        .U32(target)
        .U32(777)
        .U32(400)
        .U32(300)
        .I16(damage)
        .U16(1)
        .U8(0)
        .I16(0)
        .Build();
}

// The monster goes into both world lists, as an object and as an actor. A null name leaves it
// without a name card.
CNpc* AddMonster(CGameMode& mode, std::uint32_t id, const char* name) {
    auto* monster = new CNpc;
    monster->m_id = static_cast<int>(id);
    monster->SetJob(1002);
    mode.GetWorld()->objects.push_back(monster);
    mode.GetWorld()->actors.push_back(monster);
    if (name != nullptr) {
        mode.GetNameCardHolder().SetName(id, name);
    }
    return monster;
}

// The hits pass through two stages, which the test checks apart: the packets fill the queues of
// the targets, and a later pass over the world empties them and writes the chat lines.
class BattleLinePackets : public NoticeTest {};

TEST_F(BattleLinePackets, HitsTellTheChatWhenTheyShowNotWhenTheyAreQueued) {
    LoadMessages(kTexts);
    RunInGameMode([&](CGameMode& mode) {
        RecordingPlayer* player = PreparePlayer(mode);
        mode.GetNameCardHolder().SetName(static_cast<std::uint32_t>(kOwnId), "Tove");
        // The chat shows "Slimeling" for this name: the part from the # on is left out.
        CNpc* slime = AddMonster(mode, kMonsterId, "Slimeling#field");
        CNpc* burrower = AddMonster(mode, kOtherMonsterId, nullptr);
        // Wren is entered under one id as a party member, with a name card and as an actor in the
        // world. The party record marks the hits as worth telling, and the actor is the target
        // that holds the queued hit.
        SPartyMemberRecord member;
        member.accountId = static_cast<std::int32_t>(kMemberId);
        member.name = "Wren";
        g_gameState.AddPartyMember(member);
        mode.GetNameCardHolder().SetName(kMemberId, "Wren");
        auto* wren = new CPc;
        wren->m_id = static_cast<int>(kMemberId);
        wren->SetJob(1);
        mode.GetWorld()->objects.push_back(wren);
        mode.GetWorld()->actors.push_back(wren);

        Feed(mode, Attack(static_cast<std::uint32_t>(kOwnId), kMonsterId, 12));
        Feed(mode, Attack(kMonsterId, static_cast<std::uint32_t>(kOwnId), 7));
        Feed(mode, Attack(kMemberId, kOtherMonsterId, 5));
        Feed(mode, Attack(kOtherMonsterId, kMemberId, 4));
        Feed(mode, Attack(kOtherMonsterId, static_cast<std::uint32_t>(kOwnId), 0)); // a miss: no line
        EXPECT_EQ(slime->m_queuedMsgs.size(), 1u);
        // The player's queue holds the hit of 7 and the miss. A miss is queued like a hit and
        // drops out only when the chat line would be written.
        EXPECT_EQ(player->m_queuedMsgs.size(), 2u);
        EXPECT_TRUE(TakeLines().empty()) << "nothing is told before the swing lands";

        // Three seconds carry the clock past the swing of every attack, and the world's pass then
        // lets the targets show what is due.
        m_clock.Advance(3000);
        mode.GetWorld()->OnProcess();
        const std::vector<Line> expected{
            {"You hit Slimeling for 12", 0x00FFFF, 15},
            {"Wren was hit by someone for 4", 0xC8C8FF, 16},
            {"Slimeling hit you for 7", 0x00FFFF, 15},
            {"Wren hit someone for 5", 0xC8C8FF, 16},
        };
        std::vector<Line> lines = TakeLines();
        // The lines come in the order in which the hits are shown, which is not tested here. Both
        // lists are sorted by text, and as no two texts are equal the comparison has one possible
        // order.
        std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.text < b.text; });
        std::vector<Line> sorted = expected;
        std::sort(sorted.begin(), sorted.end(), [](const Line& a, const Line& b) { return a.text < b.text; });
        EXPECT_EQ(lines, sorted);
        for (const CGameActor* actor : {static_cast<CGameActor*>(player), static_cast<CGameActor*>(slime),
                                        static_cast<CGameActor*>(burrower), static_cast<CGameActor*>(wren)}) {
            EXPECT_TRUE(actor->m_queuedMsgs.empty()) << actor->m_id;
        }
    });
}

} // namespace
