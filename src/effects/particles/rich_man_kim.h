// A swaying pocket: one quad hanging above the effect position that drifts up and down
// and stretches sideways with a slow swing. No effect type creates it.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CRichManKim : public CEffect {
public:
    CRichManKim();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    // One swing step of the pocket.
    void StepPocket(CParticle* p);

    int m_swingIndex = 0; // degrees
    std::vector<CParticle*> m_particles;
};
