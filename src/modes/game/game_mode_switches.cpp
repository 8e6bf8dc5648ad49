// The command switches as the interface scripts see them, and small queries of the mode.
#include <algorithm>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "foundation/lua_host.h"
#include "foundation/lua_host_links.h"
#include "gamedata/item_record.h"
#include "gamedata/skill_record.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_ids.h"
#include "world/world.h"

namespace {

// Gives the interface scripts access to the command switches and answers small questions about the
// mode. InstallCmdSwitchLinks hands the script host two functions that look a switch up through
// CGameMode::GetCmdSwitch; setting one writes straight into its storage and queues an entry in
// g_cmdOnOffList. The other methods renew the aura effects or read state: the window value table,
// the inventory, the pending ids, a skill's range and the dragged item's name.
constexpr int kMarkerMessage = 0;

// One window with the two values it accepts; a window with a single value repeats it.
// variantRefuses makes the row match nothing while g_shopWindowVariant is set.
struct SWindowValues {
    int windowId;
    int values[2];
    bool variantRefuses;
};
constexpr SWindowValues kWindowValues[] = {
    {WID_ITEMWND, {6, 9}, false},
    {WID_ITEMSHOPWND, {4, 5}, true},
    {WID_ITEMSHOPWND2, {4, 5}, false},
    {WID_ITEMSELLWND, {3, 3}, true},
    {WID_ITEMPURCHASEWND, {3, 3}, false},
    {WID_ITEMSELLWND2, {3, 3}, false},
    {WID_EXCHANGEWND, {1, 1}, false},
    {WID_ITEMSTOREWND, {9, 1}, false},
    {WID_MERCHANTITEMWND, {1, 6}, false},
    {WID_MERCHANTSHOPMAKEWND, {11, 11}, false},
    {WID_MERCHANTMIRRORITEMWND, {10, 10}, false},
    {WID_MERCHANTITEMSHOPWND, {13, 13}, false},
    {WID_MERCHANTITEMPURCHASEWND, {12, 22}, false},
    {WID_MERCHANTITEMPURCHASEWND2, {12, 22}, false},
    {WID_MERCHANTMIRRORITEMWND2, {21, 21}, false},
    {WID_NCASHWND, {6, 4}, false},
};

// Clears before applying, so a repeated refresh does not pile effects up. The actor must not be
// null.
void RefreshAura(CGameActor* actor) {
    actor->ClearMarkerEffects();
    actor->ApplyMarkerEffect();
}

} // namespace

// Set while the shop windows show their variant (the item windows' owners set it).
BYTE g_shopWindowVariant = 0;

// Starts from the links already installed and replaces only two of them, so the others survive the
// call.
void InstallCmdSwitchLinks() {
    LuaHostLinks links = GetLuaHostLinks();
    links.findCmdOnOff = [](const char* command) -> const unsigned char* {
        const CGameMode::SCmdSwitch found = CGameMode::GetCmdSwitch(command);
        // Code 3 is the answer for a command without a switch, and the script side gets null for
        // it. Otherwise the pointer leads to the switch's own storage, not to a copy.
        return found.code != 3 ? static_cast<const unsigned char*>(found.value) : nullptr;
    };
    links.setCmdOnOff = [](const char* command, int value) {
        if (command == nullptr || command[0] == '\0') {
            return;
        }
        const CGameMode::SCmdSwitch found = CGameMode::GetCmdSwitch(command);
        if (found.code == 3 || found.value == nullptr) {
            return;
        }
        // The write must match the switch's width: four bytes into a one-byte switch would
        // overwrite its neighbours. A one-byte switch keeps only the low byte, so 256 is stored as
        // 0.
        if (found.width == 1) {
            *static_cast<BYTE*>(found.value) = static_cast<BYTE>(value);
        } else {
            *static_cast<std::int32_t*>(found.value) = value;
        }
        g_cmdOnOffList.push_back(SCmdOnOffEntry{command, found.code, found.value});
    };
    SetLuaHostLinks(links);
}

void CGameMode::RefreshAuraEffects(BYTE playerOnly) {
    if (CPlayer* player = GetPlayer()) {
        // The player's aura follows its base level.
        player->m_markerKind = static_cast<SHORT>(g_gameState.m_baseLevel);
        RefreshAura(player);
    }
    if (playerOnly != 0 || m_world == nullptr) {
        return;
    }
    for (CGameActor* actor : m_world->actors) {
        // The player was refreshed above and is skipped here; actors with marker kind 0 are left
        // as they are.
        if (actor != nullptr && actor != GetPlayer() && actor->m_markerKind != 0) {
            RefreshAura(actor);
        }
    }
}

bool CGameMode::IsWindowValueMatch(int windowId, int value) const {
    for (const SWindowValues& row : kWindowValues) {
        if (row.windowId == windowId) {
            // The first row for the window decides. WID_ITEMSHOPWND accepts 4 or 5, but neither
            // while the variant is on; a window without a row matches no value.
            if (row.variantRefuses && g_shopWindowVariant != 0) {
                return false;
            }
            return value == row.values[0] || value == row.values[1];
        }
    }
    return false;
}

bool CGameMode::HasInventoryItem(int itemId) const {
    const SItemRecord item = g_gameState.FindInventoryItemById(itemId, false);
    return item.count > 0;
}

bool CGameMode::CanUseEscapeItems() const {
    // Maps of these kinds forbid escaping; otherwise any one of the escape items will do.
    if (m_world != nullptr &&
        (m_world->mapKindFlag1 != 0 || m_world->mapKindFlag2 != 0 || m_world->mapKindFlag3 != 0)) {
        return false;
    }
    static constexpr int kEscapeItems[] = {7621, 6833, 6316, 6293};
    for (const int itemId : kEscapeItems) {
        if (HasInventoryItem(itemId)) {
            return true;
        }
    }
    return false;
}

bool CGameMode::IsPendingId(std::uint32_t id) const {
    return std::find(m_pendingIds.begin(), m_pendingIds.end(), id) != m_pendingIds.end();
}

// Takes the player's own record of the skill first and the general one otherwise; a skill with
// neither has range 1. The script then supplies an amount to add and one to subtract.
int CGameMode::GetSkillAttackRange(int skillId, int level) const {
    constexpr int kFixedRangeSkill = 10000;
    constexpr int kFixedRange = 5;
    if (skillId == kFixedRangeSkill) {
        return kFixedRange;
    }
    SSkillRecord record = g_gameState.GetPlayerSkillRecord(skillId);
    const bool own = record.valid != 0;
    if (!own) {
        record = g_gameState.GetSkillRecord(skillId);
        if (record.valid == 0) {
            return 1;
        }
    }
    int more = 1;
    int less = 0;
    if (CLuaHost* lua = g_gameState.m_luaState) {
        // The level argument counts only for a skill the player has. For any other skill the
        // general record's level is passed in both places.
        lua->CallFunction("GetSkillAttackRange", "ddd>dd", skillId, own ? level : record.level, record.level, &more,
                          &less);
    }
    // Without a script host the starting values 1 and 0 stand, so a record range of 9 gives 10.
    return record.range + more - less;
}

std::string CGameMode::GetHeldItemName() const {
    constexpr int kFromEquipment = 2;
    // The name is the item's id text, as the drag record keeps it.
    if (m_drag.source == kFromEquipment) {
        const SItemRecord item = g_gameState.GetEquipSlotItem(m_drag.slot);
        // An item dragged from the equipment is looked up again by its slot; a slot with item id 0
        // gives an empty name.
        return item.GetItemId() != 0 ? item.itemIdText : std::string();
    }
    return m_drag.name;
}
