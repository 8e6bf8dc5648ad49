// Orbs circling their owner at a fixed height, each two stacked quads that bob up and
// down and fade in; the owner's code gives the number of orbs after the launch.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CEnergyOrbEffect : public CEffect {
public:
    // Counts above this (from the server) are cut to it.
    static constexpr int kMaxOrbCount = 1000;

    CEnergyOrbEffect();

    // A changed count replaces the orbs by that many new ones.
    void SetOrbCount(int count);
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    void StyleOrb(CParticle* quad);
    void StepOrb(CParticle* quad);

    int m_orbCount = 0;
    int m_orbLayers = 2;
    std::vector<CParticle*> m_particles;
};
