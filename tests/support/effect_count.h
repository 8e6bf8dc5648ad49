// The particle effects in the effect manager's owner lists.
#pragma once

#include <cstddef>

#include "effects/particles/effect_mgr.h"

namespace testsupport {

inline std::size_t LaunchedEffectCount(const CEffectMgr& mgr) {
    std::size_t count = 0;
    for (const auto& [ownerKey, effects] : mgr.GetOwnerEffects()) {
        count += effects.size();
    }
    return count;
}

} // namespace testsupport
