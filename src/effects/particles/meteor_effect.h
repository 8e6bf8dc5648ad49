// Falling objects that land around a point and shake the view as each lands: one meteor,
// or a shower of several released one after another over a square.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CSpriteParticle;

class CMeteorEffect : public CEffect {
public:
    CMeteorEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    // While some object still plays.
    bool IsAlive() override;

    void LaunchMeteor();
    void LaunchShower();

    std::vector<CSpriteParticle*> m_drops;
    int m_dropCount = 1;
    int m_impactFrame = 0;

private:
    void SetUpDrop(CSpriteParticle* drop);
};
