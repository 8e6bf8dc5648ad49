// A short whirlwind: four bands of cloud texture stacked above the position, the higher
// ones wider, that spin, open from a short arc to a half circle, widen and fade within
// one second. The segments of a band are stepped in order and carry a running state.
#pragma once

#include <vector>

#include "effects/particles/effect.h"
#include "effects/particles/ribbon_segment.h"

class CRotateLineEffect : public CEffect {
public:
    static constexpr int kBands = 4;
    static constexpr int kSegmentsPerBand = 21;

    CRotateLineEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return !IsTimeUp(); }

    // The bands with their start values; `plain` leaves them white, unlit and flat.
    void InitBands(bool plain);
    void StepSegment(CParticle* p);
    void ShapeSegment(CParticle* p);

    // The running band state, handed from segment to segment.
    float m_runRadius = 0.0f;
    int m_runAngle = 0;
    int m_runArc = 0;
    int m_runAlpha = 0;
    bool m_started = false;
    SRibbonEdge m_edge;
    std::vector<CParticle*> m_bands;
};
