// A map-placed flipbook: one camera-facing quad above the effect that shows twenty
// images in turn, each held for a few ticks, for as long as the map is shown.
#pragma once

#include <string>
#include <vector>

#include "effects/particles/effect.h"

class CEvilsPawEffect : public CEffect {
public:
    CEvilsPawEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    // Runs until the manager stops it.
    bool IsAlive() override { return true; }
    // Back to the first image with the current delay, size and full colour.
    void UpdateEmitters() override;

    void CreateQuad();
    void StepQuad(CParticle* quad);

    std::vector<CParticle*> m_quads;
    int m_flipDelay = 5; // an image shows for m_flipDelay + 1 ticks
    int m_quadSize = 50;
    int m_flipCountdown = 5;
    C3dVector m_quadOffset{0.0f, -40.0f, 0.0f}; // -y is up
    std::vector<std::string> m_flipImages;
    int m_flipIndex = 0;
};
