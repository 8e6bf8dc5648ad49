// A fireworks display: 640 rockets rise one after another beside the effect position,
// burst into drifting, shrinking, fading sparks that blink near the end, and start again;
// each is drawn with a short trail. No effect type creates it.
#pragma once

#include <vector>

#include "effects/particles/effect.h"
#include "foundation/3d_vector.h"

class CPokJukEffect : public CEffect {
public:
    static constexpr int kGroups = 4;
    static constexpr int kPerGroup = 160;
    static constexpr int kRockets = kGroups * kPerGroup;
    static constexpr int kTrail = 4;
    // Rocket phases.
    static constexpr int kRising = 0;
    static constexpr int kBurst = 1;

    CPokJukEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    void StepRocket(CParticle* p);
    void DrawRocket(CParticle* p);

    // The rocket's slot: 160 x group + index.
    static int Slot(const CParticle* p);

    C3dVector m_trail[kRockets][kTrail] = {};
    int m_phase[kRockets] = {};
    int m_blink[kRockets] = {};
    int m_blinkDelay[kRockets] = {};
    std::vector<CParticle*> m_rockets;
    // By slot: the helper particle that draws the rocket's second trail square.
    std::vector<CParticle*> m_trailQuads;
};
