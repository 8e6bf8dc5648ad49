// The whirlwind of CRotateLineEffect with a storm swirl of two stacked quad columns added;
// its bands start invisible and white. No effect type makes it.
#pragma once

#include <vector>

#include "effects/particles/rotate_line_effect.h"

class CRotateBgEffect : public CRotateLineEffect {
public:
    CRotateBgEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;

    void InitSwirls();
    void StepSwirl(CParticle* p);

    // The running swirl state, handed from quad to quad.
    float m_swirlOffset = 0.0f;
    float m_swirlScale = 0.0f;
    int m_swirlAngle = 0;
    std::vector<CParticle*> m_swirls;
};
