// The game mode's record of the item or skill being dragged, handed to the window it is
// dropped on.
#pragma once

#include <string>

#include "platform/win32/win_types.h"

struct SDragInfo {
    enum Kind : BYTE { kItem = 0, kSkill = 1 };

    BYTE kind = kItem;
    // The dragged item's inventory index or the dragged skill's id.
    int index = 0;
    // The window the drag started in (a window id's low byte).
    BYTE windowId = 0;
    int skillLevel = 0;
    std::string skillName;
};
