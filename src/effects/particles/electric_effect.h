// Lightning bolts that spread around the effect position: on ticks 20 to 23 two sets of
// four bolt groups (20 bolts of four particles each) grow out, brighten and fade. No
// effect type creates it.
#pragma once

#include <vector>

#include "effects/particles/effect.h"
#include "effects/particles/ribbon_segment.h"

class CElectricEffect : public CEffect {
public:
    static constexpr int kGroups = 4;
    static constexpr int kBoltsPerGroup = 20;
    static constexpr int kParticlesPerBolt = 4;
    static constexpr int kLadderFirst = 3; // m_work[3..23]
    static constexpr int kLadderLast = 23;

    CElectricEffect();

    void Init() override;
    bool IsAlive() override { return !IsTimeUp(); }
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;

    void BuildBolts(int angle);
    void StepBolt(CParticle* p);
    // The head of a bolt (particle 0) turns the effect's direction; the others extend the
    // bolt by one segment along it.
    void ShapeBolt(CParticle* p);
    // The whole-degree angle of the direction (x, y); false for the zero vector.
    static bool DirectionAngle(float x, float y, int* angle);

    SRibbonEdge m_edge; // the running bolt's last bottom and top point
    int m_direction = 0; // degrees
    std::vector<CParticle*> m_bolts;
    int m_tick = 0;
};
