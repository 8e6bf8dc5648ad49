// Two large ice shards that appear beside the owner, shoot a short way outward and stay.
// On maps with reduced effects it shows nothing. No effect type creates it.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CFrostGaleEffect : public CEffect {
public:
    CFrostGaleEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    static void SetUpShard(CParticle* p);
    static void StepShard(CParticle* p);

    std::vector<CParticle*> m_particles;
};
