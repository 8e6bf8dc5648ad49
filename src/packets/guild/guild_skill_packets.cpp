// The guild's skill list and skill points.
#include <cstdint>

#include "foundation/lua_host.h"
#include "gamedata/skill_record.h"
#include "modes/game/game_mode.h"
#include "packets/guild/guild_packets.h"
#include "state/game_state.h"
#include "state/game_state_windows.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// Replaces the guild's skills with the list in the packet, stores the skill points and then
// refreshes the windows that show them. The old skills are cleared first, so one that the new list
// lacks disappears.
constexpr std::size_t kSkillListHeader = 6;
constexpr std::size_t kSkillEntrySize = 37;
constexpr int kFirstGuildSkill = 10000;
constexpr int kLastGuildSkill = 10019;

SSkillRecord ReadGuildSkill(const CPacketReader& entry) {
    SSkillRecord record;
    record.valid = 1;
    record.skillId = entry.U16(0);
    record.kind = static_cast<std::int32_t>(entry.U32(2));
    record.level = entry.I16(6);
    record.cost = entry.I16(8);
    record.range = entry.I16(10);
    record.upgradable = entry.U8(36);
    // The name is looked up and not read from the entry; bytes 12 to 35 are skipped.
    record.name = record.GetIdName();
    return record;
}

} // namespace

void OnGuildSkillList(CGameMode&, CPacketReader& packet, int) {
    g_gameState.m_guildSkills.clear();
    // Whole entries only: a total of 80 gives 74 / 37 = 2, while 79 gives 1 and the partial entry
    // is ignored.
    const std::size_t count =
        packet.TotalLength() > kSkillListHeader ? (packet.TotalLength() - kSkillListHeader) / kSkillEntrySize : 0;
    // After the scripts' first failed name the rest keep the fall-back name without a box each.
    const CLuaHost::CallRun run(g_gameState.m_luaState);
    for (CPacketReader entry : packet.Entries(kSkillListHeader, kSkillEntrySize, count)) {
        const SSkillRecord record = ReadGuildSkill(entry);
        // Both ends count, so ids 10000 to 10019 are stored and others are skipped.
        if (record.skillId >= kFirstGuildSkill && record.skillId <= kLastGuildSkill) {
            g_gameState.SetGuildSkill(record);
        }
    }
    g_gameState.m_guildSkillPoints = packet.I16(4);
    GetGameStateWindows().RefreshDynamicWindows();
    if (UIWindow* skills = g_windowMgr.GetWindow(WID_GUILDSKILLWND)) {
        skills->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
    }
}
