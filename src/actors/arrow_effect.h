// Short-lived objects that belong to no actor: a projectile flying from a shooter to its
// target, and the one-shot attack sprite of plant-like monsters.
#pragma once

#include "actors/render_object.h"

class CArrowEffect : public CRenderObject {
public:
    // Ticks a full-length flight takes; shots shorter than kShortShot fly faster.
    static constexpr float kFlightTicks = 8.0f;
    static constexpr float kShortShot = 40.0f;

    CArrowEffect();

    // Waits out its delay, then flies; false once the flight is over.
    bool OnProcess() override;
    // AM_LAUNCH_EFFECT: a1 start point, a2 target id, a3 address of the delay (float),
    // a4 the shooter's job. AM_SET_DESTINATION: a1 start point, a2 target point, a3 delay.
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override;

    // The projectile sprite of a shooter's job (a name under the monster folder).
    static const char* GetProjectileName(int job);

    C3dVector m_start{0.0f, 0.0f, 0.0f};
    C3dVector m_velocity{0.0f, 0.0f, 0.0f};
    C3dVector m_target{0.0f, 0.0f, 0.0f};
    float m_flightSpeed = 1.0f;
    float m_delay = 0.0f;
    int m_targetId = 0;
    int m_stepCount = 0;
    int m_isFlying = 0;

private:
    void SetUp(const C3dVector& start, float delay, const char* spriteName);
    void TakeOff();
};

class CMandraAttackEffect : public CRenderObject {
public:
    CMandraAttackEffect();

    // Hidden during its delay, then one pass of its action; false at the end.
    bool OnProcess() override;
    // AM_LAUNCH_EFFECT: a1 target id, a2 address of the delay (float) or 0, a3 the job.
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override;

    static const char* GetAttackName(int job);

    float m_delay = 0.0f;
};

// Sets the sprite and act "몬스터\<name>.spr" and ".act".
void SetMonsterSprite(CRenderObject& object, const char* name);
