// Whole-life checks for effects run with RunDirect: every tick no particle position or
// corner is NaN and every particle the effect draws has an alpha within 0..255; at the end
// every particle is back in its pool.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "effects/direct_effect_runner.h"
#include "effects/particles/effect_memory_mgr.h"
#include "graphics/renderer.h"

namespace fxtest {

inline bool FiniteVector(const C3dVector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The particle's position and corners are all numbers.
inline bool FiniteParticle(const CParticle& p) {
    return FiniteVector(p.m_pos) && std::all_of(std::begin(p.m_corners), std::end(p.m_corners), [](const CScreenVertex& c) {
               return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z);
           });
}

inline bool AlphaInRange(const CParticle& p) { return p.m_alpha >= 0 && p.m_alpha <= 255; }

// Particles are taken from the free list first, new ones only once it was empty.
inline void ExpectPoolRefilled(std::size_t freeBefore, std::size_t held) {
    EXPECT_EQ(CEffectMemoryMgr::GetInstance()->GetPools()[PARTICLE_QUAD]->GetFreeCount(), std::max(freeBefore, held))
        << "every particle back in its pool";
}

struct SDirectLife {
    int ticks = 0;
    int drawnPrims = 0; // primitives queued over the whole life
};

// Runs a launched effect. `particles` are its particles after Init; `drawn` says which of them
// it draws this tick; `each` runs after every tick (the owner may be taken away there).
inline SDirectLife RunDirectLife(CEffect& effect, int ownerKey, int maxTicks, std::vector<CParticle*> particles,
                                 const std::function<bool(const CParticle&)>& drawn,
                                 const std::function<void(int)>& each = {}) {
    const std::size_t freeBefore = CEffectMemoryMgr::GetInstance()->GetPools()[PARTICLE_QUAD]->GetFreeCount();
    SDirectLife life;
    g_renderer->ClearLists();
    life.ticks = RunDirect(effect, ownerKey, maxTicks, [&](int tick) {
        for (const CParticle* p : particles) {
            EXPECT_TRUE(FiniteParticle(*p)) << "tick " << tick;
            if (drawn(*p)) {
                EXPECT_TRUE(AlphaInRange(*p)) << "tick " << tick << ": alpha " << p->m_alpha;
            }
        }
        for (int list = 0; list < CRenderer::kListCount; ++list) {
            life.drawnPrims += static_cast<int>(g_renderer->GetLists()[static_cast<CRenderer::List>(list)].size());
        }
        g_renderer->ClearLists();
        if (each) {
            each(tick);
        }
    });
    ExpectPoolRefilled(freeBefore, particles.size());
    return life;
}

// Launches the effect at `at` as `type` and runs it to its end; `particles` lists the effect's
// particles as they are now (read after each tick), every one checked. Returns the ticks run.
template <class Particles>
int RunWholeLife(CEffect& effect, const C3dVector& at, int type, int maxTicks, Particles particles) {
    const std::size_t freeBefore = CEffectMemoryMgr::GetInstance()->GetPools()[PARTICLE_QUAD]->GetFreeCount();
    LaunchDirect(effect, 0, 0, at, type);
    const std::size_t held = particles().size();
    int unsound = 0;
    const int ticks = RunDirect(effect, 0, maxTicks, [&](int) {
        for (const CParticle* p : particles()) {
            unsound += FiniteParticle(*p) && AlphaInRange(*p) ? 0 : 1;
        }
    });
    EXPECT_EQ(unsound, 0);
    ExpectPoolRefilled(freeBefore, held);
    return ticks;
}

// Launches the effect where and as what it already is, then runs it for up to `maxTicks`;
// `particles` lists the particles it holds now (from pool `kind`), every one checked each tick,
// none left at the end, and no free refused. Returns the ticks run.
inline int RunWholeLife(CEffect& effect, int maxTicks, const std::function<std::vector<CParticle*>()>& particles,
                        int kind = PARTICLE_QUAD) {
    CEffectMemoryMgr* pools = CEffectMemoryMgr::GetInstance();
    const std::size_t freeBefore = pools->GetPools()[kind]->GetFreeCount();
    const int refusedBefore = pools->GetRefusedFrees();
    LaunchDirect(effect, 0, 0, effect.m_pos, effect.m_type);
    std::size_t most = particles().size();
    EXPECT_GT(most, 0u);
    const int ticks = RunDirect(effect, 0, maxTicks, [&](int tick) {
        const std::vector<CParticle*> now = particles();
        most = std::max(most, now.size());
        for (const CParticle* p : now) {
            EXPECT_TRUE(FiniteParticle(*p) && AlphaInRange(*p)) << "tick " << tick << ": alpha " << p->m_alpha;
            for (const CScreenVertex& v : p->m_prim.quad) {
                EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << "tick " << tick;
            }
        }
    });
    EXPECT_TRUE(particles().empty());
    EXPECT_EQ(pools->GetPools()[kind]->GetFreeCount(), std::max(freeBefore, most)) << "every particle back in its pool";
    EXPECT_EQ(pools->GetRefusedFrees(), refusedBefore);
    return ticks;
}

} // namespace fxtest
