// Sixteen blossom petals drifting through a band beside the effect position: each waits
// unseen, sinks steadily, shows while it sways sideways, fades and starts again from a
// random distance. Lives while its owner does; never ends by time.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CCherryBlossomEffect : public CEffect {
public:
    static constexpr int kPetalCount = 16;
    static constexpr float kDriftSpeed = 0.15f;

    CCherryBlossomEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    void StepPetal(CParticle* petal);

    C3dVector m_petalOffsets[kPetalCount] = {};
    std::vector<CParticle*> m_particles;
};
