// A whole-life check for effects no type creates: run through the direct runner, every
// tick the particles the effect lists have finite positions and alphas within 0..255,
// and at the end every particle it took is back in its pool.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "effects/direct_effect_runner.h"
#include "effects/particles/effect_memory_mgr.h"

namespace fxtest {

inline void ExpectSaneParticle(const CParticle& p, int tick) {
    EXPECT_TRUE(std::isfinite(p.m_pos.x) && std::isfinite(p.m_pos.y) && std::isfinite(p.m_pos.z)) << "tick " << tick;
    EXPECT_GE(p.m_alpha, 0) << "tick " << tick;
    EXPECT_LE(p.m_alpha, 255) << "tick " << tick;
    for (const CScreenVertex& v : p.m_prim.quad) {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << "tick " << tick;
    }
}

// Runs `effect` for up to `maxTicks`; `particles` lists the particles it holds now.
// Returns the ticks run.
inline int RunWholeLife(CEffect& effect, int maxTicks, const std::function<std::vector<CParticle*>()>& particles,
                        int kind = PARTICLE_QUAD) {
    CEffectMemoryMgr* pools = CEffectMemoryMgr::GetInstance();
    const std::size_t freeBefore = pools->GetFreeCount(kind);
    const int refusedBefore = pools->GetRefusedFrees();
    LaunchDirect(effect, 0, 0, effect.m_pos, effect.m_type);
    std::size_t most = particles().size();
    EXPECT_GT(most, 0u);
    const int ticks = RunDirect(effect, 0, maxTicks, [&](int tick) {
        const std::vector<CParticle*> now = particles();
        most = std::max(most, now.size());
        for (const CParticle* p : now) {
            ExpectSaneParticle(*p, tick);
        }
    });
    EXPECT_TRUE(particles().empty());
    EXPECT_EQ(pools->GetFreeCount(kind), std::max(freeBefore, most)) << "every particle back in its pool";
    EXPECT_EQ(pools->GetRefusedFrees(), refusedBefore);
    return ticks;
}

} // namespace fxtest
