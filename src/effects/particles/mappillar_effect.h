// Four ribbon pillars around the effect position that wait, rise, turn a degree per tick
// and from age 800 sink away. It lasts as long as its owner. No effect type creates it.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CMappillarEffect : public CEffect {
public:
    static constexpr int kColumns = 4;
    static constexpr int kSegments = 22;

    CMappillarEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    // Sets segment n's corners from its pillar edge and stores the edge.
    void BuildPillarSegment(CParticle* p, int n);
    void StepSegment(CParticle* p);

    C3dVector m_prevBase{0.0f, 0.0f, 0.0f};
    C3dVector m_prevTop{0.0f, 0.0f, 0.0f};
    std::vector<CParticle*> m_particles; // column by column, 22 segments each
};
