// One large flat grey square under the effect position, shown for five seconds.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CSquareRangeEffect : public CEffect {
public:
    // Ticks the square is shown.
    static constexpr int kShownTicks = 300;

    CSquareRangeEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return !IsTimeUp(); }

    float m_scale = 1.0f; // the quad's size is m_scale x 2.5
    std::vector<CParticle*> m_particles;
};
