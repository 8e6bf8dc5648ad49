// The star-emperor burst: a textured sphere of 72 quads and a flat ring of ten segments on
// the ground, both centred on the effect. Type 1202 grows once over 30 ticks while it
// fades in and out; type 1203 lasts 60 ticks, shrinks to nothing at tick 30 and grows
// again, with a sound for each half.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CSkySovereignEffect : public CEffect {
public:
    static constexpr int kRows = 6;
    static constexpr int kColumns = 12;
    static constexpr int kRingSegments = 10;

    CSkySovereignEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return !IsTimeUp(); }
    void ScheduleSounds() override;

    // The step a particle of this age shows: 1203 runs 30 down to 0 and up to 29, the
    // others age + 1.
    int StepOf(int age) const;
    // Scale and spin of a sphere quad, or radii and corners of a ring segment.
    void StepSphereQuad(CParticle* p);
    void StepRingSegment(CParticle* p);
    // Alpha at step t for a particle of this age.
    int AlphaAt(int age, int t) const;

    std::vector<CParticle*> m_sphereParticles;
    std::vector<CParticle*> m_ringParticles;

private:
    void BuildSphereQuad(int row, int column);
    void BuildRingSegment(int n);
};
