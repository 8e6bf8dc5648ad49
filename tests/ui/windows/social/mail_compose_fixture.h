// The two items the compose-window tests carry and attach, and the clean-up after them.
#pragma once

#include <string>

#include "gamedata/item_text_tables.h"
#include "state/game_state.h"
#include "ui/windows/social/tsdex_system_mgr.h"

namespace mailtest {

constexpr int kMossTonic = 601;
constexpr int kCopperBlade = 1301;

inline void DescribeMailItems() {
    ITEM_DESC tonic;
    tonic.identifiedDisplayName = std::string("Moss Tonic");
    tonic.identifiedResourceName = std::string("moss_tonic");
    g_itemDescTable[kMossTonic] = tonic;
    ITEM_DESC blade;
    blade.identifiedDisplayName = std::string("Copper Blade");
    blade.identifiedResourceName = std::string("copper_blade");
    g_itemDescTable[kCopperBlade] = blade;
}

inline void ClearMailState() {
    g_gameState.ClearPendingItems();
    ResetItemTextTables();
    CTsdexSystemMgr::DestroyInstance();
}

} // namespace mailtest
