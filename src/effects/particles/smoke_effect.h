// Chimney smoke: four sprite puffs that rise from a fixed point of the map, fade and
// start again together every 50 ticks; a random number of them shows.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CSpriteParticle;

class CSmokeEffect : public CEffect {
public:
    static constexpr int kPuffCount = 4;
    // A puff of this age starts again.
    static constexpr int kRespawnAge = 50;

    CSmokeEffect();

    // The puffs, without a sprite until their first respawn.
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;

    void RespawnPuff(CSpriteParticle* puff);
    void StepPuff(CSpriteParticle* puff);

    int m_visibleCount = 1;
    std::vector<CSpriteParticle*> m_puffs;
};
