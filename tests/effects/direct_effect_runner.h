// Runs a particle effect that no effect type creates the way the effect manager runs a
// registered one: launched with its owner, target, position and type, then Init and
// ScheduleSounds; each tick the manager's sweep test, Update and RenderIfVisible; at the end
// ReleaseParticles.
#pragma once

#include "effects/particles/effect.h"

namespace fxtest {

inline void LaunchDirect(CEffect& effect, int ownerKey, int targetKey, const C3dVector& pos, int type) {
    effect.SetOwner(ownerKey);
    effect.SetTarget(targetKey);
    effect.m_pos = pos;
    effect.m_type = type;
    effect.Init();
    effect.ScheduleSounds();
}

// One tick and one drawn frame; false (nothing run) once the effect is no longer alive.
inline bool TickDirect(CEffect& effect, int ownerKey) {
    if (!effect.IsAlive()) {
        return false;
    }
    effect.Update(ownerKey);
    effect.RenderIfVisible();
    return true;
}

// Runs the effect until it dies or `maxTicks` pass, calling `each` after every tick; returns the
// ticks run. The particles go back to their pool at the end.
template <class Each>
int RunDirect(CEffect& effect, int ownerKey, int maxTicks, Each each) {
    int ticks = 0;
    while (ticks < maxTicks && TickDirect(effect, ownerKey)) {
        ++ticks;
        each(ticks);
    }
    effect.ReleaseParticles();
    return ticks;
}

} // namespace fxtest
