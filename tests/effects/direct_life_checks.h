// Checks for a directly run effect over its whole life: every particle's position and
// corners are numbers, every particle's alpha is within 0..255 after each tick, and the
// pool of kind 0 holds every particle again once the run ends.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/direct_effect_runner.h"
#include "effects/particles/effect_memory_mgr.h"

namespace fxtest {

inline bool ParticleIsSound(const CParticle* p) {
    if (!std::isfinite(p->m_pos.x) || !std::isfinite(p->m_pos.y) || !std::isfinite(p->m_pos.z)) {
        return false;
    }
    for (const CScreenVertex& corner : p->m_corners) {
        if (!std::isfinite(corner.x) || !std::isfinite(corner.y) || !std::isfinite(corner.z)) {
            return false;
        }
    }
    return p->m_alpha >= 0 && p->m_alpha <= 255;
}

// Launches and runs the effect to its end; `particles` lists the effect's particles as they
// are now (read after each tick). Returns the ticks run.
template <class Particles>
int RunWholeLife(CEffect& effect, const C3dVector& at, int type, int maxTicks, Particles particles) {
    const std::size_t freeBefore = CEffectMemoryMgr::GetInstance()->GetFreeCount(PARTICLE_QUAD);
    LaunchDirect(effect, 0, 0, at, type);
    const std::size_t held = particles().size();
    int unsound = 0;
    const int ticks = RunDirect(effect, 0, maxTicks, [&](int) {
        for (const CParticle* p : particles()) {
            unsound += ParticleIsSound(p) ? 0 : 1;
        }
    });
    EXPECT_EQ(unsound, 0);
    // Taken from the free list first, new ones only once it was empty.
    EXPECT_EQ(CEffectMemoryMgr::GetInstance()->GetFreeCount(PARTICLE_QUAD), std::max(freeBefore, held));
    return ticks;
}

} // namespace fxtest
