// The player's quest list: the whole list in two versions, an added quest, active states,
// hunting progress and one quest switched on or off.
#include "packets/quests/quest_packets.h"

#include <algorithm>
#include <ctime>

#include "modes/game/game_mode.h"
#include "packets/items/item_packet_support.h"
#include "state/game_state.h"
#include "state/quest_hunt_slots.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr DWORD kQuestColour = 0x0000FFFF;
constexpr int kQuestKind = 18;
constexpr int kQuestAddedMsg = 1374;
constexpr int kRebuildListMsg = 136;
constexpr std::size_t kNameField = 24;

// Where the fields of one hunting entry lie; -1: the entry has no such field.
struct SHuntLayout {
    std::size_t size;
    int huntId;
    int condFlags;
    int monsterId;
    int condLevels; // two 16-bit values
    int count;
    int goal;
    int name;
};
// In all four layouts the name comes last, so size is its offset plus kNameField: 8 + 24 = 32
// here, then 20 + 24 = 44, 6 + 24 = 30 and 18 + 24 = 42. A wrong size shifts the entries after the
// first.
constexpr SHuntLayout kListHunt = {32, -1, -1, 0, -1, 4, 6, 8};       // 0x97A
constexpr SHuntLayout kListHuntNew = {44, 0, 4, 8, 12, 16, 18, 20};   // 0x9F8
constexpr SHuntLayout kNoticeHunt = {30, -1, -1, 0, -1, 4, -1, 6};    // 0x2B3, 0x2B2
constexpr SHuntLayout kNoticeHuntNew = {42, 0, 4, 8, 12, 16, -1, 18}; // 0x9F9

// The quest's time fields from a server time; a negative time counts as 0.
void SetQuestTime(SQuestHuntEntry& quest, std::int32_t time) {
    const std::time_t seconds = std::max<std::int32_t>(time, 0);
    std::tm local{};
    localtime_r(&seconds, &local);
    // std::tm counts years from 1900 and months from 0.
    quest.year = static_cast<std::uint16_t>(local.tm_year + 1900);
    quest.month = static_cast<std::uint16_t>(local.tm_mon + 1);
    quest.day = static_cast<std::uint16_t>(local.tm_mday);
    // For a time of 0 the local hour would be just the time zone's offset, 9 at UTC+9 for example,
    // so hour and minute are set to 0. The date is still the local one of the epoch.
    quest.hour = seconds != 0 ? static_cast<std::uint16_t>(local.tm_hour) : 0;
    quest.minute = seconds != 0 ? static_cast<std::uint16_t>(local.tm_min) : 0;
}

// The slots a quest keeps of a stated hunting count: none for a count below 1, at most three.
int KeptHunts(std::int16_t count) { return std::clamp<int>(count, 0, SQuestHuntEntry::kSlotCount); }

void ReadHunt(const CPacketReader& entry, const SHuntLayout& layout, SQuestHuntSlot& slot) {
    // Clears what the slot held, so fields the layout marks -1 end up with the defaults of a new
    // slot and not with an earlier quest's values.
    slot = SQuestHuntSlot();
    if (layout.huntId >= 0) {
        slot.huntId = entry.U32(static_cast<std::size_t>(layout.huntId));
    }
    if (layout.condFlags >= 0) {
        slot.condFlags = entry.U32(static_cast<std::size_t>(layout.condFlags));
    }
    if (layout.condLevels >= 0) {
        slot.condMinLevel = entry.I16(static_cast<std::size_t>(layout.condLevels));
        slot.condMaxLevel = entry.I16(static_cast<std::size_t>(layout.condLevels) + 2);
    }
    slot.monsterId = entry.U32(static_cast<std::size_t>(layout.monsterId));
    slot.count = entry.I16(static_cast<std::size_t>(layout.count));
    if (layout.goal >= 0) {
        slot.goal = entry.I16(static_cast<std::size_t>(layout.goal));
    }
    const std::string_view name = entry.Text(static_cast<std::size_t>(layout.name), kNameField);
    // Copies name.size() characters and adds no terminator; the rest of monsterName stays as the
    // reset above left it.
    std::copy(name.begin(), name.end(), slot.monsterName);
}

// The hunting slots of a quest from `count` entries at `offset`; entries past the third are
// left out.
void ReadHunts(const CPacketReader& packet, std::size_t offset, const SHuntLayout& layout, int count,
               SQuestHuntEntry& quest) {
    // The count has to come from KeptHunts: it indexes quest.slots unchecked, and a negative value
    // would wrap in the 8-bit huntCount.
    quest.huntCount = static_cast<std::uint8_t>(count);
    for (int i = 0; i < count; ++i) {
        ReadHunt(packet.Entry(offset, layout.size, static_cast<std::size_t>(i)), layout, quest.slots[i]);
    }
}

} // namespace

// Walks records of varying length: a 15-byte head (id at 0, active state at 4, time at 9, hunting
// count at 13), then the hunting entries. Nothing here removes quests the packet leaves out.
void OnQuestList(CGameMode&, CPacketReader& packet, int version) {
    const SHuntLayout& layout = version == 2 ? kListHuntNew : kListHunt;
    const std::int32_t stated = packet.I32(4);
    std::size_t at = 8;
    // Both the stated count and the packet's length bound the loop. The length test also keeps
    // Length() - at - 15 below from going under zero.
    for (std::int32_t i = 0; i < stated && at + 15 <= packet.Length(); ++i) {
        const std::int16_t hunts = packet.I16(at + 13);
        // Uses the stated count, not the three kept, because the step to the next quest must cover
        // the dropped entries too: 5 older entries take 160 bytes, so the next quest starts 175
        // further on. A negative count takes no bytes.
        const std::size_t huntBytes = static_cast<std::size_t>(std::max<int>(hunts, 0)) * layout.size;
        // A quest whose hunting entries run past the packet ends the list.
        if (huntBytes > packet.Length() - at - 15) {
            // Quests stored in earlier rounds stay, and the windows are still refreshed.
            break;
        }
        SQuestHuntEntry quest;
        quest.questId = packet.I32(at);
        quest.active = packet.U8(at + 4);
        SetQuestTime(quest, packet.I32(at + 9));
        ReadHunts(packet, at + 15, layout, KeptHunts(hunts), quest);
        g_gameState.SetQuestEntry(quest, 0);
        at += 15 + huntBytes;
    }
    g_gameState.RefreshQuestWnds();
}

void OnQuestAdd(CGameMode&, CPacketReader& packet, int version) {
    const std::int32_t questId = packet.I32(2);
    // A quest already held keeps its data and progress, and the player gets no second notice.
    if (g_gameState.FindQuest(questId) != nullptr) {
        return;
    }
    SQuestHuntEntry quest;
    quest.questId = questId;
    quest.active = packet.U8(6);
    SetQuestTime(quest, packet.I32(11));
    ReadHunts(packet, 17, version == 2 ? kNoticeHuntNew : kNoticeHunt, KeptHunts(packet.I16(15)), quest);
    // Stored before the refresh and before the notice window is made, so both come after the quest
    // is in the game state.
    g_gameState.SetQuestEntry(quest, 0);
    g_gameState.RefreshQuestWnds();
    g_windowMgr.MakeWindow(WID_NOTIFYQUESTWND);
    itempackets::AddMessageLine(kQuestAddedMsg, {}, kQuestColour, kQuestKind);
}

void OnQuestStates(CGameMode&, CPacketReader& packet, int) {
    // The test keeps the unsigned subtraction from wrapping on a short packet. A length of 23
    // gives (23 - 8) / 5 = 3 entries; a partial entry at the end is not counted.
    const std::size_t stated = packet.TotalLength() > 8 ? (packet.TotalLength() - 8u) / 5u : 0;
    for (CPacketReader entry : packet.Entries(8, 5, stated)) {
        g_gameState.SetIdValue(SQuestActive{entry.I32(0), entry.U8(4)});
    }
    g_gameState.RefreshQuestWnds();
}

void OnQuestProgress(CGameMode&, CPacketReader& packet, int) {
    // An entry has a fixed 104 bytes, a 14-byte head and room for three hunts of 30, however many
    // hunts it states.
    const std::size_t stated = packet.TotalLength() > 8 ? (packet.TotalLength() - 8u) / 104u : 0;
    for (CPacketReader entry : packet.Entries(8, 104, stated)) {
        SQuestHuntEntry* quest = g_gameState.FindQuest(entry.I32(0));
        if (quest == nullptr) {
            continue;
        }
        SetQuestTime(*quest, entry.I32(8));
        const int hunts = KeptHunts(entry.I16(12));
        quest->huntCount = static_cast<std::uint8_t>(hunts);
        for (int i = 0; i < hunts; ++i) {
            // Read into a temporary because ReadHunt resets its target and this layout has no
            // goal, hunt id or conditions. Copying three fields keeps the ones the quest list or
            // added quest gave. Hunts are matched by position, not by monster id.
            SQuestHuntSlot read;
            ReadHunt(entry.Entry(14, kNoticeHunt.size, static_cast<std::size_t>(i)), kNoticeHunt, read);
            SQuestHuntSlot& slot = quest->slots[i];
            slot.monsterId = read.monsterId;
            slot.count = read.count;
            // Copies the whole array, so no tail of a longer earlier name remains.
            std::copy(std::begin(read.monsterName), std::end(read.monsterName), slot.monsterName);
        }
    }
}

// The windows are told even when the quest is unknown. GetWindow is used here, so unlike
// OnQuestAdd this handler makes no window.
void OnQuestActive(CGameMode&, CPacketReader& packet, int) {
    if (SQuestHuntEntry* quest = g_gameState.FindQuest(packet.I32(2))) {
        quest->active = packet.U8(6);
    }
    if (UIWindow* display = g_windowMgr.GetWindow(WID_QUESTDISPLAY)) {
        display->Invalidate();
    }
    if (UIWindow* quests = g_windowMgr.GetWindow(WID_NEWQUESTWND)) {
        quests->SendMsg(nullptr, kRebuildListMsg, 0, 0, 0, 0);
        quests->SendMsg(nullptr, kRebuildListMsg, 1, 0, 0, 0);
    }
}
