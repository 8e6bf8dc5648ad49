/*
 * Gives the item packet handlers their shared steps: chat lines, the end of an open trade, and the
 * sorting of one decoded equipment entry into the inventory, the costume slots or the equipment
 * slots. AddMessageLine formats its text and passes it on to AddLine. Results land in the global
 * game state and window manager, so callers get nothing back, apart from Player, whose result may
 * be null and has to be checked.
 */
#include "packets/items/item_packet_support.h"

#include "actors/player.h"
#include "gamedata/pet_evolution_mgr.h"
#include "modes/game/game_mode.h"
#include "packets/dispatch/server_message.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace itempackets {

void AddLine(const std::string& text, DWORD colour, int kind, bool show) {
    if (show) {
        g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    }
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text.c_str()), colour, kind, 0);
}

void AddMessageLine(int messageId, std::initializer_list<MsgArg> args, DWORD colour, int kind, bool show) {
    const std::string text = FormatServerMessage(static_cast<std::uint32_t>(messageId), args, kLineBytes);
    if (!text.empty()) {
        AddLine(text, colour, kind, show);
    }
}

CPlayer* Player(CGameMode& mode) {
    CWorld* world = mode.GetWorld();
    return world != nullptr ? world->player : nullptr;
}

void EndTrade(CGameMode& mode) {
    if (mode.m_isTrading != 0) {
        mode.m_isTrading = 0;
        g_gameState.CancelTradeItems();
    }
}

void TakeInventoryEquipEntry(const SItemRecord& item, bool costumes, bool autoFeed) {
    const bool outPetEgg = CGameState::IsPetEggItem(item.GetItemId()) && item.damaged != 0;
    if (outPetEgg) {
        // Set before the auto-feed check below, which finds the egg again through this index.
        g_gameState.m_petEggIndex = item.index;
    }
    if (item.wearLocation == 0) {
        // Added, then updated: an index already listed takes the entry's record.
        g_gameState.AddInventoryItem(item, true);
        g_gameState.UpdateInventoryItem(item, 1);
    } else if (costumes && CGameState::IsCostumeOrShadowLocation(item.wearLocation)) {
        g_gameState.SetCostumeEquipSlots(item);
    } else {
        g_gameState.SetEquipSlots(item);
        // The ammunition slot stands for the inventory index of the worn ammunition.
        if (item.wearLocation == CGameState::kAmmoLocation) {
            g_gameState.SetAmmoIndex(item.index);
        }
    }
    if (autoFeed && outPetEgg) {
        // Read after the entry has been stored above, so the lookup sees the new record. A missing
        // manager counts as no auto-feeding pet, and an option still at 1 then leads to a 0 being
        // sent.
        const SItemRecord egg = g_gameState.GetInventoryItem(g_gameState.m_petEggIndex);
        const CPetEvolutionMgr* pets = CPetEvolutionMgr::GetInstance();
        const bool autoFeeding = pets != nullptr && pets->IsAutoFeedingPet(egg.GetItemId());
        if (!autoFeeding && g_gameState.m_petAutoFeeding == 1) {
            CGameState::SendOptionFlagKind2(0);
        }
    }
}

} // namespace itempackets
