// An item picture whirling about its owner, 8 units up, with three fading copies
// trailing it; the owner turns with the item. Lasts the default lifetime.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CRotateItemEffect : public CEffect {
public:
    static constexpr int kQuadCount = 4;
    // Ticks before the item starts to whirl.
    static constexpr int kStartFrame = 5;

    CRotateItemEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return !IsTimeUp(); }

    void StepQuad(CParticle* quad);

    int m_runAlpha = 0;
    float m_runTurn = 0.0f;
    std::vector<CParticle*> m_items;
};
