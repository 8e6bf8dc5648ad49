/*
 * Looks the owner up by id on each call and combines three independent hiding conditions, any one
 * being enough.
 */
#include "effects/particles/owner_visibility.h"

#include "actors/game_actor.h"
#include "effects/particles/effect.h"
#include "state/game_state.h"

bool IsOwnerHidden(int ownerId) {
    const CGameActor* owner = FindActorById(ownerId);
    if (owner == nullptr) {
        return false;
    }
    return CGameState::OptionBit2(owner->m_effectState) || owner->m_isShown == 0 || owner->m_isVisible == 0;
}
