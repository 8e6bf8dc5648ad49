// Collected souls circling their owner: a coloured orb and a white core per soul, the
// five most recent shown, their colour and size rising in tiers of five. The launch
// parameter is the number of souls; Init again matches a changed number.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CSoulCollectEffect : public CEffect {
public:
    // Counts above this (from the server) are cut to it.
    static constexpr int kMaxSoulCount = 1000;

    CSoulCollectEffect();

    // Adds or removes orb-and-core pairs until there is one per soul of m_param.
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;

    void AddPair();
    void RemovePair();
    void StepSoul(CParticle* soul);

    std::vector<CParticle*> m_souls; // orb, core, orb, core, ...
};
