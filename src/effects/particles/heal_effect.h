// The healing and potion bursts: up to two ring walls that grow around the owner (group
// A), up to two slanted ring cones (group B) and bursts of four rising sparkles (group C),
// spawned by a per-type schedule over the effect's 100 ticks.
#pragma once

#include <vector>

#include "effects/particles/effect.h"
#include "effects/particles/ribbon_segment.h"

class CHealEffect : public CEffect {
public:
    static constexpr int kSegmentsPerRing = 21;

    CHealEffect();

    void Init() override;
    void ScheduleSounds() override;
    bool IsAlive() override { return !IsTimeUp(); }
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;

    // The type's builds for the current tick, then the tick count goes on.
    void Spawn();
    void BuildRingsA(int kind);
    void BuildRingsB(int kind);
    void BuildSparks(int kind);
    // Fade in early, fade out from the group's fade tick (none while it is below 0).
    static void FadeSegment(CParticle* p, int fadeTick);
    void ShapeSegmentA(CParticle* p);
    void ShapeSegmentB(CParticle* p);
    void StepSpark(CParticle* p);
    void PlaceSpark(CParticle* p);
    // Turns the points to face the camera.
    static void FaceCamera(C3dVector* points);

    SRibbonEdge m_edgeA; // m_prevBaseA, m_prevTopA
    SRibbonEdge m_edgeB;
    int m_fadeTickA = -1;
    int m_fadeTickB = -1;
    int m_tick = 0;
    std::vector<CParticle*> m_ringsA;
    std::vector<CParticle*> m_ringsB;
    std::vector<CParticle*> m_sparks;

private:
    // Shapes a segment whose wall rises to e at its slope.
    void ShapeSegment(CParticle* p, float e, SRibbonEdge* chain);
};
