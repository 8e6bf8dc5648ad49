// An invisible owner that repeats a skill effect of a map's effect source while the
// player is near. So far it takes its source (effect id and place) from the world file's
// record; the repeating joins it with the small world-object kinds.
#pragma once

#include "actors/able_to_make_effect.h"

class CEffectMaker : public CAbleToMakeEffect {
public:
    // Stays for as long as the map.
    bool OnProcess() override { return true; }
    // AM_LAUNCH_EFFECT with a1 = the world file's effect record.
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override;

    int m_effectId = 0;
};
