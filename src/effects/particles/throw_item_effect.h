// Items flying in an arc from the thrower to the target (bottles, potions, stones,
// knives, kunai, coins, spores, elemental orbs): each item is a short row of quads that
// spin as they fly and fade out after landing.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CThrowItemEffect : public CEffect {
public:
    // Item counts above this (from the owner's sphere count) are cut to it.
    static constexpr int kMaxItemCount = 1000;
    // Flight ticks are looked for up to this many steps.
    static constexpr int kMaxFlightTicks = 99;

    // How a type sets up its quads.
    enum ESetUp {
        SETUP_NONE,
        SETUP_BOTTLE,
        SETUP_POTION,
        SETUP_STONE,
        SETUP_FLASK,
        SETUP_KNIFE,
        SETUP_KUNAI_RING,
        SETUP_COINS,
        SETUP_ORB,
    };
    struct SThrowType {
        int type;
        const char* texture; // null: none from the table
        ESetUp setUp;
        int startDelay;
        const char* startWave; // null: none
    };

    CThrowItemEffect();

    // The row of a type, or null.
    static const SThrowType* FindThrowType(int type);

    void Init() override;
    void ScheduleSounds() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return !IsTimeUp(); }

    void Aim(CParticle* quad);
    void SetUpQuad(CParticle* quad);
    void StepQuad(CParticle* quad);

    int m_flightTicks = 0;
    int m_startDelay = 0;
    int m_itemCount = 1;
    int m_quadsPerItem = 4;
    float m_heightDiff = 0.0f;
    float m_arcHeight = 0.0f;
    int m_carryAlpha = 0;
    float m_carryRotation = 0.0f;
    C3dVector m_carryPos{0.0f, 0.0f, 0.0f};
    std::vector<CParticle*> m_particles;
};
