// Item records for the game state's list tests.
#pragma once

#include <cstdint>
#include <string>

#include "gamedata/item_record.h"

namespace statetest {

inline SItemRecord Item(std::int32_t index, std::int32_t itemId, std::int32_t count, std::int32_t type = 0,
                        std::uint32_t wearLocation = 0) {
    SItemRecord record;
    record.index = index;
    record.SetItemId(itemId);
    record.count = count;
    record.type = type;
    record.wearLocation = wearLocation;
    record.identified = 1;
    return record;
}

} // namespace statetest
