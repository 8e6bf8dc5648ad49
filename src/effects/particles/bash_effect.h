// A ring of ten wedges and a spray of sparks drawn in screen space 40 pixels above the
// point the effect was launched at. No effect type creates it.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CBash : public CEffect {
public:
    CBash();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return !IsTimeUp(); }

    void InitRing();
    void InitSparks();
    void DrawRingWedge(CParticle* p, int index);
    void DrawSpark(CParticle* p, int index);

    std::vector<CParticle*> m_ring;
    std::vector<CParticle*> m_sparks;
    float m_screenX = 0.0f;
    float m_screenY = 0.0f;
};
