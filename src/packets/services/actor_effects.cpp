#include "packets/services/actor_effects.h"

#include "actors/game_actor.h"
#include "effects/particles/effect_mgr.h"

CTesEffect* LaunchActorEffect(CGameActor& actor, int effectId) {
    CEffectMgr* particles = CEffectMgr::GetInstance();
    if (particles != nullptr && particles->IsRegisteredType(effectId)) {
        particles->LaunchEffect(&actor, effectId, actor.m_pos, 0, -1);
        return nullptr;
    }
    return actor.LaunchEffect(effectId, 0.0f, 0.0f, 0.0f, 0.0f);
}

void RemoveActorEffect(CGameActor& actor, int effectId) { actor.SendMsg(nullptr, AM_REMOVE_EFFECT, effectId, 0, 0, 0); }

void RemoveAllActorEffects(CGameActor& actor, int effectId) {
    // The list's size bounds the loop should an effect refuse to leave.
    for (std::size_t n = actor.GetEffects().size(); n > 0 && actor.HasEffect(effectId); --n) {
        RemoveActorEffect(actor, effectId);
    }
}

bool StopOwnedParticleEffect(int ownerId, int type) {
    CEffectMgr* particles = CEffectMgr::GetInstance();
    if (particles == nullptr || particles->FindEffect(ownerId, type) == nullptr) {
        return false;
    }
    return particles->StopEffect(ownerId, type);
}
