// A field of 260 twinkling stars around the owner: each fades in, drifts, pulses, cycles
// through six star pictures and after its life fades out and starts again elsewhere. No
// effect type creates it.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CStarEffect : public CEffect {
public:
    static constexpr int kGroups = 65;
    static constexpr int kPerGroup = 4;

    CStarEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    // Starts a star over: faded out, new walks, life, size, pulse and place.
    static void Respawn(CParticle* p);
    // One tick of a star (before its age step).
    void StepStar(CParticle* p);

    // Work values of a star.
    static constexpr int kAngleX = 0;   // int degrees
    static constexpr int kTargetX = 1;  // int degrees
    static constexpr int kAngleZ = 2;   // int degrees
    static constexpr int kTargetZ = 3;  // int degrees
    static constexpr int kPicture = 4;  // int, 1..6
    static constexpr int kLife = 5;     // int ticks
    static constexpr int kBaseSize = 6; // float
    static constexpr int kPhase = 7;    // int degrees

    std::vector<CParticle*> m_particles;
};

// One step of an angle walk towards its target; a new target is drawn once it is passed.
void StepStarWalk(int& angle, int& target);
