// A seven-band rainbow arc that faces the way the camera looked at launch, fades in over
// 180 ticks and out over the next 180, and ends after 300.
#pragma once

#include <vector>

#include "effects/particles/effect.h"
#include "foundation/3d_vector.h"

class CRainbowEffect : public CEffect {
public:
    static constexpr int kBands = 7;
    static constexpr int kSegments = 21;
    static constexpr int kLifetime = 300;

    CRainbowEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return !IsTimeUp(); }

    // The inner and outer points the band's last segment ended on.
    C3dVector m_prevInner{0.0f, 0.0f, 0.0f};
    C3dVector m_prevOuter{0.0f, 0.0f, 0.0f};
    std::vector<CParticle*> m_bands;

private:
    void StepSegment(CParticle* p, const C3dMatrix& worldTurn);
    void BuildSegment(CParticle* p);
};
