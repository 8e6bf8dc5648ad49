// Green smoke puffs and falling powder sprites over a 3 x 3, 5 x 5 or 7 x 7 area (the
// launch parameter picks it), fading in and out for as long as the owner exists; then
// each lets its fade-out finish and the effect ends when all have.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CSpriteParticle;

class CPowderingEffect : public CEffect {
public:
    // Particle states.
    static constexpr int kFadingIn = 0;
    static constexpr int kFadingOut = 1;
    static constexpr int kFinished = 2;

    CPowderingEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    // While any particle has not finished.
    bool IsAlive() override;
    void ScheduleSounds() override;

    void ResetSmoke(CParticle* puff);
    void ResetPowder(CSpriteParticle* powder);
    void StepSmoke(CParticle* puff);
    void StepPowder(CSpriteParticle* powder);

    static int StateOf(const CParticle* p);

    std::vector<CParticle*> m_smokeParticles;
    std::vector<CSpriteParticle*> m_powderParticles;
    int m_gridSize = 0; // cells per side: 0, 3, 5 or 7

private:
    // A random offset across the area, on one axis.
    int GridOffset() const;
};
