// The actor of the user's own character. So far it only stands where the map entry puts
// it, for the camera to follow; its commands, walking and drawing join it with the
// local player itself.
#pragma once

#include "actors/game_actor.h"

class CPlayer : public CGameActor {};
