// One kiss image hanging above the effect position that bobs and sways with a slow
// swing. No effect type creates it.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/particles/effect.h"

class CFortuneKiss : public CEffect {
public:
    CFortuneKiss();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    // One swing step of the quad.
    void StepKiss(CParticle* p);

    std::int32_t m_unused[12] = {};
    int m_phase = 0; // degrees, 0..360
    std::vector<CParticle*> m_quads;
};
