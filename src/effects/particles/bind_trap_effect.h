// One fixed trap image lying on the ground under the effect; its size depends on the type
// (1069, 1070, 1071). The image keeps its orientation in the world whatever the camera's
// heading.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CBindTrapEffect : public CEffect {
public:
    CBindTrapEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;

    std::vector<CParticle*> m_decals;
};
