// A flat ring that widens and a sphere of fifty burst patches that grows and spins, both
// fading with the effect's own alpha. No effect type creates it.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CMagnumBreak : public CEffect {
public:
    CMagnumBreak();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return !IsTimeUp(); }

    void InitRing();
    void InitBursts();
    // The four corners of a burst patch on the sphere.
    static void BuildPatch(CParticle* p);

    std::vector<CParticle*> m_rings;
    std::vector<CParticle*> m_bursts;
    float m_alphaStep = 16.933332f;
    int m_fadeStart = 15;
    int m_effectAlpha = 0;
};
