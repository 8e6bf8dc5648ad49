#include "effects/skill/effect_env.h"

#include "actors/game_actor.h"
#include "actors/render_object.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "world/world.h"

namespace fx {

int TicksThisFrame() { return static_cast<int>(g_logicTicksDue); }

int ShowEffects() { return g_gameState.m_isEffectOn; }

int ReducedEffects() { return g_gameState.m_alternativeEffect; }

int IsPlayerBlind() { return g_isBlinded; }

CGameMode* GameMode() { return GetCurGameMode(); }

CWorld* World() {
    CGameMode* mode = GameMode();
    return mode != nullptr ? mode->GetWorld() : nullptr;
}

bool MapKindFlagSet() {
    const CWorld* world = World();
    return world != nullptr && (world->mapKindFlag1 == 1 || world->mapKindFlag2 == 1);
}

int Rand() { return CRenderObject::Random(); }

} // namespace fx
