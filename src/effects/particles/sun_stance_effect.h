// Three stance orbs (sun, moon or star, or one of each) circling their owner at chest
// height.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CSunStanceEffect : public CEffect {
public:
    CSunStanceEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;

    std::vector<CParticle*> m_orbs;
};
