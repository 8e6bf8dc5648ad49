// Blue petal arcs that open around the effect position and breathe: two sets of four
// ribbon arcs, each of 21 segments. No effect type creates it.
#pragma once

#include <vector>

#include "effects/particles/effect.h"
#include "effects/particles/ribbon_segment.h"

class CFlowerCastingEffect : public CEffect {
public:
    static constexpr int kArcs = 4;
    static constexpr int kSegments = 21;

    CFlowerCastingEffect();

    void Init() override;
    bool IsAlive() override { return !IsTimeUp(); }
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;

    // The four arcs of set 0 or 1.
    void BuildPetals(int set);
    void StepPetal(CParticle* p);

    SRibbonEdge m_edge; // the running arc's last base and top point
    std::vector<CParticle*> m_petals;
};
