// The level-150 rings around an actor: eight rings of bubble ribbons that rise, widen and
// fade in a loop, and four flat shock rings that pulse on the ground. The types form
// colour families; some families draw with ordinary alpha blending.
#pragma once

#include <vector>

#include "effects/particles/effect.h"
#include "effects/particles/ribbon_segment.h"

class CLevel150Effect : public CEffect {
public:
    CLevel150Effect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    // Four rings of 22 segments starting at alpha + 135, fading 45 per ring.
    void InitBubbleRings(int alpha);
    // Two shock rings; kind 3 draws the wide circle texture.
    void InitShockRings(int kind);
    void BuildRibbonSegment(CParticle* p);
    void StepBubble(CParticle* p);
    void StepShock(CParticle* p);
    // The type's colour (and blending) for a bubble (shockKind -1) or a shock ring.
    void ApplyTypeColor(CParticle* p, int shockKind) const;

    SRibbonEdge m_edge; // m_prevBase and m_prevTop
    std::vector<CParticle*> m_bubbles;
    std::vector<CParticle*> m_shocks;
};
