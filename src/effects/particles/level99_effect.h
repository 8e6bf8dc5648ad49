// The ring half of a character's level-99 aura: three tilted ribbons of light that turn
// about the character and two flat sparkle squares that pulse at its feet. The colour
// variants draw with ordinary alpha blending.
#pragma once

#include <string>
#include <vector>

#include "effects/particles/effect.h"
#include "effects/particles/ribbon_segment.h"

class CLevel99Effect : public CEffect {
public:
    CLevel99Effect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    void InitSparkles();
    void InitRings();
    void BuildRibbonSegment(CParticle* p);
    void StepRibbon(CParticle* p);
    void StepSparkle(CParticle* p);

    SRibbonEdge m_edge;
    // The turn of the ring stepped last: the segments of a ring share it.
    float m_lastTurn = -1.0f;
    C3dMatrix m_lastTurnMatrix;
    std::vector<CParticle*> m_sparkles;
    std::vector<CParticle*> m_ribbons;
};
