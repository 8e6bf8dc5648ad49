// Three light-blue cylinders spinning around the effect position, with sprite sparkles
// rising around them. No effect type creates it.
#pragma once

#include <list>
#include <vector>

#include "effects/particles/effect.h"

class CSpriteParticle;

class CHealSp : public CEffect {
public:
    CHealSp();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return !IsTimeUp(); }

    // Ten quads of a cylinder from radius r0 (top) to r1 (bottom), h high, fading in to M.
    void AddRing(float r1, float r0, float h, float maximum);
    void SpawnSparkle();

    std::vector<CParticle*> m_rings;
    std::list<CSpriteParticle*> m_sparkles;
    int m_fadeStart = 80;
    int m_ringAlpha = 0;
};
