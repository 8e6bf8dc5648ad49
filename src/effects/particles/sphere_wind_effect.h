// The sphere winds: a ball of twenty ribbon strands, each of twenty drawn quads laid along a
// tilted circle, wrapped around the owner. The two classes share one body and differ only
// in the constants of SSphereWindStyle. No effect type creates either.
#pragma once

#include <vector>

#include "effects/particles/effect.h"
#include "effects/particles/ribbon_segment.h"

// What sets the two sphere winds apart.
struct SSphereWindStyle {
    bool grows;    // strands start one by one, fade in and out, widen and turn their tilt
    int baseWidth; // band width = base + 0.2 x random 0..10
    float radius;  // the particle's size at the start
    int startAlpha;
    float heightOffset;
    bool facesWorld; // local matrix turned by minus the camera's longitude
};

class CSphereWindBody : public CEffect {
public:
    static constexpr int kStrandsPerBase = 4;
    static constexpr int kBases = 5;
    static constexpr int kQuadsPerStrand = 21;

    CSphereWindBody(int type, const SSphereWindStyle& style);

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;

    // One tick of one strand quad (before its age step).
    void StepQuad(CParticle* p);

    // Work values of a strand quad.
    static constexpr int kQuad = 0;    // int, j
    static constexpr int kStrand = 1;  // int, k
    static constexpr int kWidth = 2;   // float
    static constexpr int kTilt = 3;    // int degrees
    static constexpr int kSpacing = 4; // int
    static constexpr int kLift = 5;    // float, the height offset
    static constexpr int kTurn = 6;    // int degrees a tick

    SSphereWindStyle m_style;
    SRibbonEdge m_prevEdge;
    std::vector<CParticle*> m_particles;

protected:
    // Texture and colour of the strands (none: untextured white).
    virtual void Dress(CParticle* p) const = 0;
    // Runs after the strands are made.
    virtual void AfterInit() {}
};

class CSphereWindEffect : public CSphereWindBody {
public:
    CSphereWindEffect();
    bool IsAlive() override { return IsOwnerAlive(); }

protected:
    void Dress(CParticle* p) const override;
};

class CSphereWind2Effect : public CSphereWindBody {
public:
    static constexpr int kLifetime = 200;
    CSphereWind2Effect();
    bool IsAlive() override { return !IsTimeUp(); }

protected:
    void Dress(CParticle* p) const override;
    void AfterInit() override;
};
