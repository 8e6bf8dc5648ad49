// Option states and the player's values the server sets: the option bytes, the worn
// ammunition, the statistic bonuses, a skill granted for use at once and the exchange
// partner's newest offer.
#include <cstdint>
#include <string>

#include "gamedata/item_record.h"
#include "gamedata/skill_record.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "packets/dispatch/server_message.h"
#include "packets/items/item_entries.h"
#include "packets/items/item_packet_support.h"
#include "packets/notices/misc_notice_packets.h"
#include "packets/services/storage_window_state.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "state/game_state_windows.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// Copies option bytes, ammunition, base statistics and a granted skill from packets into
// g_gameState, then tells the windows or the game mode that depend on them. The state is written
// before each such message, so that a receiver reading it finds the new values.
constexpr DWORD kOptionColour = 0x0064FFFF;
constexpr DWORD kEquipInterval = 2000;
constexpr std::uint32_t kFirstBaseStat = 13;
constexpr std::uint32_t kLastBaseStat = 18;

void AddOptionLine(int message) { itempackets::AddMessageLine(message, {}, kOptionColour, 0); }

void RefreshDynamic() { GetGameStateWindows().RefreshDynamicWindows(); }

} // namespace

void OnConfigOptions(CGameMode&, const SPacketArgs& args) {
    const auto byte = [&args](std::size_t i) { return static_cast<std::uint8_t>(args[i].value); };
    g_gameState.m_equipOpen = byte(0);
    AddOptionLine(byte(0) != 0 ? 1359 : 1358);
    if (UIWindow* equip = g_windowMgr.GetWindow(WID_EQUIPWND)) {
        equip->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
    }
    // Shorter packets are valid: each further option is applied only when its argument is present,
    // and the others keep their current state.
    if (args.count < 2) {
        return;
    }
    g_gameState.m_configOption1 = byte(1);
    AddOptionLine(byte(1) == 1 ? 2979 : 2978);
    if (args.count >= 3) {
        g_gameState.SetPetAutoFeeding(byte(2));
    }
    if (args.count >= 4) {
        g_gameState.SetHomunSelfFeeding(byte(3));
    }
}

void OnAmmoIndex(CGameMode& mode, CPacketReader& packet, int) {
    g_gameState.SetAmmoIndex(packet.I16(2));
    // The next equip request may go at once.
    mode.m_lastEquipTime = timeGetTime() - kEquipInterval;
}

void OnStatusBonus(CGameMode&, CPacketReader& packet, int) {
    const std::uint32_t number = packet.U32(2);
    // The number indexes two arrays, so anything outside 13 to 18 is dropped. Number 15 writes
    // m_params[15] and m_statBonuses[2].
    if (number < kFirstBaseStat || number > kLastBaseStat) {
        return;
    }
    g_gameState.m_params[number] = packet.I32(6);
    RefreshDynamic();
    g_gameState.m_statBonuses[number - kFirstBaseStat] = packet.I32(10);
    RefreshDynamic();
}

void OnGrantedSkill(CGameMode& mode, CPacketReader& packet, int) {
    SSkillRecord record;
    record.valid = 1;
    record.skillId = packet.U16(2);
    record.kind = packet.I32(4);
    record.level = packet.I16(8);
    record.cost = packet.I16(10);
    record.range = packet.I16(12);
    record.upgradable = packet.U8(38);
    // The name is not taken from the packet but derived from the id, so skillId must be set first.
    record.name = record.GetIdName();
    g_gameState.AddGrantedSkill(record);
    // Passes the address of a local record, which is valid only until this handler returns.
    mode.SendMsg(MM_SKILL_PICK, reinterpret_cast<std::intptr_t>(&record), record.level, 1, 0);
}

