// A grid of looping grass animations planted around the launch point; the launch
// parameter picks the grid (5 x 5, 7 x 7 or 9 x 9). The grass stays where it was planted.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CEZ2STRParticle;

class CCatgrassEffect : public CEffect {
public:
    CCatgrassEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;

    std::vector<CEZ2STRParticle*> m_players;
    int m_gridSize = 0;
};
