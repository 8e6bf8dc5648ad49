// A ball of light 10 units above the position: four glows at the centre that brighten,
// hold and fade, and 640 thin rays from the centre to a sphere that grows, pulses and
// fades. The colours depend on the type (red, yellow or blue tones). Ends once every
// particle has faded, whatever its owner does.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

// The colours of one light sphere type.
struct SLightSphereColors {
    int type;
    bool tintCentre; // false: the glows keep the particle's white
    int centre[3];
    int rayOdd[3];
    int rayEven[3];
};

class CLightSphereEffect : public CEffect {
public:
    static constexpr int kGlowCount = 4;
    static constexpr int kRaysPerGroup = 80;
    static constexpr int kRayGroups = 4;

    CLightSphereEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    // Alive while any glow or ray still shows.
    bool IsAlive() override;

    // The colours of a type (the last row for a type without its own).
    static const SLightSphereColors& ColorsOf(int type);

    void StepGlow(CParticle* glow);
    void StepRay(CParticle* ray);

    std::vector<CParticle*> m_centres;
    std::vector<CParticle*> m_rays;

private:
    void AddRays(float plane, const SLightSphereColors& colors);
};
