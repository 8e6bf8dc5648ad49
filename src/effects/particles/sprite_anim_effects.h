// Small effects that show animated sprites: three stay with their owner (a rooting on the
// spot, a fish circling it, three spirit orbs circling it) and two fly from the owner to
// the target (four spears one after another, one wild spirit).
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CSpriteParticle;

// The particle list the sprite-animation effects share; each draws every particle.
class CSpriteGroupEffect : public CEffect {
public:
    explicit CSpriteGroupEffect(int type) : CEffect(type) {}

    void Render() override;
    void ReleaseParticles() override;

    std::vector<CSpriteParticle*> m_particles;
};

class CRootBindEffect : public CSpriteGroupEffect {
public:
    CRootBindEffect();

    void Init() override;
    void ScheduleSounds() override;
    void Process() override;
};

class CFishFeastEffect : public CSpriteGroupEffect {
public:
    CFishFeastEffect();

    void Init() override;
    void Process() override;
};

class CSpiritOrbEffect : public CSpriteGroupEffect {
public:
    CSpiritOrbEffect();

    void Init() override;
    void Process() override;
};

// One flight toward the target: heading, speed and the distance covered per particle.
class CThornSpearEffect : public CSpriteGroupEffect {
public:
    CThornSpearEffect();

    void Init() override;
    void Process() override;
    // Only while 0 < age < m_duration.
    void Render() override;
    // While some spear is younger than m_duration.
    bool IsAlive() override;

    // Aims one particle at the target (heading, speed) with its start age.
    void Aim(CSpriteParticle* particle, int startAge);
    // One tick of a particle that has started.
    void Fly(CSpriteParticle* particle);

protected:
    explicit CThornSpearEffect(int type) : CSpriteGroupEffect(type) {}
};

class CWildSpiritEffect : public CThornSpearEffect {
public:
    CWildSpiritEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    bool IsAlive() override;
    void ReleaseParticles() override;

    CSpriteParticle* m_particle = nullptr;
};
