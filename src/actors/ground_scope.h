// The target square drawn on the ground while a skill is cast at a cell: a turning
// texture over n x n cells, n from the skill, until the cast ends.
#pragma once

#include "actors/able_to_make_effect.h"

class CGroundScope : public CAbleToMakeEffect {
public:
    // Set-up messages: AM_SET_OWNER (a1 caster id), AM_LAUNCH_EFFECT (a1, a2 centre cell),
    // AM_SET_VALUE (a1 end time, ms), AM_SET_CONTENT (a1 skill id).
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override;
    // True until the end time has passed.
    bool OnProcess() override;
    void Render(const C3dMatrix& view) override;

    // The square's size in cells for a skill: 2 more than the skill's scope.
    static int GetScopeSize(int skillId);
    // The decal's alpha at the current angle (88..168).
    int GetAlpha() const;

    int m_ownerId = 0;
    int m_cellX = 0;
    int m_cellY = 0;
    DWORD m_endTime = 0;
    int m_size = 1;
    float m_theta = 0.0f;
    float m_thetaStep = 0.0f;
    int m_skillId = -1;
};
