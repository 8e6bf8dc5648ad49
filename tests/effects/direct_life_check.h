// Whole-life checks for effects run with RunDirect: every tick no particle position or
// corner is NaN and every particle the effect draws has an alpha within 0..255; at the end
// every particle is back in its pool.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "direct_effect_runner.h"
#include "effects/particles/effect_memory_mgr.h"
#include "graphics/renderer.h"

namespace fxtest {

struct SDirectLife {
    int ticks = 0;
    int drawnPrims = 0; // primitives queued over the whole life
};

inline bool FiniteVector(const C3dVector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// `particles` are the effect's particles after Init; `drawn` says which of them it draws this
// tick; `each` runs after every tick (the owner may be taken away there).
inline SDirectLife RunDirectLife(CEffect& effect, int ownerKey, int maxTicks, std::vector<CParticle*> particles,
                                 const std::function<bool(const CParticle&)>& drawn,
                                 const std::function<void(int)>& each = {}) {
    const std::size_t freeBefore = CEffectMemoryMgr::GetInstance()->GetFreeCount(PARTICLE_QUAD);
    SDirectLife life;
    g_renderer->ClearLists();
    life.ticks = RunDirect(effect, ownerKey, maxTicks, [&](int tick) {
        for (const CParticle* p : particles) {
            EXPECT_TRUE(FiniteVector(p->m_pos)) << "tick " << tick;
            for (const CScreenVertex& corner : p->m_corners) {
                EXPECT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.y) && std::isfinite(corner.z))
                    << "tick " << tick;
            }
            if (drawn(*p)) {
                EXPECT_GE(p->m_alpha, 0) << "tick " << tick;
                EXPECT_LE(p->m_alpha, 255) << "tick " << tick;
            }
        }
        for (int list = 0; list < CRenderer::kListCount; ++list) {
            life.drawnPrims += static_cast<int>(g_renderer->GetList(static_cast<CRenderer::List>(list)).size());
        }
        g_renderer->ClearLists();
        if (each) {
            each(tick);
        }
    });
    EXPECT_EQ(CEffectMemoryMgr::GetInstance()->GetFreeCount(PARTICLE_QUAD), std::max(freeBefore, particles.size()))
        << "every particle back in its pool";
    return life;
}

} // namespace fxtest
