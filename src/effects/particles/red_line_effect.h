// Curtains of red light: two passes of four small circles, each a ring of 22 segments
// whose band rises once the circle's age passes 100 and sinks back after 124.
#pragma once

#include <vector>

#include "effects/particles/effect.h"
#include "effects/particles/ribbon_segment.h"

class CRedLineEffect : public CEffect {
public:
    static constexpr int kSegments = 22;
    static constexpr int kLifetime = 999;

    CRedLineEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return !IsTimeUp(); }

    // The height the segment's band stands at its age.
    static float Rise(const CParticle* p);

    SRibbonEdge m_edge;
    std::vector<CParticle*> m_lines;

private:
    void InitCircle(int pass, int circle);
    void StepSegment(CParticle* p);
    void BuildSegment(CParticle* p);
};
