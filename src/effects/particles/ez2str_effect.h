// An effect that plays one ".str" animation through one animation particle at its owner
// or position: potions, skill finishers, status auras, enchant results, monster waves
// and the hat effects (whose file, height and drawing order come from the scripts).
#pragma once

#include <string>

#include "effects/particles/effect.h"

class CEZ2STRParticle;
class CGameActor;

class CEZ2STREffect : public CEffect {
public:
    // The screen darkening of the enchant intro stops at this colour.
    static constexpr DWORD kMaxOverlay = 0xAA000000;

    CEZ2STREffect();

    void SetRenderHook(ParticleRenderHook hook) override;
    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;
    void ScheduleSounds() override;
    // Picks the type's file and loads it into the particle.
    virtual void LoadStrFile(CEZ2STRParticle* particle, int type);

    bool IsOwnerBoundType() const;
    bool IsHeadPlacedType() const;
    bool IsOwnerLifetimeType() const;
    // Camera-space lift of the animation above the actor's head.
    static int HeadOffset(int type, const CGameActor* actor);
    // Moves the particle to the owner's head; false (nothing moved) for other types or
    // without the owner.
    bool PlaceAtHead(CEZ2STRParticle* particle);
    // The file a fixed type plays ("" for none).
    static std::string FixedStrFile(int type);

    CEZ2STRParticle* m_strParticle = nullptr;
    DWORD m_overlayColor = 0;
};
