// The actor of the user's own character. So far it only stands where the map entry puts
// it, for the camera to follow, as a player character; its commands and walking join it
// with the local player itself.
#pragma once

#include "actors/pc.h"

class CPlayer : public CPc {
public:
    // The actor the player's current action aims at; 0 when none.
    int m_actionTargetId = 0;
};
