// Coins circling their owner at chest height, up to five spinning coins and one faint
// light for each coin beyond five. The launching code writes the count and runs Init.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CLuckCoinEffect : public CEffect {
public:
    // Counts above this (from the server) are cut to it.
    static constexpr int kMaxCoinCount = 1000;

    CLuckCoinEffect();

    // Builds the coins and lights of m_coinCount, replacing any from an earlier Init.
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;

    std::vector<CParticle*> m_coins;
    std::vector<CParticle*> m_lights;
    int m_coinCount = 0;
};
