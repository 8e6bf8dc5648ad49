// A map-placed emitter whose particles each cycle through one of two five-image
// texture sets, eight ticks an image.
#pragma once

#include <string>
#include <vector>

#include "effects/particles/emitter_effect.h"

class CAnimatedEmitterEffect : public CEmitterEffect {
public:
    static constexpr int kSetLength = 5;
    static constexpr int kTicksPerImage = 8;

    CAnimatedEmitterEffect();

    // Fills the texture sets (anew on a rebuild), then makes the particles.
    void Init() override;
    // Draws the particle's set (kept in m_work[3]), then starts it as the emitter does.
    void EmitParticle(CParticle* particle) override;
    // The set's image for the particle's age, then the emitter's step.
    void StepParticle(CParticle* particle) override;

    std::vector<std::string> m_textureSets[2];
};
