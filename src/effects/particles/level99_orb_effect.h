// The orb half of a character's level-99 aura: sixteen small orbs that rise from below
// the owner's position one by one, wander sideways, fade and start again. The two twins
// differ only in their look (SLevel99OrbLook).
#pragma once

#include <vector>

#include "effects/particles/effect.h"

// What tells the two orb effects apart.
struct SLevel99OrbLook {
    int baseType;
    int renderFlags;
    const char* texture;
    float size;
    bool tinted;     // coloured (80, 80, 255); else the particle's white
    bool upsideDown; // turned half around x before facing the camera
};

class CLevel99OrbEffect : public CEffect {
public:
    static constexpr int kOrbCount = 16;
    static constexpr float kRiseSpeed = 0.15f;

    explicit CLevel99OrbEffect(const SLevel99OrbLook& look);

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    // The facing turn for the camera's latitude, shared by all orbs of a tick.
    void UpdateFacing();
    void StepOrb(CParticle* p);
    // A new rise from a random depth below the position, with new wander angles.
    void Respawn(CParticle* p, C3dVector& offset);

    const SLevel99OrbLook& m_look;
    C3dVector m_offsets[kOrbCount] = {};
    C3dMatrix m_facing = g_identityMatrix;
    std::vector<CParticle*> m_orbs;
};

class CLevel99Orb1Effect : public CLevel99OrbEffect {
public:
    CLevel99Orb1Effect();
};

class CLevel99Orb2Effect : public CLevel99OrbEffect {
public:
    CLevel99Orb2Effect();
};
