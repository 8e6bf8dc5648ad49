// An actor: a world object the server names by id (m_id), that moves, carries effects
// and answers actor messages. Bodies, movement, states and messages join it with the
// actors themselves.
#pragma once

#include "actors/able_to_make_effect.h"

class CGameActor : public CAbleToMakeEffect {};
