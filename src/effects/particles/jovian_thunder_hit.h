// A crackling plasma ball on its owner: one quad that waits ten ticks at the launch
// position, then flips through five textures, one per tick, facing the camera's tilt. It
// lasts while its owner does.
#pragma once

#include <string>
#include <vector>

#include "effects/particles/effect.h"

class CJovianThunderHit : public CEffect {
public:
    CJovianThunderHit();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    // The current texture index of a plasma particle (the first byte of a work value).
    static int TextureIndex(const CParticle& p);
    static void SetTextureIndex(CParticle& p, int index);

    std::vector<CParticle*> m_hitParticles; // nothing fills it for type 1200
    std::vector<CParticle*> m_plasmaParticles;
    std::vector<std::string> m_plasmaTextures;

private:
    void StepPlasma(CParticle* p);
};
