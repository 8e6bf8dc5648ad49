// Skill cool-downs (one skill, the lists and the newer single-skill form), the skill
// choice list, and the target selection notices with their results.
#include <cstdint>

#include "modes/game/game_mode.h"
#include "packets/services/skill_services.h"
#include "packets/skills/skill_packets.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// Keeps the skill cool-downs in g_gameState up to date and serves a few small notices about
// choosing skills and targets. The cool-down handlers turn the lengths in the packet into end
// times on the local clock and append to the shared m_skillDelays list; they differ in whether
// they skip running entries, replace the list or add gauges. The remaining handlers fill a window,
// set the mode's target fields or pass the packet on.
constexpr WORD kDelayListWithTotal = 0x985;
// Two bytes of skill id and four of remaining time. The newer entry adds four more for the total
// duration.
constexpr std::size_t kOldDelayEntry = 6;
constexpr std::size_t kNewDelayEntry = 10;
constexpr std::size_t kSpellListHeader = 8;
constexpr int kSuccessFrame = 7;
constexpr int kFailureFrame = 3;
// Messages of the skill choice window: the list kind, then one skill id each.
constexpr int kSetKindMsg = 27;
constexpr int kAddItemMsg = 31;

} // namespace

void OnSkillDelay(CGameMode&, CPacketReader& packet, int) {
    SSkillDelayInfo entry;
    entry.skillId = packet.U16(2);
    entry.duration = packet.U32(4);
    // A skill already cooling down is left alone, and leaving before the gauges are added keeps it
    // from getting a second set.
    if (HasSkillDelay(entry.skillId)) {
        return;
    }
    // The clock is read once, so the end time and the gauges start from the same moment.
    const DWORD now = SkillDelayNow();
    entry.endTime = now + entry.duration;
    AddSkillDelayGauges(entry, entry.duration, now, 0, true);
    // Only a skill that sits on a bar gets an entry.
    if (!entry.shortCutGauges.empty() || !entry.quickSlotGauges.empty()) {
        g_gameState.m_skillDelays.push_back(entry);
    }
}

void OnSkillDelayList(CGameMode&, CPacketReader& packet, int) {
    // The older list only appends entries with an end time, without a duration or gauges.
    if (packet.Id() != kDelayListWithTotal) {
        for (CPacketReader item : packet.Entries(4, kOldDelayEntry)) {
            SSkillDelayInfo entry;
            entry.skillId = item.U16(0);
            entry.endTime = timeGetTime() + item.U32(2);
            g_gameState.m_skillDelays.push_back(entry);
        }
        return;
    }
    // The newer list is a full replacement, so earlier entries go before the new ones are read.
    g_gameState.m_skillDelays.clear();
    for (CPacketReader item : packet.Entries(4, kNewDelayEntry)) {
        SSkillDelayInfo entry;
        entry.skillId = item.U16(0);
        entry.duration = item.U32(2);
        const std::uint32_t remaining = item.U32(6);
        const DWORD now = SkillDelayNow();
        entry.endTime = now + remaining;
        // The fourth argument is the time already spent: a duration of 10000 with 4000 remaining
        // starts the gauges at 6000.
        AddSkillDelayGauges(entry, entry.duration, now, entry.duration - remaining, false);
        g_gameState.m_skillDelays.push_back(entry);
    }
}

// The arguments come as skill, remaining time, total duration. The end time follows from the
// remaining time, and the total serves the gauges.
void OnSkillCoolDown(CGameMode&, const SPacketArgs& args) {
    SSkillDelayInfo entry;
    entry.skillId = static_cast<std::int32_t>(args[0].value);
    const auto remaining = static_cast<std::uint32_t>(args[1].value);
    entry.duration = static_cast<std::uint32_t>(args[2].value);
    const DWORD now = SkillDelayNow();
    entry.endTime = now + remaining;
    AddSkillDelayGauges(entry, entry.duration, now, entry.duration - remaining, false);
    // A running cool-down of the skill keeps its end time; the new entry is dropped.
    if (!HasSkillDelay(entry.skillId)) {
        g_gameState.m_skillDelays.push_back(entry);
    }
}

void OnSpellList(CGameMode&, CPacketReader& packet, int) {
    // The count is bounded by the packet's own bytes.
    const std::size_t count = packet.EntryCount(kSpellListHeader, 2);
    // An empty list opens no window.
    if (count == 0) {
        return;
    }
    UIWindow* window = g_windowMgr.MakeWindow(WID_SPELLLISTWND);
    if (window == nullptr) {
        return;
    }
    // The list kind goes in ahead of the skill ids.
    window->SendMsg(nullptr, kSetKindMsg, packet.U32(4), 0, 0, 0);
    for (CPacketReader item : packet.Entries(kSpellListHeader, 2)) {
        window->SendMsg(nullptr, kAddItemMsg, item.I16(0), 0, 0, 0);
    }
}

namespace {

struct SAim {
    WORD id;
    int skillId;
    int level;
};
// Pairs each packet id with the skill id and level that the target choice will stand for.
constexpr SAim kAims[] = {{0x19E, 10000, 5}, {0x1E4, 20000, 5}, {0x1F8, 20001, 5}, {0x8B4, 40000, 1}};
constexpr int kAimAtActor = 2;

} // namespace

// Only prepares the mode: the fields tell it that an actor is to be picked and for which skill. An
// id outside the table changes nothing.
void OnTargetSelect(CGameMode& mode, CPacketReader& packet, int) {
    for (const SAim& aim : kAims) {
        if (aim.id == packet.Id()) {
            mode.m_skillTargetKind = kAimAtActor;
            mode.m_skillTargetSkillId = aim.skillId;
            mode.m_skillTargetLevel = aim.level;
            mode.m_skillTargetRange = 0;
            return;
        }
    }
}

// Packet 0x1A0 belongs to one window and other ids go to the second. The window is looked up, not
// created, so the result is dropped if it is not there. A non-zero byte selects frame 7, zero
// selects frame 3.
void OnTargetSelectResult(CGameMode&, CPacketReader& packet, int) {
    const int windowId = packet.Id() == 0x1A0 ? WID_PETTAMINGDECEIVEWND : WID_COLLECTIONSYSTEMWND;
    UIWindow* window = g_windowMgr.GetWindow(windowId);
    if (window != nullptr) {
        window->SendMsg(nullptr, UIM_SETRESULTMSG, 1, packet.U8(2) != 0 ? kSuccessFrame : kFailureFrame, 0, 0);
    }
}

// Reads nothing itself; the mode gets the reader and takes the fields from it.
void OnSkillFailNotice(CGameMode& mode, CPacketReader& packet, int) { mode.OnSkillFail(packet); }
