// A whirlwind about its owner: a funnel of ten turning squares stacked above it (type
// 435 only) and two layers of four spiral ribbons that unwind around it, while the owner
// spins for the first 48 ticks. Type 435 also plays the kick sound. Ends at its lifetime.
#pragma once

#include <vector>

#include "effects/particles/effect.h"
#include "effects/particles/ribbon_segment.h"

class CWhirlKickEffect : public CEffect {
public:
    static constexpr int kKickType = 435;
    static constexpr int kSquareCount = 10;
    static constexpr int kStrandCount = 4;
    static constexpr int kQuadsPerStrand = 21;
    // Ticks the owner spins.
    static constexpr int kSpinTicks = 48;

    CWhirlKickEffect();

    void Init() override;
    void ScheduleSounds() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return !IsTimeUp(); }

    void StepSquare(CParticle* square);
    void StepRibbon(CParticle* quad);
    // The owner's facing turns 30 degrees a tick while it spins.
    void SpinOwner();

    // The edge the last ribbon quad ended on (base: inner, top: outer).
    SRibbonEdge m_edge;
    std::vector<CParticle*> m_funnel;
    std::vector<CParticle*> m_ribbons;

private:
    void AddFunnel();
    void AddRibbonLayer(int layer);
};
