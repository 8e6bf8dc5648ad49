/*
 * Carries out small packets on the spot: each handler changes the mode, the world or global state,
 * or brings up a message or a window. Payload fields are read from offset 2, just after the 2-byte
 * id. The version argument is ignored throughout, so a row's version has no effect here.
 */
#include "packets/dispatch/inline_packets.h"

#include "foundation/error_msg.h"
#include "gamedata/guild_info_store.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

void OnWaitRelease(CGameMode& mode, CPacketReader&, int) { mode.m_walkHoldFlag = 0; }

void OnExchangeCancel(CGameMode& mode, CPacketReader&, int) {
    mode.m_isTrading = 0;
    g_gameState.CancelTradeItems();
}

void OnSkillObjectVanish(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t objectId = packet.U32(2);
    // A mode can be without a world; the packet then has no effect.
    if (CWorld* world = mode.GetWorld()) {
        world->RemoveGroundSkill(static_cast<int>(objectId));
    }
}

void OnAttackRange(CGameMode&, CPacketReader& packet, int) { g_gameState.m_attackRange = packet.I16(2); }

// The guild tabs the player may open: the guild window tests the mask before it opens one.
void OnGuildMenuRights(CGameMode&, CPacketReader& packet, int) {
    g_guildInfoStore.m_tabMask = static_cast<int>(packet.U32(2));
}

void OnNoEncryption(CGameMode&, CPacketReader&, int) { ErrorMsg("No Packet Encryption !!!"); }

void OnTeamScores(CGameMode&, CPacketReader& packet, int) {
    // Two adjacent 16-bit scores, at offsets 2 and 4, replace the previous pair instead of being
    // added to it.
    g_gameState.TeamScoreA = packet.I16(2);
    g_gameState.TeamScoreB = packet.I16(4);
}

void OnSkillDelete(CGameMode&, CPacketReader& packet, int) { g_gameState.DeleteSkill(packet.U16(2)); }

void OnMinimapMark(CGameMode&, CPacketReader& packet, int) {
    g_gameState.m_minimapMarkCell[0] = packet.I16(2);
    g_gameState.m_minimapMarkCell[1] = packet.I16(4);
}

void OnOpenRefineWnd(CGameMode&, CPacketReader&, int) { g_windowMgr.MakeWindow(WID_REFININGWND); }
