// Four ring bands around the owner that widen, tip over and spin while they flash up and
// fade. The launch type picks the look and pace; other types make nothing.
#pragma once

#include <vector>

#include "effects/particles/effect.h"
#include "effects/particles/ribbon_segment.h"

// How one type of volcano ring looks and moves.
struct SVolcanoLook {
    int type;
    const char* texture;
    float bandHeight;
    int startTilt;
    int lowestTilt;
    float growth;
    float turnStep;
    int alphaRise;
    int alphaFall;
    bool blue; // coloured (0, 0, 255)
};

class CVolcanoEffect : public CEffect {
public:
    static constexpr int kBands = 4;
    static constexpr int kSegments = 22;
    static constexpr int kRiseAges = 10; // alpha rises while the age is at most this

    CVolcanoEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    // Alive while any band still shows.
    bool IsAlive() override;

    // The look of the type, null for a type without rings.
    static const SVolcanoLook* FindLook(int type);

    SRibbonEdge m_edge;
    std::vector<CParticle*> m_particles;

private:
    void StepSegment(CParticle* p, const SVolcanoLook& look);
    void BuildSegment(CParticle* p);
};
