// A ground skill (trap, area, graffiti) found by its server id. It may ask to stay while
// its effects end; its set-up, effects and drawing join it with the ground skills
// themselves.
#pragma once

#include "actors/game_actor.h"
#include "platform/win32/win_types.h"

class CSkill : public CGameActor {
public:
    explicit CSkill(int unitId) : m_unitId(unitId) {}

    int m_unitId;      // the unit's server id
    BYTE m_isKept = 0; // set while the skill must not be removed yet
};
