// The demo map world on its own, at the packet level: requests in, packets out, the clock
// stepped by the test. Every answer is split by the client's own packet length table, so a
// packet of a wrong length fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "demo/demo_catalog.h"
#include "demo/demo_journal.h"
#include "demo/demo_map_session.h"
#include "demo/demo_map_world.h"
#include "demo/demo_pedlar.h"
#include "demo/demo_world.h"
#include "demo_process.h"
#include "net/connection.h"
#include "net/packet_length_table.h"
#include "support/local_servers.h"
#include "support/packet_builder.h"
#include "support/scripted_server.h"
#include "support/temp_dir.h"

namespace demotest {
namespace {

using demo::DemoCell;
using demo::DemoMapWorld;
using testsupport::PacketBuilder;

// The fixture's world is built from this seed, so its walks and fights repeat from run to run.
// Several tests wait a limited time for something such as a monster setting off, and another seed
// can shift when that happens.
constexpr std::uint32_t kSeed = 118;
// These ids have to agree with the ones the demo world gives its characters. The name request test
// ties kTalker, kSeller and kKeeper to their names, so a changed id shows up there first.
constexpr std::uint32_t kTalker = 110001;
constexpr std::uint32_t kSeller = 110002;
constexpr std::uint32_t kStallkeeper = 110004;
constexpr std::uint32_t kKeeper = 110003;
constexpr std::uint32_t kWren = 2000002;

// Turns the builder's bytes into a std::string, the type Handle takes and Advance returns. It
// copies a range, so zero bytes inside a packet survive.
std::string Bytes(const PacketBuilder& builder) {
    const std::vector<BYTE> bytes = builder.Build();
    return std::string(bytes.begin(), bytes.end());
}

// One packet cut out of a stream, its two id bytes included, so every offset in the tests counts
// from the id. A fixed packet has its first field at 2; a variable one has its length at 2 and
// goes on at 4. Reads go through at() or substr, which throw on an offset past the end, so a
// packet that is too short fails the test.
struct Packet {
    int id = 0;
    std::string bytes;
    std::uint32_t U8(std::size_t at) const { return static_cast<std::uint8_t>(bytes.at(at)); }
    // Low byte first: the bytes 5F 03 give 0x5F | 0x03 << 8 = 0x35F. U32 joins two such halves in
    // the same order.
    std::uint32_t U16(std::size_t at) const { return U8(at) | U8(at + 1) << 8; }
    std::uint32_t U32(std::size_t at) const { return U16(at) | U16(at + 2) << 16; }
    std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
    // Reads up to the first zero byte, or to the end of the packet if there is none, since find
    // then gives npos. Name fields of fixed width and text that runs to the packet's end can both
    // be read this way.
    std::string Text(std::size_t at) const {
        const std::string rest = bytes.substr(at);
        return rest.substr(0, rest.find('\0'));
    }
};

// Splits a stream by the client's table: a fixed packet has the table's length, a variable
// one at least the table's minimum.
std::vector<Packet> Split(const std::string& stream) {
    std::vector<Packet> packets;
    std::size_t at = 0;
    while (at < stream.size()) {
        // EXPECT notes the failure but does not leave the function, so each check here is paired
        // with a break. The packets split so far are still returned.
        EXPECT_GE(stream.size() - at, 2u) << "a stray byte at the end";
        if (stream.size() - at < 2) {
            break;
        }
        const int id = static_cast<std::uint8_t>(stream[at]) | static_cast<std::uint8_t>(stream[at + 1]) << 8;
        // A negative kind means the table lacks the id. Kind 0 means the packet carries its own
        // length, and size is then the least it may be.
        const auto [kind, size] = g_packetLengthTable.GetLengthInfo(id);
        EXPECT_GE(kind, 0) << "packet 0x" << std::hex << id << " is unknown to the client";
        if (kind < 0) {
            break;
        }
        // This length stands for fixed packets. For kind 0 it is replaced by the packet's own
        // length field, the two bytes after the id.
        std::size_t length = static_cast<std::size_t>(CConnection::GetPacketSize(id));
        if (kind == 0) {
            length = static_cast<std::uint8_t>(stream[at + 2]) | static_cast<std::uint8_t>(stream[at + 3]) << 8;
            EXPECT_GE(static_cast<int>(length), size) << "packet 0x" << std::hex << id << " is below its minimum";
        }
        EXPECT_LE(at + length, stream.size()) << "packet 0x" << std::hex << id << " is cut short";
        // A length of 0 would leave the position where it is and loop for ever, so a packet
        // shorter than its own id ends the split, as does one that runs past the stream.
        if (length < 2 || at + length > stream.size()) {
            break;
        }
        packets.push_back(Packet{id, stream.substr(at, length)});
        at += length;
    }
    return packets;
}

std::vector<Packet> Of(const std::vector<Packet>& packets, int id) {
    // The order of arrival is kept, so index 0 is the earliest packet of that id. An id that did
    // not arrive gives an empty vector, which has to be ruled out before indexing.
    std::vector<Packet> found;
    std::copy_if(packets.begin(), packets.end(), std::back_inserter(found),
                 [&](const Packet& p) { return p.id == id; });
    return found;
}

// A packed cell as the client sends it with a walk request.
std::string WalkRequest(int x, int y) {
    // Ten bits of x, ten bits of y and four unused bits fill three bytes. For (45, 40): 45 >> 2 =
    // 0x0B; then (45 & 3) << 6 = 0x40 joined with 40 >> 4 = 2 gives 0x42; then (40 & 15) << 4 =
    // 0x80.
    return Bytes(PacketBuilder(0x35F)
                     .U8(static_cast<std::uint8_t>(x >> 2))
                     .U8(static_cast<std::uint8_t>((x & 3) << 6 | (y >> 4 & 0x3F)))
                     .U8(static_cast<std::uint8_t>((y & 0x0F) << 4)));
}

// Unpacks a start and a goal, ten bits a coordinate, from the five bytes beginning at the given
// offset. The bytes 0A 02 80 B4 28 give x0 = 10 << 2 = 40, y0 = 2 << 4 | 8 = 40, x1 = 0xB4 >> 2 =
// 45 and y1 = 0x28 = 40.
void ReadPackedWalk(const Packet& p, std::size_t at, int* x0, int* y0, int* x1, int* y1) {
    *x0 = static_cast<int>(p.U8(at) << 2 | p.U8(at + 1) >> 6);
    *y0 = static_cast<int>((p.U8(at + 1) & 0x3F) << 4 | p.U8(at + 2) >> 4);
    *x1 = static_cast<int>((p.U8(at + 2) & 0x0F) << 6 | p.U8(at + 3) >> 2);
    *y1 = static_cast<int>((p.U8(at + 3) & 0x03) << 8 | p.U8(at + 4));
}

// Each test gets a fresh world, already entered and loaded, whose clock moves only when the test
// calls Wait. What the world sent for the first load request is kept in m_loaded, so tests about
// the entry read it there instead of asking again.
class DemoMapWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_world = demo::MakeDemoMapWorld(kSeed);
        // Enter has to come before the first request, because a world that has not been entered
        // answers nothing. The 0x7D request then brings the whole load: time, parameters, items,
        // skills and the actors in sight.
        m_world->Enter();
        m_loaded = Split(Ask(Bytes(PacketBuilder(0x7D))));
    }

    // Ask returns the raw bytes, which suits tests that expect no answer at all. Request and Wait
    // pass theirs through Split, so a badly framed packet fails whichever test receives it.
    std::string Ask(const std::string& request) { return m_world->Handle(request); }
    std::vector<Packet> Request(const std::string& request) { return Split(Ask(request)); }
    std::vector<Packet> Wait(int ms) { return Split(m_world->Advance(ms)); }

    // A seen monster of the kind, nearest to the player first.
    std::uint32_t NearestMonster() const {
        // Stays 0 when no living monster is in sight, so callers check for 0 before they attack.
        // The comparison further down is strict, so of two monsters equally far away the one
        // listed first is kept.
        std::uint32_t best = 0;
        int bestDistance = 1000;
        for (const DemoMapWorld::Actor& actor : m_world->Actors()) {
            const int distance = demo::DemoMapGrid::Distance(actor.cell, m_world->PlayerCell());
            if (actor.row.role == demo::DemoActorRole::Monster && actor.alive && m_world->Seen().count(actor.row.id) &&
                distance < bestDistance) {
                best = actor.row.id;
                bestDistance = distance;
            }
        }
        return best;
    }

    // Attacks the monster again and again until it dies; every packet on the way.
    std::vector<Packet> KillMonster(std::uint32_t monster) {
        // One request with the last byte 7 starts the attack. The blows after it come from the
        // world itself as the clock is stepped.
        std::vector<Packet> all = Request(Bytes(PacketBuilder(0x437).U32(monster).U8(7)));
        // At most 600 steps of 100 ms, so a monster that does not fall ends in a failure and not
        // in an endless loop.
        for (int waited = 0; waited < 60000; waited += 100) {
            std::vector<Packet> more = Wait(100);
            all.insert(all.end(), more.begin(), more.end());
            for (const Packet& p : more) {
                // Type 1 at offset 6 of the vanish packet is a death, while type 0 is used for
                // leaving sight. The whole step was added to the result before this check, so a
                // drop and experience notices sent together with the fall are in it too.
                if (p.id == 0x80 && p.U32(2) == monster && p.U8(6) == 1) {
                    return all;
                }
            }
        }
        ADD_FAILURE() << "monster " << monster << " did not die";
        return all;
    }

    std::unique_ptr<DemoMapWorld> m_world;
    std::vector<Packet> m_loaded;
};

TEST_F(DemoMapWorldTest, TheSameSeedGivesTheSamePacketsAndAnotherSeedOtherWalks) {
    const auto script = [](std::uint32_t seed) {
        // Each run builds its own world, so nothing can carry over from one run to the next except
        // what the seed decides.
        std::unique_ptr<DemoMapWorld> world = demo::MakeDemoMapWorld(seed);
        world->Enter();
        std::string stream = world->Handle(Bytes(PacketBuilder(0x7D)));
        stream += world->Advance(20000);
        stream += world->Handle(WalkRequest(45, 40));
        // Unevenly cut steps make the same ticks.
        for (const int step : {7, 130, 43, 900, 20}) {
            stream += world->Advance(step);
        }
        stream += world->Advance(30000);
        return stream;
    };
    const std::string first = script(kSeed);
    EXPECT_EQ(first, script(kSeed));
    // Equal streams would prove little if nothing had moved, so the script has to contain at least
    // one walk of another actor.
    EXPECT_FALSE(Of(Split(first), 0x86).empty()) << "monsters wander meanwhile";
    // The other half of the rule: a world that ignored its seed would pass the equality above but
    // fail here.
    EXPECT_NE(first, script(kSeed + 1));
}

TEST_F(DemoMapWorldTest, EnteringSendsTheParametersTheInventoryTheSkillsAndTheActorsInSight) {
    const std::vector<Packet>& p = m_loaded;
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.front().id, 0x7F) << "the server time comes first";
    // Takes the first packet of the id whose number at offset 2 matches and returns its value at
    // offset 4. A missing number is noted as a failure and gives -1, so the checks after it still
    // run.
    const auto param = [&](int id, int number) {
        for (const Packet& packet : Of(p, id)) {
            if (static_cast<int>(packet.U16(2)) == number) {
                return packet.I32(4);
            }
        }
        ADD_FAILURE() << "no parameter " << number;
        return -1;
    };
    EXPECT_EQ(param(0xB0, 5), 120);   // hit points
    EXPECT_EQ(param(0xB0, 6), 160);   // their maximum
    EXPECT_EQ(param(0xB0, 7), 40);    // spell points
    EXPECT_EQ(param(0xB1, 1), 1234);  // base experience
    EXPECT_EQ(param(0xB1, 20), 1500); // money
    for (const Packet& packet : Of(p, 0xB0)) {
        // Number 11 in a 0xB0 packet is what the level test below waits for as the notice of a
        // rise, so it must not turn up on entry.
        EXPECT_NE(packet.U16(2), 11u) << "the level comes with the character list, not as a level-up";
    }
    ASSERT_EQ(Of(p, 0xBD).size(), 1u);
    EXPECT_EQ(Of(p, 0xBD)[0].U8(4), 9u) << "strength";
    // Ten items: the equipment rows hold two worn pieces.
    ASSERT_EQ(Of(p, 0xA3).size(), 1u);
    ASSERT_EQ(Of(p, 0xA4).size(), 1u);
    const Packet normal = Of(p, 0xA3)[0];
    const Packet equip = Of(p, 0xA4)[0];
    // Both lists have a header of four bytes, and their rows have 12 and 30 bytes. The division
    // gives the number of rows, and the two lists together make up the bag.
    EXPECT_EQ((normal.bytes.size() - 4) / 12 + (equip.bytes.size() - 4) / 30, 10u);
    int worn = 0;
    // Stops as soon as less than a whole row is left, so a cut row is not read. Offset 10 of a row
    // holds the place where the piece is worn, and 0 there means it is just carried.
    for (std::size_t at = 4; at + 30 <= equip.bytes.size(); at += 30) {
        worn += equip.U16(at + 10) != 0 ? 1 : 0;
    }
    EXPECT_EQ(worn, 2);
    ASSERT_EQ(Of(p, 0x10F).size(), 1u);
    EXPECT_EQ((Of(p, 0x10F)[0].bytes.size() - 4) / 37, 3u);
    // The three NPCs stand in sight with their names.
    std::vector<std::string> names;
    // Looked up by name and not by count, because other actors, such as the pedlar, arrive with
    // the same packet.
    for (const Packet& entry : Of(p, 0x9FF)) {
        names.push_back(entry.Text(84));
    }
    for (const char* npc : {demo::kTalkerKind.name, demo::kSellerKind.name, demo::kStorageKind.name}) {
        EXPECT_NE(std::find(names.begin(), names.end(), npc), names.end()) << npc;
    }
}

TEST_F(DemoMapWorldTest, RequestsTheWorldDoesNotKnowAreIgnored) {
    // A second world with the same seed goes through the same start but never hears the odd
    // requests. If one of them left a trace in the first world, such as a random number used up,
    // the two streams of the next 15 seconds would differ.
    std::unique_ptr<DemoMapWorld> plain = demo::MakeDemoMapWorld(kSeed);
    plain->Enter();
    plain->Handle(Bytes(PacketBuilder(0x7D)));
    // An emotion, a status raise, a bare id and a cut walk request: no answer, and the world
    // goes on exactly as one that never heard them.
    for (const std::string& request : {Bytes(PacketBuilder(0xBF).U8(3)), Bytes(PacketBuilder(0xBB).U16(13).U8(1)),
                                       std::string("\x7E\x03", 2), std::string("\x37\x04", 2)}) {
        // The last request is the bytes 37 04, which is id 0x437 with no target after it.
        // Elsewhere that id starts an attack, so this one shows that a known id with its fields
        // cut off is left unanswered.
        EXPECT_EQ(Ask(request), "") << testsupport::ToHex(request);
    }
    EXPECT_EQ(m_world->Advance(15000), plain->Advance(15000));
    // Before the entry nothing answers at all.
    std::unique_ptr<DemoMapWorld> outside = demo::MakeDemoMapWorld(kSeed);
    // An entered world does answer 0x360, as the keep-alive test shows. The silence here comes
    // from the entry that has not taken place.
    EXPECT_EQ(outside->Handle(Bytes(PacketBuilder(0x360).U32(5))), "");
    EXPECT_EQ(outside->Advance(5000), "");
}

TEST_F(DemoMapWorldTest, AWalkIsAcknowledgedWithItsPathAndAnUnwalkableGoalHoldsThePlayer) {
    // Read before the request, since the answer has to carry exactly this time and handling a
    // request does not move the clock.
    const std::uint32_t now = m_world->Now();
    std::vector<Packet> walk = Request(WalkRequest(45, 40));
    ASSERT_EQ(walk.size(), 1u);
    ASSERT_EQ(walk[0].id, 0x87);
    EXPECT_EQ(walk[0].U32(2), now);
    int x0, y0, x1, y1;
    ReadPackedWalk(walk[0], 6, &x0, &y0, &x1, &y1);
    // Comparing all four numbers as one vector makes a failure show both cells at once.
    EXPECT_EQ((std::vector<int>{x0, y0, x1, y1}), (std::vector<int>{40, 40, 45, 40}));
    Wait(450);
    EXPECT_EQ(m_world->PlayerCell(), (DemoCell{43, 40})) << "three cells on at 150 ms a cell";
    // 450 + 400 = 850 ms, more than the 5 * 150 = 750 ms that the whole walk takes.
    Wait(400);
    EXPECT_EQ(m_world->PlayerCell(), (DemoCell{45, 40}));

    // Into the wall ridge and into the hole: the server holds the player on its cell.
    for (const DemoCell goal : {DemoCell{32, 20}, DemoCell{61, 17}, DemoCell{0, 0}}) {
        std::vector<Packet> refused = Request(WalkRequest(goal.x, goal.y));
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused[0].id, 0x88);
        EXPECT_EQ(refused[0].U32(2), m_world->Player().accountId);
        // The refusal carries the cell the player stands on, still (45, 40) from the walk above,
        // and not the goal that was asked for.
        EXPECT_EQ(refused[0].U16(6), 45u);
        EXPECT_EQ(refused[0].U16(8), 40u);
    }
}

TEST_F(DemoMapWorldTest, ActorsAppearAndVanishAsThePlayerWalksInAndOutOfSight) {
    // Being in sight at the start is the precondition for the vanish packets that are looked for
    // below.
    ASSERT_TRUE(m_world->Seen().count(kTalker));
    // Through the gap in the wall to the far west: the NPCs fall out of sight.
    std::vector<Packet> out = Request(WalkRequest(20, 40));
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].id, 0x87);
    // From x 40 to x 20 are twenty cells, 3000 ms at 150 ms a cell, so 6000 ms leaves plenty to
    // spare.
    std::vector<Packet> away = Wait(6000);
    EXPECT_EQ(m_world->PlayerCell(), (DemoCell{20, 40}));
    // Just the vanish of type 0 counts here, going out of sight, so a death would not pass for it.
    const auto vanished = [&](const std::vector<Packet>& packets, std::uint32_t id) {
        for (const Packet& p : Of(packets, 0x80)) {
            if (p.U32(2) == id && p.U8(6) == 0) {
                return true;
            }
        }
        return false;
    };
    for (const std::uint32_t npc : {kTalker, kSeller, kKeeper}) {
        EXPECT_TRUE(vanished(away, npc)) << npc;
    }
    Request(WalkRequest(40, 40));
    std::vector<Packet> back = Wait(6000);
    std::vector<std::uint32_t> appeared;
    // In the appearance packet the actor's id is at 5, after the length at 2 and the type byte at
    // 4.
    for (const Packet& p : Of(back, 0x9FF)) {
        appeared.push_back(p.U32(5));
    }
    for (const std::uint32_t npc : {kTalker, kSeller, kKeeper}) {
        EXPECT_NE(std::find(appeared.begin(), appeared.end(), npc), appeared.end()) << npc;
    }
}

TEST_F(DemoMapWorldTest, AMonsterAttackedUntilItDiesFightsBackGivesExperienceAndDropsItsItem) {
    const std::uint32_t monster = NearestMonster();
    ASSERT_NE(monster, 0u);
    const std::vector<Packet> fight = KillMonster(monster);
    int hits = 0;
    int struck = 0;
    for (const Packet& p : Of(fight, 0x8A)) {
        // 0x8A names the attacker at 2 and the target at 6, so one pass over the fight tells the
        // player's blows from the monster's.
        if (p.U32(2) == m_world->Player().accountId && p.U32(6) == monster) {
            ++hits;
            // The damage is read as a signed number of 16 bits; without the cast a negative value
            // would look like a large positive one and pass.
            EXPECT_GT(static_cast<std::int16_t>(p.U16(22)), 0) << "a hit shows its damage";
        }
        struck += p.U32(2) == monster ? 1 : 0;
    }
    // The attack was requested once, so a second blow shows that the world carries it on by
    // itself.
    EXPECT_GE(hits, 2);
    EXPECT_GE(struck, 1) << "the monster fights back";
    // The experience of its kind, after the died vanish.
    const DemoMapWorld::Actor* actor = nullptr;
    for (const DemoMapWorld::Actor& a : m_world->Actors()) {
        // Leaves the pointer as it was when the id differs, so it ends at the matching actor or
        // stays null. The slain monster is still listed, which is how its kind can be looked up
        // after the fight.
        actor = a.row.id == monster ? &a : actor;
    }
    ASSERT_NE(actor, nullptr);
    const demo::DemoMonsterRow* row = demo::FindDemoMonster(actor->row.job);
    ASSERT_NE(row, nullptr);
    // The player enters with 1234, the same number the entry test reads from the packets.
    EXPECT_EQ(m_world->Player().baseExp, 1234 + row->exp);
    std::vector<Packet> drops = Of(fight, 0x9E);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].U32(6), row->dropItem);

    // Picking the drop up puts it into the inventory and off the ground.
    const int before = m_world->CountOf(row->dropItem);
    // Offset 2 of the drop packet is the id of this one thing on the ground, and offset 6 is the
    // kind of item. The request needs the first.
    const std::string pickUp = Bytes(PacketBuilder(0x362).U32(drops[0].U32(2)));
    std::vector<Packet> pick = Request(pickUp);
    // The player may have to walk to the drop, so the item can arrive well after the request. Both
    // parts are joined before they are searched.
    const std::vector<Packet> walked = Wait(3000);
    pick.insert(pick.end(), walked.begin(), walked.end());
    ASSERT_EQ(Of(pick, 0xA0).size(), 1u);
    EXPECT_EQ(Of(pick, 0xA0)[0].U32(6), row->dropItem);
    EXPECT_EQ(Of(pick, 0xA0)[0].U16(4), 1u);
    ASSERT_EQ(Of(pick, 0xA1).size(), 1u);
    EXPECT_EQ(m_world->CountOf(row->dropItem), before + 1);
    EXPECT_TRUE(m_world->GroundItems().empty());
    // Picking it up twice gives nothing more.
    EXPECT_EQ(Ask(pickUp), "");
}

TEST_F(DemoMapWorldTest, AKillTellsTheExperienceGainedInNotices) {
    const std::uint32_t monster = NearestMonster();
    ASSERT_NE(monster, 0u);
    const std::vector<Packet> fight = KillMonster(monster);
    const DemoMapWorld::Actor* actor = nullptr;
    for (const DemoMapWorld::Actor& a : m_world->Actors()) {
        actor = a.row.id == monster ? &a : actor;
    }
    ASSERT_NE(actor, nullptr);
    const demo::DemoMonsterRow* row = demo::FindDemoMonster(actor->row.job);
    ASSERT_NE(row, nullptr);
    // Kind 1 the base experience, kind 2 the job experience, not from a quest.
    const std::vector<Packet> notices = Of(fight, 0xACC);
    // Exactly two notices, in a set order: the base experience and then the job experience. The
    // checks below go by position.
    ASSERT_EQ(notices.size(), 2u);
    for (const Packet& p : notices) {
        EXPECT_EQ(p.U32(2), m_world->Player().accountId);
        EXPECT_EQ(p.U16(16), 0u);
    }
    EXPECT_EQ(notices[0].U16(14), 1u);
    EXPECT_EQ(notices[0].U32(6), static_cast<std::uint32_t>(row->exp));
    EXPECT_EQ(notices[0].U32(10), 0u);
    EXPECT_EQ(notices[1].U16(14), 2u);
    // Job experience is half of the base, rounded down by the integer division: a kind worth 25
    // would give 12.
    EXPECT_EQ(notices[1].U32(6), static_cast<std::uint32_t>(row->exp / 2));
}

// The killing blow is told first and the monster falls once it has landed: its vanish, its
// drop and the experience come no sooner than the blow's attack motion after the blow, so the
// client tells the blow while it still knows the monster's name.
TEST_F(DemoMapWorldTest, ASlainMonsterFallsAndGivesItsExperienceOnlyOnceTheBlowHasLanded) {
    const std::uint32_t monster = NearestMonster();
    ASSERT_NE(monster, 0u);
    Request(Bytes(PacketBuilder(0x437).U32(monster).U8(7)));
    int lastBlowAt = -1;
    int blowMotion = 0;
    int fellAt = -1;
    int expAt = -1;
    // The loop ends after the first step that contains the fall. The times compared below are the
    // starts of these 50 ms steps.
    for (int now = 0; now < 60000 && fellAt < 0; now += 50) {
        for (const Packet& p : Wait(50)) {
            if (p.id == 0x8A && p.U32(2) == m_world->Player().accountId && p.U32(6) == monster) {
                // Overwritten by each blow, so after the loop it belongs to the last one seen
                // before the fall, the killing blow. Its motion time, from offset 14, is kept
                // along with it.
                lastBlowAt = now;
                blowMotion = static_cast<int>(p.U32(14));
            } else if (p.id == 0x80 && p.U32(2) == monster && p.U8(6) == 1) {
                fellAt = now;
            } else if (p.id == 0xACC && fellAt >= 0 && expAt < 0) {
                // Taken only once the fall has been seen, and the loop does not go on past that
                // step. A notice that came earlier or in a later step leaves expAt at -1, and the
                // last check fails.
                expAt = now;
            }
        }
    }
    ASSERT_GE(fellAt, 0) << "the monster fell";
    EXPECT_GT(blowMotion, 0);
    EXPECT_GE(fellAt - lastBlowAt, blowMotion) << "it falls after the blow has landed";
    EXPECT_EQ(expAt, fellAt) << "the experience comes with its fall";
}

TEST_F(DemoMapWorldTest, MonstersEnterWithTheServersWalkingPace) {
    int monsters = 0;
    for (const Packet& p : m_loaded) {
        // Type 5 at offset 4 is a monster, where a player character has 0. Both appearance packets
        // are read at the same offsets here.
        if ((p.id == 0x9FF || p.id == 0x9FD) && p.U8(4) == 5) {
            ++monsters;
            // 400 ms a cell, as the server walks them: a pace a click can follow.
            EXPECT_EQ(p.U16(13), 400u) << "monster " << p.U32(5);
        }
    }
    // Keeps the test from passing merely because no monster was in sight and the loop checked
    // nothing.
    EXPECT_GT(monsters, 0);
}

TEST_F(DemoMapWorldTest, AMonsterHitOnItsWalkIsStoppedOnTheClientWhereTheServerHasIt) {
    // Two cells from the nearest monster's ground, then a bash as soon as it sets off close
    // by. A monster right beside the player holds still: the player then steps back two cells.
    const std::uint32_t monster = NearestMonster();
    ASSERT_NE(monster, 0u);
    // The pointer is held while the world moves on, so cell and path show the present state at
    // each look. That works only as long as Actors() refers to the world's own list and its
    // elements stay in place.
    const DemoMapWorld::Actor* walker = nullptr;
    for (const DemoMapWorld::Actor& a : m_world->Actors()) {
        walker = a.row.id == monster ? &a : walker;
    }
    ASSERT_NE(walker, nullptr);
    Request(WalkRequest(walker->row.x - 2, walker->row.y));
    Wait(4000);
    std::vector<Packet> struck;
    for (int waited = 0; waited < 120000 && struck.empty(); waited += 50) {
        const std::vector<Packet> moves = Of(Wait(50), 0x86);
        const int distance = demo::DemoMapGrid::Distance(walker->cell, m_world->PlayerCell());
        // A standing monster this close would not set off while the player is there. After the
        // player has stepped back, the moves read earlier in this round are out of date, and the
        // continue drops them.
        if (walker->path.empty() && distance <= 1) {
            Request(WalkRequest(walker->cell.x - 2, walker->cell.y));
            Wait(1000);
            continue;
        }
        for (const Packet& p : moves) {
            // A walk counts only if it is this monster's, still under way and near enough for the
            // skill. With an empty path there would be nothing left to stop.
            if (p.U32(2) != monster || walker->path.empty() || distance > 2) {
                continue;
            }
            // Some ticks pass first, so the hit comes in the middle of the walk and not at the
            // moment it begins.
            Wait(demo::DemoMapWorld::kTickMs * 4);
            // The request carries the level, then the skill id, then the target: level 1 of skill
            // 5 on the monster. The heal test uses the same order.
            struck = Request(Bytes(PacketBuilder(0x438).U16(1).U16(5).U32(monster)));
        }
    }
    ASSERT_FALSE(struck.empty()) << "the monster never set off beside the player";
    const DemoMapWorld::Actor* actor = nullptr;
    for (const DemoMapWorld::Actor& a : m_world->Actors()) {
        actor = a.row.id == monster ? &a : actor;
    }
    ASSERT_NE(actor, nullptr);
    EXPECT_TRUE(actor->path.empty()) << "the server stopped it";
    // The cell fix comes first, then the hit.
    ASSERT_GE(struck.size(), 2u);
    // 0x88 is the packet that also holds the player after a refused walk. Here it names the
    // monster and the cell where the server has it.
    const auto fix = std::find_if(struck.begin(), struck.end(), [](const Packet& p) { return p.id == 0x88; });
    ASSERT_NE(fix, struck.end());
    EXPECT_EQ(fix->U32(2), monster);
    EXPECT_EQ(static_cast<int>(fix->U16(6)), actor->cell.x);
    EXPECT_EQ(static_cast<int>(fix->U16(8)), actor->cell.y);
    const auto hit = std::find_if(struck.begin(), struck.end(), [](const Packet& p) { return p.id == 0x1DE; });
    ASSERT_NE(hit, struck.end());
    // Distances from the beginning are compared, so the place in the answer counts: the client has
    // to know the monster's cell before it is told of the hit.
    EXPECT_LT(fix - struck.begin(), hit - struck.begin());
}

// A monster the player clicks holds still where it is drawn: a walk under way ends at the
// cell it has reached, and it sets off no more until the player's blow lands there.
TEST_F(DemoMapWorldTest, AMonsterThePlayerGoesForStopsAndWaitsForTheBlow) {
    const std::uint32_t monster = NearestMonster();
    ASSERT_NE(monster, 0u);
    const DemoMapWorld::Actor* target = nullptr;
    for (const DemoMapWorld::Actor& a : m_world->Actors()) {
        target = a.row.id == monster ? &a : target;
    }
    ASSERT_NE(target, nullptr);
    // Waits for the monster to set off by itself, for 60 seconds at most. The test needs a walk
    // under way, otherwise there would be nothing to stop.
    for (int waited = 0; waited < 60000 && target->path.empty(); waited += 50) {
        Wait(50);
    }
    ASSERT_FALSE(target->path.empty()) << "the monster never set off";
    Wait(demo::DemoMapWorld::kTickMs * 3);
    // The last byte is 0 here, where KillMonster sends 7 for an attack that goes on. One blow is
    // all this test waits for.
    const std::vector<Packet> answer = Request(Bytes(PacketBuilder(0x437).U32(monster).U8(0)));
    EXPECT_TRUE(target->path.empty());
    // Copied right after the request, because the target pointer follows the live actor and could
    // not show afterwards that it had moved.
    const DemoCell held = target->cell;
    const std::vector<Packet> fixes = Of(answer, 0x88);
    ASSERT_FALSE(fixes.empty());
    EXPECT_EQ(fixes.front().U32(2), monster);
    EXPECT_EQ(static_cast<int>(fixes.front().U16(6)), held.x);
    EXPECT_EQ(static_cast<int>(fixes.front().U16(8)), held.y);
    bool hit = false;
    for (int waited = 0; waited < 20000 && !hit; waited += 50) {
        for (const Packet& p : Wait(50)) {
            // Each step is searched for a walk of this monster as well as for the blow, so leaving
            // and coming back to the same cell would be noticed.
            EXPECT_FALSE(p.id == 0x86 && p.U32(2) == monster) << "it walked off at " << waited << " ms";
            hit = hit || (p.id == 0x8A && p.U32(2) == m_world->Player().accountId && p.U32(6) == monster);
        }
    }
    EXPECT_TRUE(hit) << "the player's blow never came";
    EXPECT_EQ(target->cell.x, held.x);
    EXPECT_EQ(target->cell.y, held.y);
}

// A monster standing right beside the player does not wander off; once the player has gone,
// it wanders again.
TEST_F(DemoMapWorldTest, AMonsterBesideThePlayerStaysUntilThePlayerLeaves) {
    const std::uint32_t monster = NearestMonster();
    ASSERT_NE(monster, 0u);
    const DemoMapWorld::Actor* neighbour = nullptr;
    for (const DemoMapWorld::Actor& a : m_world->Actors()) {
        neighbour = a.row.id == monster ? &a : neighbour;
    }
    ASSERT_NE(neighbour, nullptr);
    // The monster may wander on while the player comes nearer, so each try takes its present cell
    // afresh and aims at the one to its left. The chase ends when it stands still within one cell
    // of the player.
    for (int tries = 0; tries < 40; ++tries) {
        if (neighbour->path.empty() && demo::DemoMapGrid::Distance(neighbour->cell, m_world->PlayerCell()) <= 1) {
            break;
        }
        Request(WalkRequest(neighbour->cell.x - 1, neighbour->cell.y));
        // Enough for ten cells at the player's 150 ms a cell.
        Wait(1500);
    }
    ASSERT_TRUE(neighbour->path.empty());
    ASSERT_LE(demo::DemoMapGrid::Distance(neighbour->cell, m_world->PlayerCell()), 1);
    const DemoCell beside = neighbour->cell;
    // The packets are searched as well as the final cell, since a monster that went away and came
    // back would pass the comparison of cells alone.
    for (const Packet& p : Of(Wait(30000), 0x86)) {
        EXPECT_NE(p.U32(2), monster) << "it wandered off from beside the player";
    }
    EXPECT_EQ(neighbour->cell.x, beside.x);
    EXPECT_EQ(neighbour->cell.y, beside.y);
    // Six cells off is well outside the one cell within which the monster holds still.
    Request(WalkRequest(beside.x - 6, beside.y));
    bool walked = false;
    for (int waited = 0; waited < 30000 && !walked; waited += 50) {
        for (const Packet& p : Of(Wait(50), 0x86)) {
            walked = walked || p.U32(2) == monster;
        }
    }
    EXPECT_TRUE(walked) << "it kept still after the player had gone";
}

TEST_F(DemoMapWorldTest, ANameRequestIsAnsweredWithTheFullCardOfASeenActorOrThePlayer) {
    const std::uint32_t monster = NearestMonster();
    ASSERT_NE(monster, 0u);
    struct Case {
        std::uint32_t id;
        std::string name;
    };
    // The nearest monster can be of either kind, so the name expected for it is picked by id: from
    // 120004 on it is kBurrowerKind, below that kSlimelingKind.
    const Case cases[] = {{kTalker, demo::kTalkerKind.name},
                          {kSeller, demo::kSellerKind.name},
                          {kKeeper, demo::kStorageKind.name},
                          {monster, monster >= 120004 ? demo::kBurrowerKind.name : demo::kSlimelingKind.name},
                          {m_world->Player().accountId, m_world->Player().name}};
    // Two different requests ask for a name, and both have to bring the same answer.
    for (const int requestId : {0x368, 0x94}) {
        for (const Case& c : cases) {
            const std::vector<Packet> answer = Request(Bytes(PacketBuilder(requestId).U32(c.id)));
            ASSERT_EQ(answer.size(), 1u) << c.name;
            EXPECT_EQ(answer[0].id, 0x195);
            EXPECT_EQ(answer[0].bytes.size(), 102u);
            EXPECT_EQ(answer[0].U32(2), c.id);
            EXPECT_EQ(answer[0].Text(6), c.name);
            // The card has the id in 2 bytes, the actor in 4 and four texts of 24 bytes each: 6 +
            // 4 * 24 = 102. The name is at 6, and the other three begin at 30, 54 and 78.
            for (std::size_t at : {30u, 54u, 78u}) {
                EXPECT_EQ(answer[0].Text(at), "") << c.name << " at " << at;
            }
        }
    }
    // Nobody of that id, or out of sight: no answer.
    EXPECT_EQ(Ask(Bytes(PacketBuilder(0x368).U32(999999))), "");
    Request(WalkRequest(15, 40));
    Wait(8000);
    std::uint32_t unseen = 0;
    for (const DemoMapWorld::Actor& a : m_world->Actors()) {
        // Whichever actor is out of sight will do; the loop ends up with the last such one in the
        // list. The check for 0 below makes sure that there was one.
        unseen = m_world->Seen().count(a.row.id) == 0 ? a.row.id : unseen;
    }
    ASSERT_NE(unseen, 0u);
    EXPECT_EQ(Ask(Bytes(PacketBuilder(0x368).U32(unseen))), "");
}

TEST_F(DemoMapWorldTest, EnoughExperienceRaisesTheLevelWithItsNotice) {
    std::vector<Packet> all;
    for (int kills = 0; kills < 8 && m_world->Player().baseLevel == 7; ++kills) {
        const std::uint32_t monster = NearestMonster();
        // With no living monster in sight the round just waits 13 seconds for one. The continue
        // still counts the round, so such a wait uses up one of the eight.
        if (monster == 0) {
            Wait(13000);
            continue;
        }
        std::vector<Packet> fight = KillMonster(monster);
        all.insert(all.end(), fight.begin(), fight.end());
    }
    EXPECT_EQ(m_world->Player().baseLevel, 8);
    bool levelNotice = false;
    for (const Packet& p : Of(all, 0xB0)) {
        // The level comes as number 11 in a 0xB0 packet, here with the new level 8 as its value.
        levelNotice = levelNotice || (p.U16(2) == 11 && p.I32(4) == 8);
    }
    EXPECT_TRUE(levelNotice);
    // What is left after the rise has to be below the need of the next level, otherwise a further
    // rise would already be due.
    EXPECT_LT(m_world->Player().baseExp, demo::DemoNextExp(8));
}

TEST_F(DemoMapWorldTest, TheTalkerWalksThroughPagesAMenuANumberAndTheGuestBook) {
    // The packet ids, a run of said lines (0xB4, one line each) counted as one.
    const auto ids = [](const std::vector<Packet>& packets) {
        // Folding the said lines lets a test name the shape of a page, such as {0xB4, 0xB5},
        // without knowing how many lines it has.
        std::vector<int> out;
        for (const Packet& p : packets) {
            EXPECT_FALSE(p.id == 0xB4 && p.Text(8).find_first_of("\r\n") != std::string::npos)
                << "a said text holds a line break: " << p.Text(8);
            // A 0xB4 is dropped only when the last id kept is 0xB4 too: 0xB4 0xB4 0xB4 0xB5
            // becomes 0xB4 0xB5.
            if (p.id != 0xB4 || out.empty() || out.back() != 0xB4) {
                out.push_back(p.id);
            }
        }
        return out;
    };
    std::vector<Packet> first = Request(Bytes(PacketBuilder(0x90).U32(kTalker).U8(1)));
    // A page that ends in 0xB5 waits for the client's 0xB9. A menu ends in 0xB7 and waits for 0xB8
    // with a choice, and 0xB6 marks the end of the talk.
    EXPECT_EQ(ids(first), (std::vector<int>{0xB4, 0xB5}));
    ASSERT_EQ(first.size(), 4u) << "the name and two lines, each its own text";
    EXPECT_EQ(first[0].Text(8), "[Elder Brann]");
    EXPECT_EQ(first[1].Text(8), "Welcome to Velmora Fields, traveller.");
    EXPECT_EQ(ids(Request(Bytes(PacketBuilder(0xB9).U32(kTalker)))), (std::vector<int>{0xB4, 0xB5}));
    std::vector<Packet> menu = Request(Bytes(PacketBuilder(0xB9).U32(kTalker)));
    ASSERT_EQ(ids(menu), (std::vector<int>{0xB4, 0xB7}));
    // The entries of a menu are parted by colons and chosen by numbers from 1, so 1 is the apples
    // and 5 is the goodbye.
    EXPECT_EQ(menu.back().Text(8),
              "Tell me about the apples:Where can I hunt?:Sign the guest book:Read the town chronicle:Goodbye");
    EXPECT_EQ(ids(Request(Bytes(PacketBuilder(0xB8).U32(kTalker).U8(1)))), (std::vector<int>{0xB4, 0xB5}));
    // 0x142 asks for a number. The client returns it in 0x143, and the 7 sent below has to appear
    // in the text that follows.
    EXPECT_EQ(ids(Request(Bytes(PacketBuilder(0xB9).U32(kTalker)))), (std::vector<int>{0x142}));
    std::vector<Packet> last = Request(Bytes(PacketBuilder(0x143).U32(kTalker).U32(7)));
    ASSERT_EQ(ids(last), (std::vector<int>{0xB4, 0xB6}));
    ASSERT_EQ(last.size(), 3u);
    EXPECT_NE(last[1].Text(8).find("7 apples"), std::string::npos);
    // The dialog is over: a stray next or number is not answered.
    EXPECT_EQ(Ask(Bytes(PacketBuilder(0xB9).U32(kTalker))), "");
    EXPECT_EQ(Ask(Bytes(PacketBuilder(0x143).U32(kTalker).U32(3))), "");

    // The other choices end the dialog at once; a closed menu ends it without a word.
    struct Case {
        int choice;
        std::vector<int> answer;
    };
    // Choice 255 is the closed menu and has an empty answer. Choice 3 has to stay last, because it
    // leaves the dialog waiting for the name that is sent after the loop.
    for (const Case& c : {Case{2, {0xB4, 0xB6}}, Case{5, {0xB4, 0xB6}}, Case{4, {0xB4, 0xB6, 0x294}}, Case{255, {}},
                          Case{3, {0xB4, 0x1D4}}}) {
        // Each round opens the dialog anew and goes past two pages to reach the menu.
        Request(Bytes(PacketBuilder(0x90).U32(kTalker).U8(1)));
        Request(Bytes(PacketBuilder(0xB9).U32(kTalker)));
        Request(Bytes(PacketBuilder(0xB9).U32(kTalker)));
        EXPECT_EQ(ids(Request(Bytes(PacketBuilder(0xB8).U32(kTalker).U8(static_cast<std::uint8_t>(c.choice))))),
                  c.answer)
            << "choice " << c.choice;
    }
    // The guest book takes the typed name.
    std::vector<Packet> signed_ = Request(Bytes(PacketBuilder(0x1D5, true).U32(kTalker).Text("Ari")));
    ASSERT_EQ(ids(signed_), (std::vector<int>{0xB4, 0xB6}));
    ASSERT_EQ(signed_.size(), 3u);
    EXPECT_NE(signed_[1].Text(8).find("Welcome, Ari."), std::string::npos);
    EXPECT_EQ(Ask(Bytes(PacketBuilder(0x1D5, true).U32(kTalker).Text("Bo"))), "") << "the book is closed";
}

TEST_F(DemoMapWorldTest, TheSellerSellsAndBuysAndTheMoneyFollows) {
    // Talking to the seller first brings 0xC4, the question whether to buy or sell. The client's
    // 0xC5 then asks for the list: 0 for what is on offer, 1 for what the player can sell.
    EXPECT_EQ(Request(Bytes(PacketBuilder(0x90).U32(kSeller).U8(1)))[0].id, 0xC4);
    std::vector<Packet> offers = Request(Bytes(PacketBuilder(0xC5).U32(kSeller).U8(0)));
    ASSERT_EQ(offers.size(), 1u);
    ASSERT_EQ(offers[0].id, 0xC6);
    // A row has 13 bytes and begins with the price, with the item id nine bytes further on: 4 and
    // 4 + 9 = 13 for the first row.
    ASSERT_EQ((offers[0].bytes.size() - 4) / 13, 5u);
    EXPECT_EQ(offers[0].U32(4), 50u) << "a Red Draught's price";
    EXPECT_EQ(offers[0].U32(13), 501u);

    // Two Red Draughts and an entry for an item the seller does not have, which is left out.
    const int draughts = m_world->CountOf(501);
    // The pairs are amount and then item: 2 of 501 and 1 of 1201. The second is left out without
    // spoiling the first, so 2 * 50 = 100 is paid, and the count of 1201 stays at the one carried
    // from the start.
    std::vector<Packet> bought = Request(Bytes(PacketBuilder(0xC8, true).U16(2).U32(501).U16(1).U32(1201)));
    ASSERT_EQ(Of(bought, 0xCA).size(), 1u);
    EXPECT_EQ(Of(bought, 0xCA)[0].U8(2), 0u);
    EXPECT_EQ(m_world->CountOf(501), draughts + 2);
    EXPECT_EQ(m_world->CountOf(1201), 1);
    EXPECT_EQ(m_world->Player().money, 1500 - 100);
    ASSERT_EQ(Of(bought, 0xB1).size(), 1u);
    EXPECT_EQ(Of(bought, 0xB1)[0].I32(4), 1400);

    // More than the purse holds: refused, nothing changes.
    std::vector<Packet> refused = Request(Bytes(PacketBuilder(0xC8, true).U16(100).U32(502)));
    // A refusal is this one packet with a 1 at offset 2, where the successful purchase had 0. No
    // money packet comes with it.
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].id, 0xCA);
    EXPECT_EQ(refused[0].U8(2), 1u);
    EXPECT_EQ(m_world->Player().money, 1400);

    // The sell list leaves out what is worn; selling an apple pays half its price.
    std::vector<Packet> sellList = Request(Bytes(PacketBuilder(0xC5).U32(kSeller).U8(1)));
    ASSERT_EQ(sellList.size(), 1u);
    ASSERT_EQ(sellList[0].id, 0xC7);
    EXPECT_EQ((sellList[0].bytes.size() - 4) / 10, 8u) << "ten items, two of them worn";
    int appleIndex = 0;
    for (const demo::DemoItemEntry& item : m_world->Player().inventory) {
        // Sales go by the index in the bag and not by the item id, so the apples' index has to be
        // looked up. It would stay 0 if none were carried.
        appleIndex = item.itemId == 512 ? item.index : appleIndex;
    }
    std::vector<Packet> sold =
        Request(Bytes(PacketBuilder(0xC9, true).U16(static_cast<std::uint16_t>(appleIndex)).U16(2)));
    ASSERT_EQ(Of(sold, 0xAF).size(), 1u);
    EXPECT_EQ(Of(sold, 0xCB).size(), 1u);
    // Two apples at 7 each make 14, so the purse holds 1414. Six are left of the eight carried at
    // the start.
    EXPECT_EQ(m_world->Player().money, 1400 + 2 * 7);
    EXPECT_EQ(m_world->CountOf(512), 6);
}

// The weight the client shows follows the bag: it is sent on entering and again whenever a
// purchase, a sale or a pick-up changes it, in tenths.
TEST_F(DemoMapWorldTest, TheWeightFollowsPurchasesSalesAndPickUps) {
    // Number 24 is the weight carried, and 25, read below, is the most that can be carried. The
    // last notice in the packets wins, and -1 means that none was sent.
    const auto weightOf = [](const std::vector<Packet>& packets) {
        int weight = -1;
        for (const Packet& p : Of(packets, 0xB0)) {
            weight = p.U16(2) == 24 ? p.I32(4) : weight;
        }
        return weight;
    };
    const int entered = weightOf(m_loaded);
    ASSERT_GT(entered, 0);
    bool maximum = false;
    for (const Packet& p : Of(m_loaded, 0xB0)) {
        maximum = maximum || (p.U16(2) == 25 && p.I32(4) > entered);
    }
    EXPECT_TRUE(maximum) << "the most the player can carry, above what she carries";

    std::vector<Packet> bought = Request(Bytes(PacketBuilder(0xC8, true).U16(2).U32(501)));
    EXPECT_EQ(weightOf(bought), entered + 2 * 70) << "two Red Draughts of 7 each";
    int appleIndex = 0;
    for (const demo::DemoItemEntry& item : m_world->Player().inventory) {
        appleIndex = item.itemId == 512 ? item.index : appleIndex;
    }
    std::vector<Packet> sold =
        Request(Bytes(PacketBuilder(0xC9, true).U16(static_cast<std::uint16_t>(appleIndex)).U16(3)));
    EXPECT_EQ(weightOf(sold), entered + 2 * 70 - 3 * 20) << "three apples of 2 each";
    EXPECT_EQ(weightOf(Request(Bytes(PacketBuilder(0xC5).U32(kSeller).U8(1)))), -1) << "no change, no notice";

    // A kill's drop, taken: a Slime Drop or a Burrower Fur, 1 each.
    const std::uint32_t monster = NearestMonster();
    ASSERT_NE(monster, 0u);
    // Bought 2 * 70 = 140 and sold 3 * 20 = 60, so the bag is now 80 above its weight on entry.
    const int before = entered + 2 * 70 - 3 * 20;
    std::vector<Packet> fight = KillMonster(monster);
    ASSERT_EQ(Of(fight, 0x9E).size(), 1u);
    const std::uint32_t drop = Of(fight, 0x9E)[0].U32(2);
    std::vector<Packet> taken = Request(Bytes(PacketBuilder(0x362).U32(drop)));
    // The player may first have to walk to the drop. The one drop of this fight is all that lies
    // on the ground, so an empty ground means it was taken.
    for (int waited = 0; waited < 5000 && !m_world->GroundItems().empty(); waited += 100) {
        std::vector<Packet> more = Wait(100);
        taken.insert(taken.end(), more.begin(), more.end());
    }
    EXPECT_TRUE(m_world->GroundItems().empty()) << "the drop was taken";
    // Either kind of drop weighs 1, which is 10 in tenths, so the test need not know which monster
    // was slain.
    EXPECT_EQ(weightOf(taken), before + 10);
}

TEST_F(DemoMapWorldTest, TheStallSellsFromItsLimitedStock) {
    std::vector<Packet> offers = Request(Bytes(PacketBuilder(0x90).U32(kStallkeeper).U8(1)));
    ASSERT_EQ(Of(offers, 0x9D5).size(), 1u);
    const Packet list = Of(offers, 0x9D5)[0];
    ASSERT_EQ((list.bytes.size() - 4) / 15, 3u);
    EXPECT_EQ(list.U32(4), 501u);
    EXPECT_EQ(list.U32(13), 12u) << "the stock";
    EXPECT_EQ(list.U16(17), 70u) << "the weight in tenths";
    // Rows have 15 bytes and hold the stock nine bytes in, so 4 + 15 + 9 = 28 is the stock of the
    // second row.
    EXPECT_EQ(list.I32(28), -1) << "unlimited";

    // Ten of twelve, and the one blade twice: the second line fails, the result says so.
    const int draughts = m_world->CountOf(501);
    // This request takes the item first and then the amount, each in 32 bits, the other way round
    // from the seller's 0xC8. The first line for 1201 takes the stall's single blade, so the next
    // one finds none.
    std::vector<Packet> bought =
        Request(Bytes(PacketBuilder(0x9D6, true).U32(501).U32(10).U32(1201).U32(1).U32(1201).U32(1)));
    ASSERT_EQ(Of(bought, 0x9D7).size(), 1u);
    const Packet result = Of(bought, 0x9D7)[0];
    EXPECT_EQ(result.U8(4), 0u) << "not all lines sold";
    // Three lines were asked for, but the result has two rows of ten bytes after its header of
    // five.
    EXPECT_EQ((result.bytes.size() - 5) / 10, 2u);
    EXPECT_EQ(m_world->CountOf(501), draughts + 10);
    // Ten draughts at 50 and one blade at 50 cost 550, so 950 are left. The line that failed costs
    // nothing.
    EXPECT_EQ(m_world->Player().money, 1500 - 10 * 50 - 50);

    // The stall now offers two draughts and no blade.
    const Packet after = Of(Request(Bytes(PacketBuilder(0x90).U32(kStallkeeper).U8(1))), 0x9D5)[0];
    ASSERT_EQ((after.bytes.size() - 4) / 15, 2u);
    EXPECT_EQ(after.U32(13), 2u);
}

TEST_F(DemoMapWorldTest, TheKeeperOpensTheStorageWithItsItems) {
    std::vector<Packet> storage = Request(Bytes(PacketBuilder(0x90).U32(kKeeper).U8(1)));
    ASSERT_EQ(Of(storage, 0xF2).size(), 1u);
    EXPECT_EQ(Of(storage, 0xF2)[0].U16(2), 4u);
    ASSERT_EQ(Of(storage, 0xA5).size(), 1u);
    ASSERT_EQ(Of(storage, 0xA6).size(), 1u);
    // The storage lists have rows of 12 and 30 bytes, like the inventory's two lists 0xA3 and
    // 0xA4.
    EXPECT_EQ((Of(storage, 0xA5)[0].bytes.size() - 4) / 12, 3u);
    EXPECT_EQ((Of(storage, 0xA6)[0].bytes.size() - 4) / 30, 1u);
    // The storage's item-list end closes the list, after its entries: type 2, no failure.
    const auto end = std::find_if(storage.begin(), storage.end(), [](const Packet& p) { return p.id == 0xB0B; });
    ASSERT_NE(end, storage.end());
    EXPECT_GT(end - storage.begin(), std::find_if(storage.begin(), storage.end(), [](const Packet& p) {
                                         return p.id == 0xA6;
                                     }) - storage.begin());
    EXPECT_EQ(end->U8(2), 2u);
    EXPECT_EQ(end->U8(3), 0u);
    EXPECT_EQ(Request(Bytes(PacketBuilder(0xF7)))[0].id, 0xF8);
}

TEST_F(DemoMapWorldTest, ThePlayerLeadsAGuildWhosePagesTheServerAnswersAndBelongsToAClan) {
    ASSERT_EQ(Of(m_loaded, 0x16C).size(), 1u);
    EXPECT_NE(Of(m_loaded, 0x16C)[0].U32(2), 0u) << "a guild id";
    EXPECT_EQ(Of(m_loaded, 0x16C)[0].U8(14), 1u) << "the player is its master";
    ASSERT_EQ(Of(m_loaded, 0x98A).size(), 1u);
    EXPECT_NE(Of(m_loaded, 0x98A)[0].U32(4), 0u) << "a clan id";
    const std::vector<Packet> rights = Request(Bytes(PacketBuilder(0x14D)));
    ASSERT_EQ(Of(rights, 0x14E).size(), 1u);
    // Each page number with the ids its answer has to bring, in order. Whole vectors are compared,
    // so a missing, extra or misplaced packet fails the page.
    const struct {
        std::uint32_t page;
        std::vector<int> ids;
    } pages[] = {{0, {0x1B6, 0x14C, 0x16F}}, {1, {0x166, 0x154}}, {2, {0x166, 0x160}}, {3, {0x162}}, {4, {0x163}}};
    for (const auto& p : pages) {
        std::vector<int> ids;
        for (const Packet& packet : Request(Bytes(PacketBuilder(0x14F).U32(p.page)))) {
            ids.push_back(packet.id);
        }
        EXPECT_EQ(ids, p.ids) << "page " << p.page;
    }
    const Packet info = Of(Request(Bytes(PacketBuilder(0x14F).U32(0))), 0x1B6)[0];
    EXPECT_EQ(info.Text(70), m_world->Player().name) << "the master's name makes the player the master";
    const Packet members = Of(Request(Bytes(PacketBuilder(0x14F).U32(1))), 0x154)[0];
    // The number of members is left open, and the remainder just shows that the list is made of
    // whole rows of 104 bytes.
    EXPECT_EQ((members.bytes.size() - 4) % 104, 0u);
    EXPECT_EQ(members.U32(4), m_world->Player().accountId) << "the player is listed first";
    const std::vector<Packet> storage = Request(Bytes(PacketBuilder(0x90).U32(kKeeper).U8(1)));
    ASSERT_EQ(Of(storage, 0x9DA).size(), 1u);
    const Packet log = Of(storage, 0x9DA)[0];
    EXPECT_EQ(log.U16(4), 1u) << "the last packet of the log";
    // The count the log gives at offset 6 has to match the rows of 93 bytes that follow its header
    // of eight.
    EXPECT_EQ((log.bytes.size() - 8) / 93, log.U16(6));
}

TEST_F(DemoMapWorldTest, TheMapEntryBringsQuestsAndAchievementsAndTheirRequestsAndTheQueueAreAnswered) {
    ASSERT_EQ(Of(m_loaded, 0x9F8).size(), 1u);
    const Packet quests = Of(m_loaded, 0x9F8)[0];
    ASSERT_EQ(quests.I32(4), static_cast<std::int32_t>(std::size(demo::kDemoQuestIds)));
    std::vector<std::int32_t> ids;
    int active = 0;
    // Quest records differ in length: 15 fixed bytes, the last two of which tell how many parts of
    // 44 bytes follow. A record with two parts takes 15 + 2 * 44 = 103 bytes, so each step depends
    // on the record just read.
    for (std::size_t at = 8; at + 15 <= quests.bytes.size();) {
        ids.push_back(quests.I32(at));
        // The byte is 1 for an active quest and 0 for one set aside, so adding them up counts the
        // active ones.
        active += static_cast<int>(quests.U8(at + 4));
        at += 15 + static_cast<std::size_t>(quests.U16(at + 13)) * 44;
    }
    EXPECT_EQ(ids, std::vector<std::int32_t>(std::begin(demo::kDemoQuestIds), std::end(demo::kDemoQuestIds)));
    EXPECT_EQ(active, 2) << "two quests active, one set aside";
    ASSERT_EQ(Of(m_loaded, 0xA23).size(), 1u);
    const Packet achievements = Of(m_loaded, 0xA23)[0];
    // Records of 50 bytes follow a header of 22, and their number at offset 4 has to agree with
    // the length.
    EXPECT_EQ((achievements.bytes.size() - 22) / 50, achievements.U32(4));
    EXPECT_EQ(achievements.U8(22 + 4), 1u) << "the first record is completed";

    // A quest set aside is answered with its new state.
    const std::vector<Packet> toggled = Request(Bytes(PacketBuilder(0x2B6).U32(7101).U8(0)));
    ASSERT_EQ(Of(toggled, 0x2B7).size(), 1u);
    EXPECT_EQ(Of(toggled, 0x2B7)[0].U32(2), 7101u);
    EXPECT_EQ(Of(toggled, 0x2B7)[0].U8(6), 0u);
    // The completed achievement's reward is given and its record updated; another is refused.
    const std::vector<Packet> reward = Request(Bytes(PacketBuilder(0xA25).U32(1101)));
    ASSERT_EQ(Of(reward, 0xA26).size(), 1u);
    EXPECT_EQ(Of(reward, 0xA26)[0].U8(2), 0u);
    ASSERT_EQ(Of(reward, 0xA24).size(), 1u);
    // In this packet the single record begins at 16, not at 22 as in the full list, and 49 is the
    // last byte of its 50.
    EXPECT_EQ(Of(reward, 0xA24)[0].U8(16 + 49), 1u) << "the reward is taken";
    EXPECT_EQ(Of(Request(Bytes(PacketBuilder(0xA25).U32(1102))), 0xA26)[0].U8(2), 1u);

    // The queue: an application is accepted with a waiting figure, the status asked while
    // waiting brings the ready check, and the ready answer and a cancel end it.
    const std::vector<Packet> applied = Request(Bytes(PacketBuilder(0x8D7).U16(1).Fixed(demo::kDemoQueueNames[0], 24)));
    ASSERT_EQ(Of(applied, 0x8D8).size(), 1u);
    EXPECT_EQ(Of(applied, 0x8D8)[0].U8(2), 1u);
    EXPECT_EQ(Of(applied, 0x8D8)[0].Text(3), demo::kDemoQueueNames[0]);
    ASSERT_EQ(Of(applied, 0x8D9).size(), 1u);
    EXPECT_EQ(Of(Request(Bytes(PacketBuilder(0x8D7).U16(1).Fixed("nowhere", 24))), 0x8D8)[0].U8(2), 15u)
        << "an unknown battleground is refused";
    // Sent while the application from above is still waiting, which is what brings the ready
    // check.
    const std::vector<Packet> status = Request(Bytes(PacketBuilder(0x90A).Fixed(demo::kDemoQueueNames[0], 24)));
    ASSERT_EQ(Of(status, 0x8DF).size(), 1u);
    EXPECT_EQ(Of(status, 0x8DF)[0].Text(2), demo::kDemoQueueNames[0]);
    const struct {
        std::string request;
        std::uint32_t result;
    } endings[] = {
        {Bytes(PacketBuilder(0x8E0).U8(1).Fixed(demo::kDemoQueueNames[0], 24).Fixed("velmora-1", 24)), 1},
        {Bytes(PacketBuilder(0x8E0).U8(2).Fixed(demo::kDemoQueueNames[0], 24).Fixed("velmora-1", 24)), 14},
        {Bytes(PacketBuilder(0x8DA).Fixed(demo::kDemoQueueNames[0], 24)), 14},
    };
    for (const auto& ending : endings) {
        const std::vector<Packet> answer = Request(ending.request);
        ASSERT_EQ(Of(answer, 0x8DB).size(), 1u);
        EXPECT_EQ(Of(answer, 0x8DB)[0].U8(2), ending.result);
    }
}

TEST_F(DemoMapWorldTest, AHealingItemAndTheHealSkillHealAndShowTheirEffect) {
    int draughtIndex = 0;
    for (const demo::DemoItemEntry& item : m_world->Player().inventory) {
        draughtIndex = item.itemId == 501 ? item.index : draughtIndex;
    }
    std::vector<Packet> used = Request(Bytes(PacketBuilder(0xA7).U16(static_cast<std::uint16_t>(draughtIndex)).U32(1)));
    ASSERT_EQ(Of(used, 0x1C8).size(), 1u);
    EXPECT_EQ(Of(used, 0x1C8)[0].U16(12), 4u) << "four left";
    EXPECT_EQ(Of(used, 0x1C8)[0].U8(14), 1u);
    EXPECT_EQ(m_world->Player().hp, 160) << "120 + 45, held at the maximum";
    // A worn shirt cannot be used.
    int shirtIndex = 0;
    for (const demo::DemoItemEntry& item : m_world->Player().inventory) {
        shirtIndex = item.itemId == 2301 ? item.index : shirtIndex;
    }
    std::vector<Packet> refused =
        Request(Bytes(PacketBuilder(0xA7).U16(static_cast<std::uint16_t>(shirtIndex)).U32(1)));
    ASSERT_EQ(refused.size(), 1u);
    // The same packet 0x1C8 tells of success and refusal; the byte at 14 is 1 for an item used and
    // 0 for one refused.
    EXPECT_EQ(refused[0].U8(14), 0u);

    const std::uint32_t self = m_world->Player().accountId;
    // The draught has just filled the hit points, yet the heal still reports its full 60 and costs
    // its 13 spell points.
    std::vector<Packet> heal = Request(Bytes(PacketBuilder(0x438).U16(2).U16(28).U32(self)));
    ASSERT_EQ(Of(heal, 0x11A).size(), 1u);
    EXPECT_EQ(Of(heal, 0x11A)[0].U16(2), 28u);
    EXPECT_EQ(Of(heal, 0x11A)[0].U16(4), 60u);
    EXPECT_EQ(m_world->Player().sp, 40 - 13);
    // A level the player has not learnt is refused.
    EXPECT_EQ(Ask(Bytes(PacketBuilder(0x438).U16(9).U16(28).U32(self))), "");
}

TEST_F(DemoMapWorldTest, PuttingAnItemIntoASwapSetAndTakingItOutAreConfirmed) {
    int hatIndex = 0;
    for (const demo::DemoItemEntry& item : m_world->Player().inventory) {
        hatIndex = item.itemId == 5055 ? item.index : hatIndex;
    }
    // An index still at 0 means the hat is not in the bag, and the requests below would then name
    // the wrong row.
    ASSERT_NE(hatIndex, 0);
    const auto index = static_cast<std::uint16_t>(hatIndex);
    std::vector<Packet> put = Request(Bytes(PacketBuilder(0xA97).U16(index).U32(0x100)));
    ASSERT_EQ(Of(put, 0xA98).size(), 1u);
    EXPECT_EQ(Of(put, 0xA98)[0].U16(2), index);
    EXPECT_EQ(Of(put, 0xA98)[0].U32(4), 0x100u);
    EXPECT_EQ(Of(put, 0xA98)[0].U16(8), 0u);
    std::vector<Packet> out = Request(Bytes(PacketBuilder(0xA99).U16(index)));
    ASSERT_EQ(Of(out, 0xA9A).size(), 1u);
    EXPECT_EQ(Of(out, 0xA9A)[0].U32(4), 0x100u) << "the item's own location";
    // A healing draught has no place in a set; nothing answers.
    int draughtIndex = 0;
    for (const demo::DemoItemEntry& item : m_world->Player().inventory) {
        draughtIndex = item.itemId == 501 ? item.index : draughtIndex;
    }
    EXPECT_EQ(Ask(Bytes(PacketBuilder(0xA97).U16(static_cast<std::uint16_t>(draughtIndex)).U32(0x100))), "");
}

TEST_F(DemoMapWorldTest, ChatIsEchoedAndTheOtherPlayerAnswersWhispersAndTalks) {
    // The client sends its chat with the speaker's name in front, and the echo repeats the whole
    // text unchanged.
    std::vector<Packet> chat = Request(Bytes(PacketBuilder(0x8C, true).Text("Tove : hello")));
    ASSERT_EQ(chat.size(), 1u);
    EXPECT_EQ(chat[0].id, 0x8E);
    EXPECT_EQ(chat[0].Text(4), "Tove : hello");

    std::vector<Packet> whisper = Request(Bytes(PacketBuilder(0x96, true).Fixed("Wren", 24).Text("hi there")));
    // Two packets: the echo 0x9DF with 0 for delivered, then Wren's own reply. A name nobody has
    // gets just the echo, with 1.
    ASSERT_EQ(whisper.size(), 2u);
    EXPECT_EQ(whisper[0].id, 0x9DF);
    EXPECT_EQ(whisper[0].U8(2), 0u);
    EXPECT_EQ(whisper[0].U32(3), kWren) << "the partner the echo names";
    EXPECT_EQ(whisper[1].id, 0x97);
    EXPECT_EQ(whisper[1].Text(4), "Wren");
    std::vector<Packet> nobody = Request(Bytes(PacketBuilder(0x96, true).Fixed("Nobody", 24).Text("hi")));
    ASSERT_EQ(nobody.size(), 1u);
    EXPECT_EQ(nobody[0].id, 0x9DF);
    EXPECT_EQ(nobody[0].U8(2), 1u);

    // The first of her lines has to fall within these 40 seconds. How far apart her lines are is
    // left to the next test.
    std::vector<Packet> later = Wait(40000);
    bool spoke = false;
    for (const Packet& p : Of(later, 0x8D)) {
        spoke = spoke || (p.U32(4) == kWren && p.Text(8).rfind("Wren : ", 0) == 0);
    }
    EXPECT_TRUE(spoke);
}

TEST_F(DemoMapWorldTest, TheOtherPlayerSaysEachOfHerLinesOnceAndAGoodWhileApart) {
    // Fifteen minutes on the map, a second at a time: her three lines, in order, never one
    // again, each at least 40 seconds after the one before.
    std::vector<std::string> said;
    std::vector<int> seconds;
    // Steps of one second make the loop counter the time of a line, which is precise enough for a
    // gap of 40 seconds.
    for (int second = 0; second < 15 * 60; ++second) {
        for (const Packet& p : Of(Wait(1000), 0x8D)) {
            if (p.U32(4) == kWren) {
                said.push_back(p.Text(8));
                seconds.push_back(second);
            }
        }
    }
    // Comparing the whole list checks three things at once: the words, their order and that
    // nothing is said again in the 900 seconds.
    EXPECT_EQ(said,
              (std::vector<std::string>{"Wren : Lovely weather for hunting.", "Wren : Anyone seen a Burrower's fur?",
                                        "Wren : The Elder tells good stories."}));
    for (std::size_t i = 1; i < seconds.size(); ++i) {
        EXPECT_GE(seconds[i] - seconds[i - 1], 40) << "line " << i;
    }
}

TEST_F(DemoMapWorldTest, TheBookingBoardAndTheStoreSearchAnswer) {
    std::vector<Packet> page = Request(Bytes(PacketBuilder(0x804).I16(0).I16(0).I16(-1).U32(0).I16(10)));
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].id, 0x805);
    // 5 + 3 * 48 = 149 bytes: a header of five and three rows of 48.
    EXPECT_EQ(page[0].U16(2), 5u + 3u * 48u) << "three recruitments";
    const struct { std::uint16_t request, answer; } results[] = {{0x802, 0x803}, {0x806, 0x807}};
    for (const auto& r : results) {
        std::vector<Packet> answer = Request(Bytes(PacketBuilder(r.request).Zeros(16)));
        ASSERT_EQ(answer.size(), 1u);
        EXPECT_EQ(answer[0].id, r.answer);
        EXPECT_EQ(answer[0].U16(2), 0u) << "accepted";
    }
    std::vector<Packet> open = Request(Bytes(PacketBuilder(0x8C, true).Text("Tove : store search")));
    // Certain words in ordinary chat open a window. The line is still echoed, so the echo comes at
    // index 0 and the window's packet at index 1; the chat word tests below count on the same
    // order.
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[1].id, 0x83A);
    std::vector<Packet> found = Request(Bytes(PacketBuilder(0x835, true).U8(0).U32(0).U32(0).U8(1).U8(0).U32(501)));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, 0x836);
    // 7 + 3 * 141 = 430 bytes, one row of 141 for each shop.
    EXPECT_EQ(found[0].U16(2), 7u + 3u * 141u) << "three shops";
}

TEST_F(DemoMapWorldTest, TheMailListsLettersOpensTheComposeWindowAndChecksNames) {
    std::vector<Packet> box = Request(Bytes(PacketBuilder(0xAC0).Zeros(24)));
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0].id, 0xA7D);
    EXPECT_EQ(box[0].U8(5), 2u) << "two letters";
    EXPECT_EQ(box[0].U8(6), 1u) << "the box is complete";
    std::vector<Packet> letter = Request(Bytes(PacketBuilder(0x9EA).U8(0).U32(9001).U32(0)));
    ASSERT_EQ(letter.size(), 1u);
    EXPECT_EQ(letter[0].id, 0x9EB);
    EXPECT_EQ(letter[0].Text(24).rfind("Found a Burrower", 0), 0u);

    std::vector<Packet> open = Request(Bytes(PacketBuilder(0xA08).Fixed("Wren", 24)));
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].id, 0xA12);
    EXPECT_EQ(open[0].Text(2), "Wren");
    EXPECT_EQ(open[0].U8(26), 1u) << "the compose window may open";
    const struct {
        const char* name;
        bool known;
    } names[] = {{"Wren", true}, {"Nobody", false}};
    for (const auto& n : names) {
        std::vector<Packet> checked = Request(Bytes(PacketBuilder(0xA13).Fixed(n.name, 24)));
        ASSERT_EQ(checked.size(), 1u) << n.name;
        EXPECT_EQ(checked[0].id, 0xA51);
        // Both names get an answer. A known one comes with an id other than 0 and the name itself,
        // an unknown one with id 0 and an empty name.
        EXPECT_EQ(checked[0].U32(2) != 0, n.known) << n.name;
        EXPECT_EQ(checked[0].Text(10), n.known ? n.name : "") << n.name;
    }

    // A copy and not a reference, so the comparison below does not depend on what the request does
    // to the bag.
    const demo::DemoItemEntry carried = m_world->Player().inventory.front();
    std::vector<Packet> attached =
        Request(Bytes(PacketBuilder(0xA04).U16(static_cast<std::uint16_t>(carried.index)).U16(1)));
    ASSERT_EQ(attached.size(), 1u);
    EXPECT_EQ(attached[0].id, 0xA05);
    EXPECT_EQ(attached[0].U8(2), 0u) << "a carried item is attached";
    EXPECT_EQ(attached[0].U32(7), carried.itemId);
    std::vector<Packet> refused = Request(Bytes(PacketBuilder(0xA04).U16(999).U16(1)));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].U8(2), 0u) << "nothing carried at that index";
    std::vector<Packet> sent = Request(Bytes(PacketBuilder(0xA6E, true).PadTo(70)));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x9ED);
    EXPECT_EQ(sent[0].U8(2), 0u);
}

TEST_F(DemoMapWorldTest, ChatWordsOpenTheCraftingWindowsAndARefineIsAnswered) {
    const struct {
        const char* words;
        int id;
    } opens[] = {{"Tove : refining", 0xAA0},
                 {"Tove : repair list", 0x1FC},
                 {"Tove : making list", 0x18D},
                 {"Tove : weapon refine", 0x221}};
    for (const auto& open : opens) {
        std::vector<Packet> answer = Request(Bytes(PacketBuilder(0x8C, true).Text(open.words)));
        // The chat echo comes first and the packet of the window second.
        ASSERT_EQ(answer.size(), 2u) << open.words;
        EXPECT_EQ(answer[1].id, open.id) << open.words;
        if (open.id == 0x1FC) {
            // The number of rows is left open: the length without its header of four has to be
            // whole rows of 23 bytes, and the next check asks for at least one row.
            EXPECT_EQ((answer[1].U16(2) - 4u) % 23u, 0u);
            EXPECT_GT(answer[1].U16(2), 4u) << "the worn and carried equipment";
        }
    }
    int knife = 0;
    for (const demo::DemoItemEntry& item : m_world->Player().inventory) {
        knife = item.itemId == 1201 ? item.index : knife;
    }
    ASSERT_NE(knife, 0);
    std::vector<Packet> offer = Request(Bytes(PacketBuilder(0xAA1).U16(static_cast<std::uint16_t>(knife))));
    ASSERT_EQ(offer.size(), 1u);
    EXPECT_EQ(offer[0].id, 0xAA2);
    EXPECT_EQ(offer[0].U16(4), static_cast<std::uint32_t>(knife));
    // 7 + 2 * 9 = 25 bytes, one row of nine for each material.
    EXPECT_EQ(offer[0].U16(2), 7u + 2u * 9u) << "two materials";
    std::vector<Packet> result =
        Request(Bytes(PacketBuilder(0xAA3).U16(static_cast<std::uint16_t>(knife)).U32(909).U8(0)));
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].id, 0x188);
    EXPECT_EQ(result[0].U16(4), static_cast<std::uint32_t>(knife));
    EXPECT_EQ(result[1].id, 0xAA2) << "the offer for another try";
    std::vector<Packet> none = Request(Bytes(PacketBuilder(0xAA1).U16(0x7777)));
    ASSERT_EQ(none.size(), 1u);
    // An index that nothing is carried at still gets an offer packet, with 0xFFFF where the item's
    // index would stand.
    EXPECT_EQ(none[0].U16(4), 0xFFFFu) << "nothing to refine there";
}

TEST_F(DemoMapWorldTest, TheAttendanceWordAndTheMenuRequestOpenTheCalendarAndOneCheckInADayCounts) {
    std::vector<Packet> opened = Request(Bytes(PacketBuilder(0x8C, true).Text("Tove : attendance")));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].id, 0xAE2);
    EXPECT_EQ(opened[1].U8(2), 7u);
    // The number is ten times the days attended, plus 1 once today is checked in: two days and
    // today open give 20, and after the check-in below three days give 31.
    EXPECT_EQ(opened[1].U32(3), 20u) << "two days attended, today open";
    std::vector<Packet> checked = Request(Bytes(PacketBuilder(0xAEF)));
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_EQ(checked[0].id, 0xAF0);
    EXPECT_EQ(checked[0].U32(2), 0u);
    EXPECT_EQ(checked[0].U32(6), 3u);
    EXPECT_TRUE(Request(Bytes(PacketBuilder(0xAEF))).empty()) << "one check-in a day";
    // Another way to the same calendar, by request and not by a chat word, so no echo comes before
    // the answer.
    std::vector<Packet> again = Request(Bytes(PacketBuilder(0xA68).U8(5)));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].U32(3), 31u);
}

TEST_F(DemoMapWorldTest, TheMergeWordsListTheStacksAndAMergeIsRefused) {
    std::vector<Packet> list = Request(Bytes(PacketBuilder(0x8C, true).Text("Tove : merge my stacks")));
    ASSERT_EQ(list.size(), 2u);
    ASSERT_EQ(list[1].id, 0x96D);
    std::vector<std::uint32_t> indexes;
    // The loop goes by the packet's own length at offset 2 and reads one index from every two
    // bytes after the header.
    for (std::size_t at = 4; at < list[1].U16(2); at += 2) {
        indexes.push_back(list[1].U16(at));
    }
    // Every row without an equipment place; weapons and armour stay out.
    EXPECT_EQ(indexes, (std::vector<std::uint32_t>{2, 3, 4, 5, 6, 11}));
    // Indexes 2 and 3 hold different items, which gives result 1. The request below names a single
    // stack, and its result is 2.
    std::vector<Packet> refused = Request(Bytes(PacketBuilder(0x96E, true).U16(2).U16(3)));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].id, 0x96F);
    EXPECT_EQ(refused[0].U16(2), 2u);
    EXPECT_EQ(refused[0].U8(6), 1u) << "stacks of different items";
    std::vector<Packet> single = Request(Bytes(PacketBuilder(0x96E, true).U16(4)));
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].U8(6), 2u);
}

TEST_F(DemoMapWorldTest, ChatWordsSetUpTheOwnShopsAndTheirOpeningIsAnswered) {
    std::vector<Packet> vending = Request(Bytes(PacketBuilder(0x8C, true).Text("Tove : open my shop")));
    // The echo and then three packets, checked in order: the cart's two lists have to be there
    // before the shop window is opened on them.
    ASSERT_EQ(vending.size(), 4u);
    EXPECT_EQ(vending[1].id, 0x121) << "the cart the shop is set up from";
    EXPECT_EQ(vending[2].id, 0x123);
    EXPECT_EQ(vending[3].id, 0x12D);
    EXPECT_EQ(vending[3].U16(2), 5u);
    std::vector<Packet> buying = Request(Bytes(PacketBuilder(0x8C, true).Text("Tove : open my buying store")));
    ASSERT_EQ(buying.size(), 2u);
    EXPECT_EQ(buying[1].id, 0x810);
    // After 80 bytes of title come the byte 1 to open and then one row: cart index 2, amount 1,
    // price 500. The request after this one has 0 in place of the 1 and no row, and that is the
    // refused set-up.
    std::vector<Packet> opened =
        Request(Bytes(PacketBuilder(0x1B2, true).Bytes(std::vector<BYTE>(80, 'a')).U8(1).U16(2).U16(1).U32(500)));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].id, 0x136) << "the own shop's list before the opening answer";
    EXPECT_EQ(opened[1].id, 0xA28);
    EXPECT_TRUE(Request(Bytes(PacketBuilder(0x1B2, true).Bytes(std::vector<BYTE>(80, 0)).U8(0))).empty())
        << "a refused set-up gets no answer";
    std::vector<Packet> store =
        Request(Bytes(PacketBuilder(0x811, true).U32(4000).U8(1).Bytes(std::vector<BYTE>(80, 'b'))));
    ASSERT_EQ(store.size(), 1u);
    EXPECT_EQ(store[0].id, 0x813);
    // The 4000 sent as the first field comes back at offset 8 of the answer.
    EXPECT_EQ(store[0].U32(8), 4000u);
}

// The pedlar, another player, shows her shop sign when she comes into sight, lists her
// shop to a visit, sells from her stock and, once the player's own shop is open, buys
// from it.
TEST_F(DemoMapWorldTest, ThePedlarsShopIsBrowsedAndBoughtFromAndSheBuysFromTheOwnShop) {
    const std::vector<Packet> signs = Of(m_loaded, 0x131);
    ASSERT_EQ(signs.size(), 1u);
    EXPECT_EQ(signs[0].U32(2), demo::kPedlarId);
    EXPECT_EQ(signs[0].Text(6), demo::kPedlarTitle);
    // Her figure, a player's, stands before the sign is put over it.
    const auto stand = std::find_if(m_loaded.begin(), m_loaded.end(),
                                    [](const Packet& p) { return p.id == 0x9FF && p.U32(5) == demo::kPedlarId; });
    const auto sign = std::find_if(m_loaded.begin(), m_loaded.end(), [](const Packet& p) { return p.id == 0x131; });
    ASSERT_NE(stand, m_loaded.end());
    // Both places are counted from the start of the load, so this compares the order in which the
    // client receives the figure and the sign.
    EXPECT_LT(stand - m_loaded.begin(), sign - m_loaded.begin());
    EXPECT_EQ(stand->U8(4), 0u) << "a player character";

    EXPECT_TRUE(Request(Bytes(PacketBuilder(0x130).U32(kWren))).empty()) << "Wren keeps no shop";
    std::vector<Packet> list = Request(Bytes(PacketBuilder(0x130).U32(demo::kPedlarId)));
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(list[0].id, 0x800);
    EXPECT_EQ(list[0].U32(4), demo::kPedlarId);
    EXPECT_EQ(list[0].U32(8), demo::kPedlarShopId);
    // Rows of 63 bytes follow a header of twelve. A row begins with the price, has the amount four
    // bytes in and the item id nine bytes in.
    ASSERT_EQ((list[0].bytes.size() - 12) / 63, 3u);
    EXPECT_EQ(list[0].U32(12), 22u) << "the first row's price";
    EXPECT_EQ(list[0].U16(16), 12u) << "its amount";
    EXPECT_EQ(list[0].U32(12 + 9), 512u) << "its item";

    // Five apples and the shield: paid, carried, taken off the stock.
    const int apples = m_world->CountOf(512);
    // Makes one purchase out of pairs of amount and shop index, the amount first. Index 2 is the
    // apples' row and index 4 the shield's.
    const auto buy = [&](std::vector<std::pair<int, int>> rows) {
        PacketBuilder b(0x801, true);
        b.U32(demo::kPedlarId).U32(demo::kPedlarShopId);
        for (const auto& [amount, index] : rows) {
            b.U16(static_cast<std::uint16_t>(amount)).U16(static_cast<std::uint16_t>(index));
        }
        return Request(Bytes(b));
    };
    std::vector<Packet> bought = buy({{5, 2}, {1, 4}});
    EXPECT_EQ(m_world->CountOf(512), apples + 5);
    EXPECT_EQ(m_world->CountOf(2101), 2);
    // Five apples at 22 make 110 and the shield costs 95, so 1500 - 205 = 1295 is left.
    EXPECT_EQ(m_world->Player().money, 1500 - 5 * 22 - 95);
    ASSERT_EQ(Of(bought, 0xB1).size(), 1u);
    EXPECT_EQ(Of(bought, 0xB1)[0].I32(4), 1500 - 5 * 22 - 95);
    const Packet after = Request(Bytes(PacketBuilder(0x130).U32(demo::kPedlarId)))[0];
    ASSERT_EQ((after.bytes.size() - 12) / 63, 2u) << "the shield is gone";
    EXPECT_EQ(after.U16(16), 7u) << "seven apples left";

    // More than she has, and more than the purse holds: refused with the reason.
    struct Refusal {
        std::vector<std::pair<int, int>> rows;
        std::uint32_t result;
    };
    // Seven apples are left, so asking for eight gives result 4. Three of row 3 and two apples are
    // in stock but cost more than the 1295 in the purse, which gives result 1.
    for (const Refusal& r : {Refusal{{{8, 2}}, 4u}, Refusal{{{3, 3}, {2, 2}}, 1u}}) {
        const std::int64_t money = m_world->Player().money;
        std::vector<Packet> refused = buy(r.rows);
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused[0].id, 0x135);
        EXPECT_EQ(refused[0].U8(6), r.result);
        EXPECT_EQ(m_world->Player().money, money);
    }

    // The own shop: two of the cart's first row at 300 each; she buys one a while later.
    Request(Bytes(PacketBuilder(0x8C, true).Text("Tove : open my shop")));
    std::vector<Packet> opened =
        Request(Bytes(PacketBuilder(0x1B2, true).Bytes(std::vector<BYTE>(80, 'a')).U8(1).U16(2).U16(2).U32(300)));
    ASSERT_EQ(opened.size(), 2u);
    ASSERT_EQ(opened[0].id, 0x136);
    // Each row of the own shop has 57 bytes after a header of eight, with the price first and the
    // item id nine bytes in.
    EXPECT_EQ((opened[0].bytes.size() - 8) / 57, 1u);
    EXPECT_EQ(opened[0].U32(8), 300u);
    EXPECT_EQ(opened[0].U32(8 + 9), 909u) << "the cart row's item";
    const std::int64_t money = m_world->Player().money;
    // The two waits close in on the moment of the sale: nothing until 100 ms before
    // kOwnShopBuyerMs, and the sale no later than 100 ms after it.
    EXPECT_TRUE(Of(Wait(demo::kOwnShopBuyerMs - 100), 0x9E5).empty());
    std::vector<Packet> later = Wait(200);
    const std::vector<Packet> sold = Of(later, 0x9E5);
    ASSERT_EQ(sold.size(), 1u);
    EXPECT_EQ(sold[0].U16(2), 2u) << "the cart index";
    EXPECT_EQ(sold[0].U16(4), 1u);
    EXPECT_EQ(sold[0].U32(6), demo::kPedlarId);
    EXPECT_EQ(sold[0].U32(14), 300u);
    EXPECT_EQ(m_world->Player().money, money + 300);
    // Two pieces were put up and one was sold, so the silence comes from the buyer and not from an
    // empty shop.
    EXPECT_TRUE(Of(Wait(10000), 0x9E5).empty()) << "she buys once";
}

TEST_F(DemoMapWorldTest, ThePartyWordMakesAPartyOfThePlayerAndWren) {
    std::vector<Packet> party = Request(Bytes(PacketBuilder(0x8C, true).Text("Tove : party with Wren?")));
    // Five packets: the echo, the list of the party, Wren's joining and the hit points of the two
    // members.
    ASSERT_EQ(party.size(), 5u);
    EXPECT_EQ(party[0].id, 0x8E);
    ASSERT_EQ(party[1].id, 0xAE5);
    // Wren's joining is answered in the chat, and both members' hit points fill the windows.
    ASSERT_EQ(party[2].id, 0xFD);
    EXPECT_EQ(party[2].Text(2), "Wren");
    EXPECT_EQ(party[2].U8(26), 2u) << "joined";
    ASSERT_EQ(Of(party, 0x80E).size(), 2u);
    EXPECT_EQ(Of(party, 0x80E)[0].U32(2), m_world->Player().accountId);
    EXPECT_EQ(Of(party, 0x80E)[0].I32(6), m_world->Player().hp);
    EXPECT_EQ(Of(party, 0x80E)[0].I32(10), m_world->Player().maxHp);
    EXPECT_EQ(Of(party, 0x80E)[1].U32(2), kWren);
    EXPECT_GT(Of(party, 0x80E)[1].I32(6), 0);
    EXPECT_EQ(Of(party, 0x80E)[1].I32(6), Of(party, 0x80E)[1].I32(10));
    EXPECT_EQ(party[1].Text(4), "Wayfarers");
    // 28 + 2 * 54 = 136 bytes. The second member's fields are at the first one's places plus 54,
    // so the name is at 28 + 8 for one and at 28 + 54 + 8 for the other.
    ASSERT_EQ(party[1].U16(2), 28u + 2u * 54u) << "two members";
    EXPECT_EQ(party[1].Text(28 + 8), "Tove");
    EXPECT_EQ(party[1].U8(28 + 48), 0u) << "the player leads";
    EXPECT_EQ(party[1].U32(28 + 54), kWren);
    EXPECT_EQ(party[1].Text(28 + 54 + 8), "Wren");
    EXPECT_EQ(party[1].U8(28 + 54 + 49), 0u) << "online";
}

TEST_F(DemoMapWorldTest, KeepAliveQuitAndReturnToCharacterSelectionAreAnswered) {
    struct Case {
        std::string request;
        int answer;
        std::uint32_t value;
    };
    // Moves the clock on, so the time in the keep-alive answer has to be the present one and not
    // that of the entry.
    Wait(1000);
    for (const Case& c :
         {Case{Bytes(PacketBuilder(0x360).U32(99)), 0x7F, m_world->Now()},
          Case{Bytes(PacketBuilder(0x18A).U16(0)), 0x18B, 0}, Case{Bytes(PacketBuilder(0xB2).U8(1)), 0xB3, 1}}) {
        std::vector<Packet> answer = Request(c.request);
        ASSERT_EQ(answer.size(), 1u);
        EXPECT_EQ(answer[0].id, c.answer);
        // The time fills 32 bits and the other two answers have a single byte, all at offset 2.
        EXPECT_EQ(c.answer == 0x7F ? answer[0].U32(2) : answer[0].U8(2), c.value);
    }
}

// A short-cut slot the client saves comes back with the next map entry, also in the next
// run of the server, which keeps it in its save file.
TEST(DemoMapSessionTest, SavedShortCutSlotsComeBackAtTheNextEntryAndInTheNextRun) {
    testsupport::TempDir dir;
    const std::string saveFile = dir.File("save.bin");
    // The quick slot's first place (36): an item, id 501, count 1.
    const std::string slot = Bytes(PacketBuilder(0x2BA).U16(36).U8(0).U32(501).U16(1));
    const auto listedSlot = [](const std::vector<Packet>& packets) {
        const std::vector<Packet> lists = Of(packets, 0x7D9);
        EXPECT_EQ(lists.size(), 1u);
        // The list holds seven bytes a slot straight after the id, so slot 36 begins at 2 + 36 * 7
        // = 254. A missing list gives an empty string, which matches none of the values expected
        // below.
        return lists.empty() ? std::string() : lists[0].bytes.substr(2 + 36 * 7, 7);
    };
    {
        // The block ends this session before the next one is made from the same file, as between
        // two runs of the server. Inside it, the slot first has to survive a leave and a new entry
        // within one session.
        demo::DemoMapSession session(kSeed, saveFile);
        session.Enter();
        EXPECT_EQ(listedSlot(Split(session.Answer(Bytes(PacketBuilder(0x7D))))), std::string(7, '\0'));
        EXPECT_EQ(session.Answer(slot), "");
        session.Leave();
        session.Enter();
        // The request has two bytes of id and two of slot number; the seven after them, from
        // offset 4, are what the list has to show.
        EXPECT_EQ(listedSlot(Split(session.Answer(Bytes(PacketBuilder(0x7D))))), slot.substr(4));
        session.Leave();
    }
    demo::DemoMapSession nextRun(kSeed, saveFile);
    nextRun.Enter();
    EXPECT_EQ(listedSlot(Split(nextRun.Answer(Bytes(PacketBuilder(0x7D))))), slot.substr(4));
    // A slot past the table is not kept.
    EXPECT_EQ(nextRun.Answer(Bytes(PacketBuilder(0x2BA).U16(38).U8(0).U32(502).U16(1))), "");
    nextRun.Leave();
    // Replaces the saved file with five bytes. The stream is a temporary, closed at the end of
    // this statement, so the session made next sees the finished file.
    std::ofstream(saveFile, std::ios::binary | std::ios::trunc) << "short";
    demo::DemoMapSession foreign(kSeed, saveFile);
    foreign.Enter();
    EXPECT_EQ(listedSlot(Split(foreign.Answer(Bytes(PacketBuilder(0x7D))))), std::string(7, '\0'))
        << "a file of another size is not read";
}

TEST(DemoMapSessionTest, TheMapServerHandsTheWorldWhatTheRoadDoesNotAnswerOnceTheClientIsIn) {
    // The seam on its own: a handler that records what reaches it and sends one packet unasked.
    struct Recorder : testsupport::MapSessionHandler {
        void Enter() override { ++entered; }
        std::string Answer(const std::string& request) override {
            requests.push_back(request);
            return Bytes(PacketBuilder(0x7F).U32(7));
        }
        // Just the fourth call, when the counter is 3, returns a packet. All the others return
        // nothing, so the client must receive exactly one 0x80.
        std::string Poll() override { return polls++ == 3 ? Bytes(PacketBuilder(0x80).U32(9).U8(0)) : std::string(); }
        void Leave() override { ++left; }
        // The counters are atomic because the server calls the handler while the test runs, and
        // the test watches left meanwhile. The plain vector of requests is read only after the
        // servers have been stopped.
        std::atomic<int> entered{0};
        std::atomic<int> left{0};
        std::atomic<int> polls{0};
        std::vector<std::string> requests;
    };
    Recorder recorder;
    testsupport::LocalServers servers(demo::DemoServerSettings());
    // Set before the client connects. The recorder is declared ahead of the servers, so it is
    // destroyed after them and stays valid for as long as they can call it.
    servers.SetMapSessionHandler(&recorder);
    ASSERT_TRUE(servers.IsReady());
    {
        // The client lives in this block alone, and its end closes the connection, which is what
        // makes the server call Leave.
        LoopbackClient client(servers.Port(testsupport::LocalServerKind::Map));
        ASSERT_TRUE(client.Connected());
        // Before the entry a request is only noted.
        const std::string keepAlive = Bytes(PacketBuilder(0x360).U32(1));
        ASSERT_TRUE(client.Send(keepAlive));
        bool closed = false;
        EXPECT_EQ(client.Receive(200, &closed), "");
        // The length comes from the client's own table, so the padded entry request has the size
        // that the packet must have.
        const std::size_t enterLength = static_cast<std::size_t>(CConnection::GetPacketSize(0x436));
        ASSERT_TRUE(client.Send(Bytes(PacketBuilder(0x436).PadTo(enterLength))));
        ASSERT_TRUE(client.Send(keepAlive));
        std::string got;
        // Collects for at most 20 receives of 100 ms each, and ends early once the packet sent
        // unasked has arrived.
        for (int i = 0; i < 20 && Of(Split(got), 0x80).empty(); ++i) {
            got += client.Receive(100, &closed);
        }
        std::vector<Packet> packets = Split(got);
        ASSERT_GE(packets.size(), 3u) << testsupport::ToHex(got);
        // The recorder never produces 0x73, so this first packet is the server's own answer to the
        // entry. What the handler sends comes after it.
        EXPECT_EQ(packets[0].id, 0x73);
        EXPECT_EQ(packets[1].id, 0x7F) << "the world answers the keep-alive";
        EXPECT_EQ(Of(packets, 0x80).size(), 1u) << "and sends its own packet unasked";
    }
    // Leave comes from the server's side some time after the client has gone, so it is waited for,
    // up to 100 * 20 ms = 2 seconds.
    for (int i = 0; i < 100 && recorder.left == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    servers.Stop();
    EXPECT_EQ(recorder.entered, 1);
    EXPECT_EQ(recorder.left, 1);
    // The client sent the same keep-alive twice. One request here means that the one from before
    // the entry never reached the handler.
    ASSERT_EQ(recorder.requests.size(), 1u);
    EXPECT_EQ(recorder.requests[0], Bytes(PacketBuilder(0x360).U32(1)));
}

} // namespace
} // namespace demotest
