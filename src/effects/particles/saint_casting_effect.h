// Casting circles: two passes of four rings of 21 segments that tip, widen, fade and start
// again, their texture, colour and life chosen by the launch type.
#pragma once

#include <vector>

#include "effects/particles/effect.h"
#include "effects/particles/ribbon_segment.h"

// What one launch type looks like.
struct SSaintCastingLook {
    int type;
    const char* textures[2]; // first and second pass
    int startAlpha[2];
    int lifetime;
    int color[3];
    bool spellSound; // plays the begin-spell wave at Init
};

class CSaintCastingEffect : public CEffect {
public:
    static constexpr int kRings = 4;
    static constexpr int kSegments = 21;

    CSaintCastingEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return !IsTimeUp(); }

    // The look of the type, null for a type without rings.
    static const SSaintCastingLook* FindLook(int type);

    SRibbonEdge m_edge;
    std::vector<CParticle*> m_rings;

private:
    void InitSegment(CParticle* p, const SSaintCastingLook& look, int pass, int j, int i);
    void StepSegment(CParticle* p);
    void BuildSegment(CParticle* p);
};
