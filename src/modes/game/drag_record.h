// The held item or skill: the one record of a drag, kept by the game mode and handed to
// the window it is dropped on.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/win_types.h"

class UIWindow;

// 0 in `source`: nothing held.
struct SDragInfo {
    enum Kind : BYTE { kItem = 0, kSkill = 1 };

    struct SOption {
        std::int32_t value = 0;
        BYTE param = 0;
    };
    // The source kind (1 inventory, 2 equipment, 6 storage, 9 cart, ...).
    std::int32_t source = 0;
    // The dragged item's inventory, storage or cart index, or the dragged skill's id.
    std::int32_t id = 0;
    std::int32_t itemA = 0;
    std::int32_t itemB = 0;
    std::int32_t count = 0;
    // The value the source passed (the equipment slot for a drag out of the equipment).
    std::int32_t slot = -1;
    // The item type.
    std::int32_t index = 0;
    std::int32_t itemC = 0;
    std::int32_t identified = 0;
    std::string resourceName;
    // The item-id text.
    std::string name;
    std::string skillName;
    // The dragged skill's level.
    std::int32_t level = 0;
    std::int32_t cards[4] = {};
    BYTE kind = kItem;
    std::int32_t reserved = 0;
    std::int32_t optionCount = 0;
    SOption options[5];
    // The window the drag was released over (set by the window manager's drop).
    UIWindow* target = nullptr;
};
