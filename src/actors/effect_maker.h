// An invisible owner that repeats a skill effect of a map's effect source while the
// player is near: the world makes one for each source whose effect the particle-effect
// manager does not play itself.
#pragma once

#include "actors/able_to_make_effect.h"

// The effect message that hands an effect the source's four parameters (a1: their address).
constexpr int EM_SOURCE_PARAMS = 46;

class CEffectMaker : public CAbleToMakeEffect {
public:
    // The player must be nearer than this (ground units) for the effect to repeat.
    static constexpr float kNearDistance = 130.0f;

    // Stays for as long as the map; emits once per period while the player is near.
    bool OnProcess() override;
    // AM_LAUNCH_EFFECT with a1 = the world file's effect record.
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override;

    int m_counter = 360;
    int m_period = 360;
    int m_effectId = -1;
    DWORD m_params[4] = {};
};
