// Four translucent panels standing around the owner that slowly rise and sink, with a
// ".str" animation of the same type inside them. No effect type creates it.
#pragma once

#include <memory>
#include <vector>

#include "effects/particles/effect.h"

class CGlassWall : public CEffect {
public:
    CGlassWall();
    ~CGlassWall() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return !IsTimeUp(); }

    void AddPanel(float angle, float halfWidth, const C3dVector& offset);
    // The inner animation, driven by this effect rather than by the manager.
    void LaunchInner();

    std::vector<CParticle*> m_particles;
    std::unique_ptr<CEffect> m_inner;
};
