// A ground skill: a unit the server places on a cell (fire walls, traps, songs, portals,
// areas). It has no body sprite; it shows its kind through effects started on it or
// around it, an optional trap model, a chat balloon and sounds, and stays until the
// server removes it.
#pragma once

#include <cstdint>

#include "actors/game_actor.h"
#include "platform/win32/win_types.h"

class C3dModel;
class CTesEffect;

// The set-up record of AM_SKILL_UNIT_SETUP.
struct SSkillUnitSetupRecord {
    std::int32_t unitId, creatorId, kind, cellX, cellY;
    std::int32_t visible; // low byte
    std::int32_t range, level;
};

class CSkill : public CGameActor {
public:
    // Area effects reach at most this many cells from the unit in each direction.
    static constexpr int kMaxAreaRange = 10;

    explicit CSkill(int unitId);
    // Closes the balloon, takes the trap model out of the world and ends the unit's effects.
    ~CSkill() override;

    // The balloon, the queued hits and the unit kind's periodic effects; always true:
    // only the server removes a unit.
    bool OnProcess() override;
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override;
    void Render(const C3dMatrix& view) override;
    // Traps only: a box of at least 34 scaled pixels each way.
    void AddPickingInfo(const CScreenBox& box, float x, float y) override;

    // The trap model file of a unit kind, or null.
    static const char* GetTrapModelName(int kind);

    int m_unitId;
    BYTE m_isKept = 0; // set while the unit must not be removed yet
    BYTE m_isTrap = 0;
    int m_creatorId = 0;
    DWORD m_tick = kTickAtSetUp;
    C3dModel* m_trapModel = nullptr; // in the world's model list while it lives
    CTesEffect* m_persistentEffect = nullptr;
    int m_subEffect = 0;
    BYTE m_subEffectLaunched = 0;
    int m_range = 0;
    int m_level = 0;
    BYTE m_onceDone = 0;

    static constexpr DWORD kTickAtSetUp = 36000;

protected:
    void SetUp(const SSkillUnitSetupRecord& record);
    void ChangeKind(int kind);
    void Reveal();
    // The hits this unit deals to a target.
    void UnitHit(const SSkillHitRecord& record);
    // One tick of the kind's effects.
    void StepEffects();
    void Repeat(int effectId, int early, const char* wave);
    void KeepPersistent(int effectId);
    void LaunchAreaEffects(int effectId, int period);
    void LaunchParticle(int effectId, int parameter);
    void BuildTrapModel();
    // Takes the trap model out of the world, ends the persistent effect and the unit's
    // particle effect.
    void RemoveTrapModel();
    void PlayAtUnit(const char* wave) const;
};
