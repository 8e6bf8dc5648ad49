// A magic circle on the ground: two turning circle quads, two pulsing sparkle quads and
// three blue rings that spin at their own pace. The shape stays fixed in the world.
#pragma once

#include <vector>

#include "effects/particles/effect.h"
#include "effects/particles/ribbon_segment.h"

class CMapMagicZoneEffect : public CEffect {
public:
    static constexpr int kRings = 3;
    static constexpr int kSegments = 22;

    CMapMagicZoneEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    SRibbonEdge m_edge;
    std::vector<CParticle*> m_circles;
    std::vector<CParticle*> m_sparkles;
    std::vector<CParticle*> m_rings;

private:
    CParticle* NewQuad(const char* texture, int index, float size, int phase, float turn, int alpha, float lift);
    void StepCircle(CParticle* p, const C3dMatrix& worldTurn);
    void StepSparkle(CParticle* p, const C3dMatrix& worldTurn);
    void StepRing(CParticle* p, const C3dMatrix& worldTurn);
    void BuildSegment(CParticle* p);
};
