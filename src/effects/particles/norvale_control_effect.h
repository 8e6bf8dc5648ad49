// A looping telekinesis animation that lifts its owner off the ground by up to 20 units
// while it lives and sets it down, with a sound, when it is released.
#pragma once

#include "effects/particles/effect.h"

class CEZ2STRParticle;

class CNorvaleControlEffect : public CEffect {
public:
    CNorvaleControlEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;

    // Moves the lift (a work word of the particle; negative is up) one step.
    void StepLift();

    CEZ2STRParticle* m_particle = nullptr;
    float m_liftLimit = -20.0f;
};
