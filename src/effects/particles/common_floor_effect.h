// Two overlaid copies of one texture lying flat on the ground under the effect, spinning
// together half a turn apart; size, angle, alpha, colour and texture can be changed while
// it runs.
#pragma once

#include <string>
#include <vector>

#include "effects/particles/effect.h"

class CCommonFloorEffect : public CEffect {
public:
    CCommonFloorEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    // Re-applies the script parameters (size 42, angle 17, alpha 19) to both decals.
    void UpdateEmitters() override;

    std::vector<CParticle*> m_decals;
};
