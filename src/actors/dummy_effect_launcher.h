// An invisible owner that plays one skill effect at a place where no actor stands, for a
// limited time; the particle-effect manager plays the effects it knows itself.
#pragma once

#include "actors/able_to_make_effect.h"

class CDummyEffectLauncher : public CAbleToMakeEffect {
public:
    static constexpr int kDefaultLifetime = 300;
    // The lifetime that hands the launched effect a point built from the extra number.
    static constexpr int kPointLifetime = 333;

    CDummyEffectLauncher();

    // True while its lifetime (ticks) has not run out.
    bool OnProcess() override;
    // AM_LAUNCH_EFFECT: a1 address of a position, a2 effect id, a3 lifetime in ticks (0:
    // 300), a4 an extra number.
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override;

    // 0 until a skill effect is launched: a launcher whose effect the particle manager
    // plays carries nothing and leaves after its first tick.
    int m_lifetime = 0;
    C3dVector m_point{0.0f, 0.0f, 0.0f}; // handed to the effect; lives as long as the launcher
};
