/*
 * Answers questions about actors, map flags and emblems by reading live state at the moment of the
 * call and keeping nothing. The actor and flag queries first look up the current world and report
 * false without one, while emblem names come straight from the game state.
 */
#include "world/world_overlay_link.h"

#include "actors/player.h"
#include "app/mode_mgr.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "world/world.h"

CWorldOverlayLink g_worldOverlayLink;

namespace {

// The cast yields null both when there is no mode and when the current one is not a CGameMode, so
// callers must check the result.
CWorld* CurrentWorld() {
    const auto* mode = dynamic_cast<const CGameMode*>(g_modeMgr.GetGameMode());
    return mode != nullptr ? mode->GetWorld() : nullptr;
}

} // namespace

bool CWorldOverlayLink::FindActorPlace(int actorId, bool playerForOwnId, ActorScreenPlace& place) {
    const CWorld* world = CurrentWorld();
    if (world == nullptr) {
        return false;
    }
    const CRenderObject* actor = playerForOwnId && actorId == g_gameState.m_accountId
                                     ? static_cast<const CRenderObject*>(world->player)
                                     : world->FindActor(actorId);
    // Covers both paths above: a player not yet created and an id that FindActor does not know.
    // `place` is then left unwritten.
    if (actor == nullptr) {
        return false;
    }
    place.x = actor->m_screenX;
    place.y = actor->m_screenY;
    place.scale = actor->m_screenScale;
    return true;
}

bool CWorldOverlayLink::GetMapKindFlag(int index) {
    const CWorld* world = CurrentWorld();
    if (world == nullptr) {
        return false;
    }
    // Indices count from 0 but the flags from 1, so index 2 reads mapKindFlag3.
    switch (index) {
    case 0: return world->mapKindFlag1 != 0;
    case 1: return world->mapKindFlag2 != 0;
    case 2: return world->mapKindFlag3 != 0;
    case 3: return world->mapKindFlag4 != 0;
    default: return false;
    }
}

std::string CWorldOverlayLink::GetEmblemFileName(int guildId, int version) {
    return g_gameState.GetEmblemFileName(guildId, version);
}
