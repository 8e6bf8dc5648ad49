// A sign floating over its owner's head, always facing the camera; it sits higher while
// the owner wears a riding costume.
#pragma once

#include <list>

#include "effects/particles/effect.h"
#include "foundation/3d_vector.h"

class CSoulUnityEffect : public CEffect {
public:
    CSoulUnityEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    // The sign's offset from the effect position: its height above the head turned to
    // face the camera.
    C3dVector HeadOffset() const;

    std::list<CParticle*> m_particles;
};
