// The square of map cells around a ground skill object, one camera-facing quad per cell
// standing on that cell's ground height. The square's radius is the owner's range in
// cells, read once at Init.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CCellRangeEffect : public CEffect {
public:
    CCellRangeEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;

    void PlaceCellQuad(CParticle* quad);

    float m_cellSize = 5.0f; // world units between neighbouring cell centres
    std::vector<CParticle*> m_particles;
};
