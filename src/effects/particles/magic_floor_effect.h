// A map decoration: six quads spinning flat on the floor, circled by eight reddish cloud
// arcs that open up and turn. The map's definitions retune the floor quads through the
// parameter words and UpdateEmitters.
#pragma once

#include <vector>

#include "effects/particles/effect.h"
#include "effects/particles/ribbon_segment.h"

class CMagicFloorEffect : public CEffect {
public:
    static constexpr int kSegmentsPerArc = 21;

    CMagicFloorEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return IsOwnerAlive(); }
    // Copies the parameter words into the floor quads and restarts them.
    void UpdateEmitters() override;

    void InitFloorQuads();
    // Set 0 is the inner, higher ring of arcs, set 1 the outer one.
    void InitCloudArcs(int set);
    void StepFloorQuad(CParticle* p);
    void StepCloud(CParticle* p);

    SRibbonEdge m_edge;
    std::vector<CParticle*> m_floorQuads;
    std::vector<CParticle*> m_clouds;
};
