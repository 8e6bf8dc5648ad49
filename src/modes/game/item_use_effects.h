// What an item shows on the actor that has just used it: up to two effects, a sound and,
// for two items, skill effects launched straight on the actor.
#pragma once

struct SItemUseEffect {
    int mainEffect = 0;   // 0: none
    int secondEffect = 0; // 0: none
    const char* sound = nullptr;
    int skillEffects[2] = {}; // launched on the actor before the others; 0: none
};

// False for an item without a row.
bool FindItemUseEffect(int itemId, SItemUseEffect* out);
