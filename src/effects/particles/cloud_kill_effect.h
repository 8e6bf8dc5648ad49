// A lingering poison cloud: small puffs rising from its centre and a low carpet of smoke
// blobs over a square around it, both sprite particles. It spawns while its owner exists;
// once the owner is gone it spawns nothing more and ends fifty ticks later.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CSpriteParticle;

class CCloudKillEffect : public CEffect {
public:
    // Ticks the cloud goes on after its owner is found gone.
    static constexpr int kWindDownTicks = 50;

    CCloudKillEffect();

    // Nothing: the first Process spawns.
    void Init() override {}
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return !IsTimeUp(); }

    void SpawnPuff();
    void SpawnCarpet();
    void StepPuff(CSpriteParticle* puff);
    void StepCarpetBlob(CSpriteParticle* blob);

    // Oldest first; the storage is kept, so a running cloud allocates nothing.
    std::vector<CSpriteParticle*> m_puffs;
    std::vector<CSpriteParticle*> m_groundPuffs;
    int m_puffLife = 10;   // ticks
    int m_groundLife = 40; // ticks
    bool m_spawning = true;

private:
    // Steps the living particles of the list, frees and drops the expired ones (the order kept).
    void StepList(std::vector<CSpriteParticle*>& particles, void (CCloudKillEffect::*step)(CSpriteParticle*));
    // Speed, spin and alpha, shared by puffs and blobs.
    void StepMotion(CSpriteParticle* p, int life);
};
