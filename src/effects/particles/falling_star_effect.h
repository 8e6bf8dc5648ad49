// A falling-star animation that the owner's move sends to the destination cell and that
// then creeps back toward where it started; it lives as long as its animation.
#pragma once

#include "effects/particles/effect.h"

class CEZ2STRParticle;

class CFallingStarEffect : public CEffect {
public:
    CFallingStarEffect();

    // Moves the effect and its animation to (x, y, z), lifted by the camera's zoom.
    void SetDestination(float x, float y, float z);
    // Loads the animation, or restarts the one it has.
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    CEZ2STRParticle* m_particle = nullptr;
    C3dVector m_homePos{0.0f, 0.0f, 0.0f};
};
