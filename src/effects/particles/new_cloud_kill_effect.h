// A lingering cloud around its owner, in five groups of quad particles: a ground ring that
// flashes every five seconds, a swirl of puffs refreshed every five seconds, puffs that rise
// and fade in an endless cycle, a flickering lightning cloud and slower cloud puffs. Two of
// its three textures are atlases (4 x 4 and 2 x 2 cells).
#pragma once

#include <list>

#include "effects/particles/effect.h"
#include "platform/win32/win_types.h"

class CNewCloudKillEffect : public CEffect {
public:
    // Milliseconds between the restarts of the ring and of the swirl.
    static constexpr DWORD kRestartMs = 5000;

    CNewCloudKillEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;

    // The per-particle restarts of each group.
    static void ResetSwirl(CParticle* p);
    static void ResetRising(CParticle* p);
    static void ResetLightning(CParticle* p);
    static void ResetCloud(CParticle* p);

    // The state byte and the atlas cell byte of a particle.
    static int StateOf(const CParticle* p);
    static int CellOf(const CParticle* p);

    std::list<CParticle*> m_ringList;
    std::list<CParticle*> m_swirlList;
    std::list<CParticle*> m_risingList;
    std::list<CParticle*> m_lightningList;
    std::list<CParticle*> m_cloudList;
    DWORD m_ringResetTime = 0;
    DWORD m_swirlResetTime = 0;

private:
    CParticle* MakeParticle(int index, const char* texture);
    void UpdateRing(CParticle* p);
    void UpdateSwirl(CParticle* p);
    void UpdateRising(CParticle* p);
    void UpdateLightning(CParticle* p);
    void UpdateCloud(CParticle* p);
};
