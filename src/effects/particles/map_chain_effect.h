// A map decoration: five upright rings around one point like the links of a chain, each
// made of twelve turning ribbon arcs; the second six arcs of a ring pulse. The script
// parameter calls do not reach it (its type is not indexed), so it keeps its Init look.
#pragma once

#include <vector>

#include "effects/particles/effect.h"
#include "effects/particles/ribbon_segment.h"

class CMapChainEffect : public CEffect {
public:
    static constexpr int kArcsPerRing = 12;
    static constexpr int kSegmentsPerArc = 21;

    CMapChainEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return IsOwnerAlive(); }
    void UpdateEmitters() override;

    // One ring standing at the heading given (degrees).
    void InitChainRing(int heading);
    // The turn that cancels the billboard's, shared by all segments of a tick.
    void UpdateFacing();
    void StepSegment(CParticle* p);

    SRibbonEdge m_edge;
    C3dMatrix m_facing = g_identityMatrix;
    std::vector<CParticle*> m_particles;
};
