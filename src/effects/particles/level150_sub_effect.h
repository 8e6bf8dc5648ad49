// The level-150 shock quads: eight upright quads in four staggered waves that grow, fade
// and start again at a new random facing.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CLevel150SubEffect : public CEffect {
public:
    CLevel150SubEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    void InitQuads();
    // Moves a quad whose wave has started (age above 0).
    void StepQuad(CParticle* p);

    std::vector<CParticle*> m_particles;
};
