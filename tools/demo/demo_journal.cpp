/*
 * Plays the server's part for the demo player's quests, achievements and battleground queue. The
 * same tables and constants feed the files and the packets, so ids and names have to agree between
 * them. JournalOnEntry joins the two lists sent at the start; after that AnswerJournalRequest
 * picks a branch by the opcode in the first two bytes, reads the rest with the small field readers
 * and returns its packets joined in one string. Nothing is remembered between requests.
 */
#include "demo/demo_journal.h"

#include <cstring>
#include <map>

#include "support/packet_builder.h"

namespace demo {

namespace {

using testsupport::PacketBuilder;

constexpr std::size_t kNameField = 24;
// A server time in early January 2027: the end of the timed quest.
constexpr std::int32_t kQuestEnd = 1799000000;
// The completion time of the finished achievement.
constexpr std::int32_t kCompletedAt = 1797000000;
// The battleground the ready notice names as its match.
constexpr const char* kMatchName = "velmora-1";

// The range constructor keeps zero bytes, where building from a char pointer would stop at the
// first. Strings let several packets be joined with +.
std::string Done(const PacketBuilder& builder) {
    const std::vector<BYTE> bytes = builder.Build();
    return std::string(bytes.begin(), bytes.end());
}

// Reads the little-endian fields of a request.
std::uint32_t U16(const std::string& bytes, std::size_t at) {
    // A request too short for both bytes reads as 0 instead of running past the end. The unsigned
    // char casts stop bytes from 0x80 up from turning negative: B6 02 gives 0xB6 | 0x02 << 8 =
    // 0x2B6.
    return at + 2 <= bytes.size() ? static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]) |
                                                               static_cast<unsigned char>(bytes[at + 1]) << 8)
                                  : 0;
}
std::uint32_t U32(const std::string& bytes, std::size_t at) { return U16(bytes, at) | U16(bytes, at + 2) << 16; }
std::uint32_t U8(const std::string& bytes, std::size_t at) {
    return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0;
}
// A start past the end is caught first, since substr would throw there. With no zero in the field,
// find returns npos and the whole field is kept, up to 24 bytes.
std::string Field(const std::string& bytes, std::size_t at) {
    if (at >= bytes.size()) {
        return std::string();
    }
    const std::string field = bytes.substr(at, kNameField);
    return field.substr(0, field.find('\0'));
}

// ---- quests ----------------------------------------------------------------------------

struct DemoHunt {
    std::uint32_t huntId;
    std::uint32_t monsterId;
    const char* monster;
    std::int16_t count;
    std::int16_t goal;
};

struct DemoQuest {
    int id;
    int active;
    std::int32_t endTime;
    const char* title;
    const char* description;
    const char* summary;
    std::vector<DemoHunt> hunts;
};

// Filled on the first call and constant after that. The display table and the packet list both
// read it, so a quest's id is the same in each.
const std::vector<DemoQuest>& Quests() {
    static const std::vector<DemoQuest> quests = {
        {kDemoQuestIds[0],
         1,
         0,
         "Slimeling Cull",
         "The slimelings spoil the wells of Velmora. Thin them out.",
         "Hunt slimelings in the fields",
         {{71011, 1002, "Slimeling", 3, 10}}},
        {kDemoQuestIds[1],
         1,
         kQuestEnd,
         "Burrows by the Road",
         "Burrowers dig under the east road. Drive them off.",
         "Drive off the burrowers",
         {{71021, 1004, "Burrower", 1, 5}, {71022, 1002, "Slimeling", 0, 2}}},
        {kDemoQuestIds[2],
         0,
         0,
         "Letters for the Inn",
         "Elder Brann has letters for the inn keeper.",
         "Carry the elder's letters",
         {}},
    };
    return quests;
}

std::string QuestDisplayTable() {
    std::string table;
    for (const DemoQuest& quest : Quests()) {
        // Each of the six fields is closed by a #, the last one too, so a # inside a title or text
        // would shift the fields after it. The first row begins 7101#Slimeling
        // Cull#quest#quest_img#.
        table += std::to_string(quest.id) + "#" + quest.title + "#quest#quest_img#" + quest.description + "#" +
                 quest.summary + "#\r\n";
    }
    return table;
}

// The newer quest list (0x9F8): per quest its id, active flag, times and hunting entries.
std::string QuestList() {
    PacketBuilder b(0x9F8, true);
    b.I32(static_cast<std::int32_t>(Quests().size()));
    for (const DemoQuest& quest : Quests()) {
        b.I32(quest.id).U8(static_cast<std::uint8_t>(quest.active)).I32(0).I32(quest.endTime);
        // The entry count goes ahead of the entries, as the quest count does above, since neither
        // length is fixed. A quest without hunts, such as 7103, writes 0 here and the inner loop
        // adds nothing.
        b.I16(static_cast<std::int16_t>(quest.hunts.size()));
        for (const DemoHunt& hunt : quest.hunts) {
            b.U32(hunt.huntId).U32(0).U32(hunt.monsterId).I16(0).I16(0).I16(hunt.count).I16(hunt.goal);
            b.Fixed(hunt.monster, kNameField);
        }
    }
    return Done(b);
}

// ---- achievements ----------------------------------------------------------------------

constexpr int kFirstSteps = 1101;
constexpr int kSlimeSweeper = 1102;
constexpr int kRoadWarden = 1103;

// The ids are written out again here, so a change to the constants above has to be made in this
// text too. The last figures of the four InsertAchieveInfo lines, 5, 10, 10 and 5, add up to the
// 30 points AchievementList sends. 1201 stands only here; no record is sent for it. Road Warden's
// second resource names 1101 where the others pass -1.
const char* const kAchievementScript = R"(function main()
  InsertAchieveInfo(1101, 'First Steps', 'Arrive in Velmora', 'Walk into the fields of Velmora for the first time.', 5)
  InsertAchieveResource(1101, 'Enter Velmora', 1, -1)
  InsertAchieveRewardItem(1101, 501)
  InsertAchieveInfo(1102, 'Slime Sweeper', 'Hunt slimelings', 'Hunt ten slimelings in the fields.', 10)
  InsertAchieveUIType(1102, 1, 'count')
  InsertAchieveResource(1102, 'Slimelings', 10, -1)
  InsertAchieveRewardItem(1102, 502)
  InsertAchieveInfo(1103, 'Road Warden', 'Guard the east road', 'Drive the burrowers from the road.', 10)
  InsertAchieveResource(1103, 'Burrowers', 5, -1)
  InsertAchieveResource(1103, 'First steps taken', 1, 1101)
  InsertAchieveInfo(1201, 'Good Customer', 'Buy and sell', 'Trade with Merchant Isra.', 5)
  InsertAchieveResource(1201, 'Buy an item', 1, -1)
  SetAchieveIDByTab(1101, 1, 0)
  SetAchieveIDByTab(1102, 1, 0)
  SetAchieveIDByTab(1103, 1, 0)
  SetAchieveIDByTab(1201, 2, 0)
  return true, 'good'
end
)";

// Counters are taken by value because the copy is resized: a record holds exactly ten, so {4} goes
// out as 4 and nine zeros, and an eleventh would be dropped. A reward of 1 marks it as taken.
std::vector<BYTE> AchievementRecord(int id, int completed, std::vector<int> counters, std::int32_t time, int reward) {
    PacketBuilder entry = PacketBuilder::Entry();
    entry.U32(static_cast<std::uint32_t>(id)).U8(static_cast<std::uint8_t>(completed));
    counters.resize(10, 0);
    for (int counter : counters) {
        entry.I32(counter);
    }
    return entry.I32(time).U8(static_cast<std::uint8_t>(reward)).Build();
}

// The list (0xA23) with the summary numbers: points 5 of 30, one completed.
std::string AchievementList() {
    // The leading 3 is the number of records and has to match the record calls at the end. The
    // counters follow the order of the script's resource lines: {1, 1} for Road Warden is one of
    // five burrowers and the first steps already taken.
    return Done(PacketBuilder(0xA23, true)
                    .U32(3)
                    .U32(5)
                    .I16(1)
                    .U32(5)
                    .U32(30)
                    .Bytes(AchievementRecord(kFirstSteps, 1, {1}, kCompletedAt, 0))
                    .Bytes(AchievementRecord(kSlimeSweeper, 0, {4}, 0, 0))
                    .Bytes(AchievementRecord(kRoadWarden, 0, {1, 1}, 0, 0)));
}

// The reward of the finished achievement: taken, and the record updated.
std::string AchievementReward(std::uint32_t id) {
    // Only the completed achievement has a reward to give; for another id the first byte is 1 and
    // the id is sent back, with no update after it.
    if (id != kFirstSteps) {
        return Done(PacketBuilder(0xA26).U8(1).U32(id));
    }
    // Two packets: the result 0, then the record with its reward byte at 1. The totals 5, 1, 5 and
    // 30 repeat those of AchievementList, since taking a reward earns no points.
    return Done(PacketBuilder(0xA26).U8(0).U32(id)) + Done(PacketBuilder(0xA24).U32(5).I16(1).U32(5).U32(30).Bytes(
                                                          AchievementRecord(kFirstSteps, 1, {1}, kCompletedAt, 1)));
}

// ---- battleground queue ----------------------------------------------------------------

const char* const kQueueScript = R"(function ReadEntryQueueList()
  AddEntryQueue(1, 'mire_duel', 'Mire Duel', 3, 3, 0, 0, 0, 0, 1, 10, 0, 'Best of three rounds', 'A pouch of zell', 'Parties of three meet in the mire.', 'The Sunken Mire', 'mire.bmp')
  AddEntryQueue(2, 'ridge_siege', 'Ridge Siege', 10, 10, 0, 0, 0, 0, 3, 20, 60, 'Hold the ridge for ten minutes', 'A war banner', 'Guilds storm the old ridge fort.', 'Greyridge Fort', 'ridge.bmp')
end
)";

bool IsDemoQueue(const std::string& name) {
    for (const char* queue : kDemoQueueNames) {
        if (name == queue) {
            return true;
        }
    }
    return false;
}

// Result 1 goes with an accepted application and 15 with a name that is not a demo queue.
std::string QueueNotify(int result, const std::string& name) {
    return Done(PacketBuilder(0x8D8).U8(static_cast<std::uint8_t>(result)).Fixed(name, kNameField));
}
std::string QueueWaiting(const std::string& name, std::uint32_t figure) {
    return Done(PacketBuilder(0x8D9).Fixed(name, kNameField).U32(figure));
}
std::string QueueResult(int result) {
    return Done(PacketBuilder(0x8DB).U8(static_cast<std::uint8_t>(result)).Fixed("", kNameField));
}
std::string QueueReady(const std::string& name) {
    return Done(PacketBuilder(0x8DF).Fixed(name, kNameField).Fixed(kMatchName, kNameField));
}

// Each number should stand just once, because a map keeps a single entry per key and drops a
// second silently. The %s and %d marks are handed out unfilled.
const std::map<int, std::string>& Texts() {
    static const std::map<int, std::string> texts = {
        // The quest window, its pages and the quest display.
        {351, "Put the quest aside"},
        {1374, "A new quest was added."},
        {1622, "Show in the quest window"},
        {2019, "Quest display"},
        {2030, "done"},
        {2184, "Active"},
        {2185, "Set aside"},
        {2186, "Advised"},
        {2187, "Episodes"},
        {2188, "Local"},
        {2189, "Events"},
        {2190, "Start"},
        {2191, "Goals"},
        {2192, "Notes"},
        {2193, "Reward"},
        {2194, "Time limit"},
        {2195, "Ends"},
        // The achievement window and its tabs.
        {2646, "Achievements"},
        {2651, "Recently done"},
        {2656, "Summary"},
        {2657, "General"},
        {2658, "Travel"},
        {2659, "Hunting"},
        {2660, "Trade"},
        {2661, "Adventure"},
        {2662, "Fields"},
        {2663, "Roads"},
        {2664, "Caves"},
        {2665, "Towns"},
        {2666, "Ruins"},
        {2667, "Shores"},
        {2668, "Battle"},
        {2669, "Duels"},
        {2670, "Sieges"},
        {2671, "Social"},
        {2672, "Party"},
        {2673, "Guild"},
        {2674, "Items"},
        {2675, "Gathering"},
        {2676, "Crafting"},
        {2677, "Refining"},
        {2678, "Special"},
        {2679, "Overview"},
        {2680, "At most three achievements can be traced."},
        {2681, "Achievement done: %s"},
        {3105, "Done"},
        {3106, "All"},
        {3107, "Rewards"},
        // The battleground windows and the queue's notices.
        {1539, "Battlegrounds"},
        {2099, " Your application was accepted."},
        {2100, "You cannot apply now."},
        {2101, "This battleground is full."},
        {2102, "You are in another queue."},
        {2103, "Your level does not fit."},
        {2104, "Your party does not fit."},
        {2105, "Your guild does not fit."},
        {2106, "The battleground is closed."},
        {2107, "You applied too often."},
        {2108, "The application was turned down."},
        {2109, "The queue could not be found."},
        {2110, "The match begins. Good luck!"},
        {2111, "The match was called off."},
        {2112, "A member left the match."},
        {2113, "You left the queue."},
        {2114, " The queue has ended for you."},
        {2115, " A match is ready."},
        {2116, "Choose a battleground on the left."},
        {2117, "Its details show on the right."},
        {2118, "Apply alone, with your party"},
        {2119, "or with your guild."},
        {2120, "While you wait, the waiting window"},
        {2121, "shows your place in the queue."},
        {2122, "When a match is ready, answer"},
        {2123, "within twenty seconds."},
        {2124, "Press the button again to check."},
        {2125, "Help"},
        {2126, "A match of %s is ready."},
        {2127, "Do you join it now?"},
        {2128, "OK takes you to the match."},
        {2129, "Cancel leaves the queue."},
        {2130, "No answer in time"},
        {2131, "counts as cancel."},
        {2132, "You joined the match."},
        {2133, "Ready check"},
        {2134, "%d seconds left"},
        {2135, "Waiting"},
        {2136, "Queue: %s"},
        {2137, "Players: %d"},
        {2138, "Waiting ahead: %d"},
        {2139, "Name"},
        {2140, "Field"},
        {2141, "Teams"},
        {2142, "Level"},
        {2143, "Rule"},
        {2144, "Prize"},
        {2145, "About"},
        {2146, "- apply alone?"},
        {2147, "- apply with your party?"},
        {2148, "- apply with your guild?"},
        {2149, "Choose a battleground"},
        {2150, "%d against %d"},
        {2151, "From level %d"},
        {2152, "Up to level %d"},
        {2153, "Levels %d to %d"},
        {2154, "Any level"},
        {2155, "No battleground can be joined here."},
        {2156, "You cannot apply in this state."},
        {2157, "You are not in a party."},
        {2158, "Only the party leader can apply."},
        {2159, "Your party is too large."},
        {2160, "You are not in a guild."},
        {2161, "Only the guild master can apply."},
        {2162, "Too many guild members are online."},
    };
    return texts;
}

} // namespace

void AddJournalFiles(std::vector<DemoFile>& files) {
    files.emplace_back("questID2display.txt", QuestDisplayTable());
    files.emplace_back("LuaFiles514\\Lua Files\\EntryQueue\\EntryQueueList.lua", kQueueScript);
}

void AddJournalLooseFiles(std::vector<DemoFile>& files) {
    files.emplace_back("System/Achievement_list.lub", kAchievementScript);
}

std::string JournalText(int id) {
    const auto found = Texts().find(id);
    return found != Texts().end() ? found->second : std::string();
}

std::string JournalOnEntry() { return QuestList() + AchievementList(); }

// The answer is written only when the result is true, and the pointer has to be valid, as it is
// not checked. True with an empty answer means the request is known but there is nothing to send.
bool AnswerJournalRequest(const std::string& request, std::string* answer) {
    switch (U16(request, 0)) {
    // The quest id at byte 2 and the flag at byte 6 are sent back as they came; Quests() stays
    // unchanged.
    case 0x2B6: // a quest switched on or off
        *answer = Done(PacketBuilder(0x2B7).U32(U32(request, 2)).U8(static_cast<std::uint8_t>(U8(request, 6))));
        return true;
    case 0xA25: *answer = AchievementReward(U32(request, 2)); return true;
    // The name begins at byte 4 here but at byte 2 in the waiting request below. A known queue
    // gets the notice and then the waiting figure, an unknown one the notice alone.
    case 0x8D7: { // an application: accepted, with two groups ahead
        const std::string name = Field(request, 4);
        *answer = IsDemoQueue(name) ? QueueNotify(1, name) + QueueWaiting(name, 2) : QueueNotify(15, name);
        return true;
    }
    // The waiting figure drops to 0 ahead of the ready notice, so the first time the player asks
    // ends the wait.
    case 0x90A: { // the waiting player asks: the match is ready
        const std::string name = Field(request, 2);
        *answer = IsDemoQueue(name) ? QueueWaiting(name, 0) + QueueReady(name) : std::string();
        return true;
    }
    // Whatever byte is not 1 counts as leaving, a missing one included, since U8 then gives 0.
    case 0x8E0: // the ready answer: 1 joins the match, 2 leaves the queue
        *answer = QueueResult(U8(request, 2) == 1 ? 1 : 14);
        return true;
    case 0x8DA: *answer = QueueResult(14); return true; // a cancelled application
    default: return false;
    }
}

} // namespace demo
