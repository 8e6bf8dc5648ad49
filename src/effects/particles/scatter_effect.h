// Fifty cherry-blossom petals falling from above the effect's position, each drifting
// its own way and fading out within about a second and a half.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CSpriteParticle;

class CScatterEffect : public CEffect {
public:
    static constexpr int kPetalCount = 50;

    CScatterEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return !IsTimeUp(); }

    void SetUpPetal(CSpriteParticle* petal);
    static void StepPetal(CSpriteParticle* petal);

    std::vector<CSpriteParticle*> m_petals;
};
